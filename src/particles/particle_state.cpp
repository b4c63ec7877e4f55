/*
 * Keeps the tables of types and systems and the arrays that hold each system's particles. Table
 * entries are found by index and are reset, not erased, when destroyed, so other indexes stay
 * valid and a freed slot can be handed out again. The arrays are as long as their capacity, and
 * only the first `count_` slots hold particles.
 */
#include "particles/particle_state.h"

#include <algorithm>
#include <cmath>

#include "shell/context.h"

namespace ludora {

// From empty this gives 100 slots, then 200, then 400. It resizes rather than reserves, so slots
// beyond `count_` exist but hold no particle.
void ParticleArrays::Grow() {
  // Geometric growth in whole hundreds: filling a system of many
  // particles copies each one a few times at most.
  const size_t capacity = std::max<size_t>(100, (type.size() * 2 + 99) / 100 * 100);
#define LUDORA_GROW(T, name) name.resize(capacity);
  LUDORA_PARTICLE_FIELDS(LUDORA_GROW)
#undef LUDORA_GROW
}

void ParticleArrays::Push(const Particle& p) {
  if (count_ == type.size()) Grow();
  Set(count_++, p);
}

Particle ParticleArrays::Get(size_t i) const {
  Particle p;
#define LUDORA_GET(T, name) p.name = name[i];
  LUDORA_PARTICLE_FIELDS(LUDORA_GET)
#undef LUDORA_GET
  return p;
}

void ParticleArrays::Set(size_t i, const Particle& p) {
#define LUDORA_SET(T, name) name[i] = p.name;
  LUDORA_PARTICLE_FIELDS(LUDORA_SET)
#undef LUDORA_SET
}

// Slides each survivor down to the next kept slot, which never lies ahead of the one being read.
// Types 4, -1, 7 become 4, 7 with a count of 2. Indexes taken before the call no longer hold.
void ParticleArrays::RemoveDead() {
  size_t kept = 0;
  for (size_t i = 0; i < count_; ++i) {
    if (type[i] == kDeadParticle) continue;
    if (kept != i) {
#define LUDORA_MOVE(T, name) name[kept] = name[i];
      LUDORA_PARTICLE_FIELDS(LUDORA_MOVE)
#undef LUDORA_MOVE
    }
    ++kept;
  }
  count_ = kept;
}

bool ParticleRegion::Contains(double x, double y) const {
  if (!(x >= xmin && x <= xmax && y >= ymin && y <= ymax)) return false;
  // Scales the box to -1..1 on each axis, so x = 75 in 0 to 100 gives 0.5. A box without width
  // divides by zero here; callers check NonEmpty first.
  const double dx = (x - (xmin + xmax) / 2) * 2 / (xmax - xmin);
  const double dy = (y - (ymin + ymax) / 2) * 2 / (ymax - ymin);
  switch (shape) {
    case 1: return dx * dx + dy * dy <= 1;
    case 2: return std::abs(dx) + std::abs(dy) <= 1;
    default: return true;
  }
}

EffectState::EffectState() {
  // No entry has index -1, so a lookup with it finds nothing.
  for (auto& row : types) std::fill(std::begin(row), std::end(row), -1);
}

ParticleState& ParticlesOf(GameContext& game) { return *game.particles; }

namespace {

template <class Entry>
Entry* Find(std::vector<Entry>& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  Entry& e = table[static_cast<size_t>(index)];
  return e.exists ? &e : nullptr;
}

// Returns the lowest free index without marking it used; the caller fills the entry. Growing the
// table can move it, so pointers from Find must not be kept across this call.
template <class Entry>
int FreeSlot(std::vector<Entry>& table) {
  for (size_t i = 0; i < table.size(); ++i)
    if (!table[i].exists) return static_cast<int>(i);
  table.emplace_back();
  return static_cast<int>(table.size() - 1);
}

}  // namespace

ParticleType* FindType(ParticleState& state, int index) { return Find(state.types, index); }
ParticleSystem* FindSystem(ParticleState& state, int index) { return Find(state.systems, index); }

// Clearing keeps whether the entry belongs to the built-in effects.
void ClearType(ParticleType& type) {
  type = ParticleType{.exists = true, .made_by_effects = type.made_by_effects};
}

void ClearSystem(ParticleSystem& system) {
  // The particle arrays are taken out and put back emptied, so their grown memory survives the
  // reset.
  ParticleArrays particles = std::move(system.particles);
  particles.Clear();
  system = ParticleSystem{.exists = true, .made_by_effects = system.made_by_effects};
  system.particles = std::move(particles);
}

int CreateType(ParticleState& state) {
  const int index = FreeSlot(state.types);
  state.types[static_cast<size_t>(index)] = ParticleType{.exists = true};
  return index;
}

int CreateSystem(ParticleState& state) {
  const int index = FreeSlot(state.systems);
  state.systems[static_cast<size_t>(index)] = ParticleSystem{.exists = true};
  return index;
}

// Numbers held elsewhere, such as another type's `death_type`, are left alone and make nothing
// while this slot is empty.
void DestroyType(ParticleState& state, int index) {
  ParticleType* type = FindType(state, index);
  if (type == nullptr) return;
  *type = ParticleType{};
  for (ParticleSystem& s : state.systems) {
    ParticleArrays& a = s.particles;
    bool any = false;
    for (size_t i = 0; i < a.Size(); ++i) {
      if (a.type[i] != index) continue;
      a.type[i] = kDeadParticle;
      any = true;
    }
    if (any) a.RemoveDead();
  }
}

void ClearParticles(ParticleState& state) {
  state.types.clear();
  state.systems.clear();
  state.effects = EffectState();
}

void DestroySystem(ParticleState& state, int index) {
  ParticleSystem* system = FindSystem(state, index);
  if (system != nullptr) *system = ParticleSystem{};
}

}  // namespace ludora
