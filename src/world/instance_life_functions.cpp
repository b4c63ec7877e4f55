// Creating, copying, changing and destroying instances from game code.
#include <string>

#include "script/instance.h"
#include "shell/context.h"
#include "world/action_arguments.h"
#include "world/families.h"
#include "world/instance_life.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

using world_detail::ArgObject;

void Create(BuiltinCall& c, RValue& r) {
  const int object = ArgObject(c, 2, msg::kCreateMissingObject);
  // A negative object ends the call before anything is made, and r stays as it came in.
  if (object < 0) return;
  r = static_cast<double>(CreateInstance(c.game, object, ArgReal(c, 0), ArgReal(c, 1)).id);
}

void Copy(BuiltinCall& c, RValue& r) {
  // Without a self there is no state to copy; r is left untouched.
  if (c.self == nullptr) return;
  r = static_cast<double>(CopyInstance(c.game, *c.self, ArgBool(c, 0)).id);
}

void Destroy(BuiltinCall& c, RValue&) {
  if (c.self != nullptr) DestroyInstance(c.game, *c.self);
}

void Change(BuiltinCall& c, RValue&) {
  const int object = ArgObject(c, 0, msg::kChangeMissingObject);
  // Both conditions are needed: ChangeInstance takes a valid object and dereferences self.
  if (object < 0 || c.self == nullptr) return;
  ChangeInstance(c.game, *c.self, object, ArgBool(c, 1));
}

void Sprite(BuiltinCall& c, RValue&) {
  const int sprite = ArgInt(c, 0);
  // SetSprite itself stores an index that names no sprite, so existence is checked here. The check
  // comes before the one on self, so a bad index is reported even when there is no self.
  if (!c.game.res.sprites.Exists(sprite)) {
    ReportRunError(c, msg::kSetMissingSprite, std::to_string(sprite));
    return;
  }
  if (c.self != nullptr) SetSprite(c.game, *c.self, sprite);
}

void PositionDestroy(BuiltinCall& c, RValue&) { DestroyAtPosition(c.game, ArgReal(c, 0), ArgReal(c, 1)); }

void PositionChange(BuiltinCall& c, RValue&) {
  const int object = ArgObject(c, 2, msg::kChangeMissingObject);
  // The object is argument 2, after the point; argument 3 decides whether destroy and create
  // events run.
  if (object >= 0) ChangeAtPosition(c.game, ArgReal(c, 0), ArgReal(c, 1), object, ArgBool(c, 3));
}

// Each count is one more than the highest argument index its handler reads, so a handler that
// reads a further argument needs its count raised too.
constexpr BuiltinFunction kFunctions[] = {
    {"instance_create", 3, Create},
    {"instance_copy", 1, Copy},
    {"instance_destroy", 0, Destroy},
    {"instance_change", 2, Change},
    {"instance_sprite", 1, Sprite},
    {"position_destroy", 2, PositionDestroy},
    {"position_change", 4, PositionChange},
};

}  // namespace

BuiltinFamily InstanceLifeFunctions() { return kFunctions; }

}  // namespace ludora
