// Windows icon files: the largest image of the icon, as BGRA. Entries may
// hold PNG data or a bitmap (1, 4, 8, 24 or 32 bits per pixel, with the
// transparency mask for all but 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bitmap32.h"

namespace ludora {

bool LooksLikeIco(const uint8_t* bytes, size_t size);
// None when the bytes are not a complete, well-formed icon.
std::optional<TBitmap32> DecodeIco(const uint8_t* bytes, size_t size);

}  // namespace ludora
