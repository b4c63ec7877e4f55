/*
 * Turns Dear ImGui's draw lists into OpenGL calls on framebuffer 0 and can read the result back as
 * an image. Create builds the shader program, a vertex array with its two buffers and the font
 * texture once, and Render then refills those buffers for each draw list and issues one indexed
 * draw per visible command. Create, Render and ReadPixels each hold a SavedState on the stack,
 * whose destructor rebinds what the caller had on every return path. The GL context must be
 * current for all of them and for the destructor.
 */
#include "graphics/imgui_renderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstring>

#include "graphics/gl_library.h"

namespace ludora {
namespace {

// Indexed in step with `kinds` in LinkImGuiProgram: vertex stage first, fragment stage second. The
// attribute locations 0, 1 and 2 must match the pointers set in Create.
constexpr const char* kShaders[2] = {
    R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 projection;
out vec2 frag_uv;
out vec4 frag_color;
void main() {
  frag_uv = uv;
  frag_color = color;
  gl_Position = projection * vec4(position, 0.0, 1.0);
})",
    R"(#version 330 core
in vec2 frag_uv;
in vec4 frag_color;
uniform sampler2D atlas;
out vec4 out_color;
void main() { out_color = frag_color * texture(atlas, frag_uv); })"};

GLuint LinkImGuiProgram() {
  const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  GLuint program = glCreateProgram();
  GLint ok = GL_TRUE;
  for (int i = 0; i < 2; ++i) {
    GLuint shader = glCreateShader(kinds[i]);
    glShaderSource(shader, 1, &kShaders[i], nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // One failed compile keeps `ok` false, yet the loop runs on, so failure has a single exit
    // below where deleting the program also releases both shaders.
    ok = ok && compiled;
    glAttachShader(program, shader);
    glDeleteShader(shader);  // freed with the program
  }
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!ok || !linked) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The GL state the renderer changes, as it was before.
struct SavedState {
  GLint program, texture, active_texture, array_buffer, vertex_array, draw_fb, read_fb;
  GLint viewport[4], scissor[4];
  GLint src_rgb, dst_rgb, src_alpha, dst_alpha, equation;
  GLboolean blend, scissor_test, cull, depth;

  // The active unit is read before switching to unit 0, because the 2D texture binding belongs to
  // the active unit and the one saved must be unit 0's.
  SavedState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active_texture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertex_array);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fb);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fb);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_BLEND_SRC_RGB, &src_rgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst_rgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &src_alpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dst_alpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    blend = glIsEnabled(GL_BLEND);
    scissor_test = glIsEnabled(GL_SCISSOR_TEST);
    cull = glIsEnabled(GL_CULL_FACE);
    depth = glIsEnabled(GL_DEPTH_TEST);
  }
  static void Enable(GLenum cap, GLboolean on) {
    if (on) glEnable(cap);
    else glDisable(cap);
  }
  // Unit 0 must still be active here so that the texture returns to the unit it was read from;
  // only then is the caller's unit selected. The index buffer binding is part of the vertex array,
  // so rebinding that array brings it back.
  ~SavedState() {
    glUseProgram(program);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(active_texture);
    glBindVertexArray(vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, array_buffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_fb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fb);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    glBlendEquation(equation);
    glBlendFuncSeparate(src_rgb, dst_rgb, src_alpha, dst_alpha);
    Enable(GL_BLEND, blend);
    Enable(GL_SCISSOR_TEST, scissor_test);
    Enable(GL_CULL_FACE, cull);
    Enable(GL_DEPTH_TEST, depth);
  }
};

void UploadFont(GLuint texture) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
  // the texture would be incomplete and text would not show.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Draw commands that use the font carry this id, and Render casts it back to the GL texture
  // name.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
}

}  // namespace

std::unique_ptr<ImGuiRenderer> ImGuiRenderer::Create() {
  if (Gl() == nullptr) return nullptr;
  // Declared before `r`, so on failure the half-built renderer is destroyed first and the caller's
  // state restored last. It comes after the Gl() check because its constructor already makes GL
  // calls.
  SavedState saved;
  std::unique_ptr<ImGuiRenderer> r(new ImGuiRenderer);
  r->program_ = LinkImGuiProgram();
  if (r->program_ == 0) return nullptr;
  r->projection_ = glGetUniformLocation(r->program_, "projection");
  r->sampler_ = glGetUniformLocation(r->program_, "atlas");
  glGenVertexArrays(1, &r->vao_);
  glGenBuffers(1, &r->vbo_);
  glGenBuffers(1, &r->ibo_);
  glBindVertexArray(r->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
  // Bound while the vertex array is current, which records it; Render therefore binds only the
  // array to get its index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const GLsizei stride = sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Normalised, so a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glGenTextures(1, &r->font_);
  UploadFont(r->font_);
  return r;
}

// GL ignores the name 0 in these deletes, so an object Create gave up on can be destroyed too.
ImGuiRenderer::~ImGuiRenderer() {
  if (Gl() == nullptr) return;
  glDeleteTextures(1, &font_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void ImGuiRenderer::Render(const ImDrawData& data, int width, int height) {
  SavedState saved;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box, so a box left by the caller would leave part of the window
  // uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so an opaque window stays opaque: source alpha 0.5 over 1 gives 0.5
  // + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column by column, mapping the display rectangle to -1..1 with y flipped. For a display at (0,
  // 0) of 800 × 600, x = 800 gives 2 - 1 = 1, y = 0 gives 1 (top) and y = 600 gives -1.
  const float projection[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0,
                                (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  glUseProgram(program_);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
  glUniform1i(sampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const ImVec2 scale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, list->VtxBuffer.Size * sizeof(ImDrawVert), list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list->IdxBuffer.Size * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                 GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback != nullptr) continue;
      const float x1 = (cmd.ClipRect.x - l) * scale.x, y1 = (cmd.ClipRect.y - t) * scale.y;
      const float x2 = (cmd.ClipRect.z - l) * scale.x, y2 = (cmd.ClipRect.w - t) * scale.y;
      if (x2 <= x1 || y2 <= y1) continue;
      // GL counts scissor rows from the bottom, so the box starts at the clip's lower edge: with
      // height 600, a clip from y 10 to 110 starts at 490 and is 100 high.
      glScissor(GLint(x1), GLint(float(height) - y2), GLsizei(x2 - x1), GLsizei(y2 - y1));
      glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(cmd.TextureId)));
      // The last argument is a byte offset into the bound index buffer: IdxOffset 6 with 2-byte
      // indices is 12.
      glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
  }
}

std::unique_ptr<unsigned char[]> ImGuiRenderer::ReadPixels(int width, int height) const {
  if (width <= 0 || height <= 0) return nullptr;
  SavedState saved;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const size_t row = size_t(width) * 4;
  auto flipped = std::make_unique<unsigned char[]>(row * size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.get());
  auto pixels = std::make_unique<unsigned char[]>(row * size_t(height));
  // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
  // comes from row 2.
  for (int y = 0; y < height; ++y) std::memcpy(&pixels[size_t(y) * row], &flipped[size_t(height - 1 - y) * row], row);
  return pixels;
}

}  // namespace ludora
