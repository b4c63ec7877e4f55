// PNG files of 32-bit images: our own writer on zlib (screenshots, saved
// surfaces, the packer's project folders) and a reader for every picture
// format the image decoder knows (PNG, BMP, GIF, JPEG, TGA, ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "base/image_rows.h"

namespace ludora {

// A complete PNG file: 8-bit RGBA, no interlace, one IDAT chunk whose rows
// all use filter 0. An empty image (width or height below 1) gives no bytes,
// since PNG cannot hold it.
std::vector<uint8_t> EncodePng(const TBitmap32& image);
// Writes EncodePng to a file; false when the image is empty or the file
// cannot be written.
bool SavePng(const TBitmap32& image, const std::string& path);

// Decodes an image file held in memory into BGRA; none when the bytes are
// not a picture the decoder knows, or state more than `max_pixels` pixels
// (checked before the pixels are decoded). Images without alpha read as
// opaque.
std::optional<TBitmap32> DecodeImage(const uint8_t* bytes, size_t size, int64_t max_pixels = INT64_MAX);
std::optional<TBitmap32> LoadImageFile(const std::string& path);

// Decodes as DecodeImage does but hands the pixels over row by row, for a
// reader that keeps them in pieces of its own (a PNG is then never held
// whole). False where DecodeImage gives none, or when `sink` refuses the
// size; rows already handed over are then to be thrown away.
bool DecodeImageRows(const uint8_t* bytes, size_t size, int64_t max_pixels, ImageRowSink& sink);

}  // namespace ludora
