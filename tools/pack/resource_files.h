// Where the resources of a project folder live: one file or folder per
// resource, named "<index>_<name>" so that indices (gaps included) survive.
// A name without the index prefix gets the lowest free index, in the order
// of the file names, which keeps hand-written projects short.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ludora::pack {

namespace fs = std::filesystem;

// A name (game bytes) as a file name: UTF-8, with characters that file
// systems refuse or that would change the meaning ("/", "%", a leading ".")
// written as %XX of their UTF-8 bytes.
std::string EncodeFileName(const std::string& name_bytes);
// The inverse; false when the text is not a valid encoded name.
bool DecodeFileName(const std::string& file_name, std::string& name_bytes);

// "<index>_<encoded name>"
std::string ResourceStem(int index, const std::string& name_bytes);

// What the names of a resource's other files (code, sound data) begin
// with: its stem, or its index alone when the stem leaves too little room
// in a file name for what follows it. Both are unique in the folder, since
// every stem has "_" after its index.
std::string ShortStem(int index, const std::string& stem);

// The highest index a resource may have: a table holds at most 1,000,000
// slots, so a date or a typo before "_" cannot make a giant table.
inline constexpr int kMaxResourceIndex = 999999;

struct ResourceEntry {
  int index = -1;
  std::string name;  // game bytes
  std::string stem;  // the file name without extension
};

// The resources in `dir`: folders when `extensions` is empty, else files
// whose extension is one of them (stems counted once). Sorted by index.
// Throws PackError when two entries claim one index, an index is above
// kMaxResourceIndex or a name is too long for unpack to write its file. A missing directory has no entries. `shown_dir` names
// the directory in messages.
std::vector<ResourceEntry> ListResources(const fs::path& dir, const std::string& shown_dir,
                                         const std::vector<std::string>& extensions);

// Refuses every entry of `dir` (but names starting with ".") that is not in
// `known`, so that a misspelt file or folder is an error rather than a
// resource silently left out. `belongs` says what the folder holds.
void RefuseUnknownEntries(const fs::path& dir, const std::string& shown_dir, const std::set<std::string>& known,
                          const std::string& belongs);

// The names ListResources found, as entries of their folder: each stem with
// each extension that exists (the folder itself when `extensions` is empty).
std::set<std::string> EntryNames(const fs::path& dir, const std::vector<ResourceEntry>& entries,
                                 const std::vector<std::string>& extensions);

// Notes the entry of `dir` through which `relative` (a path relative to
// `dir`) is reached, when it is reached through one.
void NoteEntry(std::set<std::string>& known, const std::string& relative);

// The file `name` (relative to `dir`) of the project in `root`. Refused,
// naming `field` of `owner`'s file, when it is absolute or leads out of the
// project folder, through ".." or a symbolic link alike.
fs::path ProjectFile(const std::string& owner_file, const std::string& field, const fs::path& root,
                     const fs::path& dir, const std::string& name);

}  // namespace ludora::pack
