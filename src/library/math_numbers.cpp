// Number functions: rounding, roots, logarithms, trigonometry, powers and
// the functions over argument lists (min, max, mean, median, choose).
#include <cmath>

#include "base/geometry.h"
#include "script/messages.h"
#include "library/families.h"
#include "library/random.h"
#include "script/number.h"
#include "script/operators.h"

namespace ludora {

namespace {

// Reports `message` when `value` is not finite (the host's overflow and
// invalid-operation faults); the result then stays 0.
void SetChecked(BuiltinCall& c, RValue& r, double value, msg::Id message) {
  // One isfinite test covers infinities and NaN alike. For example, exp(1000) overflows to
  // infinity, so the message is reported and r is not assigned.
  if (!std::isfinite(value)) {
    ReportRunError(c, message);
    return;
  }
  r = value;
}

void Abs(BuiltinCall& c, RValue& r) { r = std::fabs(ArgReal(c, 0)); }
void Round(BuiltinCall& c, RValue& r) { r = RoundHalfEven(ArgReal(c, 0)); }
// floor and ceil are 32-bit: larger results wrap to their low 32 bits.
void Floor(BuiltinCall& c, RValue& r) { r = static_cast<double>(WrapToInt32(std::floor(ArgReal(c, 0)))); }
void Ceil(BuiltinCall& c, RValue& r) { r = static_cast<double>(WrapToInt32(std::ceil(ArgReal(c, 0)))); }

void Sign(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0);
  // The zero band is open at both ends: exactly -kCompareEpsilon gives -1 and exactly
  // +kCompareEpsilon gives 1. NaN fails both comparisons and so gives 1.
  r = x <= -kCompareEpsilon ? -1.0 : (x < kCompareEpsilon ? 0.0 : 1.0);
}

void Frac(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0);
  // Truncation goes towards zero, so the fraction keeps the sign of x: -2.75 - (-2) is -0.75.
  r = x - std::trunc(x);
}

void Sqrt(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0);
  if (x < 0) {
    ReportRunError(c, msg::kSqrtNegative);
    return;
  }
  r = std::sqrt(x);
}

void Sqr(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0);
  r = x * x;
}

void Exp(BuiltinCall& c, RValue& r) { SetChecked(c, r, std::exp(ArgReal(c, 0)), msg::kExpError); }

// F is a template argument, so the three logarithms share one domain check and one message path,
// each reporting under its own id.
template <double (*F)(double)>
void Logarithm(BuiltinCall& c, RValue& r, msg::Id message) {
  const double x = ArgReal(c, 0);
  // Written as a negation so that NaN, for which each comparison is false, is reported too.
  if (!(x > 0)) {
    ReportRunError(c, message);
    return;
  }
  SetChecked(c, r, F(x), message);
}

// std::log and its relatives are overloaded; these wrappers give each a single double(double)
// signature that can serve as the template argument F.
double Ln(double x) { return std::log(x); }
double Lg2(double x) { return std::log2(x); }
double Lg10(double x) { return std::log10(x); }
void LnF(BuiltinCall& c, RValue& r) { Logarithm<Ln>(c, r, msg::kLnError); }
void Log2F(BuiltinCall& c, RValue& r) { Logarithm<Lg2>(c, r, msg::kLog2Error); }
void Log10F(BuiltinCall& c, RValue& r) { Logarithm<Lg10>(c, r, msg::kLog10Error); }

void Logn(BuiltinCall& c, RValue& r) {
  const double n = ArgReal(c, 0);
  const double x = ArgReal(c, 1);
  // Argument 0 is the base and argument 1 the number: logn(2, 8) is 3 / 1 = 3. Base 1 is refused
  // because its logarithm is 0 and would be the divisor below.
  if (!(n > 0) || !(x > 0) || n == 1) {
    ReportRunError(c, msg::kLognError);
    return;
  }
  SetChecked(c, r, std::log2(x) / std::log2(n), msg::kLognError);
}

void Sin(BuiltinCall& c, RValue& r) { r = std::sin(ArgReal(c, 0)); }
void Cos(BuiltinCall& c, RValue& r) { r = std::cos(ArgReal(c, 0)); }
void Tan(BuiltinCall& c, RValue& r) { r = std::tan(ArgReal(c, 0)); }

void Arcsin(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0);
  // The negated test also refuses NaN. Past it, neither factor under the square root below can be
  // negative.
  if (!(std::fabs(x) <= 1)) {
    ReportRunError(c, msg::kArcsinError);
    return;
  }
  // The cosine is computed as (1 + x) * (1 - x) because 1 - x * x loses digits when x is close to
  // 1 or -1. At x = 1 this is atan2(1, 0), a quarter turn in radians.
  r = std::atan2(x, std::sqrt((1 + x) * (1 - x)));
}

void Arccos(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0);
  if (!(std::fabs(x) <= 1)) {
    ReportRunError(c, msg::kArccosError);
    return;
  }
  // The same two sides as in Arcsin, swapped. atan2 takes the sign of x into account, so x = -1
  // gives atan2(0, -1), which is pi.
  r = std::atan2(std::sqrt((1 + x) * (1 - x)), x);
}

void Arctan(BuiltinCall& c, RValue& r) { SetChecked(c, r, std::atan2(ArgReal(c, 0), 1.0), msg::kArctanError); }
void Arctan2(BuiltinCall& c, RValue& r) {
  SetChecked(c, r, std::atan2(ArgReal(c, 0), ArgReal(c, 1)), msg::kArctan2Error);
}
void DegToRad(BuiltinCall& c, RValue& r) { r = Radians(ArgReal(c, 0)); }
void RadToDeg(BuiltinCall& c, RValue& r) { r = Degrees(ArgReal(c, 0)); }

// x^n for a whole n: plain repeated multiplication for ordinary exponents so
// results keep their exact bits; squaring beyond, so no exponent can hang.
double WholePower(double x, int64_t n) {
  constexpr int64_t kRepeatLimit = 1024;
  // The negation cannot overflow because Power passes only exponents in the 32-bit range.
  const uint64_t count = n < 0 ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
  double result = 1;
  if (count <= kRepeatLimit) {
    for (uint64_t i = 0; i < count; ++i) result *= x;
  } else {
    double base = x;
    // Each bit of the count decides whether the current square is multiplied in. For 1025, bits 0
    // and 10 are set, so the result is x times x^1024 after eleven rounds. The squaring in the
    // last round may overflow, but its value is not used.
    for (uint64_t k = count; k > 0; k >>= 1) {
      if (k & 1) result *= base;
      base *= base;
    }
  }
  // The reciprocal is taken once, at the end: 2^-3 is 1 / 8. If the product overflowed, 1 /
  // infinity gives 0, so 10^-400 is 0 and not an error; if it underflowed to 0, the result is
  // infinite and Power reports it.
  return n < 0 ? 1 / result : result;
}

void Power(BuiltinCall& c, RValue& r) {
  const double x = ArgReal(c, 0);
  const double n = ArgReal(c, 1);
  // Tested before the zero base, so 0^0 is 1.
  if (n == 0) {
    r = 1.0;
    return;
  }
  if (x == 0 && n > 0) {
    r = 0.0;
    return;
  }
  // Only a negative exponent is left for a zero base here, which would mean dividing by zero.
  if (x == 0) {
    ReportRunError(c, msg::kPowerError);
    return;
  }
  // Whole exponents go to WholePower, which also handles negative bases: (-2)^3 is -8. The range
  // test comes before the cast, since converting a double too large for int64_t is undefined.
  if (n == std::trunc(n) && n >= -2147483648.0 && n <= 2147483647.0) {
    SetChecked(c, r, WholePower(x, static_cast<int64_t>(n)), msg::kPowerError);
    return;
  }
  // A negative base has no real logarithm. Fractional exponents end here, and so do whole ones
  // outside the 32-bit range.
  if (x < 0) {
    ReportRunError(c, msg::kPowerError);
    return;
  }
  SetChecked(c, r, std::exp(n * std::log(x)), msg::kPowerError);
}

// Strings compare by their bytes; any other pair by the real fields.
bool Less(const RValue& a, const RValue& b) {
  if (a.IsString() && b.IsString()) return CompareText(a.Text(), b.Text()) < 0;
  return a.Real() < b.Real();
}

void Extreme(BuiltinCall& c, RValue& r, bool want_max) {
  if (c.argc == 0) return;
  // Points at the leading argument instead of copying it, so strings and numbers are handled alike
  // and just the winner is assigned to r. Less is strict, so among equal arguments the first one
  // stays.
  const RValue* best = &c.args[0];
  for (int i = 1; i < c.argc; ++i)
    if (want_max ? Less(*best, c.args[i]) : Less(c.args[i], *best)) best = &c.args[i];
  r = *best;
}

void Min(BuiltinCall& c, RValue& r) { Extreme(c, r, false); }
void Max(BuiltinCall& c, RValue& r) { Extreme(c, r, true); }

void Mean(BuiltinCall& c, RValue& r) {
  // Guards the division by argc; without arguments r is left as it came in.
  if (c.argc == 0) return;
  double sum = 0;
  for (int i = 0; i < c.argc; ++i) sum += c.args[i].Real();
  r = sum / c.argc;
}

// The first argument with fewer than n/2 arguments below it and at least n/2
// at or below it: the lower middle value for an even count.
void Median(BuiltinCall& c, RValue& r) {
  // Kept as a real so that odd counts work: for 1, 2, 3 it is 1.5, and the value 2 has one
  // argument below it and two at or below it. For 1, 2, 3, 4 it is 2, and again 2 is chosen.
  const double half = c.argc / 2.0;
  for (int i = 0; i < c.argc; ++i) {
    const double m = c.args[i].Real();
    int below = 0, at_or_below = 0;
    // Counting against all arguments avoids a sorted copy and copes with duplicates: for 5, 5, 1
    // the first 5 has one below and three at or below.
    for (int j = 0; j < c.argc; ++j) {
      const double v = c.args[j].Real();
      below += v < m;
      at_or_below += v <= m;
    }
    if (below < half && at_or_below >= half) {
      r = m;
      return;
    }
  }
}

void Choose(BuiltinCall& c, RValue& r) {
  if (c.argc == 0) return;
  // Advances the game's shared seed by one step even for a single argument. The early return above
  // leaves the seed alone.
  r = c.args[RandomBelow(c.game, static_cast<uint32_t>(c.argc))];
}

// Handlers with a fixed count index their arguments directly, so the count here must cover the
// highest index they read. Those taking any number go by argc, which is why min3 and max3 can
// reuse Min and Max.
constexpr BuiltinFunction kFunctions[] = {
    {"abs", 1, Abs},         {"round", 1, Round},       {"floor", 1, Floor},       {"ceil", 1, Ceil},
    {"sign", 1, Sign},       {"frac", 1, Frac},         {"sqrt", 1, Sqrt},         {"sqr", 1, Sqr},
    {"exp", 1, Exp},         {"ln", 1, LnF},            {"log2", 1, Log2F},        {"log10", 1, Log10F},
    {"logn", 2, Logn},       {"sin", 1, Sin},           {"cos", 1, Cos},           {"tan", 1, Tan},
    {"arcsin", 1, Arcsin},   {"arccos", 1, Arccos},     {"arctan", 1, Arctan},     {"arctan2", 2, Arctan2},
    {"degtorad", 1, DegToRad}, {"radtodeg", 1, RadToDeg}, {"power", 2, Power},
    {"min", kAnyArgumentCount, Min},   {"max", kAnyArgumentCount, Max},
    {"min3", 3, Min},        {"max3", 3, Max},
    {"mean", kAnyArgumentCount, Mean}, {"median", kAnyArgumentCount, Median},
    {"choose", kAnyArgumentCount, Choose},
};

}  // namespace

BuiltinFamily MathNumberFunctions() { return kFunctions; }

}  // namespace ludora
