/*
 * Tests the script value, whose strings live in blocks that several values can share, and the
 * conversions from doubles to integers and text. The value tests compare block addresses as well
 * as text, because a block that is wrongly shared or copied can still show the right text. The
 * number tests run tables of edge inputs such as halves, infinities, NaN and values past the
 * 64-bit range.
 */
#include <gtest/gtest.h>

#include "script/number.h"
#include "script/value.h"

namespace ludora {
namespace {

TEST(RValueTest, FreshValueIsRealZeroAndUnselectedFieldsReadEmpty) {
  RValue v;
  EXPECT_TRUE(v.IsReal());
  EXPECT_EQ(v.Real(), 0);
  EXPECT_EQ(v.Text(), "");
  RValue s("abc");
  EXPECT_EQ(s.Real(), 0);
  EXPECT_EQ(s.Text(), "abc");
}

TEST(RValueTest, CopiesShareTheBlockAndAppendDoesNotDisturbOtherOwners) {
  RValue a("hello");
  RValue b = a;
  EXPECT_EQ(a.StringBlock(), b.StringBlock());
  // Both values own the block at this point, so b needs a block of its own before the write;
  // appending in place would change a too.
  b.AppendText(" world");
  EXPECT_EQ(a.Text(), "hello");
  EXPECT_EQ(b.Text(), "hello world");
  EXPECT_NE(a.StringBlock(), b.StringBlock());
}

TEST(RValueTest, UniqueOwnerAppendsInPlaceAndSelfAppendWorks) {
  RValue s("ab");
  s.AppendText("cd");  // grows into a block with spare room
  const RString* block = s.StringBlock();
  // Five more bytes make 9 and fit the spare room, so the address must not change.
  for (int i = 0; i < 5; ++i) s.AppendText("x");
  EXPECT_EQ(s.StringBlock(), block);
  EXPECT_EQ(s.Text(), "abcdxxxxx");
  // The argument is a view into the block that is being appended to, so its 9 bytes must still be
  // readable if the block is replaced.
  s.AppendText(s.Text());
  EXPECT_EQ(s.Text(), "abcdxxxxxabcdxxxxx");
}

TEST(RValueTest, EmptyStringsShareOneImmortalBlock) {
  RValue a(""), b("");
  EXPECT_EQ(a.StringBlock(), RString::Empty());
  EXPECT_EQ(b.StringBlock(), RString::Empty());
  a.AppendText("z");
  EXPECT_EQ(a.Text(), "z");
  EXPECT_EQ(RString::Empty()->Size(), 0u);
  {
    // Ending this copy's life must not free the shared empty block that b still uses.
    RValue c = b;
  }
  EXPECT_EQ(b.Text(), "");
}

TEST(RValueTest, OneByteStringsAreSharedAndAppendingLeavesThemAlone) {
  RValue a("o"), b("o");
  EXPECT_EQ(a.StringBlock(), b.StringBlock());
  a.AppendText("k");
  EXPECT_EQ(a.Text(), "ok");
  EXPECT_EQ(b.Text(), "o");
  EXPECT_EQ(RString::SingleByte(0xE9)->View(), "\xE9");
}

TEST(RValueTest, StringsHoldAnyBytesIncludingZero) {
  // The explicit length keeps the zero byte and what follows; a plain literal would end at "a".
  RValue s(std::string_view("a\0b", 3));
  EXPECT_EQ(s.Text().size(), 3u);
  RValue moved = std::move(s);
  EXPECT_EQ(moved.Text(), std::string_view("a\0b", 3));
  // A value that was moved from becomes a real and no longer refers to the block.
  EXPECT_TRUE(s.IsReal());
}

// No string block grows past the one limit, whichever way it is made; the
// value that would have grown keeps its text.
TEST(RValueTest, NoStringGrowsPastTheLimit) {
  // One byte over half, so doubling it would give the limit plus 2.
  RValue half(std::string(kMaxStringSize / 2 + 1, 'h'));
  RValue copy = half;
  EXPECT_THROW(half.AppendText(copy.Text()), StringTooLong);
  EXPECT_EQ(half.Text().size(), kMaxStringSize / 2 + 1);
  RValue exact(std::string(kMaxStringSize / 2, 'e'));
  exact.AppendText(std::string(kMaxStringSize / 2, 'f'));
  EXPECT_EQ(exact.Text().size(), kMaxStringSize);
  EXPECT_THROW(exact.AppendText("!"), StringTooLong);
}

// Positions and counts are clamped as reals, so nothing past the int64
// range wraps around; the plain conversion keeps its defined result.
TEST(NumberTest, RoundClampedKeepsHugeValuesAtTheirEnd) {
  EXPECT_EQ(RoundClamped(1e20, -5, 5), 5);
  EXPECT_EQ(RoundClamped(INFINITY, 0, INT64_MAX), INT64_MAX);
  EXPECT_EQ(RoundClamped(-INFINITY, 0, INT64_MAX), 0);
  // NaN goes to the lower bound. Below, halves go to the even neighbour: 2.5 gives 2 and -3.5
  // gives -4.
  EXPECT_EQ(RoundClamped(NAN, -1, 9), -1);
  EXPECT_EQ(RoundClamped(2.5, 0, 9), 2);
  EXPECT_EQ(RoundClamped(-3.5, -9, 9), -4);
  EXPECT_EQ(ToInt64(1e20), INT64_MIN);
}

TEST(NumberTest, TruthAndRounding) {
  // Truth starts at 0.5, not at any nonzero value, so negative numbers are false.
  EXPECT_TRUE(IsTrue(0.5));
  EXPECT_FALSE(IsTrue(0.4999));
  EXPECT_FALSE(IsTrue(-1));
  // The last input is 2^52 + 1, where doubles are 1 apart; rounding by adding 0.5 would end at
  // 4503599627370498.
  const struct { double in; int64_t out; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.5, 0}, {1.4999, 1}, {-3.6, -4}, {4503599627370497.0, 4503599627370497},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt64(c.in), c.out) << c.in;
}

TEST(NumberTest, ConversionOfUnrepresentableDoublesIsDefined) {
  const double cases[] = {NAN, INFINITY, -INFINITY, 1e19, -1e19, 9223372036854775808.0};
  for (double d : cases) EXPECT_EQ(ToInt64(d), INT64_MIN) << d;
  EXPECT_EQ(ToInt64(-9223372036854775808.0), INT64_MIN);
  // The largest double below 2^63, so it still converts exactly.
  EXPECT_EQ(ToInt64(9223372036854774784.0), 9223372036854774784);
  // Only the low 32 bits are kept: 3000000000 - 4294967296 = -1294967296.
  EXPECT_EQ(RoundToInt32(3e9), -1294967296);
  EXPECT_EQ(RoundToInt32(NAN), 0);  // low 32 bits of INT64_MIN
}

TEST(NumberTest, RealToStringFollowsTheTwoDecimalRule) {
  // Whole numbers have no decimals. Others behave as if rounded to ten significant digits and then
  // printed with two decimals: 123456789.456 becomes 123456789.5 and prints as 123456789.50. A
  // zero loses its minus sign, also when rounding made it.
  const struct { double in; const char* out; } cases[] = {
      {3, "3"},
      {-12, "-12"},
      {-0.0, "0"},
      {0.5, "0.50"},
      {3.14159, "3.14"},
      {-2.25, "-2.25"},
      {123456789.456, "123456789.50"},
      {99999.999, "100000.00"},
      {1234567890.7, "1234567891.00"},
      {1.005, "1.00"},
      {-0.001, "0.00"},
      {12345678901.5, "12345678900.00"},
      {1e20, "100000000000000000000"},
      {NAN, "ERROR"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealToString(c.in), c.out) << c.in;
}

TEST(NumberTest, FormatFixedPadsAndRounds) {
  EXPECT_EQ(FormatFixed(3.14159, 8, 3), "   3.142");
  EXPECT_EQ(FormatFixed(7, 4, 1), " 7.0");
  EXPECT_EQ(FormatFixed(-1.5, 0, 0), "-2");
  EXPECT_EQ(FormatFixed(2.5, 0, 0), "2");
  // Eighteen significant digits are kept and the remaining places are filled with zeros.
  EXPECT_EQ(FormatFixed(1.0 / 3, 0, 20), "0.33333333333333331500");
}

}  // namespace
}  // namespace ludora
