// The event performer: finding events through parents, the event context,
// performing events from code, and events that change while they run.
#include <functional>

#include "script/errors.h"
#include "world/world_fixture.h"

namespace ludora::test {
namespace {

constexpr int kUser0 = 10;

class Performer : public WorldTest {
 protected:
  std::string Step(int object, int other_object = -1) {
    ClearTrace();
    CInstance& self = Make(object);
    CInstance& other = other_object >= 0 ? Make(other_object) : self;
    PerformEvent(*game, &self, &other, kEventStep, 0);
    return Trace();
  }
};

TEST_F(Performer, EventsComeFromTheNearestAncestorAndInheritedRunsTheNextOne) {
  const int parent = AddObject("obj_parent");
  const int child = AddObject("obj_child", parent);
  const int grandchild = AddObject("obj_grandchild", child);
  const int orphan = AddObject("obj_orphan");
  On(parent, kEventStep, 0, {Code("global.trace += 'P' + string(event_object)")});
  On(grandchild, kEventStep, 0,
     {Code("global.trace += 'G' + string(event_object)"), Call("event_inherited", {}),
      Code("global.trace += 'g' + string(event_object)")});
  On(orphan, kEventStep, 0, {Call("event_inherited", {}), T('O')});
  ASSERT_TRUE(Prepare());
  EXPECT_EQ(Step(child), "P0");          // found in the parent; event_object names it
  EXPECT_EQ(Step(grandchild), "G2P0g2");  // the child has none: the parent's runs
  EXPECT_EQ(Step(orphan), "O");          // no parent: nothing
}

TEST_F(Performer, CollisionEventsMatchParentsOfEitherSide) {
  const int shooter = AddObject("obj_shooter");
  const int shooter_child = AddObject("obj_shooter_child", shooter);
  const int enemy = AddObject("obj_enemy");
  const int enemy_child = AddObject("obj_enemy_child", enemy);
  const int wall = AddObject("obj_wall");
  On(shooter, kEventCollision, enemy, {Code("global.trace += string(event_number) + string(event_object)")});
  ASSERT_TRUE(Prepare());
  auto collide = [&](int self_object, int other_object) {
    ClearTrace();
    CInstance& self = Make(self_object);
    CInstance& other = Make(other_object);
    PerformEvent(*game, &self, &other, kEventCollision, other_object);
    return Trace();
  };
  EXPECT_EQ(collide(shooter, enemy), "20");
  EXPECT_EQ(collide(shooter_child, enemy), "20");        // declared in the parent of self
  EXPECT_EQ(collide(shooter_child, enemy_child), "30");  // declared against the parent of other
  EXPECT_EQ(collide(shooter, wall), "");
  EXPECT_EQ(world.ObjectsWithEvent(kEventCollision, enemy), (std::vector<int>{shooter, shooter_child}));
}

TEST_F(Performer, TheEventContextIsSetAndRestored) {
  const int obj = AddObject("obj");
  const char* context = "global.trace += string(event_type) + ',' + string(event_number) + ',' + "
                        "string(event_object) + ',' + string(event_action) + ' '";
  On(obj, kEventStep, 0, {T('-'), Code(context), Call("event_user", {{0, "2"}}), Code(context)});
  On(obj, kEventOther, kUser0 + 2, {Code(context)});
  ASSERT_TRUE(Prepare());
  EXPECT_EQ(Step(obj), "-3,0,0,1 7,12,0,0 3,0,0,3 ");
  EXPECT_EQ(world.Event().event_type, 0);  // nothing runs now
  EXPECT_EQ(world.Event().object_index, -1);
}

TEST_F(Performer, TimeLineMomentsRunWithTheirOwnContext) {
  const int parent = AddObject("obj_parent");
  const int obj = AddObject("obj", parent);  // index 1, as the time line
  On(parent, kEventStep, 0, {T('P')});
  ASSERT_TRUE(Prepare());
  ActionListPtr moment;
  ASSERT_TRUE(CompileActions(*game,
                             {Code("global.trace += string(event_type) + ',' + string(event_number) + ',' + "
                                   "string(event_object)"),
                              Call("event_inherited", {}), T('!')},
                             moment));
  ClearTrace();
  CInstance& self = Make(obj);
  PerformActions(*game, moment, &self, &self, EventContext{1, kTimeLineEvent, 7, 0});
  // Inside a moment there is no inherited event, even though object 1's
  // parent has a step event.
  EXPECT_EQ(Trace(), "100000,7,1!");
}

TEST_F(Performer, EventPerformRunsAnyEventAndIgnoresImpossibleOnes) {
  const int obj = AddObject("obj");
  const int other = AddObject("obj_other");
  On(obj, kEventAlarm, 3, {T('3')});
  On(other, kEventAlarm, 3, {Code("global.trace += 'o' + string(object_index)")});
  On(obj, kEventStep, 0,
     {Call("event_perform", {{0, "ev_alarm"}, {0, "3"}}), Call("event_perform", {{0, "12"}, {0, "0"}}),
      Call("event_perform", {{0, "-1"}, {0, "3"}}), Call("event_perform", {{0, "ev_alarm"}, {0, "-1"}}),
      Call("event_perform", {{0, "100000"}, {0, "3"}}), Call("event_user", {{0, "-11"}}),
      Call("event_perform_object", {{0, "obj_other"}, {0, "ev_alarm"}, {0, "3"}}),
      Call("event_perform_object", {{0, "noone"}, {0, "ev_alarm"}, {0, "3"}})});
  ASSERT_TRUE(Prepare());
  // The other object's event runs on self (object 0).
  EXPECT_EQ(Step(obj), "3o0");
}

// An error window that does something while an event is running.
class HookWindow : public ErrorWindow {
 public:
  std::function<void()> on_show;
  bool Show(const std::string&, bool) override {
    if (on_show) on_show();
    return true;  // Ignore: the game goes on
  }
};

TEST_F(Performer, ARunningEventSurvivesBeingCleared) {
  const int obj = AddObject("obj");
  On(obj, kEventStep, 0, {T('A'), Code("x = undefined_variable"), T('B'), T('C')});
  ASSERT_TRUE(Prepare());
  HookWindow window;
  window.on_show = [&] { world.Events().Set(obj, kEventStep, 0, nullptr); };
  game->settings.DisplayErrors = true;
  game->errors->window = &window;
  EXPECT_EQ(Step(obj), "ABC");  // runs to its end
  EXPECT_EQ(world.Events().Find(obj, kEventStep, 0), nullptr);
  EXPECT_EQ(Step(obj), "");
}

TEST_F(Performer, PerformingForAllSkipsDestroyedInstancesAndLivesTriggerIt) {
  const int obj = AddObject("obj");
  On(obj, kEventOther, 6, {Code("global.trace += 'L' + string(id - 100000)")});
  On(obj, kEventOther, 9, {Code("global.trace += 'H' + string(id - 100000)")});
  ASSERT_TRUE(Prepare());
  ClearTrace();
  Make(obj);
  world.Mark(Make(obj));
  Make(obj);
  Run("lives = 2; lives = 1; health = 0; lives = 0; lives = -3; health = -1");
  EXPECT_EQ(Trace(), "H1H3L1L3");  // only a drop from above 0 to 0 or below
  EXPECT_EQ(Number("return lives"), -3);
  EXPECT_EQ(Number("return health"), -1);
}

}  // namespace
}  // namespace ludora::test

namespace ludora::test {
namespace {

// A run-time error names the event it happened in, in the words of the
// error window, for every kind of event.
TEST_F(Performer, ErrorsNameTheEventTheyHappenedIn) {
  const int obj = AddObject("obj");
  On(obj, kEventOther, kUser0 + 3, {Code("x = undefined_variable")});
  On(obj, kEventStep, 2, {Code("x = undefined_variable")});
  ASSERT_TRUE(Prepare());
  game->settings.DisplayErrors = false;
  CInstance& self = Make(obj);
  PerformEvent(*game, &self, &self, kEventOther, kUser0 + 3);
  EXPECT_NE(game->errors->error_last.find("of Other Event: User Defined 3\r\n"), std::string::npos) << game->errors->error_last;
  PerformEvent(*game, &self, &self, kEventStep, 2);
  EXPECT_NE(game->errors->error_last.find("of End Step Event\r\n"), std::string::npos) << game->errors->error_last;
}

}  // namespace
}  // namespace ludora::test
