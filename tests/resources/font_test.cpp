/*
 * Checks how fonts are built from sprite images and from system fonts, and which of them own a
 * texture. The sprite tests call the builder on a bare CFont and look at its range and glyph
 * measures. The texture test goes through the game's resources, where the font's record and its
 * runtime state are kept apart.
 */
#include "resources/font.h"

#include <gtest/gtest.h>

#include "resources/resources_state.h"
#include "resources/resources_support.h"
#include "shell/context.h"

namespace ludora {
namespace {

using test::Sprite;

// Ink in columns 3 to 6 gives an advance of 6 - 3 + 2 = 5, and the offset -3 pulls the glyph left
// over its blank margin. Without ink there are no columns to measure, so the full image width of 8
// is used.
TEST(SpriteFont, GlyphsFromTheImages) {
  // 8 wide: ink in columns 3..6, a fully transparent image, and a full one.
  const CSprite sprite = Sprite({{"...####.", "........"}, {"........", "........"}, {"########", "........"}});
  struct Case {
    const char* name;
    bool proportional;
    int code, advance, offset;
  } cases[] = {
      {"proportional: ink width minus one plus separation", true, 65, 6 - 3 + 2, -3},
      {"proportional, no ink: advances like a fixed glyph", true, 66, 8 + 2, 0},
      {"proportional, full width", true, 67, 7 + 2, 0},
      {"fixed width", false, 65, 8 + 2, 0},
      {"fixed width, no ink", false, 66, 8 + 2, 0},
  };
  for (const Case& c : cases) {
    CFont font;
    CreateFontFromSprite(font, &sprite, 65, c.proportional, 2);
    EXPECT_EQ(font.first, 65) << c.name;
    EXPECT_EQ(font.last, 67) << c.name;
    const Glyph& g = font.glyphs[static_cast<size_t>(c.code)];
    EXPECT_EQ(g.advance, c.advance) << c.name;
    EXPECT_EQ(g.offset, c.offset) << c.name;
    EXPECT_EQ(g.height, 2) << c.name;
  }
}

// Ten images from code 250 would end at 259, so the range stops at 255. A negative start becomes 0
// and still takes all ten images, ending at 9.
TEST(SpriteFont, RangeIsClampedTo255) {
  std::vector<std::vector<std::string>> images(10, {"#"});
  const CSprite sprite = Sprite(images);
  CFont font;
  CreateFontFromSprite(font, &sprite, 250, false, 0);
  EXPECT_EQ(font.first, 250);
  EXPECT_EQ(font.last, 255);
  CreateFontFromSprite(font, &sprite, -7, false, 0);
  EXPECT_EQ(font.first, 0);
  EXPECT_EQ(font.last, 9);
}

TEST(SpriteFont, MissingSpriteLeavesTheFontReset) {
  CFont font;
  // Stale values are planted first, so the checks below can tell a reset from a font left
  // untouched.
  font.font_name = "Old";
  font.glyphs[65].advance = 9;
  CreateFontFromSprite(font, nullptr, 65, true, 0);
  EXPECT_TRUE(font.font_name.empty());
  EXPECT_EQ(font.first, 32);
  EXPECT_EQ(font.last, 128);
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.glyphs[65].advance, 0);
}

TEST(FontTextures, OnlyNamedSystemFontsGetOne) {
  GameContext game;
  game.res.sprites.Add("spr") = Sprite({{"#"}});
  game.res.fonts.Add("fnt_sprite");
  game.res.fonts.Add("fnt_unnamed");
  game.res.fonts.Add("fnt_named");
  CreateGameFontFromSprite(game, 0, 0, 32, true, 1);
  EXPECT_EQ(FontSprite(game, 0), 0);
  // Asking for a texture outright changes nothing for a font made from a sprite.
  MakeFontTexture(game, 0);
  EXPECT_EQ(FontRuntimeOf(game, 0).texture, kNoTexture);

  CreateGameFontFromSystem(game, 1, "", 12, false, false, 32, 127);
  EXPECT_EQ(FontRuntimeOf(game, 1).texture, kNoTexture);

  // Needs the font to be installed; the assertion stops the test before the glyphs are read.
  ASSERT_TRUE(CreateGameFontFromSystem(game, 2, "DejaVu Sans", 10, false, false, 65, 70));
  const CFont& named = *game.res.fonts.Get(2);
  EXPECT_GT(named.glyphs[65].advance, 0);
  EXPECT_EQ(named.glyphs[90].advance, 0);  // outside the range
  EXPECT_NE(FontRuntimeOf(game, 2).texture, kNoTexture);
  EXPECT_EQ(FontSprite(game, 2), -1);
  FreeFontTexture(game, 2);
  EXPECT_EQ(FontRuntimeOf(game, 2).texture, kNoTexture);
  FreeFontTexture(game, 99);  // no such font: nothing happens
}

}  // namespace
}  // namespace ludora
