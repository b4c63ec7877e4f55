/*
 * Collects vertices in memory and draws them, along with meshes stored in GL buffers, through
 * shaders that know world, view and projection matrices, lights and fog. Draw and Draw2d rewrite
 * strips and fans as lists and append them to one pending batch, which Flush uploads and draws
 * between Begin and Finish. The setters flush before they change anything, so waiting vertices are
 * drawn with the states they were added under. Init has to succeed first: until then Flush
 * discards vertices and CreateMesh returns kNoMesh. SetMode adds or removes the depth buffer that
 * depth testing relies on.
 */
#include "graphics/gl_3d_path.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/geometry.h"
#include "graphics/d3d_projection.h"
#include "graphics/gl_program.h"

namespace ludora {
namespace {

// The attribute locations must match MakeVertexArray, and the arrays of 8 must match kMaxLights,
// since Begin uploads that many entries. SHADING is defined by ShaderSource. The depth in view
// space is passed on because the fragment shader computes fog from it.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec3 normal;
layout(location = 4) in float tint;
uniform mat4 world, view_projection, view;
uniform mat3 normal_matrix;
uniform vec3 offset;
uniform vec4 draw_color;
uniform bool lighting;
uniform int light_count;
uniform vec4 light_vector[8];  // w 0: a direction; w 1: a point light's position
uniform vec3 light_color[8];
uniform float light_range[8], light_fade[8];
SHADING out vec4 v_color;
out vec2 v_uv;
out float v_eye_z;
void main() {
  vec4 at = world * vec4(position + offset, 1.0);
  gl_Position = view_projection * at;
  v_eye_z = (view * at).z;
  v_uv = uv;
  vec4 base = mix(color, draw_color, tint);
  if (lighting) {
    // The vertex colour is the diffuse material; there is no ambient
    // light, and normals keep the length the world transform gives them.
    vec3 n = normal_matrix * normal;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < light_count; ++i) {
      if (light_vector[i].w == 0.0) {
        vec3 l = -light_vector[i].xyz;
        float len = length(l);
        if (len > 0.0) sum += light_color[i] * max(dot(n, l / len), 0.0);
      } else {
        vec3 l = light_vector[i].xyz - at.xyz;
        float d = length(l);
        if (d <= light_range[i] && d > 0.0)
          sum += light_color[i] * max(dot(n, l / d), 0.0) / (1.0 + light_fade[i] * d);
      }
    }
    base.rgb = clamp(base.rgb * sum, 0.0, 1.0);
  }
  v_color = base;
})";

// mode 0: the vertex colour; 1: texture times colour; 2: the texture alone.
constexpr const char* kFragmentShader = R"(
SHADING in vec4 v_color;
in vec2 v_uv;
in float v_eye_z;
uniform sampler2D image;
uniform int mode;
uniform bool alpha_test, fog;
uniform vec3 fog_color;
uniform float fog_start, fog_end;
out vec4 fragment;
void main() {
  vec4 c = v_color;
  if (mode == 1) c = texture(image, v_uv) * v_color;
  else if (mode == 2) c = texture(image, v_uv);
  if (alpha_test && c.a <= 0.0) discard;
  if (fog) {
    float f = fog_end > fog_start ? clamp((fog_end - v_eye_z) / (fog_end - fog_start), 0.0, 1.0)
                                  : (v_eye_z < fog_end ? 1.0 : 0.0);
    c.rgb = mix(fog_color, c.rgb, f);
  }
  fragment = c;
})";

// The version line has to come first in GLSL. The body begins with a line break, which is what
// ends the define, so a body starting on the same line would become part of the macro.
std::string ShaderSource(const char* body, bool smooth) {
  return std::string("#version 330 core\n#define SHADING ") + (smooth ? "smooth" : "flat") + body;
}

using gl_detail::ListMode;

// Strips and fans written out as lists, each element starting with the
// vertex whose colour flat shading uses and keeping its winding.
template <typename V, typename Out>
void AppendAsList(PrimitiveKind kind, const V* v, size_t n, Out out) {
  // Incomplete elements at the end are dropped: five vertices of kLines give two lines. The bounds
  // add to i rather than subtract from n, because n is unsigned and n - 1 would wrap for an empty
  // run.
  switch (kind) {
    case PrimitiveKind::kPoints:
      for (size_t i = 0; i < n; ++i) out(v[i]);
      break;
    case PrimitiveKind::kLines:
      for (size_t i = 0; i + 1 < n; i += 2) out(v[i]), out(v[i + 1]);
      break;
    case PrimitiveKind::kLineStrip:
      for (size_t i = 1; i < n; ++i) out(v[i - 1]), out(v[i]);
      break;
    case PrimitiveKind::kTriangles:
      for (size_t i = 0; i + 2 < n; i += 3) out(v[i]), out(v[i + 1]), out(v[i + 2]);
      break;
    case PrimitiveKind::kTriangleStrip:
      for (size_t i = 2; i < n; ++i) {
        // Every second triangle of a strip is wound the other way, so its last two vertices are
        // swapped. The fourth vertex (i = 3) gives v1, v3, v2, which still starts with v1 for flat
        // shading.
        if (i % 2 == 0) out(v[i - 2]), out(v[i - 1]), out(v[i]);
        else out(v[i - 2]), out(v[i]), out(v[i - 1]);
      }
      break;
    case PrimitiveKind::kTriangleFan:
      // A rotation of v0, v[i - 1], v[i], so the winding stays while the flat colour comes from
      // v[i - 1]. Four vertices give 1, 2, 0 and 2, 3, 0.
      for (size_t i = 2; i < n; ++i) out(v[i - 1]), out(v[i]), out(v[0]);
      break;
  }
}

// Normal and tint stay 0, so a 2D vertex keeps its own colour, but with lighting on it receives no
// light.
Vertex3d From2d(const Vertex& v) {
  Vertex3d out;
  out.x = v.x, out.y = v.y, out.z = v.z;
  out.color = v.color;
  out.u = v.u, out.v = v.v;
  return out;
}

// Clip space of the row-vector matrices to GL's: z from [0, 1] to
// [-1, 1], rows from the top of the target as the 2D drawing has them, and
// half a pixel so that pixel centres fall on whole coordinates.
Matrix4 ClipFix(int width, int height) {
  Matrix4 f;
  f.At(1, 1) = -1;
  f.At(2, 2) = 2;
  // Clip space is 2 wide, so one pixel is 2 / width and half a pixel 1 / width. In the last row
  // the shift is multiplied by w and survives the perspective division. The test avoids dividing
  // by zero while no viewport size is set.
  f.At(3, 0) = width > 0 ? 1.0f / float(width) : 0;
  f.At(3, 1) = height > 0 ? 1.0f / float(height) : 0;
  f.At(3, 2) = -1;
  return f;
}

void Color3(GLint location, uint32_t bgr) {
  glUniform3f(location, float(bgr & 0xFF) / 255.f, float((bgr >> 8) & 0xFF) / 255.f, float((bgr >> 16) & 0xFF) / 255.f);
}

}  // namespace

Gl3dPath::~Gl3dPath() {
  // Before Init no GL object exists, and no GL call may be made. After a failed Init some names
  // are still 0, which the delete calls ignore.
  if (!initialised_) return;
  for (Mesh& m : meshes_) {
    if (!m.used) continue;
    glDeleteVertexArrays(1, &m.vertex_array);
    glDeleteBuffers(1, &m.buffer);
  }
  if (depth_storage_) glDeleteRenderbuffers(1, &depth_storage_);
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteBuffers(1, &buffer_);
  glDeleteProgram(smooth_.id);
  glDeleteProgram(flat_.id);
}

bool Gl3dPath::MakeProgram(Program& p, bool smooth) {
  p.id = gl_detail::LinkProgram(ShaderSource(kVertexShader, smooth).c_str(),
                                ShaderSource(kFragmentShader, smooth).c_str());
  if (!p.id) return false;
  // A uniform the linker removed gives -1, and GL ignores values set at that location.
  const auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.world = at("world"), p.view_projection = at("view_projection"), p.view = at("view");
  p.normal_matrix = at("normal_matrix"), p.offset = at("offset"), p.draw_color = at("draw_color");
  p.lighting = at("lighting"), p.light_count = at("light_count"), p.light_vector = at("light_vector");
  p.light_color = at("light_color"), p.light_range = at("light_range"), p.light_fade = at("light_fade");
  p.mode = at("mode"), p.alpha_test = at("alpha_test"), p.fog = at("fog"), p.fog_color = at("fog_color");
  p.fog_start = at("fog_start"), p.fog_end = at("fog_end"), p.image = at("image");
  return true;
}

GLuint Gl3dPath::MakeVertexArray(GLuint buffer) {
  GLuint array = 0;
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  // The buffer must be bound before the attributes are described, because each pointer records the
  // buffer bound at that moment. Array and buffer are still bound on return; CreateMesh relies on
  // that for its upload.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalised, size_t offset) {
    glVertexAttribPointer(index, size, type, normalised, sizeof(Vertex3d), reinterpret_cast<void*>(offset));
    glEnableVertexAttribArray(index);
  };
  attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex3d, x));
  // Four bytes scaled to 0..1, so 255 arrives in the shader as 1.0.
  attribute(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex3d, color));
  attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex3d, u));
  attribute(3, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex3d, nx));
  attribute(4, 1, GL_FLOAT, GL_FALSE, offsetof(Vertex3d, tint));
  return array;
}

bool Gl3dPath::Init() {
  // The caller's program and vertex array are remembered and bound again below, whether or not the
  // set-up works.
  GLint program = 0, array = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
  // Set before anything is made, so that the destructor also frees what a failed attempt leaves.
  initialised_ = true;
  if (MakeProgram(smooth_, true) && MakeProgram(flat_, false)) {
    glGenBuffers(1, &buffer_);
    vertex_array_ = MakeVertexArray(buffer_);
    // Flat shading takes the colour of an element's first vertex.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    ready_ = glGetError() == GL_NO_ERROR;
  }
  glUseProgram(GLuint(program));
  glBindVertexArray(GLuint(array));
  SetRoomProjection(0, 0, 640, 480, 0);
  return ready_;
}

bool Gl3dPath::SetMode(bool on, GLuint framebuffer, int width, int height) {
  // Without working shaders 3D mode is already off, so switching it off succeeds and switching it
  // on fails.
  if (!ready_) return !on;
  // Waiting vertices still belong to the old mode and need its depth buffer, which is removed
  // next.
  Flush();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // Also done when the mode is switched on again, so a second call with another size gets a new
  // depth buffer. The framebuffer stays bound when the method returns.
  if (depth_storage_) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &depth_storage_);
    depth_storage_ = 0;
  }
  mode_ = false;
  if (!on) return true;
  glGenRenderbuffers(1, &depth_storage_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_storage_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_storage_);
  // On failure the depth buffer is detached and deleted again and mode_ stays false, so drawing
  // continues without depth.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &depth_storage_);
    depth_storage_ = 0;
    return false;
  }
  mode_ = true;
  // GL clears depth only while depth writing is on. 1.0 is the far end, so the first drawing at a
  // pixel passes the test.
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

// Tells whether the current states need these shaders. The hidden and perspective flags are not
// asked about, since they have no effect outside 3D mode, which is tested itself.
bool Gl3dPath::Needed() const {
  if (!ready_) return false;
  return mode_ || !world_identity_ || states_.lighting || states_.fog || states_.culling;
}

void Gl3dPath::SetStates(const RenderStates3d& states) {
  // Setting equal states again must not break up the batch.
  if (states == states_) return;
  Flush();
  states_ = states;
}

void Gl3dPath::SetTransform(Transform3d which, const Matrix4& m) {
  Flush();
  switch (which) {
    case Transform3d::kWorld:
      world_ = m;
      // Kept as a flag so that Needed does not have to compare matrices.
      world_identity_ = m == MatrixIdentity();
      break;
    case Transform3d::kView: view_ = m; break;
    case Transform3d::kProjection: projection_ = m; break;
  }
}

void Gl3dPath::SetLight(int index, const Light3d& light) {
  if (index < 0 || index >= kMaxLights) return;
  Flush();
  lights_[size_t(index)] = light;
}

void Gl3dPath::SetRoomProjection(double x, double y, double w, double h, double angle) {
  Flush();
  // The choice is made at the time of the call: a later change of mode or of the perspective state
  // shows after the next call. It also replaces a view or projection given through SetTransform.
  const ViewProjection vp = mode_ && states_.perspective ? PerspectiveRoomProjection(x, y, w, h, angle)
                                                         : OrthoRoomProjection(x, y, w, h, angle);
  view_ = vp.view;
  projection_ = vp.projection;
}

void Gl3dPath::SetViewport(int width, int height) {
  Flush();
  // The size is only stored here, for the half-pixel shift that Begin works out through ClipFix.
  viewport_ = {width, height};
}

void Gl3dPath::ClearDepth(bool back_buffer, const std::array<int, 4>& viewport) {
  // The depth buffer belongs to the back buffer and exists in 3D mode alone, so other targets have
  // nothing to clear.
  if (!mode_ || !back_buffer) return;
  Flush();
  // A GL clear ignores the viewport, so the scissor rectangle confines it; left enabled it would
  // also cut later drawing.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void Gl3dPath::StartBatch(PrimitiveKind kind, const GlSampling& sampling) {
  const GLenum mode = ListMode(kind);
  // Compared by list mode, not by kind: a triangle strip followed by a fan stays in one batch,
  // while a line in between, or another texture, starts a new one.
  if (!pending_.empty() && (mode != pending_mode_ || !(sampling == pending_sampling_))) Flush();
  pending_mode_ = mode;
  pending_sampling_ = sampling;
}

void Gl3dPath::Draw(PrimitiveKind kind, const Vertex3d* v, size_t n, const GlSampling& sampling) {
  StartBatch(kind, sampling);
  AppendAsList(kind, v, n, [this](const Vertex3d& x) { pending_.push_back(x); });
}

void Gl3dPath::Draw2d(PrimitiveKind kind, const Vertex* v, size_t n, const GlSampling& sampling) {
  StartBatch(kind, sampling);
  AppendAsList(kind, v, n, [this](const Vertex& x) { pending_.push_back(From2d(x)); });
}

// Sets up everything a draw needs except the vertex array and texture wrapping, which the caller
// adds. Each call must be paired with Finish, which puts back the program and vertex array saved
// here.
void Gl3dPath::Begin(const GlSampling& sampling, const Vec3& offset, uint32_t tint_color) {
  glGetIntegerv(GL_CURRENT_PROGRAM, &saved_program_);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &saved_vertex_array_);
  const Program& p = states_.smooth ? smooth_ : flat_;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.world, 1, GL_FALSE, world_.m.data());
  // These are row-vector matrices, so the leftmost applies first: view, projection, then the
  // change to GL's clip space. They are uploaded without transposing, and the shader therefore
  // writes matrix times vector.
  const Matrix4 view_projection = MatrixMultiply(MatrixMultiply(view_, projection_), ClipFix(viewport_[0], viewport_[1]));
  glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, view_projection.m.data());
  glUniformMatrix4fv(p.view, 1, GL_FALSE, view_.m.data());
  const Matrix4 n = NormalMatrix(world_);
  const float normal[9] = {n.At(0, 0), n.At(0, 1), n.At(0, 2), n.At(1, 0), n.At(1, 1),
                           n.At(1, 2), n.At(2, 0), n.At(2, 1), n.At(2, 2)};
  glUniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, normal);
  glUniform3f(p.offset, float(offset.x), float(offset.y), float(offset.z));
  // Red is the lowest byte and alpha the highest, as in Vertex3d::color. The shader uses this
  // colour for vertices whose tint is 1.
  glUniform4f(p.draw_color, float(tint_color & 0xFF) / 255.f, float((tint_color >> 8) & 0xFF) / 255.f,
              float((tint_color >> 16) & 0xFF) / 255.f, float(tint_color >> 24) / 255.f);
  glUniform1i(p.lighting, states_.lighting);
  if (states_.lighting) {
    std::array<float, 4 * kMaxLights> vectors{};
    std::array<float, 3 * kMaxLights> colors{};
    std::array<float, kMaxLights> ranges{}, fades{};
    int count = 0;
    for (const Light3d& l : lights_) {
      // Enabled lights are packed to the front because the shader loops up to light_count: lights
      // 0 and 5 end up at 0 and 1.
      if (!l.enabled) continue;
      const size_t i = size_t(count++);
      vectors[i * 4] = l.x, vectors[i * 4 + 1] = l.y, vectors[i * 4 + 2] = l.z, vectors[i * 4 + 3] = l.point;
      colors[i * 3] = l.red, colors[i * 3 + 1] = l.green, colors[i * 3 + 2] = l.blue;
      ranges[i] = l.range;
      // Brightness is divided by 1 + 4 * d / range. With range 200 the fade is 0.02, which leaves
      // a third at distance 100 and a fifth at 200; beyond that the shader cuts the light off. A
      // range of 0 would divide by zero.
      fades[i] = l.range > 0 ? 4.0f / l.range : 0;
    }
    glUniform1i(p.light_count, count);
    glUniform4fv(p.light_vector, kMaxLights, vectors.data());
    glUniform3fv(p.light_color, kMaxLights, colors.data());
    glUniform1fv(p.light_range, kMaxLights, ranges.data());
    glUniform1fv(p.light_fade, kMaxLights, fades.data());
  }
  glUniform1i(p.fog, states_.fog);
  Color3(p.fog_color, states_.fog_color);
  glUniform1f(p.fog_start, states_.fog_start);
  glUniform1f(p.fog_end, states_.fog_end);
  const bool depth = mode_ && states_.hidden;
  // Fully transparent texels must be dropped while depth is written, or they would hide what is
  // drawn behind them later.
  glUniform1i(p.alpha_test, depth);
  if (depth) {
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two drawings at the same depth the later one shows, as in 2D.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
  }
  if (states_.culling) {
    // The target's rows run from the top, so what the screen shows
    // counter-clockwise is clockwise to GL: its back faces.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
  }
  glUniform1i(p.image, 0);
  glUniform1i(p.mode, sampling.texture == 0 ? 0 : (sampling.modulate ? 1 : 2));
  if (sampling.texture != 0) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sampling.texture);
    const GLint filter = sampling.linear ? GL_LINEAR : GL_NEAREST;
    // Filters are stored with the texture, not with the draw, so they are set again each time in
    // case its last use chose otherwise.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
}

void Gl3dPath::DrawRuns(GLenum mode, GLint first, GLsizei count) {
  glDrawArrays(mode, first, count);
  ++draw_calls;
}

// Switches off the depth test and culling so that they do not reach drawing done outside this
// path. The texture that Begin bound stays bound.
void Gl3dPath::Finish() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(GLuint(saved_program_));
  glBindVertexArray(GLuint(saved_vertex_array_));
}

namespace {
// Works on the texture currently bound, so it has to follow Begin. Untextured drawing has nothing
// to set.
void SetWrap(const GlSampling& s, bool repeat) {
  if (s.texture == 0) return;
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
}  // namespace

void Gl3dPath::Flush() {
  if (pending_.empty()) return;
  // Vertices that cannot be drawn are thrown away here, or the list would keep growing.
  if (!ready_) {
    pending_.clear();
    return;
  }
  Begin(pending_sampling_, {}, 0);
  SetWrap(pending_sampling_, pending_sampling_.repeat);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = GLsizeiptr(pending_.size() * sizeof(Vertex3d));
  // Asking for new storage first lets the driver keep the old contents for draws still in progress
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferData(GL_ARRAY_BUFFER, bytes, pending_.data(), GL_STREAM_DRAW);
  DrawRuns(pending_mode_, 0, GLsizei(pending_.size()));
  pending_.clear();
  Finish();
}

int Gl3dPath::CreateMesh(std::span<const Vertex3d> vertices, std::span<const MeshPart> parts) {
  if (!ready_) return kNoMesh;
  Mesh mesh;
  mesh.used = true;
  std::vector<Vertex3d> lists;
  for (const MeshPart& part : parts) {
    // A part with an unknown kind or reaching past the vertices is skipped and the rest still
    // count. The subtraction follows the test of first, so it cannot wrap, and no sum can
    // overflow: of 10 vertices, first 8 with count 3 fails because 3 > 2.
    if (part.kind < 1 || part.kind > 6 || part.first > vertices.size() || part.count > vertices.size() - part.first)
      continue;
    const auto kind = static_cast<PrimitiveKind>(part.kind);
    const uint32_t first = uint32_t(lists.size());
    AppendAsList(kind, vertices.data() + part.first, part.count, [&](const Vertex3d& v) { lists.push_back(v); });
    const uint32_t count = uint32_t(lists.size()) - first;
    if (count == 0) continue;
    // Runs of one list kind and addressing are drawn as one.
    const int list_kind = int(ListMode(kind) == GL_TRIANGLES ? PrimitiveKind::kTriangles
                                  : ListMode(kind) == GL_LINES ? PrimitiveKind::kLines : PrimitiveKind::kPoints);
    // The new vertices directly follow the last part's, so extending its count is enough. A strip
    // of 4 and then a fan of 4 become one part of 12 vertices.
    if (!mesh.parts.empty() && mesh.parts.back().kind == list_kind && mesh.parts.back().repeat == part.repeat) {
      mesh.parts.back().count += count;
    } else {
      mesh.parts.push_back({list_kind, first, count, part.repeat});
    }
  }
  Flush();
  GLint array = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
  glGenBuffers(1, &mesh.buffer);
  mesh.vertex_array = MakeVertexArray(mesh.buffer);
  // Fills the buffer that MakeVertexArray has left bound.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lists.size() * sizeof(Vertex3d)), lists.data(), GL_STATIC_DRAW);
  glBindVertexArray(GLuint(array));
  // Slots of freed meshes are used again, so an id can come back for a different mesh after
  // FreeMesh.
  for (size_t i = 0; i < meshes_.size(); ++i) {
    if (!meshes_[i].used) {
      meshes_[i] = std::move(mesh);
      return int(i);
    }
  }
  meshes_.push_back(std::move(mesh));
  return int(meshes_.size() - 1);
}

void Gl3dPath::DrawMesh(int id, const Vec3& offset, GlSampling sampling, bool device_repeat, uint32_t color) {
  if (id < 0 || size_t(id) >= meshes_.size() || !meshes_[size_t(id)].used) return;
  const Mesh& mesh = meshes_[size_t(id)];
  if (mesh.parts.empty()) return;
  // Vertices added earlier have to reach the target before the mesh does.
  Flush();
  Begin(sampling, offset, color);
  glBindVertexArray(mesh.vertex_array);
  for (const MeshPart& part : mesh.parts) {
    // A part can force repeat but not switch it off; that is why wrapping is set per part while
    // the filter is set once in Begin.
    SetWrap(sampling, part.repeat || device_repeat);
    DrawRuns(ListMode(static_cast<PrimitiveKind>(part.kind)), GLint(part.first), GLsizei(part.count));
  }
  Finish();
}

void Gl3dPath::FreeMesh(int id) {
  // Unknown ids and meshes already freed are ignored, so freeing twice does nothing.
  if (id < 0 || size_t(id) >= meshes_.size() || !meshes_[size_t(id)].used) return;
  Mesh& mesh = meshes_[size_t(id)];
  glDeleteVertexArrays(1, &mesh.vertex_array);
  glDeleteBuffers(1, &mesh.buffer);
  // The slot is emptied but stays in the list, because removing it would shift the ids of the
  // meshes after it.
  mesh = Mesh{};
}

}  // namespace ludora
