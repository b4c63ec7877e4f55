// Shapes on the real device: which pixels they cover and how they blend.
#include "graphics_harness.h"

namespace ludora::test {
namespace {

// Colours keep red in the low byte and blue in the high one: 255 is pure red, 16711680 is
// 0xFF0000, pure blue, and 8421504 is 0x808080, 128 in each channel.
constexpr double kRed = 255, kWhite = 16777215, kGray = 8421504, kBlue = 16711680;

using Shapes = GraphicsTest;

TEST_F(Shapes, AFilledRectangleCoversItsLastRowAndColumnWhicheverCornerComesFirst) {
  for (auto corners : {std::vector<double>{0, 0, 10, 10}, std::vector<double>{10, 10, 0, 0}}) {
    // Clearing between rounds keeps the second corner order from passing on pixels left by the
    // first.
    device->Clear(0, 1);
    Call("draw_set_color", {kRed});
    Call("draw_rectangle", {corners[0], corners[1], corners[2], corners[3], 0.0});
    for (int i = 0; i <= 10; ++i) {
      EXPECT_EQ(Pixel(i, 10), 255u) << i;
      EXPECT_EQ(Pixel(10, i), 255u) << i;
    }
    EXPECT_EQ(Pixel(11, 10), 0u);
    EXPECT_EQ(Pixel(10, 11), 0u);
  }
}

// A final argument of 1 asks for the outline, 0 for the fill. Both corners belong to the outline,
// so (1,1) to (5,4) spans five columns and four rows.
TEST_F(Shapes, RectangleOutlinePointAndFractionalCorners) {
  Call("draw_set_color", {kRed});
  Call("draw_rectangle", {1.0, 1.0, 5.0, 4.0, 1.0});
  EXPECT_EQ(Rows(0, 0, 7, 6, 255), (std::vector<std::string>{".......",
                                                              ".#####.",
                                                              ".#...#.",
                                                              ".#...#.",
                                                              ".#####.",
                                                              "......."}));
  device->Clear(0, 1);
  // Corners at 2.5 and 5.5 light pixels 3 to 5 on both axes; pixel 2 stays dark. The red set
  // before the Clear still applies.
  Call("draw_rectangle", {2.5, 2.5, 5.5, 5.5, 0.0});
  Call("draw_point", {8.0, 1.0});
  EXPECT_EQ(Rows(0, 0, 9, 7, 255), (std::vector<std::string>{".........",
                                                              "........#",
                                                              ".........",
                                                              "...###...",
                                                              "...###...",
                                                              "...###...",
                                                              "........."}));
}

TEST_F(Shapes, AlphaAndAdditiveBlending) {
  Call("draw_set_color", {kWhite});
  Call("draw_set_alpha", {0.5});
  Call("draw_rectangle", {0.0, 0.0, 3.0, 3.0, 0.0});
  // Half of white over black is 127.5 per channel, expected as 128, hence 8421504.
  EXPECT_EQ(Pixel(1, 1), 8421504u);
  Call("draw_set_alpha", {1.0});
  Call("draw_set_color", {kGray});
  // Mode 1 adds to what is there. Two greys give 128 + 128 = 256 per channel, which must saturate
  // at 255 and not wrap to 0. Back in mode 0, opaque grey replaces the white.
  Call("draw_set_blend_mode", {1.0});
  Call("draw_rectangle", {10.0, 0.0, 13.0, 3.0, 0.0});
  Call("draw_rectangle", {10.0, 0.0, 13.0, 3.0, 0.0});
  EXPECT_EQ(Pixel(11, 1), 16777215u);
  Call("draw_set_blend_mode", {0.0});
  Call("draw_rectangle", {10.0, 0.0, 13.0, 3.0, 0.0});
  EXPECT_EQ(Pixel(11, 1), 8421504u);
}

TEST_F(Shapes, HealthbarAndButton) {
  // Half of 0..99 ends at pixel 49. The colour is mixed too: halfway between red and green is 128
  // of each, 128 * 256 + 128 = 32896.
  Call("draw_healthbar", {0.0, 0.0, 99.0, 9.0, 50.0, 0.0, kRed, 65280.0, 0.0, 0.0, 0.0});
  EXPECT_EQ(Pixel(0, 5), 32896u);
  EXPECT_EQ(Pixel(49, 5), 32896u);
  EXPECT_EQ(Pixel(50, 5), 0u);
  // An amount of 150 counts as a full bar: its last column, 30, is lit in the pure maximum colour.
  Call("draw_healthbar", {0.0, 20.0, 30.0, 29.0, 150.0, 0.0, kRed, 65280.0, 0.0, 0.0, 0.0});
  EXPECT_EQ(Pixel(30, 25), 65280u);

  device->Clear(0, 1);
  Call("draw_set_color", {kBlue});
  Call("draw_button", {0.0, 0.0, 9.0, 9.0, 1.0});
  // The raised button has a white top left edge and a grey bottom right one; the current colour
  // fills only the inside.
  EXPECT_EQ(Pixel(0, 0), 16777215u);
  EXPECT_EQ(Pixel(8, 8), 8421504u);
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(Pixel(i, i), 16711680u) << i;
}

TEST_F(Shapes, CircleStaysInsideItsBoxAndPrimitivesNeedEnoughVertices) {
  Call("draw_set_color", {kRed});
  Call("draw_circle", {20.0, 20.0, 5.0, 0.0});
  EXPECT_EQ(Pixel(20, 20), 255u);
  EXPECT_EQ(Pixel(26, 20), 0u);
  EXPECT_EQ(Pixel(20, 26), 0u);

  device->Clear(0, 1);
  Call("draw_primitive_begin", {3.0});  // a line strip of one vertex
  Call("draw_vertex", {1.0, 1.0});
  Call("draw_primitive_end");
  Call("draw_primitive_begin", {4.0});  // 7 vertices: two triangles, one left over
  const double vertices[][2] = {{0, 0}, {8, 0}, {0, 8}, {10, 0}, {18, 0}, {10, 8}, {40, 40}};
  // Triangles take the vertices in threes, so (1,1) lies in the first and (11,1) in the second,
  // while (40,40) has no partners and draws nothing.
  for (const auto& v : vertices) Call("draw_vertex", {v[0], v[1]});
  Call("draw_primitive_end");
  EXPECT_EQ(Pixel(1, 1), 255u);
  EXPECT_EQ(Pixel(11, 1), 255u);
  EXPECT_EQ(Pixel(30, 30), 0u);
}

TEST_F(Shapes, GetPixelReadsTheBackBufferAndClearFillsIt) {
  Call("draw_clear", {kBlue});
  Call("draw_set_color", {kRed});
  Call("draw_point", {3.0, 4.0});
  EXPECT_EQ(Call("draw_getpixel", {3.0, 4.0}).Real(), kRed);
  EXPECT_EQ(Call("draw_getpixel", {4.0, 4.0}).Real(), kBlue);
  // A position outside the buffer reads as 0, not as the blue of the nearest edge pixel.
  EXPECT_EQ(Call("draw_getpixel", {-5.0, 4.0}).Real(), 0);
}

TEST_F(Shapes, ConsecutiveShapesOfOneKindGoOutInOneDrawCall) {
  device->Present(0, 0, 64, 64, 0);
  for (int i = 0; i < 100; ++i) Call("draw_rectangle", {double(i % 60), 0.0, double(i % 60 + 2), 2.0, 0.0});
  // Shapes wait in a batch, so it has to be sent before the draw calls are counted.
  device->Flush();
  EXPECT_EQ(device->Stats().draw_calls, 1);
}

}  // namespace
}  // namespace ludora::test
