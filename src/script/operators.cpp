/*
 * Evaluates script operators on RValues in place: the result replaces the left operand, and
 * failure returns false with a message id. The two-operand BinaryOperation offers a pair of reals
 * to RealBinaryFast first, then hands whatever is left to Plus, Multiply, Compare or Arithmetic
 * according to the operator. These helpers write the left operand only after their checks have
 * passed, so a failed operation leaves it as it was.
 */
#include "script/operators.h"

#include <algorithm>
#include <cstring>

#include "script/lexer.h"

namespace ludora {

namespace {

bool Fail(msg::Id* error, msg::Id message) {
  if (error != nullptr) *error = message;
  return false;
}

bool BothReal(const RValue& a, const RValue& b) { return a.IsReal() && b.IsReal(); }

msg::Id TypeMessage(int op) {
  switch (op) {
    case kOpAnd: return msg::kAndOperandType;
    case kOpOr: return msg::kOrOperandType;
    case kOpXor: return msg::kXorOperandType;
    case kOpPlus: return msg::kPlusOperandType;
    case kOpMinus: return msg::kMinusOperandType;
    case kOpMultiply: return msg::kMultiplyOperandType;
    case kOpDivide: return msg::kDivideOperandType;
    case kOpDiv: return msg::kDivOperandType;
    case kOpMod: return msg::kModOperandType;
    case kOpBitOr: return msg::kBitOrOperandType;
    case kOpBitAnd: return msg::kBitAndOperandType;
    case kOpBitXor: return msg::kBitXorOperandType;
    case kOpShiftLeft: return msg::kShiftLeftOperandType;
    case kOpShiftRight: return msg::kShiftRightOperandType;
    default: return msg::kCannotCompare;
  }
}

// The count is rounded, then cut to its low byte, so -1 becomes 255 and 256 becomes 0.
unsigned ShiftCountByte(double count) {
  return static_cast<unsigned>(static_cast<uint64_t>(RoundToInt64(count)) & 0xFF);
}

// `count` copies of `text`, built by doubling inside one block.
bool RepeatText(std::string_view text, double count, RValue& out, msg::Id* error) {
  // Clamping keeps a huge count huge, so 1e20 fails the size check below instead of wrapping
  // negative and yielding an empty string. Negative counts and NaN give 0.
  const int64_t n = RoundClamped(count, 0, INT64_MAX);
  if (n <= 0 || text.empty()) {
    out = RValue(RString::Make({}));
    return true;
  }
  // Dividing the limit avoids overflow in n * size; the early return above rules out a zero
  // divisor.
  if (static_cast<uint64_t>(n) > kMaxRepeatedStringSize / text.size()) return Fail(error, msg::kRepetitionTooLong);
  const size_t total = text.size() * static_cast<size_t>(n);
  RString* block = RString::Make(text, total);
  // The block always holds whole copies here, so appending a prefix of itself keeps the pattern in
  // step. Three bytes repeated 5 times grow 3, 6, 12, then the chunk is trimmed to 3 to end at 15.
  while (block->Size() < total) {
    const size_t chunk = std::min(block->Size(), total - block->Size());
    block = RString::Append(block, block->View().substr(0, chunk));
  }
  out = RValue(block);
  return true;
}

bool Multiply(RValue& left, const RValue& right, msg::Id* error) {
  if (BothReal(left, right)) {
    left.SetReal(left.Real() * right.Real());
    return true;
  }
  // Only real * string repeats; string * real is a type error.
  if (left.IsReal() && right.IsString()) return RepeatText(right.Text(), left.Real(), left, error);
  return Fail(error, TypeMessage(kOpMultiply));
}

bool Plus(RValue& left, const RValue& right, msg::Id* error) {
  if (BothReal(left, right)) {
    left.SetReal(left.Real() + right.Real());
    return true;
  }
  if (left.IsString() && right.IsString()) {
    // Written as a subtraction so the sum of sizes cannot overflow; this needs the left text to be
    // within kMaxStringSize already.
    if (right.Text().size() > kMaxStringSize - left.Text().size()) return Fail(error, msg::kConcatenationTooLong);
    left.AppendText(right.Text());
    return true;
  }
  return Fail(error, TypeMessage(kOpPlus));
}

// Reals and strings are both reduced to one difference, so CompareDifference serves either kind.
// Mixed types fail even for kOpEqual and kOpNotEqual.
bool Compare(int op, RValue& left, const RValue& right, msg::Id* error) {
  double d;
  if (BothReal(left, right)) {
    d = left.Real() - right.Real();
  } else if (left.IsString() && right.IsString()) {
    d = CompareText(left.Text(), right.Text());
  } else {
    return Fail(error, TypeMessage(op));
  }
  left.SetReal(CompareDifference(op, d) ? 1 : 0);
  return true;
}

// The range test depends on the numeric order of the operator constants; renumbering them changes
// what is accepted here.
bool IsArithmetic(int op) {
  return op == kOpMinus || (op >= kOpDivide && op <= kOpBitXor) || op == kOpShiftLeft || op == kOpShiftRight ||
         op == kOpAnd || op == kOpOr;
}

bool Arithmetic(int op, RValue& left, const RValue& right, msg::Id* error) {
  // Checked before the types, so an unknown operator on strings is reported as unknown and not as
  // a type error.
  if (!IsArithmetic(op)) return Fail(error, msg::kUnknownBinaryOperator);
  if (!BothReal(left, right)) return Fail(error, TypeMessage(op));
  const double a = left.Real();
  const double b = right.Real();
  double r = 0;
  switch (op) {
    case kOpMinus: r = a - b; break;
    case kOpDivide:
      if (b == 0) return Fail(error, msg::kDivisionByZero);
      r = a / b;
      break;
    case kOpDiv:
      if (b == 0) return Fail(error, msg::kDivisionByZero);
      r = TruncatedQuotient(a, b);
      break;
    case kOpMod:
      if (b == 0) return Fail(error, msg::kModuloByZero);
      // The remainder takes the sign of the dividend: -7 mod 3 is -7 - (-2 * 3) = -1. Fractions
      // are kept, so 5.5 mod 2 is 1.5.
      r = a - TruncatedQuotient(a, b) * b;
      break;
    case kOpAnd: r = IsTrue(a) && IsTrue(b) ? 1 : 0; break;
    case kOpOr: r = IsTrue(a) || IsTrue(b) ? 1 : 0; break;
    case kOpXor: r = IsTrue(a) != IsTrue(b) ? 1 : 0; break;
    // Bitwise operands are rounded to 64-bit integers first (2.5 | 1 is 2 | 1 = 3). Converting
    // back to double can lose low bits of results beyond 2^53.
    case kOpBitOr: r = static_cast<double>(RoundToInt64(a) | RoundToInt64(b)); break;
    case kOpBitAnd: r = static_cast<double>(RoundToInt64(a) & RoundToInt64(b)); break;
    case kOpBitXor: r = static_cast<double>(RoundToInt64(a) ^ RoundToInt64(b)); break;
    case kOpShiftLeft: r = static_cast<double>(ShiftLeft(RoundToInt64(a), b)); break;
    case kOpShiftRight: r = static_cast<double>(ShiftRight(RoundToInt64(a), b)); break;
    default: return Fail(error, msg::kUnknownBinaryOperator);
  }
  left.SetReal(r);
  return true;
}

}  // namespace

// Byte order decides first, then length: "Z" sorts before "a", and "ab" before "abc". The n > 0
// guard keeps memcmp away from the possibly null data of an empty view.
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  if (n > 0) {
    const int c = std::memcmp(a.data(), b.data(), n);  // memcmp compares unsigned bytes
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Count bytes 0 to 63 shift as given, 64 to 127 clear the value, and 128 to 255 are taken modulo
// 32: 130 shifts by 2, and -1, which arrives as 255, by 31.
int64_t ShiftLeft(int64_t value, double count) {
  unsigned c = ShiftCountByte(count);
  if (c >= 64 && c < 128) return 0;
  if (c >= 128) c %= 32;
  return static_cast<int64_t>(static_cast<uint64_t>(value) << c);
}

int64_t ShiftRight(int64_t value, double count) {
  unsigned c = ShiftCountByte(count);
  if (c >= 64 && c < 128) return 0;
  if (c >= 128) c %= 32;
  // The unsigned cast brings in zeros from the top, so -1 shifted right by 1 gives INT64_MAX.
  return static_cast<int64_t>(static_cast<uint64_t>(value) >> c);
}

bool UnaryOperation(int op, RValue& value, msg::Id* error) {
  if (!value.IsReal()) return Fail(error, msg::kUnaryOperandType);
  const double x = value.Real();
  switch (op) {
    case kOpNot: value.SetReal(IsTrue(x) ? 0 : 1); return true;
    case kOpPlus: return true;
    case kOpMinus: value.SetReal(-x); return true;
    case kOpBitNot: value.SetReal(static_cast<double>(~RoundToInt64(x))); return true;
    default: return Fail(error, msg::kUnknownUnaryOperator);
  }
}

bool BinaryOperation(int op, RValue& left, const RValue& right, msg::Id* error) {
  if (BothReal(left, right)) {
    double r;
    // The result goes to a separate r, so left is still intact for the switch below when the fast
    // path declines.
    if (RealBinaryFast(op, left.Real(), right.Real(), r)) {
      left.SetReal(r);
      return true;
    }
  }
  switch (op) {
    case kOpPlus: return Plus(left, right, error);
    case kOpMultiply: return Multiply(left, right, error);
    case kOpAssignEqual:
    case kOpLess:
    case kOpLessEqual:
    case kOpEqual:
    case kOpNotEqual:
    case kOpGreaterEqual:
    case kOpGreater: return Compare(op, left, right, error);
    default: return Arithmetic(op, left, right, error);
  }
}

bool BinaryOperation(int op, const RValue& a, const RValue& b, RValue& out, msg::Id* error) {
  // When out is also b, copying a into it would destroy the right operand: 5 - 3 stored into b
  // would become 5 - 5. On failure out is left holding a's value.
  if (&out == &b && &out != &a) {
    const RValue right = b;
    out = a;
    return BinaryOperation(op, out, right, error);
  }
  if (&out != &a) out = a;
  return BinaryOperation(op, out, b, error);
}

int CompoundAssignOperator(int assign_token) {
  switch (assign_token) {
    case kTokAddAssign: return kOpPlus;
    case kTokSubAssign: return kOpMinus;
    case kTokMulAssign: return kOpMultiply;
    case kTokDivAssign: return kOpDivide;
    case kTokOrAssign: return kOpBitOr;
    case kTokAndAssign: return kOpBitAnd;
    // Any token not listed above maps to kOpBitXor, so callers must pass only compound assignment
    // tokens.
    default: return kOpBitXor;
  }
}

}  // namespace ludora
