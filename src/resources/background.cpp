/*
 * Makes background images from a file, another image or a flat colour, and sets one background's
 * alpha from another's. The makers finish the picture in a local image and move it into the
 * background last, so a source that is refused leaves the old image in place.
 */
#include "resources/background.h"

#include <optional>
#include <utility>

#include "resources/image_loader.h"
#include "resources/image_treatments.h"

namespace ludora {

bool LoadBackgroundFromFile(CBackground& background, const std::string& path, bool remove_background, bool smooth) {
  std::optional<Picture> picture = LoadPicture(path, kMaxImagePixels);
  if (!picture) return false;
  TBitmap32* image = &picture->frames[0];
  MakeOpaqueWithoutAlpha(*image);
  ApplyImageTreatments(*image, remove_background, smooth);
  background.image = std::move(*image);
  return true;
}

void CreateBackgroundFromImage(CBackground& background, const TBitmap32& image, bool remove_background, bool smooth) {
  // The treatments work in place, and the caller's image must stay as it is.
  TBitmap32 copy = image;
  ApplyImageTreatments(copy, remove_background, smooth);
  background.image = std::move(copy);
}

bool CreateBackgroundColor(CBackground& background, int32_t width, int32_t height, int32_t color) {
  // Signs are tested first, since two negative sizes would give a positive product.
  if (width < 0 || height < 0 || int64_t(width) * height > kMaxImagePixels) return false;
  TBitmap32 image;
  image.Resize(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = image.Pixel(x, y);
      // Bytes are stored blue, green, red, alpha: colour 0xFF8000 becomes 255, 128, 0, 255.
      p[0] = static_cast<uint8_t>(color >> 16);
      p[1] = static_cast<uint8_t>(color >> 8);
      p[2] = static_cast<uint8_t>(color);
      p[3] = 255;
    }
  }
  background.image = std::move(image);
  return true;
}

void SetAlphaFromBackground(CBackground& background, const CBackground& other) {
  const TBitmap32 source = other.image;  // `other` may be `background`
  SetAlphaFromImage(background.image, source);
}

}  // namespace ludora
