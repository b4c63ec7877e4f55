// Finding files by a mask with wildcards, and the file attributes games
// filter by, as the games' original platform reports them. This system has
// no hidden, system or archive flags of its own, so they are derived: names
// starting with "." are hidden, entries without the owner's write
// permission read-only, regular files carry the archive flag, and nothing
// is a system file or a volume id.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

inline constexpr int kAttrReadOnly = 1;
inline constexpr int kAttrHidden = 2;
inline constexpr int kAttrSysFile = 4;
inline constexpr int kAttrVolumeId = 8;
inline constexpr int kAttrDirectory = 16;
inline constexpr int kAttrArchive = 32;

// The attribute flags of the entry at `host_path`, or -1 when it cannot be
// read.
int FileAttributes(const std::string& host_path);

// Whether a name matches a mask: "*" any run of characters, "?" any one,
// letters compared without case. As on the original platform, a mask
// ending in ".*" also matches names without a point ("*.*" matches every
// name) and one ending in "." matches names without a point.
bool MatchesMask(std::string_view name, std::string_view mask);

// One search at a time: the matching names of one directory, sorted without
// regard to case, handed out one by one.
class FileSearch {
 public:
  // `game_mask` may name a directory before the mask ("saves\*.sav"); only
  // names are returned. Entries that are hidden, directories, system files
  // or volume ids are left out unless `attributes` asks for that flag.
  void Start(std::string_view game_mask, int attributes);
  // The next name (game form), or "" when the search is over or none runs.
  std::string Next();
  void Close();

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
};

}  // namespace ludora
