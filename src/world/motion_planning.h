// Steering an instance towards a goal: straight steps, steps that turn
// around obstacles (a potential field), routes planned by simulating either
// kind of step, and breadth-first searches over grids of free and forbidden
// cells. Every "is this place free" question goes through the spatial index
// (world/collision_queries.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gamefile/resource_records.h"
#include "world/collision_queries.h"

namespace ludora {

class CInstance;
class GameContext;
class World;

// The settings of the potential steps, one set for the whole game.
struct PotentialSettings {
  double max_rotation = 30;  // degrees a step may turn at most
  double rotation_step = 10;  // degrees between the directions tried
  double ahead = 3;           // the place this many steps ahead must be free too
  bool rotate_on_spot = true;  // turn by max_rotation when no direction works
};

// Cells hold 0 when free and -1 when forbidden, column by column (cell
// (h, v) at h * vcells + v). A search writes distances + 1 into the cells
// it visits and puts 0 back before it returns.
struct MotionGrid {
  int32_t left = 0, top = 0;
  int32_t cell_width = 1, cell_height = 1;
  int32_t hcells = 0, vcells = 0;
  std::vector<int32_t> cells;
};

// Grids are refused beyond this many cells (a quarter of a GiB of cells).
inline constexpr int64_t kMaxGridCells = int64_t{1} << 26;
// Planning gives up after this many simulated steps, however the steps
// go: with a tiny step size or a huge length factor a route could
// otherwise take unbounded time and memory.
inline constexpr int kMaxPlanningSteps = 100000;

struct MotionPlanning {
  PotentialSettings potential;
  std::vector<std::unique_ptr<MotionGrid>> grids;  // by id; null: destroyed
  std::vector<int32_t> queue;                      // the searches' queue, kept between searches
};

MotionPlanning& PlanningOf(World& world);

// Direction from (x1, y1) to (x2, y2) in [0, 360): 0 when they coincide.
double DirectionTowards(double x1, double y1, double x2, double y2);

// Which instances are obstacles.
struct Obstacles {
  int target = -3;  // -3 all, an object or an instance id
  bool solid_only = false;
};

// One step of at most `step` towards (x, y): true when the goal is reached
// (or is within the step, free or not). The instance moves only where it
// is free; a step of 0 or less does not move it.
bool LinearStep(World& world, CInstance& self, double x, double y, double step, const Obstacles& obstacles);
// One step that turns towards the goal as far as the settings allow and
// around what is in the way.
bool PotentialStep(World& world, CInstance& self, double x, double y, double step, const Obstacles& obstacles);

// Plans a route by simulating steps from where the instance is, which it
// leaves where and as it was. The path becomes straight and open, from the
// start to the goal; true when the goal is reached. A linear route fails
// at the first step that cannot move; a potential route fails once it is
// longer than `factor` times the straight distance, or when the instance
// is stuck for a full turn. Both fail after kMaxPlanningSteps steps.
bool PlanLinearPath(World& world, CInstance& self, CPath& path, double x, double y, double step,
                    const Obstacles& obstacles);
bool PlanPotentialPath(World& world, CInstance& self, CPath& path, double x, double y, double step, double factor,
                       const Obstacles& obstacles);

// ---- grids ----
// A new grid with every cell free, in the first empty slot; -1 when a cell
// size or count is not positive or the grid would be too large.
int CreateGrid(MotionPlanning& planning, int64_t left, int64_t top, int64_t hcells, int64_t vcells,
               int64_t cell_width, int64_t cell_height);
MotionGrid* GridOf(MotionPlanning& planning, int id);
void DestroyGrid(MotionPlanning& planning, int id);

// Cells outside the grid are ignored.
void SetCell(MotionGrid& grid, int64_t h, int64_t v, bool forbidden);
// Every cell the pixel rectangle touches (corners in any order).
void SetRectangle(MotionGrid& grid, int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool forbidden);
// Forbids the cells the instance's box touches; when precise, only those
// whose pixels the instance's mask meets.
void ForbidInstance(const GameContext& game, MotionGrid& grid, const CInstance& inst, bool precise);

// The cells a route passes, from (xs, ys) to (xg, yg): false, with the path
// untouched, when either end is outside the grid or on a forbidden cell or
// no route exists. Diagonal moves never cut a corner of a forbidden cell.
bool GridPath(MotionPlanning& planning, MotionGrid& grid, CPath& path, double xs, double ys, double xg, double yg,
              bool diagonal);

}  // namespace ludora
