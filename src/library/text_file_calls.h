// What the two text-file families (with ids, and the single older file)
// share: opening and reading, with the messages both report.
#pragma once

#include <string_view>

#include "library/text_file.h"
#include "script/builtin.h"

namespace ludora {

enum class TextOpenMode { kRead, kWrite, kAppend };

// Opens `name` into `file`. False when it did not open: a file missing for
// reading is silent, every other failure and refusal is reported.
bool OpenTextFile(BuiltinCall& c, TextFile& file, std::string_view name, TextOpenMode mode);

// Reads from a file open for reading (nothing when `file` is null) into the
// call's result, reporting a failed read.
void ReadTextString(BuiltinCall& c, TextFile* file, RValue& result);
void ReadTextReal(BuiltinCall& c, TextFile* file, RValue& result);
void ReadTextLine(BuiltinCall& c, TextFile* file);

}  // namespace ludora
