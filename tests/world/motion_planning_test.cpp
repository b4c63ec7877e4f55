// Motion planning through the built-ins: grid searches with their exact
// points, the cells that rectangles and instances cover, straight and
// potential steps and routes around a wall, and the limits that keep
// planning from running away.
#include <string>
#include <vector>

#include "world/instance_state.h"
#include "world/motion_fixture.h"
#include "world/motion_planning.h"

namespace ludora::test {
namespace {

using Points = std::vector<std::pair<double, double>>;

class PlanningTest : public MotionTest {
 protected:
  PlanningTest() {
    block = AddBlockSprite(8, 8);
    wall = AddObjectWithSprite("wall", block, true);
    mover = AddObjectWithSprite("mover", block);
    path = AddPath({{1, 1, 100}});
  }
  double Call(const std::string& code, CInstance* self = nullptr) { return Number("return " + code, self); }
  Points PathPoints() const {
    Points points;
    for (const PathPoint& p : game->res.paths.Get(path)->points) points.emplace_back(p.x, p.y);
    return points;
  }
  // The cells of a grid: '.' free, '#' forbidden, '?' anything else.
  std::string Cells(int id) {
    const MotionGrid& g = *GridOf(PlanningOf(world), id);
    std::string rows;
    for (int v = 0; v < g.vcells; ++v) {
      for (int h = 0; h < g.hcells; ++h) {
        const int32_t c = g.cells[size_t(h * g.vcells + v)];
        rows += c == 0 ? '.' : c == -1 ? '#' : '?';
      }
      rows += '/';
    }
    return rows;
  }
  // A grid of 4 x 3 cells of 10 x 10 pixels at the origin.
  int Grid() { return static_cast<int>(Call("mp_grid_create(0, 0, 4, 3, 10, 10)")); }
  std::string P() const { return std::to_string(path); }

  int block = -1, wall = -1, mover = -1, path = -1;
};

TEST_F(PlanningTest, GridPathsHaveTheirExactPoints) {
  const int g = Grid();
  ASSERT_EQ(g, 0);
  // Exact start, the centres of the cells passed (the goal's included),
  // the exact goal.
  ASSERT_EQ(Call("mp_grid_path(0, " + P() + ", 3, 4, 37, 23, false)"), 1);
  EXPECT_EQ(PathPoints(), (Points{{3, 4}, {5, 15}, {5, 25}, {15, 25}, {25, 25}, {35, 25}, {37, 23}}));
  ASSERT_EQ(Call("mp_grid_path(0, " + P() + ", 3, 4, 37, 23, true)"), 1);
  EXPECT_EQ(PathPoints(), (Points{{3, 4}, {15, 15}, {25, 25}, {35, 25}, {37, 23}}));
  // Start and goal in one cell.
  ASSERT_EQ(Call("mp_grid_path(0, " + P() + ", 1, 1, 8, 9, true)"), 1);
  EXPECT_EQ(PathPoints(), (Points{{1, 1}, {8, 9}}));
  EXPECT_EQ(Cells(g), "..../..../..../");  // every search puts the cells back

  // Around a wall in column 1, open only at the bottom.
  Call("mp_grid_add_cell(0, 1, 0)");
  Call("mp_grid_add_cell(0, 1, 1)");
  ASSERT_EQ(Call("mp_grid_path(0, " + P() + ", 5, 5, 25, 5, false)"), 1);
  EXPECT_EQ(PathPoints(), (Points{{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}, {25, 15}, {25, 5}, {25, 5}}));
  ASSERT_EQ(Call("mp_grid_path(0, " + P() + ", 5, 5, 25, 5, true)"), 1);
  // The corner rule leaves no diagonal on this route.
  EXPECT_EQ(PathPoints(), (Points{{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}, {25, 15}, {25, 5}, {25, 5}}));
  EXPECT_EQ(Cells(g), ".#../.#../..../");
}

TEST_F(PlanningTest, GridPathsNeverCutACornerAndFailWithoutTouchingThePath) {
  ASSERT_EQ(Grid(), 0);
  // Only a diagonal gap between two forbidden cells joins (0,0) and (1,1).
  Call("mp_grid_add_rectangle(0, 10, 0, 19, 9)");
  Call("mp_grid_add_rectangle(0, 0, 10, 9, 19)");
  Call("mp_grid_add_rectangle(0, 20, 0, 39, 29)");
  Call("mp_grid_add_cell(0, 1, 2)");
  ASSERT_EQ(Cells(0), ".###/#.##/.###/");
  const Points before = PathPoints();
  const struct {
    const char* args;
    const char* what;
  } kFailures[] = {
      {"5, 5, 15, 15, true", "the diagonal gap"},
      {"5, 5, 5, 25, true", "no way at all"},
      {"15, 5, 5, 5, false", "a forbidden start"},
      {"5, 5, 15, 5, false", "a forbidden goal"},
      {"-1, 5, 5, 5, false", "a start outside"},
      {"5, 5, 40, 5, false", "a goal outside (the right edge is not inside)"},
  };
  for (const auto& f : kFailures) {
    EXPECT_EQ(Call("mp_grid_path(0, " + P() + ", " + f.args + ")"), 0) << f.what;
    EXPECT_EQ(PathPoints(), before) << f.what;
    EXPECT_EQ(Cells(0), ".###/#.##/.###/") << f.what;
  }
  // Invalid grids do nothing; invalid paths report.
  EXPECT_EQ(Call("mp_grid_path(7, " + P() + ", 5, 5, 5, 5, false)"), 0);
  ClearError();
  EXPECT_EQ(Call("mp_grid_path(0, 99, 5, 5, 5, 5, false)"), 0);
  EXPECT_NE(LastError().find("Trying to assign to a non-existing path."), std::string::npos);
}

TEST_F(PlanningTest, RectanglesAndInstancesCoverTheirCells) {
  ASSERT_EQ(Call("mp_grid_create(0, 0, 4, 2, 16, 16)"), 0);
  const struct {
    const char* rect;
    const char* cells;
  } kRectangles[] = {
      {"-5, 0, -1, 0", "#.../..../"},   // division truncates: -5 div 16 is column 0
      {"-40, -40, -17, -17", "..../..../"},
      {"20, 20, 40, 17", "..../.##./"},  // corners in any order
      {"63, 0, 200, 0", "...#/..../"},
      {"64, 0, 200, 0", "..../..../"},  // past the last column
      {"0, 0, 1000, 1000", "####/####/"},
  };
  for (const auto& r : kRectangles) {
    Call("mp_grid_clear_all(0)");
    Call(std::string("mp_grid_add_rectangle(0, ") + r.rect + ")");
    EXPECT_EQ(Cells(0), r.cells) << r.rect;
  }
  Call("mp_grid_clear_rectangle(0, 16, 0, 47, 31)");
  EXPECT_EQ(Cells(0), "#..#/#..#/");
  Call("mp_grid_clear_cell(0, 4, 0)");  // outside: ignored
  Call("mp_grid_clear_cell(0, 0, -1)");
  EXPECT_EQ(Cells(0), "#..#/#..#/");

  // A diagonal stroke: its box covers four cells, its pixels two.
  std::vector<std::string> rows(20, std::string(20, '.'));
  for (int k = 0; k < 20; ++k) rows[size_t(k)][size_t(k)] = '#';
  game->res.sprites.Add("stroke") = Sprite({rows});
  const int stroke = AddObjectWithSprite("stroke", game->res.sprites.Count() - 1);
  Make(stroke, 6, 6);
  const std::string obj = std::to_string(stroke);
  Call("mp_grid_clear_all(0)");
  Call("mp_grid_add_instances(0, " + obj + ", false)");
  EXPECT_EQ(Cells(0), "##../##../");
  Call("mp_grid_clear_all(0)");
  Call("mp_grid_add_instances(0, " + obj + ", true)");
  EXPECT_EQ(Cells(0), "#.../.#../");
  Call("mp_grid_clear_all(0)");
  Call("mp_grid_add_instances(0, 99, false)");  // no such object
  EXPECT_EQ(Cells(0), "..../..../");
}

TEST_F(PlanningTest, GridsAreRefusedWithoutCellsOrBeyondTheLimit) {
  for (const char* args : {"0, 0, 0, 3, 10, 10", "0, 0, 4, -1, 10, 10", "0, 0, 4, 3, 0, 10", "0, 0, 4, 3, 10, -2",
                           "0, 0, 100000, 100000, 1, 1", "0, 0, 100000000000000000000, 100000000000000000000, 1, 1", "2147483000, 0, 100, 1, 10, 1"})
    EXPECT_EQ(Call(std::string("mp_grid_create(") + args + ")"), -1) << args;
  EXPECT_TRUE(PlanningOf(world).grids.empty());
  // Ids are the slots: a destroyed grid's slot is taken again.
  EXPECT_EQ(Grid(), 0);
  EXPECT_EQ(Grid(), 1);
  Call("mp_grid_destroy(0)");
  Call("mp_grid_destroy(0)");
  Call("mp_grid_destroy(-3)");
  EXPECT_EQ(Grid(), 0);
  EXPECT_EQ(Grid(), 2);
}

TEST_F(PlanningTest, LinearStepsMoveOnlyWhereItIsFree) {
  CInstance& self = Make(mover, 0, 0);
  EXPECT_EQ(Call("mp_linear_step(30, 40, 10, false)", &self), 0);
  EXPECT_DOUBLE_EQ(self.x, 6);
  EXPECT_DOUBLE_EQ(self.y, 8);
  EXPECT_NEAR(self.direction, 360 - 53.130102354155978, 1e-9);
  // The goal one step away but taken: reached, and not moved.
  Make(wall, 12, 8);
  EXPECT_EQ(Call("mp_linear_step(12, 8, 10, false)", &self), 1);
  EXPECT_EQ(self.x, 6);
  // Instances that are not solid count only when everything does, or when
  // they are the obstacles named.
  Make(mover, 6, 20);
  EXPECT_EQ(Call("mp_linear_step(6, 18, 10, true)", &self), 1);
  EXPECT_EQ(self.y, 8);
  EXPECT_EQ(Call("mp_linear_step(6, 18, 10, false)", &self), 1);
  EXPECT_EQ(self.y, 18);
  EXPECT_EQ(Call("mp_linear_step(6, 28, 10, false)", &self), 1);
  EXPECT_EQ(self.y, 28);
  EXPECT_EQ(Call("mp_linear_step_object(6, 22, 10, " + std::to_string(mover) + ")", &self), 1);
  EXPECT_EQ(self.y, 28);
  EXPECT_EQ(Call("mp_linear_step_object(6, 60, 10, " + std::to_string(wall) + ")", &self), 0);
  EXPECT_EQ(self.y, 38);
  // At the goal; a step of nothing or less goes nowhere.
  EXPECT_EQ(Call("mp_linear_step(6, 38, 10, false)", &self), 1);
  EXPECT_EQ(Call("mp_linear_step(100, 10, 0, false)", &self), 0);
  EXPECT_EQ(Call("mp_linear_step(100, 10, -5, false)", &self), 0);
  EXPECT_EQ(self.x, 6);
}

TEST_F(PlanningTest, PotentialStepsTurnAtMostTheMaximumRotation) {
  CInstance& self = Make(mover, 100, 100);
  // Heading right, the goal straight behind: the first step turns by the
  // whole 30 degrees, each one after by no more.
  EXPECT_EQ(Call("mp_potential_step(0, 100, 4, false)", &self), 0);
  EXPECT_DOUBLE_EQ(self.direction, 30);
  for (int k = 0; k < 8; ++k) {
    const double before = self.direction;
    EXPECT_EQ(Call("mp_potential_step(0, 100, 4, false)", &self), 0);
    const double turn = self.direction - before;
    EXPECT_GT(turn, 0);
    EXPECT_LE(turn, 30 + 1e-9);
  }
  EXPECT_GT(self.direction, 150);
  // The settings: every value below 1 becomes 1.
  Call("mp_potential_settings(0, -5, 0.5, false)");
  const PotentialSettings& p = PlanningOf(world).potential;
  EXPECT_EQ(p.max_rotation, 1);
  EXPECT_EQ(p.rotation_step, 1);
  EXPECT_EQ(p.ahead, 1);
  EXPECT_FALSE(p.rotate_on_spot);
  // From (100, 100) the goal lies at 225 degrees: one degree a step, found
  // by trying every degree.
  self.x = 100, self.y = 100;
  SetDirection(self, 0);
  Call("mp_potential_step(0, 200, 4, false)", &self);
  EXPECT_DOUBLE_EQ(self.direction, 359);
  Call("mp_potential_settings(1, 10, 1, false)");
  self.x = 100, self.y = 100;
  SetDirection(self, 0);
  Call("mp_potential_step(0, 200, 4, false)", &self);  // no try within one degree, no turn on the spot
  EXPECT_EQ(self.direction, 0);
  EXPECT_EQ(self.x, 100);
}

TEST_F(PlanningTest, RoutesAroundAWall) {
  // A wall of three blocks between the mover and its goal.
  for (double y : {88, 96, 104}) Make(wall, 50, y);
  CInstance& self = Make(mover, 0, 96);
  SetDirection(self, 90);

  EXPECT_EQ(Call("mp_linear_path(" + P() + ", 100, 96, 5, false)", &self), 0);
  const Points straight = PathPoints();
  ASSERT_FALSE(straight.empty());
  EXPECT_EQ(straight.front(), std::make_pair(0.0, 96.0));
  EXPECT_EQ(straight.back(), std::make_pair(40.0, 96.0));  // stopped against the wall
  EXPECT_FALSE(game->res.paths.Get(path)->closed);

  EXPECT_EQ(Call("mp_potential_path(" + P() + ", 100, 96, 4, 3, false)", &self), 1);
  const Points around = PathPoints();
  EXPECT_EQ(around.front(), std::make_pair(0.0, 96.0));
  EXPECT_EQ(around.back(), std::make_pair(100.0, 96.0));
  bool passed_above_or_below = false;
  for (const auto& [x, y] : around) passed_above_or_below |= x >= 43 && x < 58 && (y <= 80 || y >= 112);
  EXPECT_TRUE(passed_above_or_below);
  // Planning leaves the instance where and as it was.
  EXPECT_EQ(self.x, 0);
  EXPECT_EQ(self.y, 96);
  EXPECT_EQ(self.direction, 90);
  EXPECT_EQ(self.vspeed, 0);

  // Too short a factor, and the mended limits: no step size, a factor
  // below 1, no path.
  EXPECT_EQ(Call("mp_potential_path(" + P() + ", 100, 96, 4, 1, false)", &self), 0);
  const Points before = PathPoints();
  for (const char* call : {"mp_linear_path(P, 100, 96, 0, false)", "mp_linear_path(P, 100, 96, -4, false)",
                           "mp_potential_path(P, 100, 96, -1, 3, false)", "mp_potential_path(P, 100, 96, 4, 0.5, false)"}) {
    std::string code = call;
    code.replace(code.find('P'), 1, P());
    EXPECT_EQ(Call(code, &self), 0) << call;
    EXPECT_EQ(PathPoints(), before) << call;
  }
  ClearError();
  EXPECT_EQ(Call("mp_linear_path(99, 100, 96, 4, false)", &self), 0);
  EXPECT_NE(LastError().find("Trying to assign to a non-existing path."), std::string::npos);
}

TEST_F(PlanningTest, AnEnclosedInstanceGivesUp) {
  // Inside a large wall no place near is ever free.
  game->res.objects.Get(wall)->sprite = AddBlockSprite(64, 64);
  Make(wall, 80, 80);
  CInstance& self = Make(mover, 100, 100);
  EXPECT_EQ(Call("mp_potential_path(" + P() + ", 300, 100, 4, 100000000000000000000, false)", &self), 0);
  // Stuck for a full turn: ceil(360 / 30) + 1 steps, each adding a point.
  EXPECT_EQ(PathPoints().size(), 1u + 13u);
  Call("mp_potential_settings(30, 10, 3, false)");
  EXPECT_EQ(Call("mp_potential_path(" + P() + ", 300, 100, 4, 100000000000000000000, false)", &self), 0);
  EXPECT_EQ(PathPoints().size(), 2u);
  // A route that keeps moving is cut at the step limit.
  CInstance& free = Make(mover, 300, 300);
  EXPECT_EQ(Call("mp_linear_path(" + P() + ", 1000000000, -1000000000, 0.001, false)", &free), 0);
  EXPECT_EQ(PathPoints().size(), 1u + kMaxPlanningSteps);
}

}  // namespace
}  // namespace ludora::test
