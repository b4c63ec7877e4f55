// The game information: its window as the game file sets it up, showing it
// (F1, show_info) and replacing its text (load_info).
#pragma once

#include <string>

#include "gamefile/game_info_record.h"

namespace ludora {

class GameContext;

// The window on a screen of (screen_w, screen_h): width and height cut to
// the screen, a negative left or top centred.
struct InfoRect {
  int x = 0, y = 0, width = 0, height = 0;
};
InfoRect InfoWindow(const GameInfo& info, int screen_w, int screen_h);

void ShowGameInfo(GameContext& game);
// Closes the information shown over the game window.
void CloseGameInfo(GameContext& game);
// Whether the information or a splash screen covers the game now.
bool InfoOrSplashShowing(GameContext& game);
// Replaces the text with the file's; false (the text unchanged) when it
// cannot be read.
bool LoadGameInfo(GameContext& game, const std::string& file);

}  // namespace ludora
