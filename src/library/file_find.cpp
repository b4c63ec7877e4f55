/*
 * Lists the entries of one directory that fit a wildcard mask and derives their attribute flags
 * from the file system. A search reads the whole directory at the start, filters by mask and then
 * by flags, sorts the names and keeps them, so later calls only step through a stored list and do
 * not see newer changes on disk. Names are compared in folded case, while the host's own spelling
 * is used to reach each entry.
 */
#include "library/file_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "library/game_files.h"
#include "library/name_case.h"
#include "base/paths.h"

namespace ludora {
namespace {

// Read-only and archive are absent, so those two flags never keep an entry out of a search.
constexpr int kFilteredFlags = kAttrHidden | kAttrSysFile | kAttrVolumeId | kAttrDirectory;

bool IsHiddenName(std::string_view name) { return name.size() > 1 && name.front() == '.' && name != ".."; }

// Trailing slashes go first, so "/a/b/" gives "b" and not an empty name.
std::string_view LastComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Wildcard match of folded texts, "*" backtracking to its last position.
bool WildcardMatch(std::string_view name, std::string_view mask) {
  // On a mismatch the last star takes one more character and matching resumes after it. With "*ab"
  // and "aab" the star first takes nothing, fails at the second "a", then takes one "a" and
  // succeeds.
  size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

int FileAttributes(const std::string& host_path) {
  struct stat st{};
  // A link whose target is missing fails stat, and lstat then describes the link itself.
  if (host_path.empty() || (::stat(host_path.c_str(), &st) != 0 && ::lstat(host_path.c_str(), &st) != 0)) return -1;
  int flags = 0;
  if ((st.st_mode & S_IWUSR) == 0) flags |= kAttrReadOnly;
  if (IsHiddenName(LastComponent(host_path))) flags |= kAttrHidden;
  if (S_ISDIR(st.st_mode)) flags |= kAttrDirectory;
  if (S_ISREG(st.st_mode)) flags |= kAttrArchive;
  return flags;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  const std::string n = FoldNameCase(name);
  const std::string m = FoldNameCase(mask);
  if (WildcardMatch(n, m)) return true;
  // The name "readme" fails "*.*" as written, but matches once the ".*" is cut off and "*"
  // remains.
  const bool without_point = n.find('.') == std::string::npos;
  const std::string_view mask_view = m;
  if (without_point && m.ends_with(".*")) return WildcardMatch(n, mask_view.substr(0, m.size() - 2));
  if (without_point && m.ends_with('.')) return WildcardMatch(n, mask_view.substr(0, m.size() - 1));
  return false;
}

void FileSearch::Start(std::string_view game_mask, int attributes) {
  // Done before anything can fail, so a search that cannot open its directory yields no names from
  // the previous one.
  Close();
  const size_t cut = game_mask.find_last_of("\\/");
  const std::string_view folder = cut == std::string_view::npos ? std::string_view() : game_mask.substr(0, cut + 1);
  const std::string_view mask = game_mask.substr(folder.size());
  std::string dir = folder.empty() ? "." : HostPath(folder);
  if (dir.empty()) return;
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  if (dir.back() != '/') dir += '/';
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = FileSystemTextToGame(entry->d_name);
    if (!MatchesMask(name, mask)) continue;
    const int flags = FileAttributes(dir + entry->d_name);
    // An entry that has vanished gives -1 and is skipped. A directory (16) is dropped with
    // attributes 0 and kept with 16.
    if (flags < 0 || (flags & kFilteredFlags & ~attributes) != 0) continue;
    names_.push_back(name);
  }
  ::closedir(listing);
  // Names that differ only in case fall back to a byte-wise comparison, so the order does not
  // depend on how the directory lists them.
  std::sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = FoldNameCase(a), fb = FoldNameCase(b);
    return fa != fb ? fa < fb : a < b;
  });
}

std::string FileSearch::Next() { return next_ < names_.size() ? names_[next_++] : std::string(); }

void FileSearch::Close() {
  names_.clear();
  next_ = 0;
}

}  // namespace ludora
