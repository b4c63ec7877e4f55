// The debug window on SDL's offscreen driver: a second window drawn with
// the game's GL context. Its first frame is saved as a PNG beside the test
// and checked for a picture of the window (the light background, dark text,
// the watch grid's lines) rather than pixel by pixel, since the look is
// ImGui's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "base/png.h"
#include "debugger/debug_window.h"
#include "debugger/debugger.h"
#include "graphics/device_life.h"
#include "shell/context.h"
#include "world/room.h"
#include "world/world_fixture.h"

namespace ludora::test {
namespace {

class DebugWindowTest : public WorldTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    game->settings.WriteErrorLog = false;
    game->runtime.launch.headless = true;
    if (!StartGraphics(*game)) GTEST_SKIP() << "no OpenGL context on this machine";
    started = true;
    EnableDebugger(*game);
  }
  void TearDown() override {
    if (!started) return;
    DebuggerOf(*game).view = nullptr;
    ReleaseGraphics(*game);
  }
  WindowDebugView& OpenWindow() {
    DebuggerOf(*game).view = MakeWindowDebugView(*game);
    auto* view = dynamic_cast<WindowDebugView*>(DebuggerOf(*game).view.get());
    EXPECT_NE(view, nullptr);
    return *view;
  }
  bool started = false;
};

TEST_F(DebugWindowTest, DrawsTheWindowBesideTheGame) {
  DebuggerState& d = DebuggerOf(*game);
  d.watches.Add("1/3");
  d.watches.Add("'hello'");
  ShowInfoWindow(*game, DebugAction::kShowGlobal);
  WindowDebugView& view = OpenWindow();
  if (HasFailure()) return;
  TBitmap32 shot;
  view.Frame();  // ImGui lays a window out on its first frame, draws it on the next
  view.Frame(&shot);
  ASSERT_GT(shot.width, 100);
  ASSERT_GT(shot.height, 100);
  const std::string file = std::string(LUDORA_BINARY_DIR) + "/debug_window.png";
  ASSERT_TRUE(SavePng(shot, file));
  const std::optional<TBitmap32> saved = LoadImageFile(file);
  ASSERT_TRUE(saved);
  std::map<uint32_t, int> colours;
  int dark = 0;
  for (int y = 0; y < saved->height; ++y)
    for (int x = 0; x < saved->width; ++x) {
      const uint8_t* p = saved->Pixel(x, y);
      ++colours[p[0] | p[1] << 8 | p[2] << 16];
      if (p[0] < 80 && p[1] < 80 && p[2] < 80) ++dark;
    }
  const int total = saved->width * saved->height;
  int most = 0;
  for (const auto& [colour, count] : colours) most = std::max(most, count);
  EXPECT_GT(colours.size(), 8u);     // more than a cleared window
  EXPECT_GT(most, total / 4);        // mostly the window's background
  EXPECT_GT(dark, 200);              // text was drawn
  EXPECT_LT(dark, total / 4);

  // Load's box opens over the window, with the directory to choose from.
  view.Trigger(DebugAction::kWatchLoad);
  view.Frame();
  TBitmap32 box;
  view.Frame(&box);
  ASSERT_EQ(box.width, shot.width);
  ASSERT_TRUE(SavePng(box, std::string(LUDORA_BINARY_DIR) + "/debug_window_load.png"));
  int changed = 0;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) changed += std::memcmp(box.Pixel(x, y), shot.Pixel(x, y), 3) != 0;
  EXPECT_GT(changed, total / 20);
}

TEST_F(DebugWindowTest, ActionsTakenInTheWindowRunAfterItsFrame) {
  WindowDebugView& view = OpenWindow();
  if (HasFailure()) return;
  view.Trigger(DebugAction::kShowInstances);
  EXPECT_FALSE(DebuggerOf(*game).instances.has_value());  // not during the frame's own drawing
  view.Frame();
  ASSERT_TRUE(DebuggerOf(*game).instances.has_value());
  EXPECT_TRUE(DebuggerOf(*game).instances->visible);
  EXPECT_EQ(view.selected_row(), 1);
}

TEST_F(DebugWindowTest, APausedGameWaitsInTheWindowUntilRunIsChosen) {
  WindowDebugView& view = OpenWindow();
  if (HasFailure()) return;
  LoopState& loop = LoopOf(*game);
  loop.running = loop.paused = true;
  view.WhilePaused(*game);  // a frame, and back: the loop asks again while paused
  EXPECT_TRUE(loop.paused);
  view.Trigger(DebugAction::kPause);  // not enabled while paused
  view.Trigger(DebugAction::kRun);
  EXPECT_TRUE(loop.paused);  // chosen during a frame, taken after it
  view.WhilePaused(*game);
  EXPECT_FALSE(loop.paused);
  loop.running = false;
}

}  // namespace
}  // namespace ludora::test
