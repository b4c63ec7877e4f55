// Drawing sprites and backgrounds in every form.
#include <cmath>

#include "graphics/image_calls.h"
#include "graphics/sprite_images.h"
#include "resources/resources_state.h"
#include "script/instance.h"
#include "script/messages.h"

namespace ludora {
namespace {

// Reads the sprite from argument 0 and the subimage from argument 1. False tells the caller that
// there is nothing to draw: no such sprite, no usable subimage, or no texture behind it.
bool ResolveSprite(BuiltinCall& c, image_calls::Resolved& im) {
  const CSprite* sprite = ArgResource(c, 0, c.game.res.sprites, msg::kDrawNonExistingSprite);
  if (sprite == nullptr) return false;
  const int image = SubimageOf(c, *sprite, ArgReal(c, 1));
  if (image < 0) return false;
  im.source = SpriteImage(c.game, ArgInt(c, 0), image);
  im.origin_x = sprite->origin_x;
  im.origin_y = sprite->origin_y;
  return im.source.texture != kNoTexture;
}

bool ResolveBackground(BuiltinCall& c, image_calls::Resolved& im) {
  const CBackground* back = ArgResource(c, 0, c.game.res.backgrounds, msg::kDrawNonExistingBackground);
  if (back == nullptr) return false;
  // The size is that of the background's own image, not of the texture, which GlDevice may round
  // up. The origin fields are left as they came.
  im.source = {BackgroundTextureOf(c.game, ArgInt(c, 0)), back->image.width, back->image.height};
  return im.source.texture != kNoTexture;
}

// The trailing 2 and 1 match the leading arguments each resolver reads: sprite and subimage, or
// the background alone.
constexpr BuiltinFunction kSpriteFunctions[] = {LUDORA_IMAGE_CALLS("draw_sprite", ResolveSprite, 2)};
constexpr BuiltinFunction kBackgroundFunctions[] = {LUDORA_IMAGE_CALLS("draw_background", ResolveBackground, 1)};

}  // namespace

BuiltinFamily DrawSpriteFunctions() { return kSpriteFunctions; }
BuiltinFamily DrawBackgroundFunctions() { return kBackgroundFunctions; }

}  // namespace ludora
