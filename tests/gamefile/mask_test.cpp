/*
 * Checks how collision masks are made from image alpha, merged, and gathered into a sprite's masks
 * and box. Images are drawn as rows of characters, turned into a mask by MaskFromImage, MergeMask
 * or CreateSpriteMasks, and turned back into rows for comparison, so expected shapes can be read
 * off the page. Boxes are left, top, right, bottom with the right and bottom edges included.
 */
#include "gamefile/mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludora {
namespace {

// An image from rows of characters: '#' alpha 255, '+' alpha 10, '.' alpha 0.
TBitmap32 Image(const std::vector<std::string>& rows) {
  // Sets only the alpha byte. The first row gives the width, so there must be at least one row and
  // the others must be as long.
  TBitmap32 image;
  image.Resize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      image.Pixel(x, y)[3] = rows[y][x] == '#' ? 255 : rows[y][x] == '+' ? 10 : 0;
  return image;
}

// Asks Solid for each pixel instead of reading bits, so the comparison does not depend on how the
// mask stores them.
std::vector<std::string> Rows(const TMask& mask) {
  std::vector<std::string> rows(static_cast<size_t>(mask.height), std::string(mask.width, '.'));
  for (int32_t y = 0; y < mask.height; ++y)
    for (int32_t x = 0; x < mask.width; ++x)
      if (mask.Solid(x, y)) rows[y][x] = '#';
  return rows;
}

// Box modes are 0 automatic, 1 whole image and 2 manual; shapes are 0 precise, 1 rectangle, 2
// ellipse and 3 diamond.
MaskOptions Options(int box_mode, int shape, int tolerance = 0, Rect manual = {}) {
  MaskOptions o;
  o.box_mode = box_mode;
  o.shape = shape;
  o.tolerance = tolerance;
  o.manual = manual;
  return o;
}

TEST(Mask, ShapesAndBoxModes) {
  const TBitmap32 blob = Image({"....", ".#+.", "...."});
  const TBitmap32 clear5x5 = Image({".....", ".....", ".....", ".....", "....."});
  struct Case {
    const char* name;
    // The ellipse case binds a temporary image here. Brace initialisation of an aggregate keeps it
    // alive as long as the array; a constructor for Case would leave this reference dangling.
    const TBitmap32& image;
    MaskOptions options;
    Rect box;
    std::vector<std::string> rows;
  } cases[] = {
      {"precise, automatic box", blob, Options(0, 0), {1, 1, 2, 1}, {"....", ".##.", "...."}},
      {"tolerance drops faint pixels", blob, Options(0, 0, 10), {1, 1, 1, 1}, {"....", ".#..", "...."}},
      {"rectangle over the whole image", blob, Options(1, 1), {0, 0, 3, 2}, {"####", "####", "####"}},
      {"ellipse over the whole image", Image({".....", ".....", "....."}), Options(1, 2), {0, 0, 4, 2},
       {".###.", "#####", ".###."}},
      {"diamond over the whole image", clear5x5, Options(1, 3), {0, 0, 4, 4},
       {"..#..", ".###.", "#####", ".###.", "..#.."}},
      {"ellipse one pixel wide sets the centre column", clear5x5, Options(2, 2, 0, {2, 0, 2, 4}),
       {2, 0, 2, 4}, {"..#..", "..#..", "..#..", "..#..", "..#.."}},
      {"manual box is clipped to the image", blob, Options(2, 1, 0, {-5, 1, 10, 9}), {0, 1, 3, 2},
       {"....", "####", "####"}},
      {"precise inside a manual box only", blob, Options(2, 0, 0, {2, 0, 3, 2}), {2, 0, 3, 2},
       {"....", "..#.", "...."}},
      {"transparent image gets an empty box", clear5x5, Options(0, 0), {4, 4, 0, 0},
       {".....", ".....", ".....", ".....", "....."}},
  };
  // Two cases traced: a manual box from -5, 1 to 10, 9 on the 4 × 3 image is cut to 0, 1, 3, 2,
  // and tolerance 10 drops the pixel of alpha 10, because alpha must exceed the tolerance to
  // count.
  for (const Case& c : cases) {
    TMask mask = MaskFromImage(c.image, c.options);
    EXPECT_EQ(mask.width, c.image.width) << c.name;
    EXPECT_EQ(mask.box, c.box) << c.name;
    EXPECT_EQ(Rows(mask), c.rows) << c.name;
  }
}

TEST(Mask, ImageWithoutPixelsGivesEmptyMask) {
  TBitmap32 zero_width;
  // A height without a width must not survive into the mask, which has to equal a default one.
  zero_width.height = 4;
  for (const TBitmap32& image : {TBitmap32{}, zero_width}) {
    TMask mask = MaskFromImage(image, Options(1, 1));
    EXPECT_EQ(mask, TMask{});
  }
}

TEST(Mask, MergeUnitesBitsAndBoxes) {
  TMask mask = MaskFromImage(Image({"#...", "....", "...."}), Options(0, 0));
  MergeMask(mask, Image({"....", "....", "..#."}), Options(0, 0));
  EXPECT_EQ(mask.box, (Rect{0, 0, 2, 2}));
  EXPECT_EQ(Rows(mask), (std::vector<std::string>{"#...", "....", "..#."}));

  // With a rectangle the merge fills the united box, so seven pixels solid in neither image become
  // solid.
  TMask rect = MaskFromImage(Image({"#...", "....", "...."}), Options(0, 1));
  MergeMask(rect, Image({"....", "....", "..#."}), Options(0, 1));
  EXPECT_EQ(Rows(rect), (std::vector<std::string>{"###.", "###.", "###."}));
}

TEST(Mask, MergeWithLargerImageStaysInsideTheMask) {
  // The second image's pixel (3, 2) lies outside the 2 × 2 mask. The box may grow past the mask,
  // but drawing the shape must stay within its four bits.
  TMask mask = MaskFromImage(Image({"#.", ".."}), Options(0, 2));
  MergeMask(mask, Image({"....", "....", "...#"}), Options(0, 2));
  EXPECT_EQ(mask.box, (Rect{0, 0, 3, 2}));  // the united box, not clipped
  EXPECT_EQ(mask.width, 2);
  EXPECT_EQ(mask.bits.size(), 4u);
}

TEST(Mask, SeparateAndMergedSpriteBoxes) {
  CSprite sprite;
  sprite.images = {Image({"#....", ".....", "....."}), Image({".....", ".....", "...#."})};
  CreateSpriteMasks(sprite, true, Options(0, 0));
  ASSERT_EQ(sprite.masks.size(), 2u);
  EXPECT_EQ(sprite.masks[0].box, (Rect{0, 0, 0, 0}));
  EXPECT_EQ(sprite.masks[1].box, (Rect{3, 2, 3, 2}));
  EXPECT_EQ(sprite.box, (Rect{0, 0, 3, 2}));
  EXPECT_TRUE(sprite.separate_masks);

  // Runs again on the same sprite: the two old masks must be replaced by one, not added to.
  CreateSpriteMasks(sprite, false, Options(0, 0));
  ASSERT_EQ(sprite.masks.size(), 1u);
  EXPECT_EQ(sprite.box, (Rect{0, 0, 3, 2}));
  EXPECT_TRUE(sprite.masks[0].Solid(0, 0) && sprite.masks[0].Solid(3, 2));
  EXPECT_EQ(SpriteBoxFromMasks(sprite), sprite.box);
}

TEST(Mask, TransparentSeparateSpriteStartsFromTheEmptyBox) {
  CSprite sprite;
  // A box started at 0, 0, 0, 0 would claim pixel (0, 0); the union has to start from the empty
  // box, whose left exceeds its right.
  sprite.images = {Image({"...", "..."}), Image({"...", "..."})};
  CreateSpriteMasks(sprite, true, Options(0, 0));
  EXPECT_EQ(sprite.box, (Rect{2, 1, 0, 0}));
}

TEST(Mask, TransparentOnePixelImageHasAnEmptyBoxLikeLargerOnes) {
  // For one pixel, width - 1 and 0 are equal, so the usual empty box would look like a solid
  // pixel. It needs a box of its own with left beyond right.
  for (int shape : {0, 1, 2, 3}) {
    TMask clear = MaskFromImage(Image({"."}), Options(0, shape));
    EXPECT_GT(clear.box.left, clear.box.right) << shape;
    EXPECT_FALSE(clear.Solid(0, 0)) << shape;
    TMask solid = MaskFromImage(Image({"#"}), Options(0, shape));
    EXPECT_EQ(solid.box, (Rect{0, 0, 0, 0})) << shape;
    EXPECT_TRUE(solid.Solid(0, 0)) << shape;
  }
  CSprite sprite;
  sprite.images = {Image({"."}), Image({"."})};
  CreateSpriteMasks(sprite, true, Options(0, 1));
  EXPECT_GT(sprite.box.left, sprite.box.right);
  EXPECT_EQ(EmptyBox(3, 2), (Rect{2, 1, 0, 0}));
  // Left equals right here, but top 1 lies below bottom 0, so the box is still empty.
  EXPECT_EQ(EmptyBox(1, 2), (Rect{0, 1, 0, 0}));
}

TEST(Mask, MergeRecomputesEllipseAndDiamondOverTheUnitedBox) {
  // The shape is drawn afresh, not added to the old bits: both corners were solid in the images,
  // yet come out clear.
  TMask ellipse = MaskFromImage(Image({"#....", ".....", "....."}), Options(0, 2));
  MergeMask(ellipse, Image({".....", ".....", "....#"}), Options(0, 2));
  EXPECT_EQ(ellipse.box, (Rect{0, 0, 4, 2}));
  EXPECT_EQ(Rows(ellipse), (std::vector<std::string>{".###.", "#####", ".###."}));

  TMask diamond = MaskFromImage(Image({"#....", ".....", ".....", ".....", "....."}), Options(0, 3));
  MergeMask(diamond, Image({".....", ".....", ".....", ".....", "....#"}), Options(0, 3));
  EXPECT_EQ(Rows(diamond), (std::vector<std::string>{"..#..", ".###.", "#####", ".###.", "..#.."}));
}

TEST(Mask, ToleranceAppliesToEveryImageOfTheSprite) {
  CSprite sprite;
  // At tolerance 10 only the '#' at (1, 0) counts; at 9 the three '+' pixels join it and widen the
  // box to the whole image.
  sprite.images = {Image({"+#.", "..."}), Image({"...", "+.+"})};
  CreateSpriteMasks(sprite, false, Options(0, 0, 10));
  EXPECT_EQ(sprite.box, (Rect{1, 0, 1, 0}));
  CreateSpriteMasks(sprite, false, Options(0, 0, 9));
  EXPECT_EQ(sprite.box, (Rect{0, 0, 2, 1}));
  EXPECT_EQ(Rows(sprite.masks[0]), (std::vector<std::string>{"##.", "#.#"}));
}

TEST(Mask, SpriteWithoutImagesHasNoMasks) {
  CSprite sprite;
  // Stale masks and a stale box show that they are cleared, not merely left unset.
  sprite.masks.resize(3);
  sprite.box = {1, 2, 3, 4};
  CreateSpriteMasks(sprite, true, Options(0, 0));
  EXPECT_TRUE(sprite.masks.empty());
  EXPECT_EQ(sprite.box, Rect{});
}

}  // namespace
}  // namespace ludora
