// INI files: one open file in the working directory, read afresh and
// written at once on every call, so other programs see each change.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "library/families.h"
#include "library/file_function_support.h"
#include "library/game_files.h"
#include "library/ini_file.h"

namespace ludora {

namespace {


// The open INI file's name, or null after reporting `message`.
const std::string* OpenName(BuiltinCall& c, msg::Id message) {
  // The stored name is the only mark of an open INI file; no descriptor is kept between calls. The
  // pointer refers to the game's own string, so it is meant for use within one call.
  const std::string& name = FilesOf(c.game).ini_name;
  if (!name.empty()) return &name;
  ReportRunError(c, message);
  return nullptr;
}

// The file as it is now; a missing file is an empty one.
IniDocument Load(const std::string& name) {
  std::string text;
  const std::string host = HostPath(name);
  // An empty host path takes the same way as a file that cannot be opened: both give an empty
  // document.
  const int fd = host.empty() ? -1 : ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IniDocument::Parse("");
  char buffer[16 * 1024];
  // read may return less than was asked for, so the pieces are joined until it returns 0 at the
  // end. A file of 40000 bytes needs at least three rounds.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return IniDocument::Parse(text);
}

void Save(BuiltinCall& c, const std::string& name, const IniDocument& doc) {
  const std::string text = doc.Text();
  // A view of the text's bytes, not a copy, so text has to live until the write is done.
  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (WriteGameFile(c.game, name, bytes) == GameWriteResult::kRefused) ReportRunError(c, msg::kSecureWriteFile, name);
}

void Open(BuiltinCall& c, RValue&) {
  const std::string_view name = ArgText(c, 0);
  // Only a bare name of the working directory, whatever secure mode says.
  if (!IsLocalFileName(name)) {
    ReportRunError(c, msg::kIniOutsideProgramDirectory);
    return;
  }
  // Opening only stores the name and touches no file, so a missing file is no error here. A second
  // ini_open simply replaces the name.
  FilesOf(c.game).ini_name = name;
}

// Nothing is left to write out, since each change was saved by the call that made it.
void Close(BuiltinCall& c, RValue&) { FilesOf(c.game).ini_name.clear(); }

void ReadString(BuiltinCall& c, RValue& r) {
  // Set first, so that the result is text even when no file is open.
  ReturnText(r, "");
  const std::string* name = OpenName(c, msg::kIniReadUndefined);
  if (name == nullptr) return;
  const std::optional<std::string> value = Load(*name).Read(ArgText(c, 0), ArgText(c, 1));
  // The default stands in only for a key that was not found; a value that is found wins even if it
  // is empty.
  ReturnText(r, value ? std::string_view(*value) : ArgText(c, 2));
}

void ReadReal(BuiltinCall& c, RValue& r) {
  const std::string* name = OpenName(c, msg::kIniReadUndefined);
  if (name == nullptr) return;
  const std::optional<std::string> value = Load(*name).Read(ArgText(c, 0), ArgText(c, 1));
  // A value without digits gives 0, not the default, because the key does exist. "1,5" gives 1.5.
  r = value ? ParseIniNumber(*value) : ArgReal(c, 2);
}

void Write(BuiltinCall& c, std::string_view value) {
  const std::string* name = OpenName(c, msg::kIniWriteUndefined);
  if (name == nullptr) return;
  // Loading again before the change keeps what other programs wrote since the last call; Save then
  // writes the whole document.
  IniDocument doc = Load(*name);
  doc.Write(ArgText(c, 0), ArgText(c, 1), value);
  Save(c, *name, doc);
}

void WriteString(BuiltinCall& c, RValue&) { Write(c, ArgText(c, 2)); }
// The formatted text is a temporary that lives until Write returns, so the view passed stays
// valid.
void WriteReal(BuiltinCall& c, RValue&) { Write(c, FormatIniNumber(ArgReal(c, 2))); }

void KeyExists(BuiltinCall& c, RValue& r) {
  const std::string* name = OpenName(c, msg::kIniReadUndefined);
  if (name != nullptr) r = Load(*name).Read(ArgText(c, 0), ArgText(c, 1)) ? 1.0 : 0.0;
}

void SectionExists(BuiltinCall& c, RValue& r) {
  const std::string* name = OpenName(c, msg::kIniReadUndefined);
  if (name != nullptr) r = Load(*name).SectionExists(ArgText(c, 0)) ? 1.0 : 0.0;
}

template <bool Section>
void Delete(BuiltinCall& c, RValue&) {
  const std::string* name = OpenName(c, msg::kIniChangeUndefined);
  if (name == nullptr) return;
  IniDocument doc = Load(*name);
  // Argument 1 is read only when deleting a key, as ini_section_delete takes a single argument.
  const bool changed = Section ? doc.DeleteSection(ArgText(c, 0)) : doc.DeleteKey(ArgText(c, 0), ArgText(c, 1));
  // Without a change nothing is written, so deleting from a missing file does not create it.
  if (changed) Save(c, *name, doc);
}

constexpr BuiltinFunction kFunctions[] = {
    {"ini_open", 1, Open},
    {"ini_close", 0, Close},
    {"ini_read_string", 3, ReadString},
    {"ini_read_real", 3, ReadReal},
    {"ini_write_string", 3, WriteString},
    {"ini_write_real", 3, WriteReal},
    {"ini_key_exists", 2, KeyExists},
    {"ini_section_exists", 1, SectionExists},
    {"ini_key_delete", 2, Delete<false>},
    {"ini_section_delete", 1, Delete<true>},
};

}  // namespace

BuiltinFamily IniFunctions() { return kFunctions; }

}  // namespace ludora
