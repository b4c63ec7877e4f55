#include "base/paths.h"

#include "base/codepage.h"

namespace ludora {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) { return Cp1252ToUtf8(bytes); }

std::string GamePathToFileSystem(std::string_view game_path) {
  std::string out = Windows1252ToUtf8(game_path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string JoinGamePath(std::string_view dir, std::string_view game_name) {
  std::string name = GamePathToFileSystem(game_name);
  if (dir.empty()) return name;
  std::string out(dir);
  if (out.back() != '/') out += '/';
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
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string BaseNameWithoutExtension(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  return std::string(base);
}

}  // namespace ludora
