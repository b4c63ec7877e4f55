// Text files: 32 slots of files read or written line by line.
#include <string>

#include "library/families.h"
#include "library/file_function_support.h"
#include "library/text_file_calls.h"

namespace ludora {

using namespace library_detail;

namespace {

// The file of argument 0 when it is open in `mode`, or null after reporting.
TextFile* FileIn(BuiltinCall& c, TextFile::Mode mode) {
  const int slot = SlotArg(c, 0);
  TextFile* file = slot >= 0 ? &FilesOf(c.game).text[static_cast<size_t>(slot)] : nullptr;
  // The mode has to match exactly, so a file open for writing is refused by the read calls, and
  // the other way round.
  if (file != nullptr && file->mode() == mode) return file;
  ReportRunError(c, mode == TextFile::Mode::kRead ? msg::kFileNotOpenedForReading : msg::kFileNotOpenedForWriting);
  return nullptr;
}

template <TextOpenMode Mode>
void Open(BuiltinCall& c, RValue& r) {
  // Stays the result when no slot is free or the file cannot be opened.
  r = -1.0;
  FileSystemState& files = FilesOf(c.game);
  // The lowest free slot is used, so ids of closed files are given out again.
  size_t slot = 0;
  while (slot < files.text.size() && files.text[slot].IsOpen()) ++slot;
  if (slot == files.text.size()) {
    ReportRunError(c, msg::kTooManyFiles);
    return;
  }
  // Ids start at 1, so slot 0 is returned as 1; SlotArg takes the 1 off again.
  if (OpenTextFile(c, files.text[slot], ArgText(c, 0), Mode)) r = static_cast<double>(slot + 1);
}

void Close(BuiltinCall& c, RValue&) {
  // Does not go through FileIn, because a file may be closed in either mode. An id outside 1 to 32
  // has its own message, apart from a failing close.
  const int slot = SlotArg(c, 0);
  if (slot < 0) {
    ReportRunError(c, msg::kCloseUnexistingTextFile);
    return;
  }
  if (!FilesOf(c.game).text[static_cast<size_t>(slot)].Close()) ReportRunError(c, msg::kFileCloseFailed);
}

void Eof(BuiltinCall& c, RValue& r) {
  // In the wrong mode FileIn has already reported, and r keeps what the caller put there.
  if (TextFile* file = FileIn(c, TextFile::Mode::kRead)) r = file->AtEnd() ? 1.0 : 0.0;
}

void Eoln(BuiltinCall& c, RValue& r) {
  if (TextFile* file = FileIn(c, TextFile::Mode::kRead)) r = file->AtLineEnd() ? 1.0 : 0.0;
}

// The three read calls differ only in the shared helper they use. FileIn runs first, so a wrong id
// or mode is reported before the helper gets the pointer, which is then null.
void ReadString(BuiltinCall& c, RValue& r) { ReadTextString(c, FileIn(c, TextFile::Mode::kRead), r); }
void ReadReal(BuiltinCall& c, RValue& r) { ReadTextReal(c, FileIn(c, TextFile::Mode::kRead), r); }
void ReadLine(BuiltinCall& c, RValue&) { ReadTextLine(c, FileIn(c, TextFile::Mode::kRead)); }

void WriteString(BuiltinCall& c, RValue&) {
  // Argument 0 is the id, so the value is argument 1, unlike in the functions without an id.
  if (TextFile* file = FileIn(c, TextFile::Mode::kWrite)) file->WriteString(ArgText(c, 1));
}

void WriteReal(BuiltinCall& c, RValue&) {
  if (TextFile* file = FileIn(c, TextFile::Mode::kWrite)) file->WriteReal(ArgReal(c, 1));
}

void WriteLine(BuiltinCall& c, RValue&) {
  if (TextFile* file = FileIn(c, TextFile::Mode::kWrite)) file->WriteLine();
}

// Each Open instance fixes its mode at compile time, so the script passes only the name. The write
// calls that take a value need 2 arguments; file_text_writeln needs only the id.
constexpr BuiltinFunction kFunctions[] = {
    {"file_text_open_read", 1, Open<TextOpenMode::kRead>},
    {"file_text_open_write", 1, Open<TextOpenMode::kWrite>},
    {"file_text_open_append", 1, Open<TextOpenMode::kAppend>},
    {"file_text_close", 1, Close},
    {"file_text_eof", 1, Eof},
    {"file_text_eoln", 1, Eoln},
    {"file_text_read_string", 1, ReadString},
    {"file_text_read_real", 1, ReadReal},
    {"file_text_readln", 1, ReadLine},
    {"file_text_write_string", 2, WriteString},
    {"file_text_write_real", 2, WriteReal},
    {"file_text_writeln", 1, WriteLine},
};

}  // namespace

BuiltinFamily FileTextFunctions() { return kFunctions; }

}  // namespace ludora
