/*
 * Exercises the resource layer from picture file to texture: cutting strips into sprite images,
 * editing images and masks, handling backgrounds, table slots and the textures tied to them. The
 * file tests write a PNG into a scratch directory and load it back, while the image tests build
 * sprites from rows of characters. Within a test the steps build on each other, so indexes, image
 * counts and alpha values expected late depend on the calls before them. Several cases pass the
 * target itself as the source, or give input that must be refused without changing the target.
 */
#include "resources/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/png.h"
#include "resources/background.h"
#include "resources/image_resources.h"
#include "resources/resource_tables.h"
#include "resources/resources_state.h"
#include "resources/resources_support.h"
#include "shell/context.h"
#include "support/test_support.h"

namespace ludora {
namespace {

using test::Image;
using test::Sprite;

// A strip of `count` frames of 2 × 2, each with its own bottom-left key
// colour (blue = 10 × frame) and one pixel of another colour at (1, 0).
TBitmap32 Strip(int count) {
  TBitmap32 image;
  image.Resize(2 * count, 2);
  for (int f = 0; f < count; ++f) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        uint8_t* p = image.Pixel(2 * f + x, y);
        // The key colours are 0, 10, 20 and so on, so they differ from the odd pixel's 200 as long
        // as count stays at 20 or below; frame 20 would have 200 as its own key.
        p[0] = static_cast<uint8_t>(x == 1 && y == 0 ? 200 : 10 * f);
        // Opaque throughout, so a transparent pixel after loading can come only from removal of
        // the key colour.
        p[3] = 255;
      }
    }
  }
  return image;
}

TEST(SpriteFile, StripsBecomeSubimagesWithTheirOwnKeyColour) {
  test::ScratchDir dir("sprite_file");
  ASSERT_TRUE(SavePng(Strip(3), (dir / "strip.png").string()));
  CSprite sprite;
  ASSERT_TRUE(LoadSpriteFromFile(sprite, (dir / "strip.png").string(), 3, true, false, 1, 0));
  ASSERT_EQ(sprite.images.size(), 3u);
  for (const TBitmap32& frame : sprite.images) {
    EXPECT_EQ(frame.width, 2);
    EXPECT_EQ(frame.Pixel(0, 1)[3], 0);    // its key colour removed
    EXPECT_EQ(frame.Pixel(1, 0)[3], 255);  // the other colour kept
  }
  EXPECT_EQ(sprite.origin_x, 1);
  ASSERT_EQ(sprite.masks.size(), 1u);
  // Pixel (1, 0) is the sole opaque one in each frame, and the box includes its right and bottom
  // edges, so a single pixel gives equal corners.
  EXPECT_EQ(sprite.box, (Rect{1, 0, 1, 0}));
}

TEST(SpriteFile, StripCountIsBoundedByTheWidth) {
  test::ScratchDir dir("sprite_count");
  ASSERT_TRUE(SavePng(Strip(3), (dir / "strip.png").string()));
  // The strip is 6 wide. Counts below 1 give one image of the full width, 4 gives 6 / 4 = 1 column
  // per image with two columns left over, and a million is cut down to 6 images of one column.
  for (auto [count, images, width] : {std::tuple{0, 1u, 6}, {-5, 1u, 6}, {4, 4u, 1}, {1000000, 6u, 1}}) {
    CSprite sprite;
    ASSERT_TRUE(LoadSpriteFromFile(sprite, (dir / "strip.png").string(), count, false, false, 0, 0)) << count;
    EXPECT_EQ(sprite.images.size(), images) << count;
    EXPECT_EQ(SpriteWidth(sprite), width) << count;
  }
}

TEST(SpriteFile, FailureLeavesTheSpriteAsItWas) {
  test::ScratchDir dir("sprite_missing");
  test::WriteFileText(dir / "bad.png", "not a picture");
  CSprite sprite = Sprite({{"#"}});
  // The sprite starts with an image and masks, so a load that cleared or half filled it before
  // failing would show up in the comparison.
  const CSprite before = sprite;
  EXPECT_FALSE(LoadSpriteFromFile(sprite, (dir / "missing.png").string(), 1, false, false, 0, 0));
  EXPECT_FALSE(LoadSpriteFromFile(sprite, (dir / "bad.png").string(), 1, false, false, 0, 0));
  EXPECT_EQ(sprite, before);
}

TEST(SpriteFile, ImageWithoutAlphaIsOpaque) {
  test::ScratchDir dir("sprite_alpha");
  TBitmap32 clear;
  clear.Resize(2, 2);  // every alpha 0
  ASSERT_TRUE(SavePng(clear, (dir / "clear.png").string()));
  CSprite sprite;
  ASSERT_TRUE(LoadSpriteFromFile(sprite, (dir / "clear.png").string(), 1, false, false, 0, 0));
  // A picture whose alpha is 0 everywhere counts as having no alpha, so it becomes opaque instead
  // of invisible, and the box then covers all of it.
  EXPECT_EQ(sprite.images[0].Pixel(1, 1)[3], 255);
  EXPECT_EQ(sprite.box, (Rect{0, 0, 1, 1}));
}

// Strips are cut while the file is decoded: each must be the matching
// crop of the picture, and the columns past the last strip still decide
// whether the picture has any alpha at all.
TEST(SpriteFile, StripsAreCropsAndLeftoverColumnsCountForAlpha) {
  test::ScratchDir dir("sprite_crops");
  TBitmap32 picture;
  picture.Resize(7, 3);  // three strips of 2, column 6 left over
  // Multiplying by 37 modulo 256 gives no repeats within these 84 bytes, so a crop taken from the
  // wrong column or row cannot match by chance.
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint8_t(i % 4 == 3 ? 0 : i * 37);
  for (uint8_t leftover_alpha : {uint8_t(0), uint8_t(9)}) {
    // Column 6 belongs to no strip. With 0 there the whole picture lacks alpha and the frames turn
    // opaque; with 9 the picture has alpha, so the frames keep their own zeros.
    picture.Pixel(6, 1)[3] = leftover_alpha;
    ASSERT_TRUE(SavePng(picture, (dir / "p.png").string()));
    CSprite sprite;
    ASSERT_TRUE(LoadSpriteFromFile(sprite, (dir / "p.png").string(), 3, false, false, 0, 0));
    ASSERT_EQ(sprite.images.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(sprite.images[i].width, 2);
      ASSERT_EQ(sprite.images[i].height, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) {
          const uint8_t* want = picture.Pixel(2 * i + x, y);
          const uint8_t* got = sprite.images[i].Pixel(x, y);
          EXPECT_TRUE(std::equal(want, want + 3, got)) << i << " at " << x << "," << y;
          EXPECT_EQ(got[3], leftover_alpha == 0 ? 255 : 0) << i << " at " << x << "," << y;
        }
    }
  }
}

TEST(SpriteImages, AddAndMergeScaleToTheSpriteSize) {
  CSprite sprite = Sprite({{"##", "##"}});
  AddSpriteImage(sprite, Image({"#...", "....", "....", "...."}), false, false);
  ASSERT_EQ(sprite.images.size(), 2u);
  EXPECT_EQ(sprite.images[1].width, 2);
  EXPECT_EQ(sprite.images[1].Pixel(0, 0)[3], 255);
  EXPECT_EQ(sprite.images[1].Pixel(1, 1)[3], 0);

  // The source grows while it is being appended to, so the merge must take just the two images
  // present at the start.
  MergeSprites(sprite, sprite);  // with itself: doubles the images
  EXPECT_EQ(sprite.images.size(), 4u);
  EXPECT_EQ(sprite.masks.size(), 1u);

  CSprite empty;
  AddSpriteImage(empty, Image({"#..", "..."}), false, false);  // keeps its own size
  EXPECT_EQ(SpriteWidth(empty), 3);
  EXPECT_EQ(SpriteHeight(empty), 2);
}

TEST(SpriteImages, AddKeepsTheSeparateMasksFlag) {
  CSprite sprite = Sprite({{"#."}}, 0, 0, true);
  AddSpriteImage(sprite, Image({".#"}), false, false);
  EXPECT_TRUE(sprite.separate_masks);
  EXPECT_EQ(sprite.masks.size(), 2u);
}

TEST(SpriteImages, SetAlphaFromSpriteCyclesImagesAndKeepsMasks) {
  CSprite sprite = Sprite({{"##"}, {"##"}, {"##"}});
  // Image 1 ends up fully transparent below, so masks rebuilt from the images would differ from
  // this copy.
  const std::vector<TMask> masks = sprite.masks;
  CSprite other;
  TBitmap32 dark = Image({"##"}), light = Image({"##"});
  for (int x = 0; x < 2; ++x) std::fill_n(light.Pixel(x, 0), 3, 255);  // white; dark stays black
  other.images = {light, dark};
  SetAlphaFromSprite(sprite, other);
  EXPECT_EQ(sprite.images[0].Pixel(0, 0)[3], 255);
  EXPECT_EQ(sprite.images[1].Pixel(0, 0)[3], 0);
  EXPECT_EQ(sprite.images[2].Pixel(0, 0)[3], 255);  // image 2 takes image 0
  EXPECT_EQ(sprite.masks, masks);
  // With no images in the source there is nothing to cycle through, and the alpha must stay as it
  // is.
  SetAlphaFromSprite(sprite, CSprite{});  // nothing to take from
  EXPECT_EQ(sprite.images[0].Pixel(0, 0)[3], 255);
}

TEST(SpriteImages, CreateFromImageReplacesEverything) {
  CSprite sprite = Sprite({{"##"}, {"##"}}, 5, 5, true);
  // The source image lives inside the sprite being replaced, so its pixels must outlast the
  // clearing of the old images.
  CreateSpriteFromImage(sprite, sprite.images[1], 1, 2, false, false);
  EXPECT_EQ(sprite.images.size(), 1u);
  EXPECT_EQ(sprite.origin_x, 1);
  EXPECT_EQ(sprite.origin_y, 2);
  EXPECT_FALSE(sprite.separate_masks);
}

TEST(Background, ColourAndFileAndAlpha) {
  CBackground b;
  ASSERT_TRUE(CreateBackgroundColor(b, 2, 1, 0x0000FF));  // red
  // Pixels are stored blue, green, red, alpha, while the colour number holds red in its low byte,
  // so 0x0000FF lands in byte 2.
  EXPECT_EQ(b.image.Pixel(1, 0)[2], 255);
  EXPECT_EQ(b.image.Pixel(1, 0)[0], 0);
  EXPECT_EQ(b.image.Pixel(1, 0)[3], 255);
  EXPECT_FALSE(CreateBackgroundColor(b, -1, 1, 0));
  // 2^20 × 2^20 is 2^40 pixels, more than 32 bits can count; the refusal must leave the earlier 2
  // × 1 image in place.
  EXPECT_FALSE(CreateBackgroundColor(b, 1 << 20, 1 << 20, 0));
  EXPECT_EQ(b.image.width, 2);
  SetAlphaFromBackground(b, b);  // red: 255 × 255 / 765
  EXPECT_EQ(b.image.Pixel(0, 0)[3], 85);
  EXPECT_FALSE(LoadBackgroundFromFile(b, "/nonexistent/x.png", false, false));
  EXPECT_EQ(b.image.width, 2);
}

TEST(ResourceTable, NamesLookUpAndSlots) {
  ResourceTable<CSprite> table;
  table.Add("spr_a");
  table.Add("spr_b");
  EXPECT_EQ(ResourceName(table, 1), "spr_b");
  EXPECT_EQ(ResourceName(table, 2), "<undefined>");
  EXPECT_EQ(FindResource(table, "spr_b"), 1);
  EXPECT_EQ(FindResource(table, "SPR_B"), -1);

  EXPECT_TRUE(DeleteResource(table, 1));
  EXPECT_FALSE(DeleteResource(table, 1));
  EXPECT_EQ(FindResource(table, "spr_b"), -1);
  EXPECT_EQ(ResourceName(table, 1), "<undefined>");

  // A deleted slot is not reused: index 1 stays empty and the new resource goes to the end, which
  // keeps existing indexes stable. The index also completes the generated name.
  EXPECT_EQ(NewResource(table, kNewSpritePrefix), 2);
  EXPECT_EQ(table.names[2], "__newsprite2");

  table.Get(0)->origin_x = 7;
  EXPECT_EQ(DuplicateResource(table, 0, kNewSpritePrefix), 3);
  EXPECT_EQ(table.Get(3)->origin_x, 7);
  // Slot 1 is within the table but empty, so there is nothing to copy.
  EXPECT_EQ(DuplicateResource(table, 1, kNewSpritePrefix), -1);

  EXPECT_TRUE(AssignResource(table, 1, 0));  // fills the emptied slot
  EXPECT_EQ(table.Get(1)->origin_x, 7);
  EXPECT_TRUE(AssignResource(table, 0, 0));  // onto itself: unchanged
  EXPECT_EQ(table.Get(0)->origin_x, 7);
  EXPECT_FALSE(AssignResource(table, 9, 0));
  EXPECT_FALSE(AssignResource(table, 0, 9));
}

TEST(ImageResources, TexturesFollowTheImages) {
  GameContext game;
  CSprite& s = game.res.sprites.Add("spr");
  s = Sprite({{"#"}, {"#"}});
  game.res.backgrounds.Add("bg");
  CreateAllTextures(game);
  EXPECT_EQ(SpriteRuntimeOf(game, 0).textures.size(), 2u);
  EXPECT_NE(BackgroundTextureOf(game, 0), kNoTexture);

  const int copy = DuplicateSprite(game, 0);
  EXPECT_EQ(game.res.sprites.names[copy], "__newsprite1");
  EXPECT_EQ(SpriteRuntimeOf(game, copy).textures.size(), 2u);
  // Deleting the original drops its textures, yet the copy must remain usable, since it is the
  // source of the assignment that refills slot 0.
  EXPECT_TRUE(DeleteSprite(game, 0));
  EXPECT_TRUE(SpriteRuntimeOf(game, 0).textures.empty());
  EXPECT_TRUE(AssignSprite(game, 0, copy));
  EXPECT_EQ(SpriteRuntimeOf(game, 0).textures.size(), 2u);
  EXPECT_FALSE(DeleteBackground(game, 3));
  FreeAllTextures(game);
  EXPECT_EQ(BackgroundTextureOf(game, 0), kNoTexture);
}

}  // namespace
}  // namespace ludora
