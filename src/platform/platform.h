// What the shell needs from the desktop: modal message boxes and the screen
// saver. One implementation talks to SDL; the headless one writes to standard
// error and takes default answers, so tests and servers need no display.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ludora {

class Platform {
 public:
  virtual ~Platform() = default;

  // The caption of message boxes (the game's name).
  virtual void SetTitle(std::string_view title) = 0;
  // A modal box with an OK button. Texts are raw game bytes (code page). False
  // when no window could show it and the text went to standard error instead.
  virtual bool ShowMessage(std::string_view text) = 0;
  // A modal Yes/No question; headless returns `default_answer`.
  virtual bool AskYesNo(std::string_view text, bool default_answer) = 0;
  // Whether the system may start its screen saver or power the monitor down.
  virtual void SetScreenSaverAllowed(bool allowed) = 0;
  virtual bool IsHeadless() const = 0;
};

std::unique_ptr<Platform> MakeHeadlessPlatform();
std::unique_ptr<Platform> MakeSdlPlatform();

// Headless when asked for or when no window system is reachable.
std::unique_ptr<Platform> SelectPlatform(bool headless_requested);

// The exact text on one line of standard error (line breaks become blanks).
void WriteMessageLine(std::string_view text);

}  // namespace ludora
