// The operators of the scripting language. The compiler folds constant
// sub-expressions with the same functions the executor runs, so both report
// failures the same way: the function returns false and, when `error` is not
// null, stores the message's id; the caller reports it with its own position.
#pragma once

#include <cstdint>
#include <string>

#include "script/messages.h"
#include "script/number.h"
#include "script/value.h"

namespace ludora {

// Operator codes; the lexer uses the same numbers as token kinds.
enum OperatorCode : int {
  kOpAssignEqual = 101,  // `=` inside an expression compares
  kOpAnd = 201,
  kOpOr = 202,
  kOpNot = 203,
  kOpLess = 204,
  kOpLessEqual = 205,
  kOpEqual = 206,
  kOpNotEqual = 207,
  kOpGreaterEqual = 208,
  kOpGreater = 209,
  kOpPlus = 210,
  kOpMinus = 211,
  kOpMultiply = 212,
  kOpDivide = 213,
  kOpDiv = 214,
  kOpMod = 215,
  kOpXor = 216,
  kOpBitOr = 217,
  kOpBitAnd = 218,
  kOpBitXor = 219,
  kOpBitNot = 220,
  kOpShiftLeft = 221,
  kOpShiftRight = 222,
};

// Reals closer than this compare equal.
inline constexpr double kCompareEpsilon = 1e-13;

// A string repetition or concatenation whose result would be longer than
// a string may be fails instead of exhausting memory.
inline constexpr size_t kMaxRepeatedStringSize = kMaxStringSize;

// Applies the comparison `op` (101, 204..209) to the difference d = a - b,
// or to the sign of an ordinal string comparison.
inline bool CompareDifference(int op, double d) {
  switch (op) {
    case kOpLess: return d < -kCompareEpsilon;
    case kOpLessEqual: return d <= kCompareEpsilon;
    case kOpEqual:
    case kOpAssignEqual: return d > -kCompareEpsilon && d < kCompareEpsilon;
    case kOpNotEqual: return d < -kCompareEpsilon || d > kCompareEpsilon;
    case kOpGreaterEqual: return d >= -kCompareEpsilon;
    case kOpGreater: return d > kCompareEpsilon;
    default: return false;
  }
}

inline bool IsComparison(int op) { return op == kOpAssignEqual || (op >= kOpLess && op <= kOpGreater); }

// Byte-wise ordinal comparison (unsigned bytes; a prefix is less): <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);

// Shift by the low byte c of round(count): 0..63 shift by c, 64..127 give 0,
// 128..255 shift by c mod 32.
int64_t ShiftLeft(int64_t value, double count);
int64_t ShiftRight(int64_t value, double count);  // logical, on the 64-bit pattern

// The inline path for two reals, for the executor's hot loop: computes every
// operator that cannot fail on reals (shifts excepted, which stay out of
// line). Returns false for /, div and mod by zero and for codes it does not
// handle, leaving those to BinaryOperation, which gives the message.
inline bool RealBinaryFast(int op, double a, double b, double& out) {
  switch (op) {
    case kOpPlus: out = a + b; return true;
    case kOpMinus: out = a - b; return true;
    case kOpMultiply: out = a * b; return true;
    case kOpDivide:
      if (b == 0) return false;
      out = a / b;
      return true;
    case kOpDiv:
      if (b == 0) return false;
      out = TruncatedQuotient(a, b);
      return true;
    case kOpMod:
      if (b == 0) return false;
      out = a - TruncatedQuotient(a, b) * b;
      return true;
    case kOpBitOr: out = static_cast<double>(RoundToInt64(a) | RoundToInt64(b)); return true;
    case kOpBitAnd: out = static_cast<double>(RoundToInt64(a) & RoundToInt64(b)); return true;
    case kOpBitXor: out = static_cast<double>(RoundToInt64(a) ^ RoundToInt64(b)); return true;
    case kOpAnd: out = IsTrue(a) && IsTrue(b) ? 1 : 0; return true;
    case kOpOr: out = IsTrue(a) || IsTrue(b) ? 1 : 0; return true;
    case kOpXor: out = IsTrue(a) != IsTrue(b) ? 1 : 0; return true;
    case kOpAssignEqual:
    case kOpLess:
    case kOpLessEqual:
    case kOpEqual:
    case kOpNotEqual:
    case kOpGreaterEqual:
    case kOpGreater: out = CompareDifference(op, a - b) ? 1 : 0; return true;
    default: return false;
  }
}

// Unary operators 203, 210, 211, 220 on `value`, in place.
bool UnaryOperation(int op, RValue& value, msg::Id* error);

// The binary operator of a compound assignment token (`+=` gives kOpPlus).
int CompoundAssignOperator(int assign_token);

// Binary operator `op` with `left` as the accumulator: left = left op right.
// A string `left` that holds the only reference to its text is appended to
// in place by `+`. `right` may be the same object as `left`.
bool BinaryOperation(int op, RValue& left, const RValue& right, msg::Id* error);

// The same with a separate result; `out` may alias either operand.
bool BinaryOperation(int op, const RValue& a, const RValue& b, RValue& out, msg::Id* error);

}  // namespace ludora
