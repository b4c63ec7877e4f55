// One update of a system, pass by pass: ageing with step and death
// particles, motion, attractors, deflectors, changers, destroyers,
// appearance and streams.
#include <cmath>

#include "graphics/colors.h"
#include "particles/particle_engine.h"
#include "particles/particle_harness.h"

namespace ludora::test {
namespace {

// Every test drives the particle functions by name through the harness and then reads the raw
// arrays. X and Y look the arrays up again at each call, whereas most tests keep one reference
// across several updates and so rely on it staying good while particles are added.
class Updating : public ::testing::Test, public ParticleHarness {
 protected:
  double X(int ps, size_t i) { return Particles(ps).x[i]; }
  double Y(int ps, size_t i) { return Particles(ps).y[i]; }
};

TEST_F(Updating, LifeOneLivesOneUpdateAndSpawnsItsDeathThen) {
  const int ps = System();
  // The three arguments of Type are speed, direction and life, so the spark moves 2 to the right
  // per update and lives for one.
  const int ash = Type(0, 0, 50), spark = Type(2, 0, 1);
  Call("part_type_death", {double(spark), 3, double(ash)});
  Emit(ps, 10, 20, spark, 1);
  // This single update ages the spark to its life of 1, which removes it and makes three ash
  // particles. Had death come after motion, they would stand at x = 12 instead of 10; the ash
  // itself has speed 0.
  Update(ps);
  const ParticleArrays& a = Particles(ps);
  ASSERT_EQ(a.Size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a.type[i], ash);
    EXPECT_EQ(a.x[i], 10);  // where the spark was before it moved
    EXPECT_EQ(a.age[i], 0);
  }
}

TEST_F(Updating, LivesStayInTheirRangeAndParticlesDieAtTheirLife) {
  const int ps = System(), t = Type();
  Call("part_type_life", {double(t), 12, 17});
  // With a fixed seed the lives drawn are the same in each run. 200 draws over the six whole
  // numbers 12 to 17 are enough to meet both ends of the range.
  Seed(7);
  Emit(ps, 0, 0, t, 200);
  const ParticleArrays& a = Particles(ps);
  int shortest = 100, longest = 0;
  for (size_t i = 0; i < a.Size(); ++i) shortest = std::min(shortest, a.life[i]), longest = std::max(longest, a.life[i]);
  EXPECT_EQ(shortest, 12);
  EXPECT_EQ(longest, 17);
  // After 11 updates even the shortest life of 12 has one update left; 6 more make 17, the longest
  // life, so nothing may remain.
  Update(ps, 11);
  EXPECT_EQ(Count(ps), 200u);
  Update(ps, 6);
  EXPECT_EQ(Count(ps), 0u);
}

// Step particles are made at the parent's place before it moves, get the
// motion of the same update, and are not aged in it.
TEST_F(Updating, StepParticlesAreMadeBeforeMotionAndMoveInTheSameUpdate) {
  const int ps = System();
  const int trail = Type(1, 270, 100), head = Type(4, 0, 100);
  Call("part_type_step", {double(head), 1, double(trail)});
  Emit(ps, 0, 0, head, 1);
  // First update: a trail is made at x = 0 and the head moves to 4. Second update: another is made
  // at 4 and the head moves to 8. The first trail has then fallen twice and aged once, the second
  // has fallen once and is still of age 0.
  Update(ps, 2);
  const ParticleArrays& a = Particles(ps);
  ASSERT_EQ(a.Size(), 3u);
  EXPECT_EQ(a.x[0], 8);
  EXPECT_NEAR(a.x[1], 0, 1e-12);  // made at 0 in the first update
  EXPECT_NEAR(a.y[1], 2, 1e-12);
  EXPECT_EQ(a.age[1], 1);
  EXPECT_NEAR(a.x[2], 4, 1e-12);  // made at 4 in the second
  EXPECT_NEAR(a.y[2], 1, 1e-12);
  EXPECT_EQ(a.age[2], 0);
}

TEST_F(Updating, StepNumberMinusTenMakesAboutOneParticleInTenSteps) {
  const int ps = System();
  // Both lives are far longer than the 100 updates, so nothing dies and the count less the 20
  // heads is exactly the number of trails made.
  const int trail = Type(0, 0, 10000), head = Type(0, 0, 10000);
  Call("part_type_step", {double(head), -10, double(trail)});
  Seed(2024);
  Emit(ps, 0, 0, head, 20);
  Update(ps, 100);
  const double made = double(Count(ps)) - 20;
  // 20 heads over 100 updates give 2000 chances of one in ten. The standard deviation is about 13,
  // so a margin of 50 either way leaves room for another random sequence but not for a wrong rate.
  EXPECT_GT(made, 150);  // 200 expected
  EXPECT_LT(made, 250);
}

TEST_F(Updating, SpeedDirectionAndAngleChangeOnlyByTheirIncrements) {
  const int ps = System(), t = Type();
  // Equal lowest and highest values take the randomness out of the start, so the results can be
  // compared exactly.
  Call("part_type_speed", {double(t), 3, 3, -1, 0});
  Call("part_type_direction", {double(t), 0, 0, 90, 0});
  Call("part_type_orientation", {double(t), 10, 10, 5, 0, 0});
  Emit(ps, 0, 0, t, 1);
  const ParticleArrays& a = Particles(ps);
  // The increments come before the motion: speed 3 falls to 2 and direction 0 turns to 90 first,
  // so the particle goes up by 2, which is y = -2.
  Update(ps);
  EXPECT_EQ(a.speed[0], 2);
  EXPECT_EQ(a.direction[0], 90);
  EXPECT_EQ(a.angle[0], 15);
  EXPECT_NEAR(a.x[0], 0, 1e-12);
  EXPECT_NEAR(a.y[0], -2, 1e-12);
  // The three updates run with speed 1 at 180, then speed 0 at 270, then speed 0 at 360. Just the
  // first of them moves the particle, to x = -1, and the stored direction is left at 360 rather
  // than wrapped to 0.
  Update(ps, 3);
  EXPECT_EQ(a.speed[0], 0);  // never below 0
  EXPECT_EQ(a.direction[0], 360);
  EXPECT_NEAR(a.x[0], -1, 1e-12);
  EXPECT_NEAR(a.y[0], -2, 1e-12);
}

TEST_F(Updating, GravityAcceleratesAndTurnsTheMotion) {
  const int ps = System(), t = Type(2, 0, 100);
  Call("part_type_gravity", {double(t), 1, 270});
  Emit(ps, 0, 0, t, 1);
  const ParticleArrays& a = Particles(ps);
  // Gravity joins the velocity before the move: (2, 0) plus 1 downwards is (2, 1), with length
  // sqrt(5), and the particle lands on (2, 1). The next update makes the velocity (2, 2) and the
  // place (4, 3).
  Update(ps);
  EXPECT_NEAR(a.speed[0], std::sqrt(5.0), 1e-12);
  // y grows downwards while angles grow anticlockwise, so a course to the right and down is 360
  // less its angle, about 333.4 here.
  EXPECT_NEAR(ParticleDirection(a, 0), 360 - std::atan2(1, 2) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(a.x[0], 2, 1e-12);
  EXPECT_NEAR(a.y[0], 1, 1e-12);
  Update(ps);
  EXPECT_NEAR(a.x[0], 4, 1e-12);
  EXPECT_NEAR(a.y[0], 3, 1e-12);
}

// Wiggles move the particle off its course by a repeating amount and never
// change the stored speed or direction.
TEST_F(Updating, WigglesChangeThePathNotTheStoredMotion) {
  // The plain particle is the control: it shows that the wiggles of one type leave another type on
  // a straight line, 24 updates of 2 to x = 48.
  const int ps = System(), plain = Type(2, 0), wiggly = Type(2, 0);
  Call("part_type_speed", {double(wiggly), 2, 2, 0, 1});
  Call("part_type_direction", {double(wiggly), 0, 0, 0, 30});
  Emit(ps, 0, 0, plain, 1);
  Emit(ps, 0, 0, wiggly, 1);
  const ParticleArrays& a = Particles(ps);
  bool off_course = false;
  for (int k = 0; k < 24; ++k) {
    Update(ps);
    EXPECT_EQ(a.speed[1], 2);
    EXPECT_EQ(a.direction[1], 0);
    // Gathered over the whole run, because a repeating wiggle may bring the particle back near y =
    // 0 in any single update.
    off_course |= std::abs(a.y[1]) > 0.1;
  }
  EXPECT_TRUE(off_course);
  EXPECT_NEAR(a.x[0], 48, 1e-9);
  EXPECT_NEAR(a.y[0], 0, 1e-9);
}

TEST_F(Updating, AttractorsByForceKindAndAdditivity) {
  struct Case {
    int kind;
    bool additive;
    // The attractor stands 10 to the right with a reach of 100, so the share left is 1 - 10/100 =
    // 0.9: kind 1 scales the force of 2 by it and kind 2 by its square.
    double pull;  // the force after the kind's scaling, at distance 10 of 100
  } cases[] = {{0, true, 2}, {1, true, 2 * 0.9}, {2, true, 2 * 0.81}, {0, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.additive);
    // A fresh system for each case keeps the attractors of earlier cases from pulling too.
    const int ps = System(), t = Type();
    const double at = Call("part_attractor_create", {double(ps)});
    Call("part_attractor_position", {double(ps), at, 10, 0});
    Call("part_attractor_force", {double(ps), at, 2, 100, double(c.kind), double(c.additive)});
    Emit(ps, 0, 0, t, 1);
    Update(ps);
    const ParticleArrays& a = Particles(ps);
    EXPECT_NEAR(a.x[0], c.pull, 1e-12);
    EXPECT_NEAR(a.y[0], 0, 1e-12);
    // An additive force becomes part of the particle's speed; the other sort shifts the place in
    // this update and leaves the speed at 0.
    EXPECT_NEAR(a.speed[0], c.additive ? c.pull : 0, 1e-12);
  }
  // Out of reach, or with no force or distance, an attractor does nothing.
  const int ps = System(), t = Type();
  const double at = Call("part_attractor_create", {double(ps)});
  Call("part_attractor_position", {double(ps), at, 10, 0});
  // The reach of 5 is shorter than the distance of 10, so the particle at rest must stay exactly
  // at 0.
  Call("part_attractor_force", {double(ps), at, 2, 5, 0, 1});
  Emit(ps, 0, 0, t, 1);
  Update(ps);
  EXPECT_EQ(X(ps, 0), 0);
}

// An accelerated particle keeps its course as a unit vector; a deflector
// still turns the direction that vector holds.
TEST_F(Updating, AFallingParticleIsDeflectedAlongItsCourse) {
  const int ps = System(), t = Type(2, 0, 100);
  Call("part_type_gravity", {double(t), 1, 270});
  const double d = Call("part_deflector_create", {double(ps)});
  Call("part_deflector_region", {double(ps), d, 3.5, 4.5, 2.5, 3.5});
  Emit(ps, 0, 0, t, 1);
  Update(ps, 2);  // at (2, 1), then (4, 3) inside the region: thrown back to y = -1
  const ParticleArrays& a = Particles(ps);
  // The second move went from y = 1 to y = 3. The deflector undoes it and goes the same 2 the
  // other way, to -1, while x stays at 4; the velocity (2, 2) becomes (2, -2), which is 45
  // degrees.
  EXPECT_NEAR(a.y[0], -1, 1e-12);
  EXPECT_NEAR(ParticleDirection(a, 0), 45, 1e-9);
  // Gravity turns the reflected (2, -2) into (2, -1), so the particle goes from (4, -1) to (6,
  // -2).
  Update(ps);  // (2, -2) plus gravity
  EXPECT_NEAR(a.x[0], 6, 1e-12);
  EXPECT_NEAR(a.y[0], -2, 1e-12);
  EXPECT_NEAR(ParticleDirection(a, 0), std::atan2(1, 2) * 180 / M_PI, 1e-9);
}

TEST_F(Updating, DeflectorsReflectThePositionAndDirection) {
  const int ps = System();
  const int down = Type(4, 270), right = Type(4, 0);
  // No kind is set, so this checks the default one, which mirrors the vertical motion: 270 becomes
  // 90. The friction of 1 is taken off the speed of 4 in the same hit.
  const double d = Call("part_deflector_create", {double(ps)});
  Call("part_deflector_region", {double(ps), d, -10, 10, 2, 10});
  Call("part_deflector_friction", {double(ps), d, 1});
  Emit(ps, 0, 0, down, 1);
  Update(ps);
  const ParticleArrays& a = Particles(ps);
  EXPECT_NEAR(a.y[0], -4, 1e-12);  // came to 4, thrown back as far
  EXPECT_EQ(a.direction[0], 90);
  EXPECT_EQ(a.speed[0], 3);

  const int ps2 = System();
  const double h = Call("part_deflector_create", {double(ps2)});
  Call("part_deflector_region", {double(ps2), h, 2, 10, -5, 5});
  // Kind 1 mirrors the horizontal motion instead: the step from 0 to 4 becomes one to -4, and
  // direction 0 becomes 180.
  Call("part_deflector_kind", {double(ps2), h, 1});
  Emit(ps2, 0, 0, right, 1);
  Update(ps2);
  const ParticleArrays& b = Particles(ps2);
  EXPECT_NEAR(b.x[0], -4, 1e-12);
  EXPECT_EQ(b.direction[0], 180);

  // A region without area deflects nothing.
  Call("part_deflector_region", {double(ps2), h, 2, 2, -5, 5});
  Emit(ps2, 0, 0, right, 1);
  Update(ps2);
  // The new particle has index 1, since the deflected one is still alive at index 0.
  EXPECT_NEAR(b.x[1], 4, 1e-12);
}

// Particles at the middle and the corners of a box from -10 to 10.
class Regions : public Updating {
 protected:
  int ps = System(), t = Type();
  // Makes nine particles in a three by three grid: the middle, four corners and four places
  // halfway along the sides.
  void Fill() {
    for (double x : {-9.0, 0.0, 9.0})
      for (double y : {-9.0, 0.0, 9.0}) Emit(ps, x, y, t, 1);
  }
};

TEST_F(Regions, DestroyersRemoveWhatIsInsideTheirShape) {
  struct Case {
    int shape;
    // In the ellipse a side place gives 0.9 squared = 0.81, inside, and a corner 1.62, outside. In
    // the diamond the sums are 0.9 and 1.8, with the same outcome. So shapes 1 and 2 leave the
    // four corners, and shapes 0 and 3 take all nine.
    size_t left;
  } cases[] = {{0, 0}, {1, 4}, {2, 4}, {3, 0}};
  const double d = Call("part_destroyer_create", {double(ps)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Fill();
    Call("part_destroyer_region", {double(ps), d, -10, 10, -10, 10, double(c.shape)});
    Update(ps);
    EXPECT_EQ(Count(ps), c.left);
    if (c.left == 4) {
      EXPECT_EQ(std::abs(X(ps, 0)) + std::abs(Y(ps, 0)), 18);  // corners only
    }
    Call("part_particles_clear", {double(ps)});
  }
}

TEST_F(Regions, ChangersByKind) {
  const int to = Type(5, 90, 40);
  Call("part_type_size", {double(to), 3, 3, 0, 0});
  Call("part_type_color1", {double(to), 0x00FF00});
  // The old type must move, so that keeping its speed of 1 can be told from taking the new type's
  // 5.
  Call("part_type_speed", {double(t), 1, 1, 0, 0});
  const double ch = Call("part_changer_create", {double(ps)});
  Call("part_changer_region", {double(ps), ch, -10, 10, -10, 10, 1});
  Call("part_changer_types", {double(ps), ch, double(t), double(to)});
  struct Case {
    int kind;
    double speed, size;
    int age;
    uint32_t color;
  } cases[] = {{0, 5, 3, 0, 0x00FF00}, {1, 1, 3, 1, 0x00FF00}, {2, 5, 1, 1, 0xFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Call("part_changer_kind", {double(ps), ch, double(c.kind)});
    Emit(ps, 0, 0, t, 1);
    Emit(ps, 9.5, 9.5, t, 1);  // in the box, outside the ellipse
    Update(ps);
    const ParticleArrays& a = Particles(ps);
    EXPECT_EQ(a.type[0], to);
    EXPECT_EQ(a.type[1], t);
    EXPECT_EQ(a.speed[0], c.speed);
    EXPECT_EQ(a.size[0], c.size);
    EXPECT_EQ(a.age[0], c.age);
    EXPECT_EQ(a.color[0], c.color);
    EXPECT_EQ(a.x[0], 1);  // the change keeps the place
    Call("part_particles_clear", {double(ps)});
  }
}

// A changer to a type that does not exist changes nothing.
TEST_F(Regions, ChangerToAMissingTypeChangesNothing) {
  const double ch = Call("part_changer_create", {double(ps)});
  Call("part_changer_region", {double(ps), ch, -10, 10, -10, 10, 0});
  Call("part_changer_types", {double(ps), ch, double(t), 999});
  Fill();
  // The seed is read after Fill, so an equal value later shows that the update itself drew no
  // random numbers for the missing type.
  const uint32_t seed = Seed();
  Update(ps);
  EXPECT_EQ(Count(ps), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Particles(ps).type[i], t);
  EXPECT_EQ(Seed(), seed);
}

TEST_F(Updating, ColourAndAlphaOverTheLife) {
  const int ps = System();
  const int two = Type(0, 0, 10), three = Type(0, 0, 10), one = Type(0, 0, 10);
  Call("part_type_color2", {double(two), 0x000000, 0x0000FF});
  Call("part_type_color3", {double(three), 0x0000FF, 0x00FF00, 0xFF0000});
  Call("part_type_alpha3", {double(three), 1, 0.5, 0});
  Call("part_type_alpha2", {double(one), 1, 0});
  Call("part_particles_create_color", {double(ps), 0, 0, double(two), 0xABCDEF, 1});
  Call("part_particles_create_color", {double(ps), 0, 0, double(three), 0xABCDEF, 1});
  Call("part_particles_create_color", {double(ps), 0, 0, double(one), 0xABCDEF, 1});
  const ParticleArrays& a = Particles(ps);
  // Two of ten updates are a share of 0.2 of the life. Three colours split the life into halves of
  // five, so the same moment is 2/5 = 0.4 of the way from the first to the second.
  Update(ps, 2);
  EXPECT_EQ(a.color[0], MergeColor(0, 0xFF, 0.2));
  EXPECT_EQ(a.color[1], MergeColor(0x0000FF, 0x00FF00, 0.4));
  EXPECT_EQ(a.color[2], 0xABCDEFu);  // one colour keeps the given one
  EXPECT_NEAR(a.alpha[1], 0.6 * 1 + 0.4 * 0.5, 1e-12);
  EXPECT_NEAR(a.alpha[2], 0.6 * 1 + 0.4 * 0.5, 1e-12);
  // Age 7 is two updates into the second half, again a share of 0.4, now between the second and
  // third values: alpha is 0.6 * 0.5 + 0.4 * 0.
  Update(ps, 5);
  EXPECT_EQ(a.color[1], MergeColor(0x00FF00, 0xFF0000, 0.4));
  EXPECT_NEAR(a.alpha[1], 0.6 * 0.5, 1e-12);
}

TEST_F(Updating, SizeGrowsByItsIncrementAndStopsAtZero) {
  const int ps = System(), t = Type();
  // The size runs 1, 0.625, 0.25 and would then be -0.125, which is held at 0. These are exact
  // binary fractions, so exact comparison is right.
  Call("part_type_size", {double(t), 1, 1, -0.375, 0});
  Emit(ps, 0, 0, t, 1);
  Update(ps, 2);
  EXPECT_EQ(Particles(ps).size[0], 0.25);
  Update(ps);
  EXPECT_EQ(Particles(ps).size[0], 0);
}

TEST_F(Updating, EmittersBurstAndStreamInsideTheirRegion) {
  const int ps = System(), t = Type();
  const double e = Call("part_emitter_create", {double(ps)});
  struct Case {
    int shape, distribution;
  } cases[] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 0}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape * 10 + c.distribution);
    Call("part_emitter_region", {double(ps), e, 0, 100, 0, 50, double(c.shape), double(c.distribution)});
    Call("part_emitter_burst", {double(ps), e, double(t), 300});
    ASSERT_EQ(Count(ps), 300u);
    const ParticleArrays& a = Particles(ps);
    for (size_t i = 0; i < a.Size(); ++i) {
      // Scales the place so that the region is one unit wide and high around 0. The ellipse is
      // then a circle of radius 0.5, the diamond |u| + |w| <= 0.5, and the line runs from corner
      // to corner, y = x / 2.
      const double u = a.x[i] / 100 - 0.5, w = a.y[i] / 50 - 0.5;
      ASSERT_TRUE(std::abs(u) <= 0.5 && std::abs(w) <= 0.5) << i;
      if (c.shape == 1) {
        ASSERT_LE(u * u + w * w, 0.25) << i;
      } else if (c.shape == 2) {
        ASSERT_LE(std::abs(u) + std::abs(w), 0.5) << i;
      } else if (c.shape == 3) {
        ASSERT_NEAR(a.y[i], a.x[i] / 2, 1e-9) << i;
      }
    }
    Call("part_particles_clear", {double(ps)});
  }
  Call("part_emitter_stream", {double(ps), e, double(t), 3});
  Update(ps, 2);
  EXPECT_EQ(Count(ps), 6u);
  EXPECT_EQ(Particles(ps).age[5], 0);  // streams come after ageing
  // A number of 0 ends the stream, and the six particles already made stay.
  Call("part_emitter_stream", {double(ps), e, double(t), 0});
  Update(ps);
  EXPECT_EQ(Count(ps), 6u);
}

// Gaussian bursts gather in the middle, inverse gaussian ones at the edges.
TEST_F(Updating, DistributionsPlaceParticlesWhereTheyGather) {
  const int ps = System(), t = Type();
  const double e = Call("part_emitter_create", {double(ps)});
  double middle_share[3];
  for (int distribution = 0; distribution < 3; ++distribution) {
    Call("part_emitter_region", {double(ps), e, 0, 100, 0, 100, 0, double(distribution)});
    Call("part_emitter_burst", {double(ps), e, double(t), 2000});
    const ParticleArrays& a = Particles(ps);
    int middle = 0;
    // Counts the middle half of the width, from 25 to 75, where an even spread puts half of the
    // particles.
    for (size_t i = 0; i < a.Size(); ++i) middle += std::abs(a.x[i] - 50) < 25;
    middle_share[distribution] = middle / 2000.0;
    Call("part_particles_clear", {double(ps)});
  }
  EXPECT_NEAR(middle_share[0], 0.5, 0.05);
  EXPECT_GT(middle_share[1], 0.7);
  EXPECT_LT(middle_share[2], 0.4);
}

TEST_F(Updating, AutomaticUpdateSkipsSystemsThatAskNot) {
  const int a = System(), b = System(), t = Type(1, 0);
  Call("part_system_automatic_update", {double(b), 0});
  Emit(a, 0, 0, t, 1);
  Emit(b, 0, 0, t, 1);
  // Both systems hold the same moving particle, so the one with automatic update switched off is
  // told apart by its x staying at 0.
  UpdateAllSystems(game);
  EXPECT_EQ(X(a, 0), 1);
  EXPECT_EQ(X(b, 0), 0);
}

}  // namespace
}  // namespace ludora::test
