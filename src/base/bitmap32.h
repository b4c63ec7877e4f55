// The 32-bit image behind sprites, backgrounds, fonts and image files:
// width × height pixels, rows from the top, each pixel blue, green, red, alpha.
// Plain data; textures are made from it by the render device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ludora {

struct TBitmap32 {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, BGRA

  bool Empty() const { return width <= 0 || height <= 0; }
  void Resize(int32_t w, int32_t h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  }
  uint8_t* Pixel(int32_t x, int32_t y) {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
  }
  const uint8_t* Pixel(int32_t x, int32_t y) const {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
  }
  bool operator==(const TBitmap32&) const = default;
};

}  // namespace ludora
