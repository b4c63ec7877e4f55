// The directory a file or directory chooser shows: its entries (the
// subdirectories first, then the files the filter lets through), and moving
// into another directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ludora {

inline constexpr size_t kBrowserEntryLimit = 2000;

struct BrowserEntry {
  std::string name;
  bool directory = false;
};

class FileBrowser {
 public:
  // `filter` as the choosers take it: "Text files|*.txt;*.doc|All|*.*"; the
  // first pair's patterns apply. Directories only when `directories`.
  FileBrowser(std::string directory, std::string_view filter, bool directories);

  const std::string& directory() const { return directory_; }
  const std::vector<BrowserEntry>& entries() const { return entries_; }
  // Into a subdirectory (or ".." up); false when it cannot be read.
  bool Enter(const std::string& name);
  // A name as the full name of an entry of this directory.
  std::string FullName(const std::string& name) const;

 private:
  void Read();

  std::string directory_;
  std::vector<std::string> patterns_;
  bool directories_only_;
  std::vector<BrowserEntry> entries_;
};

}  // namespace ludora
