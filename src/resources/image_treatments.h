// What happens to an image when a sprite or background is made from it:
// the background colour taken out, the edges smoothed, the colours of
// transparent pixels filled in from their neighbours, and the alpha taken
// from another image. Each works on the whole image in place; an image with
// a zero side is left alone.
#pragma once

#include "base/bitmap32.h"

namespace ludora {

// Every pixel with the colour of the bottom-left pixel becomes transparent
// (its colour stays; alpha is not compared).
void RemoveBackground(TBitmap32& image);
// Each transparent pixel lowers the alpha of the pixels around it (3 × 3)
// that have at least 32 by 32, in scan order, so a pixel lowered to 0
// counts as transparent for the pixels scanned after it.
void SmoothEdges(TBitmap32& image);
// A transparent pixel takes the colour of its first neighbour (left, right,
// above, below) that is not transparent, so that filtered drawing does not
// bleed a foreign colour into the edges. Alpha stays 0.
void FillTransparentColors(TBitmap32& image);
// Over the pixels both images have: alpha = alpha × (r + g + b of other) / 765.
void SetAlphaFromImage(TBitmap32& image, const TBitmap32& other);
// An image whose alpha is 0 everywhere carried no alpha: it becomes opaque.
void MakeOpaqueWithoutAlpha(TBitmap32& image);
// The treatments of an image made with these options, in their order.
void ApplyImageTreatments(TBitmap32& image, bool remove_background, bool smooth);
// The image resized to width × height by nearest neighbour
// (source = destination × source size / destination size, rounded down).
TBitmap32 ScaleImage(const TBitmap32& image, int32_t width, int32_t height);
// Whether the image has pixels to work on (no zero side, data complete).
bool HasImagePixels(const TBitmap32& image);

}  // namespace ludora
