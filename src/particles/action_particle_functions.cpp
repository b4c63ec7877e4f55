// The particle actions: one particle system of the actions, with the types
// and emitters the actions number (0..15 and 0..7, made on first use), and
// the built-in effects. Positions are relative to self's when the action
// is relative.
#include <cstdint>

#include "particles/families.h"
#include "particles/particle_effects.h"
#include "particles/particle_engine.h"
#include "particles/particle_state.h"
#include "shell/context.h"
#include "world/action_arguments.h"

namespace ludora {
namespace {

using action_detail::RelativeX;
using action_detail::RelativeY;

ParticleSystem* ActionSystem(BuiltinCall& c) {
  ParticleState& state = ParticlesOf(c.game);
  return FindSystem(state, state.actions.system);
}

// The type the actions number argument i, made on first use; null for a
// number outside 0..15.
ParticleType* ActionType(BuiltinCall& c, int i) {
  const int64_t n = ArgInteger(c, i);
  if (n < 0 || n >= kActionParticleTypes) return nullptr;
  ParticleState& state = ParticlesOf(c.game);
  int& id = state.actions.types[n];
  if (FindType(state, id) == nullptr) id = CreateType(state);
  return FindType(state, id);
}
// The index of that type in the type table, or -1.
int ActionTypeIndex(BuiltinCall& c, int i) {
  if (ActionType(c, i) == nullptr) return -1;
  return ParticlesOf(c.game).actions.types[ArgInteger(c, i)];
}

// The emitter the actions number argument 0 in the actions' system; made
// on first use when `make`.
ParticleEmitter* ActionEmitter(BuiltinCall& c, bool make) {
  ParticleSystem* s = ActionSystem(c);
  const int64_t n = ArgInteger(c, 0);
  if (s == nullptr || n < 0 || n >= kActionEmitters) return nullptr;
  int& id = ParticlesOf(c.game).actions.emitters[n];
  const bool exists = id >= 0 && static_cast<size_t>(id) < s->emitters.size() && s->emitters[id].exists;
  if (exists) return &s->emitters[id];
  if (!make) return nullptr;
  size_t free = 0;
  while (free < s->emitters.size() && s->emitters[free].exists) ++free;
  if (free == s->emitters.size()) s->emitters.emplace_back();
  s->emitters[free] = ParticleEmitter{.exists = true};
  id = static_cast<int>(free);
  return &s->emitters[free];
}

void SystemCreate(BuiltinCall& c, RValue&) {
  ParticleState& state = ParticlesOf(c.game);
  if (ActionSystem(c) == nullptr) {
    state.actions.system = CreateSystem(state);
    state.actions.emitters.fill(-1);
  }
  ActionSystem(c)->depth = ArgReal(c, 0);
}
void SystemDestroy(BuiltinCall& c, RValue&) {
  ParticleState& state = ParticlesOf(c.game);
  if (ActionSystem(c) != nullptr) DestroySystem(state, state.actions.system);
  state.actions.system = -1;
}
void SystemClear(BuiltinCall& c, RValue&) {
  if (ParticleSystem* s = ActionSystem(c)) s->particles.Clear();
}

// The shape, or a sprite (animated) when argument 2 names one, and the size.
void TypeCreate(BuiltinCall& c, RValue&) {
  ParticleType* t = ActionType(c, 0);
  if (t == nullptr) return;
  t->shape = ArgInt(c, 1);
  t->sprite = ArgInt(c, 2);
  t->animate = true, t->stretch = false, t->random_subimage = false;
  t->size_min = ArgReal(c, 3), t->size_max = ArgReal(c, 4), t->size_incr = ArgReal(c, 5), t->size_wiggle = 0;
}
// The older form: shape, sizes and a colour changing from start to end.
void TypeCreateOld(BuiltinCall& c, RValue&) {
  ParticleType* t = ActionType(c, 0);
  if (t == nullptr) return;
  t->shape = ArgInt(c, 1), t->sprite = -1;
  t->size_min = ArgReal(c, 2), t->size_max = ArgReal(c, 3), t->size_incr = 0, t->size_wiggle = 0;
  t->color_kind = kColorTwo;
  t->colors[0] = ArgColor(c, 4), t->colors[1] = ArgColor(c, 5);
}
// 0 a colour mixed at random between the two, else changing from one to the
// other; the alpha from start to end.
void TypeColor(BuiltinCall& c, RValue&) {
  ParticleType* t = ActionType(c, 0);
  if (t == nullptr) return;
  t->color_kind = ArgInteger(c, 1) == 0 ? kColorMix : kColorTwo;
  t->colors[0] = ArgColor(c, 2), t->colors[1] = ArgColor(c, 3);
  t->alpha[0] = ArgReal(c, 4), t->alpha[2] = ArgReal(c, 5);
  t->alpha[1] = (t->alpha[0] + t->alpha[2]) / 2;
}
void TypeLife(BuiltinCall& c, RValue&) {
  if (ParticleType* t = ActionType(c, 0)) t->life_min = ArgInt(c, 1), t->life_max = ArgInt(c, 2);
}
// Speeds, directions, and the friction slowing the speed each step.
void TypeSpeed(BuiltinCall& c, RValue&) {
  ParticleType* t = ActionType(c, 0);
  if (t == nullptr) return;
  t->speed_min = ArgReal(c, 1), t->speed_max = ArgReal(c, 2), t->speed_incr = -ArgReal(c, 5), t->speed_wiggle = 0;
  t->dir_min = ArgReal(c, 3), t->dir_max = ArgReal(c, 4), t->dir_incr = 0, t->dir_wiggle = 0;
}
void TypeGravity(BuiltinCall& c, RValue&) {
  if (ParticleType* t = ActionType(c, 0)) t->gravity = ArgReal(c, 1), t->gravity_dir = ArgReal(c, 2);
}
// Particles of another action type made each step and at death.
void TypeSecondary(BuiltinCall& c, RValue&) {
  if (ActionType(c, 0) == nullptr) return;
  const int step_type = ActionTypeIndex(c, 1), death_type = ActionTypeIndex(c, 3);
  ParticleType* t = ActionType(c, 0);
  t->step_type = step_type, t->step_number = ArgInt(c, 2);
  t->death_type = death_type, t->death_number = ArgInt(c, 4);
}

void EmitterCreate(BuiltinCall& c, RValue&) {
  ParticleEmitter* e = ActionEmitter(c, true);
  if (e == nullptr) return;
  e->region.shape = ArgInt(c, 1);
  e->region.xmin = RelativeX(c, 2), e->region.xmax = RelativeX(c, 3);
  e->region.ymin = RelativeY(c, 4), e->region.ymax = RelativeY(c, 5);
}
void EmitterDestroy(BuiltinCall& c, RValue&) {
  if (ParticleEmitter* e = ActionEmitter(c, false)) *e = ParticleEmitter{};
}
void EmitterBurst(BuiltinCall& c, RValue&) {
  ParticleEmitter* e = ActionEmitter(c, false);
  const int type = ActionTypeIndex(c, 1);
  if (e != nullptr && type >= 0) Burst(c.game, *ActionSystem(c), *e, type, ArgInt(c, 2));
}
void EmitterStream(BuiltinCall& c, RValue&) {
  ParticleEmitter* e = ActionEmitter(c, false);
  const int type = ActionTypeIndex(c, 1);
  if (e != nullptr && type >= 0) e->stream_type = type, e->stream_number = ArgInt(c, 2);
}

// Below the instances for 0, above them otherwise.
void Effect(BuiltinCall& c, RValue&) {
  CreateEffect(c.game, ArgInteger(c, 5) != 0, ArgInt(c, 0), RelativeX(c, 1), RelativeY(c, 2), ArgInt(c, 3),
               ArgColor(c, 4));
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_partsyst_create", 1, SystemCreate},
    {"action_partsyst_destroy", 0, SystemDestroy},
    {"action_partsyst_clear", 0, SystemClear},
    {"action_parttype_create_old", 6, TypeCreateOld},
    {"action_parttype_create", 6, TypeCreate},
    {"action_parttype_color", 6, TypeColor},
    {"action_parttype_life", 3, TypeLife},
    {"action_parttype_speed", 6, TypeSpeed},
    {"action_parttype_gravity", 3, TypeGravity},
    {"action_parttype_secondary", 5, TypeSecondary},
    {"action_partemit_create", 6, EmitterCreate},
    {"action_partemit_destroy", 1, EmitterDestroy},
    {"action_partemit_burst", 3, EmitterBurst},
    {"action_partemit_stream", 3, EmitterStream},
    {"action_effect", 6, Effect},
};

}  // namespace

BuiltinFamily ActionParticleFunctions() { return kFunctions; }

}  // namespace ludora
