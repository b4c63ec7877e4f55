// Text with a sprite font and the default font: measuring, line breaks,
// wrapping and alignment.
#include "graphics_harness.h"
#include "resources/font.h"

namespace ludora::test {
namespace {

class Text : public GraphicsTest {
 protected:
  // A font of two 8 × 8 glyphs, 'A' solid red and 'B' solid green.
  void SetUp() override {
    GraphicsTest::SetUp();
    if (IsSkipped()) return;
    CSprite& s = game.res.sprites.Add("glyphs");
    for (uint8_t green : {0, 255}) {
      TBitmap32 image;
      image.Resize(8, 8);
      for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i + 1] = green, image.pixels[i + 2] = green ? 0 : 255, image.pixels[i + 3] = 255;
      }
      s.images.push_back(image);
    }
    RenewSpriteTextures(game, 0);
    game.res.fonts.Add("font");
    CreateGameFontFromSprite(game, 0, 0, 65, false, 0);
    Call("draw_set_font", {0.0});
    Call("draw_set_color", {16777215.0});
  }
};

TEST_F(Text, MeasuresLinesAndBreaks) {
  EXPECT_EQ(Call("string_width", {S("AB")}).Real(), 16);
  EXPECT_EQ(Call("string_height", {S("A#B")}).Real(), 16);
  EXPECT_EQ(Call("string_width", {S("")}).Real(), 1);
  EXPECT_EQ(Call("string_height", {S("")}).Real(), 1);
  EXPECT_EQ(Call("string_width", {S("A\\#B#A")}).Real(), 24);  // "A#B" and "A"
  EXPECT_EQ(Call("string_height_ext", {S("AB AB AB"), 10.0, 30.0}).Real(), 8 + 2 * 10);
  // A word wider than the wrap width stays whole, and the wrap moves on.
  EXPECT_EQ(Call("string_width_ext", {S("AAAAAAAAAA B"), -1.0, 50.0}).Real(), 88);
  EXPECT_EQ(Call("string_height_ext", {S("AAAAAAAAAA B"), -1.0, 50.0}).Real(), 16);
  EXPECT_EQ(Call("string_width", {7.0}).Real(), 8);
  EXPECT_EQ(Call("string_width", {2.5}).Real(), 32);  // "2.50"
}

TEST_F(Text, DrawsAlignedAndWrappedText) {
  Call("draw_set_halign", {2.0});
  Call("draw_text", {16.0, 0.0, S("AB")});
  EXPECT_EQ(Pixel(0, 0), 255u);
  EXPECT_EQ(Pixel(7, 7), 255u);
  EXPECT_EQ(Pixel(8, 0), 65280u);
  EXPECT_EQ(Pixel(16, 0), 0u);
  device->Clear(0, 1);
  Call("draw_set_halign", {1.0});
  Call("draw_set_valign", {2.0});
  Call("draw_text_ext", {32.0, 32.0, S("AB BA"), -1.0, 20.0});
  // Two lines, "AB " (24 wide, centred) over "BA", the block ending at 32.
  EXPECT_EQ(Pixel(20, 16), 255u);
  EXPECT_EQ(Pixel(28, 16), 65280u);
  EXPECT_EQ(Pixel(24, 24), 65280u);
  EXPECT_EQ(Pixel(32, 24), 255u);
  EXPECT_EQ(Pixel(32, 32), 0u);
}

TEST_F(Text, TheDefaultFontDrawsWithASystemFont) {
  Call("draw_set_font", {-1.0});
  const double width = Call("string_width", {S("Hello")}).Real();
  EXPECT_GT(width, 20);
  EXPECT_LT(width, 60);
  Call("draw_text", {0.0, 0.0, S("Hello")});
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) lit += Pixel(x, y) != 0;
  EXPECT_GT(lit, 20);
}

// A very long text costs only what it shows: glyphs beyond the drawing
// are skipped, and the rest go out in batches of bounded size rather than
// all at once.
TEST_F(Text, AVeryLongTextIsDrawnInBoundedBatches) {
  const std::string line(40000, 'A');
  device->Flush();
  int64_t before = device->Stats().draw_calls;
  Call("draw_text", {0.0, 0.0, S(line)});
  EXPECT_EQ(device->Stats().draw_calls, before);  // the few glyphs in view wait in one batch
  EXPECT_EQ(Pixel(63, 7), 255u);
  before = device->Stats().draw_calls;
  // Squeezed, every glyph lies in view: 240,000 vertices.
  Call("draw_text_transformed", {0.0, 10.0, S(line), 0.0001, 1.0, 0.0});
  EXPECT_GE(device->Stats().draw_calls - before, 7);
}

}  // namespace
}  // namespace ludora::test
