// `ludora --info GAME`: what a player may want to know of a game before
// playing it, read from the game file without starting anything.
#pragma once

#include <string>

#include "gamefile/game_file.h"

namespace ludora {

// One "name: value" line each: the game id, the format version, the debug
// flag, the window settings, the first room's size and speed, and how many
// of each kind of resource the game holds.
std::string DescribeGame(const GameFile& game);

// Prints the description of `path` on standard output: 0, or 1 after the
// runner's message when the file is not a game it can read.
int RunInfoMode(const std::string& path);

}  // namespace ludora
