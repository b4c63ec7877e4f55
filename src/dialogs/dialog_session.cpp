/*
 * Turns key, character, mouse and close events, the host's clicks and passing time into one
 * DialogAnswer. The constructor prepares the edit line and, for choosers, the browser; Handle then
 * routes input to KeyDown and Character, which end the dialog through ChooseButton, ChooseItem or
 * Cancel, the same functions a host calls for clicks. These fill in the answer before Finish sets
 * done_; from then on further input is ignored, so the first answer stands. ctrl_ is shared by
 * KeyDown and Character and separates accelerators from typed text.
 */
#include "dialogs/dialog_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "dialogs/dialog_text.h"

namespace ludora {
namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyControl = 17;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyHome = 36;
constexpr int kScrollStep = 16, kScrollPage = 16 * kScrollStep;  // pixels
constexpr size_t kColorDigits = 6;

int Upper(int c) { return std::toupper(static_cast<unsigned char>(c)); }

std::string ColorText(uint32_t bgr) {
  char text[8];
  // Red is the low byte and is printed first: 0x0000FF gives "FF0000".
  std::snprintf(text, sizeof text, "%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return text;
}

// Six hex digits RRGGBB as a colour 0xBBGGRR, or -1.
int ColorOfText(const std::string& text) {
  // Length and digits are checked first because strtoul by itself would also take leading blanks,
  // a sign or a "0x" prefix.
  if (text.size() != kColorDigits) return -1;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
  const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
  // Swaps the outer bytes and keeps green in place: "FF8000" becomes 0x0080FF.
  return static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

}  // namespace

DialogSession::DialogSession(const Dialog& dialog) : dialog_(dialog) {
  switch (dialog.kind) {
    case DialogKind::kInput:
      edit_ = dialog.value;
      selected_ = true;
      break;
    case DialogKind::kColor:
      edit_ = ColorText(dialog.color);
      selected_ = true;
      break;
    case DialogKind::kOpenFile:
    case DialogKind::kSaveFile:
      browser_.emplace("", dialog.filter, false);
      edit_ = dialog.value;
      selected_ = true;
      break;
    case DialogKind::kDirectory:
      browser_.emplace(dialog.value, "", true);
      // Taken from the browser, not from dialog.value, because the browser falls back to the
      // current directory when the value is not a directory.
      edit_ = browser_->directory();
      selected_ = true;
      break;
    default: break;
  }
}

bool DialogSession::HasEditLine() const {
  switch (dialog_.kind) {
    case DialogKind::kInput:
    case DialogKind::kColor:
    case DialogKind::kOpenFile:
    case DialogKind::kSaveFile:
    case DialogKind::kDirectory: return true;
    case DialogKind::kScores: return dialog_.new_rank >= 1;
    default: return false;
  }
}

int DialogSession::FirstVisibleButton() const {
  switch (dialog_.kind) {
    case DialogKind::kInput: return 2;  // only "OK", in the centre
    case DialogKind::kColor:
    case DialogKind::kOpenFile:
    case DialogKind::kSaveFile:
    case DialogKind::kDirectory: return 1;  // the chooser's "OK"
    default: break;
  }
  for (int b = 0; b < 3; ++b)
    if (!dialog_.buttons[b].empty()) return b + 1;
  return 0;
}

int DialogSession::ButtonOfAccelerator(int upper) const {
  for (int b = 0; b < 3; ++b) {
    const char a = Accelerator(dialog_.buttons[b]);
    if (a != 0 && Upper(a) == upper) return b + 1;
  }
  return 0;
}

void DialogSession::MoveHighlight(int step) {
  const int count = static_cast<int>(dialog_.items.size());
  int at = highlight_;
  for (int tries = 0; tries < count; ++tries) {
    // Without a highlight, Down starts at the first item and Up at the last. After that the
    // position wraps: with 5 items, Up from 0 gives (0 - 1 + 5) % 5 = 4. Limiting the tries to
    // `count` ends the search in a menu made only of separators.
    at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    if (!IsSeparator(dialog_.items[static_cast<size_t>(at)])) {
      highlight_ = at;
      return;
    }
  }
}

void DialogSession::Finish() {
  done_ = true;
  switch (dialog_.kind) {
    case DialogKind::kInput:
    case DialogKind::kScores: answer_.text = edit_; break;  // however the window closed
    default: break;
  }
}

void DialogSession::ChooseButton(int button) {
  if (done_) return;
  answer_.button = button;
  if (dialog_.kind == DialogKind::kColor) answer_.color = ColorOfText(edit_);
  // Only a chosen button stores the full name; Cancel skips this, so a cancelled chooser does not
  // return what stood in the edit line.
  if (browser_) answer_.text = browser_->FullName(edit_);
  Finish();
}

void DialogSession::PickEntry(size_t index) {
  if (done_ || !browser_ || index >= browser_->entries().size()) return;
  // A copy, because Enter rebuilds the entry list and a reference into it would dangle.
  const BrowserEntry entry = browser_->entries()[index];
  if (!entry.directory) {
    edit_ = entry.name;
    selected_ = true;
    highlight_ = static_cast<int>(index);
    return;
  }
  if (!browser_->Enter(entry.name)) return;
  // The old position means nothing in the new directory's list.
  highlight_ = -1;
  if (dialog_.kind == DialogKind::kDirectory) {
    edit_ = browser_->directory();
    selected_ = true;
  }
}

// Up and Down walk the entries, Enter on a directory goes into it.
bool DialogSession::BrowserKey(int key) {
  const int count = static_cast<int>(browser_->entries().size());
  if ((key == kKeyUp || key == kKeyDown) && count > 0) {
    // Unlike the menu, this stops at both ends. From -1, Down gives 0, and Up gives -2, which is
    // clamped to 0.
    const int at = std::clamp(highlight_ + (key == kKeyUp ? -1 : 1), 0, count - 1);
    // A directory is only highlighted here, since PickEntry would enter it at once; a file goes
    // through PickEntry so that its name reaches the edit line.
    if (browser_->entries()[static_cast<size_t>(at)].directory) {
      highlight_ = at;
    } else {
      PickEntry(static_cast<size_t>(at));
    }
    return true;
  }
  // Enter on a file is not taken here, so KeyDown goes on to press the chooser's "OK".
  if (key == kKeyEnter && highlight_ >= 0 && highlight_ < count &&
      browser_->entries()[static_cast<size_t>(highlight_)].directory) {
    PickEntry(static_cast<size_t>(highlight_));
    return true;
  }
  return false;
}

void DialogSession::ChooseItem(int number) {
  if (done_) return;
  answer_.choice = number;
  Finish();
}

void DialogSession::Cancel() {
  if (done_) return;
  answer_.button = 0;
  Finish();
}

bool DialogSession::KeyDown(int key) {
  if (key == kKeyControl) ctrl_ = true;
  if (key == kKeyEscape) {
    // A splash without stop_key swallows Escape; every other kind is cancelled by it.
    if (dialog_.kind != DialogKind::kSplash || dialog_.stop_key) Cancel();
    return true;
  }
  switch (dialog_.kind) {
    case DialogKind::kMenu:
      if (key == kKeyUp || key == kKeyDown) MoveHighlight(key == kKeyUp ? -1 : 1);
      if (key == kKeyEnter && highlight_ >= 0) ChooseItem(MenuNumber(dialog_.items, static_cast<size_t>(highlight_)));
      return true;
    case DialogKind::kScores:
      if (key == kKeyEnter) ChooseButton(1);
      return true;
    case DialogKind::kSplash: return true;
    case DialogKind::kInfo:
      Scroll(key);
      return true;
    default: break;
  }
  // The browser sees the key first, otherwise Enter on a highlighted directory would close the
  // chooser instead of opening the directory.
  if (browser_ && BrowserKey(key)) return true;
  // Space presses the button only where there is no edit line; elsewhere it is text and arrives
  // through Character.
  const bool enter = key == kKeyEnter || (key == kKeySpace && !HasEditLine());
  if (enter) {
    if (const int b = FirstVisibleButton(); b != 0) ChooseButton(b);
  } else if (ctrl_) {
    if (const int b = ButtonOfAccelerator(key); b != 0) ChooseButton(b);
  }
  return true;
}

// The game information scrolls by lines and pages; the text splash, like a
// view the player cannot focus, does not.
void DialogSession::Scroll(int key) {
  if (key == kKeyUp || key == kKeyDown) scroll_ += key == kKeyUp ? -kScrollStep : kScrollStep;
  if (key == kKeyPageUp || key == kKeyPageDown) scroll_ += key == kKeyPageUp ? -kScrollPage : kScrollPage;
  if (key == kKeyHome) scroll_ = 0;
  // Only the top is limited here, as the session does not know the height of the text.
  scroll_ = std::max(scroll_, 0);
}

void DialogSession::Character(int c) {
  if (ctrl_ && c != kKeyBackspace) return;  // Ctrl combinations are keys, not text
  if (!HasEditLine()) {
    // A message window takes accelerators without Ctrl. Space is left out because KeyDown already
    // uses it to press the first button.
    if (dialog_.kind == DialogKind::kMessage && c > kKeySpace)
      if (const int b = ButtonOfAccelerator(Upper(c)); b != 0) ChooseButton(b);
    return;
  }
  if (c == kKeyBackspace) {
    if (selected_) edit_.clear();
    else if (!edit_.empty()) edit_.pop_back();
  } else if (c >= kKeySpace) {
    if (selected_) edit_.clear();
    // The colour line stops at six characters. A selected line was cleared just above, so typing
    // over a full one still works.
    if (dialog_.kind != DialogKind::kColor || edit_.size() < kColorDigits) edit_ += static_cast<char>(c);
  }
  selected_ = false;
}

bool DialogSession::Handle(const InputEvent& e) {
  if (done_) return true;
  switch (e.kind) {
    case InputKind::kKeyDown: KeyDown(e.a); break;
    case InputKind::kKeyUp:
      if (e.a == kKeyControl) ctrl_ = false;
      break;
    case InputKind::kChar: Character(e.a); break;
    case InputKind::kMouseDown:
      if (dialog_.kind == DialogKind::kInfo || (dialog_.kind == DialogKind::kSplash && dialog_.stop_mouse)) Cancel();
      break;
    case InputKind::kClose:
      // Set before Cancel so that the answer is complete when done_ becomes true; RunDialog reads
      // it to pass the close request on.
      answer_.quit = true;
      Cancel();
      break;
    default: break;
  }
  return done_;
}

bool DialogSession::Elapse(int64_t milliseconds) {
  // A delay below 1 means no time limit: such a splash ends only by input or by the host.
  if (done_ || dialog_.kind != DialogKind::kSplash || dialog_.delay_ms < 1) return done_;
  elapsed_ += milliseconds;
  if (elapsed_ >= dialog_.delay_ms) Finish();
  return done_;
}

}  // namespace ludora
