// Sprites, surfaces and saved screens on the real device: texel-exact
// placement, mirroring, scaling, rotation, render targets and read-backs.
#include <filesystem>
#include <fstream>

#include "base/png.h"
#include "graphics_harness.h"
#include "script/instance.h"

namespace ludora::test {
namespace {

// The tests here draw through Call, by the names of the built-ins, then compare single pixels or
// whole blocks with exact expected values. Gradient sprites go through ShowsTexels, which checks
// which texel landed on which pixel; flat colours are compared as numbers with red in the lowest
// byte, so 255 is red and 16711680 is blue. Tests that draw several times clear the device in
// between, so that an earlier picture cannot satisfy a later check. Refused calls are checked by
// their return value or by LastError.
constexpr double kWhite = 16777215;

using Images = GraphicsTest;

// The texel each pixel of a w × h block at (x, y) shows, or a mismatch.
::testing::AssertionResult ShowsTexels(Images& t, int x, int y, int w, int h,
                                       const std::function<std::pair<int, int>(int, int)>& texel_at) {
  // Stops at the first mismatch. texel_at receives positions relative to the block, not to the
  // screen, so a mapping such as {3 - i, j} holds wherever the block lies.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const auto [tx, ty] = texel_at(i, j);
      const uint32_t want = GraphicsTest::Texel(tx, ty), got = t.Pixel(x + i, y + j);
      if (got != want) {
        return ::testing::AssertionFailure() << "pixel (" << x + i << "," << y + j << ") is " << got
                                             << ", texel (" << tx << "," << ty << ") is " << want;
      }
    }
  return ::testing::AssertionSuccess();
}

TEST_F(Images, ASpriteLandsTexelForPixelAtItsOriginWithAndWithoutInterpolation) {
  // With origin (2, 2) and drawing position (10, 10) the image covers 8 to 11 on both axes, so
  // columns 7 and 12 must stay background. Blending between texels would show up there or inside
  // the block.
  const int spr = AddGradientSprite(4, 4, 2, 2);
  for (double interpolate : {0.0, 1.0}) {
    device->Clear(0, 1);
    Call("texture_set_interpolation", {interpolate});
    Call("draw_sprite", {double(spr), 0.0, 10.0, 10.0});
    EXPECT_TRUE(ShowsTexels(*this, 8, 8, 4, 4, [](int i, int j) { return std::pair{i, j}; })) << interpolate;
    EXPECT_EQ(Pixel(7, 8), 0u);
    EXPECT_EQ(Pixel(12, 8), 0u);
  }
}

TEST_F(Images, MirroredScaledAndRotatedSprites) {
  const int spr = AddGradientSprite(4, 4, 0, 0);
  Call("draw_sprite_ext", {double(spr), 0.0, 10.0, 10.0, -1.0, 1.0, 0.0, kWhite, 1.0});
  // Mirroring is about the origin: the image's edges at -0.5 and 3.5 become 0.5 and -3.5, so
  // around x = 10 it covers pixels 7 to 10, not 6 to 9.
  EXPECT_TRUE(ShowsTexels(*this, 7, 10, 4, 4, [](int i, int j) { return std::pair{3 - i, j}; }));

  device->Clear(0, 1);
  // The half-pixel shift comes before the scaling, so a doubled image
  // starts one pixel early: it covers 0..6 (and -1), not 0..7.
  Call("draw_sprite_stretched", {double(spr), 0.0, 0.0, 0.0, 8.0, 8.0});
  EXPECT_EQ(Pixel(0, 0), Texel(0, 0));
  // Pixel 6 lies 7 units from the left edge at -1; halved, that is 3.5, inside texel 3.
  EXPECT_EQ(Pixel(6, 6), Texel(3, 3));
  EXPECT_EQ(Pixel(7, 7), 0u);

  // 90° counter-clockwise about the origin: texel column 0 becomes the
  // bottom row, which keeps the origin's pixel row.
  device->Clear(0, 1);
  Call("draw_sprite_ext", {double(spr), 0.0, 20.0, 20.0, 1.0, 1.0, 90.0, kWhite, 1.0});
  EXPECT_TRUE(ShowsTexels(*this, 20, 17, 4, 4, [](int i, int j) { return std::pair{3 - j, i}; }));
}

TEST_F(Images, SubimagesFollowTheCallersImageIndex) {
  const int spr = AddGradientSprite(2, 2, 0, 0);
  CSprite& sprite = *game.res.sprites.Get(spr);
  // Image k is filled with red 100 * k, so the colour read back tells which subimage was drawn.
  // Image 0 remains the gradient.
  for (int k = 1; k < 3; ++k) {
    TBitmap32 image;
    image.Resize(2, 2);
    for (size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i + 2] = uint8_t(100 * k), image.pixels[i + 3] = 255;
    sprite.images.push_back(image);
  }
  RenewSpriteTextures(game, spr);
  CInstance instance;
  self = &instance;
  // The fraction is dropped, so 2.7 picks image 2, and -1 wraps round the three images to image 2
  // as well.
  for (auto [index, red] : {std::pair{2.7, 200u}, std::pair{-1.0, 200u}, std::pair{1.2, 100u}}) {
    instance.image_index = index;
    Call("draw_sprite_stretched", {double(spr), -1.0, 0.0, 0.0, 2.0, 2.0});
    EXPECT_EQ(Pixel(0, 0), red) << index;
  }
  // The instance is local to this test, so self must not keep pointing at it.
  self = nullptr;
  Call("draw_sprite", {99.0, 0.0, 0.0, 0.0});
  EXPECT_EQ(LastError(), "Trying to draw non-existing sprite.");
}

TEST_F(Images, ASurfaceLargerThanAnyTextureIsRefused) {
  // Past 2^30 no power of two fits in an int: refused at once, not rounded forever.
  EXPECT_EQ(Call("surface_create", {1073741825.0, 1.0}).Real(), -1);
  EXPECT_EQ(Call("surface_create", {1.0, 2147483647.0}).Real(), -1);
}

TEST_F(Images, ASurfaceIsDrawnIntoThenOntoTheScreenTheRightWayUp) {
  const double s = Call("surface_create", {16.0, 8.0}).Real();
  ASSERT_GE(s, 0);
  EXPECT_EQ(Call("surface_set_target", {s}).Real(), 1);
  // Setting the target that is already current must succeed too.
  EXPECT_EQ(Call("surface_set_target", {s}).Real(), 1);
  Call("draw_clear_alpha", {16711680.0, 0.5});
  Call("draw_set_color", {255.0});
  Call("draw_point", {1.0, 0.0});
  EXPECT_EQ(Call("surface_getpixel", {s, 1.0, 0.0}).Real(), 255);
  Call("surface_reset_target");
  Call("draw_clear", {0.0});
  EXPECT_EQ(Call("surface_getpixel", {s, 2.0, 0.0}).Real(), 16711680);
  // The surface was cleared with alpha 0.5, so ordinary alpha blending would darken its colour on
  // the screen; a plain copy keeps the exact values.
  Call("draw_set_blend_mode_ext", {2.0, 1.0});  // copy: one, zero
  Call("draw_surface", {s, 30.0, 30.0});
  // The point drawn in the surface's top row must come out in row 30; an upside-down copy would
  // put it in row 37.
  EXPECT_EQ(Pixel(31, 30), 255u);
  EXPECT_EQ(Pixel(30, 30), 16711680u);
  EXPECT_EQ(Pixel(45, 37), 16711680u);
  EXPECT_EQ(Pixel(46, 37), 0u);
  // Both sides of the 16 × 8 surface are already powers of two, so the image fills its texture and
  // the used fraction is 1.
  EXPECT_EQ(Call("texture_get_width", {Call("surface_get_texture", {s})}).Real(), 1.0);

  Call("surface_get_width", {99.0});
  EXPECT_EQ(LastError(), "Trying to use non-existing surface.");
  Call("display_set_size", {1.0, 1.0});
  // A surface does not outlive a change of display size, so its old index must no longer count as
  // existing.
  EXPECT_EQ(Call("surface_exists", {s}).Real(), 0);
}

TEST_F(Images, TexturesArePowerOfTwoSized) {
  CBackground& back = game.res.backgrounds.Add("back");
  back.image.Resize(33, 20);
  RenewBackgroundTexture(game, 0);
  const RValue tex = Call("background_get_texture", {0.0});
  EXPECT_EQ(Call("texture_exists", {tex}).Real(), 1);
  // The width is the used fraction of the texture: 33 pixels need a texture 64 wide, and 33 / 64 =
  // 0.515625. Likewise 20 / 32 = 0.625 for the height.
  EXPECT_EQ(Call("texture_get_width", {tex}).Real(), 0.515625);
  EXPECT_EQ(Call("texture_get_height", {tex}).Real(), 0.625);
  EXPECT_EQ(Call("texture_get_width", {-1.0}).Real(), 1);
  EXPECT_EQ(Call("texture_exists", {-1.0}).Real(), 0);
}

TEST_F(Images, SavedScreensDecodeToTheSamePixels) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("ludora_screen_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const int spr = AddGradientSprite(4, 4, 0, 0);
  Call("draw_sprite", {double(spr), 0.0, 1.0, 2.0});
  // The upper-case extension checks that the choice of format ignores case.
  const std::string png = (dir / "shot.PNG").string(), bmp = (dir / "shot.bmp").string();
  Call("screen_save_part", {S(png), 0.0, 0.0, 8.0, 8.0});
  Call("screen_save", {S(bmp)});
  auto saved = LoadImageFile(png);
  ASSERT_TRUE(saved);
  auto direct = device->ReadPixels(kNoTexture, 0, 0, 8, 8);
  EXPECT_EQ(*saved, *direct);
  std::ifstream bmp_file(bmp, std::ios::binary);
  char magic[2] = {};
  bmp_file.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "BM");
  Call("screen_save", {S("")});
  EXPECT_EQ(LastError(), "Trying to save screen to empty image file name.");
  // Refused in secure mode, and said so rather than silently.
  game.runtime.secure_mode = true;
  // A parent path, a subdirectory and an absolute path are each refused, the last being one that
  // was written successfully before secure mode was turned on.
  for (const std::string& name : {std::string("../escaped.png"), std::string("sub/x.png"), png}) {
    Call("screen_save", {S(name)});
    EXPECT_EQ(LastError(), "In secure mode you cannot write file " + name);
  }
  EXPECT_EQ(Call("sprite_save", {double(spr), 0.0, S(png)}).Real(), 0);
  EXPECT_EQ(LastError(), "In secure mode you cannot write file " + png);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ludora::test
