// Input: the recording format, the key table, a joystick through a fake
// source, waits that cannot block, and keys the game sends itself.
#include <fstream>
#include <sstream>

#include "platform/input_source.h"
#include "support/test_support.h"
#include "world/input.h"
#include "world/room.h"
#include "world_fixture.h"

namespace ludora {
namespace {

using test::T;

// A refusal must also explain itself, so each line is checked for both a false result and a
// non-empty error text.
TEST(InputLines, BrokenLinesAreRefusedWithAReason) {
  // Several entries sit one past a limit that EveryKindReadsBackAsWritten shows being accepted:
  // axis 6 after 5, button 33 after 32, mouse button 4 after 3. Others have a missing or surplus
  // value, a step that is negative or no number, or a number too large for 64 bits.
  const char* broken[] = {
      "x key_down 37",          "-1 key_down 37",      "3",
      "3 jump",                 "3 key_down",          "3 key_down 256",
      "3 key_down 37 12 9",     "3 mouse_down 0",      "3 mouse_down 4",
      "3 char 300",             "3 focus 2",           "3 joystick_axis 3 0 0",
      "3 joystick_axis 1 6 0",  "3 joystick_button 1 33 1", "3 wheel_up now",
      "3 key_down 99999999999999999999",                "3 mouse_move 1",
  };
  for (const char* line : broken) {
    InputEvent e;
    std::string error;
    EXPECT_FALSE(ParseInputLine(line, e, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
  // ParseInputLine also returns false for lines that hold no event. Only the error text tells the
  // two cases apart: empty means skip the line, filled means it is broken.
  for (const char* skipped : {"", "   ", "# a comment"}) {
    InputEvent e;
    std::string error;
    EXPECT_FALSE(ParseInputLine(skipped, e, error));
    EXPECT_TRUE(error.empty()) << skipped;
  }
}

TEST(InputLines, EveryKindReadsBackAsWritten) {
  // These lines are already in the exact form that FormatInputEvent writes, which is why plain
  // text comparison works. They include a negative coordinate, a pov of -1 and a joystick name
  // with blanks in it.
  const char* lines[] = {"0 key_down 16 161", "1 key_up 37 37", "2 char 8", "3 mouse_move -4 900",
                         "4 mouse_down 3", "5 mouse_up 1", "6 wheel_up", "6 wheel_down", "7 close", "8 focus 0",
                         "9 joystick_connect 2 6 32 1 Game Pad 2", "9 joystick_axis 2 5 65535",
                         "9 joystick_button 2 32 1", "9 joystick_pov 2 -1", "10 joystick_disconnect 2"};
  for (const char* line : lines) {
    InputEvent e;
    std::string error;
    ASSERT_TRUE(ParseInputLine(line, e, error)) << line << ": " << error;
    EXPECT_EQ(FormatInputEvent(e), line);
  }
  InputEvent e;
  std::string error;
  ASSERT_TRUE(ParseInputLine("4 key_down 65", e, error));
  EXPECT_EQ(e.b, 65);  // the sided form defaults to the code
}

// "#" after a blank starts a comment anywhere on a line; glued to a value
// it is part of the value (and so refused).
TEST(InputLines, CommentsRunFromAHashAfterABlankToTheLineEnd) {
  // An empty event text marks a line that must be refused. In the third case the values before the
  // first "#" are already one too many, so the comment after them cannot save the line.
  struct Case { const char* line; const char* event; } cases[] = {
      {"0 key_down 37 # left", "0 key_down 37 37"},
      {"0 key_down 37\t# left", "0 key_down 37 37"},
      {"4 mouse_down 1    1 left, 2 right # with # inside", ""},
      {"4 mouse_down 1 # 1 left, 2 right", "4 mouse_down 1"},
      {"6 wheel_up # also wheel_down", "6 wheel_up"},
      {"8 joystick_connect 1 2 8 0 Pad # the name ends here", "8 joystick_connect 1 2 8 0 Pad"},
      {"0 key_down 37#left", ""},
  };
  for (const Case& c : cases) {
    InputEvent e;
    std::string error;
    const bool read = ParseInputLine(c.line, e, error);
    EXPECT_EQ(read, *c.event != '\0') << c.line << ": " << error;
    if (read) EXPECT_EQ(FormatInputEvent(e), c.event);
  }
  // The recorder never writes a name that would read back shortened.
  InputEvent pad = MakeInput(1, InputKind::kJoystickConnect, 1, 2, 3, 0);
  // Written as it is, " #2" would read back as a comment and leave only "Pad". The formatter puts
  // "?" in place of the "#", so the name keeps its length.
  pad.name = "Pad #2";
  InputEvent back;
  std::string error;
  ASSERT_TRUE(ParseInputLine(FormatInputEvent(pad), back, error)) << error;
  EXPECT_EQ(back.name, "Pad ?2");
}

// The example in the README is a recording as it stands.
TEST(InputLines, TheReadmeExampleIsARecording) {
  std::ifstream readme(std::string(LUDORA_SOURCE_DIR) + "/README.md");
  std::string line, block;
  bool in_block = false, after_intro = false;
  while (std::getline(readme, line)) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    if (line.rfind("Input recordings are text", 0) == 0) after_intro = true;
    // Lines that are not fences are collected only inside the block. The first fence after the
    // intro sentence opens the block and the second ends the loop, so earlier code blocks in the
    // README are passed over.
    if (!after_intro || line.rfind("```", 0) != 0) {
      if (in_block) block += line + "\n";
      continue;
    }
    if (in_block) break;
    in_block = true;
  }
  ASSERT_FALSE(block.empty());
  test::ScratchDir dir("readme_recording");
  const std::string path = (dir / "example.rec").string();
  { std::ofstream(path) << block; }
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(LoadInputRecording(path, events, error)) << error;
  // The count is tied to the README text, so adding or removing an event in that example means
  // changing it here too.
  EXPECT_EQ(events.size(), 14u);
}

TEST(InputLines, ARecordingNamesTheBrokenLineAndStepsNeverGoBack) {
  test::ScratchDir dir("input_lines");
  const std::string path = (dir / "r.rec").string();
  std::vector<InputEvent> events;
  std::string error;
  { std::ofstream(path) << "1 key_down 37\n\n2 key_up 37\n1 close\n"; }
  EXPECT_FALSE(LoadInputRecording(path, events, error));
  EXPECT_EQ(error.rfind(path + ":4: ", 0), 0u) << error;
  { std::ofstream(path) << "1 key_down 37\r\n# note\r\n2 key_up 37\r\n"; }
  // Whatever the failed load may have left in the vector must not count towards the two events
  // expected next.
  events.clear();
  // Windows line ends are accepted, after values as well as after a comment.
  EXPECT_TRUE(LoadInputRecording(path, events, error)) << error;
  EXPECT_EQ(events.size(), 2u);
  EXPECT_FALSE(LoadInputRecording((dir / "missing.rec").string(), events, error));
}

TEST(VirtualKeys, SdlKeysBecomeTheCodesGamesUse) {
  constexpr int32_t kScan = 1 << 30;  // SDL key codes of keys without a character
  // vk is the general code and side the one that tells left from right: both shift keys give 16,
  // with 160 or 161 as side. Keys without a sided form repeat vk, and an unknown key gives 0 for
  // both. Keypad keys depend on num_lock, so scan code 89 is 97 with it and 35 without.
  struct Case {
    int32_t sdl;
    bool num_lock;
    int vk, side;
  } cases[] = {
      {'a', true, 65, 65},           {'z', true, 90, 90},          {'0', true, 48, 48},
      {kScan | 58, true, 112, 112},  {kScan | 69, true, 123, 123}, {kScan | 80, true, 37, 37},
      {kScan | 82, true, 38, 38},    {kScan | 225, true, 16, 160}, {kScan | 229, true, 16, 161},
      {kScan | 224, true, 17, 162},  {kScan | 230, true, 18, 165}, {kScan | 89, true, 97, 97},
      {kScan | 89, false, 35, 35},   {kScan | 98, true, 96, 96},   {kScan | 98, false, 45, 45},
      {kScan | 88, true, 13, 13},    {'\r', true, 13, 13},         {27, true, 27, 27},
      {';', true, 186, 186},         {'\'', true, 222, 222},       {kScan | 300, true, 0, 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that failed to write the side would show up.
    int side = -1;
    EXPECT_EQ(VirtualKeyOf(c.sdl, c.num_lock, &side), c.vk) << c.sdl;
    EXPECT_EQ(side, c.side) << c.sdl;
  }
}

// A joystick the test moves by hand.
class FakeJoysticks : public InputSource {
 public:
  void Poll(int64_t, bool, std::vector<InputEvent>&) override {}
  bool KeyDown(int) const override { return false; }
  // The index counts from 0 and is not checked, so it must be 0 or 1. Scripts and recordings count
  // joysticks from 1.
  JoystickState Joystick(int index) override { return sticks[size_t(index)]; }
  std::array<JoystickState, 2> sticks{};
};

class InputTest : public test::WorldTest {
 protected:
  FakeJoysticks& Fake() {
    auto fake = std::make_unique<FakeJoysticks>();
    // Moving the unique_ptr hands over ownership but leaves the object where it is. The reference
    // therefore stays good until the game's source is replaced.
    FakeJoysticks& ref = *fake;
    InputOf(*game).source = std::move(fake);
    return ref;
  }
};

TEST_F(InputTest, JoysticksGiveMouseEventsFromTheirBases) {
  FakeJoysticks& fake = Fake();
  const int obj = AddObject("obj");
  for (auto [number, letter] : {std::pair{16, 'l'}, {17, 'r'}, {18, 'u'}, {19, 'd'}, {21, '1'}, {28, '8'},
                                {29, '9'}, {32, 'R'}, {36, 'B'}})
    On(obj, kEventMouse, number, {T(letter)});
  ASSERT_TRUE(Prepare());
  world.BuildEventLists();
  Make(obj);
  ClearTrace();
  PerformJoystickEvents(*game);
  EXPECT_EQ(Trace(), "");  // no joystick
  JoystickState& one = fake.sticks[0];
  one.present = true;
  // 19999 counts as left and 44001 as down. The second joystick's vertical 20000 still counts as
  // level, as its direction 102 shows below.
  one.axis = {19999, 44001, 32768, 32768, 32768, 32768};
  one.down = 0b1000'0001 | (1u << 8);  // buttons 1, 8 and 9 (only 1..8 have events)
  JoystickState& two = fake.sticks[1];
  two.present = true;
  two.axis = {65535, 20000, 0, 0, 0, 0};
  two.down = 1;
  PerformJoystickEvents(*game);
  // The first joystick's numbers start at 16 and the second's at 31, with button 1 five further
  // on: 21 and 36. Button 9 would land on 29, and the missing "9" in the trace shows that it
  // raises nothing.
  EXPECT_EQ(Trace(), "ld18RB");
  // Directions follow the numeric keypad codes, 96 plus the digit: 97 is down left, 101 the
  // centre, 102 right.
  EXPECT_EQ(Number("return joystick_direction(1)"), 97);   // down left
  EXPECT_EQ(Number("return joystick_direction(2)"), 102);  // level right
  EXPECT_EQ(Number("return joystick_direction(7)"), 97);   // any other id is the first
  EXPECT_EQ(Number("return joystick_check_button(1, 9)"), 1);
  // Neither call can be negative, so a sum of 0 shows that both button numbers outside 1..32 read
  // as not pressed.
  EXPECT_EQ(Number("return joystick_check_button(1, 33) + joystick_check_button(1, 0)"), 0);
  // The scale is not quite symmetric: 0 gives -1, while 65535 gives slightly more than 1.
  EXPECT_DOUBLE_EQ(Number("return joystick_xpos(2)"), 65535 / 32767.0 - 1);
  two.present = false;
  // The axes still hold their old values, so the centre reading comes from the joystick being
  // absent.
  EXPECT_EQ(Number("return joystick_direction(2)"), 101);
  EXPECT_EQ(Number("return joystick_pov(2)"), -1);
}

TEST_F(InputTest, WaitsReturnAtOnceWhenNothingCanArrive) {
  EXPECT_EQ(Number("keyboard_wait(); mouse_wait(); return keyboard_lastkey"), 0);
  auto headless = std::make_unique<HeadlessInput>();
  // The mouse move is queued first to show that keyboard_wait passes over it and goes on to the
  // key.
  headless->Feed(MakeInput(0, InputKind::kMouseMove, 3, 4));
  headless->Feed(MakeInput(0, InputKind::kKeyDown, 70, 70));
  InputOf(*game).source = std::move(headless);
  EXPECT_EQ(Number("keyboard_wait(); return keyboard_lastkey"), 70);
  // The queue is used up by now. The wait still returns, and the 70 from the previous wait does
  // not linger as the last key.
  EXPECT_EQ(Number("keyboard_wait(); return keyboard_lastkey"), 0);
}

TEST_F(InputTest, KeysTheGameSendsArriveWithTheNextMessages) {
  // A sent key is only queued, so within the same run the key still reads as up until io_handle
  // takes in the messages.
  EXPECT_EQ(Number("keyboard_key_press(vk_space); return keyboard_check(vk_space)"), 0);
  EXPECT_EQ(Number("io_handle(); return keyboard_check(vk_space) + keyboard_check_pressed(vk_space)"), 2);
  // Held counts ten and released one, so 1 means the key is up and its release was seen. Code 900
  // lies outside the key range and does not disturb the release sent before it.
  EXPECT_EQ(Number("keyboard_key_release(vk_space); keyboard_key_press(900); io_handle(); "
                   "return keyboard_check(vk_space) * 10 + keyboard_check_released(vk_space)"),
            1);
  EXPECT_EQ(Number("io_clear(); return keyboard_check_released(vk_space) + keyboard_lastkey"), 0);
}

TEST_F(InputTest, FullClearingKeepsTheKeyMap) {
  Run("keyboard_set_map(vk_left, vk_right); keyboard_string = 'abc'; keyboard_lastchar = 'q';");
  HandleInput(*game, MakeInput(0, InputKind::kKeyDown, 37, 37));
  // 10 means the left key arrived as the right one and does not itself count as held.
  EXPECT_EQ(Number("return keyboard_check(vk_right) * 10 + keyboard_check(vk_left)"), 10);
  ClearAllInput(*game);
  // Both strings are empty and the key is 0, so the joined text is just "0".
  EXPECT_EQ(Text("return keyboard_string + keyboard_lastchar + string(keyboard_key)"), "0");
  EXPECT_EQ(Number("return keyboard_get_map(vk_left)"), 39);
}

// The recorder turns a joystick's changes into events of their own.
TEST(RecordingInputTest, WritesEventsAndJoystickChangesWithTheirStep) {
  test::ScratchDir dir("recording_input");
  const std::string path = (dir / "out.rec").string();
  std::string error;
  auto recording = RecordingInput::Open(path, error);
  ASSERT_TRUE(recording) << error;
  recording->Start();
  auto fake = std::make_unique<FakeJoysticks>();
  FakeJoysticks& sticks = *fake;
  recording->SetInner(std::move(fake));
  std::vector<InputEvent> out;
  // With both joysticks absent this poll has no change to report and writes no line.
  recording->Poll(0, false, out);
  sticks.sticks[1].present = true;
  sticks.sticks[1].name = "Pad";
  sticks.sticks[1].axes = 2;
  sticks.sticks[1].buttons = 4;
  sticks.sticks[1].axis[1] = 0;
  // Bit 2 is button 3, since bit 0 stands for button 1.
  sticks.sticks[1].down = 4;
  recording->Poll(3, false, out);
  // Nothing has changed since step 3, so no line with step 4 may appear.
  recording->Poll(4, false, out);
  sticks.sticks[1].present = false;
  recording->Poll(5, false, out);
  std::vector<InputEvent> events;
  // The recorder is still open here, so its lines must already have reached the file without
  // waiting for it to be closed.
  ASSERT_TRUE(LoadInputRecording(path, events, error)) << error;
  std::string lines;
  for (const InputEvent& e : events) lines += FormatInputEvent(e) + "|";
  // Index 1 is written as joystick 2, followed by its axes, buttons, pov flag and name. Changes
  // that come with the connection follow it in the same step, and axis 0, left at its default,
  // gets no line.
  EXPECT_EQ(lines, "3 joystick_connect 2 2 4 0 Pad|3 joystick_axis 2 1 0|3 joystick_button 2 3 1|"
                   "5 joystick_disconnect 2|");
}

// Opening a recording keeps what the file holds until the game starts; a
// file it made for a game that never started is removed again.
TEST(RecordingInputTest, OnlyStartEmptiesTheFile) {
  test::ScratchDir dir("recording_start");
  const std::string kept = (dir / "kept.rec").string(), fresh = (dir / "fresh.rec").string();
  test::WriteFileText(kept, "3 close\n");
  std::string error;
  {
    // Both recorders are destroyed at the end of this scope without Start, which is when the file
    // made for the second one goes away.
    auto not_started = RecordingInput::Open(kept, error);
    auto made = RecordingInput::Open(fresh, error);
    ASSERT_TRUE(not_started && made) << error;
    EXPECT_EQ(test::ReadFileText(kept), "3 close\n");
  }
  EXPECT_EQ(test::ReadFileText(kept), "3 close\n");
  EXPECT_FALSE(std::filesystem::exists(fresh));
  {
    auto started = RecordingInput::Open(kept, error);
    ASSERT_TRUE(started) << error;
    started->Start();
  }
  // Start replaces the old content with a header. It begins with "#", so loading the recording
  // skips it as a comment.
  EXPECT_EQ(test::ReadFileText(kept), "# ludora input recording: step kind values\n");
  // An unusable path already fails in Open, before a game could start, and the error carries the
  // system's own reason.
  EXPECT_FALSE(RecordingInput::Open((dir / "no/such/dir.rec").string(), error));
  EXPECT_NE(error.find("(No such file or directory)"), std::string::npos) << error;
}

}  // namespace
}  // namespace ludora
