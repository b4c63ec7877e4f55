// The status bar's mouse panel: the last instance in list order, skipping
// those marked for destruction, whose shape holds the mouse in the room.
#include <gtest/gtest.h>

#include "debugger/debugger.h"
#include "debugger/debugger_state.h"
#include "debugger/info_texts.h"
#include "world/input.h"
#include "world/motion_fixture.h"

namespace ludora::test {
namespace {

class MousePanel : public MotionTest {
 protected:
  void MouseAt(double x, double y) {
    InputState& in = InputOf(*game);
    in.to_room = nullptr;  // the room is the window here
    in.window_x = x;
    in.window_y = y;
  }
};

TEST_F(MousePanel, TheLastInstanceUnderTheMouseNotMarked) {
  const int block = AddObjectWithSprite("obj_block", AddBlockSprite(10, 10));
  CInstance& first = Make(block, 0, 0);
  CInstance& second = Make(block, 5, 5);
  Make(block, 100, 100);
  MouseAt(7, 7);
  EXPECT_EQ(InstanceUnderMouse(*game), second.id);
  world.Mark(second);
  EXPECT_EQ(InstanceUnderMouse(*game), first.id);
  MouseAt(50, 50);
  EXPECT_EQ(InstanceUnderMouse(*game), -1);

  EnableDebugger(*game);
  DebugRefresh(*game);
  EXPECT_EQ(DebuggerOf(*game).status[1], "2 inst");
  EXPECT_EQ(DebuggerOf(*game).status[2], "mouse id: ");
  MouseAt(2, 2);
  DebugRefresh(*game);
  EXPECT_EQ(DebuggerOf(*game).status[2], "mouse id: " + std::to_string(first.id));
}

}  // namespace
}  // namespace ludora::test
