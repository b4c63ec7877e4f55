// SDL through dlopen: only a window, a message box or the sound device loads
// it, so `ludora --exec` and runs without either start without it.
#pragma once

#include <SDL.h>

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_SDL_FUNCTIONS(X) \
  X(SDL_CloseAudioDevice) X(SDL_CreateSystemCursor) X(SDL_CreateWindow) X(SDL_DestroyWindow) \
  X(SDL_DisableScreenSaver) X(SDL_EnableScreenSaver) X(SDL_FreeCursor) X(SDL_GL_CreateContext) \
  X(SDL_GL_DeleteContext) X(SDL_GL_GetDrawableSize) X(SDL_GL_MakeCurrent) X(SDL_GL_SetAttribute) \
  X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow) X(SDL_GetCurrentDisplayMode) X(SDL_GetDesktopDisplayMode) \
  X(SDL_GetDisplayMode) X(SDL_GetError) X(SDL_GetGlobalMouseState) X(SDL_GetNumDisplayModes) \
  X(SDL_GetWindowFlags) X(SDL_GetWindowPosition) X(SDL_GetWindowSize) X(SDL_HideWindow) X(SDL_InitSubSystem) \
  X(SDL_LockAudioDevice) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_QuitSubSystem) X(SDL_SetCursor) \
  X(SDL_SetHint) X(SDL_SetWindowAlwaysOnTop) X(SDL_SetWindowBordered) X(SDL_SetWindowFullscreen) \
  X(SDL_SetWindowPosition) X(SDL_SetWindowResizable) X(SDL_SetWindowSize) X(SDL_SetWindowTitle) \
  X(SDL_ShowCursor) X(SDL_ShowMessageBox) X(SDL_ShowSimpleMessageBox) X(SDL_ShowWindow) \
  X(SDL_UnlockAudioDevice) X(SDL_WarpMouseGlobal) \
  X(SDL_PollEvent) X(SDL_WaitEventTimeout) X(SDL_GetKeyboardState) X(SDL_GetKeyFromScancode) X(SDL_GetModState) \
  X(SDL_NumJoysticks) X(SDL_JoystickOpen) X(SDL_JoystickClose) X(SDL_JoystickName) X(SDL_JoystickNumAxes) \
  X(SDL_JoystickNumButtons) X(SDL_JoystickNumHats) X(SDL_JoystickGetAxis) X(SDL_JoystickGetButton) \
  X(SDL_JoystickGetHat) \
  X(SDL_GetWindowSurface) X(SDL_UpdateWindowSurface) X(SDL_SetWindowOpacity) X(SDL_PumpEvents) \
  X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_UpperBlit) X(SDL_FreeSurface) X(SDL_CreateShapedWindow) \
  X(SDL_SetWindowShape) X(SDL_GetEventFilter) X(SDL_SetEventFilter) X(SDL_GetWindowID) \
  X(SDL_SetWindowMinimumSize)

struct SdlLibrary {
  LUDORA_SDL_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};

// The functions, loaded on first use; null when SDL cannot be loaded.
const SdlLibrary* Sdl();

}  // namespace ludora
