// The game file as one model: everything a game file stores (header,
// settings, every resource record), with the reader and writer of the whole
// game data. Nothing here knows of windows, progress or message boxes: the
// runner's loader observes the reading to show them, and the packer uses the
// same reader and writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "gamefile/game_resources.h"
#include "gamefile/settings.h"

namespace ludora {

inline constexpr size_t kGameDataStart = 1896448;  // 0x1CF000
inline constexpr size_t kGameDataStep = 10000;
inline constexpr int32_t kGameMagic = 1234321;
inline constexpr int32_t kGameVersion = 800;

// One section of the body: the progress shown before it and its reader.
// A reader returns false on a wrong version or a failing record and throws
// StreamError on short or corrupt data.
struct BodySection {
  int percent;
  const char* text;
  bool (*read)(CStream& body, GameResources& res);
};

// The sixteen sections in stored order (the rooms section also reads the
// last instance and tile ids that follow it).
const BodySection* BodySections(size_t* count);

// What the header and the body's prologue store besides the settings.
struct GameHeader {
  bool debug_mode = false;
  bool reserved = false;  // stored in the body, carries nothing
  int32_t game_id = 0;
  std::array<uint8_t, 16> guid{};
  std::string graphics_library_name;  // name of the stored platform library (not used)
  bool operator==(const GameHeader&) const = default;
};

// Everything a game file stores.
struct GameFile {
  GameHeader header;
  Settings settings;
  GameResources res;
};

// The body up to the first section: filler, reserved bool, game id, GUID.
void ReadBodyPrologue(CStream& body, GameHeader& header);

// The offset of the magic at start, start + step, ... while 4 bytes remain
// there, or nothing.
std::optional<size_t> FindGameData(std::span<const uint8_t> bytes, size_t start = kGameDataStart,
                                   size_t step = kGameDataStep);

// Why reading a game file stopped.
enum class GameFileError {
  kNone,
  kNoGameData,       // no magic at any candidate offset
  kWrongVersion,     // the header's version is not 800
  kBadSettings,      // the settings record failed
  kBadPackage,       // an extension package failed (the section's version was right)
  kBadSection,       // a section's version or one of its records failed
  kCorrupt,          // short or corrupt data, or sizes beyond memory
};

struct GameFileResult {
  GameFileError error = GameFileError::kNone;
  const BodySection* section = nullptr;  // the failing section, if any
  std::string detail;                    // what the stream reported for kCorrupt
  bool ok() const { return error == GameFileError::kNone; }
};

// Told of the reader's progress, so that the runner can show it.
class GameFileObserver {
 public:
  virtual ~GameFileObserver() = default;
  virtual void SettingsRead(const GameFile&) {}
  virtual void SectionStarting(const BodySection&) {}
  virtual void SectionRead(const BodySection&, const GameFile&) {}
};

// Reads the game data from the magic on (the stream stands just after it).
// The body is descrambled in the stream's own bytes, which it takes.
GameFileResult ReadGameData(CStream& s, GameFile& out, GameFileObserver* observer = nullptr);
// Finds the game data in a whole file and reads it.
GameFileResult ReadGameFile(std::span<const uint8_t> bytes, GameFile& out,
                            GameFileObserver* observer = nullptr);
// The same, taking the file's bytes so that the game is held only once.
GameFileResult ReadGameFile(std::vector<uint8_t>&& bytes, GameFile& out, GameFileObserver* observer = nullptr);

// Writes the whole game data from the magic on: header, settings, the
// platform library block and the scrambled body. `seed` picks the scramble
// table so output is reproducible.
void WriteGameData(CStream& out, const GameFile& game, uint32_t seed = 1);
// The plain body (before scrambling), for tests and the writer.
void WriteGameBody(CStream& out, const GameFile& game);

}  // namespace ludora
