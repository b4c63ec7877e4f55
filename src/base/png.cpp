/*
 * Writes 32-bit images as PNG files and reads pictures of several formats into BGRA. Encoding
 * builds the whole file in memory, chunk by chunk, before anything is saved. Decoding asks in turn
 * whether the bytes are an icon or a PNG and leaves the rest to stb_image. The row-wise decoder
 * streams only PNG data; other pictures are decoded whole and then passed to the sink.
 */
#include "base/png.h"

#include <array>
#include <fstream>

#include "base/file_bytes.h"
#include "base/ico.h"
#include "base/png_reader.h"
#include "base/stream.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace ludora {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Bigger images are refused when decoding rather than risking huge buffers.
constexpr int kMaxDecodedSide = 1 << 15;

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Each step shifts one bit out and folds the constant in when that bit was 1. Entry 128 is
      // the constant itself: seven shifts bring it to 1, and the eighth folds.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Returns the running state without the final inversion, which PutChunk applies; passing the state
// back in as `crc` continues over further bytes.
uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc = 0xFFFFFFFFu) {
  const auto& table = CrcTable();
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data but not the length. Both already lie side by side in
  // `out`, so one pass from `type_at` is enough.
  uint32_t crc = Crc32(out.data() + type_at, 4 + data.size()) ^ 0xFFFFFFFFu;
  PutBigEndian(out, crc);
}

// Rows of filter byte 0 followed by RGBA pixels.
std::vector<uint8_t> RawRows(const TBitmap32& image) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(image.height) * (static_cast<size_t>(image.width) * 4 + 1));
  for (int32_t y = 0; y < image.height; ++y) {
    // PNG expects a filter byte before each row, so a 2 × 1 image takes 9 bytes: one 0 and two
    // pixels of four.
    raw.push_back(0);
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      raw.insert(raw.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  return raw;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap32& image) {
  // The dimensions are plain fields that can disagree with the buffer, and RawRows reads by them
  // without checking, so the buffer's size is tested too.
  if (image.Empty() ||
      image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return {};
  }
  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(image.width));
  PutBigEndian(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, filter 0, no interlace
  PutChunk(out, "IHDR", header);
  std::vector<uint8_t> raw = RawRows(image);
  PutChunk(out, "IDAT", Deflate(raw.data(), raw.size()));
  PutChunk(out, "IEND", {});
  return out;
}

bool SavePng(const TBitmap32& image, const std::string& path) {
  std::vector<uint8_t> bytes = EncodePng(image);
  // Tested before the file is opened, since opening truncates it: an image that cannot be encoded
  // leaves an existing file as it was.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::optional<TBitmap32> DecodeImage(const uint8_t* bytes, size_t size, int64_t max_pixels) {
  // stb_image takes the length as an int, so a longer buffer cannot be passed on.
  if (bytes == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  if (LooksLikeIco(bytes, size)) return DecodeIco(bytes, size);  // the decoder knows no icons
  if (png_detail::LooksLikePng(bytes, size)) return png_detail::DecodePng(bytes, size, kMaxDecodedSide, max_pixels);
  int w = 0, h = 0, channels = 0;
  // Reads only the picture's stated properties, so that the size limits below apply before memory
  // for the pixels is allocated.
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) return std::nullopt;
  if (w <= 0 || h <= 0 || w > kMaxDecodedSide || h > kMaxDecodedSide) return std::nullopt;
  if (int64_t{w} * h > max_pixels) return std::nullopt;
  // The final 4 asks for four channels whatever the file holds; stb_image fills a missing alpha
  // with 255.
  stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (rgba == nullptr) return std::nullopt;
  TBitmap32 image;
  image.Resize(w, h);
  // stb_image delivers RGBA, so red and blue change places.
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = rgba[i + 2];
    image.pixels[i + 1] = rgba[i + 1];
    image.pixels[i + 2] = rgba[i];
    image.pixels[i + 3] = rgba[i + 3];
  }
  stbi_image_free(rgba);
  return image;
}

bool DecodeImageRows(const uint8_t* bytes, size_t size, int64_t max_pixels, ImageRowSink& sink) {
  // Makes the same choice as DecodeImage, where icons also come before PNG, so both functions use
  // the same reader for the same bytes.
  if (bytes != nullptr && size <= static_cast<size_t>(INT32_MAX) && !LooksLikeIco(bytes, size) &&
      png_detail::LooksLikePng(bytes, size))
    return png_detail::DecodePngRows(bytes, size, kMaxDecodedSide, max_pixels, sink);
  std::optional<TBitmap32> image = DecodeImage(bytes, size, max_pixels);
  // DecodeIco is not given `max_pixels`, so the limit is applied to the finished image before the
  // sink sees it.
  if (!image || image->Empty() || int64_t{image->width} * image->height > max_pixels) return false;
  return sink.TakeWhole(*image);
}

std::optional<TBitmap32> LoadImageFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  // An empty file is read successfully, but DecodeImage then gives none for its size of 0.
  if (!ReadRegularFile(path, bytes)) return std::nullopt;
  return DecodeImage(bytes.data(), bytes.size());
}

}  // namespace ludora
