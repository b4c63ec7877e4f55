// The sprite resource functions: inspecting sprites, loading them from
// image and sprite files, copying, merging and deleting them, and their
// collision masks. A sprite is changed on a copy and put in place only when
// the change worked, so a file that fails to load loses nothing. Getters of
// a missing sprite give -1.
#include <string>
#include <utility>

#include "gamefile/mask.h"
#include "resources/families.h"
#include "resources/image_resources.h"
#include "resources/resource_files.h"
#include "resources/resource_tables.h"
#include "resources/sprite.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

CSprite* SpriteArg(BuiltinCall& c, int i = 0) { return c.game.res.sprites.Get(ArgInt(c, i)); }

void Exists(BuiltinCall& c, RValue& r) { r = SpriteArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.sprites, ArgInt(c, 0))); }

template <class Get>
void Getter(BuiltinCall& c, RValue& r, Get&& get) {
  const CSprite* s = SpriteArg(c);
  r = s != nullptr ? static_cast<double>(get(*s)) : -1.0;
}
void Number(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CSprite& s) { return s.images.size(); }); }
void Width(BuiltinCall& c, RValue& r) { Getter(c, r, SpriteWidth); }
void Height(BuiltinCall& c, RValue& r) { Getter(c, r, SpriteHeight); }
void XOffset(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CSprite& s) { return s.origin_x; }); }
void YOffset(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CSprite& s) { return s.origin_y; }); }
template <int32_t Rect::*Side>
void BoxSide(BuiltinCall& c, RValue& r) {
  Getter(c, r, [](const CSprite& s) { return s.box.*Side; });
}

void SetOffset(BuiltinCall& c, RValue&) {
  if (CSprite* s = SpriteArg(c)) {
    s->origin_x = ArgInt(c, 1);
    s->origin_y = ArgInt(c, 2);
  }
}

void SetAlpha(BuiltinCall& c, RValue&) {
  CSprite* s = SpriteArg(c, 0);
  const CSprite* other = SpriteArg(c, 1);
  if (s == nullptr || other == nullptr) return;
  SetAlphaFromSprite(*s, *other);
  RenewSpriteTextures(c.game, ArgInt(c, 0));
}

// Puts a loaded sprite into slot `index` and makes its textures.
void Install(GameContext& game, int index, CSprite&& sprite) {
  *game.res.sprites.Get(index) = std::move(sprite);
  RenewSpriteTextures(game, index);
}

// Loads the image file (strips, treatments) or, for a sprite file, the
// sprite it holds; false when it cannot be read.
bool LoadImage(BuiltinCall& c, int file_arg, CSprite& out) {
  const std::string path = GameReadPath(ArgText(c, file_arg));
  return LoadSpriteFromFile(out, path, ArgInt(c, file_arg + 1), ArgBool(c, file_arg + 2), ArgBool(c, file_arg + 3),
                            ArgInt(c, file_arg + 4), ArgInt(c, file_arg + 5));
}
bool LoadSpriteFileArg(BuiltinCall& c, int file_arg, CSprite& out) {
  return LoadSpriteFile(GameReadPath(ArgText(c, file_arg)), out);
}

template <bool (*Load)(BuiltinCall&, int, CSprite&)>
void Add(BuiltinCall& c, RValue& r) {
  CSprite loaded;
  r = -1.0;
  if (!Load(c, 0, loaded)) return;
  const int index = NewSprite(c.game);
  Install(c.game, index, std::move(loaded));
  r = static_cast<double>(index);
}

template <bool (*Load)(BuiltinCall&, int, CSprite&)>
void Replace(BuiltinCall& c, RValue& r) {
  if (SpriteArg(c) == nullptr) return ReportRunError(c, msg::kReplaceMissingSprite);
  CSprite loaded;
  if (!Load(c, 1, loaded)) return;
  Install(c.game, ArgInt(c, 0), std::move(loaded));
  r = 1.0;
}

void Delete(BuiltinCall& c, RValue&) {
  if (!DeleteSprite(c.game, ArgInt(c, 0))) ReportRunError(c, msg::kDeleteMissingSprite);
}

void Duplicate(BuiltinCall& c, RValue& r) {
  const int index = DuplicateSprite(c.game, ArgInt(c, 0));
  if (index < 0) ReportRunError(c, msg::kDuplicateMissingSprite);
  r = static_cast<double>(index);
}

void Assign(BuiltinCall& c, RValue&) {
  if (!AssignSprite(c.game, ArgInt(c, 0), ArgInt(c, 1))) ReportRunError(c, msg::kAssignSpriteFailed);
}

void Merge(BuiltinCall& c, RValue&) {
  CSprite* s = SpriteArg(c, 0);
  const CSprite* other = SpriteArg(c, 1);
  if (s == nullptr) return ReportRunError(c, msg::kMergeToMissingSprite);
  if (other == nullptr) return ReportRunError(c, msg::kMergeFromMissingSprite);
  MergeSprites(*s, *other);
  RenewSpriteTextures(c.game, ArgInt(c, 0));
}

// (index, separate, box mode, left, top, right, bottom, shape, tolerance)
void CollisionMask(BuiltinCall& c, RValue&) {
  CSprite* s = SpriteArg(c);
  if (s == nullptr) return ReportRunError(c, msg::kMaskMissingSprite);
  MaskOptions options;
  options.box_mode = ArgInt(c, 2);
  options.manual = Rect{ArgInt(c, 3), ArgInt(c, 4), ArgInt(c, 5), ArgInt(c, 6)};
  options.shape = ArgInt(c, 7);
  options.tolerance = ArgInt(c, 8);
  CreateSpriteMasks(*s, ArgBool(c, 1), options);
}

// The replace action: a sprite file by its extension, any other file as an
// image strip with the background removed and the sprite's own origin.
void ActionReplace(BuiltinCall& c, RValue&) {
  const CSprite* s = SpriteArg(c);
  if (s == nullptr) return ReportRunError(c, msg::kReplaceMissingResource);
  const std::string path = GameReadPath(ArgText(c, 1));
  if (!FileExists(path)) return ReportRunError(c, msg::kFileMissing);
  CSprite loaded;
  const bool ok = HasExtension(path, ".ldspr")
                      ? LoadSpriteFile(path, loaded)
                      : LoadSpriteFromFile(loaded, path, ArgInt(c, 2), true, false, s->origin_x, s->origin_y);
  if (ok) Install(c.game, ArgInt(c, 0), std::move(loaded));
}

constexpr BuiltinFunction kFunctions[] = {
    {"sprite_exists", 1, Exists},
    {"sprite_name", 1, Name},
    {"sprite_get_name", 1, Name},
    {"sprite_get_number", 1, Number},
    {"sprite_get_width", 1, Width},
    {"sprite_get_height", 1, Height},
    {"sprite_get_xoffset", 1, XOffset},
    {"sprite_get_yoffset", 1, YOffset},
    {"sprite_get_bbox_left", 1, BoxSide<&Rect::left>},
    {"sprite_get_bbox_right", 1, BoxSide<&Rect::right>},
    {"sprite_get_bbox_top", 1, BoxSide<&Rect::top>},
    {"sprite_get_bbox_bottom", 1, BoxSide<&Rect::bottom>},
    {"sprite_set_offset", 3, SetOffset},
    {"sprite_set_alpha_from_sprite", 2, SetAlpha},
    {"sprite_add", 6, Add<LoadImage>},
    {"sprite_replace", 7, Replace<LoadImage>},
    {"sprite_add_sprite", 1, Add<LoadSpriteFileArg>},
    {"sprite_replace_sprite", 2, Replace<LoadSpriteFileArg>},
    {"sprite_delete", 1, Delete},
    {"sprite_duplicate", 1, Duplicate},
    {"sprite_assign", 2, Assign},
    {"sprite_merge", 2, Merge},
    {"sprite_collision_mask", 9, CollisionMask},
    {"action_replace_sprite", 3, ActionReplace},
};

}  // namespace

BuiltinFamily SpriteFunctions() { return kFunctions; }

}  // namespace ludora
