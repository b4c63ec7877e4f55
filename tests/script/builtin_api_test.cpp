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

class BuiltinApi : public ScriptFixture {
 protected:
  BuiltinCall CallWith(std::vector<RValue>& args) {
    return BuiltinCall{*game, me, me, static_cast<int>(args.size()), args.data()};
  }
};

TEST_F(BuiltinApi, IntegersRoundTiesToEvenAndClampIntoRange) {
  struct Case {
    double in;
    int out;
  };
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
  const int a1 = Make(1), b1 = Make(2), a2 = Make(1);
  world.Mark(*world.FindInstance(a2));
  auto ids = [&](int target) {
    std::vector<int> out;
    InstanceSet(*game, me, nullptr, target).ForEach([&](CInstance& i) { out.push_back(i.id); });
    return out;
  };
  EXPECT_EQ(ids(kSelf), std::vector<int>{me->id});
  EXPECT_EQ(ids(kOther), std::vector<int>{});              // no other instance
  EXPECT_EQ(ids(1), (std::vector<int>{a1, b1}));           // obj_a and its child, marked one skipped
  EXPECT_EQ(ids(2), std::vector<int>{b1});
  EXPECT_EQ(ids(kAll), (std::vector<int>{me->id, a1, b1}));
  EXPECT_EQ(ids(b1), std::vector<int>{b1});
  EXPECT_EQ(ids(a2), std::vector<int>{});                  // destroyed
  EXPECT_EQ(ids(kNoone), std::vector<int>{});              // noone is never an object
  EXPECT_EQ(ids(-7), std::vector<int>{});
  EXPECT_EQ(InstanceSet(*game, me, me, 1).First()->id, a1);
  EXPECT_TRUE(InstanceSet(*game, me, me, 77).Empty());     // no such object
}

}  // namespace
}  // namespace ludora
