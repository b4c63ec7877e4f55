// Windows bitmap files: the form in which the game data stores its loose
// images (loading screen, progress bar) and one of the formats the runner
// saves. The decoder accepts uncompressed 24- and 32-bit images (bottom-up
// or top-down) and 8-bit palettised ones; every header field is checked
// against the buffer, so a malformed file is simply not decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/bitmap32.h"

namespace ludora {

// The decoded image, or none when the bytes are not a bitmap this decoder
// reads. A 32-bit image whose alpha bytes are all 0 carries no alpha (the
// fourth byte is unused by most writers) and decodes fully opaque; 24- and
// 8-bit images are opaque.
std::optional<TBitmap32> DecodeBmp(const uint8_t* data, size_t size);

// The bytes of the file and info headers, and the image size they state
// (the height without its sign); false when they are not a bitmap's. Lets a
// reader bound the file's size before it has all of it.
inline constexpr size_t kBmpHeadersSize = 54;
bool PeekBmpSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height);

// A complete 32-bit bottom-up bitmap file with the image's alpha.
std::vector<uint8_t> EncodeBmp(const TBitmap32& image);

}  // namespace ludora
