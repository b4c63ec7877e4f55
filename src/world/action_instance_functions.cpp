// The instance actions: creating (relative: at self's position plus the
// offset), changing and destroying instances, and self's sprite with its
// transformation and colour.
#include <string>

#include "library/random.h"
#include "script/instance.h"
#include "shell/context.h"
#include "world/action_arguments.h"
#include "world/families.h"
#include "world/instance_life.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

using action_detail::RelativeX;
using action_detail::RelativeY;
using world_detail::ArgObject;

void KillObject(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) DestroyInstance(c.game, *c.self);
}

void CreateObject(BuiltinCall& c, RValue&) {
  const int object = ArgObject(c, 0, msg::kCreateMissingObject);
  if (object >= 0) CreateInstance(c.game, object, RelativeX(c, 1), RelativeY(c, 2));
}

void CreateObjectMotion(BuiltinCall& c, RValue&) {
  const int object = ArgObject(c, 0, msg::kCreateMissingObject);
  if (object < 0) return;
  CreateMovingInstance(c.game, object, RelativeX(c, 1), RelativeY(c, 2), ArgReal(c, 3), ArgReal(c, 4));
}

// One of four objects at random: draws are repeated until a valid one comes
// up, so nothing is drawn when none is valid.
void CreateObjectRandom(BuiltinCall& c, RValue&) {
  const World& world = WorldOf(c.game);
  int objects[4];
  bool any = false;
  for (int k = 0; k < 4; ++k) any |= world.ObjectExists(objects[k] = ArgInt(c, k));
  if (!any) return;
  int object = -1;
  do {
    object = objects[RandomBelow(c.game, 4)];
  } while (!world.ObjectExists(object));
  CreateInstance(c.game, object, RelativeX(c, 4), RelativeY(c, 5));
}

void ChangeObject(BuiltinCall& c, RValue&) {
  const int object = ArgObject(c, 0, msg::kChangeMissingObject);
  if (object >= 0 && c.self != nullptr) ChangeInstance(c.game, *c.self, object, ArgBool(c, 1));
}

void KillPosition(BuiltinCall& c, RValue&) { DestroyAtPosition(c.game, RelativeX(c, 0), RelativeY(c, 1)); }

// The sprite of argument 0 given to self, with the image of argument 1 when
// it is not negative; false after reporting a sprite that does not exist.
bool SetSpriteAndImage(BuiltinCall& c) {
  const int sprite = ArgInt(c, 0);
  if (!c.game.res.sprites.Exists(sprite)) {
    ReportRunError(c, msg::kSetMissingSprite, std::to_string(sprite));
    return false;
  }
  if (c.self == nullptr) return false;
  SetSprite(c.game, *c.self, sprite);
  if (ArgReal(c, 1) >= 0) c.self->image_index = ArgReal(c, 1);
  return true;
}

void SetSpriteOld(BuiltinCall& c, RValue&) { SetSpriteAndImage(c); }

void SpriteSet(BuiltinCall& c, RValue&) {
  if (SetSpriteAndImage(c)) c.self->image_speed = ArgReal(c, 2);
}

// The scales, the angle and the mirroring: 1 horizontally, 2 vertically, 3
// both.
void SpriteTransform(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  const int64_t mirror = ArgInteger(c, 3);
  c.self->image_xscale = (mirror == 1 || mirror == 3 ? -1 : 1) * ArgReal(c, 0);
  c.self->image_yscale = (mirror == 2 || mirror == 3 ? -1 : 1) * ArgReal(c, 1);
  c.self->image_angle = ArgReal(c, 2);
}

void SpriteColor(BuiltinCall& c, RValue&) {
  if (c.self == nullptr) return;
  c.self->image_blend = static_cast<int32_t>(ArgColor(c, 0));
  c.self->image_alpha = ArgReal(c, 1);
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_kill_object", 0, KillObject},
    {"action_create_object", 3, CreateObject},
    {"action_create_object_motion", 5, CreateObjectMotion},
    {"action_create_object_random", 6, CreateObjectRandom},
    {"action_change_object", 2, ChangeObject},
    {"action_kill_position", 2, KillPosition},
    {"action_set_sprite", 2, SetSpriteOld},
    {"action_sprite_set", 3, SpriteSet},
    {"action_sprite_transform", 4, SpriteTransform},
    {"action_sprite_color", 2, SpriteColor},
};

}  // namespace

BuiltinFamily ActionInstanceFunctions() { return kFunctions; }

}  // namespace ludora
