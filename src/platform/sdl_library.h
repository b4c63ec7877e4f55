// SDL through dlopen: only a window, a message box or the sound device loads
// it, so `ludora --exec` and runs without either start without it.
#pragma once

#include <SDL.h>

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_SDL_FUNCTIONS(X)                                                                            \
  X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice)                 \
  X(SDL_LockAudioDevice) X(SDL_UnlockAudioDevice) X(SDL_CloseAudioDevice) X(SDL_ShowSimpleMessageBox)      \
  X(SDL_ShowMessageBox) X(SDL_SetHint) X(SDL_EnableScreenSaver) X(SDL_DisableScreenSaver)

struct SdlLibrary {
  LUDORA_SDL_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};

// The functions, loaded on first use; null when SDL cannot be loaded.
const SdlLibrary* Sdl();

}  // namespace ludora
