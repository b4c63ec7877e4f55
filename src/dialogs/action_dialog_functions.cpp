// The actions that open dialogs: messages and questions, the game
// information, splash screens and the high-score table. Their menu
// arguments count from 0, the first entry of the action's menu.
#include <string>

#include "dialogs/dialog_state.h"
#include "dialogs/dialog_text.h"
#include "dialogs/families.h"
#include "dialogs/game_info.h"
#include "dialogs/high_scores.h"
#include "dialogs/splash.h"
#include "library/file_system_state.h"
#include "script/messages.h"
#include "shell/context.h"
#include "world/input.h"
#include "world/world.h"

namespace ludora {
namespace {

std::string Name(const BuiltinCall& c, int i) { return std::string(ArgText(c, i)); }
// Menu flags are on from 0.5: the second entry of a two-entry menu.
bool Second(const BuiltinCall& c, int i) { return ArgReal(c, i) >= 0.5; }
// "Yes"/"No" menus put yes first.
bool FirstEntry(const BuiltinCall& c, int i) { return ArgInt(c, i) == 0; }

void Message(BuiltinCall& c, RValue&) { ShowMessageButtons(c.game, MessageText(Arg(c, 0)), {"", "OK", ""}); }

void IfQuestion(BuiltinCall& c, RValue& r) {
  r = ShowMessageButtons(c.game, MessageText(Arg(c, 0)), {"Yes", "", "No"}) == 1 ? 1.0 : 0.0;
}

void ShowInfo(BuiltinCall& c, RValue&) {
  ShowGameInfo(c.game);
  ClearAllInput(c.game);
}

void Video(BuiltinCall& c, const std::string& file, bool loop) {
  if (!ShowSplashVideo(c.game, file, loop)) ReportRunError(c, msg::kVideoFileMissing);
}

void ShowVideo(BuiltinCall& c, RValue&) {
  SplashSettings& s = DialogsOf(c.game).splash;
  s.full_screen = ArgInt(c, 1) > 0;
  s.main = !s.full_screen;
  Video(c, Name(c, 0), ArgInt(c, 2) > 0);
}

void SplashVideo(BuiltinCall& c, RValue&) { Video(c, Name(c, 0), ArgInt(c, 1) > 0); }

void SplashText(BuiltinCall& c, RValue&) {
  if (!ShowSplashText(c.game, Name(c, 0), 0)) ReportRunError(c, msg::kTextFileMissing);
}

void SplashImage(BuiltinCall& c, RValue&) {
  if (!ShowSplashImage(c.game, Name(c, 0), 0)) ReportRunError(c, msg::kImageFileMissing);
}

// The first entry shows the page as a splash screen; the second leaves it to
// the desktop's browser, which secure mode forbids.
void SplashWeb(BuiltinCall& c, RValue&) {
  const std::string address = Name(c, 0);
  if (!Second(c, 1)) {
    if (!ShowSplashWeb(c.game, address, 0)) ShowShellMessage(c.game, msg::Text(msg::kWebpageNotDisplayed));
    return;
  }
  if (c.game.runtime.secure_mode) return ReportRunError(c, msg::kSecureWebpage);
  if (!FilesOf(c.game).programs.OpenWithDesktop(address)) ReportRunError(c, msg::kWebpageOpenFailed);
}

// Mode 0 shows in the game window, 1 in a window of its own, 2 full screen.
void SplashSettingsAction(BuiltinCall& c, RValue&) {
  SplashSettings& s = DialogsOf(c.game).splash;
  s.caption = Name(c, 0);
  const int mode = ArgInt(c, 1);
  s.full_screen = mode == 2;
  s.main = mode == 0;
  s.close_button = FirstEntry(c, 2);
  s.stop_key = FirstEntry(c, 3);
  s.stop_mouse = FirstEntry(c, 4);
}

// The table's font: a font resource (its name, size and style), or a text
// "name,size" naming a system font.
void ScoreFont(BuiltinCall& c, int i, ScoreLook& look) {
  const RValue& arg = Arg(c, i);
  if (arg.IsString()) {
    const std::string text(arg.Text());
    const size_t comma = text.find(',');
    if (const std::string name = text.substr(0, comma); !name.empty()) look.font_name = name;
    if (comma != std::string::npos) {
      const auto size = StrictInteger(text.substr(comma + 1, text.find(',', comma + 1) - comma - 1));
      if (size && *size > 0) look.font_size = static_cast<int>(*size);
    }
    return;
  }
  if (const CFont* font = c.game.res.fonts.Get(ArgInt(c, i))) {
    look.font_name = font->font_name;
    look.font_size = font->size;
    look.font_style = (font->bold ? 1 : 0) + (font->italic ? 2 : 0);
  }
}

// Shows the table with the game's score, in the look the action gives.
void HighscoreShow(BuiltinCall& c, RValue&) {
  ScoreLook& look = DialogsOf(c.game).scores;
  look.background = ArgInt(c, 0);
  look.border = Second(c, 1);
  look.new_color = ArgColor(c, 2);
  look.other_color = ArgColor(c, 3);
  ScoreFont(c, 4, look);
  ShowScoreTable(c.game, WorldOf(c.game).score);
}

void HighscoreClear(BuiltinCall& c, RValue&) { ClearScores(c.game); }

constexpr BuiltinFunction kFunctions[] = {
    {"action_message", 1, Message},
    {"action_if_question", 1, IfQuestion},
    {"action_show_info", 0, ShowInfo},
    {"action_show_video", 3, ShowVideo},
    {"action_splash_video", 2, SplashVideo},
    {"action_splash_text", 1, SplashText},
    {"action_splash_image", 1, SplashImage},
    {"action_splash_web", 2, SplashWeb},
    {"action_splash_settings", 5, SplashSettingsAction},
    {"action_highscore_show", 5, HighscoreShow},
    {"action_highscore_clear", 0, HighscoreClear},
};

}  // namespace

BuiltinFamily ActionDialogFunctions() { return kFunctions; }

}  // namespace ludora
