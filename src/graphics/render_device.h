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
#include <limits>
#include <optional>
#include <span>

#include "base/bitmap32.h"
#include "graphics/d3d_matrix.h"
#include "graphics/d3d_types.h"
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

// The room rectangle a projection shows (the bounds of a rotated one).
// Without bounds everything counts as shown.
struct DrawnArea {
  double left = -std::numeric_limits<double>::infinity(), top = -std::numeric_limits<double>::infinity();
  double right = std::numeric_limits<double>::infinity(), bottom = std::numeric_limits<double>::infinity();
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
  // What the current projection shows: drawing wholly outside it may be
  // skipped.
  virtual DrawnArea Drawn() const { return {}; }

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

  // 3D drawing. A device without it (the null device) accepts 3D mode and
  // draws nothing of it.
  //
  // 3D mode gives the back buffer a depth buffer (false when it cannot)
  // and makes SetProjection the 3D view projection. While 3D mode, a world
  // transform other than the identity, lighting, fog or culling is in
  // force, 2D drawing goes through the same transforms and states.
  virtual bool SetMode3d(bool) { return true; }
  virtual void SetStates3d(const RenderStates3d&) {}
  virtual void SetTransform3d(Transform3d, const Matrix4&) {}
  virtual void SetLight(int, const Light3d&) {}
  // The depth buffer of the viewport back to the far plane (3D mode, back
  // buffer only).
  virtual void ClearDepth() {}
  virtual void Draw3d(PrimitiveKind, const Vertex3d*, size_t, int) {}
  // A mesh keeps its vertices on the device: drawing it uploads nothing.
  virtual int CreateMesh(std::span<const Vertex3d>, std::span<const MeshPart>) { return kNoMesh; }
  // Positions moved by (x, y, z) before the world transform; `color` is
  // the device colour of tinted vertices.
  virtual void DrawMesh(int, float, float, float, int, uint32_t) {}
  virtual void FreeMesh(int) {}
};

// The device colour of a game colour and an alpha (0..1): alpha rounded to
// the nearest byte, ties to even.
uint32_t DeviceColor(uint32_t bgr, double alpha);

}  // namespace ludora
