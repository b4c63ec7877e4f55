/*
 * Converts a built-in's arguments to integers, truth values, colours and alpha. Each helper reads
 * through ArgReal, so a missing argument or a string converts as 0.
 */
#include "script/builtin.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "script/number.h"

namespace ludora {

int ArgInt(const BuiltinCall& c, int i) {
  const double d = RoundHalfEven(ArgReal(c, i));
  // std::clamp returns NaN unchanged and casting NaN to int is undefined, so it is replaced first.
  if (std::isnan(d)) return INT_MIN;
  return static_cast<int>(std::clamp(d, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int64_t ArgInteger(const BuiltinCall& c, int i) {
  constexpr int64_t kLimit = int64_t{1} << 53;
  return RoundClamped(ArgReal(c, i), -kLimit, kLimit);
}

bool ArgBool(const BuiltinCall& c, int i) { return IsTrue(ArgReal(c, i)); }

uint32_t ArgColor(const BuiltinCall& c, int i) {
  return static_cast<uint32_t>(RoundToInt64(ArgReal(c, i))) & 0xFFFFFFu;
}

double ArgAlpha(const BuiltinCall& c, int i) {
  const double a = ArgReal(c, i);
  return std::isnan(a) ? 0.0 : std::clamp(a, 0.0, 1.0);
}

}  // namespace ludora
