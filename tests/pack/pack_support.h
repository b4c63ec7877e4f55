// Helpers of the packer tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gamefile/game_file.h"

namespace ludora::pack::test {

inline std::filesystem::path SourcePath(const std::string& rel) {
  return std::filesystem::path(LUDORA_SOURCE_DIR) / rel;
}

// Runs a shell command line and returns its exit status.
int RunCommand(const std::string& command);

// Project folder → game file bytes → game context, as the runner reads it.
std::unique_ptr<GameFile> BuildAndRead(const std::filesystem::path& project,
                                          std::vector<uint8_t>* file = nullptr);

}  // namespace ludora::pack::test
