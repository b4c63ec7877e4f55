// The built-in shape pictures: white images whose alpha is the shape, each
// its own, with the one-pixel shape at the middle where a particle lands.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "particles/shape_images.h"

namespace ludora {
namespace {

TEST(ShapeImages, FourteenWhitePicturesOfTheirOwn) {
  std::set<std::vector<uint8_t>> seen;
  for (int shape = 0; shape < 14; ++shape) {
    SCOPED_TRACE(shape);
    const TBitmap32 image = ShapeImage(shape);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    int covered = 0;
    for (size_t p = 0; p < image.pixels.size(); p += 4) {
      EXPECT_EQ(image.pixels[p] & image.pixels[p + 1] & image.pixels[p + 2], 255);
      covered += image.pixels[p + 3] > 0;
    }
    EXPECT_GT(covered, 0);
    EXPECT_TRUE(seen.insert(image.pixels).second);
  }
  const TBitmap32 pixel = ShapeImage(0);
  EXPECT_EQ(pixel.Pixel(16, 16)[3], 255);
  EXPECT_EQ(pixel.Pixel(15, 16)[3], 0);
  EXPECT_TRUE(ShapeImage(14).Empty());
  EXPECT_TRUE(ShapeImage(-1).Empty());
}

}  // namespace
}  // namespace ludora
