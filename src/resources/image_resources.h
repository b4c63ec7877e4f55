// Sprites and backgrounds as resources of the game: the table operations
// that keep their textures in step, and the textures of every image
// resource, made at graphics start-up and after every change of the images.
#pragma once

namespace ludora {

class GameContext;

void RenewSpriteTextures(GameContext& game, int sprite);
void FreeSpriteTextures(GameContext& game, int sprite);
void RenewBackgroundTexture(GameContext& game, int background);
void FreeBackgroundTexture(GameContext& game, int background);

// Textures of every sprite, background and font (graphics start-up), and
// their release.
void CreateAllTextures(GameContext& game);
void FreeAllTextures(GameContext& game);

int NewSprite(GameContext& game);
bool DeleteSprite(GameContext& game, int sprite);
int DuplicateSprite(GameContext& game, int sprite);
bool AssignSprite(GameContext& game, int dst, int src);

int NewBackground(GameContext& game);
bool DeleteBackground(GameContext& game, int background);
int DuplicateBackground(GameContext& game, int background);
bool AssignBackground(GameContext& game, int dst, int src);

}  // namespace ludora
