// The OpenGL side of 3D drawing, beside the 2D batch of the device: its own
// shaders (per-vertex lighting as fixed-function devices light, fog by eye
// distance), its own vertex buffers, the depth buffer of the back buffer
// and the meshes of models. The device hands it everything it draws while
// its transforms or states are needed, flushing the 2D batch first.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "graphics/d3d_matrix.h"
#include "graphics/d3d_types.h"
#include "graphics/gl_library.h"
#include "graphics/render_device.h"

namespace ludora {

// How the texture of a draw is sampled; id 0 draws untextured.
struct GlSampling {
  GLuint texture = 0;
  bool linear = false, repeat = false, modulate = true;
  bool operator==(const GlSampling&) const = default;
};

class Gl3dPath {
 public:
  Gl3dPath() = default;
  Gl3dPath(const Gl3dPath&) = delete;
  Gl3dPath& operator=(const Gl3dPath&) = delete;
  ~Gl3dPath();

  // False when the context cannot run the shaders: 2D drawing goes on
  // and 3D mode is refused.
  bool Init();
  // Adds (or removes) the depth buffer of the framebuffer.
  bool SetMode(bool on, GLuint framebuffer, int width, int height);
  bool Mode() const { return mode_; }
  // The depth buffer of 3D mode (0 without), to share with other framebuffers.
  GLuint DepthStorage() const { return depth_storage_; }
  // Whether 2D drawing must come here: 3D mode, a world transform,
  // lighting, fog or culling.
  bool Needed() const;

  void SetStates(const RenderStates3d& states);
  const RenderStates3d& States() const { return states_; }
  void SetTransform(Transform3d which, const Matrix4& m);
  void SetLight(int index, const Light3d& light);
  // The device's room projection: the 3D view projection in 3D mode with
  // perspective on, the 2D one otherwise.
  void SetRoomProjection(double x, double y, double w, double h, double angle);
  void SetViewport(int width, int height);
  void ClearDepth(bool back_buffer, const std::array<int, 4>& viewport);

  void Draw(PrimitiveKind kind, const Vertex3d* v, size_t n, const GlSampling& sampling);
  void Draw2d(PrimitiveKind kind, const Vertex* v, size_t n, const GlSampling& sampling);
  void Flush();

  int CreateMesh(std::span<const Vertex3d> vertices, std::span<const MeshPart> parts);
  void DrawMesh(int mesh, const Vec3& offset, GlSampling sampling, bool device_repeat, uint32_t color);
  void FreeMesh(int mesh);

  int64_t draw_calls = 0;

 private:
  struct Program {
    GLuint id = 0;
    GLint world = -1, view_projection = -1, view = -1, normal_matrix = -1, offset = -1, draw_color = -1;
    GLint lighting = -1, light_count = -1, light_vector = -1, light_color = -1, light_range = -1, light_fade = -1;
    GLint mode = -1, alpha_test = -1, fog = -1, fog_color = -1, fog_start = -1, fog_end = -1, image = -1;
  };
  struct Mesh {
    GLuint vertex_array = 0, buffer = 0;
    std::vector<MeshPart> parts;
    bool used = false;
  };

  bool MakeProgram(Program& p, bool smooth);
  GLuint MakeVertexArray(GLuint buffer);
  // Flushes unless the next draw can join the pending batch.
  void StartBatch(PrimitiveKind kind, const GlSampling& sampling);
  // Binds the program, uniforms and render states of the next draws; the
  // caller restores the 2D state with Finish.
  void Begin(const GlSampling& sampling, const Vec3& offset, uint32_t tint_color);
  void Finish();
  void DrawRuns(GLenum mode, GLint first, GLsizei count);

  bool initialised_ = false;  // GL objects may exist
  bool ready_ = false, mode_ = false;
  RenderStates3d states_;
  Matrix4 world_, view_, projection_;
  bool world_identity_ = true;
  std::array<Light3d, kMaxLights> lights_{};
  std::array<int, 2> viewport_{640, 480};
  Program smooth_, flat_;
  GLuint depth_storage_ = 0, depth_framebuffer_ = 0;
  GLuint vertex_array_ = 0, buffer_ = 0;
  std::vector<Vertex3d> pending_;
  GLenum pending_mode_ = GL_TRIANGLES;
  GlSampling pending_sampling_;
  std::vector<Mesh> meshes_;
  GLint saved_program_ = 0, saved_vertex_array_ = 0;
};

}  // namespace ludora
