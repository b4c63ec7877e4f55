// Operations on a sprite's images and masks. They work on the record alone
// and make no textures: the game-level operations (image_resources.h) renew
// the textures after each change.
#pragma once

#include <string>

#include "gamefile/mask.h"
#include "gamefile/resource_records.h"

namespace ludora {

// The size of the first image, or 1 × 1 without images.
int32_t SpriteWidth(const CSprite& sprite);
int32_t SpriteHeight(const CSprite& sprite);

// No images, no masks, origin (0, 0), box (0, 0, 0, 0), masks not separate.
void ClearSprite(CSprite& sprite);

// The masks of a sprite made at run time: automatic box, no tolerance,
// precise, with masks separate as given.
void CreateDefaultMasks(CSprite& sprite, bool separate);

// Reads an image file cut into `count` strips side by side (fewer than 1
// counts as 1, more than the image is wide as one strip per column), each
// strip a subimage with the treatments. False when the file is missing or
// not an image; the sprite is then left as it was.
bool LoadSpriteFromFile(CSprite& sprite, const std::string& path, int count, bool remove_background, bool smooth,
                        int32_t origin_x, int32_t origin_y);
// The sprite becomes the one image, treated, with the given origin.
void CreateSpriteFromImage(CSprite& sprite, const TBitmap32& image, int32_t origin_x, int32_t origin_y,
                           bool remove_background, bool smooth);
// Appends the treated image, scaled to the sprite's size (or at its own
// size when the sprite has no images yet).
void AddSpriteImage(CSprite& sprite, const TBitmap32& image, bool remove_background, bool smooth);
// Appends the images of `other` scaled to this sprite's size; merging a
// sprite with itself doubles its images.
void MergeSprites(CSprite& sprite, const CSprite& other);
// Image i takes its alpha from image i mod n of `other`; the masks stay.
void SetAlphaFromSprite(CSprite& sprite, const CSprite& other);

}  // namespace ludora
