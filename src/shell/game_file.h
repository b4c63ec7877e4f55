// The layout of the game data as a whole: where it starts, the header and
// the scrambled body with its sections in order.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/context.h"
#include "shell/stream.h"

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

// The body up to the first section: filler, reserved bool, game id, GUID.
void ReadBodyPrologue(CStream& body, ShellState& shell);

// Writes the whole game data from the magic on: header, settings, the
// platform library block and the scrambled body. `seed` picks the scramble
// table so output is reproducible.
void WriteGameData(CStream& out, const GameContext& game, uint32_t seed = 1);
// The plain body (before scrambling), for tests and the writer.
void WriteGameBody(CStream& out, const GameContext& game);

}  // namespace ludora
