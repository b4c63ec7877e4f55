// Our PNG writer, read back through the image decoder, and the code page.
#include <gtest/gtest.h>

#include <random>

#include "base/codepage.h"
#include "base/png.h"

namespace ludora {
namespace {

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

TEST(Png, EmptyImagesAndGarbage) {
  TBitmap32 empty;
  empty.Resize(0, 4);
  EXPECT_TRUE(EncodePng(empty).empty());
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(DecodeImage(junk, sizeof junk).has_value());
  EXPECT_FALSE(DecodeImage(nullptr, 0).has_value());
}

TEST(CodePage, EveryByteRoundTripsAndForeignTextIsRefused) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string back;
  ASSERT_TRUE(Utf8ToText(TextToUtf8(all), back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(TextToUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign
  size_t bad = 99;
  EXPECT_FALSE(Utf8ToText("ab\xE6\x97\xA5", back, &bad));
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(Utf8ToText("\xC3", back));  // cut short
  EXPECT_FALSE(Utf8ToText("\xC0\xAF", back));  // overlong
}

}  // namespace
}  // namespace ludora
