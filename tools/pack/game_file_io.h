// Game files as whole byte sequences for the packer: the game file model's
// reader with its failures as PackError, and laying out a new file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "file_access.h"
#include "gamefile/game_file.h"

namespace ludora::pack {

// The offset of the magic number, searched from kGameDataStart in steps of
// kGameDataStep; throws PackError when there is none.
size_t LocateGameData(const std::vector<uint8_t>& file);

// Reads settings, shell fields and every resource of a game file into `game`.
// Throws PackError naming what is wrong (not a game file, wrong version,
// a failing section, corrupt data).
void ReadGameFile(const std::vector<uint8_t>& file, GameFile& game);

// The bytes of a game file: `runner` (possibly empty), zero padding up to the
// first candidate offset at or after its end, then the game data. Throws
// PackError when the runner itself holds the magic number at an earlier
// candidate offset, since the runner would then find that instead.
std::vector<uint8_t> LayOutGameFile(const std::vector<uint8_t>& runner, const GameFile& game);

// A whole regular file (the game file, the runner), its name in messages.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace ludora::pack
