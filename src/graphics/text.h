// Text layout and drawing with the current font: line breaks ("#", "\#"
// for a plain "#"), wrapping at blanks and hyphens, alignment, scaling,
// rotation and colour gradients.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamefile/resource_records.h"
#include "script/value.h"

namespace ludora {

class GameContext;

// The font drawing uses: a game font, or the default font.
struct ActiveFont {
  const CFont* font = nullptr;
  int texture = -1;  // the sheet of a system font
  int sprite = -1;   // the sprite of a sprite font
};
ActiveFont CurrentFont(GameContext& game);

// The lines of a text after the rewriting of line breaks.
std::vector<std::string> SplitLines(std::string_view text);
double LineWidth(const CFont& font, std::string_view line);
// Lines wrapped to `width` (no wrapping below 0). A word wider than the
// width stays whole on its own line; the wrap always moves on.
std::vector<std::string> WrapLines(const CFont& font, const std::vector<std::string>& lines, double width);
// The separation: sep, or the height of the font's first character below 0.
double LineSeparation(const CFont& font, double sep);

double StringWidth(GameContext& game, std::string_view text, double sep, double wrap);
double StringHeight(GameContext& game, std::string_view text, double sep, double wrap);

struct TextStyle {
  double sep = -1, wrap = -1;
  double xscale = 1, yscale = 1, angle = 0;
  uint32_t colors[4] = {0, 0, 0, 0};  // game colours: top-left, top-right, bottom-right, bottom-left
  double alpha = 1;
};
void DrawText(GameContext& game, double x, double y, std::string_view text, const TextStyle& style);
// The style of plain drawing: the drawing colour and alpha.
TextStyle DrawingTextStyle(GameContext& game);
// A value as text drawing shows it: a real as string() writes it.
std::string DrawnText(const RValue& value);

}  // namespace ludora
