// What a dialog asks and what it answers, and the one interface every way of
// showing dialogs implements: drawn in the game window, written to standard
// error with the default answer (headless), or answered from a queue
// (tests). The dialog functions build a `Dialog`, hand it to the game's host
// and read the `DialogAnswer`; clearing input and restoring the working
// directory afterwards are theirs, not the host's.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bitmap32.h"
#include "dialogs/rich_text.h"
#include "platform/input_events.h"

namespace ludora {

class GameContext;
class VideoFile;

enum class DialogKind {
  kMessage,    // text and up to three buttons
  kInput,      // text, an edit line and "OK"
  kMenu,       // a pop-up menu
  kColor,      // a colour chooser
  kOpenFile,   // file choosers
  kSaveFile,
  kDirectory,  // directory choosers
  kScores,     // the high-score table, maybe naming a new entry
  kSplash,     // an image, a text, a video or a web page
  kInfo,       // the game information
};

enum class SplashContent { kImage, kText, kVideo, kWeb };

struct ScoreRow {
  std::string name;
  int score = 0;
};

struct Dialog {
  DialogKind kind = DialogKind::kMessage;
  std::string text;                    // the message, a chooser's caption, a splash's plain text
  std::array<std::string, 3> buttons;  // captions with "&"; empty: the button is hidden
  std::string value;                   // the edit line's start, a file name, a start directory
  std::string filter;                  // file choosers: "Text|*.txt|All|*.*"
  std::vector<std::string> items;      // menu captions; "-" is a separator
  int x = 0, y = 0;                    // where a menu pops up; a page's window (-1: centred)
  int width = 0, height = 0;           // a page's window; 0: the whole game window
  uint32_t color = 0;                  // the colour chooser's start
  std::vector<ScoreRow> rows;          // the ten ranks
  int new_rank = -1;                   // the rank being named (1..10), -1 none
  // Splash screens and the game information.
  SplashContent content = SplashContent::kText;
  int delay_ms = 0;                    // closes by itself after this (below 1: never)
  bool stop_key = true, stop_mouse = true;  // what the player may end it with
  bool close_button = true;
  uint32_t back_color = 0;
  double scale = -1;                   // zoom of an image; 0 or below: fit
  const TBitmap32* picture = nullptr;  // an image splash (valid while shown)
  const RichText* rich = nullptr;      // a text splash or the game information
  std::string address;                 // a web page, a video file
  VideoFile* video = nullptr;          // a video splash's opened file (valid while shown)
  bool loop = false;                   // the video starts again at its end
};

struct DialogAnswer {
  int button = 0;     // messages: 0 Escape, else the button 1..3
  std::string text;   // the edit line, the chosen file or directory, the typed name
  int choice = -1;    // menus: the item's number, -1 nothing chosen
  int color = -1;     // the chosen colour, -1 cancelled
  bool quit = false;  // the program is quitting: the dialog ended for that
  bool failed = false;  // a web page could not be handed on
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual DialogAnswer Run(GameContext& game, const Dialog& dialog) = 0;
};

// One line (or block) describing a dialog, as the headless host writes it.
std::string DescribeDialog(const Dialog& dialog);
std::string DescribeAnswer(const Dialog& dialog, const DialogAnswer& answer);

// The answer the dialog gives when it is closed at once by Enter (Escape
// when Enter closes nothing): the first visible button, the edit line as it
// starts, no menu item, the start colour, no file.
DialogAnswer DefaultAnswer(const Dialog& dialog);

// Writes each dialog and its answer to standard error and takes the
// default answer at once.
std::unique_ptr<DialogHost> MakeHeadlessDialogHost();

// Answers dialogs from a queue, for tests: each entry is either an answer
// given as it is, or input events the dialog handles as it would from the
// player (keys, characters, clicks). An empty queue gives the default
// answer. Every dialog shown is kept.
class ScriptedDialogHost final : public DialogHost {
 public:
  void Answer(DialogAnswer answer) { queue_.push_back({std::move(answer), {}, false}); }
  void Input(std::vector<InputEvent> events) { queue_.push_back({{}, std::move(events), true}); }
  DialogAnswer Run(GameContext& game, const Dialog& dialog) override;
  const std::vector<Dialog>& shown() const { return shown_; }
  size_t pending() const { return queue_.size(); }

 private:
  struct Entry {
    DialogAnswer answer;
    std::vector<InputEvent> events;
    bool by_input = false;
  };
  std::deque<Entry> queue_;
  std::vector<Dialog> shown_;
};

}  // namespace ludora
