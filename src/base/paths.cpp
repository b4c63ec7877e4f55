/*
 * Turns stored names into file-system paths and system text into game text, and tests whether a
 * name stays below its folder. The selected code page converts the characters; the code here deals
 * with drives, separators and characters that cannot be converted. Joining does not test
 * containment, so a caller that needs it asks IsContainedName separately.
 */
#include "base/paths.h"

#include "base/codepage.h"

namespace ludora {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The path without a leading drive and the separators after it.
std::string_view WithoutDrive(std::string_view path, bool& had_drive) {
  had_drive = path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
  if (!had_drive) return path;
  path.remove_prefix(2);
  while (!path.empty() && IsSeparator(path.front())) path.remove_prefix(1);
  return path;
}

// Length of the character at `at` that failed to convert: its first byte
// and the continuation bytes after it (at most three).
size_t FailedCharacterLength(std::string_view s, size_t at) {
  // The result is at least 1, so the loop in FileSystemTextToGame advances even past a stray
  // continuation byte.
  size_t end = at + 1;
  while (end < s.size() && end - at < 4 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

}  // namespace

std::string GamePathToFileSystem(std::string_view game_path) {
  bool had_drive = false;
  std::string_view rest = WithoutDrive(game_path, had_drive);
  if (had_drive && rest.empty()) return ".";
  std::string out = TextToUtf8(rest);
  // Replacing after the conversion is sound because multi-byte UTF-8 characters contain no byte
  // below 0x80.
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string FileSystemTextToGame(std::string_view utf8) {
  std::string out;
  std::string piece;
  while (!utf8.empty()) {
    size_t bad = 0;
    if (Utf8ToText(utf8, piece, &bad)) {
      out += piece;
      break;
    }
    out += piece;  // the part before the character that failed
    out += '?';
    // With "ab", a failing three-byte character and "c", `bad` is 2, five bytes go, and the result
    // is "ab?c".
    utf8.remove_prefix(bad + FailedCharacterLength(utf8, bad));
  }
  return out;
}

std::string JoinGamePath(std::string_view dir, std::string_view game_name) {
  std::string name = GamePathToFileSystem(game_name);
  if (dir.empty()) return name;
  std::string out(dir);
  if (out.back() != '/') out += '/';
  // Leading separators of the name are dropped: "saves/" and "\a" give "saves/a".
  size_t start = 0;
  while (start < name.size() && name[start] == '/') ++start;
  out.append(name, start);
  return out;
}

bool IsContainedName(std::string_view name) {
  if (name.empty() || IsSeparator(name.front())) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    // Only a whole component counts: "a\..\b" is refused, "a..b" passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string BaseNameWithoutExtension(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  // A leading dot starts no extension: ".cfg" stays whole, "a.b.c" becomes "a.b".
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  return std::string(base);
}

}  // namespace ludora
