// The game's own images share texture pages once the device starts; games
// must not see it: every image draws its own texels, filtering never takes
// in a neighbour's, texture sizes and textured primitives stay as with a
// texture per image, and images made at run time draw beside them.
#include "graphics_harness.h"

namespace ludora::test {
namespace {

constexpr double kWhite = 16777215;

// Texel (x, y) of image `k`: red and green tell the texel, blue the image.
uint32_t Marked(int k, int x, int y) { return uint32_t(x * 60 + 10) | (uint32_t(y * 60 + 10) << 8) | (uint32_t(k * 8 + 7) << 16); }

TBitmap32 MarkedImage(int k, int w, int h) {
  TBitmap32 image;
  image.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = Marked(k, x, y);
      uint8_t* p = image.Pixel(x, y);
      p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
    }
  return image;
}

class Atlas : public GraphicsTest {
 protected:
  // Sprites 0..kSmall-1 are small marked images, then kLarge large solid
  // ones that fill more than one page, and one marked background: all made
  // as at the start of a game.
  static constexpr int kSmall = 12, kLarge = 18, kLargeSize = 500;
  void SetUp() override {
    GraphicsTest::SetUp();
    if (IsSkipped()) return;
    for (int k = 0; k < kSmall; ++k) {
      CSprite& s = game.res.sprites.Add("small" + std::to_string(k));
      s.images.push_back(MarkedImage(k, 3, 2));
    }
    for (int k = 0; k < kLarge; ++k) {
      CSprite& s = game.res.sprites.Add("large" + std::to_string(k));
      s.images.push_back(SolidImage(kLargeSize, kLargeSize, LargeColor(k)));
    }
    CBackground& back = game.res.backgrounds.Add("tile");
    back.image = MarkedImage(20, 3, 2);
    FreeAllTextures(game);
    CreateAllTextures(game);
  }
  static uint32_t LargeColor(int k) { return uint32_t(0x203040 + k * 0x070605); }
};

TEST_F(Atlas, EveryImageDrawsItsOwnTexelsWithAndWithoutInterpolation) {
  for (double interpolate : {0.0, 1.0}) {
    device->Clear(0, 1);
    Call("texture_set_interpolation", {interpolate});
    for (int k = 0; k < kSmall; ++k) Call("draw_sprite", {double(k), 0.0, double(k % 6) * 8, double(k / 6) * 8});
    for (int k = 0; k < kSmall; ++k)
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          ASSERT_EQ(Pixel(k % 6 * 8 + x, k / 6 * 8 + y), Marked(k, x, y)) << k << " " << x << "," << y;
        }
    EXPECT_EQ(Pixel(3, 0), 0u);
    EXPECT_EQ(Pixel(0, 2), 0u);
  }
}

TEST_F(Atlas, StretchedAndInterpolatedImagesNeverTakeInTheirNeighbours) {
  Call("texture_set_interpolation", {1.0});
  for (int k = 0; k < kLarge; ++k) {
    device->Clear(0, 1);
    Call("draw_sprite_stretched", {double(kSmall + k), 0.0, 0.0, 0.0, 16.0, 16.0});
    // Only the part where the image's own corner texel lands matters.
    Call("draw_sprite_part_ext", {double(kSmall + k), 0.0, 0.0, 0.0, 2.0, 2.0, 20.0, 20.0, 8.0, 8.0, kWhite, 1.0});
    Call("draw_sprite_part_ext", {double(kSmall + k), 0.0, double(kLargeSize - 2), double(kLargeSize - 2), 2.0, 2.0,
                                  40.0, 40.0, 8.0, 8.0, kWhite, 1.0});
    for (auto [x, y] : {std::pair{0, 0}, {15, 15}, {17, 17}, {30, 30}, {37, 37}, {50, 50}}) {
      EXPECT_EQ(Pixel(x, y), LargeColor(k)) << k << " at " << x << "," << y;
    }
  }
  // A small image scaled up keeps its edge texels at its edges.
  device->Clear(0, 1);
  Call("draw_sprite_ext", {4.0, 0.0, 10.0, 10.0, 8.0, 8.0, 0.0, kWhite, 1.0});
  EXPECT_EQ(Pixel(7, 7), Marked(4, 0, 0));
  EXPECT_EQ(Pixel(29, 21), Marked(4, 2, 1));
}

TEST_F(Atlas, TiledBackgroundsRepeatTheirTexels) {
  Call("texture_set_interpolation", {0.0});
  Call("draw_background_tiled", {0.0, 1.0, 1.0});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(Pixel(x, y), Marked(20, (x + 2) % 3, (y + 1) % 2)) << x << "," << y;
}

TEST_F(Atlas, TexturesLookAsIfEachImageHadItsOwn) {
  const double texture = Call("background_get_texture", {0.0}).Real();
  EXPECT_DOUBLE_EQ(Call("texture_get_width", {texture}).Real(), 0.75);
  EXPECT_DOUBLE_EQ(Call("texture_get_height", {texture}).Real(), 1.0);
  // A primitive over the whole texture: the fourth column repeats the
  // third, as the padding of an image's own texture does.
  Call("texture_set_interpolation", {0.0});
  Call("draw_set_color", {kWhite});
  Call("draw_primitive_begin_texture", {5.0, texture});
  Call("draw_vertex_texture", {-0.5, -0.5, 0.0, 0.0});
  Call("draw_vertex_texture", {3.5, -0.5, 1.0, 0.0});
  Call("draw_vertex_texture", {-0.5, 1.5, 0.0, 1.0});
  Call("draw_vertex_texture", {3.5, 1.5, 1.0, 1.0});
  Call("draw_primitive_end");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), Marked(20, std::min(x, 2), y)) << x << "," << y;
}

TEST_F(Atlas, ImagesOfOnePageShareADrawCallAndARunTimeSpriteDrawsAmongThem) {
  const int made = AddSolidSprite(2, 2, 0x00FF00);
  device->Flush();
  const int64_t before = device->Stats().draw_calls;
  for (int i = 0; i < 8; ++i) Call("draw_sprite", {double(i % 3), 0.0, double(i * 4), 30.0});
  device->Flush();
  EXPECT_EQ(device->Stats().draw_calls - before, 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel(i * 4, 30), Marked(i % 3, 0, 0)) << i;

  Call("draw_sprite", {0.0, 0.0, 0.0, 40.0});
  Call("draw_sprite", {double(made), 0.0, 4.0, 40.0});
  Call("draw_sprite", {1.0, 0.0, 8.0, 40.0});
  EXPECT_EQ(Pixel(0, 40), Marked(0, 0, 0));
  EXPECT_EQ(Pixel(5, 41), 0x00FF00u);
  EXPECT_EQ(Pixel(8, 40), Marked(1, 0, 0));
}

}  // namespace
}  // namespace ludora::test
