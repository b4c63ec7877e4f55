/*
 * Exercises the byte stream with its length-prefixed strings, blocks and compressed blocks, and
 * the scrambling of game data carried in such a stream. The tests mostly write into a CStream,
 * seek back to the start of what they wrote and then read, and malformed input has to end in
 * StreamError. The scramble tests first feed hand-built layouts to the descrambler, then check
 * that scrambling and descrambling undo each other.
 */
#include "base/scramble.h"
#include "base/stream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace ludora {
namespace {

CStream Ints(std::initializer_list<int32_t> values) {
  CStream s;
  for (int32_t v : values) WriteInt(s, v);
  s.Seek(0);
  return s;
}

TEST(Stream, BoolIsGreaterThanZero) {
  struct Case { int32_t stored; bool read; } cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}};
  for (auto c : cases) {
    CStream s = Ints({c.stored});
    EXPECT_EQ(ReadBool(s), c.read) << c.stored;
  }
}

TEST(Stream, StringsWithNonPositiveLengthAreEmptyAndConsumeOnlyTheLength) {
  for (int32_t n : {0, -5}) {
    // The second integer is bait: a position of 4 shows that none of its bytes were taken as text.
    CStream s = Ints({n, 0x41414141});
    EXPECT_EQ(ReadString(s), "");
    EXPECT_EQ(s.Position(), 4u);
  }
}

TEST(Stream, StringsKeepEveryByte) {
  CStream s;
  // The explicit length of 7 is needed, since a string built from the literal alone would end at
  // the NUL after the a.
  std::string text("a\0b\r\nc\xff", 7);
  WriteString(s, text);
  s.Seek(0);
  EXPECT_EQ(ReadString(s), text);
}

TEST(Stream, ShortReadsAndHugeLengthsThrow) {
  CStream a = Ints({1000});
  EXPECT_THROW(ReadString(a), StreamError);
  CStream b = Ints({0x7fffffff});
  EXPECT_THROW(ReadBlock(b), StreamError);
  // A negative length is an error for a block, although ReadString takes it as an empty string.
  CStream c = Ints({-3});
  EXPECT_THROW(ReadBlock(c), StreamError);
  CStream d;
  d.WriteRaw("\1\2", 2);
  d.Seek(0);
  EXPECT_THROW(ReadInt(d), StreamError);
}

TEST(Stream, CompressedBlockRoundTripAndCorruption) {
  CStream payload;
  for (int i = 0; i < 100000; ++i) WriteInt(payload, i * 7);
  CStream s;
  WriteCompressedBlock(s, payload);
  // Reading 99 back afterwards proves that the compressed block consumed exactly its declared
  // length.
  WriteInt(s, 99);
  s.Seek(0);
  CStream back = ReadCompressedBlock(s);
  EXPECT_EQ(back.Bytes(), payload.Bytes());
  EXPECT_EQ(back.Position(), 0u);
  EXPECT_EQ(ReadInt(s), 99);

  CStream empty = Ints({0});
  EXPECT_THROW(ReadCompressedBlock(empty), StreamError);

  // Cut the zlib stream short inside its declared length.
  std::vector<uint8_t> packed = Deflate(payload.Bytes().data(), payload.Size());
  CStream cut;
  // The length written here matches the halved data, so the block itself is complete and the error
  // has to come from inflating it.
  WriteBlock(cut, packed.data(), packed.size() / 2);
  cut.Seek(0);
  EXPECT_THROW(ReadCompressedBlock(cut), StreamError);

  std::vector<uint8_t> garbage(64, 0x55);
  CStream bad;
  WriteBlock(bad, garbage.data(), garbage.size());
  bad.Seek(0);
  EXPECT_THROW(ReadCompressedBlock(bad), StreamError);
}

// A block inflates only as far as its reader allows; a block nobody needs is
// stepped over without being inflated at all.
TEST(Stream, InflationStopsAtItsLimitAndUnusedBlocksAreSkipped) {
  CStream payload;
  for (int i = 0; i < 50000; ++i) WriteInt(payload, 0);  // 200,000 bytes
  CStream s;
  WriteCompressedBlock(s, payload);
  // Drops the four-byte block length, because InflatePrefix takes the bare zlib data.
  const std::vector<uint8_t> packed(s.Bytes().begin() + 4, s.Bytes().end());
  // A limit equal to the inflated size still fits; one byte less throws rather than returning a
  // shortened stream.
  struct Case { size_t limit; bool fits; } cases[] = {
      {200000, true}, {SIZE_MAX, true}, {199999, false}, {1000, false}, {0, false}};
  for (const Case& c : cases) {
    s.Seek(0);
    if (c.fits) EXPECT_EQ(ReadCompressedBlock(s, c.limit).Size(), 200000u) << c.limit;
    else EXPECT_THROW(ReadCompressedBlock(s, c.limit), StreamError) << c.limit;
  }
  // Here the limit cuts the result without an error: 10 gives ten bytes, and a limit above the
  // full size gives all 200,000.
  EXPECT_EQ(InflatePrefix(packed.data(), packed.size(), 10), std::vector<uint8_t>(10, 0));
  EXPECT_EQ(InflatePrefix(packed.data(), packed.size(), 1 << 20).size(), 200000u);

  std::vector<uint8_t> garbage(64, 0x55);
  CStream skipped;
  WriteBlock(skipped, garbage.data(), garbage.size());
  WriteInt(skipped, 42);
  skipped.Seek(0);
  // These bytes are not a zlib stream, so reaching the 42 shows that skipping relies on the length
  // alone.
  SkipBlock(skipped);
  EXPECT_EQ(ReadInt(skipped), 42);
  // Declares 100 bytes but only the 4 of the second integer follow, so skipping must check the
  // length against what is left.
  CStream short_block = Ints({100, 1});
  EXPECT_THROW(SkipBlock(short_block), StreamError);
}

TEST(Stream, Hex) {
  CStream s(std::vector<uint8_t>{0x00, 0xAB, 0x10});
  // The position must not matter: the hex text covers the whole stream, not just the last byte.
  s.Seek(2);
  EXPECT_EQ(StreamToHex(s), "00AB10");
  EXPECT_EQ(StreamToHex(CStream()), "");
  // Replaces the old contents and rewinds. Lower-case digits are accepted, and the unpaired last
  // digit is dropped, leaving 00 AB.
  HexToStream(s, "00ab1");
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0x00, 0xAB}));
  EXPECT_EQ(s.Position(), 0u);
  EXPECT_THROW(HexToStream(s, "0G"), StreamError);
}

// Lays out a scrambled body by hand: two filler counts, both zero here, then the 256-byte table,
// the body length and the body.
CStream ScrambledFrom(const ByteTable& t, std::vector<uint8_t> bytes) {
  CStream s;
  WriteInt(s, 0);
  WriteInt(s, 0);
  s.WriteRaw(t.data(), 256);
  WriteInt(s, static_cast<int32_t>(bytes.size()));
  s.WriteRaw(bytes.data(), bytes.size());
  s.Seek(0);
  return s;
}

TEST(Scramble, KnownVectors) {
  ByteTable identity;
  std::iota(identity.begin(), identity.end(), 0);
  // Substitution through an identity table would change nothing, so this vector pins down the
  // other steps of the descrambling.
  CStream a = ScrambledFrom(identity, {0x04, 0x06, 0x0A, 0x10});
  EXPECT_EQ(DescrambleGameData(a).Bytes(), (std::vector<uint8_t>{1, 2, 3, 4}));

  ByteTable affine;
  // The factor 7 is odd and so shares no divisor with 256, which makes this table a permutation,
  // as the descrambler requires.
  for (int k = 0; k < 256; ++k) affine[k] = static_cast<uint8_t>((7 * k + 3) % 256);
  CStream hello;
  HexToStream(hello, "44de06568d2a87c5ff644339");
  CStream b = ScrambledFrom(affine, hello.Bytes());
  CStream plain = DescrambleGameData(b);
  EXPECT_EQ(std::string(plain.Bytes().begin(), plain.Bytes().end()), "HELLO, WORLD");

  // A lone byte comes back unchanged even though the table does not map 0x5A to itself: 7 * 90 + 3
  // = 633, which is 121 modulo 256.
  CStream one = ScrambledFrom(affine, {0x5A});
  EXPECT_EQ(DescrambleGameData(one).Bytes(), (std::vector<uint8_t>{0x5A}));
}

TEST(Scramble, FillerIsSkippedAndNegativeCountsSkipNothing) {
  ByteTable identity;
  std::iota(identity.begin(), identity.end(), 0);
  CStream s;
  // The first count announces the two integers 111 and 222; the count of -4 adds none, so the
  // table must be found right after 222.
  WriteInt(s, 2);
  WriteInt(s, -4);
  WriteInt(s, 111);
  WriteInt(s, 222);
  s.WriteRaw(identity.data(), 256);
  WriteInt(s, 1);
  s.WriteRaw("\x07", 1);
  s.Seek(0);
  EXPECT_EQ(DescrambleGameData(s).Bytes(), (std::vector<uint8_t>{7}));
}

TEST(Scramble, RejectsATableThatIsNotAPermutation) {
  ByteTable t{};
  CStream s = ScrambledFrom(t, {1, 2, 3});
  EXPECT_THROW(DescrambleGameData(s), StreamError);
}

TEST(Scramble, BodyRoundTrip) {
  std::mt19937 rng(42);
  for (int trial = 0; trial < 20; ++trial) {
    ByteTable t;
    std::iota(t.begin(), t.end(), 0);
    std::shuffle(t.begin(), t.end(), rng);
    CStream body;
    // Lengths run from 0 to 2999, so many bodies are longer than the 256-entry table. The fixed
    // seed makes a failing trial repeatable.
    size_t n = rng() % 3000;
    for (size_t i = 0; i < n; ++i) body.Bytes().push_back(static_cast<uint8_t>(rng()));
    CStream out;
    ScrambleGameData(out, body, t);
    out.Seek(0);
    EXPECT_EQ(DescrambleGameData(out).Bytes(), body.Bytes());
  }
}

// Descrambled where it lies: whatever comes before and after the body in
// the stream is dropped, and the stream gives up its bytes.
TEST(Scramble, BodyDescrambledInPlaceAmongOtherBytes) {
  std::mt19937 rng(9);
  for (size_t n : {size_t{0}, size_t{1}, size_t{2999}}) {
    ByteTable t;
    std::iota(t.begin(), t.end(), 0);
    std::shuffle(t.begin(), t.end(), rng);
    CStream body;
    for (size_t i = 0; i < n; ++i) body.Bytes().push_back(static_cast<uint8_t>(rng()));
    CStream scrambled;
    ScrambleGameData(scrambled, body, t);
    CStream s;
    std::vector<uint8_t>& bytes = s.Bytes();
    bytes.assign(37, 0xEE);
    bytes.insert(bytes.end(), scrambled.Bytes().begin(), scrambled.Bytes().end());
    bytes.insert(bytes.end(), 11, 0xDD);
    // The bytes were put straight into the buffer, so the seek is what tells the descrambler where
    // the scrambled data begins, after the 37 leading bytes.
    s.Seek(37);
    const CStream plain = TakeDescrambledGameData(s);
    EXPECT_EQ(plain.Bytes(), body.Bytes()) << n;
    EXPECT_EQ(plain.Position(), 0u);
    EXPECT_EQ(s.Size(), 0u);
  }
}

TEST(Scramble, SubstitutionIsAnInverseAndKeepsZero) {
  for (int32_t seed : {0, 1, 12345, -7, INT32_MIN, INT32_MAX}) {
    Substitution t = BuildSubstitution(seed);
    EXPECT_EQ(t.forward[0], 0);
    EXPECT_EQ(t.inverse[0], 0);
    // Getting every k back also proves that forward never maps two values to the same one. The
    // seeds include both ends of the 32-bit range, where careless arithmetic would overflow.
    for (int k = 0; k < 256; ++k) EXPECT_EQ(t.inverse[t.forward[k]], k) << seed;
  }
}

TEST(Scramble, RangeLeavesTheHeadAloneAndCountZeroMeansToTheEnd) {
  std::vector<uint8_t> bytes(40);
  std::iota(bytes.begin(), bytes.end(), 100);
  CStream s(bytes);
  // The arguments after the stream are the seed, the start and the count. Bytes 0 to 4 must stay
  // as they were, so the inequality below can only come from the tail, and descrambling with the
  // same three values restores it.
  ScrambleRange(s, 999, 5, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Bytes()[i], bytes[i]);
  EXPECT_NE(s.Bytes(), bytes);
  DescrambleRange(s, 999, 5, 0);
  EXPECT_EQ(s.Bytes(), bytes);
}

}  // namespace
}  // namespace ludora
