/*
 * Turns a font's name, size and style into a glyph table and a coverage sheet. fontconfig picks
 * the file, FreeType measures the characters, Layout gives them cells and Draw renders them into
 * the sheet. RenderSystemFont runs these steps in that order on one CFont: Draw needs the cell
 * positions left by Layout and a zeroed texture of the final size.
 */
#include "gamefile/font_render.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <memory>

#include "base/codepage.h"

namespace ludora {
namespace {

// Font sizes are points on a 96 dots-per-inch screen, as the game authors
// chose them.
constexpr FT_UInt kDotsPerInch = 96;
// Doubled before the first layout, so the narrowest sheet is 128 wide.
constexpr int kStartSheetWidth = 64;
constexpr int kMaxSheetWidth = 1 << 14;

struct FreeTypeLibrary {
  FT_Library lib = nullptr;
  ~FreeTypeLibrary() { if (lib) FT_Done_FreeType(lib); }
};
// Declare it after its FreeTypeLibrary so that it is destroyed first: FT_Done_FreeType also frees
// the library's faces, and the face would then be freed twice.
struct FreeTypeFace {
  FT_Face face = nullptr;
  ~FreeTypeFace() { if (face) FT_Done_Face(face); }
};

// The font file fontconfig picks for the name and style, with its face index.
bool FindFontFile(const CFont& font, std::string& path, int& index) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(
                                             TextToUtf8(font.font_name).c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have been applied to the pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  bool found = false;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the match, so it is copied before the match is destroyed.
    path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    found = true;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

// A character's box: A is the space before its ink, B the ink's width and
// A + B + C its advance.
struct GlyphMetrics {
  int a = 0, b = 0, advance = 0;
};

// Leaves the glyph in the face's single slot, where the next load overwrites it. A character the
// font lacks gets index 0, the missing-glyph shape, and can still load.
bool LoadChar(FT_Face face, int code, bool render) {
  FT_UInt index = FT_Get_Char_Index(face, TextToUnicode(static_cast<uint8_t>(code)));
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL | (render ? FT_LOAD_RENDER : 0);
  return FT_Load_Glyph(face, index, flags) == 0;
}

GlyphMetrics Measure(FT_Face face, int code) {
  GlyphMetrics m;
  // A failed load measures as zeros, which Layout turns into a cell 1 wide.
  if (!LoadChar(face, code, true)) return m;
  const FT_GlyphSlot slot = face->glyph;
  m.a = slot->bitmap_left;
  m.b = static_cast<int>(slot->bitmap.width);
  // Advances are in 1/64 pixel and 32 rounds to the nearest: 672 (10.5 pixels) gives 11.
  m.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  return m;
}

// Places the cells in rows of `width`; returns the sheet height.
int Layout(CFont& font, const std::array<GlyphMetrics, 256>& metrics, int width, int h) {
  int x = 0, y = 0;
  bool row_empty = true;
  for (int c = font.first; c <= font.last; ++c) {
    Glyph& g = font.glyphs[c];
    g.width = metrics[c].b + 1;
    g.advance = metrics[c].advance;
    g.offset = metrics[c].a;
    g.height = h;
    // With a sheet width of 128, a cell 20 wide fits at x 107 but wraps at 108. row_empty keeps a
    // very wide first cell from leaving an empty row above it.
    if (!row_empty && x + g.width >= width) {
      y += h + 1;
      x = 0;
    }
    g.x = x;
    g.y = y;
    x += g.width + 1;
    row_empty = false;
  }
  return y + h + 1;
}

void Draw(CFont& font, FT_Face face, int ascent) {
  for (int c = font.first; c <= font.last; ++c) {
    if (!LoadChar(face, c, true)) continue;
    const FT_Bitmap& bmp = face->glyph->bitmap;
    const Glyph& g = font.glyphs[c];
    // bitmap_top counts up from the baseline: with g.y 0, ascent 15 and bitmap_top 11 the ink
    // starts at row 4.
    int top = g.y + ascent - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bmp.rows; ++row) {
      int ty = top + static_cast<int>(row);
      if (ty < 0 || ty >= font.texture_height) continue;
      for (unsigned col = 0; col < bmp.width; ++col) {
        int tx = g.x + static_cast<int>(col);
        if (tx < 0 || tx >= font.texture_width) continue;
        uint8_t a = bmp.buffer[static_cast<int>(row) * bmp.pitch + static_cast<int>(col)];
        uint8_t& dst = font.texture[static_cast<size_t>(ty) * font.texture_width + tx];
        // Where ink of two glyphs meets, the stronger coverage stays.
        dst = std::max(dst, a);
      }
    }
  }
}

}  // namespace

bool RenderSystemFont(CFont& font, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  font.first = std::clamp(font.first, 0, 255);
  font.last = std::min(font.last, 255);
  // Cleared before anything can fail, so a false return leaves no old glyphs or sheet behind.
  font.glyphs = {};
  font.texture.clear();
  font.texture_width = font.texture_height = 0;

  std::string path;
  int face_index = 0;
  if (!FindFontFile(font, path, face_index)) return fail("no font matches \"" + font.font_name + "\"");
  FreeTypeLibrary ft;
  if (FT_Init_FreeType(&ft.lib) != 0) return fail("cannot start FreeType");
  FreeTypeFace face;
  if (FT_New_Face(ft.lib, path.c_str(), face_index, &face.face) != 0) return fail("cannot open " + path);
  // FreeType takes 1/64 points: size 12 becomes 768, which is 16 pixels at 96 dots per inch.
  FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::max(font.size, 1)) * 64;
  if (FT_Set_Char_Size(face.face, 0, size, kDotsPerInch, kDotsPerInch) != 0) {
    return fail("cannot size " + path);
  }
  const FT_Size_Metrics& sm = face.face->size->metrics;
  // Both parts round up to whole pixels: an ascender of 928 gives 15, a descender of -210 gives 4,
  // so h is 19.
  int ascent = static_cast<int>((sm.ascender + 63) >> 6);
  int h = ascent + static_cast<int>((-sm.descender + 63) >> 6);  // the height of "W" as text

  std::array<GlyphMetrics, 256> metrics{};
  for (int c = font.first; c <= font.last; ++c) metrics[c] = Measure(face.face, c);

  int width = kStartSheetWidth;
  int height = 0;
  // Each pass places the cells afresh. A sheet 128 wide and 300 high is laid out again at 256, and
  // growth stops once the width reaches the height or the limit.
  do {
    width *= 2;
    height = Layout(font, metrics, width, h);
  } while (width < height && width < kMaxSheetWidth);

  font.texture_width = width;
  font.texture_height = height;
  font.texture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  Draw(font, face.face, ascent);
  return true;
}

}  // namespace ludora
