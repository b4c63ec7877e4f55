// One open dialog as the player works it: the keys, characters and clicks it
// takes and the answer it ends with. Every host that takes input (the
// window, a replayed recording, the scripted host) drives the same session,
// so a dialog answers the same keys wherever it is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/dialog_host.h"
#include "dialogs/file_browser.h"
#include "platform/input_events.h"

namespace ludora {

class DialogSession {
 public:
  explicit DialogSession(const Dialog& dialog);

  // Takes one event; true once the dialog has ended.
  bool Handle(const InputEvent& event);
  // Time passing; a splash with a delay ends when it has passed.
  bool Elapse(int64_t milliseconds);
  // What clicks choose (the host knows where things are).
  void ChooseButton(int button);
  void ChooseItem(int number);
  void Cancel();  // as Escape
  // A chooser's entry: a directory is entered, a file's name goes to the
  // edit line.
  void PickEntry(size_t index);

  bool done() const { return done_; }
  const DialogAnswer& answer() const { return answer_; }
  const Dialog& dialog() const { return dialog_; }
  // The edit line as shown, and whether all of it is selected.
  const std::string& edit() const { return edit_; }
  bool edit_selected() const { return selected_; }
  // The menu item under the keyboard's highlight (its position), -1 none.
  int highlight() const { return highlight_; }
  // How far the game information is scrolled down, in pixels (the painter
  // stops at the end of the text).
  int scroll() const { return scroll_; }
  // The directory a file or directory chooser shows; null for other dialogs.
  const FileBrowser* browser() const { return browser_ ? &*browser_ : nullptr; }

 private:
  bool KeyDown(int key);
  void Character(int c);
  void Finish();
  bool HasEditLine() const;
  int FirstVisibleButton() const;
  int ButtonOfAccelerator(int upper) const;
  void MoveHighlight(int step);
  bool BrowserKey(int key);
  void Scroll(int key);

  Dialog dialog_;
  DialogAnswer answer_;
  std::string edit_;
  bool selected_ = false;
  bool ctrl_ = false;
  bool done_ = false;
  int highlight_ = -1;
  int scroll_ = 0;
  int64_t elapsed_ = 0;
  std::optional<FileBrowser> browser_;
};

}  // namespace ludora
