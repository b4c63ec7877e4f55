/*
 * Converts between bitmap file bytes and TBitmap32. For decoding, ReadLayout turns the headers
 * into a BmpLayout whose offsets and sizes are already checked against the buffer; DecodeRow
 * relies on that and does no bounds checks on the source row. DecodeBmp puts the rows in top-first
 * order and settles the alpha of 32-bit images last, when all pixels are known. EncodeBmp writes
 * one fixed form, which DecodeBmp can read back.
 */
#include "base/bmp.h"

#include <cstring>

namespace ludora {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
static_assert(kFileHeaderSize + kInfoHeaderSize == kBmpHeadersSize);
constexpr uint32_t kUncompressed = 0;  // BI_RGB

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Filled by ReadLayout. `palette` points into the caller's buffer, so a layout must not outlive
// the bytes it was read from.
struct BmpLayout {
  int32_t width = 0;
  int32_t height = 0;  // always positive here
  bool top_down = false;
  int bits = 0;
  uint64_t row_bytes = 0;
  size_t pixel_offset = 0;
  const uint8_t* palette = nullptr;  // 8-bit images only
  uint32_t palette_size = 0;
};

// Reads and checks the headers; false for anything the decoder does not take.
bool ReadLayout(const uint8_t* data, size_t size, BmpLayout& l) {
  if (size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t offset = U32(data + 10);
  uint32_t header_size = U32(data + 14);
  // The sum is taken in 64 bits, so a header size near the 32-bit limit cannot wrap around and
  // pass.
  if (header_size < kInfoHeaderSize || kFileHeaderSize + uint64_t(header_size) > size) return false;
  const uint8_t* info = data + kFileHeaderSize;
  int32_t width = static_cast<int32_t>(U32(info + 4));
  int32_t height = static_cast<int32_t>(U32(info + 8));
  uint16_t planes = U16(info + 12);
  l.bits = U16(info + 14);
  uint32_t compression = U32(info + 16);
  uint32_t colours_used = U32(info + 32);
  if (planes != 1 || compression != kUncompressed) return false;
  if (l.bits != 8 && l.bits != 24 && l.bits != 32) return false;
  // INT32_MIN has no positive counterpart, so negating it below would overflow.
  if (width < 0 || height == INT32_MIN) return false;
  l.width = width;
  l.top_down = height < 0;
  l.height = height < 0 ? -height : height;
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4
  // gives 12 bytes for 9 bytes of colour.
  l.row_bytes = (uint64_t(l.width) * uint64_t(l.bits) + 31) / 32 * 4;
  // The offset is tested first so that `size - offset` cannot wrap. The product fits 64 bits even
  // for the largest width and height.
  if (offset > size || l.row_bytes * uint64_t(l.height) > size - offset) return false;
  l.pixel_offset = offset;
  if (l.bits == 8) {
    // A count of 0 means the full 256 entries.
    l.palette_size = colours_used == 0 ? 256 : colours_used;
    if (l.palette_size > 256) return false;
    uint64_t palette_start = kFileHeaderSize + uint64_t(header_size);
    if (palette_start + uint64_t(l.palette_size) * 4 > size) return false;
    l.palette = data + palette_start;
  }
  return true;
}

void DecodeRow(const BmpLayout& l, const uint8_t* src, uint8_t* dst) {
  for (int32_t x = 0; x < l.width; ++x, dst += 4) {
    if (l.bits == 32) {
      std::memcpy(dst, src + size_t(x) * 4, 4);
    } else if (l.bits == 24) {
      // The file's blue, green, red order is also that of TBitmap32, so the bytes are copied
      // unchanged.
      std::memcpy(dst, src + size_t(x) * 3, 3);
      dst[3] = 255;
    } else {
      uint8_t index = src[x];
      // An index past the palette shows black rather than reading beyond it.
      if (index < l.palette_size) std::memcpy(dst, l.palette + size_t(index) * 4, 3);
      else std::memset(dst, 0, 3);
      dst[3] = 255;
    }
  }
}

// A single non-zero alpha byte is enough to keep the alpha of the whole image as stored.
void MakeOpaqueWithoutAlpha(TBitmap32& image) {
  for (size_t i = 3; i < image.pixels.size(); i += 4)
    if (image.pixels[i] != 0) return;
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
}

}  // namespace

std::optional<TBitmap32> DecodeBmp(const uint8_t* data, size_t size) {
  BmpLayout l;
  if (data == nullptr || !ReadLayout(data, size, l)) return std::nullopt;
  TBitmap32 image;
  image.Resize(l.width, l.height);
  // With a width of 0 the height may still be huge, so this also avoids a long loop over nothing.
  if (image.pixels.empty()) return image;  // no rows to walk through
  for (int32_t y = 0; y < l.height; ++y) {
    // In a bottom-up file of height 3, output row 0 comes from stored row 2.
    int32_t stored_row = l.top_down ? y : l.height - 1 - y;
    const uint8_t* src = data + l.pixel_offset + uint64_t(stored_row) * l.row_bytes;
    DecodeRow(l, src, image.Pixel(0, y));
  }
  if (l.bits == 32) MakeOpaqueWithoutAlpha(image);
  return image;
}

// Bit depth, compression and the pixel data are not looked at, so true does not promise that
// DecodeBmp will accept the file.
bool PeekBmpSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
  if (data == nullptr || size < kBmpHeadersSize || data[0] != 'B' || data[1] != 'M') return false;
  width = static_cast<int32_t>(U32(data + kFileHeaderSize + 4));
  height = static_cast<int32_t>(U32(data + kFileHeaderSize + 8));
  if (width < 0 || height == INT32_MIN) return false;
  if (height < 0) height = -height;
  return true;
}

std::vector<uint8_t> EncodeBmp(const TBitmap32& image) {
  uint32_t width = image.width > 0 ? uint32_t(image.width) : 0;
  uint32_t height = image.height > 0 ? uint32_t(image.height) : 0;
  // An image whose buffer is shorter than its stated size is written as a 0 × 0 bitmap, headers
  // only, rather than read past its end.
  bool has_pixels = image.pixels.size() >= size_t(width) * height * 4;
  if (!has_pixels) width = height = 0;
  uint32_t pixel_bytes = width * height * 4;
  uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

  std::vector<uint8_t> out;
  out.reserve(offset + pixel_bytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixel_bytes);
  Put32(out, 0);  // reserved
  Put32(out, offset);
  Put32(out, kInfoHeaderSize);
  Put32(out, width);
  Put32(out, height);  // positive: rows stored from the bottom
  Put16(out, 1);       // planes
  Put16(out, 32);      // bits per pixel
  Put32(out, kUncompressed);
  Put32(out, pixel_bytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // important colours
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* src = image.Pixel(0, int32_t(height - 1 - row));
    // Four bytes per pixel always end on a 4-byte boundary, so no row padding is added.
    out.insert(out.end(), src, src + size_t(width) * 4);
  }
  return out;
}

}  // namespace ludora
