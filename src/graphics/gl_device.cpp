#include "graphics/gl_device.h"

#include "graphics/atlas_layout.h"
#include "graphics/gl_3d_path.h"
#include "graphics/gl_library.h"
#include "graphics/gl_program.h"

#include <algorithm>
#include <limits>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "base/geometry.h"

namespace ludora {
namespace {

// The locations 0, 1 and 2 must agree with the attribute pointers set in Init. Positions arrive in
// room coordinates, and the projection matrix does the whole way to clip space.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform mat4 projection;
out vec4 v_color;
out vec2 v_uv;
void main() {
  gl_Position = projection * vec4(position, 1.0);
  v_color = color;
  v_uv = uv;
})";

// One program per way of colouring, chosen per draw call: a branch on a
// uniform costs a software rasteriser both sides for every fragment.
enum ShadeMode { kShadeColor, kShadeModulate, kShadeTexture, kShadeModes };
constexpr const char* kFragmentShaders[kShadeModes] = {
    R"(#version 330 core
in vec4 v_color;
out vec4 fragment;
void main() { fragment = v_color; })",
    R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, v_uv) * v_color; })",
    R"(#version 330 core
in vec2 v_uv;
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, v_uv); })"};

constexpr int kOwnTexture = -1, kAwaitingPage = -2;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Batches flush at this many vertices, so that drawing a huge number of
// small quads (a long text) never holds more than this at once.
constexpr size_t kBatchVertices = size_t(1) << 15;
constexpr int kLargestPage = 2048;

// A texture as games see it. A packed one lives in a rectangle of a page;
// its own texture is made only when something draws it unclamped (a
// primitive), where texture coordinates may leave the image.
struct GlTexture {
  GLuint id = 0;
  GLuint framebuffer = 0;  // render targets only
  TextureInfo info;
  bool used = false;
  int page = kOwnTexture;
  // Texture coordinates of the game's texture → the page's.
  float scale_u = 1, scale_v = 1, offset_u = 0, offset_v = 0;
};

struct GlPage {
  GLuint id = 0;
  GLuint framebuffer = 0;  // made when a texture is copied out
  int width = 0, height = 0;
  int live = 0;
};

// An image waiting for its page while packing: the pixels stay the
// caller's, or the coverage sheet's for an alpha texture.
struct PackRequest {
  int texture;
  int width, height;
  const uint8_t* bgra;
  const uint8_t* coverage;
};

// Script factors count from 1, the table from 0: 5 gives kFactors[4], GL_SRC_ALPHA. Numbers
// outside 1 to 11 take the fallback.
GLenum BlendFactorOf(int factor, GLenum fallback) {
  static constexpr GLenum kFactors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                        GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
  return factor >= 1 && factor <= 11 ? kFactors[factor - 1] : fallback;
}

// Sizes past 2^30 have no power of two in an int: they give INT_MAX, which
// no device accepts, instead of wrapping round to 0 and looping.
int PowerOfTwoAtLeast(int n) {
  if (n > (1 << 30)) return std::numeric_limits<int>::max();
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// A copy of the image in a texture-sized buffer whose next column and row
// repeat the last ones, so that filtering at the far edges stays inside.
std::vector<uint8_t> PaddedPixels(const uint8_t* bgra, int w, int h, int tw, int th) {
  std::vector<uint8_t> out(static_cast<size_t>(tw) * th * 4, 0);
  // An image of 100 by 50 in a 128 by 64 texture writes 101 columns and 51 rows. When the image
  // already fills the texture there is no spare column or row, and min drops the extra one.
  const int cw = std::min(w + 1, tw), ch = std::min(h + 1, th);
  for (int y = 0; y < ch; ++y) {
    // Row h reads row h - 1 again, and the column below does likewise. What lies beyond stays
    // transparent black.
    const int sy = std::min(y, h - 1);
    for (int x = 0; x < cw; ++x) {
      const int sx = std::min(x, w - 1);
      std::copy_n(bgra + (static_cast<size_t>(sy) * w + sx) * 4, 4, out.data() + (static_cast<size_t>(y) * tw + x) * 4);
    }
  }
  return out;
}

class GlDevice final : public RenderDevice {
 public:
  GlDevice(std::shared_ptr<GameWindow> window, bool shows_frames)
      : window_(std::move(window)), shows_frames_(shows_frames) {
    const DisplayMode desktop = window_->Desktop();
    display_w_ = std::max(desktop.width, 1);
    display_h_ = std::max(desktop.height, 1);
  }

  ~GlDevice() override {
    for (GlTexture& t : textures_) Release(t);
    for (GlPage& page : pages_) ReleasePage(page);
    for (GLuint& b : back_buffers_) {
      if (b) glDeleteFramebuffers(1, &b);
    }
    for (GLuint& s : back_storages_) {
      if (s) glDeleteRenderbuffers(1, &s);
    }
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertex_array_) glDeleteVertexArrays(1, &vertex_array_);
    for (const Program& p : programs_) {
      if (p.id) glDeleteProgram(p.id);
    }
  }

  bool Init() {
    if (Gl() == nullptr || Gl()->fn_gl_version() < 33) return false;
    for (int mode = 0; mode < kShadeModes; ++mode) {
      Program& p = programs_[size_t(mode)];
      p.id = gl_detail::LinkProgram(kVertexShader, kFragmentShaders[mode]);
      if (!p.id) return false;
      p.projection = glGetUniformLocation(p.id, "projection");
      glUseProgram(p.id);
      glUniform1i(glGetUniformLocation(p.id, "image"), 0);
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_);
    max_page_ = std::min<int>(kLargestPage, max_texture_);
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    UseProgram(kShadeColor);
    three_d_.Init();
    if (!MakeBackBuffer(0) || (shows_frames_ && !MakeBackBuffer(1))) return false;
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ApplyBlend();
    drawing_w_ = std::min(640, display_w_);
    drawing_h_ = std::min(480, display_h_);
    glClearColor(0, 0, 0, 1);
    for (GLuint b : back_buffers_) {
      if (b == 0) continue;
      glBindFramebuffer(GL_FRAMEBUFFER, b);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    BindTarget();
    SetViewport(0, 0, drawing_w_, drawing_h_);
    SetProjection(0, 0, drawing_w_, drawing_h_, 0);
    return glGetError() == GL_NO_ERROR;
  }

  // --- textures ---
  int CreateTexture(const TBitmap32& image) override {
    if (image.Empty() || image.pixels.size() < size_t(image.width) * image.height * 4) return kNoTexture;
    if (Packs(image.width, image.height)) return AwaitPage({kNoTexture, image.width, image.height, image.pixels.data(), nullptr});
    return Upload(image.width, image.height, image.pixels.data(), false);
  }

  int CreateAlphaTexture(int32_t width, int32_t height, const uint8_t* coverage) override {
    if (width < 1 || height < 1 || coverage == nullptr) return kNoTexture;
    if (Packs(width, height)) return AwaitPage({kNoTexture, width, height, nullptr, coverage});
    const std::vector<uint8_t> bgra = CoverageToBgra(width, height, coverage);
    return Upload(width, height, bgra.data(), false);
  }

  void BeginPacking() override { packing_ = true; }

  void EndPacking() override {
    packing_ = false;
    if (requests_.empty()) return;
    std::vector<AtlasImage> images;
    for (const PackRequest& r : requests_) images.push_back({r.width, r.height});
    const AtlasLayout layout = LayOutAtlas(images, max_page_);
    const size_t first_page = pages_.size();
    for (const AtlasPageSize& size : layout.pages) pages_.push_back(MakePage(size.width, size.height));
    for (size_t i = 0; i < requests_.size(); ++i) {
      const AtlasPlace& place = layout.places[i];
      Settle(requests_[i], first_page + size_t(place.page), place.x, place.y);
    }
    requests_.clear();
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  int CreateRenderTarget(int width, int height) override {
    if (width < 1 || height < 1) return kNoTexture;
    const int id = Upload(width, height, nullptr, true);
    if (id == kNoTexture) return id;
    // The reference is taken after Upload, which may grow the table and move its slots.
    GlTexture& t = textures_[size_t(id)];
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      // A new target starts fully transparent; Upload gave it storage without contents.
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    BindTarget();
    if (!complete) {
      FreeTexture(id);
      return kNoTexture;
    }
    return id;
  }

  void FreeTexture(int texture) override {
    GlTexture* t = Find(texture);
    if (t == nullptr) return;
    if (t->page == kAwaitingPage) std::erase_if(requests_, [&](const PackRequest& r) { return r.texture == texture; });
    Flush();
    if (texture == target_) {
      target_ = kNoTexture;
      BindTarget();
    }
    Release(*t);
  }

  std::optional<TextureInfo> Texture(int texture) const override {
    const GlTexture* t = Find(texture);
    if (t == nullptr) return std::nullopt;
    return t->info;
  }

  // --- drawing ---
  // Draws of images that share a page share the batch: it breaks only
  // where the GL texture, addressing, primitive class or a state changes.
  void Draw(PrimitiveKind kind, const Vertex* v, size_t n, int texture, bool clamp) override {
    TouchBack();
    if (three_d_.Needed()) {
      Flush2d();
      three_d_.Draw2d(kind, v, n, SamplingOf(texture, clamp));
      return;
    }
    three_d_.Flush();
    const GLenum mode = gl_detail::ListMode(kind);
    GlTexture* t = Find(texture);
    GLuint name = 0;
    const GlTexture* in_page = nullptr;
    if (t != nullptr && t->page >= 0) {
      if (clamp) {
        name = pages_[size_t(t->page)].id;
        in_page = t;
      } else {
        name = OwnCopy(*t);
      }
    } else if (t != nullptr) {
      name = t->id;
    }
    if (!pending_.empty() && (mode != batch_mode_ || name != batch_name_ || clamp != batch_clamp_ ||
                              pending_.size() + ListSize(kind, n) > kBatchVertices)) {
      Flush();
    }
    if (pending_.empty()) batch_white_ = true;
    batch_mode_ = mode;
    batch_name_ = name;
    batch_clamp_ = clamp;
    const size_t start = pending_.size();
    AppendAsList(kind, v, n);
    for (size_t i = 0; i < n && batch_white_; ++i) batch_white_ = v[i].color == kOpaqueWhite;
    if (in_page != nullptr) {
      for (size_t i = start; i < pending_.size(); ++i) {
        Vertex& out = pending_[i];
        out.u = out.u * in_page->scale_u + in_page->offset_u;
        out.v = out.v * in_page->scale_v + in_page->offset_v;
      }
    }
  }

  void Clear(uint32_t bgr, double alpha) override {
    Flush();
    // A clear of the whole drawing replaces every pixel that can be seen:
    // the frame so far need not be copied in first.
    TouchBack(CoversDrawing());
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glClearColor(float(bgr & 0xFF) / 255.f, float((bgr >> 8) & 0xFF) / 255.f, float((bgr >> 16) & 0xFF) / 255.f,
                 float(std::clamp(alpha, 0.0, 1.0)));
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  bool SetTarget(int texture) override {
    const GlTexture* t = Find(texture);
    // kNoTexture selects the back buffer. A texture without a framebuffer is refused and the old
    // target stays.
    if (texture != kNoTexture && (t == nullptr || t->framebuffer == 0)) return false;
    Flush();
    target_ = texture;
    BindTarget();
    return true;
  }
  int Target() const override { return target_; }

  void SetViewport(int x, int y, int width, int height) override {
    Flush();
    viewport_ = {x, y, std::max(width, 0), std::max(height, 0)};
    glViewport(x, y, viewport_[2], viewport_[3]);
    three_d_.SetViewport(viewport_[2], viewport_[3]);
    LoadProjection();
  }

  void SetProjection(double x, double y, double width, double height, double angle) override {
    Flush();
    projection_ = {x, y, width, height, angle};
    LoadProjection();
    // The rotated rectangle's bounds about its centre, a pixel wider on
    // every side for the half-pixel shift and the pixels it touches.
    const double a = Radians(angle), c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const double half_w = (std::abs(width) * c + std::abs(height) * s) / 2 + 1;
    const double half_h = (std::abs(width) * s + std::abs(height) * c) / 2 + 1;
    const double cx = x + width / 2, cy = y + height / 2;
    drawn_ = {cx - half_w, cy - half_h, cx + half_w, cy + half_h};
    if (!std::isfinite(half_w) || !std::isfinite(half_h)) drawn_ = {};
    three_d_.SetRoomProjection(x, y, width, height, angle);
  }
  // 3D drawing (a world transform, a 3D projection) may show anything.
  DrawnArea Drawn() const override { return three_d_.Needed() ? DrawnArea{} : drawn_; }

  void SetDrawingSize(int width, int height) override {
    width = std::clamp(width, 1, display_w_);
    height = std::clamp(height, 1, display_h_);
    if (width == drawing_w_ && height == drawing_h_) return;
    drawing_w_ = width;
    drawing_h_ = height;
    // What was drawn of this frame may now lie outside the drawing, where
    // the two buffers can differ.
    spilled_ = true;
    if (target_ == kNoTexture) {
      SetViewport(0, 0, width, height);
      SetProjection(0, 0, width, height, 0);
    }
  }
  int DrawingWidth() const override { return drawing_w_; }
  int DrawingHeight() const override { return drawing_h_; }

  std::optional<TBitmap32> ReadPixels(int texture, int x, int y, int width, int height) override {
    GLuint framebuffer = Live();
    int limit_w = drawing_w_, limit_h = drawing_h_;
    if (texture != kNoTexture) {
      const GlTexture* t = Find(texture);
      if (t == nullptr || t->framebuffer == 0) return std::nullopt;
      framebuffer = t->framebuffer;
      limit_w = t->info.image_width;
      limit_h = t->info.image_height;
    }
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min<int64_t>(int64_t(x) + width, limit_w), y1 = std::min<int64_t>(int64_t(y) + height, limit_h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    Flush();
    TBitmap32 image;
    image.Resize(x1 - x0, y1 - y0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x0, y0, image.width, image.height, GL_BGRA, GL_UNSIGNED_BYTE, image.pixels.data());
    BindTarget();
    return image;
  }

  void CopyPixels(int destination, int x, int y, int source, int sx, int sy, int width, int height) override {
    const GlTexture* d = Find(destination);
    const GlTexture* s = Find(source);
    if (!d || !s || !d->framebuffer || !s->framebuffer) return;
    // Clip the source rectangle to the source, then to the destination.
    if (sx < 0) { x -= sx; width += sx; sx = 0; }
    if (sy < 0) { y -= sy; height += sy; sy = 0; }
    // An overhang on one side moves the other side by the same amount: x -3 and sx 0 with width 10
    // become x 0, sx 3 and width 7. Since sx only grows here, the earlier clipping against the
    // source still holds.
    if (x < 0) { sx -= x; width += x; x = 0; }
    if (y < 0) { sy -= y; height += y; y = 0; }
    width = std::min({width, s->info.image_width - sx, d->info.image_width - x});
    height = std::min({height, s->info.image_height - sy, d->info.image_height - y});
    if (width <= 0 || height <= 0) return;
    Flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->framebuffer);
    // Both rectangles have the same size, so texels are copied one to one, without blending.
    glBlitFramebuffer(sx, sy, sx + width, sy + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget();
  }

  // --- states ---
  void SetBlendFactors(int source, int destination) override {
    Flush();
    blend_src_ = BlendFactorOf(source, GL_SRC_ALPHA);
    blend_dst_ = BlendFactorOf(destination, GL_ONE_MINUS_SRC_ALPHA);
    ApplyBlend();
  }
  void SetInterpolation(bool linear) override {
    Flush();
    linear_ = linear;
  }
  void SetTextureBlending(bool modulate) override {
    Flush();
    modulate_ = modulate;
  }
  void SetTextureRepeat(bool repeat) override {
    Flush();
    repeat_ = repeat;
  }
  bool Interpolation() const override { return linear_; }
  void SetPresentFilter(bool linear) override { present_linear_ = linear; }

  void Present(int x, int y, int width, int height, uint32_t band_bgr) override {
    Flush();
    if (!shows_frames_) {
      // Nobody sees the window: copying the frame there would only make the
      // next frame wait until this one is finished.
      EndFrameStats();
      return;
    }
    int dw = 0, dh = 0;
    window_->DrawableSize(dw, dh);
    // The window shows the frame before, which is long finished: this
    // frame is still being drawn while the next one is built.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffers_[1 - drawing_into_]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    // The bands around the rectangle; none when it covers the window.
    if (x > 0 || y > 0 || x + width < dw || y + height < dh) {
      glClearColor(float(band_bgr & 0xFF) / 255.f, float((band_bgr >> 8) & 0xFF) / 255.f,
                   float((band_bgr >> 16) & 0xFF) / 255.f, 1.f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // The window's rows run from the bottom: the back buffer's first row
    // goes to the top of the rectangle.
    const bool same_size = width == drawing_w_ && height == drawing_h_;
    glBlitFramebuffer(0, 0, drawing_w_, drawing_h_, x, dh - y, x + width, dh - y - height, GL_COLOR_BUFFER_BIT,
                      same_size || !present_linear_ ? GL_NEAREST : GL_LINEAR);
    window_->Swap();
    // The next frame is drawn into the buffer just shown; it starts as the
    // copy of this one when something first needs its old pixels. A frame
    // that drew nothing is the one before, so the buffers keep their roles.
    if (!stale_) {
      drawing_into_ = 1 - drawing_into_;
      stale_ = true;
    }
    BindTarget();
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    EndFrameStats();
  }

  void EndFrameStats() {
    stats_.draw_calls += three_d_.draw_calls;
    three_d_.draw_calls = 0;
    stats_.last_frame_draw_calls = stats_.draw_calls;
    stats_.draw_calls = 0;
  }

  void Flush() override {
    three_d_.Flush();
    Flush2d();
  }

  void Flush2d() {
    if (pending_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Orphaning the buffer first lets the driver hand out fresh storage
    // instead of waiting for draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending_.size() * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending_.size() * sizeof(Vertex)), pending_.data(), GL_STREAM_DRAW);
    const bool textured = batch_name_ != 0;
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, batch_name_);
      const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
      const GLint wrap = repeat_ && !batch_clamp_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    // Texels times opaque white are the texels: such batches (most
    // sprites) skip the colour altogether.
    UseProgram(!textured ? kShadeColor : (modulate_ && !batch_white_ ? kShadeModulate : kShadeTexture));
    glDrawArrays(batch_mode_, 0, GLsizei(pending_.size()));
    ++stats_.draw_calls;
    pending_.clear();
  }

  const DeviceStats& Stats() const override { return stats_; }

  // --- 3D ---
  bool SetMode3d(bool on) override {
    Flush();
    // Both back buffers share the one depth buffer, so it carries over
    // from frame to frame as with a single buffer.
    const GLuint second = back_buffers_[1];
    if (second) {
      glBindFramebuffer(GL_FRAMEBUFFER, second);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    const bool ok = three_d_.SetMode(on, back_buffers_[0], display_w_, display_h_);
    if (second && three_d_.DepthStorage()) {
      glBindFramebuffer(GL_FRAMEBUFFER, second);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, three_d_.DepthStorage());
    }
    BindTarget();
    return ok;
  }
  void SetStates3d(const RenderStates3d& states) override {
    Flush2d();
    three_d_.SetStates(states);
  }
  void SetTransform3d(Transform3d which, const Matrix4& m) override {
    Flush2d();
    three_d_.SetTransform(which, m);
  }
  void SetLight(int index, const Light3d& light) override { three_d_.SetLight(index, light); }
  void ClearDepth() override {
    Flush2d();
    three_d_.ClearDepth(target_ == kNoTexture, viewport_);
  }
  void Draw3d(PrimitiveKind kind, const Vertex3d* v, size_t n, int texture) override {
    TouchBack();
    Flush2d();
    three_d_.Draw(kind, v, n, SamplingOf(texture, false));
  }
  int CreateMesh(std::span<const Vertex3d> vertices, std::span<const MeshPart> parts) override {
    Flush2d();
    return three_d_.CreateMesh(vertices, parts);
  }
  void DrawMesh(int mesh, float x, float y, float z, int texture, uint32_t color) override {
    TouchBack();
    Flush2d();
    three_d_.DrawMesh(mesh, {x, y, z}, SamplingOf(texture, false), repeat_, color);
  }
  void FreeMesh(int mesh) override {
    Flush2d();
    three_d_.FreeMesh(mesh);
  }

 private:
  // 3D drawing samples the game's texture coordinates: an image on a page
  // is drawn from its own copy.
  GlSampling SamplingOf(int texture, bool clamp) {
    GlTexture* t = Find(texture);
    const GLuint name = t == nullptr ? 0 : (t->page >= 0 ? OwnCopy(*t) : t->id);
    return {name, linear_, repeat_ && !clamp, modulate_};
  }

  GlTexture* Find(int id) {
    if (id < 0 || size_t(id) >= textures_.size() || !textures_[size_t(id)].used) return nullptr;
    return &textures_[size_t(id)];
  }
  const GlTexture* Find(int id) const { return const_cast<GlDevice*>(this)->Find(id); }

  int Upload(int w, int h, const uint8_t* bgra, bool render_target) {
    const int tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
    if (tw > max_texture_ || th > max_texture_) return kNoTexture;
    Flush();
    GlTexture t;
    t.info = {w, h, tw, th, render_target};
    t.used = true;
    t.id = MakeGlTexture(w, h, bgra);
    if (t.id == 0) return kNoTexture;
    return Add(t);
  }

  // A texture of the power-of-two size holding the image at its top-left
  // (0 when refused). An image of that size already goes up as it is.
  GLuint MakeGlTexture(int w, int h, const uint8_t* bgra) {
    const int tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<uint8_t> padded;
    if (bgra && (w != tw || h != th)) padded = PaddedPixels(bgra, w, h, tw, th);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 padded.empty() ? bgra : padded.data());
    SetPlainParameters();
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &id);
      return 0;
    }
    return id;
  }

  static void SetPlainParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  int Add(const GlTexture& t) {
    for (size_t i = 0; i < textures_.size(); ++i) {
      if (!textures_[i].used) {
        textures_[i] = t;
        return int(i);
      }
    }
    textures_.push_back(t);
    return int(textures_.size() - 1);
  }

  void Release(GlTexture& t) {
    if (!t.used) return;
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.id) glDeleteTextures(1, &t.id);
    if (t.page >= 0) {
      GlPage& page = pages_[size_t(t.page)];
      if (--page.live == 0) ReleasePage(page);
    }
    t = GlTexture{};
  }

  // --- pages ---
  bool Packs(int w, int h) const { return packing_ && FitsAtlas(w, h, max_page_); }

  static std::vector<uint8_t> CoverageToBgra(int w, int h, const uint8_t* coverage) {
    std::vector<uint8_t> bgra(size_t(w) * h * 4, 255);
    for (size_t i = 0; i < size_t(w) * h; ++i) bgra[i * 4 + 3] = coverage[i];
    return bgra;
  }

  // The id now, the page when packing ends; until then it draws untextured.
  int AwaitPage(PackRequest request) {
    GlTexture t;
    t.info = {request.width, request.height, PowerOfTwoAtLeast(request.width), PowerOfTwoAtLeast(request.height),
              false};
    t.used = true;
    t.page = kAwaitingPage;
    request.texture = Add(t);
    requests_.push_back(request);
    return request.texture;
  }

  GlPage MakePage(int w, int h) {
    GlPage page;
    page.width = w;
    page.height = h;
    glGenTextures(1, &page.id);
    glBindTexture(GL_TEXTURE_2D, page.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    SetPlainParameters();
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &page.id);
      page.id = 0;
    }
    return page;
  }

  void ReleasePage(GlPage& page) {
    if (page.framebuffer) glDeleteFramebuffers(1, &page.framebuffer);
    if (page.id) glDeleteTextures(1, &page.id);
    page = GlPage{};
  }

  // Uploads a request into its place, or into a texture of its own when
  // its page could not be made.
  void Settle(const PackRequest& r, size_t page_index, int x, int y) {
    GlTexture& t = textures_[size_t(r.texture)];
    std::vector<uint8_t> converted;
    const uint8_t* bgra = r.bgra;
    if (bgra == nullptr) {
      converted = CoverageToBgra(r.width, r.height, r.coverage);
      bgra = converted.data();
    }
    GlPage& page = pages_[page_index];
    if (page.id == 0) {
      t.page = kOwnTexture;
      t.id = MakeGlTexture(r.width, r.height, bgra);
      if (t.id == 0) t = GlTexture{};
      return;
    }
    glBindTexture(GL_TEXTURE_2D, page.id);
    UploadBordered(x, y, r.width, r.height, bgra);
    t.page = int(page_index);
    ++page.live;
    t.scale_u = float(t.info.texture_width) / float(page.width);
    t.scale_v = float(t.info.texture_height) / float(page.height);
    t.offset_u = float(x) / float(page.width);
    t.offset_v = float(y) / float(page.height);
  }

  // The image at (x, y) of the bound texture and a border round it that
  // repeats its edge texels: nine rectangles read straight from the image.
  static void UploadBordered(int x, int y, int w, int h, const uint8_t* bgra) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, dx > 0 ? w - 1 : 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, dy > 0 ? h - 1 : 0);
        const int to_x = dx < 0 ? x - kAtlasBorder : (dx == 0 ? x : x + w);
        const int to_y = dy < 0 ? y - kAtlasBorder : (dy == 0 ? y : y + h);
        glTexSubImage2D(GL_TEXTURE_2D, 0, to_x, to_y, dx == 0 ? w : kAtlasBorder, dy == 0 ? h : kAtlasBorder,
                        GL_BGRA, GL_UNSIGNED_BYTE, bgra);
      }
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }

  // The texture of its own of a packed image, read back from its page once.
  GLuint OwnCopy(GlTexture& t) {
    if (t.id != 0) return t.id;
    GlPage& page = pages_[size_t(t.page)];
    if (page.framebuffer == 0) {
      glGenFramebuffers(1, &page.framebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, page.framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.id, 0);
    }
    const int w = t.info.image_width, h = t.info.image_height;
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, page.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(int(std::lround(t.offset_u * page.width)), int(std::lround(t.offset_v * page.height)), w, h, GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels.data());
    BindTarget();
    t.id = MakeGlTexture(w, h, pixels.data());
    return t.id;
  }

  // --- batches ---
  static size_t ListSize(PrimitiveKind kind, size_t n) {
    switch (kind) {
      case PrimitiveKind::kLineStrip: return n > 1 ? 2 * (n - 1) : 0;
      case PrimitiveKind::kTriangleStrip:
      case PrimitiveKind::kTriangleFan: return n > 2 ? 3 * (n - 2) : 0;
      default: return n;
    }
  }

  // Strips and fans written out as lists, so that any of a class can follow.
  void AppendAsList(PrimitiveKind kind, const Vertex* v, size_t n) {
    switch (kind) {
      case PrimitiveKind::kPoints:
      case PrimitiveKind::kLines:
      case PrimitiveKind::kTriangles:
        pending_.insert(pending_.end(), v, v + n);
        break;
      case PrimitiveKind::kLineStrip:
        for (size_t i = 1; i < n; ++i) pending_.insert(pending_.end(), {v[i - 1], v[i]});
        break;
      case PrimitiveKind::kTriangleStrip:
        for (size_t i = 2; i < n; ++i) {
          if (i % 2 == 0) pending_.insert(pending_.end(), {v[i - 2], v[i - 1], v[i]});
          else pending_.insert(pending_.end(), {v[i - 1], v[i - 2], v[i]});
        }
        break;
      case PrimitiveKind::kTriangleFan:
        for (size_t i = 2; i < n; ++i) pending_.insert(pending_.end(), {v[0], v[i - 1], v[i]});
        break;
    }
  }

  bool MakeBackBuffer(size_t i) {
    glGenRenderbuffers(1, &back_storages_[i]);
    glBindRenderbuffer(GL_RENDERBUFFER, back_storages_[i]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, display_w_, display_h_);
    glGenFramebuffers(1, &back_buffers_[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, back_buffers_[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, back_storages_[i]);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  // The buffer holding the frame as drawn so far.
  GLuint Live() const { return back_buffers_[stale_ ? 1 - drawing_into_ : drawing_into_]; }

  // Drawing is about to change pixels of the current target. Into the
  // back buffer it first needs the frame so far there, and it notes when
  // it may reach past the drawing, where a clear of the drawing leaves the
  // buffers unlike.
  void TouchBack(bool replaces_drawing = false) {
    if (target_ != kNoTexture) return;
    if (stale_ && replaces_drawing && !spilled_) stale_ = false;
    if (stale_) CatchUp();
    if (!CoversDrawingOnly()) spilled_ = true;
  }

  // The buffer drawn into becomes a copy of the other, whole, so that the
  // two agree everywhere again.
  void CatchUp() {
    stale_ = false;
    spilled_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffers_[1 - drawing_into_]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, back_buffers_[drawing_into_]);
    glBlitFramebuffer(0, 0, display_w_, display_h_, 0, 0, display_w_, display_h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget();
  }

  bool CoversDrawing() const {
    return viewport_[0] <= 0 && viewport_[1] <= 0 && viewport_[0] + viewport_[2] >= drawing_w_ &&
           viewport_[1] + viewport_[3] >= drawing_h_;
  }
  bool CoversDrawingOnly() const {
    return viewport_[0] >= 0 && viewport_[1] >= 0 && viewport_[0] + viewport_[2] <= drawing_w_ &&
           viewport_[1] + viewport_[3] <= drawing_h_;
  }

  void BindTarget() {
    const GlTexture* t = Find(target_);
    glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : back_buffers_[drawing_into_]);
  }

  void ApplyBlend() { glBlendFunc(blend_src_, blend_dst_); }

  // Room rectangle → clip space, rotated about its centre, rows from the
  // top of the target, plus half a pixel so that pixel centres fall on
  // whole room coordinates.
  void LoadProjection() {
    const auto [x, y, w, h, angle] = projection_;
    const double a = Radians(-angle);
    const double c = std::cos(a), s = std::sin(a);
    const double cx = x + w / 2, cy = y + h / 2;
    const double sw = w != 0 ? 2.0 / w : 0, sh = h != 0 ? 2.0 / h : 0;
    const double px = viewport_[2] > 0 ? 1.0 / viewport_[2] : 0, py = viewport_[3] > 0 ? 1.0 / viewport_[3] : 0;
    // Column-major.
    const std::array<float, 16> m = {
        float(sw * c), float(sh * s), 0, 0,
        float(-sw * s), float(sh * c), 0, 0,
        0, 0, 0, 0,
        float(-sw * (c * cx - s * cy) + px), float(-sh * (s * cx + c * cy) + py), 0, 1};
    for (const Program& p : programs_) {
      glUseProgram(p.id);
      glUniformMatrix4fv(p.projection, 1, GL_FALSE, m.data());
    }
    glUseProgram(programs_[size_t(program_in_use_)].id);
  }

  void UseProgram(int mode) {
    if (mode == program_in_use_) return;
    program_in_use_ = mode;
    glUseProgram(programs_[size_t(mode)].id);
  }

  std::shared_ptr<GameWindow> window_;
  bool shows_frames_ = true;
  int display_w_ = 1, display_h_ = 1;
  struct Program {
    GLuint id = 0;
    GLint projection = -1;
  };
  std::array<Program, kShadeModes> programs_{};
  int program_in_use_ = -1;
  GLuint vertex_array_ = 0, buffer_ = 0;
  // A window that is seen gets two back buffers in turn (headless keeps
  // one): `drawing_into_` takes this frame while the other is shown.
  // `stale_`: nothing has needed this frame's pixels yet, so they are
  // still only in the other buffer. `spilled_`: the buffers may differ
  // outside the drawing.
  std::array<GLuint, 2> back_buffers_{}, back_storages_{};
  int drawing_into_ = 0;
  bool stale_ = false, spilled_ = false;
  GLint max_texture_ = 2048;
  int max_page_ = kLargestPage;
  std::vector<GlTexture> textures_;
  std::vector<GlPage> pages_;
  bool packing_ = false;
  std::vector<PackRequest> requests_;
  DrawnArea drawn_;
  int target_ = kNoTexture;
  int drawing_w_ = 640, drawing_h_ = 480;
  std::array<int, 4> viewport_{0, 0, 640, 480};
  std::tuple<double, double, double, double, double> projection_{0, 0, 640, 480, 0};
  GLenum blend_src_ = GL_SRC_ALPHA, blend_dst_ = GL_ONE_MINUS_SRC_ALPHA;
  bool linear_ = true, modulate_ = true, repeat_ = false;
  bool present_linear_ = true;
  std::vector<Vertex> pending_;
  GLenum batch_mode_ = GL_TRIANGLES;
  GLuint batch_name_ = 0;
  bool batch_white_ = true;  // every vertex of the batch opaque white
  bool batch_clamp_ = true;
  DeviceStats stats_;
  Gl3dPath three_d_;
};

}  // namespace

std::shared_ptr<RenderDevice> MakeGlDevice(std::shared_ptr<GameWindow> window, bool shows_frames) {
  if (!window) return nullptr;
  auto device = std::make_shared<GlDevice>(std::move(window), shows_frames);
  if (!device->Init()) return nullptr;
  return device;
}

std::optional<TBitmap32> ReadWindowPixels(int width, int height) {
  if (width < 1 || height < 1 || Gl() == nullptr) return std::nullopt;
  TBitmap32 image;
  image.Resize(width, height);
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  std::vector<uint8_t> rows(image.pixels.size());
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.data() + size_t(height - 1 - y) * row, row, image.pixels.data() + size_t(y) * row);
  return image;
}

}  // namespace ludora
