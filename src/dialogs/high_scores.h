// The top-ten table of a game, kept in the registry store under a key made
// from the game id, one value per rank, each entry written as capital
// letters so that a casual edit of the store cannot make a plausible score.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/dialog_host.h"

namespace ludora {

class GameContext;

inline constexpr int kScoreRanks = 10;
// The stored form holds at most 256 bytes: 16 of score, the rest name.
inline constexpr size_t kScoreNameLimit = 240;

std::string ScoreKey(int32_t game_id);
// Two letters "A".."P" per byte; the score in bytes 1..16 (two's complement
// below zero, so negative scores come back), the name after it, cut to
// kScoreNameLimit. Every byte is offset by its position and the game id.
std::string EncodeScore(std::string_view name, int32_t score, int32_t game_id);
// Any text at all decodes: every pair is taken to a byte, a final single
// letter and missing score bytes count for nothing.
ScoreRow DecodeScore(std::string_view text, int32_t game_id);

// A rank with no stored value (or any rank outside 1..10) reads as the
// current nobody text and 0.
ScoreRow ReadScore(GameContext& game, int rank);
void WriteScore(GameContext& game, int rank, std::string_view name, int32_t score);
void ClearScores(GameContext& game);
// Places the entry below every stored score it does not beat; the rank it
// took, or 0 when it did not enter the table.
int AddScore(GameContext& game, std::string_view name, int32_t score);
// Places `score` with an empty name and shows the table, where the player
// names the new entry.
void ShowScoreTable(GameContext& game, int32_t score);

}  // namespace ludora
