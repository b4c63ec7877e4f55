#include "platform/sdl_library.h"

namespace ludora {

const SdlLibrary* Sdl() {
  static const SdlLibrary* const library = []() -> const SdlLibrary* {
    void* handle = OpenSharedLibrary({"libSDL2-2.0.so.0", "libSDL2.so"});
    if (handle == nullptr) return nullptr;
    static SdlLibrary table;
    bool ok = true;
    LUDORA_SDL_FUNCTIONS(LUDORA_LIBRARY_LOAD)
    return ok ? &table : nullptr;
  }();
  return library;
}

}  // namespace ludora
