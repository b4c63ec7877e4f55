// Making particles: the order and count of random draws, counts with the
// one-in-n rule, and the functions' answers for indices that name nothing.
#include <cmath>

#include "graphics/colors.h"
#include "particles/particle_harness.h"

namespace ludora::test {
namespace {

class Creation : public ::testing::Test, public ParticleHarness {};

// Every ranged property of a new particle is drawn in a fixed order:
// speed, direction, angle, life, colour, size, subimage, wiggle phase.
TEST_F(Creation, DrawsEveryPropertyInOrderFromTheGameGenerator) {
  const int ps = System();
  const double t = Call("part_type_create");
  Call("part_type_speed", {t, 1, 3, 0, 0});
  Call("part_type_direction", {t, 10, 50, 0, 0});
  Call("part_type_orientation", {t, 0, 90, 0, 0, 0});
  Call("part_type_life", {t, 5, 9});
  Call("part_type_color_rgb", {t, 0, 255, 10, 20, 100, 100});
  Call("part_type_size", {t, 0.5, 2, 0, 0});
  Call("part_type_sprite", {t, -1, 1, 0, 1});
  Seed(12345);
  Emit(ps, 7, 8, int(t), 2);

  Lcg m{12345};
  ParticleArrays& a = Particles(ps);
  ASSERT_EQ(a.Size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.speed[i], m.Between(1, 3));
    EXPECT_EQ(a.direction[i], m.Between(10, 50));
    EXPECT_EQ(a.angle[i], m.Between(0, 90));
    EXPECT_EQ(a.life[i], std::nearbyint(m.Between(5, 9)));
    const double r = std::nearbyint(m.Between(0, 255)), g = std::nearbyint(m.Between(10, 20));
    EXPECT_EQ(a.color[i], uint32_t(r + 256 * g + 65536 * 100));  // an empty blue range draws nothing
    EXPECT_EQ(a.size[i], m.Between(0.5, 2));
    EXPECT_EQ(a.subimage[i], int32_t(m.Below(10000)));
    EXPECT_EQ(a.phase[i], int32_t(m.Below(100000)));
    EXPECT_EQ(a.x[i], 7);
    EXPECT_EQ(a.yprevious[i], 8);
    EXPECT_EQ(a.age[i], 0);
  }
  EXPECT_EQ(Seed(), m.seed);
}

// A range whose maximum is not above its minimum gives the minimum without
// a draw: a particle of fixed properties advances the generator only for
// its wiggle phase. The colour kinds draw 0, 1 or 3 more.
TEST_F(Creation, FixedRangesDrawNothingAndColourKindsDrawTheirCount) {
  struct Case {
    const char* what;
    void (*set)(ParticleHarness&, double t);
    int draws;
  } cases[] = {
      {"all fixed", [](ParticleHarness&, double) {}, 1},
      {"max below min", [](ParticleHarness& h, double t) { h.Call("part_type_speed", {t, 5, 2, 0, 0}); }, 1},
      {"one range", [](ParticleHarness& h, double t) { h.Call("part_type_size", {t, 1, 2, 0, 0}); }, 2},
      {"two colours", [](ParticleHarness& h, double t) { h.Call("part_type_color2", {t, 255, 0}); }, 1},
      {"mix", [](ParticleHarness& h, double t) { h.Call("part_type_color_mix", {t, 255, 0}); }, 2},
      {"hsv", [](ParticleHarness& h, double t) { h.Call("part_type_color_hsv", {t, 0, 10, 0, 10, 0, 10}); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int ps = System();
    const int t = Type();
    c.set(*this, t);
    Seed(99);
    Emit(ps, 0, 0, t, 1);
    Lcg m{99};
    for (int k = 0; k < c.draws; ++k) m.Step();
    EXPECT_EQ(Seed(), m.seed);
    EXPECT_EQ(Count(ps), 1u);
  }
}

TEST_F(Creation, NegativeNumbersMakeOneParticleWithChanceOneInN) {
  const int ps = System(), t = Type();
  Emit(ps, 0, 0, t, 5);
  EXPECT_EQ(Count(ps), 5u);
  Call("part_particles_clear", {double(ps)});
  Seed(4242);
  Lcg m{4242};
  size_t expected = 0;
  for (int k = 0; k < 300; ++k) {
    Emit(ps, 0, 0, t, -4);
    if (m.Below(4) == 0) {
      ++expected;
      m.Step();  // the particle's phase
    }
  }
  EXPECT_EQ(Count(ps), expected);
  EXPECT_GT(expected, 50u);
  EXPECT_LT(expected, 110u);
}

TEST_F(Creation, ColouredParticlesAndTheColourKindsAtAgeZero) {
  const int ps = System();
  const int one = Type(), two = Type(), mix = Type();
  Call("part_type_color1", {double(one), 0x123456});
  Call("part_type_color2", {double(two), 0x0000FF, 0xFF0000});
  Call("part_type_color_mix", {double(mix), 0x0000FF, 0xFF0000});
  Call("part_particles_create_color", {double(ps), 0, 0, double(one), 0x00FF00, 2});
  Emit(ps, 0, 0, two, 1);
  Seed(5);
  Emit(ps, 0, 0, mix, 1);
  Lcg m{5};
  const ParticleArrays& a = Particles(ps);
  EXPECT_EQ(a.color[0], 0x00FF00u);
  EXPECT_EQ(a.color[1], 0x00FF00u);
  EXPECT_EQ(a.color[2], 0x0000FFu);
  EXPECT_EQ(a.color[3], MergeColor(0x0000FF, 0xFF0000, m.Real()));
}

// Missing indices: the call does nothing and answers 0, with no error.
TEST_F(Creation, IndicesThatNameNothingAnswerZeroSilently) {
  const int ps = System();
  Emit(ps, 0, 0, 7, 10);  // no type 7
  EXPECT_EQ(Count(ps), 0u);
  for (const char* name : {"part_type_exists", "part_system_exists", "part_particles_count"}) {
    EXPECT_EQ(Call(name, {-1}), 0) << name;
    EXPECT_EQ(Call(name, {50}), 0) << name;
  }
  EXPECT_EQ(Call("part_emitter_create", {9}), 0);
  EXPECT_EQ(Call("part_emitter_exists", {double(ps), 0}), 0);
  Call("part_type_size", {3, 1, 2, 3, 4});
  Call("part_emitter_burst", {double(ps), 4, 0, 10});
  Call("part_changer_types", {8, 0, 0, 1});
  Call("part_system_update", {8});
  Call("part_system_drawit", {8});
  Call("part_type_destroy", {-3});
  Call("part_system_destroy", {1e10});
  EXPECT_EQ(Count(ps), 0u);
}

TEST_F(Creation, DestroyExistsAndFreedSlotsAreReused) {
  const int a = Type(), b = Type();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(Call("part_type_exists", {double(a)}), 1);
  Call("part_type_destroy", {double(a)});
  EXPECT_EQ(Call("part_type_exists", {double(a)}), 0);
  EXPECT_EQ(Type(), a);
  const int s0 = System(), s1 = System();
  Call("part_system_destroy", {double(s0)});
  EXPECT_EQ(Call("part_system_exists", {double(s0)}), 0);
  EXPECT_EQ(Call("part_system_exists", {double(s1)}), 1);
  EXPECT_EQ(System(), s0);
  const double e0 = Call("part_emitter_create", {double(s1)});
  const double e1 = Call("part_emitter_create", {double(s1)});
  EXPECT_EQ(e1, e0 + 1);
  Call("part_emitter_destroy", {double(s1), e0});
  EXPECT_EQ(Call("part_emitter_exists", {double(s1), e0}), 0);
  EXPECT_EQ(Call("part_emitter_create", {double(s1)}), e0);
  Call("part_emitter_destroy_all", {double(s1)});
  EXPECT_EQ(Call("part_emitter_exists", {double(s1), e1}), 0);
}

// A destroyed type takes its particles with it, so a later type in the
// same slot never adopts them; the others stay in their order.
TEST_F(Creation, DestroyingATypeRemovesItsParticlesEverywhere) {
  const int s0 = System(), s1 = System();
  const int doomed = Type(), kept = Type(3);
  Emit(s0, 1, 0, kept, 1);
  Emit(s0, 2, 0, doomed, 2);
  Emit(s0, 3, 0, kept, 1);
  Emit(s1, 0, 0, doomed, 4);
  Call("part_type_destroy", {double(doomed)});
  EXPECT_EQ(Count(s1), 0u);
  ASSERT_EQ(Count(s0), 2u);
  EXPECT_EQ(Particles(s0).x[0], 1);
  EXPECT_EQ(Particles(s0).x[1], 3);
  EXPECT_EQ(Type(), doomed);
  Update(s0);
  EXPECT_EQ(Count(s0), 2u);
  EXPECT_EQ(Particles(s0).x[1], 6);
}

TEST_F(Creation, ClearRestoresDefaults) {
  const int ps = System(), t = Type(2, 90, 30);
  Call("part_system_depth", {double(ps), 50});
  Call("part_system_position", {double(ps), 4, 5});
  Call("part_system_automatic_update", {double(ps), 0});
  Call("part_system_draw_order", {double(ps), 0});
  const double e = Call("part_emitter_create", {double(ps)});
  Emit(ps, 0, 0, t, 3);
  Call("part_system_clear", {double(ps)});
  const ParticleSystem& s = ParticlesOf(game).systems[size_t(ps)];
  EXPECT_TRUE(s.exists);
  EXPECT_EQ(Count(ps), 0u);
  EXPECT_EQ(Call("part_emitter_exists", {double(ps), e}), 0);
  EXPECT_EQ(s.depth, 0);
  EXPECT_EQ(s.x, 0);
  EXPECT_TRUE(s.automatic_update);
  EXPECT_TRUE(s.old_to_new);

  Call("part_type_clear", {double(t)});
  const ParticleType& type = ParticlesOf(game).types[size_t(t)];
  EXPECT_TRUE(type.exists);
  EXPECT_EQ(type.life_min, 100);
  EXPECT_EQ(type.speed_max, 0);
  EXPECT_EQ(type.gravity_dir, 270);
  EXPECT_EQ(type.colors[0], 16777215);
}

// A system stops growing at its limit, whether one call asks for a billion
// particles or step particles multiply; the generator advances only for
// the particles made.
TEST_F(Creation, ASystemHoldsAtMostItsLimit) {
  const size_t limit = 2000;
  ParticlesOf(game).particles_per_system = limit;
  const int ps = System();
  const int t = Type(0, 0, 1000);
  Seed(7);
  Call("part_particles_create", {double(ps), 0, 0, double(t), 1e9});
  EXPECT_EQ(Count(ps), limit);
  const uint32_t after = Seed();
  Call("part_particles_create", {double(ps), 0, 0, double(t), 5});
  EXPECT_EQ(Seed(), after);

  const int breeder = System();
  const int b = Type(0, 0, 1000);
  Call("part_type_step", {double(b), 60, double(b)});
  Emit(breeder, 0, 0, b, 1);
  Update(breeder, 5);
  EXPECT_EQ(Count(breeder), limit);
}

}  // namespace
}  // namespace ludora::test
