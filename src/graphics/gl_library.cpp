#include "graphics/gl_library.h"

#include "platform/shared_library.h"

namespace ludora {

const GlLibrary* Gl() {
  static const GlLibrary* const library = []() -> const GlLibrary* {
    void* handle = OpenSharedLibrary({"libepoxy.so.0", "libepoxy.so"});
    if (handle == nullptr) return nullptr;
    static GlLibrary table;
    bool ok = true;
#define LUDORA_GL_LOAD(name) \
  ok = (table.fn_##name = reinterpret_cast<decltype(table.fn_##name)>(SharedSymbol(handle, "epoxy_" #name))) && ok;
    LUDORA_GL_FUNCTIONS(LUDORA_GL_LOAD)
#undef LUDORA_GL_LOAD
    ok = (table.gl_version = reinterpret_cast<decltype(table.gl_version)>(SharedSymbol(handle, "epoxy_gl_version"))) && ok;
    return ok ? &table : nullptr;
  }();
  return library;
}

}  // namespace ludora
