// The built-in effects: their counts, lives and colours, the factor that
// keeps their timing at fast room speeds, their own two systems, and what
// happens when game code destroys those.
#include <algorithm>

#include "particles/particle_effects.h"
#include "particles/particle_harness.h"
#include "particles/wiring.h"
#include "world/room.h"

namespace ludora::test {
namespace {

class Effects : public ::testing::Test, public ParticleHarness {
 protected:
  void Effect(int kind, double size, bool above = true, double x = 100, double y = 100, double color = 0x0000FF) {
    Call(above ? "effect_create_above" : "effect_create_below", {double(kind), x, y, size, color});
  }
  int Above() { return ParticlesOf(game).effects.above; }
  int Below() { return ParticlesOf(game).effects.below; }
  void Speeds(int room_speed, int fps) {
    LoopOf(game).outside.data.speed = room_speed;
    LoopOf(game).fps = fps;
  }
};

TEST_F(Effects, ExplosionMakesTwentyInItsColourAndOneDark) {
  for (double size : {1.0, 5.0}) {
    SCOPED_TRACE(size);
    Effect(kEffectExplosion, size);
    const ParticleArrays& a = Particles(Above());
    ASSERT_EQ(a.Size(), 21u);
    for (size_t i = 0; i < 20; ++i) {
      EXPECT_EQ(a.color[i], 0x0000FFu);
      EXPECT_GE(a.life[i], 12);
      EXPECT_LE(a.life[i], 17);
    }
    EXPECT_EQ(a.color[20], 0u);
    EXPECT_EQ(a.life[20], 17);
    Call("effect_clear");
    EXPECT_EQ(Count(Above()), 0u);
  }
}

TEST_F(Effects, FastRoomsScaleLivesAndSpeeds) {
  struct Case {
    int room_speed, fps;
    double factor;
  } cases[] = {{30, 30, 1}, {60, 0, 1}, {60, 60, 0.5}, {90, 60, 0.5}, {60, 40, 0.75}, {60, 55, 0.5}, {120, 60, 0.5}, {40, 50, 0.75}};
  for (const Case& c : cases) {
    Speeds(c.room_speed, c.fps);
    EXPECT_EQ(EffectFactor(game), c.factor) << c.room_speed << "/" << c.fps;
  }
  Speeds(60, 60);
  Effect(kEffectExplosion, 1);
  const ParticleArrays& a = Particles(Above());
  EXPECT_EQ(a.life[20], 34);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_GE(a.life[i], 24);
    EXPECT_LE(a.life[i], 34);
    EXPECT_EQ(a.speed[i], 2);  // 4 a step at room speed 30
  }
}

TEST_F(Effects, CountsOfEveryKindAndSize) {
  const size_t counts[12][3] = {{21, 21, 21}, {1, 1, 1},    {1, 1, 1},    {75, 150, 250}, {6, 11, 16}, {6, 11, 16},
                                {1, 1, 1},    {1, 1, 1},    {1, 1, 1},    {1, 1, 1},      {2, 5, 9},   {1, 3, 7}};
  for (int kind = 0; kind < 12; ++kind) {
    for (int size = 0; size < 3; ++size) {
      Effect(kind, size, false);
      EXPECT_EQ(Count(Below()), counts[kind][size]) << kind << " " << size;
      Call("effect_clear");
    }
  }
  Effect(12, 1);
  Effect(-1, 1);
  EXPECT_EQ(Count(Above()), 0u);
}

TEST_F(Effects, TheirSystemsLieBelowAndAboveTheInstances) {
  Effect(kEffectRing, 1, false);
  const ParticleState& state = ParticlesOf(game);
  EXPECT_EQ(state.systems[size_t(Below())].depth, 100000);
  EXPECT_EQ(state.systems[size_t(Above())].depth, -100000);
  EXPECT_EQ(Count(Below()), 1u);
  EXPECT_EQ(Count(Above()), 0u);
}

TEST_F(Effects, SmokeScattersAroundThePointAndRainAndSnowFallFromAboveTheRoom) {
  Effect(kEffectSmoke, 2, true, 200, 300);
  const ParticleArrays& smoke = Particles(Above());
  for (size_t i = 0; i < smoke.Size(); ++i) {
    EXPECT_TRUE(smoke.x[i] >= 170 && smoke.x[i] < 230 && smoke.y[i] >= 270 && smoke.y[i] < 330) << i;
  }
  Call("effect_clear");
  for (int kind : {kEffectRain, kEffectSnow}) {
    Effect(kind, 2, true, 5000, 5000);
    const ParticleArrays& a = Particles(Above());
    for (size_t i = 0; i < a.Size(); ++i) {
      EXPECT_TRUE(a.x[i] >= -60 && a.x[i] < 1.2 * 640 && a.y[i] >= -30 && a.y[i] < -10) << kind << " " << i;
    }
    EXPECT_EQ(a.life[0], kind == kEffectRain ? 96 : 240);  // a fifth or a half of the room's height
    Call("effect_clear");
  }
}

TEST_F(Effects, EffectsLeaveNoParticleAfterTheirLife) {
  for (int kind = 0; kind < 12; ++kind) {
    Effect(kind, 2);
    Update(Above(), 241);
    EXPECT_EQ(Count(Above()), 0u) << kind;
  }
}

// Game code may destroy the effects' systems and types like its own; the
// next effect makes them again, and never takes over an entry the game
// has since made in the same slot.
TEST_F(Effects, DestroyedSystemsAndTypesAreMadeAgain) {
  Effect(kEffectStar, 1);
  const int above = Above();
  const int star = ParticlesOf(game).effects.types[kEffectStar][1];
  Call("part_system_destroy", {double(above)});
  Call("part_type_destroy", {double(star)});
  const int own_system = System(), own_type = Type();
  EXPECT_EQ(own_system, above);
  EXPECT_EQ(own_type, star);
  Effect(kEffectStar, 1);
  EXPECT_NE(Above(), above);
  EXPECT_EQ(Count(Above()), 1u);
  EXPECT_EQ(Count(own_system), 0u);
  EXPECT_NE(ParticlesOf(game).effects.types[kEffectStar][1], star);
  EXPECT_EQ(ParticlesOf(game).types[size_t(own_type)].life_min, 100);
}

// A room start clears the effects' particles and nothing else; types and
// systems of the game outlive rooms.
TEST_F(Effects, ARoomStartClearsOnlyTheEffects) {
  WireParticles(game);
  const int ps = System(), t = Type();
  Emit(ps, 0, 0, t, 3);
  Effect(kEffectCloud, 1);
  Effect(kEffectCloud, 1, false);
  LoopOf(game).hooks.clear_effects(game);
  EXPECT_EQ(Count(Above()), 0u);
  EXPECT_EQ(Count(Below()), 0u);
  EXPECT_EQ(Count(ps), 3u);
  Effect(kEffectCloud, 1);
  EXPECT_EQ(Count(Above()), 1u);
}

}  // namespace
}  // namespace ludora::test
