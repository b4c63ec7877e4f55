#include "resources/sprite.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "resources/background.h"
#include "resources/image_loader.h"
#include "resources/image_treatments.h"

namespace ludora {
namespace {

// A copy of the strip of width `width` starting at column `left`.
TBitmap32 Strip(const TBitmap32& image, int32_t left, int32_t width) {
  TBitmap32 strip;
  strip.Resize(width, image.height);
  for (int32_t y = 0; y < image.height; ++y)
    std::copy_n(image.Pixel(left, y), size_t(width) * 4, strip.Pixel(0, y));
  return strip;
}

// Appends images scaled to the sprite's size; the first image of an empty
// sprite keeps its own size (scaling it to the 1 × 1 of a sprite without
// images would throw the picture away).
void AppendScaled(CSprite& sprite, std::vector<TBitmap32> images) {
  for (TBitmap32& image : images) {
    if (sprite.images.empty()) {
      sprite.images.push_back(std::move(image));
    } else {
      sprite.images.push_back(ScaleImage(image, SpriteWidth(sprite), SpriteHeight(sprite)));
    }
  }
}

// The subimages of a picture file: the strips of a still image, or the
// frames of an animated GIF (whose count is its own).
std::optional<std::vector<TBitmap32>> LoadSubimages(const std::string& path, int count) {
  std::optional<Picture> picture = LoadPicture(path, kMaxImagePixels);
  if (!picture) return std::nullopt;
  if (picture->animated) return std::move(picture->frames);
  TBitmap32* image = &picture->frames[0];
  if (!HasImagePixels(*image)) return std::nullopt;
  MakeOpaqueWithoutAlpha(*image);
  // Never more strips than columns: a strip of width 0 has no pixels, and a
  // count from a script must not allocate millions of images.
  const int32_t strips = std::clamp<int32_t>(count, 1, image->width);
  const int32_t width = image->width / strips;
  std::vector<TBitmap32> images;
  for (int32_t i = 0; i < strips; ++i) images.push_back(Strip(*image, i * width, width));
  return images;
}

}  // namespace

int32_t SpriteWidth(const CSprite& sprite) { return sprite.images.empty() ? 1 : sprite.images[0].width; }
int32_t SpriteHeight(const CSprite& sprite) { return sprite.images.empty() ? 1 : sprite.images[0].height; }

void ClearSprite(CSprite& sprite) { sprite = CSprite{}; }

void CreateDefaultMasks(CSprite& sprite, bool separate) { CreateSpriteMasks(sprite, separate, MaskOptions{}); }

bool LoadSpriteFromFile(CSprite& sprite, const std::string& path, int count, bool remove_background, bool smooth,
                        int32_t origin_x, int32_t origin_y) {
  std::optional<std::vector<TBitmap32>> images = LoadSubimages(path, count);
  if (!images) return false;
  CSprite loaded;
  for (TBitmap32& image : *images) {
    ApplyImageTreatments(image, remove_background, smooth);
    loaded.images.push_back(std::move(image));
  }
  loaded.origin_x = origin_x;
  loaded.origin_y = origin_y;
  CreateDefaultMasks(loaded, false);
  sprite = std::move(loaded);
  return true;
}

void CreateSpriteFromImage(CSprite& sprite, const TBitmap32& image, int32_t origin_x, int32_t origin_y,
                           bool remove_background, bool smooth) {
  TBitmap32 copy = image;  // `image` may be one of the sprite's own
  ClearSprite(sprite);
  ApplyImageTreatments(copy, remove_background, smooth);
  sprite.images.push_back(std::move(copy));
  sprite.origin_x = origin_x;
  sprite.origin_y = origin_y;
  CreateDefaultMasks(sprite, false);
}

void AddSpriteImage(CSprite& sprite, const TBitmap32& image, bool remove_background, bool smooth) {
  TBitmap32 copy = image;
  ApplyImageTreatments(copy, remove_background, smooth);
  std::vector<TBitmap32> images;
  images.push_back(std::move(copy));
  AppendScaled(sprite, std::move(images));
  CreateDefaultMasks(sprite, sprite.separate_masks);
}

void MergeSprites(CSprite& sprite, const CSprite& other) {
  AppendScaled(sprite, other.images);  // a copy, so `other` may be `sprite`
  CreateDefaultMasks(sprite, sprite.separate_masks);
}

void SetAlphaFromSprite(CSprite& sprite, const CSprite& other) {
  if (other.images.empty()) return;
  const std::vector<TBitmap32> sources = other.images;  // `other` may be `sprite`
  for (size_t i = 0; i < sprite.images.size(); ++i) SetAlphaFromImage(sprite.images[i], sources[i % sources.size()]);
}

}  // namespace ludora
