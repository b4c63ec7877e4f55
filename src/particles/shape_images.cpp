#include "particles/shape_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/geometry.h"

namespace ludora {
namespace {

constexpr double kCentre = kShapeSize / 2.0;  // shapes are drawn about their middle

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// 1 inside the edge, falling to 0 over one pixel: antialiased edges.
double Edge(double distance_inside) { return Clamp01(distance_inside + 0.5); }

// A smooth value noise of our own, repeatable: a hash of the lattice
// corners mixed bilinearly with an ease curve.
double Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double Noise(double x, double y, int seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = Hash(ix, iy, seed) * (1 - sx) + Hash(ix + 1, iy, seed) * sx;
  const double bottom = Hash(ix, iy + 1, seed) * (1 - sx) + Hash(ix + 1, iy + 1, seed) * sx;
  return top * (1 - sy) + bottom * sy;
}
// Three octaves, 0..1.
double Turbulence(double x, double y, int seed) {
  return (Noise(x / 8, y / 8, seed) * 4 + Noise(x / 4, y / 4, seed + 1) * 2 + Noise(x / 2, y / 2, seed + 2)) / 7;
}

// The distance from (px, py) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A regular star of `points` points: inside when the polar radius is below
// the outline between the outer and inner radius.
double Star(double dx, double dy, int points, double outer, double inner) {
  const double r = std::hypot(dx, dy);
  const double sector = 2 * kPi / points;
  double a = std::atan2(-dy, dx) - kPi / 2;  // a point upwards
  a = std::fmod(std::fmod(a, sector) + sector, sector);
  const double t = std::abs(a - sector / 2) / (sector / 2);  // 1 at a point, 0 between
  const double outline = inner + (outer - inner) * t * t;
  return Edge(outline - r);
}

double Snowflake(double dx, double dy) {
  double best = 1e9;
  for (int arm = 0; arm < 6; ++arm) {
    const double a = arm * kPi / 3;
    const double ex = std::cos(a) * 14, ey = std::sin(a) * 14;
    best = std::min(best, SegmentDistance(dx, dy, 0, 0, ex, ey));
    for (double along : {0.45, 0.72}) {
      const double bx = std::cos(a) * 14 * along, by = std::sin(a) * 14 * along;
      const double twig = 14 * (1 - along) * 0.6;
      for (double side : {-1.0, 1.0}) {
        const double b = a + side * kPi / 4;
        best = std::min(best, SegmentDistance(dx, dy, bx, by, bx + std::cos(b) * twig, by + std::sin(b) * twig));
      }
    }
  }
  return Edge(1.1 - best);
}

// The coverage of shape `shape` at the pixel centre (dx, dy) from the middle.
double Coverage(int shape, double dx, double dy, double x, double y) {
  const double r = std::hypot(dx, dy);
  switch (shape) {
    case 0: return std::abs(dx) < 1 && std::abs(dy) < 1 ? 1 : 0;  // the one pixel at the middle
    case 1: return Edge(15 - r);
    case 2: return std::abs(dx) < 15 && std::abs(dy) < 15 ? 1 : 0;
    case 3: return Edge(1.5 - std::abs(dy)) * Edge(15 - std::abs(dx));
    case 4: return Star(dx, dy, 5, 15, 6);
    case 5: return Edge(1.2 - std::abs(r - 13.5));
    case 6: return std::pow(Clamp01(1 - std::abs(r - 11) / 4.5), 1.5);
    case 7: return std::sqrt(Clamp01(1 - (r / 15.5) * (r / 15.5)));  // a ball, densest at the middle
    case 8: {
      const double glow = std::exp(-r * r / 45);
      const double rays = std::exp(-std::abs(dx * dy) / 3) * Clamp01(1 - r / 15.5);
      return Clamp01(glow + rays * 0.35);
    }
    case 9: {
      const double ray_x = std::exp(-dy * dy / 0.8) * Clamp01(1 - std::abs(dx) / 15.5);
      const double ray_y = std::exp(-dx * dx / 0.8) * Clamp01(1 - std::abs(dy) / 15.5);
      return Clamp01(std::max(ray_x, ray_y) + std::exp(-r * r / 6));
    }
    case 10: {
      const double body = Clamp01(1 - r / 15) * 1.6;
      return Clamp01(body * (0.45 + 0.75 * Turbulence(x, y, 10))) * Edge(15 - r);
    }
    case 11: return Clamp01((1 - r / 15.5) * 1.4 * (0.35 + 0.8 * Turbulence(x, y, 20)));
    case 12: return Clamp01((1 - r / 15.5) * (0.25 + 0.6 * Turbulence(x * 1.5, y * 1.5, 30)));
    case 13: return Snowflake(dx, dy);
    default: return 0;
  }
}

}  // namespace

TBitmap32 ShapeImage(int shape) {
  TBitmap32 image;
  if (shape < 0 || shape > 13) return image;
  image.Resize(kShapeSize, kShapeSize);
  for (int y = 0; y < kShapeSize; ++y) {
    for (int x = 0; x < kShapeSize; ++x) {
      // Pixel (16, 16) is the middle, where the particle's position lands.
      const double a = Clamp01(Coverage(shape, x - kCentre, y - kCentre, x, y));
      uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  return image;
}

}  // namespace ludora
