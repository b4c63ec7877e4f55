/*
 * Tests the BMP decoder on files built byte by byte, and the encoder by a round trip. Header
 * writes the fixed fields, each test appends palette and rows, and the decoded pixels are compared
 * as blue, green, red, alpha from the top row down. The refusal cases patch single fields of a
 * small file.
 */
#include "base/bmp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ludora {
namespace {

// Writes little-endian over existing bytes, so the vector must already reach at + 4.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

// Headers of a BI_RGB bitmap; the caller appends palette and rows.
std::vector<uint8_t> Header(int32_t w, int32_t h, uint16_t bits, uint32_t palette = 0) {
  // The 54 bytes are a 14-byte file header and a 40-byte info header.
  std::vector<uint8_t> v(54, 0);
  v[0] = 'B';
  v[1] = 'M';
  // Pixel data starts after the palette at four bytes an entry: two entries give 54 + 8 = 62.
  Put32(v, 10, 54 + palette * 4);
  Put32(v, 14, 40);
  Put32(v, 18, uint32_t(w));
  Put32(v, 22, uint32_t(h));
  v[26] = 1;
  v[28] = uint8_t(bits);
  Put32(v, 46, palette);
  return v;
}

TEST(Bmp, Decodes24BitBottomUpWithRowPadding) {
  std::vector<uint8_t> f = Header(1, 2, 24);
  // bottom row first: blue pixel, then the top row: red pixel; 1 byte padding each
  for (uint8_t b : {255, 0, 0, 0, 0, 0, 255, 0}) f.push_back(b);
  std::optional<TBitmap32> img = DecodeBmp(f.data(), f.size());
  ASSERT_TRUE(img);
  EXPECT_EQ((std::vector<uint8_t>(img->Pixel(0, 0), img->Pixel(0, 0) + 4)),
            (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ((std::vector<uint8_t>(img->Pixel(0, 1), img->Pixel(0, 1) + 4)),
            (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST(Bmp, Decodes32BitTopDownKeepingAlpha) {
  // A negative height means that rows are stored top first. The second pixel keeps its alpha of 0
  // because the first has a non-zero alpha.
  std::vector<uint8_t> f = Header(2, -1, 32);
  for (uint8_t b : {1, 2, 3, 4, 5, 6, 7, 0}) f.push_back(b);
  std::optional<TBitmap32> img = DecodeBmp(f.data(), f.size());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 0}));
}

TEST(Bmp, ThirtyTwoBitWithoutAnyAlphaIsOpaque) {
  std::vector<uint8_t> f = Header(1, 1, 32);
  for (uint8_t b : {9, 8, 7, 0}) f.push_back(b);
  EXPECT_EQ(DecodeBmp(f.data(), f.size())->pixels, (std::vector<uint8_t>{9, 8, 7, 255}));
}

TEST(Bmp, DecodesPalettisedImagesAndIndicesPastThePalette) {
  // Index 1 gives the second colour, index 0 the first, and index 7 lies past both entries and
  // gives opaque black. The palette's fourth byte is 0 but does not become alpha.
  std::vector<uint8_t> f = Header(3, 1, 8, 2);
  for (uint8_t b : {10, 20, 30, 0, 40, 50, 60, 0}) f.push_back(b);  // palette
  for (uint8_t b : {1, 0, 7, 0}) f.push_back(b);                      // row + padding
  std::optional<TBitmap32> img = DecodeBmp(f.data(), f.size());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixels, (std::vector<uint8_t>{40, 50, 60, 255, 10, 20, 30, 255, 0, 0, 0, 255}));
}

TEST(Bmp, EncoderOutputDecodesToTheSameImage) {
  TBitmap32 image;
  image.Resize(3, 2);
  // The bytes vary in all four channels, so an encoder that dropped alpha would fail.
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 13 + 1);
  std::vector<uint8_t> file = EncodeBmp(image);
  EXPECT_EQ(DecodeBmp(file.data(), file.size()), image);
}

// A 1 × 1 palettised image whose palette the test fills in through the header.
std::vector<uint8_t> PaletteRow() {
  std::vector<uint8_t> f = Header(1, 1, 8, 0);
  f.resize(f.size() + 4, 0);
  return f;
}

TEST(Bmp, RejectsWhatItCannotOrMustNotDecode) {
  // The file is taken by value, so patching one case leaves the good file unchanged for the next.
  auto with = [](std::vector<uint8_t> f, size_t at, uint32_t v) { Put32(f, at, v); return f; };
  std::vector<uint8_t> good = Header(2, 2, 24);
  // A row of two pixels takes 6 bytes, padded to 8, so two rows need 16. The file must decode as
  // it is, or the refusals below would prove nothing about the patched fields.
  good.resize(good.size() + 16, 0);
  ASSERT_TRUE(DecodeBmp(good.data(), good.size()));
  struct Case { const char* name; std::vector<uint8_t> bytes; } cases[] = {
      {"empty", {}},
      {"not BM", with(good, 0, 0x00004d42 + 1)},
      {"rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"RLE compressed", with(good, 30, 1)},
      {"16 bits", with(good, 28, 16)},
      {"core header", with(good, 14, 12)},
      {"header past the end", with(good, 14, 4000)},
      {"pixel offset past the end", with(good, 10, 0xFFFFFFF0)},
      {"negative width", with(good, 18, uint32_t(-2))},
      {"huge size", with(with(good, 18, 0x7fffffff), 22, 0x7fffffff)},
      {"smallest height", with(good, 22, 0x80000000)},
      {"palette past the end", with(PaletteRow(), 46, 200)},
      {"palette larger than 256", with(Header(1, 1, 8, 0), 46, 257)},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size())) << c.name;
}

}  // namespace
}  // namespace ludora
