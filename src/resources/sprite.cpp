#include "resources/sprite.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/file_bytes.h"
#include "base/png.h"
#include "resources/background.h"
#include "resources/gif_frames.h"
#include "resources/image_loader.h"
#include "resources/image_treatments.h"

namespace ludora {
namespace {

// Cuts a picture into `count` strips side by side while it is decoded, so
// the picture is never held whole: each row goes straight into the strips,
// every byte written once and none zeroed first.
class StripCutter final : public ImageRowSink {
 public:
  explicit StripCutter(int count) : count_(count) {}
  bool Start(int32_t width, int32_t height) override {
    // Never more strips than columns: a strip of width 0 has no pixels, and
    // a count from a script must not allocate millions of images.
    const int32_t strips = std::clamp<int32_t>(count_, 1, width);
    width_ = width / strips;
    full_row_ = size_t(width) * 4;
    images_.resize(size_t(strips));
    for (TBitmap32& strip : images_) {
      strip.width = width_;
      strip.height = height;
      strip.pixels.reserve(size_t(width_) * size_t(height) * 4);
    }
    return true;
  }
  void Row(int32_t, const uint8_t* bgra) override {
    const size_t row = size_t(width_) * 4;
    for (size_t i = 0; i < images_.size(); ++i)
      images_[i].pixels.insert(images_[i].pixels.end(), bgra + i * row, bgra + (i + 1) * row);
    // A picture whose alpha is 0 everywhere has none: the columns past the
    // last strip count too.
    if (!any_alpha_) any_alpha_ = RowHasAlpha(bgra, full_row_);
  }
  std::vector<TBitmap32> Finish() {
    if (!any_alpha_)
      for (TBitmap32& strip : images_) MakeOpaqueWithoutAlpha(strip);
    return std::move(images_);
  }

 private:
  static bool RowHasAlpha(const uint8_t* bgra, size_t bytes) {
    for (size_t i = 3; i < bytes; i += 4)
      if (bgra[i] != 0) return true;
    return false;
  }
  int count_;
  int32_t width_ = 0;
  size_t full_row_ = 0;
  bool any_alpha_ = false;
  std::vector<TBitmap32> images_;
};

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
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return std::nullopt;
  if (LooksLikeGif(bytes.data(), bytes.size())) {
    std::optional<Picture> picture = DecodePicture(bytes.data(), bytes.size(), kMaxImagePixels);
    if (!picture) return std::nullopt;
    return std::move(picture->frames);
  }
  StripCutter cutter(count);
  if (!DecodeImageRows(bytes.data(), bytes.size(), kMaxImagePixels, cutter)) return std::nullopt;
  return cutter.Finish();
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
