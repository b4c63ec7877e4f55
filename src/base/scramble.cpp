/*
 * Scrambles and descrambles game data in two ways. The body readers parse a header with a 256-byte
 * permutation, then undo a running difference and a series of swaps, which the writer applied in
 * the opposite order. The range functions build a table pair from a seed and map bytes in place,
 * leaving the stream's position alone.
 */
#include "base/scramble.h"

#include <algorithm>
#include <utility>

#include "base/scramble_constants.h"

namespace ludora {

// Filler ints carry nothing; a negative count skips nothing.
static void SkipFiller(CStream& s, int32_t count) {
  if (count > 0) s.Skip(static_cast<size_t>(count) * 4);
}

namespace {

struct BodyTables {
  ByteTable forward, inverse;
  size_t size;  // of the body, which the stream now stands at
};

BodyTables ReadBodyTables(CStream& s) {
  BodyTables t{};
  int32_t a = ReadInt(s);
  int32_t b = ReadInt(s);
  SkipFiller(s, a);
  s.ReadRaw(t.forward.data(), t.forward.size());
  SkipFiller(s, b);

  // 256 entries without a repeat cover every byte value, so no slot of `inverse` is left unset.
  std::array<bool, 256> seen{};
  for (int k = 0; k < 256; ++k) {
    if (seen[t.forward[k]]) throw StreamError("scramble table is not a permutation");
    seen[t.forward[k]] = true;
    t.inverse[t.forward[k]] = static_cast<uint8_t>(k);
  }

  int32_t n = ReadInt(s);
  if (n < 0) throw StreamError("negative body length");
  s.Require(static_cast<uint64_t>(n));
  t.size = static_cast<size_t>(n);
  return t;
}

void Descramble(const BodyTables& t, uint8_t* d, size_t size) {
  // Each byte depends on its still-scrambled predecessor, so run backwards.
  for (size_t i = size; i-- > 1;)
    d[i] = static_cast<uint8_t>(t.inverse[d[i]] - d[i - 1] - static_cast<uint8_t>(i));
  // The swaps overlap, so they are undone from the last to the first. With shift 10, byte 300
  // trades places with byte 290; an i no larger than its shift trades with byte 0.
  for (size_t i = size; i-- > 0;) {
    size_t shift = t.forward[i & 255];
    size_t j = i > shift ? i - shift : 0;
    std::swap(d[i], d[j]);
  }
}

}  // namespace

CStream DescrambleGameData(CStream& s) {
  const BodyTables t = ReadBodyTables(s);
  CStream body(s.ReadView(t.size), t.size);
  Descramble(t, body.Bytes().data(), body.Size());
  body.Seek(0);
  return body;
}

CStream TakeDescrambledGameData(CStream& s) {
  const BodyTables t = ReadBodyTables(s);
  // Saved before TakeBytes, which resets the position to 0. ReadBodyTables has already checked
  // that t.size bytes follow it.
  const size_t at = s.Position();
  std::vector<uint8_t> bytes = s.TakeBytes();
  Descramble(t, bytes.data() + at, t.size);
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  bytes.resize(t.size);
  return CStream(std::move(bytes));
}

void ScrambleGameData(CStream& out, const CStream& body, const ByteTable& forward) {
  std::vector<uint8_t> y = body.Bytes();
  size_t size = y.size();
  // Undo the reader's passes in the opposite order and direction.
  for (size_t i = 0; i < size; ++i) {
    size_t shift = forward[i & 255];
    size_t j = i > shift ? i - shift : 0;
    std::swap(y[i], y[j]);
  }
  // With y[0] = 250 and y[1] = 10, the sum 250 + 10 + 1 wraps to 5 and forward[5] is stored; the
  // reader maps it back to 5, and 5 - 250 - 1 wraps to 10.
  for (size_t i = 1; i < size; ++i)
    y[i] = forward[static_cast<uint8_t>(y[i] + y[i - 1] + static_cast<uint8_t>(i))];
  // y[i - 1] above is already scrambled, which is what the reader subtracts.

  WriteInt(out, 0);
  WriteInt(out, 0);
  out.WriteRaw(forward.data(), forward.size());
  WriteInt(out, static_cast<int32_t>(size));
  out.WriteRaw(y.data(), size);
}

Substitution BuildSubstitution(int32_t seed) {
  using namespace scramble;
  // 64-bit arithmetic and a non-negative index keep any seed from the file
  // inside the tables.
  int64_t step = int64_t(seed) % kSeedDivisor + kStepOffset;
  if (step < 0) step += 256;
  int64_t base = int64_t(seed) / kSeedDivisor;
  if (base < 0) base += 256;

  Substitution t;
  for (int k = 0; k < 256; ++k) t.forward[k] = t.inverse[k] = static_cast<uint8_t>(k);
  for (int64_t i = 1; i <= kRounds; ++i) {
    // Seed 100 gives step 5 and base 14, so round 1 has j = 19 and swaps entries 20 and 21. A very
    // negative seed can leave `base`, and so the remainder, below 0.
    int64_t j = (base + step * i) % kModulus;
    if (j < 0) j += kModulus;
    std::swap(t.forward[j + 1], t.forward[j + 2]);
  }
  // j stays within 0 to 250, so the swaps reach entries 1 to 252 only and entry 0 still maps to
  // itself.
  for (int k = 1; k < 256; ++k) t.inverse[t.forward[k]] = static_cast<uint8_t>(k);
  return t;
}

static void SubstituteRange(CStream& s, const ByteTable& table, size_t start, int64_t count) {
  std::vector<uint8_t>& d = s.Bytes();
  if (start >= d.size()) return;
  size_t end = count < 1 ? d.size() : std::min(d.size(), start + static_cast<size_t>(count));
  for (size_t i = start; i < end; ++i) d[i] = table[d[i]];
}

void DescrambleRange(CStream& s, int32_t seed, size_t start, int64_t count) {
  SubstituteRange(s, BuildSubstitution(seed).inverse, start, count);
}

void ScrambleRange(CStream& s, int32_t seed, size_t start, int64_t count) {
  SubstituteRange(s, BuildSubstitution(seed).forward, start, count);
}

}  // namespace ludora
