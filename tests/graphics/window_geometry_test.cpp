// Where the game's picture lies in a window of another size: bands around a
// picture that keeps its aspect, whole-pixel scaling, full screen.
#include <gtest/gtest.h>

#include "graphics/window.h"
#include "graphics_harness.h"
#include "shell/context.h"

namespace ludora {
namespace {

constexpr double kKeepAspect = -1, kStretch = 0;

WindowState Window(int client_w, int client_h, double scale, bool integer) {
  WindowState win;
  win.client = {50, 40, client_w, client_h};
  win.region_width = 320;
  win.region_height = 240;
  win.region_scale = scale;
  win.integer_scale = integer;
  return win;
}

TEST(WindowGeometry, PictureRectangleForEachScaling) {
  struct Case {
    const char* name;
    WindowState win;
    WindowRect want;
  } cases[] = {
      {"aspect kept, bands left and right", Window(1000, 600, kKeepAspect, false), {100, 0, 800, 600}},
      {"whole pixels only", Window(1000, 600, kKeepAspect, true), {180, 60, 640, 480}},
      {"stretched", Window(1000, 600, kStretch, false), {0, 0, 1000, 600}},
      {"stretching gives way to whole pixels", Window(1000, 600, kStretch, true), {180, 60, 640, 480}},
      {"fixed scale, centred", Window(1000, 600, 2.0, false), {180, 60, 640, 480}},
      {"smaller than the room: shrinks evenly", Window(200, 150, kKeepAspect, true), {0, 0, 200, 150}},
      {"exactly three times", Window(960, 720, kKeepAspect, true), {0, 0, 960, 720}},
  };
  for (const Case& c : cases) EXPECT_EQ(RegionRect(c.win), c.want) << c.name;
}

TEST(WindowGeometry, FullScreenUsesTheScreenNotTheWindowItLeft) {
  WindowState win = Window(640, 480, kKeepAspect, false);
  win.full_screen = true;
  win.full_screen_client = {0, 0, 1920, 1080};
  EXPECT_EQ(RegionRect(win), (WindowRect{240, 0, 1440, 1080}));
  win.integer_scale = true;
  EXPECT_EQ(RegionRect(win), (WindowRect{320, 60, 1280, 960}));
  // A drawable of twice the pixels (a high-density screen).
  EXPECT_EQ(DrawableRegionRect(win, 3840, 2160), (WindowRect{640, 120, 2560, 1920}));
  // The mouse over the picture's top left corner is the room's origin; over
  // the band it lies outside the room.
  const RoomPoint corner = WindowToRegion(win, 320, 60);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  EXPECT_LT(WindowToRegion(win, 100, 60).x, 0);
}

class WindowOnScreen : public test::GraphicsTest {};

TEST_F(WindowOnScreen, AResizedOrFullScreenWindowKeepsTheAspect) {
  GraphicsState& g = *game.graphics;
  g.win.integer_scale = false;
  SetRegionScale(game, kKeepAspect, false);
  SetRegionSize(game, 320, 240, false);
  device->SetDrawingSize(320, 240);
  SetWindowSize(game, 1000, 600);
  PresentFrame(game);
  int dw = 0, dh = 0;
  g.window->DrawableSize(dw, dh);
  EXPECT_EQ(g.win.client.width, 1000);
  EXPECT_EQ(DrawableRegionRect(g.win, dw, dh), (WindowRect{100 * dw / 1000, 0, 800 * dw / 1000, dh}));

  g.win.integer_scale = true;
  SetWindowFullScreen(game, true);
  PresentFrame(game);
  g.window->DrawableSize(dw, dh);
  const WindowRect screen = ShownClient(g.win);
  ASSERT_GT(screen.width, 0);
  const WindowRect r = RegionRect(g.win);
  const int factor = r.width / 320;
  EXPECT_GE(factor, 1);
  EXPECT_EQ(r.width, factor * 320);
  EXPECT_EQ(r.height, factor * 240);
  EXPECT_EQ(r.x, (screen.width - r.width) / 2);
  EXPECT_EQ(r.y, (screen.height - r.height) / 2);
  // The game's own frame is what screenshots read, whatever the window.
  EXPECT_EQ(device->DrawingWidth(), 320);
  EXPECT_EQ(device->DrawingHeight(), 240);

  SetWindowFullScreen(game, false);
  PresentFrame(game);
  EXPECT_EQ(ShownClient(g.win).width, 1000);
}

}  // namespace
}  // namespace ludora
