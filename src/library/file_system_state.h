// What one game holds open in the file system: its binary and text files,
// the file search, the INI file, the registry root and the programs it
// started. Created on first use and closed with the game.
#pragma once

#include <array>
#include <string>

#include "library/binary_file.h"
#include "library/file_find.h"
#include "library/program_launch.h"
#include "library/registry_store.h"
#include "library/text_file.h"

namespace ludora {

class GameContext;

inline constexpr int kFileSlots = 32;  // numbered 1 to 32

class FileSystemState {
 public:
  FileSystemState() : registry(RegistryStore::DefaultPath()) {}

  std::array<BinaryFile, kFileSlots> binary;
  std::array<TextFile, kFileSlots> text;
  TextFile single;  // the file of the older functions that take no id
  FileSearch search;
  std::string ini_name;  // as the game gave it; "" while no INI file is open
  int registry_root = kRegistryCurrentUser;
  RegistryStore registry;
  ProgramLauncher programs;
};

FileSystemState& FilesOf(GameContext& game);

// Decides secure mode for the run from the user's preferences in the
// registry (off when nothing says otherwise).
void DecideSecureMode(GameContext& game);

}  // namespace ludora
