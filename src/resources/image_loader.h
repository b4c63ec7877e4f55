// The one loader of picture files for sprites and backgrounds: the file is
// read once and recognised by its contents (PNG, BMP, JPEG, ICO and the
// other formats of base/png.h's decoder, GIF with every frame), whatever
// its name says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap32.h"

namespace ludora {

struct Picture {
  std::vector<TBitmap32> frames;  // at least one
  bool animated = false;          // a GIF: the frames are its own, never a strip
};

// The picture the bytes hold: one frame for a still image, one per frame of
// a GIF; none when they are no picture, when a side is 0, or when they hold
// more than `max_pixels` pixels in all.
std::optional<Picture> DecodePicture(const uint8_t* bytes, size_t size, int64_t max_pixels);
std::optional<Picture> LoadPicture(const std::string& path, int64_t max_pixels);

}  // namespace ludora
