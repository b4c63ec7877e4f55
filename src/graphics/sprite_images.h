// Which image of a sprite a call means, and its texture.
#pragma once

#include "gamefile/resource_records.h"
#include "graphics/images.h"
#include "script/builtin.h"

namespace ludora {

// A subimage below 0 means floor(image_index) of the calling instance; any
// subimage is then taken modulo the number of images. -1 without images.
int SubimageOf(const BuiltinCall& c, const CSprite& sprite, double subimage);
int WrapSubimage(const CSprite& sprite, double subimage);
// The texture and size of image `image` (kNoTexture when it has none).
ImageSource SpriteImage(GameContext& game, int sprite, int image);
// Image `image` of an existing sprite at (x, y), at its origin, unscaled.
void DrawSpriteImage(GameContext& game, int sprite, int image, double x, double y);

}  // namespace ludora
