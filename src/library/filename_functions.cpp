// Parts of file names. Both "\" and "/" separate folders (games build paths
// from the working directory, which uses "/" here) and ":" ends a drive.
#include <string>

#include "library/families.h"
#include "library/file_function_support.h"

namespace ludora {

namespace {

constexpr std::string_view kDelimiters = "\\/:";
constexpr std::string_view kExtensionDelimiters = ".\\/:";

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// One past the last of `set` in `path`, or 0.
size_t AfterLast(std::string_view path, std::string_view set) {
  const size_t at = path.find_last_of(set);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view Name(std::string_view path) { return path.substr(AfterLast(path, kDelimiters)); }
std::string_view Path(std::string_view path) { return path.substr(0, AfterLast(path, kDelimiters)); }

// The folder without its final separator, except after a drive or another
// separator ("C:\" and "\" stay as they are).
std::string_view Dir(std::string_view path) {
  size_t end = AfterLast(path, kDelimiters);
  if (end > 1 && IsSeparator(path[end - 1]) && kDelimiters.find(path[end - 2]) == std::string_view::npos) --end;
  return path.substr(0, end);
}

// "C:" for a drive, "\\server\share" for a network path, else nothing.
std::string_view Drive(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return {};
  size_t end = 2;
  for (int separators = 0; end < path.size(); ++end) {
    if (IsSeparator(path[end]) && ++separators == 2) break;
  }
  return path.substr(0, end);
}

// Where the extension starts (its point), or the end.
size_t ExtensionStart(std::string_view path) {
  const size_t at = AfterLast(path, kExtensionDelimiters);
  return at > 0 && path[at - 1] == '.' ? at - 1 : path.size();
}

template <std::string_view (*Part)(std::string_view)>
void Give(BuiltinCall& c, RValue& r) {
  ReturnText(r, Part(ArgText(c, 0)));
}

void Extension(BuiltinCall& c, RValue& r) {
  const std::string_view path = ArgText(c, 0);
  ReturnText(r, path.substr(ExtensionStart(path)));
}

void ChangeExtension(BuiltinCall& c, RValue& r) {
  const std::string_view path = ArgText(c, 0);
  ReturnText(r, std::string(path.substr(0, ExtensionStart(path))) + std::string(ArgText(c, 1)));
}

constexpr BuiltinFunction kFunctions[] = {
    {"filename_name", 1, Give<Name>},
    {"filename_path", 1, Give<Path>},
    {"filename_dir", 1, Give<Dir>},
    {"filename_drive", 1, Give<Drive>},
    {"filename_ext", 1, Extension},
    {"filename_change_ext", 2, ChangeExtension},
};

}  // namespace

BuiltinFamily FilenameFunctions() { return kFunctions; }

}  // namespace ludora
