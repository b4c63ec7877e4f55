// Plays the small games of tests/games/<name>/ from start to a known step:
// each is packed with the built ludora-pack and run headless with the
// options of its case. The games record what happened themselves,
// appending their trace to trace.txt (at game end, or whenever their own
// code chooses); the test compares it with tests/games/<name>.trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/png.h"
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
  std::string saved_game;  // save1.sav, when the game saved one
  std::vector<std::string> files;  // what the game left in its directory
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
  if (fs::exists(dir / "save1.sav")) played.saved_game = ReadFileText(dir / "save1.sav");
  for (const auto& entry : fs::directory_iterator(dir.path())) played.files.push_back(entry.path().filename().string());
  std::sort(played.files.begin(), played.files.end());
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
// saves: a game saved, changed everywhere (globals, score, instances
// created, destroyed and activated, a persistent room visited and
// changed), loaded with game_load, then traced: the state is the saved
// one at the next step, and its alarm, path and time line go on from
// there.
// keys (replayed): held, pressed and released states and the keyboard, key
// press and key release events in their order, a tap between steps,
// keyboard_key when one of two held keys goes up, typed text with its
// length limit, the key map, keys above 128, synthetic key presses, the
// range checks of key and button codes, keyboard_wait taking the next
// recorded event, the physical state of a sided shift, the close button as
// an Esc pressed for one step, and F9.
// transitions: every room is drawn once as it starts, after its room
// start event and before its first step, with the old room drawn again as
// it is left; a transition of the game's own gets the fraction of each of
// its steps + 1 frames, one in the place of a built-in kind replaces it,
// and transition_kind is 0 again after the change.
// actions: a game made of actions only: blocks, else, repeat, exit, set
// variable (also relative), questions with not, apply-to self, other and an
// object, the relative flag, rooms, a time line, alarms, score and lives
// with the no-more-lives event, a die of the game's generator, drawing.
// pointer (replayed): mouse buttons, local and global mouse events in their
// order, enter and leave, the wheel, the mouse through a scaled region and
// a view, a joystick with its events and functions, an inactive window
// clearing input, Esc ending the game.
// particles: a stream updated every step but the one that asks for a
// change of room, an effect cleared by that change while the game's own
// system lives on, and a restart after which the game makes its system
// anew in the first slot (none survives it) and effects work again.
// d3d: 3D mode started twice (the second a no-op), a model saved, cleared
// and loaded again and drawn at an offset, 2D drawing at a nearer and a
// farther drawing depth against it (the depth buffer decides), the first
// frame and the first step's drawn alike, then 3D mode ended and the
// transform stack's answers.
// depth_order: drawing a frame brings the instance list into depth order
// (equal depths keep their order), which `with (all)`, `with (object)` and
// the animation end events of the following steps then follow.
INSTANTIATE_TEST_SUITE_P(Games, GameTrace,
                         ::testing::Values(TracedGame{"step_order", "--steps 2 --seed 1 --fast"},
                                           TracedGame{"rooms", "--steps 6 --seed 2 --fast"},
                                           TracedGame{"timelines", "--steps 7 --seed 1 --fast"},
                                           TracedGame{"edges", "--steps 4 --seed 1 --fast"},
                                           TracedGame{"motion", "--steps 6 --seed 1 --fast"},
                                           TracedGame{"transitions", "--steps 10 --seed 1 --fast"},
                                           TracedGame{"actions", "--steps 40 --seed 3 --fast"},
                                           TracedGame{"saves", "--steps 14 --seed 1 --fast"},
                                           TracedGame{"keys", "--steps 20 --seed 1 --fast", "keys.rec"},
                                           TracedGame{"pointer", "--steps 30 --seed 1 --fast", "pointer.rec"},
                                           TracedGame{"particles", "--steps 7 --seed 1 --fast"},
                                           TracedGame{"d3d", "--steps 4 --seed 1 --fast"},
                                           TracedGame{"depth_order", "--steps 3 --seed 1 --fast"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The saved game starts with the format, the game's id, its room and the
// values of the header, and is written without a temporary file left
// behind.
TEST(GameSaves, TheFileStartsWithItsHeaderAndNothingIsLeftBeside) {
  const Played played = Play("saves", "--steps 14 --seed 1 --fast");
  ASSERT_GE(played.saved_game.size(), 48u);
  const auto int_at = [&](size_t at) {
    int32_t v = 0;
    std::memcpy(&v, played.saved_game.data() + at, 4);
    return v;
  };
  double health = 0;
  std::memcpy(&health, played.saved_game.data() + 24, 8);
  EXPECT_EQ(int_at(0), 540);
  EXPECT_EQ(int_at(4), 5150);  // the game id
  EXPECT_EQ(int_at(8), 0);     // rm_a
  EXPECT_EQ(int_at(16), 10);   // score
  EXPECT_EQ(int_at(20), 4);    // lives
  EXPECT_EQ(health, 75);
  EXPECT_EQ(int_at(32), -1);   // no cursor sprite
  EXPECT_EQ(int_at(40), 1);    // automatic drawing
  EXPECT_EQ(int_at(44), 700);  // the globals
  EXPECT_EQ(int_at(48), 440);
  EXPECT_EQ(played.files, (std::vector<std::string>{"game.bin", "save1.sav", "stderr.txt", "trace.txt"}));
}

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

// A game that makes its resources while it runs: an image file saved and
// loaded back as a two-image sprite, an object given events, a room added
// with an instance of it and entered with room_goto. The frame shows the
// sprite's second image at the instance's place, less its origin, on the
// new room's background colour.
TEST(GameResources, ARoomMadeAtRunTimeDrawsASpriteLoadedFromAFile) {
  const Played played = Play("resources", "--steps 3 --seed 1 --fast --screenshot shot.png");
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(played.trace, Expected("resources"));
  const auto shot = DecodeImage(reinterpret_cast<const uint8_t*>(played.screenshot.data()), played.screenshot.size());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 320);
  auto rgb = [&](int x, int y) {
    const uint8_t* p = shot->Pixel(x, y);
    return (p[2] << 16) | (p[1] << 8) | p[0];
  };
  for (int y = 15; y < 30; ++y) {
    for (int x = 5; x < 20; ++x) {
      const bool inside = x >= 10 && x < 14 && y >= 20 && y < 26;
      EXPECT_EQ(rgb(x, y), inside ? 0xFF0000 : 0x0000FF) << x << "," << y;
    }
  }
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
