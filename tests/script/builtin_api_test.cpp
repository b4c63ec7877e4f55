// The argument helpers and resolvers every family of built-ins stands on.
#include "script/builtin.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "script/errors.h"
#include "script/instance_set.h"
#include "script/messages.h"
#include "script_fixture.h"

namespace ludora {
namespace {

// Calls the argument helpers directly, with no script to compile or run.
class BuiltinApi : public ScriptFixture {
 protected:
  BuiltinCall CallWith(std::vector<RValue>& args) {
    // The call holds a pointer into `args` and doesn't own the values. The vector must outlive it
    // and must not grow meanwhile, which is why it is taken by reference. The same instance serves
    // as self and other.
    return BuiltinCall{*game, me, me, static_cast<int>(args.size()), args.data()};
  }
};

TEST_F(BuiltinApi, IntegersRoundTiesToEvenAndClampIntoRange) {
  struct Case {
    double in;
    int out;
  };
  // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Values beyond the int
  // range stop at its ends, because converting them directly is undefined in C++. NaN compares
  // false with both limits, so it needs a defined answer of its own, INT_MIN.
  const Case cases[] = {{2.5, 2},         {3.5, 4},         {-2.5, -2},          {0.49, 0},
                        {1e20, INT_MAX},  {-1e20, INT_MIN}, {INFINITY, INT_MAX}, {NAN, INT_MIN},
                        {2147483647.4, INT_MAX}};
  for (const Case& k : cases) {
    std::vector<RValue> args{RValue(k.in)};
    BuiltinCall c = CallWith(args);
    EXPECT_EQ(ArgInt(c, 0), k.out) << k.in;
  }
  std::vector<RValue> text{RValue(std::string_view("7"))};
  BuiltinCall c = CallWith(text);
  EXPECT_EQ(ArgInt(c, 0), 0);  // a string reads as 0
  EXPECT_EQ(ArgInt(c, 5), 0);  // a missing argument too
}

// Positions and counts: huge values stay huge on their own side (so "past
// the end" stays past the end) and stay exact when two are added.
TEST_F(BuiltinApi, PositionsRoundTiesToEvenAndClampToTwoToThe53) {
  constexpr int64_t kLimit = int64_t{1} << 53;
  struct Case {
    double in;
    int64_t out;
  };
  const Case cases[] = {{2.5, 2},           {-3.5, -4},          {4e9, 4000000000},  {1e20, kLimit},
                        {-1e20, -kLimit},   {INFINITY, kLimit},  {-INFINITY, -kLimit}, {NAN, -kLimit},
                        {9.3e18, kLimit}};
  for (const Case& k : cases) {
    std::vector<RValue> args{RValue(k.in)};
    BuiltinCall c = CallWith(args);
    EXPECT_EQ(ArgInteger(c, 0), k.out) << k.in;
  }
}

TEST_F(BuiltinApi, BooleansColoursAndAlpha) {
  // True starts at exactly 0.5, not at any non-zero value. A colour keeps its low 24 bits, so
  // 0x1FF00FF becomes 0xFF00FF. Alpha is held within 0 and 1.
  std::vector<RValue> args{RValue(0.5), RValue(0.49), RValue(double(0x1FF00FF)), RValue(-1.0), RValue(2.0)};
  BuiltinCall c = CallWith(args);
  EXPECT_TRUE(ArgBool(c, 0));
  EXPECT_FALSE(ArgBool(c, 1));
  EXPECT_EQ(ArgColor(c, 2), 0xFF00FFu);
  EXPECT_EQ(ArgAlpha(c, 3), 0.0);
  EXPECT_EQ(ArgAlpha(c, 4), 1.0);
}

TEST_F(BuiltinApi, ResourceResolverReportsTheFamilysMessage) {
  AddScript("scr_a", "return 1");
  std::vector<RValue> args{RValue(0.0), RValue(3.0)};
  BuiltinCall c = CallWith(args);
  EXPECT_NE(ArgResource(c, 0, game->res.scripts, msg::kNonExistingScript), nullptr);
  EXPECT_FALSE(game->errors->error_occurred);
  EXPECT_EQ(ArgResource(c, 1, game->res.scripts, msg::kNonExistingScript), nullptr);
  EXPECT_TRUE(game->errors->error_occurred);
  EXPECT_NE(game->errors->error_last.find(msg::Text(msg::kNonExistingScript)), std::string::npos);
}

TEST_F(BuiltinApi, InstanceSetsNameSelfOtherObjectsAndIds) {
  // Object 2 is a child of object 1. The three are created alternately, so the expected lists also
  // show the order of the walk.
  const int a1 = Make(1), b1 = Make(2), a2 = Make(1);
  world.Mark(*world.FindInstance(a2));
  auto ids = [&](int target) {
    std::vector<int> out;
    // No other instance is passed here, so kOther has to give an empty set without following the
    // null pointer.
    InstanceSet(*game, me, nullptr, target).ForEach([&](CInstance& i) { out.push_back(i.id); });
    return out;
  };
  EXPECT_EQ(ids(kSelf), std::vector<int>{me->id});
  EXPECT_EQ(ids(kOther), std::vector<int>{});              // no other instance
  EXPECT_EQ(ids(1), (std::vector<int>{a1, b1}));           // obj_a and its child, marked one skipped
  EXPECT_EQ(ids(2), std::vector<int>{b1});
  EXPECT_EQ(ids(kAll), (std::vector<int>{me->id, a1, b1}));
  // One number can name an object or a single instance; b1 is an id, so the set holds that
  // instance alone.
  EXPECT_EQ(ids(b1), std::vector<int>{b1});
  EXPECT_EQ(ids(a2), std::vector<int>{});                  // destroyed
  EXPECT_EQ(ids(kNoone), std::vector<int>{});              // noone is never an object
  EXPECT_EQ(ids(-7), std::vector<int>{});
  EXPECT_EQ(InstanceSet(*game, me, me, 1).First()->id, a1);
  EXPECT_TRUE(InstanceSet(*game, me, me, 77).Empty());     // no such object
}

// Each policy admits its forms and nothing else, and the four ways of
// reading a set agree on what it holds.
TEST_F(BuiltinApi, AcceptPoliciesAdmitTheirFormsOnly) {
  const int a1 = Make(1), b1 = Make(2), a2 = Make(1);
  world.Mark(*world.FindInstance(a2));
  CInstance* other = world.FindInstance(b1);
  struct Row {
    const char* what;
    int value;
    Accept form;  // the one form the value has
    std::vector<int> ids;
  };
  const Row rows[] = {
      {"self", kSelf, Accept::kSelfOther, {me->id}},
      {"other", kOther, Accept::kSelfOther, {b1}},
      {"all", kAll, Accept::kAll, {me->id, a1, b1}},
      {"object and its child", 1, Accept::kObjects, {a1, b1}},
      {"descendant object", 2, Accept::kObjects, {b1}},
      {"no such object", 77, Accept::kObjects, {}},
      {"instance id", b1, Accept::kIds, {b1}},
      {"destroyed id", a2, Accept::kIds, {}},
      {"id never given", 999999, Accept::kIds, {}},
      {"noone", kNoone, Accept::kAny, {}},
      {"below noone", -7, Accept::kAny, {}},
  };
  const Accept policies[] = {Accept::kSelfOther, Accept::kAll, Accept::kObjects,
                             Accept::kIds,       Accept::kAny, Accept::kAll | Accept::kObjects};
  for (const Row& row : rows) {
    for (Accept policy : policies) {
      const std::vector<int> want = Accepts(policy, row.form) ? row.ids : std::vector<int>{};
      const InstanceSet set(*game, me, other, row.value, policy);
      std::vector<int> walked, read, snapped;
      set.ForEach([&](CInstance& i) { walked.push_back(i.id); });
      set.ForEachRead([&](CInstance& i) { read.push_back(i.id); });
      const InstanceSnapshot snapshot = set.Snapshot();
      for (const CInstance* i : snapshot.List())
        if (i->Alive()) snapped.push_back(i->id);  // walkers skip the others
      const std::string at = std::string(row.what) + " under " + std::to_string(static_cast<int>(policy));
      EXPECT_EQ(walked, want) << at;
      EXPECT_EQ(read, want) << at;
      EXPECT_EQ(snapped, want) << at;
      EXPECT_EQ(set.Count(), static_cast<int>(want.size())) << at;
      EXPECT_EQ(set.First() != nullptr ? set.First()->id : 0, want.empty() ? 0 : want.front()) << at;
    }
  }
}

TEST_F(BuiltinApi, InstanceSetsSkipMarkedAndDeactivatedSelfAndOther) {
  CInstance& other = world.NewInstance(1, 0, 0);
  other.deactivated = true;
  me->marked = true;
  EXPECT_EQ(InstanceSet(*game, me, &other, kSelf).Count(), 0);
  EXPECT_EQ(InstanceSet(*game, me, &other, kOther).First(), nullptr);
  EXPECT_EQ(InstanceSet(*game, me, nullptr, kOther).Count(), 0);  // no other at all
}

TEST_F(BuiltinApi, AWalkStopsWhenTheVisitorSaysSo) {
  for (int k = 0; k < 3; ++k) Make(1);
  int seen = 0;
  InstanceSet(*game, me, me, 1).ForEach([&](CInstance&) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
}

// Code that holds the instances may move them, so the spatial index must
// re-check them; a built-in that only reads must not make it re-check
// every instance it looked at.
TEST_F(BuiltinApi, OnlyHeldInstancesAreLoggedForTheSpatialIndex) {
  const int a1 = Make(1);
  world.touches.Looked();
  InstanceSet(*game, me, me, 1).ForEachRead([](CInstance&) {});
  EXPECT_TRUE(world.touches.Closed().empty());
  InstanceSet(*game, me, me, 1).ForEach([](CInstance&) {});
  ASSERT_EQ(world.touches.Closed().size(), 1u);
  EXPECT_EQ(world.touches.Closed()[0]->id, a1);
}

// A snapshot keeps the instances of the moment: one created meanwhile is
// not in it, one destroyed meanwhile is no longer alive, and nested
// snapshots keep their own lists.
TEST_F(BuiltinApi, SnapshotsHoldTheirMomentAndNest) {
  const int a1 = Make(1), a2 = Make(1);
  const InstanceSnapshot outer = InstanceSet(*game, me, me, 1).Snapshot();
  world.NewInstance(1, 0, 0);
  world.Mark(*world.FindInstance(a2));
  {
    const InstanceSnapshot inner = InstanceSet(*game, me, me, kAll).Snapshot();
    EXPECT_EQ(inner.List().size(), 4u);  // me, a1, a2 (marked) and the new one
  }
  ASSERT_EQ(outer.List().size(), 2u);
  EXPECT_EQ(outer.List()[0]->id, a1);
  EXPECT_EQ(outer.List()[1]->id, a2);
  EXPECT_FALSE(outer.List()[1]->Alive());
}

}  // namespace
}  // namespace ludora
