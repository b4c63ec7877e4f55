// Dialogs drawn in the game window under SDL's offscreen driver: each kind
// is drawn over the game's picture, answers the events it is given, and
// leaves the picture as it was. The frames are written to the build tree
// (dialog_shots/) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/png.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_painting.h"
#include "dialogs/dialog_state.h"
#include "dialogs/rich_text.h"
#include "dialogs/window_dialog_host.h"
#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "platform/video_file.h"
#include "support/test_support.h"
#include "graphics/window.h"
#include "world/input.h"
#include "world/room.h"

namespace ludora::test {
namespace {

// Delivers nothing on the first poll, so that a frame is drawn; on the
// second keeps the back buffer and then hands out the closing events.
class ShotInput final : public InputSource {
 public:
  ShotInput(GameContext& game, std::vector<InputEvent> closing) : game_(game), closing_(std::move(closing)) {}
  void Poll(int64_t, bool, std::vector<InputEvent>& out) override {
    if (++polls_ == 2) {
      RenderDevice* d = DeviceOf(game_);
      if (auto frame = d->ReadPixels(kNoTexture, 0, 0, d->DrawingWidth(), d->DrawingHeight())) shot = *frame;
      out = closing_;
    } else if (polls_ > 2) {
      ++late_polls;  // the closing events did not end it: close the window
      out.push_back(MakeInput(0, InputKind::kClose));
    }
  }
  bool KeyDown(int) const override { return false; }
  JoystickState Joystick(int) override { return {}; }
  bool CannotBlock() const override { return false; }

  TBitmap32 shot;
  int late_polls = 0;

 private:
  GameContext& game_;
  std::vector<InputEvent> closing_;
  int polls_ = 0;
};

uint32_t ColorAt(const TBitmap32& image, int x, int y) {
  const uint8_t* p = image.Pixel(x, y);
  return p[2] | (p[1] << 8) | (p[0] << 16);
}

class WindowDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    game.settings.DisplayErrors = false;
    game.runtime.launch.headless = true;
    if (!StartGraphics(game)) GTEST_SKIP() << "no OpenGL context on this machine";
    DeviceOf(game)->SetDrawingSize(640, 480);
    SetRegionSize(game, 640, 480, true);  // a window and picture of a 640x480 room
    WireDialogs(game);
    SetDialogHost(game, MakeWindowDialogHost());
  }
  void TearDown() override { ReleaseGraphics(game); }

  // Shows the dialog over a grey picture; the frame while it was open.
  TBitmap32 Shot(const Dialog& d, std::vector<InputEvent> closing, DialogAnswer* answer = nullptr) {
    RenderDevice* device = DeviceOf(game);
    device->SetTarget(kNoTexture);
    device->SetViewport(0, 0, 640, 480);
    device->SetProjection(0, 0, 640, 480, 0);
    device->Clear(kGrey, 1);
    auto input = std::make_unique<ShotInput>(game, std::move(closing));
    ShotInput* shots = input.get();
    InputOf(game).source = std::move(input);
    const DialogAnswer a = RunDialog(game, d);
    if (answer != nullptr) *answer = a;
    EXPECT_EQ(shots->late_polls, 0) << "the closing events did not end the dialog";
    const std::filesystem::path dir = std::filesystem::path(LUDORA_BINARY_DIR) / "dialog_shots";
    std::filesystem::create_directories(dir);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SavePng(shots->shot, (dir / (name + "_" + std::to_string(count_++) + ".png")).string());
    // The game's picture is back.
    auto after = device->ReadPixels(kNoTexture, 320, 240, 1, 1);
    EXPECT_TRUE(after && ColorAt(*after, 0, 0) == kGrey);
    return shots->shot;
  }

  static constexpr uint32_t kGrey = 0x808080;
  GameContext game;
  int count_ = 0;
};

Dialog Message(std::string text, std::array<std::string, 3> buttons, DialogKind kind = DialogKind::kMessage) {
  Dialog d;
  d.kind = kind;
  d.text = std::move(text);
  d.buttons = std::move(buttons);
  return d;
}

TEST_F(WindowDialogTest, MessageAndInputBoxesAnswerKeysAndClicks) {
  DialogAnswer a;
  const TBitmap32 shot = Shot(Message("Save the game\rbefore you quit?", {"&Save", "", "&Quit"}), {Char('q')}, &a);
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(a.button, 3);
  EXPECT_NE(ColorAt(shot, 320, 240), kGrey);  // the window is centred
  EXPECT_EQ(ColorAt(shot, 5, 5), kGrey);      // the game shows around it
  // A click on the right-hand button, where the layout puts it.
  const Dialog click = Message("Click", {"Left", "", "Right"});
  const Box right = PlaceDialog(game, DialogSession(click), 640, 480).buttons[2];
  Shot(click, {MakeInput(0, InputKind::kMouseMove, right.x + 5, right.y + 5), MakeInput(0, InputKind::kMouseDown, 1)},
       &a);
  EXPECT_EQ(a.button, 3);
  Dialog input = Message("Your name:", {"", "OK", ""}, DialogKind::kInput);
  input.value = "player";
  Shot(input, Typed("Al", {Key(kEnter)}), &a);
  EXPECT_EQ(a.text, "Al");
}

// In a wider window the picture has bands beside it; a click finds the
// button where the picture shows it.
TEST_F(WindowDialogTest, ClicksGoThroughTheBandsAroundThePicture) {
  SetWindowSize(game, 1280, 480);
  DialogAnswer a;
  const Dialog click = Message("Click", {"Left", "", "Right"});
  const Box right = PlaceDialog(game, DialogSession(click), 640, 480).buttons[2];
  Shot(click,
       {MakeInput(0, InputKind::kMouseMove, 320 + right.x + 5, right.y + 5), MakeInput(0, InputKind::kMouseDown, 1)},
       &a);
  EXPECT_EQ(a.button, 3);
}

TEST_F(WindowDialogTest, MenusScoresChoosersAndPages) {
  DialogAnswer a;
  Dialog menu;
  menu.kind = DialogKind::kMenu;
  menu.items = {"New game", "-", "Load", "Quit"};
  menu.x = 100;
  menu.y = 100;
  const TBitmap32 shot = Shot(menu, {MakeInput(0, InputKind::kMouseMove, 110, 100 + 2 + 18 + 8 + 5),
                                     MakeInput(0, InputKind::kMouseDown, 1)},
                              &a);
  EXPECT_EQ(a.choice, 1);  // "Load"
  EXPECT_NE(ColorAt(shot, 105, 105), kGrey);
  EXPECT_EQ(ColorAt(shot, 90, 90), kGrey);

  Dialog scores;
  scores.kind = DialogKind::kScores;
  scores.text = "Top Ten Players";
  scores.new_rank = 2;
  for (int i = 0; i < 10; ++i) scores.rows.push_back({i == 1 ? "" : "<nobody>", i == 1 ? 50 : 0});
  const TBitmap32 table = Shot(scores, Typed("Zed", {Key(kEnter)}), &a);
  EXPECT_EQ(a.text, "Zed");
  EXPECT_EQ(ColorAt(table, 320 - 170, 240 + 190), 0xF0FBFFu);  // the cream back colour

  Dialog color;
  color.kind = DialogKind::kColor;
  color.color = 0x0000FF;
  Shot(color, {Key(kEnter)}, &a);
  EXPECT_EQ(a.color, 0x0000FF);

  Dialog open;
  open.kind = DialogKind::kOpenFile;
  open.filter = "All|*.*";
  open.value = "game.sav";
  Shot(open, {Key(kEscape)}, &a);
  EXPECT_EQ(a.text, "");

  Dialog info;
  info.kind = DialogKind::kInfo;
  info.text = "Use the arrow keys.\nPress F1 for help.";
  info.back_color = 0xE1FFFF;
  const TBitmap32 page = Shot(info, {MakeInput(0, InputKind::kMouseDown, 1)});
  EXPECT_EQ(ColorAt(page, 600, 470), 0xE1FFFFu);
  // In a window of its own: its size, centred, with its caption.
  info.value = "Game Information";
  info.x = info.y = -1;
  info.width = 400;
  info.height = 2000;  // cut to the game window
  const TBitmap32 own = Shot(info, {Key(kEscape)});
  EXPECT_EQ(ColorAt(own, 300, 470), 0xE1FFFFu);
  EXPECT_EQ(ColorAt(own, 100, 240), kGrey);

  TBitmap32 picture;
  picture.Resize(20, 10);
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    picture.pixels[i + 1] = 255;  // green
    picture.pixels[i + 3] = 255;
  }
  Dialog splash;
  splash.kind = DialogKind::kSplash;
  splash.content = SplashContent::kImage;
  splash.picture = &picture;
  splash.scale = 0;  // fitted: 640 x 320, centred
  const TBitmap32 image = Shot(splash, {Key(kEscape)});
  EXPECT_EQ(ColorAt(image, 320, 240), 0x00FF00u);
  EXPECT_EQ(ColorAt(image, 320, 20), 0u);  // the splash colour around it
}

// The game's own picture is the window, its size and its colours.
TEST_F(WindowDialogTest, GamePicturesReplaceTheBuiltInOnes) {
  TBitmap32 red;
  red.Resize(300, 100);
  for (size_t i = 0; i < red.pixels.size(); i += 4) {
    red.pixels[i + 2] = 255;
    red.pixels[i + 3] = 255;
  }
  MessageLook& look = DialogsOf(game).message;
  look.background = DialogPicture{red, std::nullopt};
  look.height = 120;
  const Dialog d = Message("On red", {"", "OK", ""});
  const DialogGeometry g = PlaceDialog(game, DialogSession(d), 640, 480);
  EXPECT_EQ(std::tie(g.window.x, g.window.y, g.window.width, g.window.height), std::make_tuple(170, 180, 300, 120));
  const TBitmap32 shot = Shot(d, {Key(kEnter)});
  EXPECT_EQ(ColorAt(shot, 175, 185), 0x0000FFu);
  EXPECT_EQ(ColorAt(shot, 165, 185), kGrey);
  // Its transparent colour shows the game.
  look.background->transparent = 0x0000FF;
  EXPECT_EQ(ColorAt(Shot(d, {Key(kEnter)}), 175, 185), kGrey);
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that `match` accepts.
template <class Match>
int Count(const TBitmap32& image, int x0, int y0, int x1, int y1, Match match) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      n += match(p[2], p[1], p[0]) ? 1 : 0;
    }
  return n;
}
bool Reddish(int r, int g, int b) { return r > 180 && g < 90 && b < 90; }
bool Bluish(int r, int g, int b) { return b > 180 && r < 90 && g < 90; }

// The table shows its background picture under rows in its own font; its
// caption is in the title bar of its border.
TEST_F(WindowDialogTest, TheScoreTableTakesItsFontAndBackground) {
  TBitmap32 blue;
  blue.Resize(8, 8);
  for (size_t i = 0; i < blue.pixels.size(); i += 4) blue.pixels[i] = blue.pixels[i + 3] = 255;
  game.res.backgrounds.Add("back").image = blue;
  ScoreLook& look = DialogsOf(game).scores;
  look.background = 0;
  look.other_color = 0x0000FF;  // red
  Dialog scores;
  scores.kind = DialogKind::kScores;
  scores.text = "Top Ten Players";
  for (int i = 0; i < 10; ++i) scores.rows.push_back({"Mmmmmm", 88888});
  const Box client = PlaceDialog(game, DialogSession(scores), 640, 480).window;
  look.font_size = 8;
  const TBitmap32 small = Shot(scores, {Key(kEscape)});
  look.font_size = 16;
  const TBitmap32 large = Shot(scores, {Key(kEscape)});
  EXPECT_EQ(ColorAt(large, client.x + 2, client.y + 40), 0xFF0000u);  // the background, not the cream colour
  EXPECT_NE(ColorAt(large, client.x + 2, client.y - 10), kGrey);     // the title bar above the client area
  const int small_ink = Count(small, client.x, client.y + 48, client.x + 360, client.y + 370, Reddish);
  const int large_ink = Count(large, client.x, client.y + 48, client.x + 360, client.y + 370, Reddish);
  EXPECT_GT(small_ink, 100);
  EXPECT_GT(large_ink, small_ink * 2) << "the rows are drawn in the table's font";
  look.border = false;  // no border, no title bar
  const Box bare = PlaceDialog(game, DialogSession(scores), 640, 480).window;
  EXPECT_EQ(ColorAt(Shot(scores, {Key(kEscape)}), bare.x + 2, bare.y - 10), kGrey);
}

// The message window's texts are drawn in its fonts, and a caption shown
// gives it a title bar above the client area.
TEST_F(WindowDialogTest, MessageFontsAndCaptionApply) {
  MessageLook& look = DialogsOf(game).message;
  const Dialog d = Message("Wwwwww wwwwww", {"", "OK", ""});
  const DialogGeometry plain = PlaceDialog(game, DialogSession(d), 640, 480);
  look.text.color = 0x0000FF;
  const TBitmap32 small = Shot(d, {Key(kEnter)});
  const Box& label = plain.label;
  const int small_ink = Count(small, label.x, label.y, label.x + label.width, label.y + 40, Reddish);
  look.text.size = 16;
  const DialogGeometry bigger = PlaceDialog(game, DialogSession(d), 640, 480);
  EXPECT_GT(bigger.label.height, plain.label.height);
  const TBitmap32 large = Shot(d, {Key(kEnter)});
  EXPECT_GT(Count(large, label.x, label.y, label.x + label.width, label.y + 40, Reddish), small_ink * 2);
  EXPECT_EQ(ColorAt(large, bigger.window.x + 5, bigger.window.y - 5), kGrey);
  look.caption_shown = true;
  look.caption = "Question";
  const DialogGeometry titled = PlaceDialog(game, DialogSession(d), 640, 480);
  ASSERT_TRUE(titled.caption_visible);
  EXPECT_EQ(titled.caption.y + titled.caption.height, titled.window.y);
  EXPECT_EQ(titled.caption.y, bigger.window.y - 10);  // the whole window stays centred
  EXPECT_NE(ColorAt(Shot(d, {Key(kEnter)}), titled.window.x + 5, titled.window.y - 5), kGrey);
}

// The game information in its fonts, colours and paragraph alignment.
TEST_F(WindowDialogTest, GameInformationShowsItsRichText) {
  const RichText rich = ReadRichText(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\cf1\\b\\fs40 Red words\\par\\qc\\cf2\\b0 Blue centred\\par}");
  Dialog info;
  info.kind = DialogKind::kInfo;
  info.rich = &rich;
  info.text = rich.Plain();
  info.back_color = 0xFFFFFF;
  const TBitmap32 page = Shot(info, {Key(kEscape)});
  EXPECT_GT(Count(page, 0, 0, 200, 50, Reddish), 50) << "the first line, at the left";
  EXPECT_EQ(Count(page, 0, 0, 640, 480, [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; }), 0)
      << "no text in the plain black";
  EXPECT_GT(Count(page, 150, 30, 490, 110, Bluish), 50) << "the second line, centred";
  EXPECT_EQ(Count(page, 0, 30, 120, 110, Bluish), 0);
}

// A video splash shows the file's pictures and plays its sound; it ends by
// itself at its end.
TEST_F(WindowDialogTest, AVideoSplashShowsItsPictures) {
  const test::ScratchDir dir("video_splash");
  std::string y4m = "YUV4MPEG2 W16 H8 F10:1 Ip A1:1 C420jpeg\n";
  for (int i = 0; i < 3; ++i) y4m += "FRAME\n" + std::string(16 * 8, '\xFF') + std::string(2 * 8 * 4, '\x80');
  test::WriteFileText(dir / "white.y4m", y4m);
  const std::unique_ptr<VideoFile> video = VideoFile::Open((dir / "white.y4m").string());
  ASSERT_TRUE(video);
  EXPECT_EQ(std::make_pair(video->width(), video->height()), std::make_pair(16, 8));
  Dialog splash;
  splash.kind = DialogKind::kSplash;
  splash.content = SplashContent::kVideo;
  splash.video = video.get();
  splash.scale = 0;  // fitted: 640 x 320
  // Its sound starts with its pictures and stops when the splash ends.
  std::vector<std::string> sound;
  LoopOf(game).hooks.play_video_sound = [&](GameContext&, const std::string& file) { sound.push_back(file); };
  LoopOf(game).hooks.stop_video_sound = [&](GameContext&) { sound.push_back("stop"); };
  const TBitmap32 shot = Shot(splash, {Key(kEscape)});
  EXPECT_EQ(sound, (std::vector<std::string>{(dir / "white.y4m").string(), "stop"}));
  const uint8_t* p = shot.Pixel(320, 240);
  EXPECT_GT(std::min({p[0], p[1], p[2]}), 240);  // white
  EXPECT_EQ(ColorAt(shot, 320, 20), 0u);
}

// The program closing ends the wait and reaches the game.
TEST_F(WindowDialogTest, ClosingTheWindowEndsTheDialog) {
  DialogAnswer a;
  Shot(Message("Wait", {"", "", ""}), {MakeInput(0, InputKind::kClose)}, &a);
  EXPECT_TRUE(a.quit);
  EXPECT_EQ(InputOf(game).closes, 1);
}

}  // namespace
}  // namespace ludora::test
