// libffi through dlopen: opened by the first library function a game
// defines, so runs that call none do not load it.
#pragma once

#include <ffi.h>

#include "platform/shared_library.h"

namespace ludora {

#define LUDORA_FFI_FUNCTIONS(X) X(ffi_prep_cif) X(ffi_call) X(ffi_type_double) X(ffi_type_pointer)

struct FfiLibrary {
  LUDORA_FFI_FUNCTIONS(LUDORA_LIBRARY_POINTER)
};

// The functions and type descriptions, loaded on first use; null when the
// library cannot be loaded.
const FfiLibrary* Ffi();

}  // namespace ludora
