/*
 * Shows the runner's messages and questions in SDL message boxes and falls back to a written line
 * when no box can be shown. Texts arrive in the game's code page and are converted to UTF-8 for
 * SDL, while the fallback gets the original text. The title set last is kept and heads each later
 * box. SelectPlatform decides from the request and the environment alone whether this platform or
 * the headless one is used, so SDL is not loaded until a call needs it.
 */
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl_library.h"
#include "base/codepage.h"
#include "base/paths.h"

namespace ludora {
namespace {

class SdlPlatform final : public Platform {
 public:
  void SetTitle(std::string_view title) override { title_ = TextToUtf8(title); }

  bool ShowMessage(std::string_view text) override {
    std::string utf8 = TextToUtf8(text);
    const SdlLibrary* sdl = Sdl();
    if (sdl != nullptr && sdl->SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title_.c_str(), utf8.c_str(),
                                                        nullptr) == 0) {
      return true;
    }
    WriteMessageLine(text);
    return false;
  }

  bool AskYesNo(std::string_view text, bool default_answer) override {
    std::string utf8 = TextToUtf8(text);
    const Uint32 on_return = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const Uint32 on_escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The button ids 0 and 1 are what comes back in `chosen`. Return picks the default answer and
    // Escape picks No: with a default of No, that button takes both keys and Yes takes neither.
    const SDL_MessageBoxButtonData buttons[] = {
        {default_answer ? on_escape : on_return | on_escape, 0, "No"},
        {default_answer ? on_return : 0u, 1, "Yes"}};
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title_.c_str(), utf8.c_str(),
                           2, buttons, nullptr};
    // Stays -1 when the box is dismissed without a button, which then counts as no answer and
    // gives the default.
    int chosen = -1;
    const SdlLibrary* sdl = Sdl();
    if (sdl == nullptr || sdl->SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) {
      WriteMessageLine(text);
      return default_answer;
    }
    return chosen == 1;
  }

  // SDL turns the screen saver off by default, so both directions are set.
  // The hint covers a video subsystem that starts later; the call covers one
  // that already runs.
  void SetScreenSaverAllowed(bool allowed) override {
    const SdlLibrary* sdl = Sdl();
    if (sdl == nullptr) return;
    sdl->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allowed ? "1" : "0");
    if (allowed) {
      sdl->SDL_EnableScreenSaver();
    } else {
      sdl->SDL_DisableScreenSaver();
    }
  }

  bool IsHeadless() const override { return false; }

 private:
  std::string title_ = "Ludora";
};

// The dummy and offscreen drivers rule a window out even when a display is set. Otherwise either
// display variable is enough, and an empty one counts as unset.
bool WindowSystemReachable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver) {
    std::string name(driver);
    if (name == "dummy" || name == "offscreen") return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<Platform> MakeSdlPlatform() { return std::make_unique<SdlPlatform>(); }

std::unique_ptr<Platform> SelectPlatform(bool headless_requested) {
  if (headless_requested || !WindowSystemReachable()) return MakeHeadlessPlatform();
  return MakeSdlPlatform();
}

}  // namespace ludora
