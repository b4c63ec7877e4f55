/*
 * Opens libraries and finds symbols; RTLD_NOW makes a library with unresolved functions fail here,
 * so the next name is tried.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace ludora {

void* OpenSharedLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return handle;
  return nullptr;
}

void* SharedSymbol(void* library, const char* symbol) { return library ? dlsym(library, symbol) : nullptr; }

}  // namespace ludora
