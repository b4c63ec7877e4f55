/*
 * Checks how a sound's position, velocity and cone turn into left and right loudness and pitch.
 * Most cases set the placement through the game's sound functions, render a known sine tone and
 * compare its level in decibels with the same tone unplaced. Others ask the placement code
 * directly, where an exact angle or a non-finite value is easier to see. In these tests the
 * listener stays at the origin, and sounds added as kind 2 are the ones that get placed.
 */
#include <cmath>
#include <functional>

#include "sound/sound_harness.h"
#include "sound/spatial.h"

namespace ludora::test {
namespace {

// The level of the unplaced tone, 0.25 / sqrt(2) or about 0.177, which counts as 0 dB below.
const double kRms = SineRms(0.25);

struct PlacementCase {
  const char* label;
  std::function<void(SoundHarness&, int)> place;
  double left_db, right_db;
};

// Loudness falls as minimum distance over distance. At 5 with a minimum of 1 that is 1/5, or
// -13.98 dB. With limits 2 and 4, a sound at 100 is treated as if at 4, giving 2/4 or -6.02 dB. On
// the side turned away, a factor of 0.3 takes off another 10.46 dB.
TEST(Sound3D, DistanceConeAndSide) {
  const PlacementCase cases[] = {
      {"at the listener", [](SoundHarness&, int) {}, 0, 0},
      {"inside the minimum distance",
       [](SoundHarness& h, int s) { h.Call("sound_3d_set_sound_position", {s, 0, 0, 0.5}); }, 0, 0},
      {"ten times the minimum distance is -20 dB",
       [](SoundHarness& h, int s) { h.Call("sound_3d_set_sound_position", {s, 0, 0, 10}); }, -20, -20},
      {"no quieter beyond the maximum distance",
       [](SoundHarness& h, int s) {
         h.Call("sound_3d_set_sound_distance", {s, 2, 4});
         h.Call("sound_3d_set_sound_position", {s, 0, 0, 100});
       },
       -6.02, -6.02},
      {"pointing away: the outside level (-50 dB) as well",
       [](SoundHarness& h, int s) {
         h.Call("sound_3d_set_sound_position", {s, 0, 0, 5});
         // The sound lies at z = 5 and points further along z, so the listener is right behind it.
         // The outside volume 0.5 becomes -50 dB and is added to the loss by distance.
         h.Call("sound_3d_set_sound_cone", {s, 0, 0, 1, 90, 180, 0.5});
       },
       -13.98 - 50, -13.98 - 50},
      {"pointing at the listener: inside the cone",
       [](SoundHarness& h, int s) {
         h.Call("sound_3d_set_sound_position", {s, 0, 0, -5});
         // Same cone, but from z = -5 it points at the origin, so only the distance counts.
         h.Call("sound_3d_set_sound_cone", {s, 0, 0, 1, 90, 180, 0.5});
       },
       -13.98, -13.98},
      {"to the right: the left drops to 30%",
       [](SoundHarness& h, int s) { h.Call("sound_3d_set_sound_position", {s, 5, 0, 0}); }, -13.98 - 10.46, -13.98},
  };
  for (const PlacementCase& c : cases) {
    // A new harness for each case, so no placement carries over to the next.
    SoundHarness h;
    const int s = h.AddSound(ToneWav({.amplitude = 0.25}), 2);
    c.place(h, s);
    EXPECT_EQ(h.LastError(), "") << c.label;
    h.Call("sound_play", {s});
    const std::vector<float> out = h.Render(0.4);
    EXPECT_NEAR(Decibels(Rms(out, 0, 0.1, 0.4) / kRms), c.left_db, 0.05) << c.label;
    EXPECT_NEAR(Decibels(Rms(out, 1, 0.1, 0.4) / kRms), c.right_db, 0.05) << c.label;
  }
}

TEST(Sound3D, ConeLevelGoesInAStraightLineBetweenTheAngles) {
  // Cone angles are full widths, so each side gets half: full level up to 45 degrees, the outside
  // level from 90. Halfway, at 67.5, the result is half of -5000.
  Spatial3D s;
  s.cone_direction = {0, 0, 1};
  s.inside_angle = 90;
  s.outside_angle = 180;
  s.outside_hundredths = -5000;
  const double pi = 3.14159265358979323846;
  struct Case {
    double angle, expected;
  };
  for (const Case& c : {Case{0, 0}, Case{45, 0}, Case{67.5, -2500}, Case{90, -5000}, Case{180, -5000}}) {
    // The listener seen from the sound at `angle` from where it points.
    const double a = c.angle * pi / 180;
    // The direction to the listener is the negated position, (sin a, 0, cos a), which makes the
    // angle a with the cone direction along z.
    s.position = {-std::sin(a), 0, -std::cos(a)};
    EXPECT_NEAR(ConeHundredths(s), c.expected, 1e-6) << c.angle;
  }
}

TEST(Sound3D, MovingAwayLowersThePitch) {
  SoundHarness h;
  const int s = h.AddSound(ToneWav({.frequency = 1000, .amplitude = 0.25}), 2);
  h.Call("sound_3d_set_sound_position", {s, 0, 0, 1});
  h.Call("sound_3d_set_sound_velocity", {s, 0, 0, 34.3});
  h.Call("sound_play", {s});
  const std::vector<float> out = h.Render(0.5);
  // 34.3 is a tenth of the speed of sound, 343, so the tone drops to 1000 / 1.1, about 909 Hz.
  EXPECT_NEAR(FrequencyOf(out, 0, 0.05, 0.5), 1000 * 343 / 377.3, 0.5);
}

// Finite placements whose squares overflow used to give inf / inf, and one
// such sound turned the whole mix into NaN.
TEST(Sound3D, HugePlacementsKeepTheMixFinite) {
  // The square of 1e300 is beyond the range of a double, and with 1.7e308 even adding two
  // coordinates overflows.
  const double q = 1e300, big = 1.7e308;
  const struct {
    const char* label;
    Vector3 position, velocity, cone;
  } cases[] = {
      {"far away and fast", {0, 0, q}, {0, 0, q}, {0, 0, 0}},
      {"far, fast towards the listener", {q, q, q}, {-q, -q, -q}, {0, 0, 0}},
      {"with a huge cone", {0, 0, q}, {0, 0, 0}, {0, 0, q}},
      {"at the edge of doubles", {big, -big, big}, {big, big, -big}, {-big, 0, big}},
  };
  for (const auto& c : cases) {
    SoundHarness h;
    const int flat = h.AddSound(ToneWav({.amplitude = 0.25}), 0);
    const int s = h.AddSound(ToneWav({.amplitude = 0.25}), 2);
    h.Call("sound_3d_set_sound_position", {s, c.position.x, c.position.y, c.position.z});
    h.Call("sound_3d_set_sound_velocity", {s, c.velocity.x, c.velocity.y, c.velocity.z});
    h.Call("sound_3d_set_sound_cone", {s, c.cone.x, c.cone.y, c.cone.z, 30, 60, 0.5});
    // Looks at the placement before any mixing, so a failure here points to the geometry and not
    // to the mixer.
    const Placement p = Place(h.layer().Spatial(h.Sample(s)));
    EXPECT_TRUE(std::isfinite(p.left) && std::isfinite(p.right) && std::isfinite(p.rate)) << c.label;
    // Both sounds go into one mix, where a single NaN from the placed one would spoil the flat one
    // too.
    h.Call("sound_loop", {s});
    h.Call("sound_play", {flat});
    const std::vector<float> out = h.Render(0.2);
    for (float v : out) ASSERT_TRUE(std::isfinite(v)) << c.label;
    EXPECT_NEAR(Decibels(Rms(out, 0, 0.05, 0.2) / kRms), 0, 0.5) << c.label;  // the flat sound is heard
  }
}

TEST(Sound3D, OnlyThreeDSoundsArePlacedAndNegativeMinimumIsZero) {
  SoundHarness h;
  const int flat = h.AddSound(ToneWav({.amplitude = 0.25}), 0);
  const int placed = h.AddSound(ToneWav({.amplitude = 0.25}), 2);
  // Ignored without an error for a flat sound, which is why it is still heard at full level below.
  h.Call("sound_3d_set_sound_position", {flat, 0, 0, 100});
  h.Call("sound_3d_set_sound_distance", {placed, -3, 50});
  EXPECT_EQ(h.LastError(), "");
  EXPECT_EQ(h.layer().Spatial(h.Sample(placed)).min_distance, 0);
  EXPECT_EQ(h.layer().Spatial(h.Sample(placed)).max_distance, 50);
  h.Call("sound_play", {flat});
  const std::vector<float> out = h.Render(0.3);
  EXPECT_NEAR(Decibels(Rms(out, 0, 0.1, 0.3) / kRms), 0, 0.05);
  // Angles are rounded to whole degrees, 30.4 to 30 and 200.6 to 201. The volume becomes
  // hundredths of a decibel on a straight line: (0.25 - 1) * 10000 = -7500.
  h.Call("sound_3d_set_sound_cone", {placed, 1, 0, 0, 30.4, 200.6, 0.25});
  const Spatial3D s = h.layer().Spatial(h.Sample(placed));
  EXPECT_EQ(s.inside_angle, 30);
  EXPECT_EQ(s.outside_angle, 201);
  EXPECT_EQ(s.outside_hundredths, -7500);
}

}  // namespace
}  // namespace ludora::test
