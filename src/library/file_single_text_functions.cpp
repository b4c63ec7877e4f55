// The older text-file functions: one text file without an id.
#include <string>

#include "library/families.h"
#include "library/file_function_support.h"
#include "library/text_file_calls.h"

namespace ludora {

namespace {

// Gives scripts text-file calls that work on the game's one file without an id. Opening closes the
// file held before and opens the new one for reading, writing or appending. Each later read, end
// test or write first checks the file's mode through SingleIn, which reports an error and returns
// null when the mode is wrong. Write calls then do nothing, while read calls hand the pointer on
// to helpers shared with the numbered text files.
TextFile& Single(BuiltinCall& c) { return FilesOf(c.game).single; }

// The file when it is open in `mode`, or null after reporting `message`.
TextFile* SingleIn(BuiltinCall& c, TextFile::Mode mode, msg::Id message) {
  TextFile& file = Single(c);
  if (file.mode() == mode) return &file;
  ReportRunError(c, message);
  return nullptr;
}

TextFile* Reading(BuiltinCall& c) { return SingleIn(c, TextFile::Mode::kRead, msg::kSingleFileNotForReading); }
TextFile* Writing(BuiltinCall& c) { return SingleIn(c, TextFile::Mode::kWrite, msg::kSingleFileNotForWriting); }

template <TextOpenMode Mode>
void Open(BuiltinCall& c, RValue&) {
  // There is room for one file only, so the old one is closed before its place is reused; a script
  // may open twice in a row without file_close.
  Single(c).Close();
  OpenTextFile(c, Single(c), ArgText(c, 0), Mode);
}

void Close(BuiltinCall& c, RValue&) {
  if (!Single(c).Close()) ReportRunError(c, msg::kFileCloseFailed);
}

// The test is a template argument, so each table entry gets a plain function of its own. In the
// wrong mode r is left alone, and the message differs from the one Reading gives.
template <bool (TextFile::*Test)()>
void AtEnd(BuiltinCall& c, RValue& r) {
  TextFile* file = SingleIn(c, TextFile::Mode::kRead, msg::kFileNotOpenedForReading);
  if (file != nullptr) r = (file->*Test)() ? 1.0 : 0.0;
}

void ReadString(BuiltinCall& c, RValue& r) { ReadTextString(c, Reading(c), r); }
void ReadReal(BuiltinCall& c, RValue& r) { ReadTextReal(c, Reading(c), r); }
void ReadLine(BuiltinCall& c, RValue&) { ReadTextLine(c, Reading(c)); }

void WriteString(BuiltinCall& c, RValue&) {
  // The value is argument 0 here, since no id comes before it.
  if (TextFile* file = Writing(c)) file->WriteString(ArgText(c, 0));
}

void WriteReal(BuiltinCall& c, RValue&) {
  if (TextFile* file = Writing(c)) file->WriteReal(ArgReal(c, 0));
}

void WriteLine(BuiltinCall& c, RValue&) {
  if (TextFile* file = Writing(c)) file->WriteLine();
}

constexpr BuiltinFunction kFunctions[] = {
    {"file_open_read", 1, Open<TextOpenMode::kRead>},
    {"file_open_write", 1, Open<TextOpenMode::kWrite>},
    {"file_open_append", 1, Open<TextOpenMode::kAppend>},
    {"file_close", 0, Close},
    {"file_eof", 0, AtEnd<&TextFile::AtEnd>},
    {"file_eoln", 0, AtEnd<&TextFile::AtLineEnd>},
    {"file_read_string", 0, ReadString},
    {"file_read_real", 0, ReadReal},
    {"file_readln", 0, ReadLine},
    {"file_write_string", 1, WriteString},
    {"file_write_real", 1, WriteReal},
    {"file_writeln", 0, WriteLine},
};

}  // namespace

BuiltinFamily FileSingleTextFunctions() { return kFunctions; }

}  // namespace ludora
