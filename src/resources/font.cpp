/*
 * Builds fonts from system typefaces or from the images of a sprite, and keeps the texture of each
 * game font in step. The CFont functions change only the font record; the game-level ones also
 * update its FontRuntime, which holds the source sprite and the texture. A sprite index of 0 or
 * more there marks a sprite font, which gets no texture of its own. Code that changes a font must
 * therefore set that index before calling MakeFontTexture.
 */
#include "resources/font.h"

#include <algorithm>

#include "gamefile/font_render.h"
#include "gamefile/mask.h"
#include "resources/resources_state.h"
#include "resources/sprite.h"
#include "shell/context.h"

namespace ludora {
namespace {

Rect GlyphBox(const CSprite& sprite, int image, bool proportional) {
  // The right edge is the full width, so a fixed-width glyph 16 wide with separation 2 advances
  // 18.
  const Rect whole{0, 0, SpriteWidth(sprite), SpriteHeight(sprite)};
  if (!proportional) return whole;
  if (image < 0 || static_cast<size_t>(image) >= sprite.images.size()) return Rect{};
  const Rect ink = AutomaticBox(sprite.images[static_cast<size_t>(image)], 0);
  // An image without ink (a space) would get a negative advance and make
  // the text run backwards; it advances like a fixed-width glyph instead.
  return ink.left > ink.right || ink.top > ink.bottom ? whole : ink;
}

}  // namespace

void ResetFont(CFont& font) {
  // Assigning a fresh record drops the old glyphs, texture and name, so nothing of the previous
  // font shows through.
  font = CFont{};
  font.last = kDefaultFontLast;
}

bool CreateFontFromSystem(CFont& font, const std::string& name, int32_t size, bool bold, bool italic, int32_t first,
                          int32_t last) {
  // The reset comes before `name` is read, so `name` must not refer to this font's own font_name.
  ResetFont(font);
  font.font_name = name;
  font.size = size;
  font.bold = bold;
  font.italic = italic;
  font.first = std::max(first, 0);
  font.last = std::min(last, 255);
  return RenderSystemFont(font);
}

void CreateFontFromSprite(CFont& font, const CSprite* sprite, int32_t first, bool proportional, int32_t separation) {
  ResetFont(font);
  if (sprite == nullptr) return;
  font.first = std::clamp(first, 0, 255);
  // One character per image, cut off at 255: first 250 with 10 images ends at 255, and the last
  // four images go unused. A sprite without images gives last = first - 1, and the loop does not
  // run.
  font.last = static_cast<int32_t>(std::min<int64_t>(int64_t(font.first) + int64_t(sprite->images.size()) - 1, 255));
  for (int32_t c = font.first; c <= font.last; ++c) {
    const Rect box = GlyphBox(*sprite, c - font.first, proportional);
    Glyph& glyph = font.glyphs[static_cast<size_t>(c)];
    glyph.height = SpriteHeight(*sprite);
    glyph.advance = box.right - box.left + separation;
    // Ink that begins in column 3 gives an offset of -3; a fixed-width glyph gives 0.
    glyph.offset = -box.left;
  }
}

void CreateGameFontFromSprite(GameContext& game, int index, int sprite, int32_t first, bool proportional,
                              int32_t separation) {
  CFont* font = game.res.fonts.Get(index);
  if (font == nullptr) return;
  // Nothing later in this function replaces the texture, so the old one has to be released here.
  FreeFontTexture(game, index);
  const CSprite* source = game.res.sprites.Get(sprite);
  CreateFontFromSprite(*font, source, first, proportional, separation);
  FontRuntimeOf(game, index).sprite = source ? sprite : -1;
}

bool CreateGameFontFromSystem(GameContext& game, int index, const std::string& name, int32_t size, bool bold,
                              bool italic, int32_t first, int32_t last) {
  CFont* font = game.res.fonts.Get(index);
  if (font == nullptr) return false;
  FreeFontTexture(game, index);
  // This must come before MakeFontTexture, which makes no texture while a sprite is set.
  FontRuntimeOf(game, index).sprite = -1;
  const bool rendered = CreateFontFromSystem(*font, name, size, bold, italic, first, last);
  MakeFontTexture(game, index);
  return rendered;
}

int FontSprite(GameContext& game, int index) {
  if (!game.res.fonts.Exists(index)) return -1;
  return FontRuntimeOf(game, index).sprite;
}

void MakeFontTexture(GameContext& game, int index) {
  const CFont* font = game.res.fonts.Get(index);
  if (font == nullptr) return;
  // Freeing comes before the checks below, so a font that no longer qualifies ends up without a
  // texture instead of keeping an outdated one.
  FreeFontTexture(game, index);
  FontRuntime& runtime = FontRuntimeOf(game, index);
  // Negative sizes count as 0. The pixel data must cover the whole size, or the device would read
  // past its end.
  const size_t cells = size_t(std::max(font->texture_width, 0)) * size_t(std::max(font->texture_height, 0));
  if (runtime.sprite >= 0 || font->font_name.empty() || cells == 0 || font->texture.size() < cells) return;
  runtime.texture =
      game.resources->device->CreateAlphaTexture(font->texture_width, font->texture_height, font->texture.data());
}

void FreeFontTexture(GameContext& game, int index) {
  auto& fonts = game.resources->fonts;
  // The runtime list may be shorter than the index; such a font has no texture to free.
  if (index < 0 || static_cast<size_t>(index) >= fonts.size()) return;
  FontRuntime& runtime = fonts[static_cast<size_t>(index)];
  game.resources->device->FreeTexture(runtime.texture);
  // Clearing the handle keeps a second call from freeing the same texture again.
  runtime.texture = kNoTexture;
}

}  // namespace ludora
