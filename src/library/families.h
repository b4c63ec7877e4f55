// The tables of built-in functions of the runtime library, one per source
// file, registered in the order script/families.cpp lists them.
#pragma once

#include "script/builtin.h"

namespace ludora {

// The math unit: conversions, numbers, random numbers, strings, points.
BuiltinFamily MathConversionFunctions();
BuiltinFamily MathNumberFunctions();
BuiltinFamily RandomFunctions();
BuiltinFamily StringFunctions();
BuiltinFamily MathPointFunctions();

// Parts of the misc unit.
BuiltinFamily DateFunctions();
BuiltinFamily DebugMessageFunctions();

// Data structures.
BuiltinFamily DsGeneralFunctions();
BuiltinFamily DsStackFunctions();
BuiltinFamily DsQueueFunctions();
BuiltinFamily DsListFunctions();
BuiltinFamily DsMapFunctions();
BuiltinFamily DsPriorityFunctions();
BuiltinFamily DsGridFunctions();
BuiltinFamily DsGridRegionFunctions();

}  // namespace ludora
