#include "graphics/gl_library.h"

#include "platform/shared_library.h"

namespace ludora {

// Each entry is epoxy's symbol of the same name with the prefix.
#define LUDORA_GL_LOAD(name) \
  ok = (table.fn_##name = reinterpret_cast<decltype(table.fn_##name)>(SharedSymbol(handle, "epoxy_" #name))) && ok;
#define LUDORA_GL_TABLE(X) LUDORA_GL_FUNCTIONS(X) X(gl_version)

LUDORA_LIBRARY_ACCESSOR(GlLibrary, Gl, LUDORA_GL_TABLE, LUDORA_GL_LOAD, "libepoxy.so.0", "libepoxy.so")

}  // namespace ludora
