// Distances and directions between points. Directions are degrees,
// counter-clockwise, with y growing downwards as on the screen.
#include <cmath>

#include "base/geometry.h"
#include "library/families.h"

namespace ludora {

namespace {

void PointDistance(BuiltinCall& c, RValue& r) {
  const double dx = ArgReal(c, 2) - ArgReal(c, 0);
  const double dy = ArgReal(c, 3) - ArgReal(c, 1);
  r = std::sqrt(dx * dx + dy * dy);
}

void PointDirection(BuiltinCall& c, RValue& r) {
  const double dx = ArgReal(c, 2) - ArgReal(c, 0);
  const double dy = ArgReal(c, 3) - ArgReal(c, 1);
  if (dx == 0) {
    r = dy > 0 ? 270.0 : (dy == 0 ? 0.0 : 90.0);
    return;
  }
  const double angle = Degrees(std::atan2(dy, dx));
  double direction = angle > 0 ? 360 - angle : -angle;
  if (direction >= 360) direction = 0;  // a tiny positive angle rounds 360 - angle up to 360
  r = direction + 0.0;                  // never -0
}

// Results within 0.0001 of a whole number are snapped to it, so that
// lengthdir_x(10, 90) is exactly 0.
double Snap(double v) {
  const double whole = std::nearbyint(v);
  return std::fabs(v - whole) < 0.0001 ? whole + 0.0 : v;
}

void LengthdirX(BuiltinCall& c, RValue& r) { r = Snap(std::cos(Radians(ArgReal(c, 1))) * ArgReal(c, 0)); }
void LengthdirY(BuiltinCall& c, RValue& r) { r = Snap(-std::sin(Radians(ArgReal(c, 1))) * ArgReal(c, 0)); }

constexpr BuiltinFunction kFunctions[] = {
    {"point_distance", 4, PointDistance},
    {"point_direction", 4, PointDirection},
    {"lengthdir_x", 2, LengthdirX},
    {"lengthdir_y", 2, LengthdirY},
};

}  // namespace

BuiltinFamily MathPointFunctions() { return kFunctions; }

}  // namespace ludora
