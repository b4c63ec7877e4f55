// Extension packages: their files, functions and constants, and the
// scrambled block that carries the files' contents.
#include <algorithm>
#include <string_view>

#include "gamefile/field_io.h"
#include "base/scramble.h"

namespace ludora {

using record_io::ReadCount;
using record_io::ReadFields;
using record_io::Trimmed;
using record_io::WriteCount;
using record_io::WriteFields;

namespace {

constexpr int32_t kExtensionVersion = 700;
constexpr int32_t kRealResult = 2;
constexpr int32_t kStringResult = 1;
constexpr int32_t kMaxTypedArguments = 4;  // more arguments are passed as reals
constexpr int32_t kNoContentsKind = 3;
constexpr size_t kScrambleStart = 5;  // the seed and one plain byte come first

bool ReadFunction(CStream& s, ExtensionFunction& f) {
  if (ReadInt(s) != kExtensionVersion) return false;
  if (!ReadFields(s, f)) return false;
  // Ids outside 0 to kMaxExtensionFunctionId make the whole package fail: the false goes up
  // through ReadFile to ReadExtensionPackage.
  return f.id >= 0 && f.id <= kMaxExtensionFunctionId;
}

void WriteFunction(CStream& s, const ExtensionFunction& f) {
  WriteInt(s, kExtensionVersion);
  WriteFields(s, f);
}

bool ReadConstant(CStream& s, ExtensionConstant& c) {
  if (ReadInt(s) != kExtensionVersion) return false;
  return ReadFields(s, c);
}

void WriteConstant(CStream& s, const ExtensionConstant& c) {
  WriteInt(s, kExtensionVersion);
  WriteFields(s, c);
}

bool ReadFile(CStream& s, ExtensionFile& f) {
  if (ReadInt(s) != kExtensionVersion) return false;
  ReadFields(s, f);
  // Every function begins with a 4-byte version, so with 100 bytes left a count above 25 throws
  // before the list is sized.
  f.functions.resize(static_cast<size_t>(ReadCount(s, 4)));
  for (ExtensionFunction& fn : f.functions)
    if (!ReadFunction(s, fn)) return false;
  f.constants.resize(static_cast<size_t>(ReadCount(s, 4)));
  for (ExtensionConstant& c : f.constants)
    if (!ReadConstant(s, c)) return false;
  return true;
}

void WriteFile(CStream& s, const ExtensionFile& f) {
  WriteInt(s, kExtensionVersion);
  WriteFields(s, f);
  WriteCount(s, f.functions.size());
  for (const ExtensionFunction& fn : f.functions) WriteFunction(s, fn);
  WriteCount(s, f.constants.size());
  for (const ExtensionConstant& c : f.constants) WriteConstant(s, c);
}

// Applied on reading only; WriteFunction stores the fields as they stand.
void NormaliseFunction(ExtensionFunction& f) {
  f.name = Trimmed(f.name);
  f.external_name = Trimmed(f.external_name);
  // Comes after the trimming, so an external name of blanks alone also falls back to the trimmed
  // name.
  if (f.external_name.empty()) f.external_name = f.name;
  // With 5 arguments every type becomes kRealResult, whatever was stored; with 4 the stored types
  // stay.
  if (f.argument_count > kMaxTypedArguments) f.argument_types.fill(kRealResult);
  if (f.result_type != kStringResult) f.result_type = kRealResult;
}

bool HasSafeNames(const CExtensionPackage& pkg) {
  if (!IsPlainStoredName(pkg.folder_name)) return false;
  return std::all_of(pkg.files.begin(), pkg.files.end(), [](const ExtensionFile& f) {
    return !f.file_name.empty() && IsPlainStoredName(f.file_name);
  });
}

// Needs the file list read already: the contents lie back to back in file order, and each file's
// kind tells whether it has any.
void ReadFileData(CStream& s, CExtensionPackage& pkg) {
  CStream data = ReadBlock(s);
  pkg.seed = ReadInt(data);
  // The seed is stored plain in bytes 0 to 3, so it can be read before the rest is unscrambled.
  DescrambleRange(data, pkg.seed, kScrambleStart, 0);
  data.Seek(4);
  for (ExtensionFile& f : pkg.files)
    if (f.kind != kNoContentsKind) f.contents = ReadCompressedBlock(data, kMaxStoredFileBytes).TakeBytes();
}

}  // namespace

// The names could otherwise leave the temporary directory (absolute, with a
// separator, "." or "..") or be names no file system holds.
bool IsPlainStoredName(std::string_view name) {
  if (name == "." || name == "..") return false;
  // The explicit length keeps the NUL in the set; without it the view would end there and search
  // for the two slashes alone.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool ReadExtensionPackage(CStream& s, CExtensionPackage& out) {
  out = CExtensionPackage{};
  if (ReadInt(s) != kExtensionVersion) return false;
  ReadFields(s, out);
  out.files.resize(static_cast<size_t>(ReadCount(s, 4)));
  for (ExtensionFile& f : out.files)
    if (!ReadFile(s, f)) return false;
  for (ExtensionFile& f : out.files)
    std::for_each(f.functions.begin(), f.functions.end(), NormaliseFunction);
  ReadFileData(s, out);
  // Judged last, with out already filled, so a caller that gets false must not use the names in
  // it.
  return HasSafeNames(out);
}

void WriteExtensionPackage(CStream& s, const CExtensionPackage& pkg) {
  WriteInt(s, kExtensionVersion);
  WriteFields(s, pkg);
  WriteCount(s, pkg.files.size());
  for (const ExtensionFile& f : pkg.files) WriteFile(s, f);
  CStream data;
  WriteInt(data, pkg.seed);
  // The same kind test as in ReadFileData: a block too many or too few would shift the contents of
  // each later file.
  for (const ExtensionFile& f : pkg.files)
    if (f.kind != kNoContentsKind) WriteCompressedBlock(data, CStream(f.contents));
  // Has to follow the last append, since the blocks must be in the buffer to be scrambled.
  ScrambleRange(data, pkg.seed, kScrambleStart, 0);
  WriteBlock(s, data);
}

}  // namespace ludora
