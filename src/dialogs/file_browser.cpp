/*
 * Lists one directory for the choosers and moves between directories. The constructor picks the
 * patterns and a starting directory, and Read builds the list; a successful Enter calls Read
 * again, so positions and references taken from entries() do not survive it.
 */
#include "dialogs/file_browser.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ludora {
namespace {

namespace fs = std::filesystem;

// "Text|*.txt;*.doc|All|*.*" gives "*.txt" and "*.doc". A filter without "|" gives no patterns,
// and Matches then accepts every name.
std::vector<std::string> FirstPatterns(std::string_view filter) {
  std::vector<std::string> out;
  const size_t bar = filter.find('|');
  if (bar == std::string_view::npos) return out;
  std::string_view patterns = filter.substr(bar + 1);
  patterns = patterns.substr(0, patterns.find('|'));
  size_t start = 0;
  while (start <= patterns.size()) {
    const size_t semi = std::min(patterns.find(';', start), patterns.size());
    if (semi > start) out.emplace_back(patterns.substr(start, semi - start));
    start = semi + 1;
  }
  return out;
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
  if (patterns.empty()) return true;
  // "*.*" is handled apart because fnmatch would demand a dot and so drop names without an
  // extension.
  for (const std::string& p : patterns)
    if (p == "*.*" || fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

}  // namespace

FileBrowser::FileBrowser(std::string directory, std::string_view filter, bool directories)
    : patterns_(FirstPatterns(filter)), directories_only_(directories) {
  std::error_code ec;
  fs::path dir = directory.empty() ? fs::current_path(ec) : fs::absolute(directory, ec);
  if (ec || !fs::is_directory(dir, ec)) dir = fs::current_path(ec);
  directory_ = dir.lexically_normal().string();
  Read();
}

void FileBrowser::Read() {
  entries_.clear();
  entries_.push_back({"..", true});
  std::vector<BrowserEntry> files;
  std::error_code ec;
  for (fs::directory_iterator it(directory_, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end && entries_.size() + files.size() < kBrowserEntryLimit; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (it->is_directory(type_ec)) {
      entries_.push_back({name, true});
    } else if (!directories_only_ && Matches(patterns_, name)) {
      files.push_back({name, false});
    }
  }
  auto by_name = [](const BrowserEntry& a, const BrowserEntry& b) { return a.name < b.name; };
  // Sorting starts after the first entry to keep ".." on top.
  std::sort(entries_.begin() + 1, entries_.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  entries_.insert(entries_.end(), files.begin(), files.end());
}

bool FileBrowser::Enter(const std::string& name) {
  std::error_code ec;
  const fs::path next = (fs::path(directory_) / name).lexically_normal();
  if (!fs::is_directory(next, ec)) return false;
  // Opening the directory before directory_ changes means a failed Enter leaves the browser where
  // it was.
  fs::directory_iterator probe(next, ec);
  if (ec) return false;
  directory_ = next.string();
  // Going up from "/home/user" normalises to "/home/"; the slash is dropped, but the root "/"
  // stays.
  if (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  Read();
  return true;
}

std::string FileBrowser::FullName(const std::string& name) const {
  if (name.empty()) return {};
  const fs::path p(name);
  return (p.is_absolute() ? p : fs::path(directory_) / p).lexically_normal().string();
}

}  // namespace ludora
