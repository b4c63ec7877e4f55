// Small images and sprites drawn with characters, for the resource tests.
#pragma once

#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "gamefile/resource_records.h"
#include "resources/sprite.h"

namespace ludora::test {

// '#' opaque, '+' alpha 10, '.' transparent; colour black.
inline TBitmap32 Image(const std::vector<std::string>& rows) {
  TBitmap32 image;
  image.Resize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      image.Pixel(x, y)[3] = rows[y][x] == '#' ? 255 : rows[y][x] == '+' ? 10 : 0;
  return image;
}

// A sprite of these images with precise masks (separate when asked).
inline CSprite Sprite(const std::vector<std::vector<std::string>>& images, int32_t ox = 0, int32_t oy = 0,
                      bool separate = false) {
  CSprite sprite;
  for (const auto& rows : images) sprite.images.push_back(Image(rows));
  sprite.origin_x = ox;
  sprite.origin_y = oy;
  CreateDefaultMasks(sprite, separate);
  return sprite;
}

inline std::vector<std::string> MaskRows(const TMask& mask) {
  std::vector<std::string> rows(static_cast<size_t>(mask.height), std::string(mask.width, '.'));
  for (int32_t y = 0; y < mask.height; ++y)
    for (int32_t x = 0; x < mask.width; ++x)
      if (mask.Solid(x, y)) rows[y][x] = '#';
  return rows;
}

}  // namespace ludora::test
