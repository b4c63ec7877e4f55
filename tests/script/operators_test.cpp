/*
 * Checks how script operators compute, compare and fail, mostly through tables of operands and
 * expected outcomes. The loops copy the left operand into a local value before the call, because
 * the accumulator form of BinaryOperation and UnaryOperation write their result over it. Success
 * is the returned bool; on failure the message id comes back through the last argument, which may
 * be null when the caller does not want it. The last tests leave the tables to cover overflow,
 * reuse of the text block, and results stored over an operand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/messages.h"
#include "script/operators.h"

namespace ludora {
namespace {

// Kept as a bare pointer so it fits the failure table's message field; the text must therefore end
// in a zero byte.
constexpr const char* kStringTooLongMessage = msg::Text(msg::kRepetitionTooLong).data();

RValue S(const char* s) { return RValue(std::string_view(s)); }

struct BinaryCase {
  RValue left;
  int op;
  RValue right;
  RValue expected;
};

// Compares the kind first, so a real 0 never passes for an empty string. Reals are compared
// exactly, which is why 0.1 + 0.2 is listed as 0.30000000000000004. The ASSERT leaves only this
// helper, and the calling loop goes on.
void ExpectSame(const RValue& got, const RValue& want, const std::string& label) {
  ASSERT_EQ(got.kind(), want.kind()) << label;
  if (want.IsString()) {
    EXPECT_EQ(got.Text(), want.Text()) << label;
  } else {
    EXPECT_EQ(got.Real(), want.Real()) << label;
  }
}

// Fractions round half to even where a whole number is needed: 2.5 becomes 2, 1.5 becomes 2 and
// 0.5 becomes 0 copies. div drops the fraction (-7 div 2 is -3), and mod takes the sign of its
// left operand.
TEST(OperatorsTest, BinaryResults) {
  // The left shifts fit a count cut to its low byte and read as signed: 300 becomes 44, giving
  // 2^44; 200 becomes -56, whose low five bits are 8, giving 256; -1 gives 2^31 the same way; 64
  // gives 0. A plain modulo 64 would break these rows. Right shift fills with zeros, so -1 shifted
  // by 1 is 2^63 - 1, which a double holds as 2^63.
  const BinaryCase cases[] = {
      {0.1, kOpPlus, 0.2, 0.30000000000000004},
      {S("ab"), kOpPlus, S("cd"), S("abcd")},
      {7, kOpMinus, 10, -3},
      {3, kOpMultiply, S("ab"), S("ababab")},
      {2.5, kOpMultiply, S("x"), S("xx")},
      {1.5, kOpMultiply, S("ab"), S("abab")},
      {-1, kOpMultiply, S("x"), S("")},
      {0.5, kOpMultiply, S("ab"), S("")},
      {7, kOpDivide, 2, 3.5},
      {7, kOpDiv, 2, 3},
      {-7, kOpDiv, 2, -3},
      {-7, kOpMod, 2, -1},
      {7, kOpMod, -2, 1},
      {7.5, kOpMod, 2, 1.5},
      {-7.5, kOpMod, 2, -1.5},
      {7, kOpMod, 2.5, 2},
      {3000000000.0, kOpDiv, 1, 3000000000.0},  // no 32-bit wrap
      {10000000000.0, kOpMod, 3, 1},
      {0.5, kOpAnd, 1, 1},
      {0.4, kOpOr, 0, 0},
      {1, kOpXor, 1, 0},
      {2, kOpXor, 0, 1},
      {2.5, kOpBitOr, 0, 2},
      {3.5, kOpBitOr, 0, 4},
      {-0.5, kOpBitOr, 0, 0},
      {5, kOpBitAnd, 6, 4},
      {5, kOpBitXor, 1, 4},
      {1, kOpShiftLeft, 64, 0},
      {1, kOpShiftLeft, 200, 256},
      {1, kOpShiftLeft, -1, 2147483648.0},
      {1, kOpShiftLeft, 300, 17592186044416.0},
      {1, kOpShiftLeft, 2.5, 4},
      {1, kOpShiftLeft, 63, -9223372036854775808.0},
      {-1, kOpShiftRight, 1, 9223372036854775807.0},
      {-1, kOpShiftRight, 0, -1},
      {1e20, kOpBitOr, 0, -9223372036854775808.0},  // unrepresentable: defined, not a host fault
  };
  for (const auto& c : cases) {
    RValue acc = c.left;
    msg::Id error{};
    const std::string label = std::to_string(c.op) + " with " + std::string(c.left.Text()) +
                              std::to_string(c.left.Real());
    ASSERT_TRUE(BinaryOperation(c.op, acc, c.right, &error)) << label << ": " << msg::Text(error);
    ExpectSame(acc, c.expected, label);
  }
}

// A difference of 1e-14 counts as equal and 1e-12 does not, and the ordering operators follow the
// same tolerance. Strings compare by unsigned byte: 0xE9 is 233 and sorts after "z" at 122, where
// a signed char would sort before it.
TEST(OperatorsTest, ComparisonsUseTheToleranceAndOrdinalBytes) {
  const BinaryCase cases[] = {
      {RValue(0.1 + 0.2), kOpEqual, 0.3, 1},
      {1, kOpEqual, 1 + 1e-12, 0},
      {1, kOpLess, 1 + 1e-14, 0},
      {1, kOpLessEqual, 1 - 1e-14, 1},
      {1, kOpAssignEqual, 1.00000000000001, 1},
      {1, kOpNotEqual, 1.00000000000001, 0},
      {2, kOpGreaterEqual, 2 + 1e-14, 1},
      {2, kOpGreater, 1, 1},
      {S("abc"), kOpLess, S("abd"), 1},
      {S("B"), kOpLess, S("a"), 1},
      {S("ab"), kOpLess, S("abc"), 1},
      {S(""), kOpLess, S("a"), 1},
      {S("a"), kOpLess, S("B"), 0},
      {S("\xE9"), kOpGreater, S("z"), 1},
      {S("x"), kOpEqual, S("x"), 1},
      {S("x"), kOpNotEqual, S("y"), 1},
  };
  for (const auto& c : cases) {
    RValue acc = c.left;
    ASSERT_TRUE(BinaryOperation(c.op, acc, c.right, nullptr));
    ExpectSame(acc, c.expected, std::to_string(c.op) + " " + std::string(c.left.Text()));
  }
}

// Repetition needs the number on the left, so "ab" * 3 fails. Operand types are checked before a
// zero divisor: "a" / 0 reports the type, not the division.
TEST(OperatorsTest, BinaryFailuresGiveTheirMessages) {
  const struct {
    RValue left;
    int op;
    RValue right;
    const char* message;
  } cases[] = {
      {S("ab"), kOpMultiply, 3, "Wrong type of arguments to *."},
      {S("a"), kOpPlus, 1, "Wrong type of arguments to +."},
      {S("a"), kOpMinus, S("b"), "Wrong type of arguments to -."},
      {S("a"), kOpDivide, 1, "Wrong type of arguments to /."},
      {S("a"), kOpDiv, 1, "Wrong type of arguments to div."},
      {1, kOpMod, S("a"), "Wrong type of arguments to mod."},
      {S("a"), kOpEqual, 1, "Cannot compare arguments."},
      {1, kOpLess, S("a"), "Cannot compare arguments."},
      {1, kOpAnd, S("x"), "Wrong type of arguments for &&."},
      {0, kOpOr, S("x"), "Wrong type of arguments for ||."},
      {0, kOpXor, S("x"), "Wrong type of arguments for ^^."},
      {S("x"), kOpBitOr, 0, "Wrong type of arguments for |."},
      {S("x"), kOpBitAnd, 0, "Wrong type of arguments for &."},
      {S("x"), kOpBitXor, 0, "Wrong type of arguments for ^."},
      {S("x"), kOpShiftLeft, 0, "Wrong type of arguments for <<."},
      {S("x"), kOpShiftRight, 0, "Wrong type of arguments for >>."},
      {5, kOpDivide, 0, "Division by 0."},
      {5, kOpDiv, 0, "Division by 0."},
      {5, kOpMod, 0, "Modulo by 0."},
      {S("a"), kOpDivide, 0, "Wrong type of arguments to /."},
      {1, 999, 1, "Internal error: unknown binary operator."},
      {S("a"), kOpNot, S("b"), "Internal error: unknown binary operator."},
      {1e9, kOpMultiply, S("abc"), kStringTooLongMessage},
  };
  for (const auto& c : cases) {
    RValue acc = c.left;
    msg::Id error{};
    EXPECT_FALSE(BinaryOperation(c.op, acc, c.right, &error)) << c.message;
    EXPECT_EQ(msg::Text(error), c.message);
  }
}

TEST(OperatorsTest, UnaryOperators) {
  const struct { int op; double in; double out; } cases[] = {
      {kOpNot, 0.5, 0}, {kOpNot, 0.2, 1}, {kOpNot, 0.49999, 1}, {kOpMinus, 3, -3},
      {kOpPlus, 3, 3},  {kOpBitNot, 0, -1}, {kOpBitNot, 5, -6},  {kOpBitNot, 2.5, -3},
  };
  for (const auto& c : cases) {
    RValue v(c.in);
    ASSERT_TRUE(UnaryOperation(c.op, v, nullptr));
    EXPECT_EQ(v.Real(), c.out) << c.op << " " << c.in;
  }
  for (int op : {kOpNot, kOpMinus, kOpPlus, kOpBitNot}) {
    RValue v(std::string_view("x"));
    msg::Id error{};
    EXPECT_FALSE(UnaryOperation(op, v, &error));
    EXPECT_EQ(msg::Text(error), "Wrong type of arguments to unary operator.");
  }
  RValue v(1.0);
  msg::Id error{};
  EXPECT_FALSE(UnaryOperation(kOpMultiply, v, &error));
  EXPECT_EQ(msg::Text(error), "Internal error: unknown unary operator.");
}

TEST(OperatorsTest, OverflowGivesIeeeResults) {
  RValue v(1e308);
  ASSERT_TRUE(BinaryOperation(kOpMultiply, v, RValue(10.0), nullptr));
  EXPECT_TRUE(std::isinf(v.Real()));
  RValue q(INFINITY);
  // Infinity mod 3 still succeeds; its NaN result needs isnan, since NaN is unequal even to
  // itself.
  ASSERT_TRUE(BinaryOperation(kOpMod, q, RValue(3.0), nullptr));
  EXPECT_TRUE(std::isnan(q.Real()));
}

TEST(OperatorsTest, PlusAppendsInPlaceToAUniqueAccumulator) {
  RValue acc(std::string_view("start"));
  acc.AppendText("-");  // make room
  const RString* block = acc.StringBlock();
  ASSERT_TRUE(BinaryOperation(kOpPlus, acc, RValue(std::string_view("x")), nullptr));
  EXPECT_EQ(acc.StringBlock(), block);
  // The text being appended lives in the block being extended, so the 7 source characters must
  // stay readable while the result grows to 14.
  ASSERT_TRUE(BinaryOperation(kOpPlus, acc, acc, nullptr));  // right aliases left
  EXPECT_EQ(acc.Text(), "start-xstart-x");
}

TEST(OperatorsTest, SeparateResultFormMayAliasEitherOperand) {
  RValue a(2.0), b(std::string_view("ab"));
  RValue out;
  ASSERT_TRUE(BinaryOperation(kOpMultiply, a, b, out, nullptr));
  EXPECT_EQ(out.Text(), "abab");
  // The result replaces the text being repeated, so the operand must not be overwritten before it
  // is used up. The count in a stays 2 for the subtraction below.
  ASSERT_TRUE(BinaryOperation(kOpMultiply, a, b, b, nullptr));
  EXPECT_EQ(b.Text(), "abab");
  ASSERT_TRUE(BinaryOperation(kOpMinus, a, RValue(5.0), a, nullptr));
  EXPECT_EQ(a.Real(), -3);
}

}  // namespace
}  // namespace ludora
