#include "script/number.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ludora {

namespace {

constexpr int kMaxDecimals = 100;         // beyond this every digit would be a padding zero
constexpr int kMaxFormatWidth = 1 << 20;  // keeps string_format from allocating without bound

// "-0.00" reads as a fault to players: a value that rounds to zero has no sign.
void DropSignOfZero(std::string& text) {
  if (text.empty() || text[0] != '-') return;
  if (text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
}

// Decimal exponent of |d| after rounding to `significant` digits, and those digits.
int RoundedExponent(double magnitude, int significant, std::string* digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, magnitude);
  const char* e = std::strchr(buf, 'e');
  if (digits != nullptr) {
    digits->clear();
    for (const char* p = buf; p < e; ++p)
      if (*p != '.') digits->push_back(*p);
  }
  return std::atoi(e + 1);
}

// Fixed notation with exactly `decimals` decimals, the value rounded once at
// whichever is tighter: the decimals or `significant` significant digits.
std::string FixedText(double d, int decimals, int significant) {
  if (!std::isfinite(d)) return "ERROR";
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  std::string digits;
  const int exponent = d == 0 ? 0 : RoundedExponent(std::fabs(d), significant, &digits);
  const int allowed = significant - (exponent + 1);
  std::string text;
  if (allowed >= 0) {
    const int shown = std::min(allowed, decimals);
    const int size = std::snprintf(nullptr, 0, "%.*f", shown, d);
    text.resize(static_cast<size_t>(size) + 1);
    std::snprintf(text.data(), text.size(), "%.*f", shown, d);
    text.pop_back();
    if (shown < decimals) {
      if (shown == 0) text.push_back('.');
      text.append(static_cast<size_t>(decimals - shown), '0');
    }
  } else {
    // Rounding falls inside the whole part: the significant digits, then zeros.
    if (d < 0) text.push_back('-');
    text += digits;
    text.append(static_cast<size_t>(exponent + 1 - significant), '0');
    if (decimals > 0) {
      text.push_back('.');
      text.append(static_cast<size_t>(decimals), '0');
    }
  }
  DropSignOfZero(text);
  return text;
}

}  // namespace

std::string RealToString(double d) {
  if (!std::isfinite(d)) return "ERROR";
  if (d == std::nearbyint(d)) {
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0)
      return std::to_string(static_cast<long long>(ToInt64(d)));
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
  }
  return FixedText(d, 2, 10);
}

std::string FormatFixed(double d, int width, int decimals) {
  std::string text = FixedText(d, decimals, 18);
  width = std::min(width, kMaxFormatWidth);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace ludora
