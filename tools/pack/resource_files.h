// Where the resources of a project folder live: one file or folder per
// resource, named "<index>_<name>" so that indices (gaps included) survive.
// A name without the index prefix gets the lowest free index, in the order
// of the file names, which keeps hand-written projects short.
#pragma once

#include <filesystem>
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

struct ResourceEntry {
  int index = -1;
  std::string name;  // game bytes
  std::string stem;  // the file name without extension
};

// The resources in `dir`: folders when `extensions` is empty, else files
// whose extension is one of them (stems counted once). Sorted by index.
// Throws PackError when two entries claim one index. A missing directory
// has no entries. `shown_dir` names the directory in messages.
std::vector<ResourceEntry> ListResources(const fs::path& dir, const std::string& shown_dir,
                                         const std::vector<std::string>& extensions);

}  // namespace ludora::pack
