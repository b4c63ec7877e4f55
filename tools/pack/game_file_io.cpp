/*
 * Turns the results of the game file model into PackError and builds new game files in memory.
 * LocateGameData and ReadGameFile share Describe for their messages. LayOutGameFile pads the
 * runner, checks the earlier candidate offsets, and only then appends the serialized game.
 */
#include "game_file_io.h"

#include <cstdint>

#include "file_access.h"
#include "pack_error.h"
#include "gamefile/game_file.h"

namespace ludora::pack {
namespace {

bool MagicAt(const std::vector<uint8_t>& bytes, size_t pos) {
  // The search may hit further on or find nothing; both compare unequal to `pos`.
  return FindGameData(bytes, pos, bytes.size() + 1) == pos;
}

std::string Describe(const GameFileResult& result) {
  switch (result.error) {
    case GameFileError::kNone: return {};
    case GameFileError::kNoGameData: return "not a valid game file (no game data found)";
    case GameFileError::kWrongVersion: return "wrong version number (expected 800)";
    case GameFileError::kBadSettings: return "the settings have a wrong version";
    case GameFileError::kBadPackage:
    case GameFileError::kBadSection:
      // Both errors need a non-null `result.section`; kNoGameData does without one.
      return std::string("error in resource data at \"") + result.section->text + "\"";
    case GameFileError::kCorrupt: return "the game data is corrupt: " + result.detail;
  }
  return "cannot be read";
}

}  // namespace

size_t LocateGameData(const std::vector<uint8_t>& file) {
  const std::optional<size_t> at = FindGameData(file);
  if (!at) throw PackError(Describe(GameFileResult{GameFileError::kNoGameData, nullptr, {}}));
  return *at;
}

void ReadGameFile(const std::vector<uint8_t>& file, GameFile& game) {
  // Unqualified, the name would also find this very function, which takes the same parameters.
  const GameFileResult result = ludora::ReadGameFile(file, game);
  if (!result.ok()) throw PackError(Describe(result));
}

std::vector<uint8_t> LayOutGameFile(const std::vector<uint8_t>& runner, const GameFile& game) {
  // Ends on the first candidate not below the runner's size; an empty runner leaves
  // kGameDataStart.
  size_t start = kGameDataStart;
  while (start < runner.size()) start += kGameDataStep;
  std::vector<uint8_t> out(runner);
  out.resize(start, 0);
  // The runner takes the first candidate that holds the magic, so one inside
  // its own bytes (or completed by the padding) would hide the real data.
  for (size_t pos = kGameDataStart; pos < start; pos += kGameDataStep) {
    if (MagicAt(out, pos)) {
      throw PackError("the runner holds the game magic number at offset " + std::to_string(pos) +
                      "; no game can be appended to it");
    }
  }
  CStream data;
  WriteGameData(data, game);
  // `out` is exactly `start` bytes long here, so the data begins on the candidate offset.
  out.insert(out.end(), data.Bytes().begin(), data.Bytes().end());
  return out;
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // The largest value stands for no size limit.
  return ReadRegularFileBytes(path, path.string(), UINT64_MAX);
}

}  // namespace ludora::pack
