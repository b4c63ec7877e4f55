// Reading a game: finding the game data in a file, the header and the body
// with every section, with progress reports and the runner's failure
// messages. Each Read* returns false after showing its message; short or
// corrupt data throws and is reported by LoadGame.
#pragma once

#include <string>
#include <string_view>

#include "shell/context.h"
#include "shell/game_file.h"
#include "shell/stream.h"

namespace ludora {

// Looks for the magic at start, start + step, ... while 4 bytes remain there.
// On success the stream stands just after the magic.
bool LocateGameData(CStream& s, size_t start = kGameDataStart, size_t step = kGameDataStep);

// True when `path` is a regular file with the magic at one of the offsets
// LocateGameData searches (read a word at a time, not the whole file).
bool FileHoldsGameData(const std::string& path);

// Reads `path` whole, locates the data and reads header and body.
bool OpenGameFile(GameContext& game, const std::string& path);
// Version, debug flag, settings, the stored platform library, then the body.
bool ReadGameHeader(GameContext& game, CStream& s);
// Descrambles the body and reads every section in stored order.
bool ReadGameBody(GameContext& game, CStream& s);

// OpenGameFile with every exception turned into the corrupt-file message.
bool LoadGame(GameContext& game, const std::string& path);

// Writes the library and other files of each extension package into
// temp/<folder>/<file>, where the extension functions look for them.
void WriteExtensionFiles(GameContext& game);

// Progress through the game's progress interface (nowhere when there is none).
void ReportProgress(GameContext& game, int percent, std::string_view text);

}  // namespace ludora
