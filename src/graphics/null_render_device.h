// The render device of a game whose graphics have not started (tests,
// tools, a failed start): it makes no textures or targets, reads no pixels,
// has a drawing size of 0 × 0, and draws, clears and presents nothing.
// DeviceOf hands it out so drawing code never asks whether a device exists.
#pragma once

#include "graphics/render_device.h"

namespace ludora {

class NullRenderDevice final : public RenderDevice {
 public:
  int CreateTexture(const TBitmap32&) override { return kNoTexture; }
  int CreateAlphaTexture(int32_t, int32_t, const uint8_t*) override { return kNoTexture; }
  void FreeTexture(int) override {}
  int CreateRenderTarget(int, int) override { return kNoTexture; }
  std::optional<TextureInfo> Texture(int) const override { return std::nullopt; }

  void Draw(PrimitiveKind, const Vertex*, size_t, int, bool) override {}
  void Clear(uint32_t, double) override {}

  bool SetTarget(int texture) override { return texture == kNoTexture; }
  int Target() const override { return kNoTexture; }
  void SetViewport(int, int, int, int) override {}
  void SetProjection(double, double, double, double, double) override {}

  void SetDrawingSize(int, int) override {}
  int DrawingWidth() const override { return 0; }
  int DrawingHeight() const override { return 0; }
  std::optional<TBitmap32> ReadPixels(int, int, int, int, int) override { return std::nullopt; }
  void CopyPixels(int, int, int, int, int, int, int, int) override {}

  void SetBlendFactors(int, int) override {}
  void SetInterpolation(bool) override {}
  void SetTextureBlending(bool) override {}
  void SetTextureRepeat(bool) override {}
  bool Interpolation() const override { return false; }

  void Present(int, int, int, int, uint32_t) override {}
  void Flush() override {}
  const DeviceStats& Stats() const override { return stats_; }

 private:
  DeviceStats stats_;
};

}  // namespace ludora
