// Fonts: a character range rendered from a system font into a glyph table
// and a coverage sheet, or taken from the images of a sprite. A system
// font's sheet becomes an alpha texture; a sprite font draws with the
// sprite's own textures.
#pragma once

#include <string>

#include "gamefile/resource_records.h"

namespace ludora {

class GameContext;

inline constexpr int32_t kDefaultFontLast = 128;

// Every field to its default, the sheet emptied.
void ResetFont(CFont& font);
// Renders the characters first..last (clamped to 0..255) of the named
// font. False when no font file could be opened; the font then has no
// glyphs.
bool CreateFontFromSystem(CFont& font, const std::string& name, int32_t size, bool bold, bool italic, int32_t first,
                          int32_t last);
// One character per image of the sprite from `first` on (up to 255).
// Proportional glyphs advance by the width of their ink plus the separation
// (an image without ink advances like a fixed-width glyph); others by the
// sprite's width plus the separation. A null sprite leaves the font reset.
void CreateFontFromSprite(CFont& font, const CSprite* sprite, int32_t first, bool proportional, int32_t separation);

// Game-level: the font at `index` made from sprite `sprite` (remembered for
// drawing) or from a system font, with its texture renewed.
void CreateGameFontFromSprite(GameContext& game, int index, int sprite, int32_t first, bool proportional,
                              int32_t separation);
bool CreateGameFontFromSystem(GameContext& game, int index, const std::string& name, int32_t size, bool bold,
                              bool italic, int32_t first, int32_t last);
// The sprite a font was made from, -1 for a system font.
int FontSprite(GameContext& game, int index);
// The sheet texture: only a system font with a font name gets one.
void MakeFontTexture(GameContext& game, int index);
void FreeFontTexture(GameContext& game, int index);

}  // namespace ludora
