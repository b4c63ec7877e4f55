// A motion planning grid drawn on the real device: each cell filled, free
// cells green and forbidden ones red, nothing outside the grid.
#include "graphics_harness.h"

namespace ludora::test {
namespace {

using GridDrawing = GraphicsTest;

TEST_F(GridDrawing, FreeCellsAreGreenAndForbiddenOnesRed) {
  ASSERT_EQ(Call("mp_grid_create", {2.0, 1.0, 3.0, 2.0, 3.0, 2.0}).Real(), 0);
  Call("mp_grid_add_cell", {0.0, 1.0, 0.0});
  Call("mp_grid_add_cell", {0.0, 2.0, 1.0});
  Call("mp_grid_draw", {0.0});
  Call("mp_grid_draw", {5.0});  // no such grid: nothing
  EXPECT_EQ(Rows(0, 0, 12, 6, 0x0000FF), (std::vector<std::string>{"............",
                                                                    ".....###....",
                                                                    ".....###....",
                                                                    "........###.",
                                                                    "........###.",
                                                                    "............"}));
  EXPECT_EQ(Rows(0, 0, 12, 6, 0x00C000), (std::vector<std::string>{"............",
                                                                    "..###...###.",
                                                                    "..###...###.",
                                                                    "..######....",
                                                                    "..######....",
                                                                    "............"}));
}

}  // namespace
}  // namespace ludora::test
