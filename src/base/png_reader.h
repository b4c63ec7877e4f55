// PNG decoding through libpng, several times faster than the general image
// decoder's own inflate on large pictures (sprite_add of a big strip is
// mostly this). Internal to base: callers use DecodeImage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bitmap32.h"
#include "base/image_rows.h"

namespace ludora::png_detail {

bool LooksLikePng(const uint8_t* bytes, size_t size);
// BGRA pixels as the general decoder gives them: palettes and transparency
// chunks expanded, grey widened, 16-bit samples cut to their high byte, no
// gamma correction. None for a damaged file, a side above `max_side` or
// more than `max_pixels` pixels (checked before the pixels are decoded).
std::optional<TBitmap32> DecodePng(const uint8_t* bytes, size_t size, int32_t max_side, int64_t max_pixels);
// The same pixels handed to `sink` row by row, through one row's buffer
// (an interlaced image, whose rows come in several passes, is decoded
// whole first). False where DecodePng gives none or `sink` refuses the size.
bool DecodePngRows(const uint8_t* bytes, size_t size, int32_t max_side, int64_t max_pixels, ImageRowSink& sink);

}  // namespace ludora::png_detail
