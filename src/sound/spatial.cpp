#include "sound/spatial.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "sound/levels.h"

namespace ludora {
namespace {

constexpr double kSpeedOfSound = 343.0;  // units per second: one unit is a metre
constexpr float kFarSideCut = 0.7f;      // a sound at the side keeps 30% on the far side

double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Placements reach 1e300 and beyond; lengths and directions are taken on
// scaled vectors so that squares never overflow into inf / inf.
double Largest(const Vector3& a) { return std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)}); }
Vector3 Scaled(const Vector3& a, double by) { return {a.x / by, a.y / by, a.z / by}; }
double Length(const Vector3& a) {
  const double m = Largest(a);
  if (m == 0 || !std::isfinite(m)) return m;
  return m * std::sqrt(Dot(Scaled(a, m), Scaled(a, m)));
}
// The vector of length 1 the same way (a zero vector stays zero).
Vector3 Direction(const Vector3& a) {
  const double m = Largest(a);
  if (m == 0 || !std::isfinite(m)) return {};
  const Vector3 b = Scaled(a, m);
  return Scaled(b, std::sqrt(Dot(b, b)));
}

}  // namespace

double DistanceGain(const Spatial3D& s) {
  const double distance = Length(s.position);
  const double near = std::max(0.0, s.min_distance);
  if (distance <= near) return 1;
  const double far = std::max(near, s.max_distance);
  return near / std::min(distance, far);
}

double ConeHundredths(const Spatial3D& s) {
  const Vector3 to_sound = Direction(s.position), facing = Direction(s.cone_direction);
  if (Dot(to_sound, to_sound) == 0 || Dot(facing, facing) == 0) return 0;
  // The angle between where the sound points and the way to the listener.
  const double cosine = -Dot(facing, to_sound);
  const double angle = Degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
  const double inside = std::clamp(s.inside_angle, 0, 360) / 2.0;
  const double outside = std::max(inside, std::clamp(s.outside_angle, 0, 360) / 2.0);
  if (angle <= inside) return 0;
  if (angle >= outside) return s.outside_hundredths;
  return s.outside_hundredths * (angle - inside) / (outside - inside);
}

Placement Place(const Spatial3D& s) {
  Placement p;
  const double level = DistanceGain(s) * GainOfHundredths(ConeHundredths(s));
  const double across = std::hypot(s.position.x, s.position.z);
  const auto side = static_cast<float>(across > 0 ? s.position.x / across : 0);
  p.left = static_cast<float>(level) * (side > 0 ? 1 - kFarSideCut * side : 1);
  p.right = static_cast<float>(level) * (side < 0 ? 1 + kFarSideCut * side : 1);
  const Vector3 to_sound = Direction(s.position);
  // Moving away (positive) lowers the pitch; a speed too large to have a
  // direction (inf - inf) leaves it alone.
  const double away = Dot(s.velocity, to_sound);
  if (!std::isnan(away)) p.rate = std::clamp(kSpeedOfSound / std::max(kSpeedOfSound + away, 1.0), 0.25, 4.0);
  if (!std::isfinite(p.left) || !std::isfinite(p.right)) p.left = p.right = 0;
  return p;
}

}  // namespace ludora
