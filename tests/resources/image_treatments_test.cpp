/*
 * Checks the pixel treatments applied to loaded images: removing a background colour, smoothing
 * edges, filling the colour of transparent pixels, taking alpha from another image, and scaling.
 * The helpers build tiny images from colours or from alpha values and read the alpha back as a
 * list. Most treatments change the image in place, so results can depend on the order of pixels
 * and of steps.
 */
#include "resources/image_treatments.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ludora {
namespace {

// A one-row image from (blue, green, red, alpha) pixels.
TBitmap32 Row(const std::vector<std::array<uint8_t, 4>>& pixels, int32_t height = 1) {
  TBitmap32 image;
  // The number of pixels must be a multiple of the height, or the division drops the remainder.
  image.Resize(static_cast<int32_t>(pixels.size()) / height, height);
  for (size_t i = 0; i < pixels.size(); ++i) std::copy(pixels[i].begin(), pixels[i].end(), &image.pixels[i * 4]);
  return image;
}

// Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
std::vector<int> Alphas(const TBitmap32& image) {
  std::vector<int> out;
  for (size_t i = 3; i < image.pixels.size(); i += 4) out.push_back(image.pixels[i]);
  return out;
}

TBitmap32 Alpha(const std::vector<int>& alphas, int32_t width) {
  TBitmap32 image;
  image.Resize(width, static_cast<int32_t>(alphas.size()) / width);
  for (size_t i = 0; i < alphas.size(); ++i) image.pixels[i * 4 + 3] = static_cast<uint8_t>(alphas[i]);
  return image;
}

// Each transparent pixel among the eight neighbours costs 32: one gives 255 - 32 = 223, three give
// 255 - 96 = 159. The image is changed while it is scanned, so in {0, 32, 40} the 32 drops to 0
// and then costs the 40 another 32, leaving 8. An alpha of 20 stays, as subtracting 32 would go
// below zero.
TEST(ImageTreatments, SmoothEdgesLowersNeighboursOfTransparentPixels) {
  struct Case {
    const char* name;
    int32_t width;
    std::vector<int> before, after;
  } cases[] = {
      {"transparent centre", 3, {255, 255, 255, 255, 0, 255, 255, 255, 255},
       {223, 223, 223, 223, 0, 223, 223, 223, 223}},
      {"three transparent neighbours cost 96", 3, {0, 0, 0, 255, 255, 255, 255, 255, 255},
       {0, 0, 0, 191, 159, 191, 255, 255, 255}},
      {"a pixel lowered to 0 counts for later pixels", 3, {0, 32, 40}, {0, 0, 8}},
      {"below 32 is never lowered", 2, {0, 20}, {0, 20}},
  };
  for (const Case& c : cases) {
    TBitmap32 image = Alpha(c.before, c.width);
    SmoothEdges(image);
    EXPECT_EQ(Alphas(image), c.after) << c.name;
  }
}

TEST(ImageTreatments, RemoveBackgroundComparesColourOnly) {
  // Bottom-left pixel (0, 1) is the key colour (1, 2, 3).
  TBitmap32 image = Row({{1, 2, 3, 128}, {1, 2, 4, 255}, {1, 2, 3, 255}, {9, 9, 9, 255}}, 2);
  // The first pixel has the key colour with a different alpha and is removed too, while a
  // difference of 1 in red is enough to keep the second.
  RemoveBackground(image);
  EXPECT_EQ(Alphas(image), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(image.Pixel(0, 0)[2], 3);  // colour kept
}

TEST(ImageTreatments, FillTransparentColorsTakesLeftRightAboveBelow) {
  // 3 × 3: centre transparent; neighbours have distinct blues.
  auto make = [](bool left, bool right, bool above) {
    TBitmap32 image;
    image.Resize(3, 3);
    // A neighbour that is switched off keeps its blue but has alpha 0, so the test shows that
    // transparent neighbours are passed over.
    auto set = [&](int x, int y, uint8_t blue, uint8_t alpha) {
      image.Pixel(x, y)[0] = blue;
      image.Pixel(x, y)[3] = alpha;
    };
    set(0, 1, 10, left ? 255 : 0);
    set(2, 1, 20, right ? 255 : 0);
    set(1, 0, 30, above ? 255 : 0);
    set(1, 2, 40, 255);
    FillTransparentColors(image);
    const uint8_t* p = image.Pixel(1, 1);
    return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(make(true, true, true)[0], 10);
  EXPECT_EQ(make(false, true, true)[0], 20);
  EXPECT_EQ(make(false, false, true)[0], 30);
  EXPECT_EQ(make(false, false, false)[0], 40);
  // Only the colour is filled in; the pixel stays transparent.
  EXPECT_EQ(make(true, true, true)[3], 0);
}

// The old alpha is multiplied by the other image's brightness over 255: 255 x 85 / 255 = 85, and
// black gives 0. The other image's own alpha plays no part.
TEST(ImageTreatments, SetAlphaFromImageScalesByBrightness) {
  TBitmap32 image = Row({{0, 0, 0, 255}, {0, 0, 0, 200}, {0, 0, 0, 200}, {0, 0, 0, 77}});
  const TBitmap32 other = Row({{85, 85, 85, 0}, {255, 255, 255, 0}, {0, 0, 0, 255}});
  SetAlphaFromImage(image, other);
  EXPECT_EQ(Alphas(image), (std::vector<int>{85, 200, 0, 77}));  // the fourth pixel has no partner
}

TEST(ImageTreatments, ImageWithoutAlphaBecomesOpaque) {
  TBitmap32 none = Alpha({0, 0, 0}, 3);
  MakeOpaqueWithoutAlpha(none);
  EXPECT_EQ(Alphas(none), (std::vector<int>{255, 255, 255}));
  // A single alpha of 1 is enough to show that the image uses alpha, so nothing changes.
  TBitmap32 some = Alpha({0, 1, 0}, 3);
  MakeOpaqueWithoutAlpha(some);
  EXPECT_EQ(Alphas(some), (std::vector<int>{0, 1, 0}));
}

TEST(ImageTreatments, OrderIsRemoveSmoothFill) {
  // Key colour (5, 5, 5) left and right of a red pixel.
  TBitmap32 image = Row({{5, 5, 5, 255}, {0, 0, 255, 255}, {5, 5, 5, 255}});
  // Removal must come first, because it makes the transparent pixels that the other two steps look
  // for. The red pixel then has two such neighbours and drops to 255 - 64 = 191, and filling
  // copies its red outwards.
  ApplyImageTreatments(image, true, true);
  EXPECT_EQ(Alphas(image), (std::vector<int>{0, 191, 0}));
  EXPECT_EQ(image.Pixel(0, 0)[2], 255);  // filled from the red neighbour
  EXPECT_EQ(image.Pixel(2, 0)[2], 255);
}

TEST(ImageTreatments, EmptyImagesAreLeftAlone) {
  TBitmap32 flat;
  flat.height = 5;  // width 0: no bottom-left pixel to read
  RemoveBackground(flat);
  SmoothEdges(flat);
  FillTransparentColors(flat);
  MakeOpaqueWithoutAlpha(flat);
  SetAlphaFromImage(flat, Alpha({255}, 1));
  EXPECT_TRUE(flat.pixels.empty());
}

TEST(ImageTreatments, ScaleImageByNearestNeighbour) {
  const TBitmap32 two = Row({{1, 0, 0, 255}, {2, 0, 0, 255}});
  // Target column x reads source column x * 2 / 4, rounded down, which gives 0, 0, 1, 1.
  TBitmap32 four = ScaleImage(two, 4, 1);
  ASSERT_EQ(four.width, 4);
  EXPECT_EQ((std::vector<int>{four.Pixel(0, 0)[0], four.Pixel(1, 0)[0], four.Pixel(2, 0)[0], four.Pixel(3, 0)[0]}),
            (std::vector<int>{1, 1, 2, 2}));
  TBitmap32 one = ScaleImage(two, 1, 3);
  EXPECT_EQ(one.height, 3);
  EXPECT_EQ(one.Pixel(0, 2)[0], 1);
}

}  // namespace
}  // namespace ludora
