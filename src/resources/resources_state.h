// What the runner derives from the resource records of one game: textures of
// sprites, backgrounds and fonts, the sprite a font was made from, the
// compiled trigger conditions and the polylines of paths. Each list is
// indexed like its resource table and grows on demand; the records
// themselves stay as stored (GameContext::res).
#pragma once

#include <memory>
#include <vector>

#include "gamefile/resource_records.h"
#include "resources/path.h"
#include "resources/textures.h"
#include "script/code.h"

namespace ludora {

class GameContext;

struct SpriteRuntime {
  std::vector<int> textures;  // one per image
};

struct FontRuntime {
  int sprite = -1;  // the sprite a sprite font was made from; -1 for a system font
  int texture = kNoTexture;
};

// A path's polyline with the record it was built from.
struct PathRuntime {
  CPath source;
  PathGeometry geometry;
  bool valid = false;
};

struct ResourcesState {
  std::shared_ptr<TextureDevice> device = std::make_shared<NullTextureDevice>();
  std::vector<SpriteRuntime> sprites;
  std::vector<int> background_textures;
  std::vector<FontRuntime> fonts;
  std::vector<std::unique_ptr<CCode>> trigger_conditions;  // null for an empty slot
  std::vector<PathRuntime> paths;                           // see PathGeometryOf
};

ResourcesState& ResourcesOf(GameContext& game);
SpriteRuntime& SpriteRuntimeOf(GameContext& game, int sprite);
FontRuntime& FontRuntimeOf(GameContext& game, int font);
int& BackgroundTextureOf(GameContext& game, int background);

}  // namespace ludora
