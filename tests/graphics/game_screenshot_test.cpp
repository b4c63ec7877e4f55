// A small packed game (tests/games/drawing: a following view with a port
// offset, a scrolled tiled background, a foreground, tiles above and below
// instances, a rotated sprite and draw events with alpha) is played
// headless and its last frame compared with the stored reference picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/png.h"
#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;

using test::Quoted;
using test::RunCommand;
TEST(GameScreenshot, MatchesTheReferencePicture) {
  test::ScratchDir dir("game_drawing");
  const fs::path project = fs::path(LUDORA_SOURCE_DIR) / "tests/games/drawing";
  ASSERT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " build " + Quoted(project.string()) + " " +
                Quoted((dir / "game.bin").string())),
            0);
  ASSERT_EQ(RunCommand("cd " + Quoted(dir.path().string()) +
                " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " + Quoted(LUDORA_EXE) +
                " --headless --steps 9 --seed 1 --fast --screenshot shot.png game.bin </dev/null >/dev/null 2>&1"),
            0);
  const auto shot = LoadImageFile((dir / "shot.png").string());
  const auto reference =
      LoadImageFile((fs::path(LUDORA_SOURCE_DIR) / "tests/graphics/reference/drawing.png").string());
  ASSERT_TRUE(shot.has_value());
  ASSERT_TRUE(reference.has_value());
  ASSERT_EQ(shot->width, reference->width);
  ASSERT_EQ(shot->height, reference->height);
  // Blending may round differently by one or two between drivers.
  int differing = 0;
  for (int y = 0; y < shot->height; ++y)
    for (int x = 0; x < shot->width; ++x)
      for (int k = 0; k < 3; ++k) {
        if (std::abs(int(shot->Pixel(x, y)[k]) - int(reference->Pixel(x, y)[k])) > 2) {
          if (++differing <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " differs";
        }
      }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace ludora
