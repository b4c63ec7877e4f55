// Geometric shapes drawn with the current device colour or given vertex
// colours, at the drawing depth. Colours here are device colours
// (DeviceColor); the built-ins turn game colours and alpha into them.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/render_device.h"

namespace ludora {

class GameContext;

Vertex MakeVertex(GameContext& game, double x, double y, uint32_t color, double u = 0, double v = 0);
// Draws through the device (nothing when graphics are not running).
void DrawVertices(GameContext& game, PrimitiveKind kind, std::span<const Vertex> vertices, int texture = kNoTexture,
                  bool clamp = false);

void DrawPoint(GameContext& game, double x, double y, uint32_t color);
void DrawLine(GameContext& game, double x1, double y1, double x2, double y2, uint32_t c1, uint32_t c2);
void DrawLineWidth(GameContext& game, double x1, double y1, double x2, double y2, double width, uint32_t c1,
                   uint32_t c2);
// Corner colours: top-left, top-right, bottom-right, bottom-left of the
// ordered rectangle.
void DrawRectangle(GameContext& game, double x1, double y1, double x2, double y2, const uint32_t (&colors)[4],
                   bool outline);
void DrawTriangle(GameContext& game, double x1, double y1, double x2, double y2, double x3, double y3, uint32_t c1,
                  uint32_t c2, uint32_t c3, bool outline);
void DrawEllipse(GameContext& game, double x1, double y1, double x2, double y2, uint32_t centre, uint32_t rim,
                 bool outline);
void DrawRoundRect(GameContext& game, double x1, double y1, double x2, double y2, uint32_t edge, uint32_t centre,
                   bool outline);
void DrawArrow(GameContext& game, double x1, double y1, double x2, double y2, double size, uint32_t color);
void DrawButton(GameContext& game, double x1, double y1, double x2, double y2, bool up, uint32_t fill);
void DrawHealthbar(GameContext& game, double x1, double y1, double x2, double y2, double amount, uint32_t back,
                   uint32_t min_color, uint32_t max_color, int direction, bool show_back, bool show_border,
                   double alpha);

// The precision clamped to 4..64 and down to a multiple of 4.
int ClampCirclePrecision(int n);

}  // namespace ludora
