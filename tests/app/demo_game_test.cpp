// The demo projects in examples/demo and examples/actions (made of actions
// only), packed with the built ludora-pack and played headless as
// `scripts/play` does without a display: each must pack, compile, run a few
// hundred steps without a single message and leave a screenshot that shows
// the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/png.h"
#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::ReadFileText;
using test::ScratchDir;

using test::Quoted;
using test::RunCommand;
struct Played {
  int exit_code = -1;
  std::string errors;  // standard error
  std::optional<TBitmap32> screenshot;
};

class DemoGame : public ::testing::Test {
 protected:
  ScratchDir dir{"demo_game"};

  virtual const char* Project() const { return "examples/demo"; }

  void SetUp() override {
    const fs::path project = fs::path(LUDORA_SOURCE_DIR) / Project();
    ASSERT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " build " + Quoted(project.string()) + " " +
                  Quoted((dir / "demo.game").string())),
              0);
  }

  Played Play(const std::string& options, const std::string& shot) {
    Played played;
    played.exit_code = RunCommand("cd " + Quoted(dir.path().string()) +
                           " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy TMPDIR=" +
                           Quoted(dir.path().string()) + " timeout 120 " + Quoted(LUDORA_EXE) + " --headless " +
                           options + " --screenshot " + shot + " demo.game </dev/null >/dev/null 2>stderr.txt");
    played.errors = ReadFileText(dir / "stderr.txt");
    played.screenshot = LoadImageFile((dir / shot).string());
    return played;
  }
};

// How many pixels of the rectangle [x0, x1) × [y0, y1) have exactly this colour.
int CountColour(const TBitmap32& image, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      if (p[2] == r && p[1] == g && p[0] == b) ++count;
    }
  }
  return count;
}

TEST_F(DemoGame, PlaysHeadlessAndItsScreenshotShowsTheGame) {
  const Played played = Play("--steps 300 --fast --seed 1", "shot.png");
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(played.errors, "");  // no compile or run-time error, no message of any kind
  ASSERT_TRUE(played.screenshot);
  const TBitmap32& shot = *played.screenshot;
  ASSERT_EQ(shot.width, 640);  // the view's port, twice the view
  ASSERT_EQ(shot.height, 480);
  EXPECT_GT(CountColour(shot, 0, 0, 640, 480, 72, 150, 64), 640 * 480 / 2) << "the tiled grass";
  EXPECT_GT(CountColour(shot, 0, 0, 640, 480, 58, 110, 220), 40) << "the player's shirt";
  EXPECT_GT(CountColour(shot, 0, 0, 200, 40, 255, 255, 255), 100) << "the score text";
}

// Whether the built runner plays recorded input (its usage names --replay).
bool RunnerReplays(const ScratchDir& dir) {
  RunCommand(Quoted(LUDORA_EXE) + " --help >" + Quoted((dir / "usage.txt").string()) + " 2>&1");
  return ReadFileText(dir / "usage.txt").find("--replay") != std::string::npos;
}

class ActionDemo : public DemoGame {
 protected:
  const char* Project() const override { return "examples/actions"; }
};

// Past the title into the play room, with the heads-up display drawn by
// actions: its yellow frame, the score's text and the full health bar.
TEST_F(ActionDemo, PlaysSixHundredStepsQuietly) {
  const Played played = Play("--steps 600 --fast --seed 5", "shot.png");
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(played.errors, "");
  ASSERT_TRUE(played.screenshot);
  const TBitmap32& shot = *played.screenshot;
  ASSERT_EQ(shot.width, 640);
  EXPECT_GT(CountColour(shot, 0, 0, 130, 75, 255, 255, 0), 200) << "the frame";
  EXPECT_GT(CountColour(shot, 0, 0, 130, 30, 255, 255, 255), 40) << "the score text";
  EXPECT_GT(CountColour(shot, 0, 50, 130, 66, 0, 255, 0), 300) << "the health bar";
}

// The keys of the action demo: H shows the high-score table on the title,
// space goes to play through a transition, F5 saves and F6 loads.
TEST_F(ActionDemo, SavesAndLoadsOnItsKeys) {
  if (!RunnerReplays(dir)) GTEST_SKIP() << "this runner does not replay recorded input";
  const std::string replay =
      " --fast --seed 5 --replay " + Quoted((fs::path(LUDORA_SOURCE_DIR) / "tests/games/actions_demo.rec").string());
  const Played played = Play("--steps 120" + replay, "keys.png");
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(played.errors, "");
  EXPECT_TRUE(fs::is_regular_file(dir / "actions.sav")) << "F5 saved the game";
  ASSERT_TRUE(played.screenshot);
  EXPECT_GT(CountColour(*played.screenshot, 0, 0, 130, 75, 255, 255, 0), 200) << "back in the play room";
}

// The same seed gives the same game: what a recorded play-through relies on.
TEST_F(DemoGame, TheSameSeedGivesTheSameFinalFrame) {
  const Played first = Play("--steps 200 --fast --seed 7", "first.png");
  const Played second = Play("--steps 200 --fast --seed 7", "second.png");
  ASSERT_TRUE(first.screenshot && second.screenshot);
  EXPECT_TRUE(*first.screenshot == *second.screenshot);
}

// A play-through with the arrow keys that ends with Esc: replayed with a
// step limit just after the Esc and with a far one, the game ends at the
// Esc both times, so both runs leave the same final frame.
TEST_F(DemoGame, ARecordedPlayThroughReplaysToTheSameFinalFrame) {
  if (!RunnerReplays(dir)) GTEST_SKIP() << "this runner does not replay recorded input";
  const std::string replay =
      " --fast --seed 1 --replay " + Quoted((fs::path(LUDORA_SOURCE_DIR) / "tests/games/demo_playthrough.input").string());
  const Played near = Play("--steps 270" + replay, "near.png");
  const Played far = Play("--steps 1000" + replay, "far.png");
  EXPECT_EQ(near.exit_code, 0);
  EXPECT_EQ(near.errors, "");
  EXPECT_EQ(far.exit_code, 0);
  ASSERT_TRUE(near.screenshot && far.screenshot);
  EXPECT_TRUE(*near.screenshot == *far.screenshot);
}

}  // namespace
}  // namespace ludora
