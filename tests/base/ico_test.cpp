#include "base/ico.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/png.h"

namespace ludora {
namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// An icon of one bitmap entry: `w` × `h`, with the given pixel rows (from the
// bottom, padded) and mask rows.
std::vector<uint8_t> Icon(int w, int h, int bits, const std::vector<uint8_t>& palette_and_rows) {
  std::vector<uint8_t> dib;
  Put32(dib, 40), Put32(dib, uint32_t(w)), Put32(dib, uint32_t(h * 2));
  Put16(dib, 1), Put16(dib, uint32_t(bits));
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  dib.insert(dib.end(), palette_and_rows.begin(), palette_and_rows.end());
  std::vector<uint8_t> ico;
  Put16(ico, 0), Put16(ico, 1), Put16(ico, 1);
  ico.insert(ico.end(), {uint8_t(w), uint8_t(h), 0, 0});
  Put16(ico, 1), Put16(ico, uint32_t(bits)), Put32(ico, uint32_t(dib.size())), Put32(ico, 22);
  ico.insert(ico.end(), dib.begin(), dib.end());
  return ico;
}

TEST(Ico, ThirtyTwoBitAndPalettedEntriesWithTheirMasks) {
  // 2 × 1, 32 bits: blue opaque, red half transparent.
  auto ico = Icon(2, 1, 32, {255, 0, 0, 255, 0, 0, 255, 128});
  auto image = DecodeImage(ico.data(), ico.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

  // 2 × 2, 1 bit: palette black / white; the top row (stored last) is
  // white-black, the bottom black-white; the mask hides the top right.
  ico = Icon(2, 2, 1, {0, 0, 0, 0, 255, 255, 255, 0,      // palette
                       0x40, 0, 0, 0, 0x80, 0, 0, 0,      // rows, bottom first
                       0x00, 0, 0, 0, 0x40, 0, 0, 0});    // mask, bottom first
  image = DecodeIco(ico.data(), ico.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 0,  //
                                                 0, 0, 0, 255, 255, 255, 255, 255}));
}

TEST(Ico, TruncatedOrBrokenIconsAreRefused) {
  auto ico = Icon(2, 1, 32, {255, 0, 0, 255, 0, 0, 255, 128});
  for (size_t cut : {size_t(5), size_t(20), ico.size() - 1}) {
    EXPECT_FALSE(DecodeIco(ico.data(), cut)) << cut;
  }
  ico[22 + 14] = 7;  // 7 bits per pixel
  EXPECT_FALSE(DecodeIco(ico.data(), ico.size()));
}

}  // namespace
}  // namespace ludora
