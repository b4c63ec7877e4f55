// Pictures handed over row by row, for readers that keep the pixels in
// pieces of their own.
#pragma once

#include <cstdint>

#include "base/bitmap32.h"

namespace ludora {

// Receives a decoded picture one row at a time.
class ImageRowSink {
 public:
  virtual ~ImageRowSink() = default;
  // The size, told before any row; false refuses the picture.
  virtual bool Start(int32_t width, int32_t height) = 0;
  // Row y, from the top down: width * 4 bytes of BGRA.
  virtual void Row(int32_t y, const uint8_t* bgra) = 0;
  // Hands over a picture already decoded whole.
  bool TakeWhole(const TBitmap32& image) {
    if (!Start(image.width, image.height)) return false;
    for (int32_t y = 0; y < image.height; ++y) Row(y, image.Pixel(0, y));
    return true;
  }
};

}  // namespace ludora
