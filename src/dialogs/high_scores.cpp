/*
 * Keeps a ranked score table for each game in the registry store, one string value per rank.
 * EncodeScore and DecodeScore must use the same layout and byte offsets, or stored tables become
 * unreadable. ShowScoreTable enters the score with an empty name, lets the player type the name in
 * the dialog, then rewrites that row.
 */
#include "dialogs/high_scores.h"

#include <vector>

#include "dialogs/dialog_state.h"
#include "library/file_system_state.h"
#include "library/registry_store.h"
#include "shell/context.h"

namespace ludora {
namespace {

constexpr int kScoreBytes = 16;

// Positions count from 1 and the sum wraps at 256: position 1 with game_id 300 gives 301 & 0xFF =
// 45.
uint8_t Offset(size_t position, int32_t game_id) {
  return static_cast<uint8_t>((static_cast<int64_t>(position) + game_id) & 0xFF);
}

std::string ValueName(int rank) { return "Rank" + std::to_string(rank); }

}  // namespace

std::string ScoreKey(int32_t game_id) { return "\\Software\\Ludora\\Scores\\" + std::to_string(game_id); }

std::string EncodeScore(std::string_view name, int32_t score, int32_t game_id) {
  std::vector<uint8_t> bytes;
  int64_t rest = score;
  // The score fills the first sixteen bytes, lowest byte first, and the name follows; a score of
  // -1 is sixteen bytes of 0xFF.
  for (int i = 0; i < kScoreBytes; ++i) {
    bytes.push_back(static_cast<uint8_t>(rest & 0xFF));
    rest >>= 8;  // floor division: the two's complement of a negative score
  }
  name = name.substr(0, kScoreNameLimit);
  bytes.insert(bytes.end(), name.begin(), name.end());
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Each byte becomes two letters from A to P, high half first. With score 0 and game_id 300 the
    // first byte is 45, 0x2D, written "CN".
    const uint8_t b = static_cast<uint8_t>(bytes[i] + Offset(i + 1, game_id));
    out += static_cast<char>('A' + (b >> 4));
    out += static_cast<char>('A' + (b & 0x0F));
  }
  return out;
}

ScoreRow DecodeScore(std::string_view text, int32_t game_id) {
  std::vector<uint8_t> bytes;
  // An odd last character has no partner and is ignored.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int pair = (static_cast<unsigned char>(text[i]) - 'A') * 16 + (static_cast<unsigned char>(text[i + 1]) - 'A');
    bytes.push_back(static_cast<uint8_t>(static_cast<uint8_t>(pair) - Offset(bytes.size() + 1, game_id)));
  }
  ScoreRow row;
  uint32_t score = 0;
  // Four bytes hold the whole int32; the other twelve only repeat its sign. Bytes missing from a
  // short text count as 0.
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) score |= uint32_t{bytes[i]} << (8 * i);
  row.score = static_cast<int32_t>(score);
  if (bytes.size() > kScoreBytes) row.name.assign(bytes.begin() + kScoreBytes, bytes.end());
  return row;
}

ScoreRow ReadScore(GameContext& game, int rank) {
  const int32_t id = game.header.game_id;
  const auto value = game.files->registry.Read(kRegistryCurrentUser, ScoreKey(id), ValueName(rank));
  if (!value || value->type != RegistryValue::Type::kString) return {DialogsOf(game).scores.nobody, 0};
  return DecodeScore(value->text, id);
}

void WriteScore(GameContext& game, int rank, std::string_view name, int32_t score) {
  const int32_t id = game.header.game_id;
  game.files->registry.Write(kRegistryCurrentUser, ScoreKey(id), ValueName(rank),
                             RegistryValue::String(EncodeScore(name, score, id)));
}

void ClearScores(GameContext& game) {
  const std::string nobody = DialogsOf(game).scores.nobody;
  for (int rank = 1; rank <= kScoreRanks; ++rank) WriteScore(game, rank, nobody, 0);
}

int AddScore(GameContext& game, std::string_view name, int32_t score) {
  std::vector<ScoreRow> rows;
  for (int rank = 1; rank <= kScoreRanks; ++rank) rows.push_back(ReadScore(game, rank));
  int place = 0;
  for (int rank = 1; rank <= kScoreRanks && place == 0; ++rank)
    if (rows[static_cast<size_t>(rank - 1)].score < score) place = rank;
  if (place == 0) return 0;
  // Each rank takes the row that stood one above it, at index rank - 2. All rows were read
  // beforehand, so no write can spoil a row still to be moved.
  for (int rank = kScoreRanks; rank > place; --rank) {
    const ScoreRow& moved = rows[static_cast<size_t>(rank - 2)];
    WriteScore(game, rank, moved.name, moved.score);
  }
  WriteScore(game, place, name, score);
  return place;
}

void ShowScoreTable(GameContext& game, int32_t score) {
  const int place = AddScore(game, "", score);
  Dialog dialog;
  dialog.kind = DialogKind::kScores;
  dialog.text = DialogsOf(game).scores.caption;
  // With -1 the session offers no edit line, and the table is only shown.
  dialog.new_rank = place >= 1 ? place : -1;
  for (int rank = 1; rank <= kScoreRanks; ++rank) dialog.rows.push_back(ReadScore(game, rank));
  const DialogAnswer answer = RunDialog(game, dialog);
  if (place >= 1) WriteScore(game, place, answer.text, ReadScore(game, place).score);
}

}  // namespace ludora
