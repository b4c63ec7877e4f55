/*
 * Edits images in place, pixel by pixel, with an alpha of exactly 0 as the mark of transparency
 * that the steps pass to one another. ApplyImageTreatments chains them: removal creates
 * transparent pixels, smoothing fades their surroundings, and filling recolours them.
 * HasImagePixels guards the direct pixel access of the public operations.
 */
#include "resources/image_treatments.h"

#include <algorithm>

namespace ludora {
namespace {

constexpr int kAlpha = 3;
constexpr int kSmoothStep = 32;

bool Transparent(const TBitmap32& image, int32_t x, int32_t y) { return image.Pixel(x, y)[kAlpha] == 0; }

// The 3 × 3 block is clipped at the image borders. Its centre has alpha 0 and so stays as it is.
// An alpha of 255 beside three transparent pixels drops to 159; it can never fall below 31, since
// values under 32 are not lowered, while 64 reaches 0 after two steps.
void LowerAround(TBitmap32& image, int32_t cx, int32_t cy) {
  for (int32_t y = std::max(cy - 1, 0); y <= std::min(cy + 1, image.height - 1); ++y) {
    for (int32_t x = std::max(cx - 1, 0); x <= std::min(cx + 1, image.width - 1); ++x) {
      uint8_t& alpha = image.Pixel(x, y)[kAlpha];
      if (alpha >= kSmoothStep) alpha = static_cast<uint8_t>(alpha - kSmoothStep);
    }
  }
}

// The first neighbour that is not transparent, in the order left, right,
// above, below; null when there is none.
const uint8_t* OpaqueNeighbour(const TBitmap32& image, int32_t x, int32_t y) {
  const int32_t dx[] = {-1, 1, 0, 0};
  const int32_t dy[] = {0, 0, -1, 1};
  for (int i = 0; i < 4; ++i) {
    int32_t nx = x + dx[i], ny = y + dy[i];
    if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
    if (!Transparent(image, nx, ny)) return image.Pixel(nx, ny);
  }
  return nullptr;
}

}  // namespace

bool HasImagePixels(const TBitmap32& image) {
  return !image.Empty() && image.pixels.size() / 4 >= size_t(image.width) * size_t(image.height);
}

void RemoveBackground(TBitmap32& image) {
  if (!HasImagePixels(image)) return;
  const uint8_t* key = image.Pixel(0, image.height - 1);
  const uint8_t b = key[0], g = key[1], r = key[2];
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      uint8_t* p = image.Pixel(x, y);
      if (p[0] == b && p[1] == g && p[2] == r) p[kAlpha] = 0;
    }
  }
}

void SmoothEdges(TBitmap32& image) {
  if (!HasImagePixels(image)) return;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      if (Transparent(image, x, y)) LowerAround(image, x, y);
}

void FillTransparentColors(TBitmap32& image) {
  if (!HasImagePixels(image)) return;
  // Only transparent pixels change, and only their colour, so the
  // neighbours read are never ones changed by this pass.
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      if (!Transparent(image, x, y)) continue;
      const uint8_t* from = OpaqueNeighbour(image, x, y);
      // Only the three colour bytes are copied. A pixel without an opaque neighbour keeps its
      // colour, so the fill reaches one pixel deep.
      if (from != nullptr) std::copy(from, from + 3, image.Pixel(x, y));
    }
  }
}

void SetAlphaFromImage(TBitmap32& image, const TBitmap32& other) {
  if (!HasImagePixels(image) || !HasImagePixels(other)) return;
  const int32_t w = std::min(image.width, other.width), h = std::min(image.height, other.height);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* o = other.Pixel(x, y);
      uint8_t& alpha = image.Pixel(x, y)[kAlpha];
      // 765 is 3 × 255, so white keeps the alpha and black clears it. Alpha 200 with a colour sum
      // of 383 gives 76600 / 765, rounded down to 100.
      alpha = static_cast<uint8_t>(alpha * (o[0] + o[1] + o[2]) / 765);
    }
  }
}

void MakeOpaqueWithoutAlpha(TBitmap32& image) {
  if (!HasImagePixels(image)) return;
  const size_t count = size_t(image.width) * size_t(image.height);
  for (size_t i = 0; i < count; ++i)
    if (image.pixels[i * 4 + kAlpha] != 0) return;
  for (size_t i = 0; i < count; ++i) image.pixels[i * 4 + kAlpha] = 255;
}

void ApplyImageTreatments(TBitmap32& image, bool remove_background, bool smooth) {
  if (remove_background) RemoveBackground(image);
  // Smoothing can itself bring pixels to alpha 0, so the colour fill has to come after it to cover
  // those as well.
  if (smooth) SmoothEdges(image);
  if (remove_background) FillTransparentColors(image);
}

TBitmap32 ScaleImage(const TBitmap32& image, int32_t width, int32_t height) {
  if (image.width == width && image.height == height) return image;
  TBitmap32 out;
  out.Resize(std::max(width, 0), std::max(height, 0));
  if (!HasImagePixels(image) || out.Empty()) return out;
  for (int32_t y = 0; y < out.height; ++y) {
    const int32_t sy = static_cast<int32_t>(int64_t(y) * image.height / out.height);
    for (int32_t x = 0; x < out.width; ++x) {
      // The 64-bit product cannot overflow, and the result stays below the source width because x
      // is below the target width. Going from 4 to 6 columns, the sources are 0, 0, 1, 2, 2, 3.
      const int32_t sx = static_cast<int32_t>(int64_t(x) * image.width / out.width);
      std::copy_n(image.Pixel(sx, sy), 4, out.Pixel(x, y));
    }
  }
  return out;
}

}  // namespace ludora
