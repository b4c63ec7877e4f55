// The project folder: a game as files a person can read and write (JSON,
// PNG, code as text), and the conversion between it and a game context.
#pragma once

#include <filesystem>

#include "gamefile/game_file.h"

namespace ludora::pack {

// Reads a project folder into `game`, computing what the folder may leave
// out (masks, instance and tile ids, room order, rendered fonts) and
// refusing what the runner could not play. Throws PackError naming the file
// and field at fault. `output`, the game file being written, is left out
// when it lies at the top of `dir` and refused anywhere else inside it.
void LoadProject(const std::filesystem::path& dir, GameFile& game, const std::filesystem::path& output = {});

// Writes every record of `game` into `dir` (created when missing; files of
// an earlier project there are not removed) so that LoadProject gives the
// same records back.
void SaveProject(const GameFile& game, const std::filesystem::path& dir);

// SaveProject into a private sibling of `dir` that then takes its name, so
// that a failure leaves no half-written folder. `dir` must be missing or an
// empty folder.
void UnpackProject(const GameFile& game, const std::filesystem::path& dir);

}  // namespace ludora::pack
