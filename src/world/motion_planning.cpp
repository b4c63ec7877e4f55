/*
 * Steers instances around obstacles and plans whole paths, either by trial steps or on a grid.
 * LinearStep and PotentialStep move an instance once; the two matching planners repeat them on the
 * real instance, record each place as a path point, and let Remembered put the instance back.
 * Grids live in slots of MotionPlanning whose index is the id. GridPath runs a breadth-first
 * Search that writes step counts into the cells, lets Trace follow them back from the goal, and
 * then clears them again.
 */
#include "world/motion_planning.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/geometry.h"
#include "script/instance.h"
#include "shell/context.h"
#include "world/collision.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

// Speed stored with each point the planners write.
constexpr double kPointSpeed = 100;

bool Free(World& world, CInstance& self, double x, double y, const Obstacles& o) {
  return !AnyCollisionAt(world, self, x, y, Targets{o.target, o.solid_only, nullptr});
}

void MoveTo(CInstance& self, double x, double y, double direction) {
  // The setter keeps hspeed and vspeed in line with the new direction; speed stays as it was.
  SetDirection(self, direction);
  self.x = x;
  self.y = y;
}

// The angle between two directions the short way round, 0..180.
double AngleBetween(double a, double b) {
  // 350 and 10 differ by 340, which folds to 20. The fmod also accepts angles outside 0..360,
  // which PotentialStep passes when it adds to or subtracts from the goal direction.
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Moves `step` in direction d when the turn is allowed and both the place
// ahead and the place of the step are free.
bool TryDirection(World& world, CInstance& self, double d, double step, const Obstacles& o,
                  const PotentialSettings& p) {
  // The limit is measured from the current direction, not from the goal direction, so it holds for
  // the turn actually made in this step.
  if (AngleBetween(self.direction, d) > p.max_rotation) return false;
  const double dx = CosDegrees(d), dy = -SinDegrees(d);
  // Looking several steps ahead makes the instance turn away before it touches an obstacle. Only
  // the far place and the step's own place are tested, not those between them.
  const double far = p.ahead * step;
  if (!Free(world, self, self.x + far * dx, self.y + far * dy, o)) return false;
  const double x = self.x + step * dx, y = self.y + step * dy;
  if (!Free(world, self, x, y, o)) return false;
  MoveTo(self, x, y, d);
  return true;
}

// What planning changes of the instance, put back when it is done.
struct Remembered {
  // Takes a reference and copies the values, so it must be made before the first trial step and
  // must not outlive the instance.
  explicit Remembered(CInstance& inst)
      : inst(inst), x(inst.x), y(inst.y), direction(inst.direction), speed(inst.speed), hspeed(inst.hspeed),
        vspeed(inst.vspeed) {}
  // Runs on every way out of a planner. The fields are written directly because the setters would
  // recompute one motion pair from the other and could lose the remembered values.
  ~Remembered() {
    inst.x = x, inst.y = y;
    inst.direction = direction, inst.speed = speed, inst.hspeed = hspeed, inst.vspeed = vspeed;
  }
  CInstance& inst;
  double x, y, direction, speed, hspeed, vspeed;
};

void StartRoute(CPath& path, double x, double y) {
  // The old route is dropped before planning starts, so a planner that fails after this point
  // leaves the part it had recorded in the path.
  path.points.clear();
  path.kind = 0;
  path.closed = false;
  path.points.push_back({x, y, kPointSpeed});
}

}  // namespace

MotionPlanning& PlanningOf(World& world) { return *world.planning; }

double DirectionTowards(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  // Straight up is 90 and straight down 270, as y grows downwards; two equal points give 0.
  if (dx == 0) return dy > 0 ? 270 : dy < 0 ? 90 : 0;
  // From (0, 0) to (10, -10), atan2 gives -45 and the negation 45, up and to the right.
  double d = -Degrees(std::atan2(dy, dx));
  if (d < 0) d += 360;
  // A tiny negative angle can round to exactly 360 after the addition; this brings it back to 0.
  return d >= 360 ? d - 360 : d;
}

bool LinearStep(World& world, CInstance& self, double x, double y, double step, const Obstacles& obstacles) {
  if (self.x == x && self.y == y) return true;
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(step > 0)) return false;
  world.touches.Reached(&self);
  const double distance = std::hypot(x - self.x, y - self.y);
  double nx = x, ny = y;
  const bool reached = step >= distance;
  if (!reached) {
    // From (0, 0) towards (30, 40) with step 5 the distance is 50, so the step ends at (3, 4). The
    // distance cannot be 0 here, since an instance already at the goal has returned.
    nx = self.x + (x - self.x) * step / distance;
    ny = self.y + (y - self.y) * step / distance;
  }
  // When the place is taken the instance neither moves nor turns.
  if (Free(world, self, nx, ny, obstacles)) MoveTo(self, nx, ny, DirectionTowards(self.x, self.y, nx, ny));
  return reached;
}

bool PotentialStep(World& world, CInstance& self, double x, double y, double step, const Obstacles& obstacles) {
  if (self.x == x && self.y == y) return true;
  if (!(step > 0)) return false;
  world.touches.Reached(&self);
  const PotentialSettings& p = PlanningOf(world).potential;
  const double goal = DirectionTowards(self.x, self.y, x, y);
  // The last stretch goes straight to the goal and applies neither the turn limit nor the
  // look-ahead.
  if (step >= std::hypot(x - self.x, y - self.y)) {
    if (Free(world, self, x, y, obstacles)) MoveTo(self, x, y, goal);
    return true;
  }
  // Tries the goal direction first, then fans out evenly on both sides: with a rotation step of 10
  // that is goal, goal - 10, goal + 10, goal - 20 and so on, up to 170 away. The first direction
  // that works wins, so the smallest detour is taken. The loop relies on rotation_step being
  // positive.
  for (double a = 0; a < 180; a += p.rotation_step) {
    if (TryDirection(world, self, goal - a, step, obstacles, p)) return false;
    // At a = 0 both sides are the same direction, so the second try is skipped.
    if (a > 0 && TryDirection(world, self, goal + a, step, obstacles, p)) return false;
  }
  // With every allowed direction blocked, turning in place brings other directions within the turn
  // limit for the next call.
  if (p.rotate_on_spot) SetDirection(self, self.direction + p.max_rotation);
  return false;
}

bool PlanLinearPath(World& world, CInstance& self, CPath& path, double x, double y, double step,
                    const Obstacles& obstacles) {
  if (!(step > 0)) return false;
  // Trial steps move the real instance, because the collision tests depend on its own mask; this
  // puts it back on every return.
  const Remembered start(self);
  StartRoute(path, self.x, self.y);
  for (int n = 0; n < kMaxPlanningSteps; ++n) {
    const double was_x = self.x, was_y = self.y;
    if (LinearStep(world, self, x, y, step, obstacles)) {
      path.points.push_back({x, y, kPointSpeed});
      return true;
    }
    // A blocked linear step would be blocked in the same way next time, so planning gives up at
    // once.
    if (self.x == was_x && self.y == was_y) return false;
    path.points.push_back({self.x, self.y, kPointSpeed});
  }
  return false;
}

bool PlanPotentialPath(World& world, CInstance& self, CPath& path, double x, double y, double step, double factor,
                       const Obstacles& obstacles) {
  // A factor below 1 would allow less than the straight distance; the negated tests turn away NaN
  // as well.
  if (!(step > 0) || !(factor >= 1)) return false;
  const Remembered start(self);
  StartRoute(path, self.x, self.y);
  // With a straight distance of 100 and a factor of 4, the route may grow to 400 before planning
  // gives up.
  const double limit = factor * std::hypot(x - self.x, y - self.y);
  const PotentialSettings& p = PlanningOf(world).potential;
  // Standing still for a full turn (or at all, when it does not turn on the
  // spot) changes nothing any more.
  const int stuck_limit = p.rotate_on_spot ? static_cast<int>(std::ceil(360 / p.max_rotation)) + 1 : 1;
  double length = 0;
  int stuck = 0;
  for (int n = 0; n < kMaxPlanningSteps; ++n) {
    const double was_x = self.x, was_y = self.y;
    if (PotentialStep(world, self, x, y, step, obstacles)) {
      path.points.push_back({x, y, kPointSpeed});
      return true;
    }
    path.points.push_back({self.x, self.y, kPointSpeed});
    length += std::hypot(self.x - was_x, self.y - was_y);
    if (length > limit) return false;
    // Any movement starts the count again; only an unbroken run of standing still ends the search.
    stuck = self.x == was_x && self.y == was_y ? stuck + 1 : 0;
    if (stuck >= stuck_limit) return false;
  }
  return false;
}

// ---- grids ----

int CreateGrid(MotionPlanning& planning, int64_t left, int64_t top, int64_t hcells, int64_t vcells,
               int64_t cell_width, int64_t cell_height) {
  if (hcells <= 0 || vcells <= 0 || cell_width <= 0 || cell_height <= 0) return -1;
  // Dividing the limit instead of multiplying the counts keeps the check itself from overflowing;
  // vcells is known to be positive by now.
  if (hcells > kMaxGridCells / vcells) return -1;
  constexpr int64_t kInt32Max = INT32_MAX, kInt32Min = INT32_MIN;
  // Every pixel of the grid, and each cell's centre, must be an int32.
  auto fits = [&](int64_t origin, int64_t count, int64_t size) {
    // The size is checked before the product is formed. The last test looks at the edge just past
    // the final cell, so everything inside the grid fits too.
    return origin >= kInt32Min && size <= kInt32Max && origin + count * size <= kInt32Max;
  };
  if (!fits(left, hcells, cell_width) || !fits(top, vcells, cell_height)) return -1;
  auto grid = std::make_unique<MotionGrid>();
  grid->left = static_cast<int32_t>(left), grid->top = static_cast<int32_t>(top);
  grid->cell_width = static_cast<int32_t>(cell_width), grid->cell_height = static_cast<int32_t>(cell_height);
  grid->hcells = static_cast<int32_t>(hcells), grid->vcells = static_cast<int32_t>(vcells);
  // Running out of memory is answered with -1, like bad arguments, and no slot has been taken yet.
  try {
    grid->cells.assign(static_cast<size_t>(hcells * vcells), 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // The id is the slot's index, so a freed slot is reused before the vector grows: with grids 0, 1
  // and 2 and grid 1 destroyed, the next grid gets id 1. The iterator returned by insert is kept
  // because growing may move the slots.
  auto empty = std::find(planning.grids.begin(), planning.grids.end(), nullptr);
  if (empty == planning.grids.end()) empty = planning.grids.insert(empty, nullptr);
  *empty = std::move(grid);
  return static_cast<int>(empty - planning.grids.begin());
}

// Gives null both for an id out of range and for a slot whose grid was destroyed. The planning
// object keeps ownership.
MotionGrid* GridOf(MotionPlanning& planning, int id) {
  return id >= 0 && id < static_cast<int>(planning.grids.size()) ? planning.grids[size_t(id)].get() : nullptr;
}

void DestroyGrid(MotionPlanning& planning, int id) {
  // The slot is emptied, not erased, since erasing would shift the ids of the grids after it.
  if (GridOf(planning, id) != nullptr) planning.grids[size_t(id)].reset();
}

namespace {

// Between searches a cell holds this or 0 for free; positive values exist only while GridPath
// runs.
constexpr int32_t kForbidden = -1;

// Cells are stored column by column: with 10 rows, column 2 and row 3 are at 2 * 10 + 3 = 23.
// Search splits an index back the same way.
size_t CellAt(const MotionGrid& g, int64_t h, int64_t v) { return static_cast<size_t>(h * g.vcells + v); }

// The cells from (a - origin) div size to (b - origin) div size, both
// clamped into the grid; the division truncates towards zero.
struct Span {
  // Both ends are included; first above last means no cells.
  int64_t first, last;
};
Span CellSpan(int64_t a, int64_t b, int64_t origin, int64_t size, int64_t count) {
  if (a > b) std::swap(a, b);
  // With origin 0, size 32 and 10 cells, -40 to 70 gives -1 and 2, clamped to cells 0 to 2. An
  // interval well past the grid ends with first above last, and the loops over it do nothing.
  return {std::max<int64_t>((a - origin) / size, 0), std::min<int64_t>((b - origin) / size, count - 1)};
}

template <class F>
void ForEachCellIn(const MotionGrid& g, int64_t x1, int64_t y1, int64_t x2, int64_t y2, F&& f) {
  const Span hs = CellSpan(x1, x2, g.left, g.cell_width, g.hcells);
  const Span vs = CellSpan(y1, y2, g.top, g.cell_height, g.vcells);
  for (int64_t h = hs.first; h <= hs.last; ++h)
    for (int64_t v = vs.first; v <= vs.last; ++v) f(h, v);
}

}  // namespace

void SetCell(MotionGrid& grid, int64_t h, int64_t v, bool forbidden) {
  // Cells outside the grid are ignored, since their index could land on a cell of another column.
  if (h < 0 || h >= grid.hcells || v < 0 || v >= grid.vcells) return;
  grid.cells[CellAt(grid, h, v)] = forbidden ? kForbidden : 0;
}

void SetRectangle(MotionGrid& grid, int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool forbidden) {
  ForEachCellIn(grid, x1, y1, x2, y2,
                [&](int64_t h, int64_t v) { grid.cells[CellAt(grid, h, v)] = forbidden ? kForbidden : 0; });
}

void ForbidInstance(const GameContext& game, MotionGrid& grid, const CInstance& inst, bool precise) {
  if (MaskSprite(game, inst) == nullptr) return;  // no box: it covers nothing
  const Rect box = BoundingBox(game, inst);
  // The bounding box narrows the choice, so the costlier mask test runs only for cells beneath it.
  // Cells are only ever forbidden here; those forbidden earlier stay so.
  ForEachCellIn(grid, box.left, box.top, box.right, box.bottom, [&](int64_t h, int64_t v) {
    if (precise) {
      const double x = grid.left + h * grid.cell_width, y = grid.top + v * grid.cell_height;
      // The cell's sides are inclusive pixels, hence the - 1: a cell of width 32 at 0 spans 0 to
      // 31.
      if (!InstanceMeetsRectangle(game, inst, x, y, x + grid.cell_width - 1, y + grid.cell_height - 1, true)) return;
    }
    grid.cells[CellAt(grid, h, v)] = kForbidden;
  });
}

namespace {

// A cell of the grid by its column and row.
struct Cell {
  // Signed, as the tables below also use it for offsets to neighbours.
  int64_t h, v;
};

bool CellOfPoint(const MotionGrid& g, double x, double y, Cell& cell) {
  const double fx = (x - g.left) / g.cell_width, fy = (y - g.top) / g.cell_height;
  // Tested before the conversion to integers, so a point just left of the grid, at -0.5 cells, is
  // refused instead of being truncated into column 0. NaN fails the test as well.
  if (!(fx >= 0 && fx < g.hcells && fy >= 0 && fy < g.vcells)) return false;
  cell = {static_cast<int64_t>(fx), static_cast<int64_t>(fy)};
  return true;
}

// The four orthogonal neighbours in the order of the search, then the
// diagonals in the order of the search and in the order of the trace.
constexpr Cell kOrthogonal[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Cell kSearchDiagonals[4] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
// Differs from the search order in its two middle entries. Where several diagonals qualify the
// first one wins, so reordering the table can change the route.
constexpr Cell kTraceDiagonals[4] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

bool Inside(const MotionGrid& g, int64_t h, int64_t v) { return h >= 0 && h < g.hcells && v >= 0 && v < g.vcells; }

// The value of a neighbour, or the forbidden value outside the grid.
int32_t ValueAt(const MotionGrid& g, int64_t h, int64_t v) {
  // Treating the outside as forbidden lets Search and Trace look at neighbours of border cells
  // without checks of their own.
  return Inside(g, h, v) ? g.cells[CellAt(g, h, v)] : kForbidden;
}

// Breadth first from the start cell; true when the goal cell is reached.
// Every visited cell is in the queue, for the reset.
bool Search(MotionGrid& g, std::vector<int32_t>& queue, Cell start, Cell goal, bool diagonal) {
  const size_t goal_index = CellAt(g, goal.h, goal.v);
  queue.clear();
  queue.push_back(static_cast<int32_t>(CellAt(g, start.h, start.v)));
  // Counting starts at 1 because 0 means free and unvisited; a cell's value is its number of steps
  // from the start plus 1.
  g.cells[queue[0]] = 1;
  // Runs by index because visit appends to the queue during the loop.
  for (size_t next = 0; next < queue.size(); ++next) {
    const size_t index = static_cast<size_t>(queue[next]);
    if (index == goal_index) return true;
    const int64_t h = static_cast<int64_t>(index) / g.vcells, v = static_cast<int64_t>(index) % g.vcells;
    const int32_t n = g.cells[index];
    // A diagonal needs both cells beside it free before this expansion.
    int32_t before[4];
    // Taken before any visit: the orthogonal visits below write n + 1 into these cells, and the
    // diagonal test would then find them no longer free.
    for (int k = 0; k < 4; ++k) before[k] = ValueAt(g, h + kOrthogonal[k].h, v + kOrthogonal[k].v);
    auto visit = [&](int64_t ch, int64_t cv) {
      int32_t& cell = g.cells[CellAt(g, ch, cv)];
      // A cell already numbered was reached in as few steps or fewer, so its value stands and it
      // enters the queue only once.
      if (cell != 0) return;
      cell = n + 1;
      queue.push_back(static_cast<int32_t>(CellAt(g, ch, cv)));
    };
    for (int k = 0; k < 4; ++k)
      if (before[k] == 0) visit(h + kOrthogonal[k].h, v + kOrthogonal[k].v);
    if (!diagonal) continue;
    for (const Cell& d : kSearchDiagonals) {
      // The indices follow kOrthogonal: 0 left, 1 right, 2 up, 3 down. For the diagonal {-1, 1}
      // these are cells 0 and 3, which keeps the route from cutting a blocked corner.
      const int32_t beside_h = before[d.h < 0 ? 0 : 1], beside_v = before[d.v < 0 ? 2 : 3];
      if (beside_h == 0 && beside_v == 0 && ValueAt(g, h + d.h, v + d.v) == 0) visit(h + d.h, v + d.v);
    }
  }
  return false;
}

// From the goal back to the start, each step to a neighbour one less; a
// diagonal step only between two cells that are not forbidden, as the
// search itself went. Appends the centres of the cells left behind.
void Trace(const MotionGrid& g, Cell cell, bool diagonal, std::vector<PathPoint>& points) {
  auto centre = [&](const Cell& c) {
    // The halves are integer divisions: column 2 of width 32 from left 0 gives 64 + 16 = 80, and a
    // width of 15 adds 7.
    return PathPoint{static_cast<double>(g.left + c.h * g.cell_width + g.cell_width / 2),
                     static_cast<double>(g.top + c.v * g.cell_height + g.cell_height / 2), kPointSpeed};
  };
  // A goal numbered 4 appends three centres, its own first. The start cell, numbered 1, is not
  // appended, as GridPath adds the exact start point itself.
  for (int32_t n = g.cells[CellAt(g, cell.h, cell.v)]; n > 1; --n) {
    points.push_back(centre(cell));
    auto one_less = [&](Cell d) { return ValueAt(g, cell.h + d.h, cell.v + d.v) == n - 1; };
    const Cell* step = nullptr;
    // Orthogonal steps are preferred to diagonal ones, and the first match in table order is kept.
    for (const Cell& d : kOrthogonal)
      if (step == nullptr && one_less(d)) step = &d;
    if (step == nullptr && diagonal) {
      for (const Cell& d : kTraceDiagonals) {
        if (step != nullptr || !one_less(d)) continue;
        // Cells beside the diagonal may carry a number by now, so they are compared with the
        // forbidden value, not with 0.
        if (ValueAt(g, cell.h + d.h, cell.v) != kForbidden && ValueAt(g, cell.h, cell.v + d.v) != kForbidden)
          step = &d;
      }
    }
    if (step == nullptr) return;  // cannot happen: the cell's own predecessor qualifies
    cell = {cell.h + step->h, cell.v + step->v};
  }
}

}  // namespace

bool GridPath(MotionPlanning& planning, MotionGrid& grid, CPath& path, double xs, double ys, double xg, double yg,
              bool diagonal) {
  Cell start{}, goal{};
  if (!CellOfPoint(grid, xs, ys, start) || !CellOfPoint(grid, xg, yg, goal)) return false;
  // Both ends must be free: Search overwrites the start cell with 1, and the reset would turn a
  // forbidden one into a free one.
  if (grid.cells[CellAt(grid, start.h, start.v)] != 0 || grid.cells[CellAt(grid, goal.h, goal.v)] != 0) return false;
  std::vector<int32_t>& queue = planning.queue;
  queue.reserve(grid.cells.size());  // every cell at most once: no growth during the search
  const bool found = Search(grid, queue, start, goal, diagonal);
  // The path is touched only on success, so a failed search leaves the old route in place.
  if (found) {
    path.points.clear();
    // The route is built from goal to start, as Trace walks it, and then reversed. With both
    // points in one cell, Trace adds nothing and the path is just the two points.
    path.points.push_back({xg, yg, kPointSpeed});
    Trace(grid, goal, diagonal, path.points);
    path.points.push_back({xs, ys, kPointSpeed});
    std::reverse(path.points.begin(), path.points.end());
  }
  // Needed after a failed search too, since leftover numbers would block the next one. The queue
  // holds exactly the numbered cells, so forbidden cells keep their value and untouched ones cost
  // nothing.
  for (int32_t index : queue) grid.cells[static_cast<size_t>(index)] = 0;
  return found;
}

}  // namespace ludora
