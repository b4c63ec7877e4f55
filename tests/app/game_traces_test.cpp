// Plays the small games of tests/games/<name>/ from start to a known step:
// each is packed with the built ludora-pack and run headless with the
// options of its case. The games record what happened themselves,
// appending their trace to trace.txt (at game end, or whenever their own
// code chooses); the test compares it with tests/games/<name>.trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::ReadFileText;
using test::ScratchDir;

using test::Quoted;
using test::RunCommand;
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

struct Played {
  int exit_code = -1;
  std::string trace;
  std::string screenshot;  // shot.png, when the options asked for it
  std::string recording;   // input.rec, when the options asked for it
};

// Packs and plays tests/games/<name> in a scratch directory.
Played Play(const std::string& name, const std::string& options) {
  ScratchDir dir("game_" + name);
  const fs::path project = fs::path(LUDORA_SOURCE_DIR) / "tests/games" / name;
  const fs::path game = dir / "game.bin";
  EXPECT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " build " + Quoted(project.string()) + " " + Quoted(game.string())), 0);
  Played played;
  played.exit_code = RunCommand("cd " + Quoted(dir.path().string()) + " && SDL_AUDIODRIVER=dummy TMPDIR=" +
                         Quoted(dir.path().string()) + " timeout 60 " + Quoted(LUDORA_EXE) + " --headless " +
                         options + " game.bin </dev/null >/dev/null 2>stderr.txt");
  if (fs::exists(dir / "trace.txt")) played.trace = Trimmed(ReadFileText(dir / "trace.txt"));
  if (fs::exists(dir / "shot.png")) played.screenshot = ReadFileText(dir / "shot.png");
  if (fs::exists(dir / "input.rec")) played.recording = ReadFileText(dir / "input.rec");
  return played;
}

std::string Expected(const std::string& name) {
  return Trimmed(ReadFileText(fs::path(LUDORA_SOURCE_DIR) / "tests/games" / (name + ".trace")));
}

struct TracedGame {
  const char* name;
  const char* options;
  const char* replay = nullptr;  // a recording in tests/games/ played as the input
};

std::string OptionsOf(const TracedGame& game) {
  std::string options = game.options;
  if (game.replay != nullptr)
    options += " --replay " + Quoted((fs::path(LUDORA_SOURCE_DIR) / "tests/games" / game.replay).string());
  return options;
}

class GameTrace : public ::testing::TestWithParam<TracedGame> {};

TEST_P(GameTrace, MatchesTheExpectedTrace) {
  const Played played = Play(GetParam().name, OptionsOf(GetParam()));
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(played.trace, Expected(GetParam().name));
}

// step_order: the order of events in a step, triggers, time lines, alarms,
// outside events, instances created during a step.
// rooms: room start order, persistent rooms and instances, a room request
// in begin step, restarting the game.
// timelines: time lines forwards and backwards, looping.
// edges: outside-room, boundary and view events, with and without a box.
// motion: a ball bouncing off a solid wall (back to its previous place,
// then moved by its new speed), a ball passing through a non-solid coin it
// destroys, and paths run with each end action: stop, restart, continue,
// reverse (back at exactly 0 it turns forwards again).
// keys (replayed): held, pressed and released states and the keyboard, key
// press and key release events in their order, a tap between steps,
// keyboard_key when one of two held keys goes up, typed text with its
// length limit, the key map, keys above 128, synthetic key presses, the
// range checks of key and button codes, keyboard_wait taking the next
// recorded event, the physical state of a sided shift, the close button as
// an Esc pressed for one step, and F9.
// actions: a game made of actions only: blocks, else, repeat, exit, set
// variable (also relative), questions with not, apply-to self, other and an
// object, the relative flag, rooms, a time line, alarms, score and lives
// with the no-more-lives event, a die of the game's generator, drawing.
// pointer (replayed): mouse buttons, local and global mouse events in their
// order, enter and leave, the wheel, the mouse through a scaled region and
// a view, a joystick with its events and functions, an inactive window
// clearing input, Esc ending the game.
INSTANTIATE_TEST_SUITE_P(Games, GameTrace,
                         ::testing::Values(TracedGame{"step_order", "--steps 2 --seed 1 --fast"},
                                           TracedGame{"rooms", "--steps 6 --seed 2 --fast"},
                                           TracedGame{"timelines", "--steps 7 --seed 1 --fast"},
                                           TracedGame{"edges", "--steps 4 --seed 1 --fast"},
                                           TracedGame{"motion", "--steps 6 --seed 1 --fast"},
                                           TracedGame{"actions", "--steps 40 --seed 3 --fast"},
                                           TracedGame{"keys", "--steps 20 --seed 1 --fast", "keys.rec"},
                                           TracedGame{"pointer", "--steps 30 --seed 1 --fast", "pointer.rec"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A replayed game reaches the same state and draws the same frame every
// time; recording the replay gives a recording that plays the same game.
TEST(GameReplay, IsDeterministicAndRecordsWhatItPlays) {
  const TracedGame game{"pointer", "--steps 30 --seed 1 --fast --screenshot shot.png --record input.rec", "pointer.rec"};
  const Played first = Play(game.name, OptionsOf(game));
  const Played second = Play(game.name, OptionsOf(game));
  ASSERT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.trace, Expected("pointer"));
  EXPECT_EQ(second.trace, first.trace);
  ASSERT_FALSE(first.screenshot.empty());
  EXPECT_EQ(second.screenshot, first.screenshot);
  EXPECT_EQ(second.recording, first.recording);

  ScratchDir dir("recorded_input");
  const fs::path recorded = dir / "recorded.rec";
  { std::ofstream(recorded, std::ios::binary) << first.recording; }
  const Played again = Play(game.name, "--steps 30 --seed 1 --fast --screenshot shot.png --replay " + Quoted(recorded.string()));
  EXPECT_EQ(again.trace, first.trace);
  EXPECT_EQ(again.screenshot, first.screenshot);
}

// A broken recording stops the runner before the game starts, naming the
// file and the line.
TEST(GameReplay, BrokenRecordingIsAUsageError) {
  ScratchDir dir("broken_recording");
  const fs::path broken = dir / "broken.rec";
  { std::ofstream(broken, std::ios::binary) << "# fine\n0 key_down 37\n1 mouse_down 4\n"; }
  const fs::path err = dir / "err.txt";
  const int code = RunCommand(Quoted(LUDORA_EXE) + " --headless --replay " + Quoted(broken.string()) + " nothing.bin 2>" +
                       Quoted(err.string()));
  EXPECT_EQ(code, 2);
  EXPECT_NE(ReadFileText(err).find(broken.string() + ":3: "), std::string::npos) << ReadFileText(err);
}

// Played at real speed, the steps counted in a second never exceed the
// room's speed.
TEST(GameSpeed, FpsNeverExceedsTheRoomSpeed) {
  const Played played = Play("speed", "--steps 45 --seed 1");
  EXPECT_EQ(played.exit_code, 0);
  std::istringstream in(played.trace);
  int highest = -1, steps = 0;
  in >> highest >> steps;
  EXPECT_EQ(steps, 45);
  // Only the ceiling is firm: a loaded machine (or a sanitizer build) may
  // run well below the room speed, but fps must still have been measured.
  EXPECT_GE(highest, 1);
  EXPECT_LE(highest, 30);
}

}  // namespace
}  // namespace ludora
