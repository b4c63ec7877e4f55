// A game with real graphics on SDL's offscreen driver (Mesa llvmpipe): the
// built-ins are called through the registry and pixels read back from the
// back buffer. Tests skip only when no GL context can be made at all.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "resources/image_resources.h"
#include "support/builtin_caller.h"

namespace ludora::test {

// An opaque image of one colour 0xBBGGRR.
inline TBitmap32 SolidImage(int w, int h, uint32_t bgr) {
  TBitmap32 image;
  image.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = uint8_t(bgr >> 16), p[1] = uint8_t(bgr >> 8), p[2] = uint8_t(bgr), p[3] = 255;
    }
  return image;
}

class GraphicsTest : public ::testing::Test, public BuiltinCaller {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    game.settings.DisplayErrors = false;
    game.settings.WriteErrorLog = false;
    game.settings.Interpolate = false;
    game.runtime.launch.headless = true;
    if (!StartGraphics(game)) GTEST_SKIP() << "no OpenGL context on this machine";
    device = DeviceOf(game);
    device->SetDrawingSize(64, 64);
    device->Clear(0, 1);
  }
  void TearDown() override { ReleaseGraphics(game); }

 public:
  // The back-buffer pixel as a game colour 0xBBGGRR.
  uint32_t Pixel(int x, int y) {
    auto image = device->ReadPixels(kNoTexture, x, y, 1, 1);
    if (!image) return 0xFFFFFFFFu;
    const uint8_t* p = image->Pixel(0, 0);
    return p[2] | (p[1] << 8) | (p[0] << 16);
  }

  // Rows of the back buffer: '#' where the pixel is `color`, '.' elsewhere.
  std::vector<std::string> Rows(int x, int y, int w, int h, uint32_t color) {
    std::vector<std::string> rows;
    for (int j = 0; j < h; ++j) {
      std::string row;
      for (int i = 0; i < w; ++i) row += Pixel(x + i, y + j) == color ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  // A sprite whose texel (x, y) has red x * 60 + 10 and green y * 60 + 10,
  // so that every texel can be told apart.
  int AddGradientSprite(int w, int h, int ox, int oy) {
    CSprite& s = game.res.sprites.Add("spr" + std::to_string(game.res.sprites.items.size()));
    TBitmap32 image;
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = image.Pixel(x, y);
        p[0] = 0, p[1] = uint8_t(y * 60 + 10), p[2] = uint8_t(x * 60 + 10), p[3] = 255;
      }
    s.images.push_back(image);
    s.origin_x = ox;
    s.origin_y = oy;
    const int index = static_cast<int>(game.res.sprites.items.size() - 1);
    RenewSpriteTextures(game, index);
    return index;
  }
  // A sprite of one image of one colour, origin at its top left.
  int AddSolidSprite(int w, int h, uint32_t bgr) {
    CSprite& s = game.res.sprites.Add("s" + std::to_string(game.res.sprites.Count()));
    s.images.push_back(SolidImage(w, h, bgr));
    const int index = game.res.sprites.Count() - 1;
    RenewSpriteTextures(game, index);
    return index;
  }
  static uint32_t Texel(int x, int y) { return uint32_t(x * 60 + 10) | (uint32_t(y * 60 + 10) << 8); }

  RenderDevice* device = nullptr;
};

}  // namespace ludora::test
