// Angles. Games give angles in degrees, counter-clockwise with y growing
// downwards, so a direction d moves by (cos d, -sin d). The conversions are
// written as x * pi / 180 and x * 180 / pi, the forms every caller used
// before they shared them: the bits of drawn, moved and stored values stay
// what they were.
#pragma once

#include <numbers>

namespace ludora {

inline constexpr double kPi = std::numbers::pi;

constexpr double Radians(double degrees) { return degrees * kPi / 180; }
constexpr double Degrees(double radians) { return radians * 180 / kPi; }

// sin d and cos d for d in degrees, exactly 0, 1 or -1 at whole multiples
// of 90, so that axis-aligned motions stay free of rounding noise.
double SinDegrees(double degrees);
double CosDegrees(double degrees);

}  // namespace ludora
