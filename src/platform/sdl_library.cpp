/*
 * Defines Sdl(), which tries the versioned runtime library before the unversioned name.
 */
#include "platform/sdl_library.h"

namespace ludora {

LUDORA_LIBRARY_ACCESSOR(SdlLibrary, Sdl, LUDORA_SDL_FUNCTIONS, LUDORA_LIBRARY_LOAD, "libSDL2-2.0.so.0", "libSDL2.so")

}  // namespace ludora
