/*
 * Hands out references into the game's run-time lists; a list first grows with blank entries when
 * the index lies past its end.
 */
#include "resources/resources_state.h"

#include "shell/context.h"

namespace ludora {
namespace {

// `index` must not be negative. Growing may move the list, so do not keep a reference across a
// later call.
template <class T>
T& Slot(std::vector<T>& list, int index, const T& blank = T{}) {
  if (index >= static_cast<int>(list.size())) list.resize(static_cast<size_t>(index) + 1, blank);
  return list[static_cast<size_t>(index)];
}

}  // namespace

ResourcesState& ResourcesOf(GameContext& game) { return *game.resources; }

SpriteRuntime& SpriteRuntimeOf(GameContext& game, int sprite) { return Slot(game.resources->sprites, sprite); }

FontRuntime& FontRuntimeOf(GameContext& game, int font) { return Slot(game.resources->fonts, font); }

int& BackgroundTextureOf(GameContext& game, int background) {
  return Slot(game.resources->background_textures, background, kNoTexture);
}

}  // namespace ludora
