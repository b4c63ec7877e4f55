/*
 * Turns shapes into vertex lists and hands them to the render device. The shape functions work out
 * corners or rim points, MakeVertex gives each the current drawing depth, and DrawVertices passes
 * the batch on. Filled shapes go out as triangles or fans and outlines as line strips whose first
 * point is repeated at the end. Ellipses and rounded rectangles share DrawPolygon and the circle
 * precision in the draw state, while arrows, buttons and health bars are put together from the
 * simpler shapes.
 */
#include "graphics/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/colors.h"
#include "graphics/graphics_state.h"
#include "shell/context.h"

namespace ludora {
namespace {

// A far edge on a whole coordinate moves on by 0.01 so that the last row
// and column are covered.
double CoverLast(double v) { return v == std::floor(v) ? v + 0.01 : v; }

// Swaps the two so that a <= b, which lets callers give opposite corners in either order.
void Order(double& a, double& b) {
  if (a > b) std::swap(a, b);
}

struct Point {
  double x, y;
};

// Rim points 0..n of the circle table: cos and sin of 2πi/n.
Point Rim(int i, int n) {
  // Point 0 lies to the right. With y growing downwards, point n/4 is at the bottom, and the
  // corner order in DrawRoundRect relies on this.
  const double a = 2 * std::numbers::pi * i / n;
  return {std::cos(a), std::sin(a)};
}

// An outline is closed here, but a filled fan is not: the caller must repeat the first rim point
// at the end or the last wedge stays open. The centre and its colour play no part in an outline.
void DrawPolygon(GameContext& game, Point centre, const std::vector<Point>& rim, uint32_t centre_color,
                 uint32_t rim_color, bool outline) {
  std::vector<Vertex> v;
  v.reserve(rim.size() + 2);
  if (outline) {
    for (const Point& p : rim) v.push_back(MakeVertex(game, p.x, p.y, rim_color));
    if (!rim.empty()) v.push_back(v.front());
    DrawVertices(game, PrimitiveKind::kLineStrip, v);
    return;
  }
  v.push_back(MakeVertex(game, centre.x, centre.y, centre_color));
  for (const Point& p : rim) v.push_back(MakeVertex(game, p.x, p.y, rim_color));
  DrawVertices(game, PrimitiveKind::kTriangleFan, v);
}

uint32_t Black(double alpha) { return DeviceColor(0, alpha); }

}  // namespace

// Clamping comes first, so the integer division can't give less than 4: 3 becomes 4, 63 becomes 60
// and 100 becomes 64. The multiple of 4 lets DrawRoundRect split the circle into equal quarters.
int ClampCirclePrecision(int n) { return std::clamp(n, 4, 64) / 4 * 4; }

Vertex MakeVertex(GameContext& game, double x, double y, uint32_t color, double u, double v) {
  Vertex out;
  out.x = static_cast<float>(x);
  out.y = static_cast<float>(y);
  out.z = static_cast<float>(game.graphics->draw.depth);
  out.color = color;
  out.u = static_cast<float>(u);
  out.v = static_cast<float>(v);
  return out;
}

void DrawVertices(GameContext& game, PrimitiveKind kind, std::span<const Vertex> vertices, int texture, bool clamp) {
  RenderDevice* device = DeviceOf(game);
  // An empty batch is not sent to the device.
  if (!vertices.empty()) device->Draw(kind, vertices.data(), vertices.size(), texture, clamp);
}

void DrawPoint(GameContext& game, double x, double y, uint32_t color) {
  const Vertex v = MakeVertex(game, x, y, color);
  DrawVertices(game, PrimitiveKind::kPoints, {&v, 1});
}

void DrawLine(GameContext& game, double x1, double y1, double x2, double y2, uint32_t c1, uint32_t c2) {
  const Vertex v[] = {MakeVertex(game, x1, y1, c1), MakeVertex(game, x2, y2, c2)};
  DrawVertices(game, PrimitiveKind::kLines, v);
}

void DrawLineWidth(GameContext& game, double x1, double y1, double x2, double y2, double width, uint32_t c1,
                   uint32_t c2) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  // The direction below divides by the length, so a line of no length, or with infinite or NaN
  // coordinates, is dropped.
  if (length == 0 || !std::isfinite(length)) return;
  // The normal of the line, scaled to half the width. From (0, 0) to (10, 0) with width 4 it is
  // (0, 2), so the band spans y from -2 to 2.
  const double nx = -(y2 - y1) / length * width / 2, ny = (x2 - x1) / length * width / 2;
  const Vertex v[] = {MakeVertex(game, x1 + nx, y1 + ny, c1), MakeVertex(game, x2 + nx, y2 + ny, c2),
                      MakeVertex(game, x2 - nx, y2 - ny, c2), MakeVertex(game, x1 - nx, y1 - ny, c1)};
  DrawVertices(game, PrimitiveKind::kTriangleFan, v);
}

// Colours belong to the corners after ordering, not to the corners as passed in. A far edge at 10
// becomes 10.01, while 10.5 stays. The fifth vertex repeats the first to close the outline; the
// fill uses only the first four.
void DrawRectangle(GameContext& game, double x1, double y1, double x2, double y2, const uint32_t (&c)[4],
                   bool outline) {
  Order(x1, x2);
  Order(y1, y2);
  x2 = CoverLast(x2);
  y2 = CoverLast(y2);
  const Vertex v[] = {MakeVertex(game, x1, y1, c[0]), MakeVertex(game, x2, y1, c[1]), MakeVertex(game, x2, y2, c[2]),
                      MakeVertex(game, x1, y2, c[3]), MakeVertex(game, x1, y1, c[0])};
  if (outline) {
    DrawVertices(game, PrimitiveKind::kLineStrip, v);
  } else {
    DrawVertices(game, PrimitiveKind::kTriangleFan, std::span(v, 4));
  }
}

void DrawTriangle(GameContext& game, double x1, double y1, double x2, double y2, double x3, double y3, uint32_t c1,
                  uint32_t c2, uint32_t c3, bool outline) {
  const Vertex v[] = {MakeVertex(game, x1, y1, c1), MakeVertex(game, x2, y2, c2), MakeVertex(game, x3, y3, c3),
                      MakeVertex(game, x1, y1, c1)};
  if (outline) {
    DrawVertices(game, PrimitiveKind::kLineStrip, v);
  } else {
    DrawVertices(game, PrimitiveKind::kTriangles, std::span(v, 3));
  }
}

void DrawEllipse(GameContext& game, double x1, double y1, double x2, double y2, uint32_t centre, uint32_t rim,
                 bool outline) {
  // Must be at least 1, since a filled ellipse reads the first rim point below.
  const int n = game.graphics->draw.circle_precision;
  const Point c{(x1 + x2) / 2, (y1 + y2) / 2};
  const double rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
  std::vector<Point> points;
  for (int i = 0; i < n; ++i) {
    const Point p = Rim(i, n);
    points.push_back({c.x + rx * p.x, c.y + ry * p.y});
  }
  if (!outline) points.push_back(points.front());
  DrawPolygon(game, c, points, centre, rim, outline);
}

void DrawRoundRect(GameContext& game, double x1, double y1, double x2, double y2, uint32_t edge, uint32_t centre,
                   bool outline) {
  Order(x1, x2);
  Order(y1, y2);
  x2 = CoverLast(x2);
  y2 = CoverLast(y2);
  // Corners never overlap: the radius is at most half of either side.
  const double rx = std::min(10.0, (x2 - x1) / 2), ry = std::min(10.0, (y2 - y1) / 2);
  const int n = game.graphics->draw.circle_precision, quarter = n / 4;
  // The corner centres run bottom-right, bottom-left, top-left, top-right, matching the quarters
  // of rising angle from Rim.
  const Point corners[] = {{x2 - rx, y2 - ry}, {x1 + rx, y2 - ry}, {x1 + rx, y1 + ry}, {x2 - rx, y1 + ry}};
  std::vector<Point> points;
  for (int k = 0; k < 4; ++k) {
    // Both ends of a quarter are included, so a shared angle is used by two neighbouring corners
    // and the straight side runs between those two points. A precision of 24 gives 7 points per
    // corner, 28 in all.
    for (int i = k * quarter; i <= (k + 1) * quarter; ++i) {
      const Point p = Rim(i, n);
      points.push_back({corners[k].x + rx * p.x, corners[k].y + ry * p.y});
    }
  }
  if (!outline) points.push_back(points.front());
  DrawPolygon(game, {(x1 + x2) / 2, (y1 + y2) / 2}, points, centre, edge, outline);
}

void DrawArrow(GameContext& game, double x1, double y1, double x2, double y2, double size, uint32_t color) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length == 0 || !std::isfinite(length)) return;
  DrawLine(game, x1, y1, x2, y2, color, color);
  // The head is never longer than the arrow itself.
  size = std::min(size, length);
  const double dx = (x2 - x1) / length, dy = (y2 - y1) / length;
  // The head's base lies size back from the tip and reaches a third of size to either side. For
  // (0, 0) to (100, 0) with size 12 its corners are (88, 4) and (88, -4).
  const double bx = x2 - dx * size, by = y2 - dy * size, half = size / 3;
  DrawTriangle(game, x2, y2, bx - dy * half, by + dx * half, bx + dy * half, by - dx * half, color, color, color,
               false);
}

void DrawButton(GameContext& game, double x1, double y1, double x2, double y2, bool up, uint32_t fill) {
  const double alpha = game.graphics->draw.alpha;
  const uint32_t light = DeviceColor(0xFFFFFF, alpha), dark = DeviceColor(8421504, alpha);
  const uint32_t top = up ? light : dark, bottom = up ? dark : light;
  // Two triangles cover the whole button, lit at top and left and dark at bottom and right, or the
  // reverse when pressed. The fill drawn over them is 2 units smaller on each side, which leaves
  // the bevel visible.
  DrawTriangle(game, x1, y1, x2, y1, x1, y2, top, top, top, false);
  DrawTriangle(game, x2, y1, x2, y2, x1, y2, bottom, bottom, bottom, false);
  const uint32_t c[4] = {fill, fill, fill, fill};
  DrawRectangle(game, x1 + 2, y1 + 2, x2 - 2, y2 - 2, c, false);
}

void DrawHealthbar(GameContext& game, double x1, double y1, double x2, double y2, double amount, uint32_t back,
                   uint32_t min_color, uint32_t max_color, int direction, bool show_back, bool show_border,
                   double alpha) {
  auto box = [&](double a, double b, double c, double d, uint32_t color, bool outline) {
    const uint32_t k[4] = {color, color, color, color};
    DrawRectangle(game, a, b, c, d, k, outline);
  };
  if (show_back) box(x1, y1, x2, y2, DeviceColor(back, alpha), false);
  if (show_border) box(x1, y1, x2, y2, Black(alpha), true);
  // NaN is replaced first because clamp would let it through to the bar's size.
  amount = std::clamp(std::isnan(amount) ? 0.0 : amount, 0.0, 100.0);
  const double w = amount / 100;
  double bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
  switch (direction) {
    // The bar is anchored right for 1, at the top for 2, at the bottom for 3 and left otherwise.
    // From 0 to 200 at amount 25, direction 1 starts it at 150.
    case 1: bx1 = x2 - (x2 - x1) * w; break;
    case 2: by2 = y1 + (y2 - y1) * w; break;
    case 3: by1 = y2 - (y2 - y1) * w; break;
    default: bx2 = x1 + (x2 - x1) * w; break;
  }
  const uint32_t mid = MergeColor(min_color, max_color, 0.5);
  // The colour blends in two halves that meet in mid at 50; an amount of 75 merges mid and
  // max_color by 0.5.
  const uint32_t color =
      amount > 50 ? MergeColor(mid, max_color, (amount - 50) / 50) : MergeColor(min_color, mid, amount / 50);
  box(bx1, by1, bx2, by2, DeviceColor(color, alpha), false);
  if (show_border) box(bx1, by1, bx2, by2, Black(alpha), true);
}

}  // namespace ludora
