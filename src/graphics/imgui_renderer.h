// Draws Dear ImGui's draw lists with the game's GL context, into whatever
// framebuffer 0 is when called (a side window's). Everything it changes in
// the GL state is put back afterwards, so the game's render device finds
// the state it left.
#pragma once

#include <memory>

struct ImDrawData;

namespace ludora {

class ImGuiRenderer {
 public:
  // Makes the program, buffers and the current ImGui context's font
  // texture; null when GL cannot be used.
  static std::unique_ptr<ImGuiRenderer> Create();
  ~ImGuiRenderer();
  ImGuiRenderer(const ImGuiRenderer&) = delete;
  ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

  // Clears the drawable of `width` × `height` pixels and draws the lists.
  void Render(const ImDrawData& data, int width, int height);
  // The drawable's pixels as RGBA rows from the top (for screenshots).
  std::unique_ptr<unsigned char[]> ReadPixels(int width, int height) const;

 private:
  ImGuiRenderer() = default;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
  int projection_ = -1, sampler_ = -1;
};

}  // namespace ludora
