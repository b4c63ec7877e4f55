// The one gate through which file names chosen by game code reach the file
// system. Names arrive as the game wrote them (Windows-1252, "\" between
// folders); secure mode judges that form, and only then is the name turned
// into a path of this system. Every write, creation, rename or removal of a
// file the game names goes through here, so secure mode holds everywhere.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ludora {

class GameContext;

// The secure-mode rule: a bare name of an entry in the working directory.
// Refused: any "\" or "/", the empty name, "." and ".." (after a drive too,
// since a drive stands for the working directory), and NUL bytes (C
// interfaces would silently cut the name there).
bool IsLocalFileName(std::string_view game_name);

// True when the game may write, create, rename or remove what `game_name`
// names: always outside secure mode; in secure mode only a local name that
// is not a symbolic link (which could point anywhere).
bool MayWrite(const GameContext& game, std::string_view game_name);

// The name as a path of this system, or "" when it holds a NUL byte, so that
// such a name fails instead of naming another file.
std::string HostPath(std::string_view game_name);

enum class GameWriteResult { kDone, kRefused, kFailed };

// Opens a file (never a directory) the game named with open(2) flags. Opening for writing or
// creating is checked with MayWrite; in secure mode the last component is
// never followed as a symbolic link. The descriptor, or -1 with `result`
// telling a refusal from a failure (errno describes a failure).
int OpenGameFile(const GameContext& game, std::string_view game_name, int flags, GameWriteResult& result);

// Writes a whole file the game named, through the same check, so that a
// failure never leaves it half written.
GameWriteResult WriteGameFile(const GameContext& game, std::string_view game_name,
                             std::span<const uint8_t> bytes);

// Copies `from` to `to`, replacing `to` as a whole (never writing through
// it, and safe when both name the same file). Only `to` is checked here.
GameWriteResult CopyGameFile(const GameContext& game, std::string_view from, std::string_view to);

}  // namespace ludora
