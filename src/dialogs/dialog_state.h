// The dialogs' state of one game: the look of the message window and of the
// high-score table, the splash settings, the game information, and the host
// that shows dialogs. The look settings persist for the run once a game
// changes them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/bitmap32.h"
#include "dialogs/dialog_host.h"
#include "gamefile/game_info_record.h"
#include "shell/progress.h"

namespace ludora {

class GameContext;

// Font styles: 0 normal, 1 bold, 2 italic, 3 bold italic.
struct DialogFont {
  std::string name;
  int size = 8;
  uint32_t color = 0xFFFFFF;
  int style = 0;
};

// A game image the window uses, with the colour that shows what lies behind
// it (when the bottom-left pixel is fully transparent).
struct DialogPicture {
  TBitmap32 image;
  std::optional<uint32_t> transparent;  // 0xBBGGRR
};

struct MessageLook {
  DialogFont text{"sans-serif", 8, 0xFFFFFF, 0};
  DialogFont button{"sans-serif", 8, 0xFFFFFF, 1};
  DialogFont input{"sans-serif", 8, 0xFFFFFF, 0};
  uint32_t mouse_color = 0xFFFFFF;  // buttons under the mouse
  uint32_t input_color = 3947580;   // the edit line's background
  int x = -1, y = -1;               // -1: centred
  int width = -1, height = -1;      // below 1: from the picture and the text
  int alpha = 255;
  bool caption_shown = false;
  std::string caption;
  std::optional<DialogPicture> background;  // none: the built-in picture
  std::optional<DialogPicture> buttons[3];  // normal, under the mouse, pressed
};

struct ScoreLook {
  int background = -1;
  bool border = true;
  uint32_t back_color = 0xF0FBFF;
  uint32_t new_color = 0x0000FF;
  uint32_t other_color = 0;
  std::string font_name = "Times New Roman";
  int font_size = 12;
  int font_style = 0;
  std::string caption = "Top Ten Players";
  std::string nobody = "<nobody>";
  std::string escape = "press <Escape> to close";
};

struct SplashSettings {
  std::string caption;
  bool full_screen = false;
  bool border = true;
  int width = 640, height = 480;
  int x = -1, y = -1;
  bool adapt = true;
  bool top = true;
  uint32_t color = 0;
  bool main = true;
  double scale = -1.0;
  bool cursor = true;
  bool interrupt = true;
  bool stop_key = true;
  bool stop_mouse = true;
  bool close_button = true;
};

struct DialogState {
  MessageLook message;
  ScoreLook scores;
  SplashSettings splash;
  // The game information: its window from the game file, its text replaced
  // by load_info.
  std::optional<GameInfo> info;
  bool splash_showing = false;
  bool info_showing = false;

  // The loading window, the game's progress while it loads.
  std::unique_ptr<LoadProgress> loading;

  // Who shows dialogs; made by `make_host` at first use (headless when
  // nothing is bound).
  std::unique_ptr<DialogHost> host;
  std::function<std::unique_ptr<DialogHost>(GameContext&)> make_host;
  // Events that arrived together with the ones that ended a dialog: the next
  // dialog takes them, else the game's next message processing.
  std::deque<InputEvent> unread;
  // Bound by the wiring: the keyboard and mouse cleared after a dialog, and
  // the close request that ended one handed on to the game.
  std::function<void(GameContext&)> clear_input;
  std::function<void(GameContext&)> pass_close;
};

DialogState& DialogsOf(GameContext& game);
DialogHost& DialogHostOf(GameContext& game);
// Puts `host` in place of the game's (tests, or a host the wiring chose).
void SetDialogHost(GameContext& game, std::unique_ptr<DialogHost> host);

// Shows a dialog through the game's host and clears input afterwards; the
// file and directory choosers leave the working directory as they found
// it; a close request that ended the dialog goes on to the game.
DialogAnswer RunDialog(GameContext& game, const Dialog& dialog);

// The message window with the buttons whose captions are not empty: 0 for
// Escape, else the chosen button 1..3.
int ShowMessageButtons(GameContext& game, std::string text, std::array<std::string, 3> captions);
// The message window with an edit line starting at `value` and "OK": the
// edit line's text however the window was closed.
std::string ShowInputBox(GameContext& game, std::string text, std::string value);

// The game information, from the game file until load_info replaces it.
GameInfo& InfoOf(GameContext& game);

}  // namespace ludora
