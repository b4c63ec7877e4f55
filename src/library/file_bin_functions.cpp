// Binary files: 32 slots of files read and written byte by byte.
#include <fcntl.h>

#include <string>

#include "library/families.h"
#include "library/file_function_support.h"
#include "library/game_files.h"

namespace ludora {

using namespace library_detail;

namespace {


// The open file of argument 0, or null after reporting `message`.
BinaryFile* OpenFile(BuiltinCall& c, msg::Id message) {
  // An id outside 1 to 32 makes slot -1, so the array is never indexed with it. Such an id and the
  // id of a closed slot end in the same message.
  const int slot = SlotArg(c, 0);
  BinaryFile* file = slot >= 0 ? &FilesOf(c.game).binary[static_cast<size_t>(slot)] : nullptr;
  if (file != nullptr && file->IsOpen()) return file;
  ReportRunError(c, message);
  return nullptr;
}

int OpenFlags(int64_t mode) {
  // Reading never creates a file: a missing one is an error, not a new file.
  if (mode == 0) return O_RDONLY;
  // Mode 1 only writes; every other value but 0 both reads and writes. Without O_TRUNC an existing
  // file keeps its bytes on opening.
  return (mode == 1 ? O_WRONLY : O_RDWR) | O_CREAT;
}

void Open(BuiltinCall& c, RValue& r) {
  // Set first, so that each error return below leaves -1 as the id.
  r = -1.0;
  FileSystemState& files = FilesOf(c.game);
  size_t slot = 0;
  while (slot < files.binary.size() && files.binary[slot].IsOpen()) ++slot;
  if (slot == files.binary.size()) {
    ReportRunError(c, msg::kTooManyFiles);
    return;
  }
  const std::string_view name = ArgText(c, 0);
  GameWriteResult result;
  const int fd = OpenGameFile(c.game, name, OpenFlags(ArgInteger(c, 1)), result);
  // Tested before the descriptor, so that a refusal gets its own message with the name instead of
  // the general one.
  if (result == GameWriteResult::kRefused) {
    ReportRunError(c, msg::kSecureWriteFile, name);
    return;
  }
  if (fd < 0) {
    ReportRunError(c, msg::kOpenBinaryFailed);
    return;
  }
  // The slot is taken only here, so a failed open uses up no id. With slots 0 and 1 open, the new
  // file gets slot 2 and the script gets id 3.
  files.binary[slot].Attach(fd);
  r = static_cast<double>(slot + 1);
}

void Rewrite(BuiltinCall& c, RValue&) {
  BinaryFile* file = OpenFile(c, msg::kRewriteUnopened);
  if (file != nullptr && !file->Rewrite()) ReportRunError(c, msg::kRewriteFailed);
}

void Close(BuiltinCall& c, RValue&) {
  BinaryFile* file = OpenFile(c, msg::kCloseUnopened);
  if (file != nullptr && !file->Close()) ReportRunError(c, msg::kFileCloseFailed);
}

void Size(BuiltinCall& c, RValue& r) {
  BinaryFile* file = OpenFile(c, msg::kFileNotOpened);
  int64_t size = 0;
  // OpenFile has reported by now; returning here avoids a second message and leaves r as the
  // caller set it.
  if (file == nullptr) return;
  if (file->Size(size)) r = static_cast<double>(size);
  else ReportRunError(c, msg::kFileSizeFailed);
}

void Position(BuiltinCall& c, RValue& r) {
  BinaryFile* file = OpenFile(c, msg::kFileNotOpened);
  int64_t position = 0;
  if (file == nullptr) return;
  if (file->Position(position)) r = static_cast<double>(position);
  else ReportRunError(c, msg::kFileSizeFailed);
}

void Seek(BuiltinCall& c, RValue&) {
  BinaryFile* file = OpenFile(c, msg::kFileNotOpened);
  if (file != nullptr && !file->Seek(ArgInteger(c, 1))) ReportRunError(c, msg::kSeekFailed);
}

void ReadByte(BuiltinCall& c, RValue& r) {
  BinaryFile* file = OpenFile(c, msg::kFileNotOpened);
  uint8_t byte = 0;
  if (file == nullptr) return;
  // The result is 0 to 255; r stays untouched when the read fails, so no byte value stands for an
  // error.
  if (file->ReadByte(byte)) r = static_cast<double>(byte);
  else ReportRunError(c, msg::kReadByteFailed);
}

void WriteByte(BuiltinCall& c, RValue&) {
  BinaryFile* file = OpenFile(c, msg::kFileNotOpened);
  // The unsigned steps wrap instead of clamping: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
  const auto byte = static_cast<uint8_t>(static_cast<uint64_t>(RoundToInt64(ArgReal(c, 1))));  // the low byte
  if (file != nullptr && !file->WriteByte(byte)) ReportRunError(c, msg::kWriteByteFailed);
}

// The number is the argument count; it must cover the highest argument index the handler reads, so
// seek and write_byte, which read argument 1, need 2.
constexpr BuiltinFunction kFunctions[] = {
    {"file_bin_open", 2, Open},
    {"file_bin_rewrite", 1, Rewrite},
    {"file_bin_close", 1, Close},
    {"file_bin_size", 1, Size},
    {"file_bin_position", 1, Position},
    {"file_bin_seek", 2, Seek},
    {"file_bin_read_byte", 1, ReadByte},
    {"file_bin_write_byte", 2, WriteByte},
};

}  // namespace

BuiltinFamily FileBinaryFunctions() { return kFunctions; }

}  // namespace ludora
