// Messages, questions, input boxes, pop-up menus, the colour, file and
// directory choosers, and the look of the message window.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "dialogs/dialog_state.h"
#include "dialogs/dialog_text.h"
#include "dialogs/families.h"
#include "script/errors.h"
#include "script/messages.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/input.h"

namespace ludora {
namespace {

// The three texts belong to the left, middle and right button; here the middle one alone has a
// caption.
void ShowMessage(BuiltinCall& c, RValue&) { ShowMessageButtons(c.game, MessageText(Arg(c, 0)), {"", "OK", ""}); }

// Yes is the first button and answers 1; every other answer gives 0.
void ShowQuestion(BuiltinCall& c, RValue& r) {
  r = ShowMessageButtons(c.game, MessageText(Arg(c, 0)), {"Yes", "", "No"}) == 1 ? 1.0 : 0.0;
}

void ShowMessageExt(BuiltinCall& c, RValue& r) {
  r = ShowMessageButtons(c.game, MessageText(Arg(c, 0)), {PlainText(Arg(c, 1)), PlainText(Arg(c, 2)), PlainText(Arg(c, 3))});
}

void ShowError(BuiltinCall& c, RValue&) { ReportRuntimeError(c.game, PlainText(Arg(c, 0)), ArgBool(c, 1)); }

// The rounded default serves twice, as the text handed to the box and as the result when the
// answer does not parse as an integer. With a default of 2.6 the box gets "3", and an answer
// StrictInteger rejects returns 3.
void GetInteger(BuiltinCall& c, RValue& r) {
  const int64_t fallback = RoundToInt64(ArgReal(c, 1));
  const std::string answer = ShowInputBox(c.game, MessageText(Arg(c, 0)), std::to_string(fallback));
  const auto typed = StrictInteger(answer);
  r = static_cast<double>(typed ? *typed : fallback);
}

void GetString(BuiltinCall& c, RValue& r) { ReturnText(r, ShowInputBox(c.game, MessageText(Arg(c, 0)), PlainText(Arg(c, 1)))); }

int PopupMenu(GameContext& game, int x, int y, std::string_view items) {
  Dialog d;
  d.kind = DialogKind::kMenu;
  d.items = MenuItems(items);
  d.x = x;
  d.y = y;
  return RunDialog(game, d).choice;
}

// Takes the index of the default argument, not its value, because the two menu functions keep it
// in different places: 1 for show_menu, 3 for show_menu_pos. A choice of 0 is a real choice; only
// a negative one falls back.
void MenuResult(BuiltinCall& c, RValue& r, int choice, int fallback_arg) {
  r = static_cast<double>(choice >= 0 ? choice : ArgInt(c, fallback_arg));
}

void ShowMenu(BuiltinCall& c, RValue& r) {
  const InputState& in = InputOf(c.game);
  const int choice = PopupMenu(c.game, static_cast<int>(in.window_x), static_cast<int>(in.window_y), ArgText(c, 0));
  MenuResult(c, r, choice, 1);
}

void ShowMenuPos(BuiltinCall& c, RValue& r) {
  MenuResult(c, r, PopupMenu(c.game, ArgInt(c, 0), ArgInt(c, 1), ArgText(c, 2)), 3);
}

void GetColor(BuiltinCall& c, RValue& r) {
  Dialog d;
  d.kind = DialogKind::kColor;
  d.color = ArgColor(c, 0);
  r = static_cast<double>(RunDialog(c.game, d).color);
}

// A chosen file or directory as a full name; the chooser answers relative
// to the working directory it started in.
std::string FullName(const std::filesystem::path& start, const std::string& chosen) {
  // An empty answer has to stay empty, since joining it to the start directory would turn it into
  // that directory's name.
  if (chosen.empty()) return {};
  const std::filesystem::path p(chosen);
  // Normalising works on the text alone and does not look at the disk: "../a.txt" from /games/demo
  // becomes /games/a.txt, and symbolic links are not resolved.
  return (p.is_absolute() ? p : start / p).lexically_normal().string();
}

std::string Choose(GameContext& game, DialogKind kind, std::string text, std::string value, std::string filter) {
  std::error_code ec;
  // Read before the dialog runs, because a relative answer refers to the directory in force at
  // that moment. The error code form gives an empty path on failure instead of throwing, and a
  // relative answer then stays relative.
  const std::filesystem::path start = std::filesystem::current_path(ec);
  Dialog d;
  d.kind = kind;
  d.text = std::move(text);
  d.value = std::move(value);
  d.filter = std::move(filter);
  return FullName(start, RunDialog(game, d).text);
}

// The script gives the filter first and the file name second, the reverse of the order Choose
// takes them in.
void GetOpenFilename(BuiltinCall& c, RValue& r) {
  ReturnText(r, Choose(c.game, DialogKind::kOpenFile, "", PlainText(Arg(c, 1)), PlainText(Arg(c, 0))));
}
void GetSaveFilename(BuiltinCall& c, RValue& r) {
  ReturnText(r, Choose(c.game, DialogKind::kSaveFile, "", PlainText(Arg(c, 1)), PlainText(Arg(c, 0))));
}
void GetDirectory(BuiltinCall& c, RValue& r) {
  ReturnText(r, Choose(c.game, DialogKind::kDirectory, "", PlainText(Arg(c, 0)), ""));
}
// Unlike get_directory, the first argument here is the dialog's text and the second its starting
// value.
void GetDirectoryAlt(BuiltinCall& c, RValue& r) {
  ReturnText(r, Choose(c.game, DialogKind::kDirectory, PlainText(Arg(c, 0)), PlainText(Arg(c, 1)), ""));
}

// ---- the look of the message window ----

MessageLook& Look(BuiltinCall& c) { return DialogsOf(c.game).message; }

// The bottom-left pixel decides. If its alpha is 0, its colour becomes the transparent one, turned
// from the blue, green, red byte order into 0xBBGGRR: bytes 0A, 14, 1E, 00 give 0x0A141E. With any
// other alpha, or an empty image, no transparent colour is set.
DialogPicture PictureOf(const TBitmap32& image) {
  DialogPicture p{image, std::nullopt};
  if (!image.Empty()) {
    const uint8_t* px = image.Pixel(0, image.height - 1);
    if (px[3] == 0) p.transparent = uint32_t{px[2]} | (uint32_t{px[1]} << 8) | (uint32_t{px[0]} << 16);
  }
  return p;
}

void MessageBackground(BuiltinCall& c, RValue&) {
  // A null result means there is no such background, and the earlier picture stays.
  const CBackground* b = ArgResource(c, 0, c.game.res.backgrounds, msg::kMessageBackgroundMissing);
  if (b != nullptr) Look(c).background = PictureOf(b->image);
}

void MessageButton(BuiltinCall& c, RValue&) {
  const CSprite* s = ArgResource(c, 0, c.game.res.sprites, msg::kMessageButtonMissing);
  if (s == nullptr || s->images.empty()) return;
  MessageLook& look = Look(c);
  // A sprite with fewer than three images repeats its last one: two images give the buttons 0, 1,
  // 1. The empty case has returned above, so size() - 1 cannot wrap around.
  for (size_t k = 0; k < 3; ++k) look.buttons[k] = PictureOf(s->images[std::min(k, s->images.size() - 1)]);
}

void MessageAlpha(BuiltinCall& c, RValue&) {
  // Script alpha runs from 0 to 1 and is stored as 0..255: 0.2 gives 51, while 1.5 would go over
  // and is cut to 255.
  Look(c).alpha = static_cast<int>(std::clamp<int64_t>(RoundToInt64(255 * ArgReal(c, 0)), 0, 255));
}

// A non-empty name, a size and a colour from 0 up, a style 0..3 replace the
// font's; anything else keeps what it was.
void SetFont(BuiltinCall& c, DialogFont& font) {
  const std::string name = PlainText(Arg(c, 0));
  if (!name.empty()) font.name = name;
  if (ArgInt(c, 1) >= 0) font.size = ArgInt(c, 1);
  // The sign is tested on the plain integer before ArgColor reads the argument as a colour.
  // Arguments "", 12, -1, 5 thus change the size alone.
  if (ArgInt(c, 2) >= 0) font.color = ArgColor(c, 2);
  const int style = ArgInt(c, 3);
  if (style >= 0 && style <= 3) font.style = style;
}

void MessageTextFont(BuiltinCall& c, RValue&) { SetFont(c, Look(c).text); }
void MessageButtonFont(BuiltinCall& c, RValue&) { SetFont(c, Look(c).button); }
void MessageInputFont(BuiltinCall& c, RValue&) { SetFont(c, Look(c).input); }
void MessageMouseColor(BuiltinCall& c, RValue&) { Look(c).mouse_color = ArgColor(c, 0); }
void MessageInputColor(BuiltinCall& c, RValue&) { Look(c).input_color = ArgColor(c, 0); }

// ArrangeMessage centres the window along an axis whose position is negative, so -1, 40 centres it
// across and puts its top at 40.
void MessagePosition(BuiltinCall& c, RValue&) {
  Look(c).x = ArgInt(c, 0);
  Look(c).y = ArgInt(c, 1);
}
// For ArrangeMessage a width below 1 means the background picture's width, and a height below 1
// means one worked out from the text and buttons.
void MessageSize(BuiltinCall& c, RValue&) {
  Look(c).width = ArgInt(c, 0);
  Look(c).height = ArgInt(c, 1);
}
void MessageCaption(BuiltinCall& c, RValue&) {
  Look(c).caption_shown = ArgBool(c, 0);
  Look(c).caption = PlainText(Arg(c, 1));
}

// Each handler indexes its arguments directly, so the count here must change together with the
// indexes it reads.
constexpr BuiltinFunction kFunctions[] = {
    {"show_message", 1, ShowMessage},
    {"show_message_ext", 4, ShowMessageExt},
    {"show_question", 1, ShowQuestion},
    {"show_error", 2, ShowError},
    {"get_integer", 2, GetInteger},
    {"get_string", 2, GetString},
    {"message_background", 1, MessageBackground},
    {"message_button", 1, MessageButton},
    {"message_alpha", 1, MessageAlpha},
    {"message_text_font", 4, MessageTextFont},
    {"message_button_font", 4, MessageButtonFont},
    {"message_input_font", 4, MessageInputFont},
    {"message_mouse_color", 1, MessageMouseColor},
    {"message_input_color", 1, MessageInputColor},
    {"message_position", 2, MessagePosition},
    {"message_size", 2, MessageSize},
    {"message_caption", 2, MessageCaption},
    {"show_menu", 2, ShowMenu},
    {"show_menu_pos", 4, ShowMenuPos},
    {"get_color", 1, GetColor},
    {"get_open_filename", 2, GetOpenFilename},
    {"get_save_filename", 2, GetSaveFilename},
    {"get_directory", 1, GetDirectory},
    {"get_directory_alt", 2, GetDirectoryAlt},
};

}  // namespace

BuiltinFamily MessageFunctions() { return kFunctions; }

}  // namespace ludora
