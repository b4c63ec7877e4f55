/*
 * Picks a sprite's image from a script's subimage number and pairs its texture with the bitmap's
 * size for drawing.
 */
#include "graphics/sprite_images.h"

#include <cmath>

#include "resources/resources_state.h"
#include "script/instance.h"
#include "shell/context.h"

namespace ludora {

int WrapSubimage(const CSprite& sprite, double subimage) {
  const auto count = static_cast<int64_t>(sprite.images.size());
  if (count == 0 || !std::isfinite(subimage)) return count == 0 ? -1 : 0;
  const double f = std::floor(subimage);
  // Larger values may not fit int64_t, where the cast would be undefined.
  if (std::abs(f) > 9e15) return 0;
  int64_t i = static_cast<int64_t>(f) % count;
  // The remainder keeps the sign of the dividend: with 4 images, -1.5 floors to -2 and becomes 2.
  if (i < 0) i += count;
  return static_cast<int>(i);
}

int SubimageOf(const BuiltinCall& c, const CSprite& sprite, double subimage) {
  // Without a calling instance, a negative subimage means image 0.
  if (subimage < 0) subimage = c.self != nullptr ? std::floor(c.self->image_index) : 0;
  return WrapSubimage(sprite, subimage);
}

ImageSource SpriteImage(GameContext& game, int sprite, int image) {
  const CSprite* s = game.res.sprites.Get(sprite);
  if (s == nullptr || image < 0 || static_cast<size_t>(image) >= s->images.size()) return {};
  const SpriteRuntime& runtime = SpriteRuntimeOf(game, sprite);
  // The texture list may be shorter than the image list; such an image keeps its size but gets
  // kNoTexture, and DrawSpriteImage skips it.
  const int texture = static_cast<size_t>(image) < runtime.textures.size() ? runtime.textures[size_t(image)] : kNoTexture;
  const TBitmap32& bitmap = s->images[size_t(image)];
  return {texture, bitmap.width, bitmap.height};
}

void DrawSpriteImage(GameContext& game, int sprite, int image, double x, double y) {
  const ImageSource source = SpriteImage(game, sprite, image);
  const CSprite* record = game.res.sprites.Get(sprite);
  if (source.texture == kNoTexture || record == nullptr) return;
  ImagePlacement p = WholeImage(source, x, y);
  p.origin_x = record->origin_x;
  p.origin_y = record->origin_y;
  DrawImage(game, source, p);
}

}  // namespace ludora
