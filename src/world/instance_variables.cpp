// The built-in variables of an instance. Most are plain fields of CInstance
// that compiled code reads and writes directly (the field descriptors
// below); the accessors serve every other way of reaching them (`id.x`,
// `obj.x`, the debugger). Writes with an effect go through a setter:
// the motion values, which keep each other in step, the sprite, the mask,
// the depth and the clamped path positions.
#include <algorithm>

#include "script/instance.h"
#include "script/number.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "world/instance_state.h"
#include "world/world.h"

namespace ludora {
namespace {

// ---- plain fields ----

template <double CInstance::*F>
bool GetReal(GameContext&, CInstance* inst, int, RValue& out) {
  // False means that there is no instance to read, and `out` is then left untouched. The other
  // accessors keep to the same rule.
  if (inst == nullptr) return false;
  out = inst->*F;
  return true;
}
// Stores the number as given, without range check or side effect, so it suits only fields that no
// other field has to follow. An image_index beyond the last image, for example, is kept as
// written.
template <double CInstance::*F>
bool SetReal(GameContext&, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  inst->*F = v.Real();
  return true;
}
template <int32_t CInstance::*F>
bool GetInt(GameContext&, CInstance* inst, int, RValue& out) {
  if (inst == nullptr) return false;
  // Script numbers are doubles, and a double holds each 32-bit integer exactly.
  out = static_cast<double>(inst->*F);
  return true;
}
template <int32_t CInstance::*F>
bool SetInt(GameContext&, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  // The field cannot hold a fraction, so the value is rounded and not cut off.
  inst->*F = RoundToInt32(v.Real());
  return true;
}
template <bool CInstance::*F>
bool GetBool(GameContext&, CInstance* inst, int, RValue& out) {
  if (inst == nullptr) return false;
  out = inst->*F ? 1.0 : 0.0;
  return true;
}
// True from 1 on after rounding: 0.5 is false, 0.6 true.
template <bool CInstance::*F>
bool SetBool(GameContext&, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  // The test is for 1 or more, not for nonzero, so negative numbers are false as well: -1 stores
  // false.
  inst->*F = RoundHalfEven(v.Real()) >= 1;
  return true;
}

// The alarms: outside 0..11 a read gives -1 and a write is ignored.
bool GetAlarm(GameContext&, CInstance* inst, int index, RValue& out) {
  if (inst == nullptr) return false;
  out = index >= 0 && index < kAlarmCount ? static_cast<double>(inst->alarm[index]) : -1.0;
  return true;
}
bool SetAlarm(GameContext&, CInstance* inst, int index, const RValue& v) {
  if (inst == nullptr) return false;
  // An index out of range still ends in true, because false is kept for a missing instance; the
  // index check must come before the array access.
  if (index >= 0 && index < kAlarmCount) inst->alarm[index] = RoundToInt32(v.Real());
  return true;
}

// ---- writes with an effect ----

template <void (*Set)(CInstance&, double)>
bool SetMotion(GameContext&, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  // The setter is a template argument, so this one body serves hspeed, vspeed, direction and
  // speed, while each of them still has a plain function address for the table.
  Set(*inst, v.Real());
  return true;
}

bool SetDepth(GameContext& game, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  // An unchanged depth returns before the flag is raised, so a script that writes the same depth
  // in every step does not force a sort each time.
  if (inst->depth == v.Real()) return true;
  inst->depth = v.Real();
  WorldOf(game).depth_changed = true;  // the drawing order must be sorted again
  return true;
}

bool SetSpriteIndex(GameContext& game, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  // Goes through SetSprite and not straight to the field, because the image index may have to go
  // back to 0 for the new sprite.
  SetSprite(game, *inst, RoundToInt32(v.Real()));
  return true;
}

bool SetMaskIndex(GameContext&, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  inst->mask_index = RoundToInt32(v.Real());  // the box follows when it is next read
  return true;
}

// Limits what a script can write to a path position: 1.2 is stored as 1 and -0.5 as 0. The path
// code itself writes the field directly and handles the ends in its own way.
template <double CInstance::*F>
bool SetClamped01(GameContext&, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  inst->*F = std::clamp(v.Real(), 0.0, 1.0);
  return true;
}

// image_single reads -1 while the image animates, else the image index.
bool GetImageSingle(GameContext&, CInstance* inst, int, RValue& out) {
  if (inst == nullptr) return false;
  out = inst->image_speed != 0 ? -1.0 : inst->image_index;
  return true;
}
bool SetImageSingle(GameContext&, CInstance* inst, int, const RValue& v) {
  if (inst == nullptr) return false;
  // A negative value starts the animation at speed 1 and leaves the current image alone. Any other
  // value shows that image and freezes it: after writing 3, image_index is 3, image_speed is 0 and
  // a read gives 3.
  if (v.Real() < 0) {
    inst->image_speed = 1;
  } else {
    inst->image_index = v.Real();
    inst->image_speed = 0;
  }
  return true;
}

// ---- values derived from the sprite ----

template <int Side>
bool GetBox(GameContext& game, CInstance* inst, int, RValue& out) {
  if (inst == nullptr) return false;
  // The whole box is computed to return one side, so a script that reads all four sides pays for
  // four computations.
  const Rect b = BoundingBox(game, *inst);
  // The numbers 0 to 3 in the table index this order, left, right, top, bottom, which differs from
  // the left, top, right, bottom order in which a Rect is filled. Changing one without the other
  // swaps sides.
  const int32_t sides[] = {b.left, b.right, b.top, b.bottom};
  out = static_cast<double>(sides[Side]);
  return true;
}

// Goes by sprite_index alone: the image count, size and offsets describe the sprite that is drawn,
// while the bounding box prefers the mask.
const CSprite* SpriteOf(const GameContext& game, const CInstance& inst) {
  return game.res.sprites.Get(inst.sprite_index);
}
// The first image stands for the size of the sprite. A missing sprite or one without images counts
// as 0 wide, which also guards the call to front().
int SpriteWidth(const CSprite* s) { return s == nullptr || s->images.empty() ? 0 : s->images.front().width; }
int SpriteHeight(const CSprite* s) { return s == nullptr || s->images.empty() ? 0 : s->images.front().height; }

enum SpriteValue { kImageNumber, kWidth, kHeight, kXOffset, kYOffset };

template <SpriteValue What>
bool GetSpriteValue(GameContext& game, CInstance* inst, int, RValue& out) {
  if (inst == nullptr) return false;
  const CSprite* s = SpriteOf(game, *inst);
  // `What` is fixed at compile time, so each table row gets a function that answers for a single
  // value.
  switch (What) {
    case kImageNumber: out = s != nullptr ? static_cast<double>(s->images.size()) : 0.0; break;
    // The size carries the scale with its sign, so an image 32 wide at image_xscale -2 reads as
    // -64. The offsets below are returned unscaled.
    case kWidth: out = SpriteWidth(s) * inst->image_xscale; break;
    case kHeight: out = SpriteHeight(s) * inst->image_yscale; break;
    case kXOffset: out = s != nullptr ? static_cast<double>(s->origin_x) : 0.0; break;
    case kYOffset: out = s != nullptr ? static_cast<double>(s->origin_y) : 0.0; break;
  }
  return true;
}

// ---- the table ----

constexpr InstanceField Real(double CInstance::*m, bool direct = true) {
  // Only the member pointer that matches the kind is set. In the table `direct` is false for a
  // field whose write needs its own setter or that has no setter, and true for fields that may be
  // written in place.
  return {FieldKind::kReal, m, nullptr, nullptr, direct};
}
constexpr InstanceField Int(int32_t CInstance::*m, bool direct = true) {
  return {FieldKind::kInt, nullptr, m, nullptr, direct};
}
// Takes no `direct` argument because each bool in the table is a plain field.
constexpr InstanceField Flag(bool CInstance::*m) { return {FieldKind::kBool, nullptr, nullptr, m, true}; }

// One name yields the script's spelling, the getter, the setter and the field descriptor, so the
// four cannot drift apart. It works only where the CInstance member is spelled exactly like the
// script variable; the other rows are written out by hand.
#define LUDORA_REAL(name) {#name, &GetReal<&CInstance::name>, &SetReal<&CInstance::name>, Real(&CInstance::name)}
#define LUDORA_INT(name) {#name, &GetInt<&CInstance::name>, &SetInt<&CInstance::name>, Int(&CInstance::name)}
#define LUDORA_FLAG(name) {#name, &GetBool<&CInstance::name>, &SetBool<&CInstance::name>, Flag(&CInstance::name)}
// Reads use the plain getter, but the descriptor is marked not direct: a raw write to hspeed would
// leave direction and speed behind.
#define LUDORA_MOTION(name, setter) \
  {#name, &GetReal<&CInstance::name>, &SetMotion<&setter>, Real(&CInstance::name, false)}

// A null setter means that the row offers no way to write the variable, as with id and the box
// sides. Rows that stop after the setter have no field of their own behind them; their value is
// computed, or spread over two fields as for image_single.
constexpr BuiltinVariableAccessor kVariables[] = {
    LUDORA_REAL(x),
    LUDORA_REAL(y),
    LUDORA_REAL(xprevious),
    LUDORA_REAL(yprevious),
    LUDORA_REAL(xstart),
    LUDORA_REAL(ystart),
    LUDORA_MOTION(hspeed, SetHspeed),
    LUDORA_MOTION(vspeed, SetVspeed),
    LUDORA_MOTION(direction, SetDirection),
    LUDORA_MOTION(speed, SetSpeed),
    LUDORA_REAL(friction),
    LUDORA_REAL(gravity),
    LUDORA_REAL(gravity_direction),
    {"object_index", &GetInt<&CInstance::object_index>, nullptr, Int(&CInstance::object_index, false)},
    {"id", &GetInt<&CInstance::id>, nullptr, Int(&CInstance::id, false)},
    {"alarm", &GetAlarm, &SetAlarm, {FieldKind::kAlarm, nullptr, nullptr, nullptr, true}},
    LUDORA_FLAG(solid),
    LUDORA_FLAG(visible),
    LUDORA_FLAG(persistent),
    {"depth", &GetReal<&CInstance::depth>, &SetDepth, Real(&CInstance::depth, false)},
    {"bbox_left", &GetBox<0>, nullptr},
    {"bbox_right", &GetBox<1>, nullptr},
    {"bbox_top", &GetBox<2>, nullptr},
    {"bbox_bottom", &GetBox<3>, nullptr},
    {"sprite_index", &GetInt<&CInstance::sprite_index>, &SetSpriteIndex, Int(&CInstance::sprite_index, false)},
    LUDORA_REAL(image_index),
    {"image_single", &GetImageSingle, &SetImageSingle},
    {"image_number", &GetSpriteValue<kImageNumber>, nullptr},
    {"sprite_width", &GetSpriteValue<kWidth>, nullptr},
    {"sprite_height", &GetSpriteValue<kHeight>, nullptr},
    {"sprite_xoffset", &GetSpriteValue<kXOffset>, nullptr},
    {"sprite_yoffset", &GetSpriteValue<kYOffset>, nullptr},
    LUDORA_REAL(image_xscale),
    LUDORA_REAL(image_yscale),
    LUDORA_REAL(image_angle),
    LUDORA_REAL(image_alpha),
    LUDORA_INT(image_blend),
    LUDORA_REAL(image_speed),
    {"mask_index", &GetInt<&CInstance::mask_index>, &SetMaskIndex, Int(&CInstance::mask_index, false)},
    {"path_index", &GetInt<&CInstance::path_index>, nullptr, Int(&CInstance::path_index, false)},
    {"path_position", &GetReal<&CInstance::path_position>, &SetClamped01<&CInstance::path_position>,
     Real(&CInstance::path_position, false)},
    {"path_positionprevious", &GetReal<&CInstance::path_positionprevious>,
     &SetClamped01<&CInstance::path_positionprevious>, Real(&CInstance::path_positionprevious, false)},
    LUDORA_REAL(path_speed),
    LUDORA_REAL(path_scale),
    LUDORA_REAL(path_orientation),
    LUDORA_INT(path_endaction),
    LUDORA_INT(timeline_index),
    LUDORA_REAL(timeline_position),
    LUDORA_REAL(timeline_speed),
    LUDORA_FLAG(timeline_running),
    LUDORA_FLAG(timeline_loop),
};

#undef LUDORA_REAL
#undef LUDORA_INT
#undef LUDORA_FLAG
#undef LUDORA_MOTION

}  // namespace

// The array has static storage, so it lives as long as the program does.
BuiltinVariableTable InstanceVariables() { return kVariables; }

}  // namespace ludora
