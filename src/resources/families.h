// The tables of built-in functions of the resources, one per source file,
// registered in the order the wiring (src/app/) lists them.
#pragma once

#include "script/builtin.h"

namespace ludora {

// Inspecting, creating, editing and deleting paths.
BuiltinFamily PathFunctions();

}  // namespace ludora
