// Instances: creation and ids, destruction at the end of the step, copying
// and changing, deactivation, and the look-up functions.
#include <limits>
#include <vector>

#include "world/world_fixture.h"

namespace ludora::test {
namespace {

class Instances : public WorldTest {
 protected:
  Instances() {
    obj_a = AddObject("obj_a");
    obj_b = AddObject("obj_b", obj_a);
    obj_c = AddObject("obj_c");
  }
  // A sprite of w x h pixels with origin (ox, oy) whose mask is solid in
  // the columns [solid_from, w).
  int AddSprite(int w, int h, int ox, int oy, int solid_from = 0) {
    CSprite& s = game->res.sprites.Add("spr" + std::to_string(game->res.sprites.Count()));
    s.origin_x = ox;
    s.origin_y = oy;
    s.images.emplace_back().Resize(w, h);
    TMask& m = s.masks.emplace_back();
    m.width = w;
    m.height = h;
    m.bits.assign(static_cast<size_t>(w * h), 0);
    for (int x = solid_from; x < w; ++x)
      for (int y = 0; y < h; ++y) m.bits[static_cast<size_t>(x * h + y)] = 1;
    m.box = s.box = Rect{solid_from, 0, w - 1, h - 1};
    return game->res.sprites.Count() - 1;
  }
  std::string Ids() {
    std::string out;
    for (const auto& inst : world.Active()) out += std::to_string(inst->id - 100000) + " ";
    return out;
  }
  int obj_a = 0, obj_b = 0, obj_c = 0;
};

TEST_F(Instances, CreationTakesTheNextIdsAndRunsTheCreateEventAtOnce) {
  game->res.last_instance_id = 100500;
  CObject& a = *game->res.objects.Get(obj_a);
  a.depth = -5;
  a.visible = false;
  a.solid = true;
  a.sprite = 3;
  On(obj_a, kEventCreate, 0, {Code("v = x + y; global.trace += string(id)")});
  ASSERT_TRUE(Prepare());
  ClearTrace();
  EXPECT_EQ(Number("i = instance_create(3, 4, obj_a); return i.v"), 7);  // the create event has run
  EXPECT_EQ(Number("return instance_create(0, 0, obj_c)"), 100502);
  EXPECT_EQ(Trace(), "100501");
  EXPECT_EQ(Number("return instance_count"), 2);
  EXPECT_EQ(Text("return string(instance_id[0]) + ' ' + string(instance_id[1])"), "100501 100502");
  EXPECT_EQ(Number("return instance_id[2]"), -4);
  const CInstance& made = *world.FindInstance(100501);
  EXPECT_EQ(made.depth, -5);
  EXPECT_FALSE(made.visible);
  EXPECT_TRUE(made.solid);
  EXPECT_EQ(made.sprite_index, 3);
  EXPECT_EQ(made.xstart + made.ystart + made.xprevious + made.yprevious, 14);
  EXPECT_EQ(made.alarm[11], -1);

  EXPECT_EQ(Number("return instance_create(0, 0, 77)"), 0);
  EXPECT_EQ(game->errors->error_last.substr(game->errors->error_last.rfind('\n') + 1),
            "Creating instance for non-existing object: 77");
  EXPECT_EQ(Number("return instance_count"), 2);
}

TEST_F(Instances, DestroyedInstancesVanishAtOnceButLeaveTheListAtTheStepsEnd) {
  // Destroying itself again inside its own destroy event runs that event once.
  On(obj_a, kEventDestroy, 0, {Code("global.trace += 'D'; instance_destroy()")});
  On(obj_a, kEventStep, 0,
     {Code("instance_destroy(); global.trace += string(instance_exists(id)) + string(instance_count) + "
           "string(instance_number(obj_a)) + string(instance_find(obj_a, 0) == id)")});
  ASSERT_TRUE(Prepare());
  ClearTrace();
  CInstance& a = Make(obj_a);
  CInstance& b = Make(obj_b);
  PerformEvent(*game, &a, &a, kEventStep, 0);
  EXPECT_EQ(Trace(), "D0210");
  EXPECT_TRUE(a.marked);
  Run("instance_destroy()", &a);  // already destroyed: no second destroy event
  EXPECT_EQ(Trace(), "D0210");
  EXPECT_EQ(Ids(), "1 2 ");
  ++world.performing;  // while an event runs, pointers to it may be held
  world.RemoveMarked();
  EXPECT_EQ(Ids(), "1 2 ");
  --world.performing;
  world.RemoveMarked();
  EXPECT_EQ(Ids(), "2 ");
  EXPECT_EQ(world.FindInstance(b.id), &b);
  EXPECT_EQ(world.AnyInstance(100001), nullptr);
  EXPECT_EQ(world.CountAlive(obj_a), 1);
}

TEST_F(Instances, LookUpsCountFamiliesAndNeverTakeNegativeValuesForObjects) {
  CInstance& a1 = Make(obj_a, 10, 0);
  Make(obj_b, 30, 0);
  CInstance& a2 = Make(obj_a, 20, 0);
  Make(obj_c, 5e6, 0);  // far away
  world.Mark(Make(obj_a, 0, 0));
  struct Case {
    const char* code;
    double value;
  } cases[] = {
      {"return instance_number(obj_a)", 3},  // the child counts, the destroyed one not
      {"return instance_number(obj_b)", 1},
      {"return instance_number(all)", 4},
      {"return instance_number(noone)", 0},
      {"return instance_number(-7)", 0},
      {"return instance_number(100001)", 1},
      {"return instance_find(obj_a, 1)", 100002},
      {"return instance_find(obj_a, 3)", -4},
      {"return instance_find(all, 3)", 100004},
      {"return instance_find(100003, 0)", 100003},
      {"return instance_find(100003, 1)", -4},
      {"return instance_find(noone, 0)", -4},
      {"return instance_find(self, 0)", -4},  // self is not honoured here
      {"return instance_exists(100005)", 0},
      {"return instance_exists(obj_c)", 1},
      {"return instance_exists(noone)", 0},
      {"return instance_exists(self)", 1},
      {"return instance_nearest(19, 0, obj_a)", 100003},
      {"return instance_nearest(15, 0, obj_a)", 100001},  // a tie keeps the first
      {"return instance_nearest(0, 0, obj_c)", 100004},   // any distance
      {"return instance_nearest(0, 0, 100001)", -4},      // ids are not accepted
      {"return instance_furthest(0, 0, obj_a)", 100002},
      {"return instance_furthest(0, 0, all)", 100004},
      {"return instance_nearest(0, 0, -4)", -4},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.code, &a1), c.value) << c.code;
  (void)a2;
}

// A deactivated self still exists (it is not destroyed) for the counting
// functions; activation by -1 finds nothing, an object's family does.
TEST_F(Instances, ADeactivatedSelfExistsAndComesBackByItsObject) {
  CInstance& a = Make(obj_a, 0, 0);
  CInstance& c = Make(obj_c, 0, 0);
  EXPECT_EQ(Number("instance_deactivate_object(self); return instance_exists(self) * 10 + instance_number(self)", &a),
            11);
  EXPECT_EQ(Number("return instance_exists(obj_a)", &c), 0);
  Run("instance_activate_object(self)", &a);
  EXPECT_TRUE(a.deactivated);
  Run("instance_activate_object(obj_a)", &c);
  EXPECT_FALSE(a.deactivated);
}

TEST_F(Instances, PositionsUseBoxesAndMasks) {
  const int half = AddSprite(16, 16, 8, 8, 8);  // only the right half is solid
  game->res.objects.Get(obj_a)->sprite = half;
  CInstance& a = Make(obj_a, 100, 100);  // box 100..107 x 92..107
  Make(obj_c, 100, 100);                 // no sprite: never contains a point
  CInstance& self = Make(obj_a, 0, 0);
  struct Case {
    const char* code;
    double value;
  } cases[] = {
      {"return instance_position(104, 95, obj_a)", 100001},
      {"return instance_position(96, 95, all)", -4},  // outside the mask's box
      {"return position_meeting(107, 107, obj_a)", 1},
      {"return position_meeting(108, 107, obj_a)", 0},
      {"return position_empty(104, 95)", 0},
      {"return position_empty(50, 50)", 1},
      {"return instance_place(100, 100, obj_a)", 100001},
      {"return instance_place(91, 100, obj_a)", -4},  // self's box reaches 91..98: no overlap
      {"return instance_place(93, 100, obj_a)", 100001},
      {"return instance_place(100, 100, obj_c)", -4},  // no sprite: no collision
      {"return x + y", 0},                           // moved back
      {"return bbox_left + bbox_right * 1000", 0 + 7 * 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.code, &self), c.value) << c.code;
  Run("position_destroy(104, 95)", &self);
  EXPECT_TRUE(a.marked);
}

TEST_F(Instances, CopyAndChangeKeepTheStateButNeverTheDestroyedFlag) {
  On(obj_c, kEventCreate, 0,
     {Code("global.trace += string(id) + string(v) + string(alarm[2]) + string(object_index) + string(depth)")});
  game->res.objects.Get(obj_c)->depth = 9;
  ASSERT_TRUE(Prepare());
  ClearTrace();
  CInstance& a = Make(obj_a, 7, 8);
  Run("v = 5; alarm[2] = 30; image_xscale = 2; instance_destroy(); c = instance_copy(false); "
      "global.trace += string(c.v) + string(c.x) + string(instance_exists(c)) + ' '",
      &a);
  EXPECT_EQ(Trace(), "571 ");  // the copy of a destroyed instance is alive

  CInstance& b = Make(obj_a, 1, 2);
  Run("v = 6; alarm[2] = 40; instance_change(obj_c, true); global.trace += ' ' + string(object_index)", &b);
  // The new object's create event sees the kept id, variables and alarms;
  // the rest of the event goes on with the old instance.
  EXPECT_EQ(Trace(), "571 10000364029 0");
  EXPECT_TRUE(b.marked);
  CInstance* changed = world.FindInstance(b.id);
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed, &b);
  EXPECT_EQ(changed->object_index, obj_c);
  EXPECT_EQ(changed->x + changed->y, 3);
  EXPECT_EQ(world.Family(obj_c), std::vector<CInstance*>{changed});
  EXPECT_EQ(Number("return instance_change(55, 0)", changed), 0);
  EXPECT_NE(game->errors->error_last.find("Asking to change into non-existing object: 55"), std::string::npos);
}

TEST_F(Instances, DeactivationByRegionAndObjectAndBackAtTheEnd) {
  const int box = AddSprite(10, 10, 0, 0);
  CInstance& inside = Make(obj_a, 50, 50);
  CInstance& outside = Make(obj_a, 150, 50);
  CInstance& edge = Make(obj_b, 95, 95);
  CInstance& self = Make(obj_c, 10, 10);
  edge.sprite_index = box;  // its box 95..104 reaches into the region
  Run("instance_deactivate_region(0, 0, 100, 100, true, true)", &self);  // notme: self stays
  EXPECT_TRUE(inside.deactivated);
  EXPECT_TRUE(edge.deactivated);
  EXPECT_FALSE(outside.deactivated);
  EXPECT_FALSE(self.deactivated);
  EXPECT_EQ(Ids(), "2 4 ");
  EXPECT_EQ(Number("return instance_number(obj_a) * 10 + instance_exists(100001)", &self), 10);
  EXPECT_EQ(Number("n = 0; with (all) other.n += 1; return n", &self), 2);

  Run("instance_activate_object(obj_b)", &self);
  EXPECT_EQ(Ids(), "2 4 3 ");  // back at the end of the active list
  Run("instance_deactivate_object(self)", &self);
  EXPECT_EQ(Ids(), "2 3 ");
  Run("instance_activate_region(40, 40, 20, 20, false)", &outside);  // those outside the region
  EXPECT_EQ(Ids(), "2 3 4 ");
  Run("instance_deactivate_all(true); instance_activate_all()", &self);
  EXPECT_EQ(Ids(), "4 1 2 3 ");
  EXPECT_EQ(world.CountAlive(obj_a), 3);
}

TEST_F(Instances, TheDepthSortMovesOnlyPastStrictlySmallerDepths) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> depths;
    std::string order;  // ids after the sort, counted from 1
    bool moved;
  } cases[] = {
      {{0, 1, 2, 3}, "4 3 2 1 ", true},
      {{5, 5, 5}, "1 2 3 ", false},
      {{1, 5, 1, 5}, "2 4 1 3 ", true},            // equal depths keep their order
      {{1, 5, nan, 3, 7, 3}, "2 1 3 5 4 6 ", true},  // nothing passes a NaN
      {{nan, 2, 1}, "1 2 3 ", false},
      {{}, "", false},
  };
  for (const Case& c : cases) {
    world.TakeInstances();
    world.SetLastId(100000);
    for (double depth : c.depths) Make(obj_c).depth = depth;
    EXPECT_EQ(world.SortInstancesByDepth(), c.moved) << c.order;
    EXPECT_EQ(Ids(), c.order);
  }
}

TEST_F(Instances, EveryListWalkAndQueryFollowsTheDepthOrder) {
  const int spr = AddSprite(8, 8, 0, 0);
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(obj_a, 0, 0);
  CInstance& b = Make(obj_b, 0, 0);
  CInstance& c = Make(obj_c, 0, 0);
  CInstance& d = Make(obj_a, 0, 0);
  for (CInstance* inst : {&a, &b, &c, &d}) inst->sprite_index = spr;
  a.depth = 0, b.depth = 3, c.depth = 2, d.depth = 5;
  EXPECT_EQ(Run("return instance_position(2, 2, all)").Real(), a.id);  // the index is built in list order
  ASSERT_TRUE(world.SortInstancesByDepth());
  EXPECT_EQ(Ids(), "4 2 3 1 ");
  EXPECT_EQ(Text("var s; s = ''; with (all) s += string(id - 100000) + ' '; return s"), "4 2 3 1 ");
  EXPECT_EQ(Text("var s; s = ''; with (obj_a) s += string(id - 100000) + ' '; return s"), "4 2 1 ");
  EXPECT_EQ(world.Direct(obj_a).front(), &d);
  EXPECT_EQ(Run("return instance_find(obj_a, 0)").Real(), d.id);
  EXPECT_EQ(Run("return instance_position(2, 2, all)").Real(), d.id);
  EXPECT_EQ(Run("return instance_position(2, 2, obj_c)").Real(), c.id);
  // Woken instances come back at the end of the list, to be sorted again.
  Run("instance_deactivate_object(" + std::to_string(d.id) + "); instance_activate_all()");
  EXPECT_EQ(Ids(), "2 3 1 4 ");
  EXPECT_TRUE(world.SortInstancesByDepth());
  EXPECT_EQ(Ids(), "4 2 3 1 ");
  EXPECT_FALSE(world.SortInstancesByDepth());
}

}  // namespace
}  // namespace ludora::test
