/*
 * Calls the script's dialog functions through the shared fixture and compares what the player was
 * shown with what the script gets back. Events queued with host->Input, or a ready answer given
 * with host->Answer, play the player's part; Quiet or Call then runs the function, and Last()
 * gives the dialog it showed. With nothing queued a dialog closes by itself, so many checks need
 * no keys. The chooser tests also watch the process's working directory, and the last tests run
 * the caption and headless code without the fixture.
 */
#include <filesystem>

#include "dialog_fixture.h"
#include "dialogs/dialog_session.h"
#include "dialogs/dialog_text.h"
#include "dialogs/file_browser.h"
#include "script/errors.h"
#include "world/input.h"
#include "world/world.h"

namespace ludora::test {
namespace {

using MessageTest = DialogFixture;

// A # becomes a carriage return unless a backslash stands before it. That backslash is dropped and
// an earlier one stays, so the script text \\# is shown as \#. Whole reals lose their decimals,
// and 2.5 is written with two.
TEST_F(MessageTest, MessagesRewriteLineBreaksAndWriteRealsAsString) {
  const struct {
    RValue arg;
    const char* shown;
  } cases[] = {
      {3.0, "3"}, {2.5, "2.50"}, {S("one#two"), "one\rtwo"}, {S("a\\#b"), "a#b"}, {S("\\\\#"), "\\#"},
      {S("#"), "\r"},
  };
  for (const auto& c : cases) {
    Quiet("show_message", {c.arg});
    EXPECT_EQ(Last().text, c.shown);
    EXPECT_EQ(Last().buttons, (std::array<std::string, 3>{"", "OK", ""}));
  }
  Quiet("get_string", {S("a#b"), 2.5});
  EXPECT_EQ(Last().text, "a\rb");
  EXPECT_EQ(Last().value, "2.50");
}

// What each dialog answers to the keys the player presses.
TEST_F(MessageTest, KeysChooseAsTheWindowDoes) {
  // Button answers are positions counted from 1 on the left: with the middle caption empty the
  // right button still answers 3, and 0 means none was chosen. Menu answers skip separators, so in
  // a|-|b two Downs reach b, which is number 1, and Up from no highlight lands there too.
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    // The default text of an input box starts out selected: typing xy over abc leaves xy, and one
    // backspace empties the box. Escape in get_string does not cancel but answers the text as it
    // stands.
    std::vector<InputEvent> keys;
    // get_integer rounds its default 5.6 to 6 and answers that when the typed text is no whole
    // number in range, such as 0x10, 1.5 or 99999999999. Colours keep red in the low byte, so
    // 0000FF typed as RRGGBB comes back as 0xFF0000; one that cannot be read answers -1, as Escape
    // does.
    RValue expected;
  } cases[] = {
      {"show_question", {S("?")}, {Key(kEscape)}, 0},
      {"show_question", {S("?")}, {Key(kEnter)}, 1},
      {"show_question", {S("?")}, {Key(32)}, 1},
      {"show_question", {S("?")}, {Char('n')}, 0},  // no accelerators without "&"
      {"show_message_ext", {S("?"), S("&Save"), S(""), S("&Quit")}, {Char('s')}, 1},
      {"show_message_ext", {S("?"), S("&Save"), S(""), S("&Quit")}, {Char('Q')}, 3},
      {"show_message_ext", {S("?"), S("&Save"), S(""), S("&Quit")}, {Key(kControl), Key('Q')}, 3},
      {"show_message_ext", {S("?"), S("&Save"), S(""), S("&Quit")}, {Key('Q')}, 0},  // ran out: closed
      {"show_message_ext", {S("?"), S(""), S("Mid"), S("Right")}, {Key(kEnter)}, 2},
      {"show_message_ext", {S("?"), S("a&b&c"), S(""), S("")}, {Char('c')}, 1},  // the last "&" counts
      {"show_message_ext", {S("?"), S(""), S(""), S("")}, {Key(kEnter), Key(32), Key(kEscape)}, 0},
      {"get_string", {S("?"), S("abc")}, {Key(kEscape)}, S("abc")},
      {"get_string", {S("?"), S("abc")}, Typed("xy", {Key(kEnter)}), S("xy")},
      {"get_string", {S("?"), S("abc")}, Typed("\bz", {Key(kEnter)}), S("z")},
      {"get_string", {S("?"), S("abc")}, Typed("x y\bz", {Key(kEscape)}), S("x z")},
      {"get_string", {S("?"), S("")}, Typed("&Q", {Key(kEnter)}), S("&Q")},  // typing, not choosing
      {"get_integer", {S("?"), 5.6}, {Key(kEnter)}, 6},
      {"get_integer", {S("?"), 5.6}, Typed("ab", {Key(kEnter)}), 6},
      {"get_integer", {S("?"), 5.6}, Typed(" -12 ", {Key(kEnter)}), -12},
      {"get_integer", {S("?"), 5.6}, Typed("0x10", {Key(kEnter)}), 6},
      {"get_integer", {S("?"), 5.6}, Typed("1.5", {Key(kEnter)}), 6},
      {"get_integer", {S("?"), 5.6}, Typed("99999999999", {Key(kEnter)}), 6},
      {"show_menu_pos", {10, 20, S("a|-|b"), -5}, {Key(kDown), Key(kDown), Key(kEnter)}, 1},
      {"show_menu_pos", {10, 20, S("a|-|b"), -5}, {Key(kUp), Key(kEnter)}, 1},
      {"show_menu_pos", {10, 20, S("a|-|b"), -5}, {Key(kEscape)}, -5},
      {"show_menu_pos", {10, 20, S("a|-|b"), -5}, {Key(kEnter)}, -5},  // nothing highlighted
      {"get_color", {255}, {Key(kEscape)}, -1},
      {"get_color", {255}, {Key(kEnter)}, 255},
      {"get_color", {255}, Typed("\b0000FF", {Key(kEnter)}), 0xFF0000},  // typed as RRGGBB
      {"get_color", {255}, Typed("\bXYZ", {Key(kEnter)}), -1},
  };
  for (const auto& c : cases) {
    // Keys must be queued before the call, since the dialog runs to its end inside Quiet.
    host->Input(c.keys);
    ExpectValue(Quiet(c.function, c.args), c.expected, c.function);
  }
  EXPECT_EQ(host->pending(), 0u);
}

// Rounding happens before the dialog is shown, so the player sees -6 for -5.6 and not the
// fraction.
TEST_F(MessageTest, InputBoxesOfferTheRoundedDefault) {
  Quiet("get_integer", {S("?"), 2.5});
  EXPECT_EQ(Last().value, "2");  // ties to even
  Quiet("get_integer", {S("?"), -5.6});
  EXPECT_EQ(Last().value, "-6");
  EXPECT_EQ(Last().buttons, (std::array<std::string, 3>{"", "OK", ""}));
}

TEST_F(MessageTest, MenusSplitAtBarsAndNumberOnlyTheItems) {
  // An empty item between two bars is kept, but a bar at the end adds none.
  EXPECT_EQ(MenuItems("a||b|"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(MenuItems(""), std::vector<std::string>{});
  // The items are -, a, -, b, c at indexes 0 to 4. Separators are not counted, so b at index 3 is
  // number 1 and c is 2. A separator itself, or an index past the end, gives -1.
  const auto items = MenuItems("-|a|-|b|c");
  EXPECT_EQ(MenuNumber(items, 0), -1);
  EXPECT_EQ(MenuNumber(items, 3), 1);
  EXPECT_EQ(MenuNumber(items, 4), 2);
  EXPECT_EQ(MenuNumber(items, 9), -1);
  DialogAnswer third;
  third.choice = 2;
  host->Answer(third);
  ExpectValue(Quiet("show_menu", {S("a|b|c"), 7}), 2, "show_menu");
  EXPECT_EQ(Last().items, (std::vector<std::string>{"a", "b", "c"}));
}

// After every dialog the key or click that closed it is gone; a close
// request that ended one reaches the game.
TEST_F(MessageTest, DialogsClearInputAndPassTheCloseRequestOn) {
  InputState& in = InputOf(h.game);
  for (const char* f : {"show_message", "show_question"}) {
    // Set anew on every pass, because the dialog of the pass before has cleared the state.
    in.held[65] = in.pressed[65] = true;
    in.mouse_held[1] = true;
    in.typed = "abc";
    Quiet(f, {S("x")});
    EXPECT_FALSE(in.held[65]) << f;
    EXPECT_FALSE(in.mouse_held[1]) << f;
    EXPECT_EQ(in.typed, "") << f;
  }
  EXPECT_EQ(in.closes, 0);
  // The close request answers the question with 0, as no would, and is counted once in the input
  // state.
  host->Input({MakeInput(0, InputKind::kClose)});
  ExpectValue(Quiet("show_question", {S("quit?")}), 0, "closed");
  EXPECT_EQ(in.closes, 1);
}

// A chooser that wanders off leaves the working directory where it was and
// answers with a full name.
class WanderingHost final : public DialogHost {
 public:
  // The directory must exist, since current_path throws when it cannot change to it.
  explicit WanderingHost(std::filesystem::path to) : to_(std::move(to)) {}
  // Moves the whole process to another directory, then answers with a bare relative name. The
  // caller has to remember the old directory before Run and resolve the name against that one, or
  // it would come out as sub/name.txt.
  DialogAnswer Run(GameContext&, const Dialog& d) override {
    std::filesystem::current_path(to_);
    DialogAnswer a;
    a.text = d.kind == DialogKind::kDirectory ? "sub" : "name.txt";
    return a;
  }

 private:
  std::filesystem::path to_;
};

TEST_F(MessageTest, ChoosersRestoreTheWorkingDirectoryAndAnswerFullNames) {
  std::filesystem::create_directories(Work() / "sub");
  // The game takes ownership of the new host, which answers at once, so this test queues no keys.
  SetDialogHost(h.game, std::make_unique<WanderingHost>(Work() / "sub"));
  const auto work = std::filesystem::current_path();
  EXPECT_EQ(Quiet("get_open_filename", {S("Text|*.txt"), S("a.txt")}).Text(), (work / "name.txt").string());
  EXPECT_EQ(std::filesystem::current_path(), work);
  EXPECT_EQ(Quiet("get_save_filename", {S(""), S("")}).Text(), (work / "name.txt").string());
  EXPECT_EQ(Quiet("get_directory", {S("")}).Text(), (work / "sub").string());
  EXPECT_EQ(Quiet("get_directory_alt", {S("Pick"), S("/")}).Text(), (work / "sub").string());
  EXPECT_EQ(std::filesystem::current_path(), work);
}

// The choosers walk the directories with Up, Down and Enter; files pass
// the filter's first patterns.
TEST_F(MessageTest, ChoosersBrowseDirectories) {
  std::filesystem::create_directories(Work() / "sub");
  for (const char* f : {"a.txt", "B.TXT", "b.png", "sub/c.txt"}) Write(f, "x");
  const auto work = std::filesystem::current_path();
  // Nothing is highlighted at first: one Down reaches .., the second sub, and Enter opens it. The
  // new list starts without a highlight too, so two more Downs reach c.txt.
  host->Input({Key(kDown), Key(kDown), Key(kEnter), Key(kDown), Key(kDown), Key(kEnter)});
  EXPECT_EQ(Quiet("get_open_filename", {S("Text|*.txt|All|*.*"), S("")}).Text(), (work / "sub/c.txt").string());
  host->Input({Key(kDown), Key(kDown), Key(kDown), Key(kDown), Key(kEnter)});
  EXPECT_EQ(Quiet("get_save_filename", {S("Text|*.txt|All|*.*"), S("")}).Text(), (work / "a.txt").string());
  // The first Enter opens sub; the second, with nothing highlighted, picks the directory being
  // shown.
  host->Input({Key(kDown), Key(kDown), Key(kEnter), Key(kEnter)});
  EXPECT_EQ(Quiet("get_directory", {S("")}).Text(), (work / "sub").string());
  host->Input({Key(kDown), Key(kEnter), Key(kEnter)});  // ".." goes up
  EXPECT_EQ(Quiet("get_directory_alt", {S("Where?"), S((work / "sub").string())}).Text(), work.string());
  EXPECT_EQ(std::filesystem::current_path(), work);

  const FileBrowser browser(work.string(), "Text|*.txt|All|*.*", false);
  std::vector<std::string> names;
  for (const BrowserEntry& e : browser.entries()) names.push_back(e.name);
  // Directories come before files, and capitals before small letters. B.TXT passes *.txt whatever
  // its case, while b.png is left out because the later *.* does not apply.
  EXPECT_EQ(names, (std::vector<std::string>{"..", "sub", "B.TXT", "a.txt"}));
}

TEST_F(MessageTest, CancelledChoosersAnswerNothing) {
  for (const char* f : {"get_open_filename", "get_save_filename"}) {
    host->Input({Key(kEscape)});
    EXPECT_EQ(Quiet(f, {S("All|*.*"), S("x.txt")}).Text(), "") << f;
    // The suggested name and the filter did reach the dialog; cancelling still answers an empty
    // string.
    EXPECT_EQ(Last().value, "x.txt");
    EXPECT_EQ(Last().filter, "All|*.*");
  }
  host->Input({Key(kEscape)});
  EXPECT_EQ(Quiet("get_directory", {S("/tmp")}).Text(), "");
  EXPECT_EQ(Quiet("get_directory", {S("/tmp")}).Text(), "");  // the default answer is a cancel
}

TEST_F(MessageTest, ShowErrorReportsTheTextFatalOnlyWhenAsked) {
  // The non-fatal error goes first, because the end request left by the fatal one would hide
  // whether this call had made it too.
  Call("show_error", {S("my own error"), 0});
  EXPECT_EQ(h.LastError(), "my own error");
  EXPECT_NE(WorldOf(h.game).RoomRequest(), kRoomRequestEndAfterError);
  Call("show_error", {S("the end"), 1});
  EXPECT_EQ(h.LastError(), "the end");
  EXPECT_EQ(WorldOf(h.game).RoomRequest(), kRoomRequestEndAfterError);
}

TEST_F(MessageTest, LookSettingsChangeOnlyWhatTheyName) {
  MessageLook& look = DialogsOf(h.game).message;
  Quiet("message_text_font", {S("Arial"), 12, 255, 1});
  // An empty name, a size or colour of -1 and the style 7 each leave the earlier value alone. Zero
  // is a real value, as the button font below shows.
  Quiet("message_text_font", {S(""), -1, -1, 7});
  EXPECT_EQ(look.text.name, "Arial");
  EXPECT_EQ(look.text.size, 12);
  EXPECT_EQ(look.text.color, 255u);
  EXPECT_EQ(look.text.style, 1);
  Quiet("message_button_font", {S(""), 0, 0, 3});
  EXPECT_EQ(look.button.size, 0);
  EXPECT_EQ(look.button.color, 0u);
  EXPECT_EQ(look.button.style, 3);
  EXPECT_EQ(look.input.name, "sans-serif");
  // Alpha is scaled by 255, rounded with ties to even and held within 0 to 255: 0.5 gives 127.5
  // and then 128, while 2.5 / 255 gives 2.5 and then 2.
  const struct {
    double alpha;
    int expected;
  } alphas[] = {{0.5, 128}, {2, 255}, {-1, 0}, {1.0 / 255 * 2.5, 2}};
  for (const auto& a : alphas) {
    Quiet("message_alpha", {a.alpha});
    EXPECT_EQ(look.alpha, a.expected) << a.alpha;
  }
  Quiet("message_caption", {0.5, S("Title")});
  EXPECT_TRUE(look.caption_shown);
  // The flag 0.4 rounds to no, yet the new caption is stored even while hidden.
  Quiet("message_caption", {0.4, S("Other")});
  EXPECT_FALSE(look.caption_shown);
  EXPECT_EQ(look.caption, "Other");
  Quiet("message_position", {-1, 50});
  Quiet("message_size", {300.4, 0});
  EXPECT_EQ(std::tie(look.x, look.y, look.width, look.height), std::make_tuple(-1, 50, 300, 0));
}

TEST_F(MessageTest, PicturesComeFromGameImagesWithTheirTransparentColour) {
  // No images exist yet, so index 0 is already missing; both calls report it and leave the look
  // unset.
  Call("message_background", {0});
  EXPECT_EQ(h.LastError(), "Trying to set a non-existing message background");
  Call("message_button", {0});
  EXPECT_EQ(h.LastError(), "Trying to set a non-existing message button");
  MessageLook& look = DialogsOf(h.game).message;
  EXPECT_FALSE(look.background || look.buttons[0]);

  CSprite sprite;
  for (uint8_t shade : {10, 20}) {
    TBitmap32 image;
    image.Resize(2, 2);
    // Row 1 is the lower of two, so this is the bottom-left pixel, which decides the transparent
    // colour.
    uint8_t* corner = image.Pixel(0, 1);
    corner[0] = shade;  // blue
    corner[2] = 3;      // red
    corner[3] = shade == 10 ? 0 : 255;
    sprite.images.push_back(image);
  }
  h.game.res.sprites.Add("spr") = sprite;
  Quiet("message_button", {0});
  ASSERT_TRUE(look.buttons[0] && look.buttons[1] && look.buttons[2]);
  // Blue 10 goes to the high byte and red 3 to the low one. This corner has alpha 0, which makes
  // its colour the transparent one.
  EXPECT_EQ(look.buttons[0]->transparent, std::optional<uint32_t>(0x0A0003));
  EXPECT_EQ(look.buttons[1]->transparent, std::nullopt);  // its corner is opaque
  EXPECT_EQ(look.buttons[2]->image, sprite.images[1]);  // a missing third copies the second
}

// A single & marks the letter after it, and the last such mark wins. A double & is a literal one,
// and a lone & at the end stays as text. In x&&&y the first two give & and the third marks y.
TEST(DialogText, AcceleratorsAndLabels) {
  const struct {
    const char* caption;
    char accelerator;
    const char* label;
    // Position in the label, not in the caption: in a&b&c the c sits at 4, but at 2 in abc.
    size_t underlined;
  } cases[] = {
      {"&Save", 'S', "Save", 0},          {"Save", 0, "Save", std::string::npos},
      {"a&b&c", 'c', "abc", 2},           {"end&", 0, "end&", std::string::npos},
      {"&&x", 0, "&x", std::string::npos}, {"&a&&", 'a', "a&", 0},
      {"x&&&y", 'y', "x&y", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Accelerator(c.caption), c.accelerator) << c.caption;
    EXPECT_EQ(CaptionLabel(c.caption), c.label) << c.caption;
    EXPECT_EQ(AcceleratorIndex(c.caption), c.underlined) << c.caption;
  }
}

// Without a player the dialog closes at once with the answer Enter gives,
// and says so on standard error.
TEST(HeadlessDialogs, WriteEachDialogAndTakeTheDefaultAnswer) {
  auto host = MakeHeadlessDialogHost();
  GameContext game;
  auto dialog = [](DialogKind kind, std::string text, std::array<std::string, 3> buttons = {}) {
    Dialog d;
    d.kind = kind;
    d.text = std::move(text);
    d.buttons = std::move(buttons);
    return d;
  };
  Dialog input = dialog(DialogKind::kInput, "Name?", {"", "OK", ""});
  input.value = "player";
  Dialog menu = dialog(DialogKind::kMenu, "");
  menu.items = {"a", "-", "b"};
  Dialog color = dialog(DialogKind::kColor, "");
  color.color = 4235519;
  Dialog file = dialog(DialogKind::kOpenFile, "");
  file.filter = "Text|*.txt";
  file.value = "a.txt";
  const struct {
    Dialog dialog;
    const char* line;
    // Enter takes the first button that has a caption, so OK in the middle is 2 and &Yes on the
    // left is 1. A message without buttons answers 0.
    int button;
    // Among these cases only the input box answers a text. The file dialog writes its suggested
    // a.txt but answers an empty name.
    const char* text;
  } cases[] = {
      {dialog(DialogKind::kMessage, "Hello\rthere", {"", "OK", ""}), "message: Hello there [OK] -> OK\n", 2, ""},
      {dialog(DialogKind::kMessage, "Sure?", {"&Yes", "", "No"}), "message: Sure? [Yes] [No] -> Yes\n", 1, ""},
      {dialog(DialogKind::kMessage, "Stuck"), "message: Stuck -> Escape\n", 0, ""},
      {input, "input: Name? [player] -> player\n", 2, "player"},
      {menu, "menu: a|-|b -> -1\n", 0, ""},
      {color, "color: 4235519 -> 4235519\n", 1, ""},
      {file, "open file: Text|*.txt [a.txt] -> \n", 1, ""},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    const DialogAnswer a = host->Run(game, c.dialog);
    // Also ends the capture, so it must run once for each pass before the next one starts another.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(a.button, c.button) << c.line;
    EXPECT_EQ(a.text, c.text) << c.line;
  }
}

}  // namespace
}  // namespace ludora::test
