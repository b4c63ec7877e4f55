// Particle functions called through the registry on a room-less game, with
// the particle arrays open for inspection and an independent model of the
// game's generator to predict every random draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "library/random.h"
#include "particles/particle_state.h"
#include "shell/context.h"
#include "support/builtin_caller.h"

namespace ludora::test {

// The generator as the game defines it, kept apart from the code under test.
struct Lcg {
  uint32_t seed;
  uint32_t Step() { return seed = seed * 134775813u + 1u; }
  double Real() { return Step() / 4294967296.0; }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>((static_cast<uint64_t>(Step()) * n) >> 32); }
  double Between(double min, double max) { return max > min ? min + Real() * (max - min) : min; }
};

// Calls answer their real result and must report no error.
class ParticleHarness : public BuiltinCaller {
 public:
  ParticleHarness() {
    game.settings.DisplayErrors = false;
    game.settings.WriteErrorLog = false;
    game.settings.AbortOnErrors = false;
  }

  double Call(const char* name, std::initializer_list<RValue> args = {}) {
    const RValue result = BuiltinCaller::Call(name, args);
    EXPECT_EQ(LastError(), "") << name;
    return result.Real();
  }

  void Seed(uint32_t seed) { SetRandomSeed(game, seed); }
  uint32_t Seed() const { return RandomSeed(game); }
  ParticleArrays& Particles(int system) { return ParticlesOf(game).systems[static_cast<size_t>(system)].particles; }
  size_t Count(int system) { return static_cast<size_t>(Call("part_particles_count", {double(system)})); }
  void Update(int system, int times = 1) {
    for (int k = 0; k < times; ++k) Call("part_system_update", {double(system)});
  }
  // A type that moves by `speed` per step towards `direction` and lives
  // `life` steps, every other property fixed so that a particle draws only
  // its wiggle phase.
  int Type(double speed = 0, double direction = 0, int life = 100) {
    const double t = Call("part_type_create");
    Call("part_type_speed", {t, speed, speed, 0, 0});
    Call("part_type_direction", {t, direction, direction, 0, 0});
    Call("part_type_life", {t, double(life), double(life)});
    return static_cast<int>(t);
  }
  int System() { return static_cast<int>(Call("part_system_create")); }
  void Emit(int system, double x, double y, int type, int number) {
    Call("part_particles_create", {double(system), x, y, double(type), double(number)});
  }

};

}  // namespace ludora::test
