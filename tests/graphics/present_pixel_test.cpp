// A device on a window that is seen (the offscreen driver, not headless):
// what reaches the window, and that the back buffer still reads and keeps
// its pixels from frame to frame as one buffer would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/gl_device.h"
#include "platform/game_window.h"

namespace ludora {
namespace {

constexpr int kSize = 32;
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0;

uint32_t ColorAt(const TBitmap32& image, int x, int y) {
  const uint8_t* p = image.Pixel(x, y);
  return p[2] | (p[1] << 8) | (p[0] << 16);
}

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window = GameWindow::Create(false, kSize, kSize, &error);
    if (window) device = MakeGlDevice(window, true);
    if (!device) GTEST_SKIP() << "no OpenGL context on this machine: " << error;
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    if (w != kSize || h != kSize) GTEST_SKIP() << "the window's drawable is not the size asked for";
    Resize(kSize);
  }

  void Resize(int size) {
    device->SetDrawingSize(size, size);
    device->SetViewport(0, 0, size, size);
    device->SetProjection(0, 0, size, size, 0);
  }

  // A rectangle of one colour through the viewport's clear.
  void Fill(int x, int y, int w, int h, uint32_t bgr) {
    device->SetViewport(x, y, w, h);
    device->Clear(bgr, 1);
    device->SetViewport(0, 0, device->DrawingWidth(), device->DrawingHeight());
  }

  // One pixel through the batches, as sprites and shapes are drawn.
  void Dot(int x, int y, uint32_t bgr) {
    const uint32_t color = 0xFF000000u | bgr;
    const float l = float(x) - 0.5f, t = float(y) - 0.5f, r = l + 1, b = t + 1;
    const Vertex quad[6] = {{l, t, 0, color}, {r, t, 0, color}, {l, b, 0, color},
                            {r, t, 0, color}, {r, b, 0, color}, {l, b, 0, color}};
    device->Draw(PrimitiveKind::kTriangles, quad, 6, kNoTexture, true);
  }

  void Present() { device->Present(0, 0, kSize, kSize, kBlack); }

  uint32_t Back(int x, int y) {
    const auto image = device->ReadPixels(kNoTexture, x, y, 1, 1);
    return image ? ColorAt(*image, 0, 0) : 0xFFFFFFFFu;
  }

  uint32_t Shown(int x, int y) {
    const auto image = ReadWindowPixels(kSize, kSize);
    return image ? ColorAt(*image, x, y) : 0xFFFFFFFFu;
  }

  void TearDown() override {
    device.reset();
    window.reset();
  }

  std::shared_ptr<GameWindow> window;
  std::shared_ptr<RenderDevice> device;
};

// The window is shown the frame before the one just presented; a frame
// that drew nothing is the same picture again.
TEST_F(PresentTest, TheWindowShowsTheFrameBefore) {
  device->Clear(kRed, 1);
  Dot(3, 4, kGreen);
  Present();
  EXPECT_EQ(Shown(0, 0), kBlack);
  device->Clear(kBlue, 1);
  Present();
  EXPECT_EQ(Shown(0, 0), kRed);
  EXPECT_EQ(Shown(3, 4), kGreen);
  EXPECT_EQ(Shown(3, 5), kRed);
  Present();
  EXPECT_EQ(Shown(0, 0), kBlue);
  EXPECT_EQ(Shown(3, 4), kBlue);
  Present();
  EXPECT_EQ(Shown(3, 4), kBlue);
}

// Reading back, before and after presenting, gives the frame as drawn.
TEST_F(PresentTest, ReadBacksSeeTheFrameDrawn) {
  device->Clear(kRed, 1);
  EXPECT_EQ(Back(5, 5), kRed);
  Present();
  EXPECT_EQ(Back(5, 5), kRed);
  Dot(5, 5, kGreen);
  EXPECT_EQ(Back(5, 5), kGreen);
  EXPECT_EQ(Back(6, 5), kRed);
  Present();
  EXPECT_EQ(Back(5, 5), kGreen);
  EXPECT_EQ(Back(6, 5), kRed);
}

// Frames that never clear build on every frame before them, whichever of
// the ways of drawing comes first in a frame.
TEST_F(PresentTest, FramesWithoutClearingKeepEarlierFrames) {
  device->Clear(kRed, 1);
  Present();
  for (int frame = 0; frame < 6; ++frame) {
    if (frame % 2 == 0) Dot(frame, 1, kGreen);
    else Fill(frame, 1, 1, 1, kGreen);
    Present();
  }
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Back(x, 1), kGreen) << x;
  EXPECT_EQ(Back(6, 1), kRed);
  Present();
  const auto shown = ReadWindowPixels(kSize, kSize);
  ASSERT_TRUE(shown.has_value());
  for (int x = 0; x < 6; ++x) EXPECT_EQ(ColorAt(*shown, x, 1), kGreen) << x;
  EXPECT_EQ(ColorAt(*shown, 6, 1), kRed);
}

// A clear of a smaller drawing covers less than the buffer: what lay
// outside it is the latest frame's when the drawing grows again.
TEST_F(PresentTest, PixelsOutsideASmallerDrawingStayTheLatest) {
  device->Clear(kRed, 1);
  Present();
  device->Clear(kGreen, 1);
  Present();
  Resize(kSize / 2);
  device->Clear(kBlue, 1);
  Present();
  Resize(kSize);
  EXPECT_EQ(Back(2, 2), kBlue);
  EXPECT_EQ(Back(kSize - 2, kSize - 2), kGreen);
  EXPECT_EQ(Back(kSize - 2, 2), kGreen);
}

}  // namespace
}  // namespace ludora
