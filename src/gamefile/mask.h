// Building collision masks and bounding boxes from images. Shared by the
// runner (sprites made at run time) and the packer (sprites from PNG files).
#pragma once

#include <vector>

#include "base/bitmap32.h"
#include "gamefile/resource_records.h"

namespace ludora {

struct MaskOptions {
  int box_mode = 0;   // 0 automatic, 1 whole image, 2 manual (clipped)
  int tolerance = 0;  // alpha above this is solid
  int shape = 0;      // 0 precise, 1 rectangle, 2 ellipse, 3 diamond
  Rect manual;
};

// The box an image without solid pixels gets: (width - 1, height - 1, 0, 0),
// or (0, 0, -1, -1) for a 1 × 1 image, so that it is empty in every case.
Rect EmptyBox(int32_t width, int32_t height);
// Automatic box of the pixels with alpha above the tolerance; empty
// (left > right) when there are none.
Rect AutomaticBox(const TBitmap32& image, int tolerance);
// One mask from one image (an image of 0 × 0 gives an empty mask).
TMask MaskFromImage(const TBitmap32& image, const MaskOptions& options);
// Unites the mask with one built from the image.
void MergeMask(TMask& mask, const TBitmap32& image, const MaskOptions& options);
// Replaces the sprite's masks (one per image when separate, otherwise one
// merged mask) and recomputes its box.
void CreateSpriteMasks(CSprite& sprite, bool separate, const MaskOptions& options);
// The sprite's box from the masks it has, as done after reading a sprite.
Rect SpriteBoxFromMasks(const CSprite& sprite);

}  // namespace ludora
