// The library's state for code from outside the game's own resources: the
// native library functions the game defined, its prepared extension
// packages and the compiled texts of execute_string and execute_file.
#pragma once

#include "library/code_cache.h"
#include "library/dll.h"
#include "library/extensions.h"

namespace ludora {

struct ExternalCode {
  // First, so that the libraries are freed after the code that calls them.
  ExternalFunctions functions;
  ExtensionPackages packages;
  CodeCache executed;
};

}  // namespace ludora
