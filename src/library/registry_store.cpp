/*
 * Keeps typed values under a root and key path in one text file, with a parsed copy in keys_.
 * Reads go through Refresh, which parses the file again only when its identity has changed. Write
 * takes a lock, reads the file afresh, has Edited change the text and then replaces the file, so
 * values stored by other writers using the lock survive. Lines is the one scanner behind Parse,
 * Edited and UnreadLinesNamed, so all three agree on which lines are headers, values or neither.
 */
#include "library/registry_store.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "base/atomic_file.h"
#include "library/name_case.h"

namespace ludora {
namespace {

// The position in this table is the root number. Edited writes the name by index and Lines
// searches for it to get the number back, so reordering the names would move existing sections to
// another root.
constexpr std::string_view kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT",
                                           "HKEY_USERS"};
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kPreamble =
    "; Ludora registry. Each [key] line is followed by its values as name=string:text,\n"
    "; name=real:number or name=dword:number. Bytes outside printable ASCII and the\n"
    "; characters % = [ ] ; are written as %XX. Lines the runner does not understand\n"
    "; are kept as they are.\n";

// Out-of-range roots fall back to the current user's, which also keeps the index into kRootNames
// in bounds.
int ValidRoot(int root) { return root >= 0 && root < 4 ? root : kRegistryCurrentUser; }

// Components split at "\", empty ones dropped (a leading "\" changes nothing).
std::string NormalKeyPath(std::string_view key) {
  // For example, "\Software\\Ludora\" becomes "Software\Ludora", so different spellings of a path
  // lead to the same key.
  std::string out;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out.append(key.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

// Folding the case here makes key lookup case-insensitive, and the leading number keeps equal
// paths under different roots apart: root 0 with "Software\Ludora" gives "0\SOFTWARE\LUDORA".
std::string MapKey(int root, std::string_view normal_path) {
  return std::to_string(root) + '\\' + FoldNameCase(normal_path);
}

// These are the characters with a meaning in the file. Line breaks fall under c < 0x20, so text
// from a game cannot start a new line, and "%" is included so that Unescape restores the exact
// text.
bool NeedsEscape(unsigned char c) {
  return c < 0x20 || c >= 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == ';';
}

// Blanks around names are not part of them when the file is read (a person
// may write "Warning = dword:1"), so a name's own outer blanks are escaped.
std::string Escape(std::string_view text, bool outer_blanks = false) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    // Inner blanks stay readable: " a b " is written as "%20a b%20". Tabs need no case here, as
    // NeedsEscape already covers them.
    const bool outer = outer_blanks && ch == ' ' && (i == 0 || i + 1 == text.size());
    if (NeedsEscape(c) || outer) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is kept literally, so a handwritten "50%" reads as it
    // stands, while "%3D" becomes 3 * 16 + 13 = 61, the character "=".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string RealText(double d) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that from_chars reads back as the same
  // double, and it does not depend on the locale.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::string ValueText(const RegistryValue& v) {
  switch (v.type) {
    case RegistryValue::Type::kString: return "string:" + Escape(v.text);
    case RegistryValue::Type::kReal: return "real:" + RealText(v.real);
    case RegistryValue::Type::kDword: return "dword:" + std::to_string(v.dword);
  }
  return {};
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "type:data", the type in any case and blanks around the type and around a
// number allowed; a string's data is kept as written.
std::optional<RegistryValue> ParseValue(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view type = Trim(text.substr(0, colon));
  std::string_view data = text.substr(colon + 1);
  // Handled before data is trimmed, because blanks in a string belong to it: "string: hi" keeps
  // its leading blank.
  if (SameNameIgnoringCase(type, "string")) return RegistryValue::String(Unescape(data));
  data = Trim(data);
  const char* first = data.data();
  const char* last = data.data() + data.size();
  if (SameNameIgnoringCase(type, "real")) {
    double d = 0;
    const auto [end, ec] = std::from_chars(first, last, d);
    // The number must use up all of the data, so "12abc" is no value. Its line is then left as
    // text the store did not understand.
    if (ec == std::errc() && end == last) return RegistryValue::Real(d);
  } else if (SameNameIgnoringCase(type, "dword")) {
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    // from_chars also refuses a minus sign and anything above 4294967295 for this type.
    if (ec == std::errc() && end == last) return RegistryValue::Dword(n);
  }
  return std::nullopt;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file counts as an empty store. Other failures return false, which stops Write from
  // replacing a store it could not read.
  if (fd < 0) return errno == ENOENT;
  char buffer[16 * 1024];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // Only a clean end of file leaves n at 0; a read error leaves it negative, so a partly read file
  // is not taken for the whole.
  return n == 0;
}

// Flushed to disk, then renamed over the store; only its owner may read it.
bool ReplaceStoreFile(const std::string& path, std::string_view text) {
  return ReplaceFile(path, 0600, [text](int fd) { return WriteAll(fd, text.data(), text.size()); });
}

// An exclusive lock on a companion file, which (unlike the store itself) is
// never replaced, so every writer locks the same inode.
class StoreLock {
 public:
  explicit StoreLock(const std::string& path)
      : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    // flock waits while another writer holds the lock. If it fails, the descriptor is closed and
    // set to -1, which held() reports and the destructor skips.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~StoreLock() {
    // Closing the descriptor releases the lock. O_CLOEXEC matters for the same reason: a started
    // program that inherited the descriptor would keep the lock alive.
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

std::string RegistryStore::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string dir;
  // Only absolute directories are accepted, so the store's place does not depend on the working
  // directory. With neither variable usable the result is empty, and a store with an empty path
  // reads no file and refuses writes.
  if (config != nullptr && config[0] == '/') {
    dir = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    dir = std::string(home) + "/.config";
  } else {
    return "";
  }
  return dir + "/ludora/registry";
}

void RegistryStore::Refresh() {
  if (path_.empty()) return;
  struct stat st{};
  Identity now;
  if (::stat(path_.c_str(), &st) == 0) {
    // Replacing the file gives it a new inode, so a change is noticed even when size and time
    // happen to match.
    now = {st.st_dev, st.st_ino, st.st_size, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
  }
  if (loaded_ && *loaded_ == now) return;
  std::string text;
  if (!ReadWholeFile(path_, text)) return;  // keep what was known
  keys_ = Parse(text);
  // This identity was taken before the file was read. If the file is replaced in between, the
  // older identity is recorded and the next call reads again; taking it afterwards could hide the
  // change.
  loaded_ = now;
}

std::optional<RegistryValue> RegistryStore::Read(int root, std::string_view key, std::string_view name) {
  Refresh();
  const auto it = keys_.find(MapKey(ValidRoot(root), NormalKeyPath(key)));
  if (it == keys_.end()) return std::nullopt;
  // The first value with the name wins when a file holds duplicates. Edited changes the first
  // match as well, so a written value is the one read back.
  for (const Value& v : it->second.values) {
    if (SameNameIgnoringCase(v.name, name)) return v.value;
  }
  return std::nullopt;
}

bool RegistryStore::KeyExists(int root, std::string_view key) {
  Refresh();
  const std::string wanted = MapKey(ValidRoot(root), NormalKeyPath(key));
  const auto it = keys_.lower_bound(wanted);
  if (it == keys_.end()) return false;
  return it->first == wanted || it->first.starts_with(wanted + '\\');
}

bool RegistryStore::Write(int root, std::string_view key, std::string_view name, const RegistryValue& value) {
  if (path_.empty()) return false;
  std::error_code ec;
  // The directory must exist before the lock file can be created in it. The error is not examined
  // here: if the directory is missing, taking the lock fails and Write returns false.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // Held until the function returns, so reading, editing and replacing are one step for other
  // writers. Otherwise two of them could start from the same text and the later would drop the
  // earlier one's value.
  StoreLock lock(path_);
  if (!lock.held()) return false;
  std::string text;
  if (!ReadWholeFile(path_, text)) return false;
  text = Edited(text, MapKey(ValidRoot(root), NormalKeyPath(key)), ValidRoot(root), NormalKeyPath(key), name, value);
  if (!ReplaceStoreFile(path_, text)) return false;
  keys_ = Parse(text);
  loaded_.reset();  // the next read takes the file's new identity
  return true;
}

std::vector<RegistryStore::Line> RegistryStore::Lines(std::string_view text) {
  std::vector<Line> lines;
  std::string section;  // the map key of the section the line is in; "" for none
  // Blank and comment lines are counted too, so number matches what a text editor shows;
  // UnreadLinesNamed prints it.
  for (size_t start = 0, number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // The length leaves out the line feed but keeps a carriage return. Edited cuts the text at
    // these offsets, so they must refer to the text exactly as passed in.
    Line line{start, end - start, number, Line::Kind::kOther, {}, {}, std::nullopt};
    start = end + 1;
    std::string_view body = text.substr(line.start, line.length);
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    const std::string_view trimmed = Trim(body);
    if (trimmed.empty() || trimmed.front() == ';') {
      lines.push_back(std::move(line));
      continue;
    }
    if (trimmed.front() == '[') {
      // Cleared before the header is examined, so values below a header with an unknown root or no
      // "]" are not credited to the key before it.
      section.clear();
      const size_t close = trimmed.rfind(']');
      // For "[HKEY_USERS\A]" the bracket is at 13, so the 12 characters "HKEY_USERS\A" are taken.
      // Anything after the last "]" is ignored.
      const std::string_view full = close == std::string_view::npos ? std::string_view() : trimmed.substr(1, close - 1);
      const std::string_view root_name = full.substr(0, full.find('\\'));
      for (int root = 0; root < 4 && !full.empty(); ++root) {
        // Root names must match exactly, case included, unlike the key path after them.
        if (kRootNames[root] != root_name) continue;
        line.kind = Line::Kind::kHeader;
        line.root = root;
        // The rest still begins with the "\" that followed the root name; NormalKeyPath drops it.
        line.name = NormalKeyPath(Unescape(full.substr(root_name.size())));
        section = MapKey(root, line.name);
      }
      line.section = section;
      lines.push_back(std::move(line));
      continue;
    }
    line.section = section;
    // The first "=" is the separator, since Escape writes one inside a name as %3D.
    const size_t equals = body.find('=');
    if (!section.empty() && equals != std::string_view::npos) {
      line.value = ParseValue(body.substr(equals + 1));
      // A line whose value cannot be parsed stays kOther: reads skip it, edits preserve it and
      // UnreadLinesNamed can point it out.
      if (line.value) {
        line.kind = Line::Kind::kValue;
        // Trimmed before unescaping, so that outer blanks written as %20 survive as part of the
        // name.
        line.name = Unescape(Trim(body.substr(0, equals)));
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

RegistryStore::Keys RegistryStore::Parse(std::string_view text) {
  Keys keys;
  for (const Line& line : Lines(text)) {
    if (line.kind == Line::Kind::kHeader) {
      // A header alone creates its key, even with no values below it. A repeated header adds to
      // the same entry, and the path takes the last spelling.
      Key& key = keys[line.section];
      key.root = line.root;
      key.path = line.name;
    } else if (line.kind == Line::Kind::kValue) {
      keys[line.section].values.push_back({line.name, *line.value});
    }
  }
  return keys;
}

// The file with one value set, every other line kept exactly as it was
// written: a value that exists is changed on its line (its name as written),
// a new one goes after the last line of its key, a new key at the end.
std::string RegistryStore::Edited(std::string_view text, const std::string& section, int root, std::string_view path,
                                  std::string_view name, const RegistryValue& value) {
  const std::vector<Line> lines = Lines(text);
  const Line* last_of_key = nullptr;
  for (const Line& line : lines) {
    // Lines that were not understood do not move last_of_key, so a new value goes directly after
    // the last header or value of its key, ahead of any comments that follow.
    if (line.section != section || line.kind == Line::Kind::kOther) continue;
    if (line.kind == Line::Kind::kValue && SameNameIgnoringCase(line.name, name)) {
      const std::string_view written = text.substr(line.start, line.length);
      const size_t equals = written.find('=');
      const bool cr = written.back() == '\r';
      // Only the part after the "=" is replaced: "Warning = dword:1" set to 0 becomes "Warning
      // =dword:0". A carriage return is put back so the line keeps its ending.
      return std::string(text.substr(0, line.start)) + std::string(written.substr(0, equals)) + '=' +
             ValueText(value) + (cr ? "\r" : "") + std::string(text.substr(line.start + line.length));
    }
    last_of_key = &line;
  }
  const std::string value_line = Escape(name, true) + '=' + ValueText(value) + '\n';
  if (last_of_key) {
    const size_t at = last_of_key->start + last_of_key->length;
    // False when the key's last line ends the file without a line feed; one is then added first,
    // or the new value would run on from that line.
    const bool has_break = at < text.size();
    return std::string(text.substr(0, has_break ? at + 1 : at)) + (has_break ? "" : "\n") + value_line +
           std::string(text.substr(has_break ? at + 1 : at));
  }
  // The preamble goes only into an empty store. Its lines start with ";", so Lines passes over
  // them.
  std::string out = text.empty() ? std::string(kPreamble) : std::string(text);
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += '[';
  out += kRootNames[root];
  if (!path.empty()) out += '\\' + Escape(path);  // "\" is never escaped
  out += "]\n" + value_line;
  return out;
}

std::vector<std::string> RegistryStore::UnreadLinesNamed(std::string_view name) {
  std::vector<std::string> found;
  std::string text;
  // Reads the file itself because keys_ holds only what was understood.
  if (path_.empty() || !ReadWholeFile(path_, text)) return found;
  for (const Line& line : Lines(text)) {
    if (line.kind != Line::Kind::kOther) continue;
    std::string_view body = std::string_view(text).substr(line.start, line.length);
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    const std::string_view trimmed = Trim(body);
    // The name ends at the first "=", ":" or blank, so "Warning: 1" is found as well. A
    // well-formed value above the first header also counts as unread, since it belongs to no key.
    const std::string_view head = Trim(trimmed.substr(0, trimmed.find_first_of("=: \t")));
    if (!head.empty() && SameNameIgnoringCase(head, name))
      found.push_back(path_ + ":" + std::to_string(line.number) + ": " + std::string(body));
  }
  return found;
}

bool SecureModePreference(RegistryStore& store) {
  // A person who meant to turn secure mode on should hear that a line was
  // not understood rather than find it silently off.
  for (const char* name : {"Warning", "MakerRunning"}) {
    for (const std::string& line : store.UnreadLinesNamed(name))
      std::cerr << "ludora: " << line << ": not understood, so it does not set secure mode\n";
  }
  constexpr std::string_view kKey = "Software\\Ludora\\Version 8\\Preferences";
  if (!store.KeyExists(kRegistryCurrentUser, kKey)) return false;
  auto truth = [](const RegistryValue& v) {
    using Type = RegistryValue::Type;
    // A string is never true, so "string:1" does not switch the mode on.
    return (v.type == Type::kDword && v.dword != 0) || (v.type == Type::kReal && v.real != 0);
  };
  const std::optional<RegistryValue> warning = store.Read(kRegistryCurrentUser, kKey, "Warning");
  if (!warning || !truth(*warning)) return false;
  const std::optional<RegistryValue> maker = store.Read(kRegistryCurrentUser, kKey, "MakerRunning");
  // An absent MakerRunning counts as true. Warning=dword:1 alone therefore turns secure mode on,
  // and adding MakerRunning=dword:0 turns it off again.
  return !maker || truth(*maker);
}

}  // namespace ludora
