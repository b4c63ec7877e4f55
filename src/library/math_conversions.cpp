// Kind tests and conversions between reals and strings.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "script/messages.h"
#include "library/families.h"
#include "script/number.h"

namespace ludora {

namespace {

// Removes control characters as well as spaces. Without the unsigned cast, bytes from 0x80 up
// could be negative and count as blank.
std::string_view TrimControl(std::string_view s) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Returns `i` unchanged when no digit stands there, which is how ParseDecimal notices an empty
// exponent.
size_t SkipDigits(std::string_view s, size_t i) {
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i;
}

// Optional sign, digits with an optional fraction (at least one digit),
// optional exponent. Nothing else: no "inf", "nan", hex or locale commas.
bool ParseDecimal(std::string_view s, double& out) {
  size_t i = 0;
  bool negative = false;
  // The sign is kept apart and applied at the end, since from_chars does not accept a leading "+".
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t start = i;
  size_t j = SkipDigits(s, i);
  size_t digits = j - i;
  if (j < s.size() && s[j] == '.') {
    const size_t k = SkipDigits(s, j + 1);
    // Leaves out the point itself: for "1.5", j is 1 and k is 3, so one digit is added. A lone "."
    // counts 0 digits and is refused below.
    digits += k - j - 1;
    j = k;
  }
  if (digits == 0) return false;
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    const size_t end = SkipDigits(s, k);
    // An "e" must be followed by digits, so "1e" and "1e+" are refused.
    if (end == k) return false;
    j = end;
  }
  // The whole text has to be used up: "12px" stops at position 2 and is refused.
  if (j != s.size()) return false;
  double value = 0;
  const auto result = std::from_chars(s.data() + start, s.data() + s.size(), value, std::chars_format::general);
  if (result.ptr != s.data() + s.size() && result.ec != std::errc::result_out_of_range) return false;
  if (result.ec == std::errc::result_out_of_range) {
    // Too small reads as (nearly) zero; too large is not a number we can hold.
    value = std::strtod(std::string(s.substr(start)).c_str(), nullptr);
    if (std::isinf(value)) return false;
  }
  out = negative ? -value : value;
  return true;
}

void IsReal(BuiltinCall& c, RValue& r) { r = Arg(c, 0).IsReal() ? 1.0 : 0.0; }
void IsString(BuiltinCall& c, RValue& r) { r = Arg(c, 0).IsString() ? 1.0 : 0.0; }

void Real(BuiltinCall& c, RValue& r) {
  const RValue& x = Arg(c, 0);
  if (x.IsReal()) {
    r = x;
    return;
  }
  const std::string_view text = TrimControl(x.Text());
  // Empty or blank text is no error; the result keeps the value it had on entry.
  if (text.empty()) return;
  double value;
  if (!ParseDecimal(text, value)) {
    ReportRunError(c, msg::kRealError);
    return;
  }
  r = value;
}

void String(BuiltinCall& c, RValue& r) {
  const RValue& x = Arg(c, 0);
  r = x.IsString() ? x : RValue(RealToString(x.Real()));
}

void StringFormat(BuiltinCall& c, RValue& r) {
  const RValue& x = Arg(c, 0);
  if (x.IsString()) {
    r = x;
    return;
  }
  // Keeping the amounts between 0 and 2^30 makes sure the cast to int cannot overflow.
  auto amount = [&c](int i) { return static_cast<int>(RoundClamped(ArgReal(c, i), 0, 1 << 30)); };
  r = RValue(FormatFixed(x.Real(), amount(1), amount(2)));
}

void Chr(BuiltinCall& c, RValue& r) {
  // Only the low 8 bits count, so 321 gives the same byte as 65.
  const char byte = static_cast<char>(static_cast<uint8_t>(RoundToInt64(ArgReal(c, 0))));
  // The explicit length keeps byte 0 as a string of one character instead of an empty one.
  r = RValue(std::string_view(&byte, 1));
}

void Ord(BuiltinCall& c, RValue& r) {
  const std::string_view s = ArgText(c, 0);
  // Goes through uint8_t so that bytes from 0x80 up give 128 to 255, not negative numbers. Only
  // the first byte is looked at.
  r = s.empty() ? 0.0 : static_cast<double>(static_cast<uint8_t>(s[0]));
}

constexpr BuiltinFunction kFunctions[] = {
    {"is_real", 1, IsReal}, {"is_string", 1, IsString},         {"real", 1, Real}, {"string", 1, String},
    {"string_format", 3, StringFormat}, {"chr", 1, Chr}, {"ord", 1, Ord},
};

}  // namespace

BuiltinFamily MathConversionFunctions() { return kFunctions; }

}  // namespace ludora
