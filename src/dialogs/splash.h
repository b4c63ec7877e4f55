// Splash screens: an image, a text, a video or a web page shown over the
// game (or in a window of its own) until a delay passes or the player ends
// it, and the arithmetic of fitting content into the panel.
#pragma once

#include <string>

#include "dialogs/dialog_state.h"

namespace ludora {

// Where content of size (w, h) goes in a panel: the zoom is `scale` when
// above 0, else what fits the panel keeping proportions; it is centred, and
// stretched exactly when the zoom is not 1.
struct SplashFit {
  int x = 0, y = 0, width = 0, height = 0;
  bool stretched = false;
};
SplashFit FitSplash(double scale, int panel_w, int panel_h, int w, int h);

// The splash's outer rectangle on a screen of (screen_w, screen_h): full
// screen, or the settings' size at the settings' position (a negative x or
// y keeps `current`'s).
struct SplashRect {
  int x = 0, y = 0, width = 0, height = 0;
};
SplashRect SplashWindow(const SplashSettings& s, int screen_w, int screen_h, SplashRect current);

// The pale yellow of the view a text splash is shown in, whatever the
// splash colour.
inline constexpr uint32_t kTextSplashColor = 0xE1FFFF;

// A video name of this many characters or more is refused like a missing file.
inline constexpr size_t kVideoNameLimit = 127;

// Each shows the splash and waits as the settings say; false when the file
// does not exist (or, for a video, cannot be played).
bool ShowSplashImage(GameContext& game, const std::string& file, int delay);
bool ShowSplashText(GameContext& game, const std::string& file, int delay);
bool ShowSplashVideo(GameContext& game, const std::string& file, bool loop);
// False when the page could not be handed to a browser.
bool ShowSplashWeb(GameContext& game, const std::string& address, int delay);

}  // namespace ludora
