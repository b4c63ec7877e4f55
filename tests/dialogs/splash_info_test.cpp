#include <cstdlib>

#include "base/png.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_session.h"
#include "dialogs/game_info.h"
#include "dialogs/loading_bar.h"
#include "dialogs/splash.h"
#include "gamefile/settings.h"
#include "shell/shell_runtime.h"
#include "world/room.h"

namespace ludora::test {
namespace {

using SplashTest = DialogFixture;

// A video of grey 16 x 8 pictures at 10 a second, in the plainest container
// the video libraries read.
std::string Video(int pictures) {
  std::string out = "YUV4MPEG2 W16 H8 F10:1 Ip A1:1 C420jpeg\n";
  for (int i = 0; i < pictures; ++i) out += "FRAME\n" + std::string(16 * 8, '\x80') + std::string(2 * 8 * 4, '\x80');
  return out;
}

TEST_F(SplashTest, SettingsAreFlagsFromOneAndRoundedNumbers) {
  const SplashSettings& s = DialogsOf(h.game).splash;
  Quiet("splash_set_main", {0.6});  // rounds to 1
  EXPECT_TRUE(s.main);
  Quiet("splash_set_main", {0.4});
  EXPECT_FALSE(s.main);
  Quiet("splash_set_stop_key", {-1});
  EXPECT_FALSE(s.stop_key);
  Quiet("splash_set_position", {-1, 50.4});
  Quiet("splash_set_size", {300.6, 200});
  Quiet("splash_set_scale", {0.75});
  Quiet("splash_set_color", {255.2});
  Quiet("splash_set_caption", {S("Intro")});
  EXPECT_EQ(std::tie(s.x, s.y, s.width, s.height), std::make_tuple(-1, 50, 301, 200));
  EXPECT_EQ(s.scale, 0.75);
  EXPECT_EQ(s.color, 255u);
  EXPECT_EQ(s.caption, "Intro");
  // Only the top moves.
  const SplashRect r = SplashWindow(s, 1024, 768, {10, 20, 0, 0});
  EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height), std::make_tuple(10, 50, 301, 200));
  Quiet("splash_set_fullscreen", {1});
  const SplashRect full = SplashWindow(s, 1024, 768, {10, 20, 0, 0});
  EXPECT_EQ(std::tie(full.x, full.y, full.width, full.height), std::make_tuple(0, 0, 1024, 768));
}

// The splash actions' menus count from 0: mode 0 the game window, 1 a
// window of its own, 2 full screen; the first entry of each flag is yes.
TEST_F(SplashTest, TheSettingsActionTakesMenuEntries) {
  const SplashSettings& s = DialogsOf(h.game).splash;
  Quiet("action_splash_settings", {S("Intro"), 1, 0, 1, 0});
  EXPECT_EQ(std::tie(s.caption, s.main, s.full_screen, s.close_button, s.stop_key, s.stop_mouse),
            std::make_tuple(std::string("Intro"), false, false, true, false, true));
  Quiet("action_splash_settings", {S(""), 2, 1, 0, 1});
  EXPECT_EQ(std::tie(s.main, s.full_screen, s.close_button, s.stop_key, s.stop_mouse),
            std::make_tuple(false, true, false, true, false));
  Quiet("action_splash_settings", {S(""), 0, 0, 0, 0});
  EXPECT_TRUE(s.main);
  // The old video action chooses full screen the way show_video does.
  Call("action_show_video", {S("missing.avi"), 1, 0});
  EXPECT_EQ(h.LastError(), "Video file not found (or name too long).");
  EXPECT_TRUE(s.full_screen);
  EXPECT_FALSE(s.main);
}

TEST(SplashFit, ScaleOrFitKeepingProportions) {
  const struct {
    double scale;
    int w, h;
    SplashFit expected;
  } cases[] = {
      {1, 100, 50, {270, 215, 100, 50, false}},  // its own size, unstretched
      {0, 100, 50, {0, 80, 640, 320, true}},     // fitted to the width
      {-1, 64, 480, {288, 0, 64, 480, false}},   // fits exactly: zoom 1
      {2, 100, 50, {220, 190, 200, 100, true}},
      {0, 0, 50, {0, 0, 0, 0, false}},
  };
  for (const auto& c : cases) {
    const SplashFit f = FitSplash(c.scale, 640, 480, c.w, c.h);
    EXPECT_EQ(std::tie(f.x, f.y, f.width, f.height, f.stretched),
              std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.expected.stretched))
        << c.scale << " " << c.w << "x" << c.h;
  }
}

TEST_F(SplashTest, MissingFilesReportTheirMessages) {
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* error;
  } cases[] = {
      {"splash_show_image", {S("none.png"), 0}, "Image file not found."},
      {"splash_show_text", {S("none.rtf"), 0}, "Text file not found."},
      {"splash_show_video", {S("none.avi"), 0}, "Video file not found (or name too long)."},
      {"show_image", {S("none.png"), 0, 0}, "Image file not found."},
      {"show_text", {S("none.txt"), 1, 0, 0}, "Text file not found."},
      {"show_video", {S("none.avi"), 0, 0}, "Video file not found (or name too long)."},
  };
  for (const auto& c : cases) {
    Call(c.function, c.args);
    EXPECT_EQ(h.LastError(), c.error) << c.function;
  }
  EXPECT_TRUE(host->shown().empty());
  // A file that holds no video fails as a missing one.
  Write("notes.avi", "not a video");
  Call("splash_show_video", {S("notes.avi"), 0});
  EXPECT_EQ(h.LastError(), "Video file not found (or name too long).");
  const std::string long_name(kVideoNameLimit - 4, 'v');
  Write(long_name + ".avi", Video(1));
  Call("splash_show_video", {S(long_name + ".avi"), 0});
  EXPECT_EQ(h.LastError(), "Video file not found (or name too long).");
}

TEST_F(SplashTest, SplashesShowTheirContentAndClearInput) {
  Write("story.rtf", "{\\rtf1 Once {\\b upon}\\par a time}");
  TBitmap32 image;
  image.Resize(3, 2);
  ASSERT_TRUE(SavePng(image, (Work() / "pic.png").string()));
  Write("clip.y4m", Video(5));
  Quiet("splash_set_stop_mouse", {0});
  host->Input({MakeInput(0, InputKind::kMouseDown, 1), Key(kEscape)});
  Quiet("show_text", {S("story.rtf"), 1, 0x123456, 2000});
  const SplashSettings& s = DialogsOf(h.game).splash;
  EXPECT_TRUE(s.full_screen);
  EXPECT_FALSE(s.main);
  EXPECT_EQ(s.color, 0x123456u);
  EXPECT_EQ(Last().back_color, kTextSplashColor);  // the text's view covers the splash colour
  EXPECT_EQ(Last().content, SplashContent::kText);
  EXPECT_EQ(Last().text, "Once upon\na time");
  EXPECT_EQ(Last().delay_ms, 2000);
  EXPECT_FALSE(Last().stop_mouse);
  Quiet("splash_show_image", {S("pic.png"), 0});
  EXPECT_EQ(Last().content, SplashContent::kImage);
  EXPECT_EQ(Last().text, "image pic.png 3x2");
  Quiet("splash_show_video", {S("clip.y4m"), 1});
  EXPECT_EQ(Last().content, SplashContent::kVideo);
  EXPECT_EQ(Last().text, "video clip.y4m 16x8 0.50 s (looping)");  // described, not played
  Quiet("splash_show_web", {S("https://example.org/a b"), 0});
  EXPECT_EQ(Last().address, "https://example.org/a b");
  EXPECT_EQ(host->shown().size(), 4u);
  EXPECT_FALSE(InfoOrSplashShowing(h.game));
}

// A splash ends by the player only as its settings allow, or by its delay.
TEST(SplashSession, EndsByKeyClickOrDelay) {
  Dialog d;
  d.kind = DialogKind::kSplash;
  const struct {
    bool stop_key, stop_mouse;
    int delay;
    InputEvent event;
    int64_t elapsed;
    bool ends;
  } cases[] = {
      {true, true, 0, Key(kEscape), 0, true},
      {false, true, 0, Key(kEscape), 0, false},
      {true, true, 0, MakeInput(0, InputKind::kMouseDown, 1), 0, true},
      {true, false, 0, MakeInput(0, InputKind::kMouseDown, 1), 0, false},
      {false, false, 0, Key(65), 100000, false},  // delay 0 stays
      {false, false, 2000, Key(65), 1999, false},
      {false, false, 2000, Key(65), 2000, true},
      {false, false, 0, MakeInput(0, InputKind::kClose), 0, true},  // quitting ends every wait
  };
  for (const auto& c : cases) {
    d.stop_key = c.stop_key;
    d.stop_mouse = c.stop_mouse;
    d.delay_ms = c.delay;
    DialogSession session(d);
    session.Handle(c.event);
    session.Elapse(c.elapsed);
    EXPECT_EQ(session.done(), c.ends) << c.stop_key << c.stop_mouse << " " << c.delay << " " << c.elapsed;
  }
}

// The game information scrolls with the arrows, the page keys and Home,
// never above its start; a text splash does not scroll.
TEST(InfoSession, ScrollsByLinesAndPages) {
  Dialog d;
  d.kind = DialogKind::kInfo;
  DialogSession info(d);
  const struct {
    int key, scroll;
  } steps[] = {{34, 256}, {40, 272}, {38, 256}, {33, 0}, {38, 0}, {40, 16}, {36, 0}};
  for (const auto& s : steps) {
    info.Handle(Key(s.key));
    EXPECT_EQ(info.scroll(), s.scroll) << s.key;
  }
  EXPECT_FALSE(info.done());
  d.kind = DialogKind::kSplash;
  DialogSession splash(d);
  splash.Handle(Key(34));
  EXPECT_EQ(splash.scroll(), 0);
}

TEST_F(SplashTest, GameInformationFromTheGameFileOrLoadInfo) {
  h.game.res.game_info.rtf = "{\\rtf1 Use the {\\b arrows}.}";
  h.game.res.game_info.caption = "Help";
  host->Input({Key(kEscape)});
  Quiet("show_info");
  EXPECT_EQ(Last().kind, DialogKind::kInfo);
  EXPECT_EQ(Last().text, "Use the arrows.");
  EXPECT_EQ(Last().value, "Help");
  EXPECT_EQ(Quiet("load_info", {S("missing.rtf")}).Real(), 0);
  std::filesystem::create_directories(Work() / "dir.rtf");
  EXPECT_EQ(Quiet("load_info", {S("dir.rtf")}).Real(), 0);
  Write("new.rtf", "{\\rtf1 New text}");
  EXPECT_EQ(Quiet("load_info", {S("new.rtf")}).Real(), 1);
  // F1 in the step loop shows it through the loop's hook.
  LoopOf(h.game).hooks.show_game_info(h.game);
  EXPECT_EQ(Last().text, "New text");
  EXPECT_EQ(host->shown().size(), 2u);
}

TEST(GameInfoWindow, CutToTheScreenAndCentred) {
  GameInfo info;
  const InfoRect centred = InfoWindow(info, 1024, 768);
  EXPECT_EQ(std::tie(centred.x, centred.y, centred.width, centred.height), std::make_tuple(212, 184, 600, 400));
  info.width = 2000;
  info.left = 5;
  info.top = 6;
  const InfoRect wide = InfoWindow(info, 1024, 768);
  EXPECT_EQ(std::tie(wide.x, wide.y, wide.width, wide.height), std::make_tuple(5, 6, 1024, 400));
}

TEST(LoadingWindow, LayoutFromTheSettingsAndTheProgressSequence) {
  Settings settings;
  LaunchOptions launch;
  {
    LoadingWindow plain(settings, launch);
    plain.ShowLoadForm(false);
    const LoadingLayout& l = plain.layout();
    EXPECT_EQ(std::tie(l.width, l.height, l.bar_top, l.bar_width), std::make_tuple(332, 92, 60, 284));
    EXPECT_FALSE(l.label_visible);
    plain.SetLoadProgress(50, "Half");
    EXPECT_EQ(plain.layout().full_width, 142);
    EXPECT_EQ(plain.reports(), (std::vector<LoadingReport>{{0, "Loading", 0}, {50, "Half", 142}}));
  }
  TBitmap32 picture;
  picture.Resize(400, 120);
  settings.LoadingImage = picture;
  settings.BackBarImage = picture;
  settings.ShowProgressBar = false;
  LoadingWindow pictured(settings, launch);
  pictured.ShowLoadForm(true);
  const LoadingLayout& l = pictured.layout();
  EXPECT_EQ(std::tie(l.width, l.height, l.bar_top, l.bar_width), std::make_tuple(400, 120, 88, 352));
  EXPECT_FALSE(l.bars_visible);
  EXPECT_FALSE(l.label_visible);  // no bar, no text even in debug mode
  EXPECT_FALSE(settings.LoadingImage || settings.BackBarImage);  // taken over
}

TBitmap32 Solid(int w, int h, uint32_t bgr, uint8_t alpha = 255) {
  TBitmap32 b;
  b.Resize(w, h);
  for (size_t i = 0; i < b.pixels.size(); i += 4) {
    b.pixels[i] = static_cast<uint8_t>(bgr >> 16);
    b.pixels[i + 1] = static_cast<uint8_t>(bgr >> 8);
    b.pixels[i + 2] = static_cast<uint8_t>(bgr);
    b.pixels[i + 3] = alpha;
  }
  return b;
}

uint32_t At(const TBitmap32& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return p[2] | (p[1] << 8) | (p[0] << 16);
}

// The frames the window shows: the picture, the empty bar stretched over
// its width, the full bar growing with the progress (stretched or cut), and
// the label's text in debug mode.
TEST(LoadingWindow, FramesShowThePictureTheBarsAndTheLabel) {
  Settings settings;
  LaunchOptions launch;
  settings.LoadingImage = Solid(200, 100, 0x00FF00);
  settings.BackBarImage = Solid(10, 16, 0x0000FF);
  settings.FrontBarImage = Solid(10, 16, 0xFF0000);
  settings.ShowProgressBar = true;
  settings.ScaleProgressBar = true;
  LoadingWindow window(settings, launch);
  window.ShowLoadForm(true);
  window.SetLoadProgress(50, "Loading sprites");
  const TBitmap32 half = window.Frame();
  ASSERT_EQ(std::tie(half.width, half.height), std::make_tuple(200, 100));
  const int top = 100 - 32, full = 76;  // half of 200 - 48
  EXPECT_EQ(At(half, 5, 5), 0x00FF00u);                 // the picture
  EXPECT_EQ(At(half, 24 + full - 1, top + 1), 0xFF0000u);  // the full bar ...
  EXPECT_EQ(At(half, 24 + full + 1, top + 1), 0x0000FFu);  // ... then the empty one
  EXPECT_EQ(At(half, 24 + 152 + 1, top + 1), 0x00FF00u);   // and the picture beyond it
  bool text = false;  // black ink of the label over the bars
  for (int x = 32; x < 150 && !text; ++x)
    for (int y = top; y < top + 16 && !text; ++y) {
      const uint8_t* p = half.Pixel(x, y);
      text = p[0] < 80 && p[1] < 80 && p[2] < 80;
    }
  EXPECT_TRUE(text);
  window.SetLoadProgress(100, "Ready");
  EXPECT_EQ(At(window.Frame(), 24 + 151, top + 15), 0xFF0000u);

  // Unstretched, the full bar shows its image at its own size, cut to the
  // progress; without pictures the window has its own colour and bars.
  settings.FrontBarImage = Solid(10, 16, 0xFF0000);
  settings.ShowProgressBar = true;
  settings.ScaleProgressBar = false;
  LoadingWindow cut(settings, launch);
  cut.ShowLoadForm(false);
  cut.SetLoadProgress(100, "Ready");
  const TBitmap32 plain = cut.Frame();
  EXPECT_EQ(std::tie(plain.width, plain.height), std::make_tuple(332, 92));
  EXPECT_EQ(At(plain, 2, 2), kLoadingBack);
  EXPECT_EQ(At(plain, 24 + 5, 60 + 5), 0xFF0000u);
  EXPECT_EQ(At(plain, 24 + 20, 60 + 5), kEmptyBarColor);  // the image is 10 wide
}

// On a display (here SDL's offscreen one) the window opens, shows every
// report, translucent and shaped where it can, and closes.
TEST(LoadingWindow, ShowsItsFramesOnADisplay) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Settings settings;
  LaunchOptions launch;
  settings.LoadingImage = Solid(64, 48, 0x00FF00);
  settings.LoadingTransparent = true;
  settings.LoadingAlpha = 128;
  int asked = 0;
  LoadingWindow window(settings, launch, [&asked] { return ++asked > 0; });
  window.ShowLoadForm(true);
  for (int p = 10; p <= 100; p += 30) window.SetLoadProgress(p, "Loading");
  window.CloseLoadForm();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window.reports().size(), 5u);
}

// With a transparent loading picture, its bottom-left colour is see-through.
TEST(LoadingWindow, TheTransparentColourIsSeeThrough) {
  Settings settings;
  LaunchOptions launch;
  TBitmap32 picture = Solid(100, 80, 0xFF00FF);
  for (int x = 40; x < 60; ++x) {
    uint8_t* p = picture.Pixel(x, 10);
    p[0] = p[2] = 0;
  }
  settings.LoadingImage = picture;
  settings.LoadingTransparent = true;
  settings.ShowProgressBar = false;
  LoadingWindow window(settings, launch);
  window.ShowLoadForm(false);
  const TBitmap32 frame = window.Frame();
  EXPECT_EQ(frame.Pixel(5, 5)[3], 0);
  EXPECT_EQ(frame.Pixel(50, 10)[3], 255);
}

}  // namespace
}  // namespace ludora::test
