#include "graphics/gl_device.h"

#include "graphics/gl_library.h"

#include <algorithm>
#include <limits>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "base/geometry.h"

namespace ludora {
namespace {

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

// mode 0: the vertex colour; 1: texture times colour; 2: the texture alone.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D image;
uniform int mode;
out vec4 fragment;
void main() {
  if (mode == 0) fragment = v_color;
  else if (mode == 1) fragment = texture(image, v_uv) * v_color;
  else fragment = texture(image, v_uv);
})";

struct GlTexture {
  GLuint id = 0;
  GLuint framebuffer = 0;  // render targets only
  TextureInfo info;
  bool used = false;
};

// Primitive classes that can share one draw call once strips and fans
// are written out as lists.
GLenum ListMode(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::kPoints: return GL_POINTS;
    case PrimitiveKind::kLines:
    case PrimitiveKind::kLineStrip: return GL_LINES;
    default: return GL_TRIANGLES;
  }
}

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

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return 0;
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// A copy of the image in a texture-sized buffer whose next column and row
// repeat the last ones, so that filtering at the far edges stays inside.
std::vector<uint8_t> PaddedPixels(const uint8_t* bgra, int w, int h, int tw, int th) {
  std::vector<uint8_t> out(static_cast<size_t>(tw) * th * 4, 0);
  const int cw = std::min(w + 1, tw), ch = std::min(h + 1, th);
  for (int y = 0; y < ch; ++y) {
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
  explicit GlDevice(std::shared_ptr<GameWindow> window) : window_(std::move(window)) {
    const DisplayMode desktop = window_->Desktop();
    display_w_ = std::max(desktop.width, 1);
    display_h_ = std::max(desktop.height, 1);
  }

  ~GlDevice() override {
    for (GlTexture& t : textures_) Release(t);
    if (back_buffer_) glDeleteFramebuffers(1, &back_buffer_);
    if (back_storage_) glDeleteRenderbuffers(1, &back_storage_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertex_array_) glDeleteVertexArrays(1, &vertex_array_);
    if (program_) glDeleteProgram(program_);
  }

  bool Init() {
    if (Gl() == nullptr || Gl()->fn_gl_version() < 33) return false;
    program_ = LinkProgram();
    if (!program_) return false;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_);
    projection_uniform_ = glGetUniformLocation(program_, "projection");
    mode_uniform_ = glGetUniformLocation(program_, "mode");
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "image"), 0);
    if (!MakeBackBuffer()) return false;
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ApplyBlend();
    drawing_w_ = std::min(640, display_w_);
    drawing_h_ = std::min(480, display_h_);
    BindTarget();
    SetViewport(0, 0, drawing_w_, drawing_h_);
    SetProjection(0, 0, drawing_w_, drawing_h_, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return glGetError() == GL_NO_ERROR;
  }

  // --- textures ---
  int CreateTexture(const TBitmap32& image) override {
    if (image.Empty() || image.pixels.size() < size_t(image.width) * image.height * 4) return kNoTexture;
    return Upload(image.width, image.height, image.pixels.data(), false);
  }

  int CreateAlphaTexture(int32_t width, int32_t height, const uint8_t* coverage) override {
    if (width < 1 || height < 1 || coverage == nullptr) return kNoTexture;
    std::vector<uint8_t> bgra(size_t(width) * height * 4, 255);
    for (size_t i = 0; i < size_t(width) * height; ++i) bgra[i * 4 + 3] = coverage[i];
    return Upload(width, height, bgra.data(), false);
  }

  int CreateRenderTarget(int width, int height) override {
    if (width < 1 || height < 1) return kNoTexture;
    const int id = Upload(width, height, nullptr, true);
    if (id == kNoTexture) return id;
    GlTexture& t = textures_[size_t(id)];
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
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
  void Draw(PrimitiveKind kind, const Vertex* v, size_t n, int texture, bool clamp) override {
    const GLenum mode = ListMode(kind);
    if (Find(texture) == nullptr) texture = kNoTexture;
    if (!pending_.empty() && (mode != batch_mode_ || texture != batch_texture_ || clamp != batch_clamp_)) Flush();
    batch_mode_ = mode;
    batch_texture_ = texture;
    batch_clamp_ = clamp;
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

  void Clear(uint32_t bgr, double alpha) override {
    Flush();
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glClearColor(float(bgr & 0xFF) / 255.f, float((bgr >> 8) & 0xFF) / 255.f, float((bgr >> 16) & 0xFF) / 255.f,
                 float(std::clamp(alpha, 0.0, 1.0)));
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  bool SetTarget(int texture) override {
    const GlTexture* t = Find(texture);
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
    LoadProjection();
  }

  void SetProjection(double x, double y, double width, double height, double angle) override {
    Flush();
    projection_ = {x, y, width, height, angle};
    LoadProjection();
  }

  void SetDrawingSize(int width, int height) override {
    width = std::clamp(width, 1, display_w_);
    height = std::clamp(height, 1, display_h_);
    if (width == drawing_w_ && height == drawing_h_) return;
    drawing_w_ = width;
    drawing_h_ = height;
    if (target_ == kNoTexture) {
      SetViewport(0, 0, width, height);
      SetProjection(0, 0, width, height, 0);
    }
  }
  int DrawingWidth() const override { return drawing_w_; }
  int DrawingHeight() const override { return drawing_h_; }

  std::optional<TBitmap32> ReadPixels(int texture, int x, int y, int width, int height) override {
    GLuint framebuffer = back_buffer_;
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
    if (x < 0) { sx -= x; width += x; x = 0; }
    if (y < 0) { sy -= y; height += y; y = 0; }
    width = std::min({width, s->info.image_width - sx, d->info.image_width - x});
    height = std::min({height, s->info.image_height - sy, d->info.image_height - y});
    if (width <= 0 || height <= 0) return;
    Flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->framebuffer);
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
    int dw = 0, dh = 0;
    window_->DrawableSize(dw, dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glClearColor(float(band_bgr & 0xFF) / 255.f, float((band_bgr >> 8) & 0xFF) / 255.f,
                 float((band_bgr >> 16) & 0xFF) / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The window's rows run from the bottom: the back buffer's first row
    // goes to the top of the rectangle.
    const bool same_size = width == drawing_w_ && height == drawing_h_;
    glBlitFramebuffer(0, 0, drawing_w_, drawing_h_, x, dh - y, x + width, dh - y - height, GL_COLOR_BUFFER_BIT,
                      same_size || !present_linear_ ? GL_NEAREST : GL_LINEAR);
    window_->Swap();
    BindTarget();
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    stats_.last_frame_draw_calls = stats_.draw_calls;
    stats_.draw_calls = 0;
  }

  void Flush() override {
    if (pending_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Orphaning the buffer first lets the driver hand out fresh storage
    // instead of waiting for draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending_.size() * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending_.size() * sizeof(Vertex)), pending_.data(), GL_STREAM_DRAW);
    const GlTexture* t = Find(batch_texture_);
    if (t) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, t->id);
      const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
      const GLint wrap = repeat_ && !batch_clamp_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glUniform1i(mode_uniform_, t == nullptr ? 0 : (modulate_ ? 1 : 2));
    glDrawArrays(batch_mode_, 0, GLsizei(pending_.size()));
    ++stats_.draw_calls;
    pending_.clear();
  }

  const DeviceStats& Stats() const override { return stats_; }

 private:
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
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<uint8_t> padded;
    if (bgra) padded = PaddedPixels(bgra, w, h, tw, th);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 bgra ? padded.data() : nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &t.id);
      return kNoTexture;
    }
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
    glDeleteTextures(1, &t.id);
    t = GlTexture{};
  }

  bool MakeBackBuffer() {
    glGenRenderbuffers(1, &back_storage_);
    glBindRenderbuffer(GL_RENDERBUFFER, back_storage_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, display_w_, display_h_);
    glGenFramebuffers(1, &back_buffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, back_buffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, back_storage_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void BindTarget() {
    const GlTexture* t = Find(target_);
    glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : back_buffer_);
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
    glUniformMatrix4fv(projection_uniform_, 1, GL_FALSE, m.data());
  }

  std::shared_ptr<GameWindow> window_;
  int display_w_ = 1, display_h_ = 1;
  GLuint program_ = 0, vertex_array_ = 0, buffer_ = 0, back_buffer_ = 0, back_storage_ = 0;
  GLint projection_uniform_ = -1, mode_uniform_ = -1, max_texture_ = 2048;
  std::vector<GlTexture> textures_;
  int target_ = kNoTexture;
  int drawing_w_ = 640, drawing_h_ = 480;
  std::array<int, 4> viewport_{0, 0, 640, 480};
  std::tuple<double, double, double, double, double> projection_{0, 0, 640, 480, 0};
  GLenum blend_src_ = GL_SRC_ALPHA, blend_dst_ = GL_ONE_MINUS_SRC_ALPHA;
  bool linear_ = true, modulate_ = true, repeat_ = false;
  bool present_linear_ = true;
  std::vector<Vertex> pending_;
  GLenum batch_mode_ = GL_TRIANGLES;
  int batch_texture_ = kNoTexture;
  bool batch_clamp_ = true;
  DeviceStats stats_;
};

}  // namespace

std::shared_ptr<RenderDevice> MakeGlDevice(std::shared_ptr<GameWindow> window) {
  if (!window) return nullptr;
  auto device = std::make_shared<GlDevice>(std::move(window));
  if (!device->Init()) return nullptr;
  return device;
}

}  // namespace ludora
