// An included file of the game data: stored bytes that the runner exports to
// disk at start and may remove at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludora {

struct CDataFile {
  std::string file_name;
  std::string source_path;
  bool data_stored = false;  // true only when the bytes are really present
  int32_t source_size = 0;
  std::vector<uint8_t> data;
  int32_t export_mode = 0;  // 0 none, 1 temp dir, 2 working dir, 3 chosen folder
  std::string export_folder;
  bool overwrite = false;
  bool free_after_export = false;
  bool remove_at_end = false;
  bool exported_here = false;  // this run wrote the target (not stored)
  bool operator==(const CDataFile& o) const {
    return file_name == o.file_name && source_path == o.source_path &&
           data_stored == o.data_stored && source_size == o.source_size && data == o.data &&
           export_mode == o.export_mode && export_folder == o.export_folder &&
           overwrite == o.overwrite && free_after_export == o.free_after_export &&
           remove_at_end == o.remove_at_end;
  }
};

}  // namespace ludora
