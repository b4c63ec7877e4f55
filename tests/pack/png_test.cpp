// Our PNG writer, read back through the image decoder, and the code page.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <array>

#include <random>

#include "base/codepage.h"
#include "base/png.h"

namespace ludora {
namespace {

// Random bytes fill all four channels, alpha included, so a writer or reader that premultiplied or
// dropped colour under low alpha would fail the comparison. The seed is fixed, so each run sees
// the same pixels.
TEST(Png, WrittenImagesDecodeToTheSamePixels) {
  std::mt19937 rng(5);
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 65}}) {
    TBitmap32 image;
    image.Resize(w, h);
    for (uint8_t& b : image.pixels) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> png = EncodePng(image);
    ASSERT_FALSE(png.empty());
    auto back = DecodeImage(png.data(), png.size());
    ASSERT_TRUE(back.has_value()) << w << "x" << h;
    EXPECT_TRUE(*back == image) << w << "x" << h;
  }
}

// PNG cannot store a width of 0, so the writer answers a 0x4 image with an empty vector. The junk
// has only the first four of the eight signature bytes right.
TEST(Png, EmptyImagesAndGarbage) {
  TBitmap32 empty;
  empty.Resize(0, 4);
  EXPECT_TRUE(EncodePng(empty).empty());
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(DecodeImage(junk, sizeof junk).has_value());
  EXPECT_FALSE(DecodeImage(nullptr, 0).has_value());
}

// Files of every PNG colour type and depth that games carry, written by
// libpng itself: each decodes to the BGRA the general decoder gave (grey
// widened, low depths scaled to 0-255, 16-bit samples cut to their high
// byte, transparency chunks as alpha, no gamma correction).
struct PngVariant {
  const char* name;
  int color_type, depth;
  // Adam7 row order; a tRNS chunk, which holds one alpha per entry for a palette and a single key
  // colour otherwise; a gAMA chunk that must not change the decoded colours.
  bool interlaced, transparent_key, gamma;
};

// Called by libpng for each piece of output. The vector is the one WriteVariant handed to
// png_set_write_fn, so it must outlive the write.
void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}
// Passed so that libpng does not fall back on its own flush, which would treat the vector as a
// FILE.
void FlushNothing(png_structp) {}

// A 5x3 picture whose sample at (x, y), channel c, is `Sample(x, y, c)`
// scaled to the depth; the key colour (sample 0 everywhere) is the
// transparency key when asked for.
int Sample(int x, int y, int c, int depth) {
  const int max = (1 << depth) - 1;
  // With x up to 4, y up to 2 and c up to 3 the sum is at most 69. At depth 4 that wraps to 5; at
  // depth 16 it becomes 69 * 257 = 0x4545, whose high byte is 69 again.
  return ((x * 7 + y * 13 + c * 5) % (max + 1)) * (depth == 16 ? 257 : 1) % (max + 1);
}

// Sets the chunks first, writes the header, then turns on the row transformations and writes the
// rows: libpng wants the transformations after png_write_info and before the first row. `channels`
// returns the samples per pixel, which the pixel test uses to choose how the expected colour is
// worked out.
std::vector<uint8_t> WriteVariant(const PngVariant& v, int& channels) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendBytes, FlushNothing);
  const int w = 5, h = 3;
  png_set_IHDR(png, info, w, h, v.depth, v.color_type, v.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  channels = v.color_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
             : v.color_type == PNG_COLOR_TYPE_RGB     ? 3
             : v.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                      : 1;
  png_color palette[16];
  png_byte palette_alpha[16];
  for (int i = 0; i < 16; ++i) {
    // The pixel test repeats these formulas, so change both together. Entry 5 is red 80, green
    // 175, blue 15, alpha 85.
    palette[i] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 3)};
    palette_alpha[i] = png_byte(i * 17);
  }
  if (v.color_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette, 16);
    if (v.transparent_key) png_set_tRNS(png, info, palette_alpha, 16, nullptr);
  } else if (v.transparent_key) {
    png_color_16 key{};  // every sample 0
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  if (v.gamma) png_set_gAMA(png, info, 1.0);
  png_write_info(png, info);
  if (v.depth == 16) png_set_swap(png);  // our rows hold little-endian samples
  // Sized for two bytes per sample; at 8 bits and below only the first half of a row is used.
  std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(w * channels * 2));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        // Palette indices are made as 4-bit values at either depth, since the palette has only 16
        // entries.
        const int s = Sample(x, y, c, v.color_type == PNG_COLOR_TYPE_PALETTE ? 4 : v.depth);
        if (v.depth == 16) {
          rows[y][(x * channels + c) * 2] = uint8_t(s), rows[y][(x * channels + c) * 2 + 1] = uint8_t(s >> 8);
        } else {
          rows[y][x * channels + c] = uint8_t(s);
        }
      }
  // The rows hold one sample per byte; libpng packs them to 1 or 4 bits on the way out.
  if (v.depth < 8) png_set_packing(png);
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // Runs all seven Adam7 passes itself when the variant is interlaced.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Shared by the pixel test and the row-by-row test, so an entry added here is checked by both.
const PngVariant kVariants[] = {
    {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false, false},
    {"grey 4 interlaced", PNG_COLOR_TYPE_GRAY, 4, true, false, false},
    {"grey 8 keyed", PNG_COLOR_TYPE_GRAY, 8, false, true, false},
    {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false, false, false},
    {"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
    {"rgb 8 gamma 1", PNG_COLOR_TYPE_RGB, 8, false, false, true},
    {"rgb 8 keyed interlaced", PNG_COLOR_TYPE_RGB, 8, true, true, false},
    {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false},
    {"palette 4 with alpha", PNG_COLOR_TYPE_PALETTE, 4, false, true, false},
    {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, true, false, false},
};

TEST(Png, EveryColourTypeDecodesAsTheGeneralDecoderDid) {
  const auto& variants = kVariants;
  for (const PngVariant& v : variants) {
    int channels = 0;
    const std::vector<uint8_t> file = WriteVariant(v, channels);
    const auto image = DecodeImage(file.data(), file.size());
    ASSERT_TRUE(image.has_value()) << v.name;
    ASSERT_EQ(image->width, 5);
    ASSERT_EQ(image->height, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        auto to8 = [&](int c) {
          const int s = Sample(x, y, c, v.depth);
          // Depth 4 maps 5 to 5 * 255 / 15 = 85, depth 1 maps 1 to 255, and depth 8 stays as it
          // is.
          return v.depth == 16 ? s >> 8 : s * 255 / ((1 << v.depth) - 1);
        };
        int b, g, r, a = 255;
        if (v.color_type == PNG_COLOR_TYPE_PALETTE) {
          const int i = Sample(x, y, 0, 4);  // within the 16 colours
          r = i * 16, g = 255 - i * 16, b = i * 3;
          if (v.transparent_key) a = i * 17;
        } else if (channels <= 2) {
          r = g = b = to8(0);
          if (channels == 2) a = to8(1);
          if (v.transparent_key && Sample(x, y, 0, v.depth) == 0) a = 0;
        } else {
          r = to8(0), g = to8(1), b = to8(2);
          if (channels == 4) a = to8(3);
          if (v.transparent_key && Sample(x, y, 0, v.depth) == 0 && Sample(x, y, 1, v.depth) == 0 &&
              Sample(x, y, 2, v.depth) == 0)
            a = 0;
        }
        const uint8_t* p = image->Pixel(x, y);
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{b, g, r, a}))
            << v.name << " at " << x << "," << y;
      }
  }
}

// Puts the rows it is handed back together.
struct Collect final : ImageRowSink {
  TBitmap32 image;
  int next_row = 0;
  bool Start(int32_t w, int32_t h) override {
    image.Resize(w, h);
    return true;
  }
  void Row(int32_t y, const uint8_t* bgra) override {
    // Rows must arrive once each from the top down, for interlaced files too.
    EXPECT_EQ(y, next_row++);
    std::copy_n(bgra, size_t(image.width) * 4, image.Pixel(0, y));
  }
};

TEST(Png, RowByRowDecodingGivesTheWholeImagesPixels) {
  for (const PngVariant& v : kVariants) {
    int channels = 0;
    const std::vector<uint8_t> file = WriteVariant(v, channels);
    Collect rows;
    ASSERT_TRUE(DecodeImageRows(file.data(), file.size(), INT64_MAX, rows)) << v.name;
    EXPECT_EQ(rows.next_row, 3) << v.name;
    EXPECT_TRUE(rows.image == *DecodeImage(file.data(), file.size())) << v.name;
    Collect small;
    EXPECT_FALSE(DecodeImageRows(file.data(), file.size(), 14, small)) << v.name << ": 15 pixels";
  }
  TBitmap32 image;
  image.Resize(40, 30);
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 31);
  const std::vector<uint8_t> png = EncodePng(image);
  // 9 ends just inside the header chunk; 33 is the 8-byte signature plus the 25-byte IHDR, so no
  // pixel data follows; the last cut takes the 12-byte IEND and one byte of the chunk before it.
  for (size_t cut : {size_t(9), size_t(33), png.size() / 2, png.size() - 13}) {
    Collect rows;
    EXPECT_FALSE(DecodeImageRows(png.data(), cut, INT64_MAX, rows)) << "cut at " << cut;
  }
}

TEST(Png, DamagedAndOversizedFilesAreRefused) {
  TBitmap32 image;
  image.Resize(40, 30);
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 31);
  const std::vector<uint8_t> png = EncodePng(image);
  for (size_t cut : {size_t(9), size_t(33), png.size() / 2, png.size() - 13}) {
    EXPECT_FALSE(DecodeImage(png.data(), cut).has_value()) << "cut at " << cut;
  }
  std::vector<uint8_t> flipped = png;
  flipped[flipped.size() / 2] ^= 0x55;  // the pixel data's checksum no longer holds
  EXPECT_FALSE(DecodeImage(flipped.data(), flipped.size()).has_value());
  // The limit counts pixels and is inclusive: 1199 refuses the 1200 pixels, 1200 accepts them.
  EXPECT_FALSE(DecodeImage(png.data(), png.size(), 40 * 30 - 1).has_value());
  EXPECT_TRUE(DecodeImage(png.data(), png.size(), 40 * 30).has_value());
}

TEST(CodePage, EveryByteRoundTripsAndForeignTextIsRefused) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string back;
  ASSERT_TRUE(Utf8ToText(TextToUtf8(all), back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(TextToUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign
  // Starts at a value that cannot be an offset into the text, so 2 proves that the place of the
  // first foreign character was written; "ab" takes bytes 0 and 1.
  size_t bad = 99;
  EXPECT_FALSE(Utf8ToText("ab\xE6\x97\xA5", back, &bad));
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(Utf8ToText("\xC3", back));  // cut short
  EXPECT_FALSE(Utf8ToText("\xC0\xAF", back));  // overlong
}

}  // namespace
}  // namespace ludora
