// Reading a game in the runner: the game file model's reader with the load
// sequence's progress reports and the runner's failure messages.
#pragma once

#include <string>
#include <string_view>

#include "shell/context.h"
#include "base/stream.h"
#include "gamefile/game_file.h"

namespace ludora {

// Looks for the magic at start, start + step, ... while 4 bytes remain there.
// On success the stream stands just after the magic.
bool LocateGameData(CStream& s, size_t start = kGameDataStart, size_t step = kGameDataStep);

// True when `path` is a regular file with the magic at one of the offsets
// LocateGameData searches (read a word at a time, not the whole file).
bool FileHoldsGameData(const std::string& path);

// Reads `path` whole and reads the game data from it into the context with
// the load sequence's progress; false after showing the runner's message
// (short or corrupt data included).
bool LoadGame(GameContext& game, const std::string& path);

// Writes the library and other files of each extension package into
// temp/<folder>/<file>, where the extension functions look for them.
void WriteExtensionFiles(GameContext& game);

// Progress through the game's progress interface (nowhere when there is none).
void ReportProgress(GameContext& game, int percent, std::string_view text);

}  // namespace ludora
