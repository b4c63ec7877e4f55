// mp_grid_draw: a motion planning grid drawn over the room, free cells in
// green and forbidden ones in red, in the drawing alpha. Each column's runs
// of like cells are one rectangle, so a large grid costs little to draw.
#include <cstdint>

#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/shapes.h"
#include "shell/context.h"
#include "world/motion_planning.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr uint32_t kFreeColor = 0x00C000;       // green (0xBBGGRR)
constexpr uint32_t kForbiddenColor = 0x0000FF;  // red

void DrawRun(GameContext& game, const MotionGrid& g, int64_t h, int64_t v0, int64_t v1, bool forbidden) {
  const uint32_t k = DeviceColor(forbidden ? kForbiddenColor : kFreeColor, game.graphics->draw.alpha);
  const uint32_t colors[4] = {k, k, k, k};
  const double x1 = g.left + static_cast<double>(h) * g.cell_width;
  const double y1 = g.top + static_cast<double>(v0) * g.cell_height;
  const double y2 = g.top + static_cast<double>(v1 + 1) * g.cell_height - 1;
  DrawRectangle(game, x1, y1, x1 + g.cell_width - 1, y2, colors, false);
}

void GridDraw(BuiltinCall& c, RValue&) {
  const MotionGrid* g = GridOf(PlanningOf(WorldOf(c.game)), ArgInt(c, 0));
  if (g == nullptr) return;
  for (int64_t h = 0; h < g->hcells; ++h) {
    const int32_t* column = g->cells.data() + h * g->vcells;
    int64_t start = 0;
    for (int64_t v = 1; v <= g->vcells; ++v) {
      if (v < g->vcells && (column[v] < 0) == (column[start] < 0)) continue;
      DrawRun(c.game, *g, h, start, v - 1, column[start] < 0);
      start = v;
    }
  }
}

constexpr BuiltinFunction kFunctions[] = {{"mp_grid_draw", 1, GridDraw}};

}  // namespace

BuiltinFamily MotionGridDrawFunctions() { return kFunctions; }

}  // namespace ludora
