// The particle subsystem's state: the table of particle types, the table of
// systems with their particles and elements, the state of the built-in
// effects and the built-in shape textures.
//
// Particles live in flat arrays per system, one array per field, so that a
// pass over many particles reads only the fields it needs, and updating
// allocates nothing once the arrays have grown to the system's size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/render_device.h"

namespace ludora {

class GameContext;

inline constexpr int kShapeCount = 14;

enum ParticleColorKind { kColorOne = 0, kColorTwo, kColorThree, kColorRgb, kColorHsv, kColorMix };

struct ParticleType {
  bool exists = false;
  bool made_by_effects = false;  // the built-in effects' own types
  int sprite = -1;               // the shape is used when no sprite exists
  bool animate = true, stretch = false, random_subimage = false;
  int shape = 0;
  double size_min = 1, size_max = 1, size_incr = 0, size_wiggle = 0;
  double xscale = 1, yscale = 1;
  int life_min = 100, life_max = 100;
  int step_type = 0, step_number = 0;
  int death_type = 0, death_number = 0;
  double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wiggle = 0;
  double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wiggle = 0;
  double gravity = 0, gravity_dir = 270;
  double angle_min = 0, angle_max = 0, angle_incr = 0, angle_wiggle = 0;
  bool angle_relative = false;
  int color_kind = kColorOne;
  double colors[6] = {16777215, 16777215, 16777215, 0, 0, 0};
  double alpha[3] = {1, 1, 1};
  bool additive = false;
};

// Every field of a particle, once: the single record, the arrays and the
// moves between them are generated from this list. `unit_*` caches the
// unit vector of the direction `unit_dir` (motion recomputes it only when
// the direction changed).
#define LUDORA_PARTICLE_FIELDS(X)                                                                    \
  X(int32_t, type) X(int32_t, age) X(int32_t, life) X(int32_t, subimage) X(int32_t, phase)           \
  X(uint32_t, color) X(double, x) X(double, y) X(double, xprevious) X(double, yprevious)             \
  X(double, speed) X(double, direction) X(double, angle) X(double, alpha) X(double, size)            \
  X(double, unit_dir) X(double, unit_x) X(double, unit_y)

struct Particle {
#define LUDORA_PARTICLE_MEMBER(T, name) T name{};
  LUDORA_PARTICLE_FIELDS(LUDORA_PARTICLE_MEMBER)
#undef LUDORA_PARTICLE_MEMBER
};

// A particle whose type is this has died and is removed by the next
// compaction.
inline constexpr int32_t kDeadParticle = -1;

class ParticleArrays {
 public:
#define LUDORA_PARTICLE_ARRAY(T, name) std::vector<T> name;
  LUDORA_PARTICLE_FIELDS(LUDORA_PARTICLE_ARRAY)
#undef LUDORA_PARTICLE_ARRAY

  size_t Size() const { return count_; }
  void Push(const Particle& p);
  Particle Get(size_t i) const;
  void Set(size_t i, const Particle& p);
  // Removes the dead particles, keeping the order of the others.
  void RemoveDead();
  void Clear() { count_ = 0; }

 private:
  void Grow();
  size_t count_ = 0;
};

struct ParticleRegion {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int shape = 0;  // ps_shape_*
  bool NonEmpty() const { return xmin < xmax && ymin < ymax; }
  // Inside the box, and for the ellipse and diamond inside those.
  bool Contains(double x, double y) const;
};

struct ParticleEmitter {
  bool exists = false;
  ParticleRegion region{};
  int distribution = 0;
  int stream_type = 0, stream_number = 0;
};

struct ParticleAttractor {
  bool exists = false;
  double x = 0, y = 0, force = 0, distance = 0;
  int kind = 0;
  bool additive = true;
};

struct ParticleDestroyer {
  bool exists = false;
  ParticleRegion region{};
};

struct ParticleDeflector {
  bool exists = false;
  ParticleRegion region{};
  int kind = 0;
  double friction = 0;
};

struct ParticleChanger {
  bool exists = false;
  ParticleRegion region{};
  int type_from = -1, type_to = -1;
  int kind = 0;
};

struct ParticleSystem {
  bool exists = false;
  bool made_by_effects = false;
  ParticleArrays particles{};
  std::vector<ParticleEmitter> emitters{};
  std::vector<ParticleAttractor> attractors{};
  std::vector<ParticleDestroyer> destroyers{};
  std::vector<ParticleDeflector> deflectors{};
  std::vector<ParticleChanger> changers{};
  bool old_to_new = true;
  double depth = 0;
  double x = 0, y = 0;
  bool automatic_update = true, automatic_draw = true;
};

// The built-in effects: their two systems and their types per kind and
// size (the explosion's second type in its own row).
inline constexpr int kEffectKinds = 12;
struct EffectState {
  int below = -1, above = -1;
  int types[kEffectKinds + 1][3];
  EffectState();
};

// The textures of the built-in shapes on the device they were made for.
struct ShapeTextures {
  std::weak_ptr<RenderDevice> device;
  int textures[kShapeCount];
};

// The particle system of the actions, with the types and emitters by the
// numbers the actions give them (-1: not made yet).
inline constexpr int kActionParticleTypes = 16, kActionEmitters = 8;
struct ActionParticles {
  int system = -1;
  std::array<int, kActionParticleTypes> types;
  std::array<int, kActionEmitters> emitters;
  ActionParticles() {
    types.fill(-1);
    emitters.fill(-1);
  }
};

struct ParticleState {
  std::vector<ParticleType> types;
  std::vector<ParticleSystem> systems;
  EffectState effects;
  ShapeTextures shapes;
  std::vector<Vertex> vertices;  // drawing's reusable buffer
  ActionParticles actions;
  // The most particles one system holds (a million take about 120 MB):
  // what a call asks for beyond it is not made, so a request of a billion
  // particles, or step particles that multiply, cannot exhaust memory.
  size_t particles_per_system = 1000000;
};

ParticleState& ParticlesOf(GameContext& game);
// The entry with that index when it exists, else null.
ParticleType* FindType(ParticleState& state, int index);
ParticleSystem* FindSystem(ParticleState& state, int index);
// A new entry (a free slot is reused) in its default state.
int CreateType(ParticleState& state);
int CreateSystem(ParticleState& state);
// Destroying a type removes its particles from every system, so no
// particle is left pointing at a free or reused slot.
void DestroyType(ParticleState& state, int index);
void DestroySystem(ParticleState& state, int index);
// Every type and system gone, the effects' included (a restart).
void ClearParticles(ParticleState& state);
// Back to the defaults, keeping the entry.
void ClearType(ParticleType& type);
void ClearSystem(ParticleSystem& system);

}  // namespace ludora
