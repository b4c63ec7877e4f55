// Saved games: the state of the runner (never its resources) as one flat
// little-endian stream, the header and global values first, then the
// global variables, every live room copy with its instances and tiles,
// and the two id counters.
//
// Saving builds the whole stream in memory and replaces the file in one
// step, so a failed write never destroys the previous save. Loading reads
// and checks the whole stream into a staging copy (every count against the
// bytes left, the fixed numbers of layers and views, the markers of the
// inner records, the resources the records name) and installs it only when
// all of it is sound: a damaged or foreign file leaves the running game
// exactly as it was.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ludora {

class GameContext;

// The format's version, written first and in front of every room record.
inline constexpr int32_t kSavedGameFormat = 540;

// The saved game of the world as it is now.
std::vector<uint8_t> SavedGameBytes(GameContext& game);

enum class LoadOutcome {
  kLoaded,
  kOtherVersion,  // the first number is not the format's
  kOtherGame,     // saved by a game with another id
  kDamaged,       // cut short, inconsistent, or naming what this game lacks
};
// Installs the saved game when all of it is sound: the game continues from
// it with its next step, with the window fitted to its room; no event runs.
// Anything else leaves the game untouched.
LoadOutcome LoadSavedGame(GameContext& game, const std::vector<uint8_t>& bytes);

// The file forms, which report their failures as non-fatal errors of game
// code. A name with a folder part is refused in secure mode.
void SaveGameToFile(GameContext& game, std::string_view name);
// A file that does not exist is no error: nothing happens.
void LoadGameFromFile(GameContext& game, std::string_view name);
// Remembers the file and asks the loop to load it when the step is over.
void RequestLoadGame(GameContext& game, std::string_view name);

}  // namespace ludora
