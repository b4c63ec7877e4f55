/*
 * Breaks text into lines, wraps and measures them, and draws them glyph by glyph. Measuring and
 * drawing both take their font from CurrentFont and pass through SplitLines, WrapLines and
 * LineWidth, so a measured size follows the same breaks as the drawn text. DrawText then places
 * each line by the alignment in the draw state and moves a pen along it, handing single glyphs to
 * DrawGlyph.
 */
#include "graphics/text.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "graphics/colors.h"
#include "graphics/graphics_state.h"
#include "graphics/images.h"
#include "graphics/sprite_images.h"
#include "resources/font.h"
#include "resources/resources_state.h"
#include "script/number.h"
#include "shell/context.h"

namespace ludora {
namespace {

const CFont& DefaultFont(GameContext& game) {
  GraphicsState& g = *game.graphics;
  if (!g.default_font_made) {
    // Set before the attempt, so a font that cannot be made is tried only once.
    g.default_font_made = true;
    CreateFontFromSystem(g.default_font, "Arial", 12, false, false, 32, 127);
    if (!g.default_font.texture.empty()) {
      g.default_font_texture = DeviceOf(game)->CreateAlphaTexture(g.default_font.texture_width,
                                                                  g.default_font.texture_height,
                                                                  g.default_font.texture.data());
    }
  }
  return g.default_font;
}

bool InRange(const CFont& font, int code) { return code >= font.first && code <= font.last; }

// The glyph whose advance a character outside the font takes.
int StandIn(const CFont& font) { return InRange(font, 32) ? 32 : std::clamp(font.first, 0, 255); }

// In a font covering 32 to 127, code 200 yields the glyph of the blank. That serves for its
// advance only, since DrawText does not draw characters outside the range.
const Glyph& GlyphOf(const CFont& font, uint8_t code) {
  return font.glyphs[size_t(InRange(font, code) ? code : StandIn(font))];
}

bool IsBreak(char ch) { return ch == ' ' || ch == '-'; }

// The next word: up to and including the first blank or hyphen.
size_t WordEnd(std::string_view text, size_t from) {
  size_t i = from;
  while (i < text.size() && !IsBreak(text[i])) ++i;
  // The break character belongs to the word before it: "ab-cd" from 0 gives 3.
  return i < text.size() ? i + 1 : i;
}

}  // namespace

// A face set by a FaceScope wins over the game's chosen font, and the default font steps in when
// that index names no font.
ActiveFont CurrentFont(GameContext& game) {
  if (const GraphicsState::Face* face = game.graphics->face) return {&face->font, face->texture, -1};
  const int index = game.graphics->draw.font;
  if (const CFont* font = game.res.fonts.Get(index)) {
    const FontRuntime& runtime = FontRuntimeOf(game, index);
    return {font, runtime.texture, runtime.sprite};
  }
  const CFont& font = DefaultFont(game);
  return {&font, game.graphics->default_font_texture, -1};
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::string breaks;  // "#" as carriage return, "\#" as a plain "#"
  breaks.reserve(text.size());
  // The text a\#b#c becomes the two lines a#b and c. The escape is resolved here, before
  // splitting, so its "#" is no longer seen as a break.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      breaks += '#';
      ++i;
    } else {
      breaks += text[i] == '#' ? '\r' : text[i];
    }
  }
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < breaks.size(); ++i) {
    const char ch = breaks[i];
    // Because "#" has become a carriage return by now, "#" followed by a line feed also counts as
    // one break.
    if (ch == '\n' && i > 0 && breaks[i - 1] == '\r') continue;  // the second half of CR LF
    if (ch == '\r' || ch == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  return lines;
}

double LineWidth(const CFont& font, std::string_view line) {
  double width = 0;
  for (char ch : line) width += GlyphOf(font, static_cast<uint8_t>(ch)).advance;
  return width;
}

std::vector<std::string> WrapLines(const CFont& font, const std::vector<std::string>& lines, double width) {
  if (width < 0) return lines;
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.empty()) {
      out.push_back(line);
      continue;
    }
    std::string_view rest = line;
    while (!rest.empty()) {
      // The first word is taken without a check against the width, so each pass removes at least
      // one character and the loop ends.
      size_t end = WordEnd(rest, 0);
      double collected = LineWidth(font, rest.substr(0, end));
      // The trailing blank counts towards the width. With advances of 10 and a width of 50, "aa bb
      // cc" gives "aa " and "bb cc": adding "bb " to the first line would make 60, while the
      // second is exactly 50 and fits.
      while (collected < width && end < rest.size()) {
        const size_t next = WordEnd(rest, end);
        const double word = LineWidth(font, rest.substr(end, next - end));
        if (collected + word > width) break;  // the line is full
        collected += word;
        end = next;
      }
      out.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end);
    }
  }
  return out;
}

double LineSeparation(const CFont& font, double sep) {
  if (sep >= 0) return sep;
  return font.glyphs[size_t(std::clamp(font.first, 0, 255))].height;
}

double StringWidth(GameContext& game, std::string_view text, double sep, double wrap) {
  const CFont& font = *CurrentFont(game).font;
  double widest = 0;
  for (const std::string& line : WrapLines(font, SplitLines(text), wrap)) widest = std::max(widest, LineWidth(font, line));
  // The result is at least 1, even for empty text.
  return std::max(widest, 1.0);
}

double StringHeight(GameContext& game, std::string_view text, double sep, double wrap) {
  const CFont& font = *CurrentFont(game).font;
  const auto lines = WrapLines(font, SplitLines(text), wrap);
  if (text.empty() || lines.empty()) return 1;
  const double first = font.glyphs[size_t(std::clamp(font.first, 0, 255))].height;
  // Only the gaps between lines use the separation: three lines with a first character 16 high and
  // a separation of 20 give 16 + 2 * 20 = 56.
  return first + LineSeparation(font, sep) * double(lines.size() - 1);
}

namespace {

struct Pen {
  double x, y;
};

// One glyph's quad at the pen, scaled and rotated about its own top-left.
void DrawGlyph(GameContext& game, const ActiveFont& f, uint8_t code, Pen at, const TextStyle& s, double along,
               double line_width, double advance) {
  const CFont& font = *f.font;
  const Glyph& glyph = font.glyphs[code];
  // Blends two game colours by the share of the line's width reached at `t`; a line without width
  // takes the first colour instead of dividing by zero.
  auto mix = [&](uint32_t a, uint32_t b, double t) {
    return DeviceColor(MergeColor(a, b, line_width > 0 ? t / line_width : 0), s.alpha);
  };
  ImageSource source;
  ImagePlacement p;
  if (f.sprite >= 0) {
    const CSprite* sprite = game.res.sprites.Get(f.sprite);
    if (sprite == nullptr) return;
    // Subimages count from the font's first character: with first at 32, code 65 asks for subimage
    // 33.
    source = SpriteImage(game, f.sprite, WrapSubimage(*sprite, code - font.first));
    p = WholeImage(source, 0, 0);
  } else {
    source = {f.texture, font.texture_width, font.texture_height};
    p.left = glyph.x;
    p.top = glyph.y;
    p.width = glyph.width;
    p.height = glyph.height;
  }
  if (source.texture < 0) return;
  const double a = Radians(s.angle);
  const double offset = glyph.offset * s.xscale;
  // The glyph's own offset runs along the rotated baseline. The sine is subtracted because y grows
  // downwards, so positive angles turn the text counterclockwise.
  p.x = at.x + std::cos(a) * offset;
  p.y = at.y - std::sin(a) * offset;
  p.xscale = s.xscale;
  p.yscale = s.yscale;
  p.angle = s.angle;
  const double left = along, right = along + advance;
  p.colors[0] = mix(s.colors[0], s.colors[1], left);
  p.colors[1] = mix(s.colors[0], s.colors[1], right);
  p.colors[2] = mix(s.colors[3], s.colors[2], right);
  p.colors[3] = mix(s.colors[3], s.colors[2], left);
  DrawImage(game, source, p);
}

}  // namespace

void DrawText(GameContext& game, double x, double y, std::string_view text, const TextStyle& s) {
  if (!game.graphics->device) return;
  const ActiveFont f = CurrentFont(game);
  const CFont& font = *f.font;
  const auto lines = WrapLines(font, SplitLines(text), s.wrap);
  const double sep = LineSeparation(font, s.sep);
  const DrawState& d = game.graphics->draw;
  const double a = Radians(s.angle);
  const double ca = std::cos(a), sa = std::sin(a);
  // The step from one line to the next.
  const double step_x = sa * s.yscale * sep, step_y = ca * s.yscale * sep;
  const double block = double(lines.size()) * 1.0;
  double shift = 0;
  // The block moves back against the line step: three lines at separation 20 shift by 30 when
  // centred and by 60 when bottom-aligned.
  if (d.valign == 1) shift = std::floor(block * sep / 2);
  if (d.valign == 2) shift = block * sep;
  Pen line_start{x - std::nearbyint(sa * s.yscale * shift), y - std::nearbyint(ca * s.yscale * shift)};
  for (const std::string& line : lines) {
    const double width = LineWidth(font, line);
    double offset = 0;
    if (d.halign == 1) offset = -std::floor(width / 2);
    if (d.halign == 2) offset = -width;
    const double o = std::nearbyint(offset * s.xscale);
    Pen pen{line_start.x + ca * o, line_start.y - sa * o};
    double along = 0;
    for (char ch : line) {
      const uint8_t code = static_cast<uint8_t>(ch);
      const double advance = GlyphOf(font, code).advance;
      if (InRange(font, code)) DrawGlyph(game, f, code, pen, s, along, width, advance);
      pen.x += ca * advance * s.xscale;
      pen.y -= sa * advance * s.xscale;
      along += advance;
    }
    line_start.x += step_x;
    line_start.y += step_y;
  }
}

TextStyle DrawingTextStyle(GameContext& game) {
  TextStyle s;
  const DrawState& d = GraphicsOf(game).draw;
  // Four equal corners make the gradient flat; separation, wrap, scale and angle keep their
  // defaults.
  for (uint32_t& k : s.colors) k = d.color;
  s.alpha = d.alpha;
  return s;
}

std::string DrawnText(const RValue& value) {
  return value.IsString() ? std::string(value.Text()) : RealToString(value.Real());
}

}  // namespace ludora
