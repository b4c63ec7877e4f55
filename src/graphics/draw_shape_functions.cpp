// Points, lines, rectangles, triangles, ellipses and the composite shapes,
// in the drawing colour or with colours per vertex.
#include <vector>

#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/shapes.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Joins the drawing colour and alpha into the one packed colour that vertices carry. It is read at
// the call, so later changes do not affect shapes already drawn.
uint32_t Current(BuiltinCall& c) { return c.game.graphics->draw.DeviceColor(); }
// A colour argument with the drawing alpha.
uint32_t ColorArg(BuiltinCall& c, int i) { return DeviceColor(ArgColor(c, i), c.game.graphics->draw.alpha); }
double R(BuiltinCall& c, int i) { return ArgReal(c, i); }

void Point(BuiltinCall& c, RValue&) { DrawPoint(c.game, R(c, 0), R(c, 1), Current(c)); }
void PointColor(BuiltinCall& c, RValue&) { DrawPoint(c.game, R(c, 0), R(c, 1), ColorArg(c, 2)); }

// The drawing functions take a colour for each end, so the plain form passes the same one twice
// and the coloured form reads two from the script.
void Line(BuiltinCall& c, RValue&) { DrawLine(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), Current(c), Current(c)); }
void LineColor(BuiltinCall& c, RValue&) {
  DrawLine(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), ColorArg(c, 4), ColorArg(c, 5));
}
void LineWidth(BuiltinCall& c, RValue&) {
  DrawLineWidth(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), R(c, 4), Current(c), Current(c));
}
void LineWidthColor(BuiltinCall& c, RValue&) {
  DrawLineWidth(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), R(c, 4), ColorArg(c, 5), ColorArg(c, 6));
}

void Rectangle(BuiltinCall& c, RValue&) {
  // One packed colour fills all four corners, which lets the plain and coloured forms share
  // DrawRectangle.
  const uint32_t k = Current(c);
  const uint32_t colors[4] = {k, k, k, k};
  DrawRectangle(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), colors, ArgBool(c, 4));
}
void RectangleColor(BuiltinCall& c, RValue&) {
  // Arguments 4 to 7 each colour one corner and all take the drawing alpha, since the script gives
  // no alpha of its own here. The flag moves from index 4 to 8 behind them.
  const uint32_t colors[4] = {ColorArg(c, 4), ColorArg(c, 5), ColorArg(c, 6), ColorArg(c, 7)};
  DrawRectangle(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), colors, ArgBool(c, 8));
}

// Two colours are enough for the curved shapes: the plain form repeats the current one, and the
// coloured form reads arguments 4 and 5.
void RoundRect(BuiltinCall& c, RValue&) {
  DrawRoundRect(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), Current(c), Current(c), ArgBool(c, 4));
}
void RoundRectColor(BuiltinCall& c, RValue&) {
  DrawRoundRect(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), ColorArg(c, 4), ColorArg(c, 5), ArgBool(c, 6));
}

void Triangle(BuiltinCall& c, RValue&) {
  const uint32_t k = Current(c);
  DrawTriangle(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), R(c, 4), R(c, 5), k, k, k, ArgBool(c, 6));
}
// Six coordinates, three vertex colours and the flag make the ten arguments that the table
// declares.
void TriangleColor(BuiltinCall& c, RValue&) {
  DrawTriangle(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), R(c, 4), R(c, 5), ColorArg(c, 6), ColorArg(c, 7),
               ColorArg(c, 8), ArgBool(c, 9));
}

void Circle(BuiltinCall& c, RValue&) {
  const double x = R(c, 0), y = R(c, 1), r = R(c, 2);
  // A circle is drawn as the ellipse in its bounding box: centre (100, 50) with radius 20 becomes
  // (80, 30) to (120, 70).
  DrawEllipse(c.game, x - r, y - r, x + r, y + r, Current(c), Current(c), ArgBool(c, 3));
}
void CircleColor(BuiltinCall& c, RValue&) {
  const double x = R(c, 0), y = R(c, 1), r = R(c, 2);
  DrawEllipse(c.game, x - r, y - r, x + r, y + r, ColorArg(c, 3), ColorArg(c, 4), ArgBool(c, 5));
}
void Ellipse(BuiltinCall& c, RValue&) {
  DrawEllipse(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), Current(c), Current(c), ArgBool(c, 4));
}
void EllipseColor(BuiltinCall& c, RValue&) {
  DrawEllipse(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), ColorArg(c, 4), ColorArg(c, 5), ArgBool(c, 6));
}

void Arrow(BuiltinCall& c, RValue&) { DrawArrow(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), R(c, 4), Current(c)); }
void Button(BuiltinCall& c, RValue&) {
  DrawButton(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), ArgBool(c, 4), Current(c));
}
// Unlike the other shapes, the three colours go in without alpha, so the drawing alpha has to
// travel separately as the last argument.
void Healthbar(BuiltinCall& c, RValue&) {
  DrawHealthbar(c.game, R(c, 0), R(c, 1), R(c, 2), R(c, 3), R(c, 4), ArgColor(c, 5), ArgColor(c, 6),
                ArgColor(c, 7), ArgInt(c, 8), ArgBool(c, 9), ArgBool(c, 10), c.game.graphics->draw.alpha);
}

// The path's points joined by straight lines (closed paths back to the
// start); relative drawing puts the first point at (x, y).
void Path(BuiltinCall& c, RValue&) {
  const CPath* path = ArgResource(c, 0, c.game.res.paths, msg::kDrawNonExistingPath);
  // An existing path may have no points, and front() below needs at least one.
  if (path == nullptr || path->points.empty()) return;
  const bool absolute = ArgBool(c, 3);
  // The offset moves the first point onto (x, y). With a first point of (10, 20) drawn at (100,
  // 100) the offset is (90, 80), so a point at (30, 20) lands on (120, 100). Absolute drawing
  // ignores x and y.
  const double dx = absolute ? 0 : R(c, 1) - path->points.front().x;
  const double dy = absolute ? 0 : R(c, 2) - path->points.front().y;
  const uint32_t k = Current(c);
  std::vector<Vertex> v;
  for (const PathPoint& p : path->points) v.push_back(MakeVertex(c.game, p.x + dx, p.y + dy, k));
  // A line strip does not close itself, so the first vertex is repeated at the end. With only two
  // points the way back would retrace the same line, hence the size test.
  if (path->closed && v.size() > 2) v.push_back(v.front());
  DrawVertices(c.game, PrimitiveKind::kLineStrip, v);
}

// Argument counts must agree with the fixed indices used in the handlers; adding an argument
// before a flag shifts the flag's index as well.
constexpr BuiltinFunction kFunctions[] = {
    {"draw_point", 2, Point},
    {"draw_line", 4, Line},
    {"draw_line_width", 5, LineWidth},
    {"draw_rectangle", 5, Rectangle},
    {"draw_roundrect", 5, RoundRect},
    {"draw_triangle", 7, Triangle},
    {"draw_circle", 4, Circle},
    {"draw_ellipse", 5, Ellipse},
    {"draw_arrow", 5, Arrow},
    {"draw_button", 5, Button},
    {"draw_healthbar", 11, Healthbar},
    {"draw_path", 4, Path},
    {"draw_point_color", 3, PointColor},
    {"draw_line_color", 6, LineColor},
    {"draw_line_width_color", 7, LineWidthColor},
    {"draw_rectangle_color", 9, RectangleColor},
    {"draw_roundrect_color", 7, RoundRectColor},
    {"draw_triangle_color", 10, TriangleColor},
    {"draw_circle_color", 6, CircleColor},
    {"draw_ellipse_color", 7, EllipseColor},
};

}  // namespace

BuiltinFamily DrawShapeFunctions() { return kFunctions; }

}  // namespace ludora
