// The tables of built-in functions and variables of the runtime library, one
// per source file, registered in the order the wiring (src/app/) lists them.
#pragma once

#include "script/builtin.h"
#include "script/variables_builtin.h"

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

// Code from outside the game's resources: native library functions, code
// from text, and variables by name.
BuiltinFamily DllFunctions();
BuiltinFamily CodeFunctions();
BuiltinFamily VariableFunctions();

// The directories and the clock.
BuiltinVariableTable LibraryVariables();

// The file unit: files, directories, registry, INI files and programs.
BuiltinFamily FileBinaryFunctions();
BuiltinFamily FileTextFunctions();
BuiltinFamily FileSingleTextFunctions();
BuiltinFamily FileSystemFunctions();
BuiltinFamily FilenameFunctions();
BuiltinFamily IncludedFileFunctions();
BuiltinFamily ProgramFunctions();
BuiltinFamily RegistryFunctions();
BuiltinFamily IniFunctions();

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
