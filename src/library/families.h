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

}  // namespace ludora
