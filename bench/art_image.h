// An image for the benchmarks that load games: smooth gradients with some
// noise and transparent squares, which compress like real art.
#pragma once

#include <random>

#include "base/bitmap32.h"

namespace ludora::bench {

inline TBitmap32 ArtImage(std::mt19937& rng, int w, int h) {
  TBitmap32 bmp;
  bmp.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bmp.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x + (rng() & 7));
      p[1] = static_cast<uint8_t>(y + (rng() & 3));
      p[2] = static_cast<uint8_t>((x ^ y) & 0xF0);
      p[3] = (x / 16 + y / 16) % 3 ? 255 : 0;
    }
  return bmp;
}

}  // namespace ludora::bench
