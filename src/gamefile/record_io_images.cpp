// Records made of pixels: bitmaps, loose images, masks, sprites,
// backgrounds and fonts.
#include <algorithm>

#include "base/bmp.h"
#include "gamefile/mask.h"
#include "gamefile/field_io.h"

namespace ludora {

using record_io::FieldReader;
using record_io::FieldWriter;
using record_io::ReadCount;
using record_io::ReadFields;
using record_io::WriteCount;
using record_io::WriteFields;

namespace {

constexpr int32_t kBitmapVersion = 800;
constexpr int32_t kMaskVersion = 800;
constexpr int32_t kSpriteVersion = 800;
constexpr int32_t kBackgroundVersion = 710;
constexpr int32_t kFontVersion = 800;
constexpr size_t kMinBitmapBytes = 12;  // version, width, height
constexpr size_t kGlyphBytes = 6 * 4;
// Headers, palette and any gap before the pixels of a stored bitmap file.
constexpr uint64_t kImageHeaderRoom = 64 * 1024;

// Pixel count of a stored size in 64 bits, so no product of two ints wraps.
uint64_t Area(int32_t w, int32_t h) { return uint64_t(uint32_t(w)) * uint64_t(uint32_t(h)); }

}  // namespace

bool ReadBitmap(CStream& s, TBitmap32& out) {
  out = TBitmap32{};
  if (ReadInt(s) != kBitmapVersion) return false;
  int32_t w = ReadInt(s);
  int32_t h = ReadInt(s);
  if (w < 0 || h < 0) return false;
  out.width = w;
  out.height = h;
  uint64_t area = Area(w, h);
  if (area == 0) return true;  // no pixel block stored
  // Take the pixels straight from the stream: images are most of the data.
  int32_t n = ReadInt(s);
  if (n < 0) throw StreamError("negative length");
  s.Require(static_cast<uint64_t>(n));
  const uint8_t* p = s.ReadView(static_cast<size_t>(n));
  if (static_cast<uint64_t>(n) / 4 < area) return false;  // shorter than w * h * 4
  out.pixels.assign(p, p + area * 4);
  return true;
}

void WriteBitmap(CStream& s, const TBitmap32& bmp) {
  WriteInt(s, kBitmapVersion);
  WriteInt(s, bmp.width);
  WriteInt(s, bmp.height);
  if (bmp.width <= 0 || bmp.height <= 0) return;
  size_t bytes = static_cast<size_t>(Area(bmp.width, bmp.height) * 4);
  std::vector<uint8_t> pixels = bmp.pixels;
  pixels.resize(bytes, 0);  // exactly what the reader takes
  WriteBlock(s, pixels.data(), pixels.size());
}

std::optional<TBitmap32> ReadImage(CStream& s) {
  if (!ReadBool(s)) return std::nullopt;
  int32_t n = ReadInt(s);
  if (n < 0) throw StreamError("negative length");
  const uint8_t* packed = s.ReadView(static_cast<size_t>(n));
  // The headers state the size, and a bitmap file holds at most its headers
  // and w * h * 4 bytes of pixels: inflating stops there.
  std::vector<uint8_t> head = InflatePrefix(packed, static_cast<size_t>(n), kBmpHeadersSize);
  int32_t w = 0, h = 0;
  if (!PeekBmpSize(head.data(), head.size(), w, h)) return std::nullopt;
  uint64_t limit = kImageHeaderRoom + Area(w, h) * 4;
  std::vector<uint8_t> file = Inflate(packed, static_cast<size_t>(n), static_cast<size_t>(limit));
  return DecodeBmp(file.data(), file.size());
}

void WriteImage(CStream& s, const std::optional<TBitmap32>& image) {
  WriteBool(s, image.has_value());
  if (!image) return;
  std::vector<uint8_t> file = EncodeBmp(*image);
  WriteCompressedBlock(s, CStream(std::move(file)));
}

bool ReadMask(CStream& s, TMask& out) {
  out = TMask{};
  if (ReadInt(s) != kMaskVersion) return false;
  int32_t w = ReadInt(s);
  int32_t h = ReadInt(s);
  out.box.left = ReadInt(s);
  out.box.right = ReadInt(s);
  out.box.bottom = ReadInt(s);
  out.box.top = ReadInt(s);
  if (w < 0 || h < 0) return false;
  uint64_t area = Area(w, h);
  s.Require(area * 4);  // every bit takes a whole int
  out.width = w;
  out.height = h;
  out.bits.assign(static_cast<size_t>(area), 0);
  if (area == 0) return true;  // a zero side must not walk the other one
  // Stored row by row as whole ints (solid when greater than 0), kept
  // column by column.
  const uint8_t* p = s.ReadView(static_cast<size_t>(area * 4));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x, p += 4) {
      bool solid = (p[3] & 0x80) == 0 && (p[0] | p[1] | p[2] | p[3]) != 0;
      out.bits[size_t(x) * size_t(h) + size_t(y)] = solid ? 1 : 0;
    }
  return true;
}

void WriteMask(CStream& s, const TMask& mask) {
  WriteInt(s, kMaskVersion);
  int32_t w = std::max(mask.width, 0);
  int32_t h = std::max(mask.height, 0);
  WriteInt(s, mask.width);
  WriteInt(s, mask.height);
  WriteInt(s, mask.box.left);
  WriteInt(s, mask.box.right);
  WriteInt(s, mask.box.bottom);
  WriteInt(s, mask.box.top);
  if (Area(w, h) == 0) return;
  bool has_bits = mask.bits.size() >= Area(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      WriteBool(s, has_bits && mask.bits[size_t(x) * size_t(h) + size_t(y)] != 0);
}

bool ReadSprite(CStream& s, CSprite& out) {
  out = CSprite{};
  if (ReadInt(s) != kSpriteVersion) return false;
  ReadFields(s, out);
  int32_t n = ReadCount(s, kMinBitmapBytes);
  out.images.resize(static_cast<size_t>(n));
  for (TBitmap32& image : out.images)
    if (!ReadBitmap(s, image)) return false;
  out.separate_masks = ReadBool(s);
  if (n > 0) {
    size_t mask_count = out.separate_masks ? static_cast<size_t>(n) : 1;
    for (size_t i = 0; i < mask_count; ++i) {
      if (!ReadMask(s, out.masks.emplace_back())) return false;
    }
  }
  out.box = SpriteBoxFromMasks(out);
  return true;
}

void WriteSprite(CStream& s, const CSprite& sprite) {
  WriteInt(s, kSpriteVersion);
  WriteFields(s, sprite);
  WriteCount(s, sprite.images.size());
  for (const TBitmap32& image : sprite.images) WriteBitmap(s, image);
  WriteBool(s, sprite.separate_masks);
  if (sprite.images.empty()) return;
  // Exactly the number of masks the reader expects; missing ones are empty.
  size_t mask_count = sprite.separate_masks ? sprite.images.size() : 1;
  for (size_t i = 0; i < mask_count; ++i)
    WriteMask(s, i < sprite.masks.size() ? sprite.masks[i] : TMask{});
}

bool ReadBackground(CStream& s, CBackground& out) {
  out = CBackground{};
  if (ReadInt(s) != kBackgroundVersion) return false;
  return ReadBitmap(s, out.image);
}

void WriteBackground(CStream& s, const CBackground& bg) {
  WriteInt(s, kBackgroundVersion);
  WriteBitmap(s, bg.image);
}

bool ReadFont(CStream& s, CFont& out) {
  out = CFont{};
  if (ReadInt(s) != kFontVersion) return false;
  FieldReader reader(s);
  Fields(reader, out);
  s.Require(out.glyphs.size() * kGlyphBytes);
  for (Glyph& g : out.glyphs) Fields(reader, g);
  int32_t w = ReadInt(s);
  int32_t h = ReadInt(s);
  CStream block = ReadBlock(s);  // always stored, even for an empty sheet
  if (w < 0 || h < 0) return false;
  uint64_t area = Area(w, h);
  if (block.Size() < area) return false;  // the sheet would be read past its end
  out.texture_width = w;
  out.texture_height = h;
  const uint8_t* p = block.Bytes().data();
  out.texture.assign(p, p + area);
  return true;
}

void WriteFont(CStream& s, const CFont& font) {
  WriteInt(s, kFontVersion);
  FieldWriter writer(s);
  Fields(writer, font);
  for (const Glyph& g : font.glyphs) Fields(writer, g);
  WriteInt(s, font.texture_width);
  WriteInt(s, font.texture_height);
  uint64_t area = font.texture_width > 0 && font.texture_height > 0
                      ? Area(font.texture_width, font.texture_height)
                      : 0;
  std::vector<uint8_t> texture = font.texture;
  texture.resize(static_cast<size_t>(area), 0);
  WriteBlock(s, texture.data(), texture.size());
}

}  // namespace ludora
