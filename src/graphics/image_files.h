// Saving captured pixels as the game asked: PNG when the name ends in
// ".png" (any case), a Windows bitmap file otherwise.
#pragma once

#include <string_view>

#include "base/bitmap32.h"

namespace ludora {

class GameContext;

// `opaque` sets every alpha to 255 (screen captures). Writes through the
// game-file gate, so secure mode holds; false when refused or failed.
bool SaveImageForGame(GameContext& game, TBitmap32 image, std::string_view game_name, bool opaque);
// A PNG file whatever the name's extension, through the same gate.
bool SavePngForGame(GameContext& game, const TBitmap32& image, std::string_view game_name);
// The drawing-size part of the screen, opaque, saved the same way.
void SaveScreenForGame(GameContext& game, std::string_view game_name);

}  // namespace ludora
