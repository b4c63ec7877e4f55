/*
 * Makes system fonts on demand and lends them to text drawing, either as a direct lookup or for
 * the lifetime of a scope object; both share one cache in the graphics state.
 */
#include "graphics/system_faces.h"

#include <algorithm>

#include "graphics/graphics_state.h"
#include "resources/font.h"
#include "shell/context.h"

namespace ludora {
namespace {

GraphicsState::Face& FaceOf(GameContext& game, const FaceRequest& r) {
  GraphicsState& g = GraphicsOf(game);
  const int size = std::clamp(r.size, 1, kLargestFace);
  // Bold Arial at 12 gives "Arial", a line break, then "12b"; sizes are clamped first, so 500 and
  // 200 share one entry.
  const std::string key = r.name + '\n' + std::to_string(size) + (r.bold ? "b" : "") + (r.italic ? "i" : "");
  auto [at, made] = g.faces.try_emplace(key);
  GraphicsState::Face& face = at->second;
  // An entry whose font came out empty stays cached too, so creation is not tried again.
  if (made) {
    CreateFontFromSystem(face.font, r.name, size, r.bold, r.italic, 32, 255);
    if (!face.font.texture.empty()) {
      face.texture = DeviceOf(game)->CreateAlphaTexture(face.font.texture_width, face.font.texture_height,
                                                        face.font.texture.data());
    }
  }
  return face;
}

}  // namespace

ActiveFont SystemFace(GameContext& game, const FaceRequest& request) {
  const GraphicsState::Face& face = FaceOf(game, request);
  return {&face.font, face.texture, -1};
}

FaceScope::FaceScope(GameContext& game, const FaceRequest& request) : game_(game), before_(GraphicsOf(game).face) {
  GraphicsOf(game).face = &FaceOf(game, request);
}

FaceScope::~FaceScope() { GraphicsOf(game_).face = before_; }

}  // namespace ludora
