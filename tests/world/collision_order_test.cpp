// The indexed collision phase against the plain nested loops, on random
// worlds whose collision events move, turn, resize, create, destroy,
// deactivate and reactivate instances: the same events must happen in the
// same order, and every instance must end where the reference leaves it;
// also when every instance moves every step and events change depths that
// the list is sorted by between the steps, as room drawing does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "motion_fixture.h"
#include "naive_collisions.h"
#include "world/collision_phase.h"
#include "world/spatial_index.h"

namespace ludora::test {
namespace {

// What one collision event does, chosen by a counter shared by all events
// so that both runs make the same choices exactly when their events come
// in the same order.
const char* const kEventCode = R"(
global.trace += string(id) + ':' + string(other.id) + ' ';
global.n += 1;
var k; k = global.n mod 11;
if (k == 0) x += 3;
if (k == 1) other.x -= 2;
if (k == 2) { hspeed = -hspeed; vspeed = 1 - vspeed; }
if (k == 3 && global.n mod 3 == 0) instance_destroy();
if (k == 4) with (global.n mod 4) y += 2;
if (k == 5 && instance_number(all) < 220) instance_create(x + 5, y + 1, object_index);
if (k == 6) solid = !solid;
if (k == 7) { sprite_index = global.n mod 3; image_xscale = 1 + (global.n mod 2); }
if (k == 8 && global.n mod 4 == 0) instance_deactivate_object(global.n mod 4);
if (k == 9) instance_activate_all();
if (k == 10) { image_angle += 30; (other.id).y += 1; }
)";

// Events that seldom move anything: most questions are answered from the
// candidates found before the phase, a few from the moved instances.
const char* const kQuietEventCode = R"(
global.trace += string(id) + ':' + string(other.id) + ' ';
global.n += 1;
var k; k = global.n mod 37;
if (k == 0) x += 9;
if (k == 1) other.y -= 7;
if (k == 2 && instance_number(all) < 220) instance_create(x + 3, y, object_index);
if (k == 3) instance_destroy();
)";

// Events that change depths besides everything else.
const std::string kDepthEventCode = std::string(kEventCode) + "if (global.n mod 5 == 0) depth = (global.n mod 7) - 3;\n";

struct Options {
  bool all_move = false;     // no instance stands still
  bool sort_depths = false;  // random depths, and the list sorted after each step
  bool giants = false;       // a few boxes spanning many cells (the index's large ones)
};

class Scenario : public MotionTest {
 public:
  void TestBody() override {}
  World& TheWorld() { return world; }

  void Build(uint32_t seed, const char* event_code = kEventCode, Options options = {}) {
    options_ = options;
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    AddBlockSprite(8, 8);
    game->res.sprites.Add("ring") = Sprite({{"######", "#....#", "#....#", "#....#", "######"}}, 2, 2);
    AddBlockSprite(14, 4, 7, 2);
    // Four objects, two of them children, with random collision events
    // (some against a parent, some of an object with itself).
    const int parents[4] = {-1, 0, -1, 2};
    for (int o = 0; o < 4; ++o) AddObjectWithSprite("o" + std::to_string(o), o % 3, pick(4) == 0, parents[o]);
    for (int e = 0; e < 5; ++e) On(pick(4), kEventCollision, pick(4), {Code(event_code)});
    EXPECT_TRUE(Prepare());
    Run("global.trace = ''; global.n = 0");
    const int count = 60 + pick(80);
    for (int k = 0; k < count; ++k) {
      CInstance& inst = Make(pick(4), pick(200), pick(200));
      if (options.all_move) {
        // Fast enough that most boxes change cells every step.
        const int speeds[4] = {-9, -5, 5, 9};
        inst.hspeed = speeds[pick(4)];
        inst.vspeed = speeds[pick(4)];
      } else {
        inst.hspeed = pick(5) - 2;
        inst.vspeed = pick(5) - 2;
      }
      if (options.sort_depths) inst.depth = pick(5);
      if (pick(6) == 0) inst.image_xscale = 2;
      if (pick(8) == 0) inst.image_angle = 45;
      if (pick(10) == 0) inst.sprite_index = -1;  // no mask: collides with nothing
      if (options.giants && pick(30) == 0) inst.image_xscale = inst.image_yscale = 16;
    }
  }

  // Steps with one of the two phases; the trace of events and where every
  // instance ended.
  std::string RunSteps(int steps, bool naive) {
    for (int s = 0; s < steps; ++s) {
      for (const auto& inst : world.Active()) {
        inst->xprevious = inst->x;
        inst->yprevious = inst->y;
        inst->path_positionprevious = inst->path_position;
      }
      MoveInstances(world);
      if (naive) {
        NaiveCollisionEvents(world);
      } else {
        PerformCollisionEvents(world);
      }
      world.RemoveMarked();
      if (options_.sort_depths) world.SortInstancesByDepth();
    }
    std::ostringstream out;
    out << Trace() << '\n';
    for (const auto& inst : world.Active()) out << inst->id << '@' << inst->x << ',' << inst->y << ' ';
    for (const auto& inst : world.Deactivated()) out << inst->id << '#' << inst->x << ',' << inst->y << ' ';
    return out.str();
  }

 private:
  Options options_;
};

TEST(CollisionOrder, IndexedPhaseMatchesThePlainLoops) {
  long events = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Scenario fast, naive;
    fast.Build(seed);
    naive.Build(seed);
    const std::string expected = naive.RunSteps(12, true);
    const std::string actual = fast.RunSteps(12, false);
    ASSERT_EQ(actual, expected) << "seed " << seed;
    events += std::count(expected.begin(), expected.end(), ':');
  }
  EXPECT_GT(events, 10000);  // the worlds are busy enough to tell orders apart
}

TEST(CollisionOrder, IndexedPhaseMatchesThePlainLoopsWhenEventsSeldomMove) {
  long events = 0;
  for (uint32_t seed = 21; seed <= 30; ++seed) {
    Scenario fast, naive;
    fast.Build(seed, kQuietEventCode);
    naive.Build(seed, kQuietEventCode);
    const std::string expected = naive.RunSteps(12, true);
    ASSERT_EQ(fast.RunSteps(12, false), expected) << "seed " << seed;
    events += std::count(expected.begin(), expected.end(), ':');
  }
  EXPECT_GT(events, 1000);
}

TEST(CollisionOrder, IndexedPhaseMatchesThePlainLoopsWhenAllMoveAndDepthsChange) {
  long events = 0;
  uint64_t refills = 0;
  for (uint32_t seed = 31; seed <= 45; ++seed) {
    const Options options{.all_move = true, .sort_depths = seed % 3 != 0, .giants = seed % 2 == 0};
    Scenario fast, naive;
    fast.Build(seed, kDepthEventCode.c_str(), options);
    naive.Build(seed, kDepthEventCode.c_str(), options);
    const std::string expected = naive.RunSteps(12, true);
    ASSERT_EQ(fast.RunSteps(12, false), expected) << "seed " << seed;
    refills += SpatialIndexOf(fast.TheWorld()).Refills();
    events += std::count(expected.begin(), expected.end(), ':');
  }
  EXPECT_GT(events, 5000);
  EXPECT_GT(refills, 20u);  // the index filled its cells in bulk, many times
}

TEST(CollisionOrder, PairsMatchTheEventRules) {
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    Scenario s;
    s.Build(seed);
    EXPECT_EQ(CollisionPairs(s.TheWorld()), NaiveCollisionPairs(s.TheWorld())) << "seed " << seed;
  }
}

}  // namespace
}  // namespace ludora::test
