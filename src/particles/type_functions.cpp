// part_type_*: particle types and their properties.
#include "particles/families.h"
#include "particles/particle_args.h"

namespace ludora {
namespace {

using particles_detail::ReturnBool;
using particles_detail::TypeArg;

// Lets scripts make particle types and fill in their properties. Create returns a type's number as
// a real, and the setters take it as argument 0, resolve it through TypeArg and leave everything
// untouched when that gives null. They only write fields of the shared ParticleType and create no
// particles themselves. Properties with a range go through Range, and the colour variants are
// instances of one template, so the table at the end decides which kind and how many parameters a
// script name stands for.
void Create(BuiltinCall& c, RValue& r) { r = static_cast<double>(CreateType(ParticlesOf(c.game))); }
void Destroy(BuiltinCall& c, RValue&) { DestroyType(ParticlesOf(c.game), ArgInt(c, 0)); }
void Exists(BuiltinCall& c, RValue& r) { ReturnBool(r, TypeArg(c, 0) != nullptr); }
void Clear(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) ClearType(*t);
}

// Storing -1 drops a sprite set earlier. Sprite does not touch shape in return, so the shape
// number survives a later sprite call.
void Shape(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->shape = ArgInt(c, 1), t->sprite = -1;
}

void Sprite(BuiltinCall& c, RValue&) {
  ParticleType* t = TypeArg(c, 0);
  if (t == nullptr) return;
  t->sprite = ArgInt(c, 1);
  t->animate = ArgBool(c, 2);
  t->stretch = ArgBool(c, 3);
  t->random_subimage = ArgBool(c, 4);
}

// The four reals of a ranged property: minimum, maximum, increment, wiggle.
void Range(BuiltinCall& c, double& min, double& max, double& incr, double& wiggle) {
  // Argument 0 is the type, so the range starts at 1. The values are written straight into the
  // caller's fields as given, with no ordering of minimum and maximum.
  min = ArgReal(c, 1), max = ArgReal(c, 2), incr = ArgReal(c, 3), wiggle = ArgReal(c, 4);
}

void Size(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) Range(c, t->size_min, t->size_max, t->size_incr, t->size_wiggle);
}
void Speed(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) Range(c, t->speed_min, t->speed_max, t->speed_incr, t->speed_wiggle);
}
void Direction(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) Range(c, t->dir_min, t->dir_max, t->dir_incr, t->dir_wiggle);
}
void Orientation(BuiltinCall& c, RValue&) {
  ParticleType* t = TypeArg(c, 0);
  if (t == nullptr) return;
  Range(c, t->angle_min, t->angle_max, t->angle_incr, t->angle_wiggle);
  // Range has used arguments 1 to 4, so the flag comes fifth, after the type.
  t->angle_relative = ArgBool(c, 5);
}

void Scale(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->xscale = ArgReal(c, 1), t->yscale = ArgReal(c, 2);
}
void Life(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->life_min = ArgInt(c, 1), t->life_max = ArgInt(c, 2);
}
void Step(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->step_number = ArgInt(c, 1), t->step_type = ArgInt(c, 2);
}
void Death(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->death_number = ArgInt(c, 1), t->death_type = ArgInt(c, 2);
}
void Gravity(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->gravity = ArgReal(c, 1), t->gravity_dir = ArgReal(c, 2);
}
void Blend(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->additive = ArgBool(c, 1);
}

// The colour functions: a kind and the first `Count` of the six parameters.
template <int Kind, int Count>
void Color(BuiltinCall& c, RValue&) {
  ParticleType* t = TypeArg(c, 0);
  if (t == nullptr) return;
  // The kind tells how the shared colors array is to be read, so it must change together with the
  // values.
  t->color_kind = Kind;
  // Only the first Count entries are written; the rest keep what an earlier call left. After a
  // six-parameter call, Color<kColorMix, 2> replaces colors[0] and colors[1] while colors[2] to
  // colors[5] stay.
  for (int k = 0; k < Count; ++k) t->colors[k] = ArgReal(c, k + 1);
}

void Alpha1(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0)) t->alpha[0] = t->alpha[1] = t->alpha[2] = ArgReal(c, 1);
}
// Fills the same three slots as Alpha3 by placing the middle one halfway: 1 and 0.5 give 1, 0.75,
// 0.5. Both ends must be stored before the average is taken.
void Alpha2(BuiltinCall& c, RValue&) {
  ParticleType* t = TypeArg(c, 0);
  if (t == nullptr) return;
  t->alpha[0] = ArgReal(c, 1);
  t->alpha[2] = ArgReal(c, 2);
  t->alpha[1] = (t->alpha[0] + t->alpha[2]) / 2;
}
void Alpha3(BuiltinCall& c, RValue&) {
  if (ParticleType* t = TypeArg(c, 0))
    for (int k = 0; k < 3; ++k) t->alpha[k] = ArgReal(c, k + 1);
}

// Argument counts include the type, so a colour entry has one more than its Count. The names
// part_type_color and part_type_alpha share the handlers of their three-value forms, and must
// change with them.
constexpr BuiltinFunction kFunctions[] = {
    {"part_type_create", 0, Create},
    {"part_type_destroy", 1, Destroy},
    {"part_type_exists", 1, Exists},
    {"part_type_clear", 1, Clear},
    {"part_type_shape", 2, Shape},
    {"part_type_sprite", 5, Sprite},
    {"part_type_size", 5, Size},
    {"part_type_scale", 3, Scale},
    {"part_type_life", 3, Life},
    {"part_type_step", 3, Step},
    {"part_type_death", 3, Death},
    {"part_type_speed", 5, Speed},
    {"part_type_direction", 5, Direction},
    {"part_type_orientation", 6, Orientation},
    {"part_type_gravity", 3, Gravity},
    {"part_type_color1", 2, Color<kColorOne, 1>},
    {"part_type_color2", 3, Color<kColorTwo, 2>},
    {"part_type_color3", 4, Color<kColorThree, 3>},
    {"part_type_color", 4, Color<kColorThree, 3>},
    {"part_type_color_mix", 3, Color<kColorMix, 2>},
    {"part_type_color_rgb", 7, Color<kColorRgb, 6>},
    {"part_type_color_hsv", 7, Color<kColorHsv, 6>},
    {"part_type_alpha1", 2, Alpha1},
    {"part_type_alpha2", 3, Alpha2},
    {"part_type_alpha3", 4, Alpha3},
    {"part_type_alpha", 4, Alpha3},
    {"part_type_blend", 2, Blend},
};

}  // namespace

BuiltinFamily ParticleTypeFunctions() { return kFunctions; }

}  // namespace ludora
