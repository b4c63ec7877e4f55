/*
 * Keeps the device textures of sprites, backgrounds and fonts in step with the resource tables.
 * The tables hold the images, while the texture handles live in the game's resource state under
 * the same indexes. Operations that copy or replace images change the table first and then renew
 * the textures from it; deletion frees the textures before the entry goes.
 */
#include "resources/image_resources.h"

#include "resources/font.h"
#include "resources/resource_tables.h"
#include "resources/resources_state.h"
#include "shell/context.h"

namespace ludora {

void FreeSpriteTextures(GameContext& game, int sprite) {
  auto& sprites = game.resources->sprites;
  // An index beyond the runtime list has no textures yet, so there is nothing to free.
  if (sprite < 0 || static_cast<size_t>(sprite) >= sprites.size()) return;
  std::vector<int>& textures = sprites[static_cast<size_t>(sprite)].textures;
  for (int texture : textures) game.resources->device->FreeTexture(texture);
  // Emptying the list keeps a second call from freeing the same handles again.
  textures.clear();
}

void RenewSpriteTextures(GameContext& game, int sprite) {
  // Freeing comes before the lookup, so an index whose sprite is gone still gives up its old
  // textures.
  FreeSpriteTextures(game, sprite);
  const CSprite* s = game.res.sprites.Get(sprite);
  if (s == nullptr) return;
  std::vector<int>& textures = SpriteRuntimeOf(game, sprite).textures;
  // Textures are added in image order, so image k of the sprite is drawn with texture k.
  for (const TBitmap32& image : s->images) textures.push_back(game.resources->device->CreateTexture(image));
}

void FreeBackgroundTexture(GameContext& game, int background) {
  auto& textures = game.resources->background_textures;
  if (background < 0 || static_cast<size_t>(background) >= textures.size()) return;
  game.resources->device->FreeTexture(textures[static_cast<size_t>(background)]);
  // The slot stays, marked empty, because a position in this list is a background's index.
  textures[static_cast<size_t>(background)] = kNoTexture;
}

void RenewBackgroundTexture(GameContext& game, int background) {
  FreeBackgroundTexture(game, background);
  const CBackground* b = game.res.backgrounds.Get(background);
  if (b == nullptr) return;
  BackgroundTextureOf(game, background) = game.resources->device->CreateTexture(b->image);
}

void CreateAllTextures(GameContext& game) {
  // The game's own images are drawn most and change least: they share pages.
  TextureDevice& device = *game.resources->device;
  device.BeginPacking();
  for (int i = 0; i < game.res.sprites.Count(); ++i) RenewSpriteTextures(game, i);
  for (int i = 0; i < game.res.backgrounds.Count(); ++i) RenewBackgroundTexture(game, i);
  for (int i = 0; i < game.res.fonts.Count(); ++i) MakeFontTexture(game, i);
  device.EndPacking();
}

void FreeAllTextures(GameContext& game) {
  for (int i = 0; i < game.res.sprites.Count(); ++i) FreeSpriteTextures(game, i);
  for (int i = 0; i < game.res.backgrounds.Count(); ++i) FreeBackgroundTexture(game, i);
  for (int i = 0; i < game.res.fonts.Count(); ++i) FreeFontTexture(game, i);
}

int NewSprite(GameContext& game) { return NewResource(game.res.sprites, kNewSpritePrefix); }

bool DeleteSprite(GameContext& game, int sprite) {
  FreeSpriteTextures(game, sprite);
  return DeleteResource(game.res.sprites, sprite);
}

int DuplicateSprite(GameContext& game, int sprite) {
  const int index = DuplicateResource(game.res.sprites, sprite, kNewSpritePrefix);
  // A negative index means no copy was made. Otherwise the copy gets textures of its own, so
  // freeing those of one sprite leaves the other's intact.
  if (index >= 0) RenewSpriteTextures(game, index);
  return index;
}

bool AssignSprite(GameContext& game, int dst, int src) {
  // When the assignment fails, the textures of dst stay as they were.
  if (!AssignResource(game.res.sprites, dst, src)) return false;
  RenewSpriteTextures(game, dst);
  return true;
}

int NewBackground(GameContext& game) { return NewResource(game.res.backgrounds, kNewBackgroundPrefix); }

bool DeleteBackground(GameContext& game, int background) {
  FreeBackgroundTexture(game, background);
  return DeleteResource(game.res.backgrounds, background);
}

int DuplicateBackground(GameContext& game, int background) {
  const int index = DuplicateResource(game.res.backgrounds, background, kNewBackgroundPrefix);
  if (index >= 0) RenewBackgroundTexture(game, index);
  return index;
}

bool AssignBackground(GameContext& game, int dst, int src) {
  if (!AssignResource(game.res.backgrounds, dst, src)) return false;
  RenewBackgroundTexture(game, dst);
  return true;
}

}  // namespace ludora
