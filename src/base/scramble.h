// The two scramblings of the game data: the body of the whole file (a stored
// permutation plus a running difference) and the seeded substitution of the
// files inside extension packages. Each reader has its writer's inverse here.
#pragma once

#include <array>
#include <cstdint>

#include "base/stream.h"

namespace ludora {

using ByteTable = std::array<uint8_t, 256>;

// Reads the scrambled body at the stream's position and returns it plain,
// positioned at 0. Throws StreamError when the table is not a permutation or
// the data is short.
CStream DescrambleGameData(CStream& s);
// The same without a copy: the body is descrambled where it lies in the
// stream's own bytes, which it takes (the stream is left empty), so that a
// large game is held once.
CStream TakeDescrambledGameData(CStream& s);

// Writes `body` scrambled with the permutation `forward`, in the layout
// DescrambleGameData reads (no filler ints).
void ScrambleGameData(CStream& out, const CStream& body, const ByteTable& forward);

struct Substitution {
  ByteTable forward{};  // applied by the writer
  ByteTable inverse{};  // applied by the reader
};

Substitution BuildSubstitution(int32_t seed);

// Replaces every byte in [start, start + count) by its inverse substitution;
// a count below 1 means up to the end of the stream.
void DescrambleRange(CStream& s, int32_t seed, size_t start, int64_t count);
void ScrambleRange(CStream& s, int32_t seed, size_t start, int64_t count);

}  // namespace ludora
