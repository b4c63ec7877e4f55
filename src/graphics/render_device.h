// The render device: what drawing needs from the graphics interface. The
// OpenGL implementation (gl_device.h) is the only one that draws; drawing
// code talks to this interface alone.
//
// Coordinates: a render target's rows run from the top, as images do, and
// room y grows downwards. Pixel centres sit on whole room coordinates (the
// projection adds half a pixel), so a sprite drawn with its corners moved
// back by half a pixel lands texel for pixel, and a rectangle whose far
// edge is nudged by 0.01 covers its last row and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bitmap32.h"
#include "resources/textures.h"

namespace ludora {

struct Vertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0xFF000000u;  // bytes in memory: red, green, blue, alpha
  float u = 0, v = 0;
};

// The primitive kinds of user primitives (the `pr_` constants).
enum class PrimitiveKind { kPoints = 1, kLines = 2, kLineStrip = 3, kTriangles = 4, kTriangleStrip = 5, kTriangleFan = 6 };

// Blend factors 1..11 as games number them.
enum BlendFactor {
  kBlendZero = 1, kBlendOne, kBlendSrcColor, kBlendInvSrcColor, kBlendSrcAlpha, kBlendInvSrcAlpha,
  kBlendDestAlpha, kBlendInvDestAlpha, kBlendDestColor, kBlendInvDestColor, kBlendSrcAlphaSat
};

struct TextureInfo {
  int image_width = 0, image_height = 0;
  int texture_width = 0, texture_height = 0;
  bool render_target = false;
};

struct DeviceStats {
  int64_t draw_calls = 0;  // since the last present
  int64_t last_frame_draw_calls = 0;
};

class RenderDevice : public TextureDevice {
 public:
  // Textures (TextureDevice adds images and coverage sheets).
  virtual int CreateRenderTarget(int width, int height) = 0;  // kNoTexture when refused
  virtual std::optional<TextureInfo> Texture(int texture) const = 0;

  // Drawing into the current target, with the current viewport and
  // projection. A texture that does not exist draws untextured. `clamp`
  // forces clamped addressing (image quads) whatever the repeat state.
  virtual void Draw(PrimitiveKind kind, const Vertex* vertices, size_t count, int texture, bool clamp) = 0;
  // Fills the viewport of the current target.
  virtual void Clear(uint32_t bgr, double alpha) = 0;

  // Targets: kNoTexture is the back buffer.
  virtual bool SetTarget(int texture) = 0;
  virtual int Target() const = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void SetProjection(double x, double y, double width, double height, double angle) = 0;

  // The back buffer: its used part and the display it may not exceed.
  virtual void SetDrawingSize(int width, int height) = 0;
  virtual int DrawingWidth() const = 0;
  virtual int DrawingHeight() const = 0;
  // Pixels of the back buffer (texture kNoTexture) or of a render-target
  // texture, clipped to it, rows from the top; none for an empty rectangle.
  virtual std::optional<TBitmap32> ReadPixels(int texture, int x, int y, int width, int height) = 0;
  // Copies a rectangle between render targets (clipped to both).
  virtual void CopyPixels(int destination, int x, int y, int source, int sx, int sy, int width, int height) = 0;

  // States; each is kept in the device and applied at once.
  virtual void SetBlendFactors(int source, int destination) = 0;
  virtual void SetInterpolation(bool linear) = 0;
  virtual void SetTextureBlending(bool modulate) = 0;
  virtual void SetTextureRepeat(bool repeat) = 0;
  virtual bool Interpolation() const = 0;

  // Shows the drawing-size part of the back buffer in the rectangle of the
  // window's drawable (rows from the top), the rest in `band_bgr`. The
  // back buffer keeps its contents.
  virtual void Present(int x, int y, int width, int height, uint32_t band_bgr) = 0;
  // How Present scales the picture when its rectangle differs from the
  // drawing size; the game's own drawing keeps SetInterpolation's.
  virtual void SetPresentFilter(bool /*linear*/) {}
  // Sends queued drawing to the graphics interface.
  virtual void Flush() = 0;
  virtual const DeviceStats& Stats() const = 0;
};

// The device colour of a game colour and an alpha (0..1): alpha rounded to
// the nearest byte, ties to even.
uint32_t DeviceColor(uint32_t bgr, double alpha);

}  // namespace ludora
