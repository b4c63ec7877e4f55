// Number rules shared by the whole runtime: rounding, the one conversion of
// doubles to integers, the truncated quotient and the text form of reals.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace ludora {

// Every double -> integer conversion goes through here. NaN, infinities and
// values outside the int64 range give INT64_MIN, the value x86-64 hardware
// produces, so the result never depends on the compiler.
inline int64_t ToInt64(double d) {
  if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) return static_cast<int64_t>(d);
  return INT64_MIN;
}

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Relies on
// the default floating-point rounding mode, which the runtime never changes.
inline double RoundHalfEven(double d) { return std::nearbyint(d); }
inline int64_t RoundToInt64(double d) { return ToInt64(std::nearbyint(d)); }
// The low 32 bits of the rounded value, where a 32-bit integer is needed.
inline int32_t RoundToInt32(double d) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt64(d))));
}
// Low 32 bits of an already integral double (floor, ceil and the like).
inline int32_t WrapToInt32(double whole) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ToInt64(whole))));
}

// A real that stands for a position, a count or an index, rounded into
// [lo, hi]. Values past either end stay past that end (1e20 is far past the
// end, not the negative number ToInt64 makes of it); NaN gives lo.
inline int64_t RoundClamped(double d, int64_t lo, int64_t hi) {
  const double r = std::nearbyint(d);
  if (!(r > static_cast<double>(lo))) return lo;
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(r);
}

// Quotient a / b truncated toward zero. Kept in double so that quotients past
// 32 bits stay correct (10000000000 mod 3 is 1, 3000000000 div 1 is 3000000000).
inline double TruncatedQuotient(double a, double b) { return std::trunc(a / b); }

// The text of a real as string() writes it: whole values as 64-bit integers,
// other values with at most 10 significant digits and 2 decimals, written
// with exactly 2 decimals. Never fails; values past the int64 range are
// written with all their digits.
std::string RealToString(double d);

// Fixed notation with `decimals` decimals (at most 18 significant digits),
// padded on the left with blanks to at least `width` characters.
std::string FormatFixed(double d, int width, int decimals);

}  // namespace ludora
