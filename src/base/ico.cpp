/*
 * Picks one image out of an icon file and decodes it. DecodeIco walks the directory for the
 * largest entry that lies inside the buffer, with more bits per pixel deciding between equal
 * areas. The chosen data goes to DecodeImage if it starts with the PNG signature, otherwise to
 * DecodeDib. No other entry is tried if that decoding fails.
 */
#include "base/ico.h"

#include "base/png.h"

#include <algorithm>

namespace ludora {
namespace {

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int32_t kMaxSide = 1024;

struct Entry {
  uint32_t offset = 0, size = 0;
  int64_t area = 0;
  uint32_t bits = 0;
};

// A bitmap entry: the header, a palette for up to 8 bits, the colour rows
// and the 1-bit mask, rows from the bottom, each padded to 4 bytes.
std::optional<TBitmap32> DecodeDib(const uint8_t* p, size_t size) {
  // The data starts at the info header, without the 14-byte file header of a .bmp, so offsets
  // count from there.
  if (size < 40) return std::nullopt;
  const uint32_t header = U32(p);
  const int32_t w = static_cast<int32_t>(U32(p + 4)), h2 = static_cast<int32_t>(U32(p + 8));
  const uint32_t bits = U16(p + 14), compression = U32(p + 16);
  // The stored height covers the colour rows and the mask together: 64 for an image 32 pixels
  // high.
  const int32_t h = h2 / 2;
  if (header < 40 || header > size || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || compression != 0)
    return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  // A palette count of 0 means as many colours as the bits can express, 16 for 4 bits.
  const uint32_t colors = bits <= 8 ? (U32(p + 32) ? U32(p + 32) : 1u << bits) : 0;
  if (colors > 256) return std::nullopt;
  const size_t palette = header, pixels = palette + size_t(colors) * 4;
  // At 20 pixels of 4 bits a colour row takes 12 bytes and a mask row 4.
  const size_t stride = (size_t(w) * bits + 31) / 32 * 4, mask_stride = (size_t(w) + 31) / 32 * 4;
  const size_t mask = pixels + stride * size_t(h);
  // 32-bit images carry their own alpha, so their mask is neither required nor read.
  const bool has_mask = bits != 32;
  if (mask + (has_mask ? mask_stride * size_t(h) : 0) > size) return std::nullopt;
  TBitmap32 image;
  image.Resize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = p + pixels + stride * size_t(h - 1 - y);
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* out = image.Pixel(x, y);
      if (bits == 32) {
        out[0] = row[x * 4], out[1] = row[x * 4 + 1], out[2] = row[x * 4 + 2], out[3] = row[x * 4 + 3];
        continue;
      }
      if (bits == 24) {
        out[0] = row[x * 3], out[1] = row[x * 3 + 1], out[2] = row[x * 3 + 2];
      } else {
        const size_t bit = size_t(x) * bits;
        // The leftmost pixel sits in the highest bits. For 4 bits and x = 3, `bit` is 12, so byte
        // 1 is shifted by 0 and its low half is the index.
        const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index >= colors) return std::nullopt;
        const uint8_t* c = p + palette + index * 4;
        out[0] = c[0], out[1] = c[1], out[2] = c[2];
      }
      const uint8_t* mask_row = p + mask + mask_stride * size_t(h - 1 - y);
      // A set mask bit makes the pixel transparent.
      out[3] = (mask_row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    }
  }
  return image;
}

}  // namespace

bool LooksLikeIco(const uint8_t* bytes, size_t size) {
  return size >= 6 && U16(bytes) == 0 && U16(bytes + 2) == 1 && U16(bytes + 4) > 0;
}

std::optional<TBitmap32> DecodeIco(const uint8_t* bytes, size_t size) {
  if (!LooksLikeIco(bytes, size)) return std::nullopt;
  const uint32_t count = U16(bytes + 4);
  if (6 + size_t(count) * 16 > size) return std::nullopt;
  Entry best;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = bytes + 6 + i * 16;
    Entry entry;
    // A side is one byte, in which 0 stands for 256.
    entry.area = int64_t(e[0] ? e[0] : 256) * (e[1] ? e[1] : 256);
    entry.bits = U16(e + 6);
    entry.size = U32(e + 8);
    entry.offset = U32(e + 12);
    // Comparing with `size - entry.offset` avoids a sum that could wrap; a bad entry is skipped,
    // not fatal.
    if (entry.offset >= size || entry.size > size - entry.offset) continue;
    if (entry.area > best.area || (entry.area == best.area && entry.bits > best.bits)) best = entry;
  }
  // Still 0 when no entry fitted in the buffer.
  if (best.area == 0) return std::nullopt;
  const uint8_t* data = bytes + best.offset;
  if (best.size >= 8 && std::equal(kPngSignature, kPngSignature + 8, data)) return DecodeImage(data, best.size);
  return DecodeDib(data, best.size);
}

}  // namespace ludora
