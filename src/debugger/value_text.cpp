#include "debugger/value_text.h"

#include <cmath>
#include <cstdio>

namespace ludora {
namespace {

constexpr double kTolerance = 1e-12;
// From here on a real has no fraction worth showing and its integer form
// would be a long row of digits.
constexpr double kExponentFrom = 1e15;

std::string Printed(const char* format, int decimals, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, decimals, v);
  return buffer;
}

bool HoldsWithin(double v, double scale) {
  const double scaled = v * scale;
  return std::fabs(scaled - std::round(scaled)) < kTolerance;
}

// Digits before the point of a real below kExponentFrom (0 for |v| < 1).
int IntegerDigits(double v) {
  int digits = 0;
  for (double a = std::fabs(v); a >= 1 && digits < 16; a /= 10) ++digits;
  return digits;
}

std::string RealText(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (std::fabs(v) >= kExponentFrom) return Printed("%.*g", 10, v);
  if (HoldsWithin(v, 1)) {
    std::string text = Printed("%.*f", 0, std::round(v));
    return text == "-0" ? "0" : text;
  }
  for (int decimals = 2; decimals <= 8; decimals += 2)
    if (HoldsWithin(v, std::pow(10.0, decimals))) return Printed("%.*f", decimals, v);
  const int decimals = IntegerDigits(v) >= 10 ? 0 : 10 - IntegerDigits(v);
  return Printed("%.*f", decimals, v);
}

}  // namespace

std::string WatchValueText(const RValue& value) {
  return value.IsString() ? value.TextCopy() : RealText(value.Real());
}

std::string VariableLine(std::string_view name, const RValue& value) {
  std::string line(name);
  line += ':';
  if (line.size() < 20) line.resize(20, ' ');
  line += WatchValueText(value);
  std::erase(line, '\0');
  line += "\r\n";
  return line;
}

std::string InstanceLine(int id, std::string_view object_name, std::string_view sprite_name) {
  // Right-aligned in 14 columns like "%14s": longer names are not cut.
  auto padded = [](std::string_view text) {
    std::string out(text.size() < 14 ? 14 - text.size() : 0, ' ');
    return out.append(text);
  };
  char id_text[16];
  std::snprintf(id_text, sizeof id_text, "%6d", id);
  return std::string(id_text) + ' ' + padded(object_name) + ' ' + padded(sprite_name) + "\r\n";
}

}  // namespace ludora
