/*
 * Checks how instances move in a room: speeds, friction and gravity, paths, collisions, and the
 * script functions that move an instance or ask about a place. The tests add sprites, objects and
 * events first, then call Prepare(), and only after that make instances. Script runs through Run,
 * Number or Text on a chosen instance, Step() advances the motion, and the results are read from
 * the instance's fields or from a trace string that event code appends to. Later tests check that
 * place queries stay correct after moves made in different ways, and that they do so without
 * repeated full scans. Most expected values are exact because the inputs are small whole numbers
 * or binary fractions; tolerances appear where angles are involved.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "motion_fixture.h"
#include "world/path_following.h"
#include "world/spatial_index.h"

namespace ludora::test {
namespace {

using Motion = MotionTest;

// Friction and gravity change the speed before the instance moves, so the new speed already counts
// in the same step. That is why the first step takes the faster instance to -3 and not -2.
TEST_F(Motion, FrictionAndGravity) {
  const int o = AddObject("o");
  ASSERT_TRUE(Prepare());
  CInstance& slow = Make(o);
  Run("speed = 2; friction = 3", &slow);
  CInstance& faster = Make(o);
  // Negative friction speeds an instance up: 2 - (-1) = 3, to the left because the direction is
  // 180.
  Run("direction = 180; speed = 2; friction = -1", &faster);
  CInstance& falling = Make(o);
  Run("gravity = 0.5; gravity_direction = 270", &falling);
  Step();
  EXPECT_EQ(slow.speed, 0);  // stopped exactly, not reversed
  EXPECT_EQ(slow.x, 0);
  EXPECT_EQ(faster.speed, 3);
  EXPECT_EQ(faster.x, -3);
  Step();
  EXPECT_EQ(falling.vspeed, 1);
  EXPECT_EQ(falling.hspeed, 0);  // no rounding noise sideways
  EXPECT_EQ(falling.direction, 270);
  // The first step adds 0.5 to the speed and moves 0.5, the second raises it to 1 and moves 1,
  // which makes 1.5.
  EXPECT_EQ(falling.y, 1.5);
}

TEST_F(Motion, MotionFunctions) {
  const int o = AddObject("o");
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(o, 10, 10);
  // Direction 90 points up and y grows downwards, so the first call gives a vspeed of -4. Adding 3
  // to the right makes a 3-4-5 triangle, so the speed comes out as exactly 5.
  Run("motion_set(90, 4); motion_add(0, 3)", &a);
  EXPECT_EQ(a.hspeed, 3);
  EXPECT_EQ(a.vspeed, -4);
  EXPECT_EQ(a.speed, 5);
  Run("move_towards_point(10, 30, 2)", &a);
  EXPECT_EQ(a.direction, 270);
  EXPECT_EQ(a.vspeed, 2);
  Run("move_towards_point(x, y, 3)", &a);  // its own place: to the right
  EXPECT_EQ(a.hspeed, 3);
  // 13 / 8 is 1.625, which rounds to 2 and gives x 16. A grid size of 0 leaves that axis alone, so
  // y keeps its 27.
  Run("x = 13; y = 27; move_snap(8, 0)", &a);
  EXPECT_EQ(a.x, 16);
  EXPECT_EQ(a.y, 27);
  // The factor 2 keeps the two answers apart in one number. The first is 1, as 16 is a multiple of
  // 8 and the 0 skips y; the second is 0, as 27 is not a multiple of 4.
  EXPECT_EQ(Number("return place_snapped(8, 0) + 2 * place_snapped(8, 4)", &a), 1);
  // An instance beyond the margin of 10 is shifted by the room size plus twice the margin: x by
  // 640 + 20, y by 480 + 20.
  Run("x = -20; y = 500; move_wrap(1, 1, 10)", &a);
  EXPECT_EQ(a.x, 640 + 20 - 20 + 0);  // -20 + 640 + 20
  EXPECT_EQ(a.y, 500 - 480 - 20);
}

TEST_F(Motion, Distances) {
  const int block = AddBlockSprite(10, 10);
  const int o = AddObjectWithSprite("o", block);
  const int p = AddObjectWithSprite("p", block);
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(o, 0, 0);  // box 0..9
  Make(p, 13, 0);
  Make(p, 20, 14);
  // The box ends at pixel 9, so the gaps are 12 - 9 = 3 and 13 - 9 = 4, and the distance is 5.
  EXPECT_EQ(Number("return distance_to_point(12, 13)", &a), 5);
  EXPECT_EQ(Number("return distance_to_point(5, 5)", &a), 0);
  // The nearest instance wins: 13 - 9 = 4 for the first p, while the second is 11 across and 5
  // down.
  EXPECT_EQ(Number("return distance_to_object(p)", &a), 4);
  EXPECT_EQ(Number("return distance_to_object(o)", &a), 1000000);  // self excluded
  // -2 measures to other; self is never measured, so -1 finds nothing.
  EXPECT_EQ(Number("global.r = 1000000000; with (p) global.r = min(global.r, distance_to_object(other)); "
                   "return global.r",
                   &a),
            4);
  // Each of the two p instances finds nothing to measure and adds 1000000.
  EXPECT_EQ(Number("global.r = 0; with (p) global.r += distance_to_object(self); return global.r", &a), 2000000);
}

TEST_F(Motion, RandomPlaceInsideTheRoomOrStay) {
  const int block = AddBlockSprite(16, 16);
  const int o = AddObjectWithSprite("o", block);
  const int huge = AddObjectWithSprite("huge", AddBlockSprite(700, 8));
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(o, 5, 5);
  // The place is random, so repeated draws check the limits that every result must keep: inside
  // the 640 pixel room and on the grid of 8.
  for (int k = 0; k < 20; ++k) {
    Run("move_random(8, 1)", &a);
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.x + 16, 640);
    EXPECT_EQ(std::fmod(a.x, 8), 0);
  }
  // At 700 pixels the sprite is wider than the room, so no place fits and the instance must keep
  // its position.
  CInstance& wide = Make(huge, 3, 4);
  Run("move_random(1, 1)", &wide);
  EXPECT_EQ(wide.x, 3);
  EXPECT_EQ(wide.y, 4);
}

// ---- paths ----

struct PathCase {
  double speed;
  // 0 leaves the path, 1 starts it again, 2 goes on from the place reached, and 3 turns round. The
  // unknown value 7 is expected to act like 0.
  int end_action;
  std::vector<double> xs;  // x after each step; the path runs from x 0 to 100
  int ends;                // end-of-path events in those steps
  // 0 is the index of the only path the test adds, so the instance is still following it; -1 means
  // it has left the path.
  int index_after;
};

class PathActions : public MotionTest, public ::testing::WithParamInterface<PathCase> {};

// The path is started relative to an instance at (10, 20), so each expected x is 10 more than the
// path's own x, and y must stay 20. With speed 50 on a path of length 100 the end is reached in
// two steps: 60, then 110.
TEST_P(PathActions, EveryEndAction) {
  const PathCase& c = GetParam();
  const int path = AddPath({{0, 0}, {100, 0}});
  const int o = AddObject("o");
  // Event 8 of this type is the end of a path. Each one adds an E, so the length of the trace
  // counts them.
  On(o, kEventOther, 8, {T('E')});
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(o, 10, 20);
  StartPath(*game, a, path, c.speed, 1, 0, c.end_action, false);
  ClearTrace();
  std::vector<double> xs;
  for (size_t k = 0; k < c.xs.size(); ++k) {
    Step();
    xs.push_back(a.x);
    EXPECT_EQ(a.y, 20);
  }
  EXPECT_EQ(xs, c.xs);
  EXPECT_EQ(Trace(), std::string(static_cast<size_t>(c.ends), 'E'));
  EXPECT_EQ(a.path_index, c.index_after);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, PathActions,
    ::testing::Values(
        // forwards
        PathCase{50, 0, {60, 110, 110}, 1, -1}, PathCase{50, 1, {60, 10, 60}, 1, 0},
        PathCase{50, 2, {60, 110, 160}, 1, 0}, PathCase{50, 3, {60, 110, 60, 10}, 2, 0},
        PathCase{50, 7, {60, 110}, 1, -1},
        // backwards: the start is anchored at the instance, so it first jumps
        // by the path's extent; landing exactly on 0 passes the start.
        PathCase{-50, 0, {60, 110}, 1, -1}, PathCase{-50, 1, {60, 110, 60}, 1, 0},
        PathCase{-50, 2, {60, 10, -40}, 1, 0}, PathCase{-50, 3, {60, 10, 60, 110}, 2, 0}));

TEST_F(Motion, PathStartEdgeCases) {
  const int path = AddPath({{0, 0}, {100, 0}, {100, 50}});
  // A single point gives a path without length, which cannot be followed, so path_start must leave
  // path_index at -1.
  const int empty = AddPath({{5, 5}});
  const int o = AddObject("o");
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(o, 300, 300);
  Run("path_start(" + std::to_string(empty) + ", 4, 0, 1)", &a);
  EXPECT_EQ(a.path_index, -1);
  Run("path_start(99, 4, 0, 1)", &a);
  EXPECT_EQ(a.path_index, -1);
  Run("path_start(" + std::to_string(path) + ", 10, 0, 1)", &a);  // absolute: jumps to the start
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.path_position, 0);
  Step();
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(a.direction, 0);
  // Following a path sets the direction but leaves speed at 0; otherwise the ordinary motion would
  // be added to the path's.
  EXPECT_EQ(a.speed, 0);
  Run("path_end()", &a);
  EXPECT_EQ(a.path_index, -1);
  // Scaled and turned: orientation 90 turns the path upwards on screen.
  StartPath(*game, a, path, 10, 2, 90, 0, false);
  Step();
  EXPECT_NEAR(a.x, 10, 1e-9);
  EXPECT_NEAR(a.y, -10, 1e-9);  // the speed is in room pixels
  EXPECT_NEAR(a.direction, 90, 1e-9);
  // A negative scale cancels.
  StartPath(*game, a, path, 10, -1, 0, 0, false);
  EXPECT_EQ(a.path_index, -1);
}

// ---- collisions ----

TEST_F(Motion, NonSolidInstancesBothGetTheirEvents) {
  const int block = AddBlockSprite(16, 16);
  const int a_obj = AddObjectWithSprite("a", block);
  const int b_obj = AddObjectWithSprite("b", block);
  On(a_obj, kEventCollision, b_obj, {T('a')});
  // The index of other is written after the b to show that self and other are swapped for the
  // second event; object a was added first and has index 0.
  On(b_obj, kEventCollision, a_obj, {Code("global.trace += 'b' + string(other.object_index)")});
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(a_obj, 0, 0);
  Run("hspeed = 4", &a);
  CInstance& b = Make(b_obj, 20, 0);
  ClearTrace();
  Step();  // 4..19 against 20..35: the boxes touch only from the next step on
  EXPECT_EQ(Trace(), "");
  // Now a covers 8..23 and overlaps 20..35, so each side gets its event once, a first.
  Step();
  EXPECT_EQ(Trace(), "ab0");
  EXPECT_EQ(a.x, 8);  // non-solid: nobody goes back
  EXPECT_EQ(b.x, 20);
}

TEST_F(Motion, SolidInstancesGoBackAndMayMoveApart) {
  const int block = AddBlockSprite(16, 16);
  const int o = AddObjectWithSprite("o", block, true);
  // Reversing the speed inside the event is what lets the pair separate: after going back, both
  // move again with the speed the event left them.
  On(o, kEventCollision, o, {T('c'), Code("hspeed = -hspeed")});
  const int plain = AddObjectWithSprite("plain", block, true);
  On(plain, kEventCollision, plain, {T('p')});
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(o, 0, 0);
  Run("hspeed = 3", &a);
  CInstance& b = Make(o, 20, 0);
  Run("hspeed = -3", &b);
  ClearTrace();
  Step();  // 3 and 17: overlap; both back, both reverse, both move apart
  EXPECT_EQ(Trace(), "cc");
  EXPECT_EQ(a.x, -3);
  EXPECT_EQ(b.x, 23);
  // Without a change of speed they stop where they were.
  CInstance& c = Make(plain, 100, 0);
  // Both go back to 100 and 120. Moving again with unchanged speeds would bring 103..118 against
  // 117..132, another overlap, so they stay.
  Run("hspeed = 3", &c);
  CInstance& d = Make(plain, 120, 0);
  Run("hspeed = -3", &d);
  ClearTrace();
  Step();
  EXPECT_EQ(Trace(), "pp");
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(d.x, 120);
}

TEST_F(Motion, InstancesWithoutSpritesNeverCollide) {
  const int o = AddObject("o");
  On(o, kEventCollision, o, {T('x')});
  ASSERT_TRUE(Prepare());
  // Two instances on exactly the same spot would collide if they had a box; without a sprite there
  // is none.
  Make(o, 5, 5);
  Make(o, 5, 5);
  ClearTrace();
  Step();
  EXPECT_EQ(Trace(), "");
}

TEST_F(Motion, BouncingAgainstWallsAndCorners) {
  const int block = AddBlockSprite(16, 16);
  const int wall = AddObjectWithSprite("wall", block, true);
  const int ball = AddObjectWithSprite("ball", block);
  On(ball, kEventCollision, wall, {Code("move_bounce_solid(0)")});
  ASSERT_TRUE(Prepare());
  Make(wall, 32, 0);
  Make(wall, 0, 32);
  Make(wall, 32, 32);
  // The ball covers 14..29 and the walls begin at 32. A move of 4 reaches 33 on both axes, with a
  // wall to the right and one below, so both speeds must turn.
  CInstance& corner = Make(ball, 14, 14);
  Run("hspeed = 4; vspeed = 4", &corner);
  Step();  // back to 14, bounced, and moved on at once (the walls are solid)
  EXPECT_EQ(corner.x, 10);
  EXPECT_EQ(corner.y, 10);
  EXPECT_EQ(corner.hspeed, -4);
  EXPECT_EQ(corner.vspeed, -4);
  // Against a wall on one side only the blocked speed turns.
  CInstance& side = Make(ball, 100, 100);
  // The two walls together span y 90..121 and cover the ball's whole side, 100..115. Moving right
  // is blocked while moving down is free, so only hspeed turns.
  Make(wall, 120, 90);
  Make(wall, 120, 106);
  Run("hspeed = 6; vspeed = 1", &side);
  Step();
  EXPECT_EQ(side.hspeed, -6);
  EXPECT_EQ(side.vspeed, 1);
  EXPECT_EQ(side.x, 94);
  EXPECT_EQ(side.y, 101);
}

TEST_F(Motion, AdvancedBounceReflectsAboutTheOpening) {
  const int block = AddBlockSprite(16, 16);
  const int wall = AddObjectWithSprite("wall", block, true);
  const int ball = AddObjectWithSprite("ball", AddBlockSprite(4, 4));
  ASSERT_TRUE(Prepare());
  for (int y = -64; y <= 64; y += 16) Make(wall, 40, y);  // a vertical wall at x 40..55
  CInstance& b = Make(ball, 30, 0);
  // The bounce is called straight from code, with no step or collision event. Reflecting direction
  // 30 about a vertical wall gives 180 - 30 = 150.
  Run("direction = 30; speed = 8; move_bounce_solid(1)", &b);
  EXPECT_NEAR(b.direction, 150, 1e-9);
}

TEST_F(Motion, PlacesAndContact) {
  const int block = AddBlockSprite(16, 16);
  const int wall = AddObjectWithSprite("wall", block, true);
  const int thing = AddObjectWithSprite("thing", block);
  ASSERT_TRUE(Prepare());
  Make(wall, 100, 0);
  CInstance& t = Make(thing, 0, 0);
  Make(thing, 200, 0);
  // The thing is 16 wide and the wall starts at 100: from 84 it covers 84..99 and just fits, from
  // 85 it reaches pixel 100.
  EXPECT_EQ(Number("return place_free(84, 0)", &t), 1);
  EXPECT_EQ(Number("return place_free(85, 0)", &t), 0);
  // At 190 it covers 190..205 and meets the other thing at 200, which is not solid but still makes
  // the place not empty.
  EXPECT_EQ(Number("return place_empty(190, 0)", &t), 0);
  EXPECT_EQ(Number("return place_meeting(190, 0, thing)", &t), 1);
  EXPECT_EQ(Number("return place_meeting(190, 0, wall)", &t), 0);
  EXPECT_EQ(t.x, 0);  // put back
  Run("move_contact_solid(0, 0)", &t);
  EXPECT_EQ(t.x, 84);
  // x 90 starts inside the wall, since 90..105 overlaps 100..115. Moving left, the first free
  // place is 84, within the limit of 50.
  Run("x = 90; move_outside_solid(180, 50)", &t);
  EXPECT_EQ(t.x, 84);
  Run("x = 90; move_contact(180)", &t);
  EXPECT_EQ(t.x, 84);
  // The limit of 10 ends the move long before contact at 84.
  Run("x = 0; move_contact_solid(0, 10)", &t);
  EXPECT_EQ(t.x, 10);
  Run("x = 300; move_contact_all(0, 0)", &t);  // free space: up to 1000 pixels
  EXPECT_EQ(t.x, 1300);
}

TEST_F(Motion, CollisionShapesFindTheFirstInListOrder) {
  const int block = AddBlockSprite(10, 10);
  const int o = AddObjectWithSprite("o", block);
  // The count taken before adding is the index the new sprite will get.
  const int ring_sprite = game->res.sprites.Count();
  game->res.sprites.Add("ring") = Sprite({{"####", "#..#", "#..#", "####"}});
  const int ring = AddObjectWithSprite("ring", ring_sprite);
  ASSERT_TRUE(Prepare());
  CInstance& first = Make(o, 0, 0);
  CInstance& second = Make(o, 5, 5);
  CInstance& r = Make(ring, 100, 100);
  // Script numbers are doubles, so ids are converted before they are compared.
  auto id = [](const CInstance& i) { return static_cast<double>(i.id); };
  // The last two arguments ask for a precise test and for leaving out the calling instance. The
  // boxes cover 0..9 and 5..14, so (7, 7) lies in both and the first one made is returned; -4
  // means nothing was found.
  EXPECT_EQ(Number("return collision_point(7, 7, o, 0, 0)", &first), id(first));
  EXPECT_EQ(Number("return collision_point(7, 7, o, 0, 1)", &first), id(second));
  EXPECT_EQ(Number("return collision_point(7, 7, all, 0, 0)", &first), id(first));
  EXPECT_EQ(Number("return collision_point(12, 12, o, 0, 0)", &first), id(second));
  EXPECT_EQ(Number("return collision_point(15, 15, o, 0, 0)", &first), -4);
  EXPECT_EQ(Number("return collision_point(101, 101, ring, 0, 0)", &first), id(r));
  EXPECT_EQ(Number("return collision_point(101, 101, ring, 1, 0)", &first), -4);  // the hole
  EXPECT_EQ(Number("return collision_rectangle(101, 101, 102, 102, ring, 1, 0)", &first), -4);
  // The ring covers 100..103 with its hole at 101..102. This rectangle reaches column 103 and so
  // touches the rim, unlike the one before it.
  EXPECT_EQ(Number("return collision_rectangle(102, 102, 110, 110, ring, 1, 0)", &first), id(r));
  // The corners are given in reverse order and must be sorted: the area is 12..30, which only the
  // second box reaches.
  EXPECT_EQ(Number("return collision_rectangle(30, 30, 12, 12, o, 0, 0)", &first), id(second));
  EXPECT_EQ(Number("return collision_circle(20, 20, 5, o, 0, 0)", &first), -4);  // corner not reached
  // The nearest corner, (14, 14), is about 8.5 away, so a radius of 9 reaches it where 5 did not.
  EXPECT_EQ(Number("return collision_circle(20, 20, 9, o, 0, 0)", &first), id(second));
  EXPECT_EQ(Number("return collision_circle(7, 30, 0, o, 0, 0)", &first), -4);
  EXPECT_EQ(Number("return collision_ellipse(-5, 6, 40, 8, o, 0, 1)", &first), id(second));
  EXPECT_EQ(Number("return collision_line(-10, 25, 30, -15, o, 0, 0)", &first), id(first));
  // Along this line x + y is 20. The first box gets no further than 9 + 9 = 18, so only the second
  // is hit; the line above has a sum of 15 and crosses both.
  EXPECT_EQ(Number("return collision_line(-10, 30, 30, -10, o, 0, 0)", &first), id(second));
  EXPECT_EQ(Number("return collision_line(0, 30, 30, 29, o, 0, 0)", &first), -4);
  EXPECT_EQ(Number("return collision_line(7, -50, 7, 50, o, 0, 1)", &first), id(second));
  // The line enters through the ring's top row, while the next one lies wholly within the hole.
  EXPECT_EQ(Number("return collision_line(101.5, 90, 101.5, 110, ring, 1, 0)", &first), id(r));
  EXPECT_EQ(Number("return collision_line(101.5, 101.5, 102.5, 102.5, ring, 1, 0)", &first), -4);
  EXPECT_EQ(Number("return collision_point(7, 7, " + std::to_string(second.id) + ", 0, 0)", &first), id(second));
  EXPECT_EQ(Number("return collision_point(7, 7, 12345, 0, 0)", &first), -4);
}

// Each image has its own mask; an index outside the images wraps, and one
// that names no image at all (infinite, NaN) takes the first mask.
TEST_F(Motion, PreciseTestsUseTheMaskOfTheImage) {
  const int dots = game->res.sprites.Count();
  // Image 0, 1 or 2 has its solid pixel at x 0, 1 or 2, so the pixel that answers tells which mask
  // was used.
  game->res.sprites.Add("dots") = Sprite({{"#.."}, {".#."}, {"..#"}}, 0, 0, true);
  const int o = AddObjectWithSprite("o", dots);
  ASSERT_TRUE(Prepare());
  CInstance& inst = Make(o, 0, 0);
  struct Case {
    double index;
    int solid_x;
  } cases[] = {{0, 0}, {2, 2}, {-1, 2}, {4.5, 1}, {INFINITY, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    inst.image_index = c.index;
    for (int x = 0; x < 3; ++x) {
      const double found = Number("return collision_point(" + std::to_string(x) + ", 0, o, 1, 0)", &inst);
      // Comparing the two conditions checks hits and misses alike: the solid pixel must be found
      // and the other two must not.
      EXPECT_EQ(found == inst.id, x == c.solid_x) << "image " << c.index << ", x " << x;
    }
  }
}

// ---- the index follows whatever code does ----

TEST_F(Motion, QueriesSeeMovesMadeByEveryKindOfCode) {
  const int block = AddBlockSprite(10, 10);
  const int o = AddObjectWithSprite("o", block);
  const int probe = AddObjectWithSprite("probe", block);
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(o, 0, 0);
  CInstance& b = Make(o, 0, 0);
  CInstance& p = Make(probe, 500, 500);
  // The probe asks about row 0 while standing at (500, 500), out of the way of the instances being
  // moved.
  auto free_at = [&](int x) { return Number("return place_empty(" + std::to_string(x) + ", 0)", &p); };
  EXPECT_EQ(free_at(100), 1);
  Run("x = 100", &a);  // as self
  EXPECT_EQ(free_at(100), 0);
  Run("with (o) x = 200");  // through with
  EXPECT_EQ(free_at(100), 1);
  EXPECT_EQ(free_at(200), 0);
  Run("(" + std::to_string(b.id) + ").x = 300");  // by id
  EXPECT_EQ(free_at(300), 0);
  Run("o.y = 50");  // every instance of an object
  EXPECT_EQ(free_at(200), 1);
  // The scaled box covers 400..429, so a probe at 420 meets it only if the scale was taken into
  // account.
  Run("var i; i = instance_create(400, 0, o); i.image_xscale = 3");
  EXPECT_EQ(free_at(420), 0);
  // Moves inside a query's own code are seen at once.
  EXPECT_EQ(Number("x = 700; y = 0; return place_empty(700, 0)", &a), 1);
  EXPECT_EQ(Number("return place_empty(700, 0)", &b), 0);
  EXPECT_EQ(Number("with (o) y = 100; return place_empty(700, 0)", &p), 1);
  // A sprite changed in place moves every box made from it: the new
  // instance's box (x 400, scale 3) now starts at 100.
  game->res.sprites.Get(block)->origin_x = 100;
  // The probe would overlap that box in x, but the earlier script left the o instances at y 100,
  // so the place is free until they return to y 0.
  EXPECT_EQ(free_at(220), 1);  // the probe's own box moved too: 120..129
  Run("with (o) y = 0");
  EXPECT_EQ(free_at(220), 0);
}

}  // namespace
}  // namespace ludora::test

namespace ludora::test {
namespace {

TEST_F(Motion, PathResourceFunctions) {
  ASSERT_TRUE(Prepare());
  EXPECT_EQ(Number("global.p = path_add(); return global.p"), 0);
  EXPECT_EQ(Text("return path_get_name(global.p)"), "__newpath0");
  EXPECT_EQ(Text("return path_get_name(7)"), "<undefined>");
  Run("path_add_point(global.p, 0, 0, 100); path_add_point(global.p, 10, 0, 50)");
  // The two points are 10 apart, and a closed path also counts the way back.
  EXPECT_EQ(Number("return path_get_length(global.p)"), 20);  // closed by default
  Run("path_set_closed(global.p, 0)");
  EXPECT_EQ(Number("return path_get_length(global.p)"), 10);
  // Halfway along, x is 5 and the speed lies midway between 100 and 50, at 75.
  EXPECT_EQ(Number("return path_get_x(global.p, 0.5) + path_get_speed(global.p, 0.5)"), 5 + 75);
  EXPECT_EQ(Number("return path_get_point_speed(global.p, 9)"), 1);
  EXPECT_EQ(Number("return path_get_number(99) + path_get_length(99)"), -2);
  // The new point goes in at index 1 as (5, 5) and the shift makes it (6, 7), which adds up to 13.
  Run("path_insert_point(global.p, 1, 5, 5, 100); path_shift(global.p, 1, 2)");
  EXPECT_EQ(Number("return path_get_point_x(global.p, 1) + path_get_point_y(global.p, 1)"), 13);
  // Source and target are the same path, so the copying must stop at the three points it had at
  // the start; the count then becomes 6.
  Run("path_append(global.p, global.p)");
  EXPECT_EQ(Number("return path_get_number(global.p)"), 6);
  EXPECT_EQ(Number("global.q = path_duplicate(global.p); return path_get_number(global.q)"), 6);
  Run("path_delete(global.q)");
  EXPECT_EQ(Number("return path_exists(global.q)"), 0);
}

}  // namespace
}  // namespace ludora::test

namespace ludora::test {
namespace {

// Each instance moving itself and then asking about its place must not make
// every question look at every instance.
TEST_F(Motion, StepEventsAskWithoutLookingAtEveryone) {
  const int block = AddBlockSprite(8, 8);
  const int o = AddObjectWithSprite("o", block);
  // Every instance changes its own box just before asking two questions, the worst case for an
  // index that has to follow moves.
  On(o, kEventStep, 0, {Code("x += 1; if (place_free(x + 1, y)) y += 0; n = collision_point(x, y, o, 0, 1)")});
  ASSERT_TRUE(Prepare());
  // A grid of 30 columns and 10 rows, 20 pixels apart. The boxes are 8 wide, so neighbours do not
  // touch even after moving by 1.
  for (int k = 0; k < 300; ++k) Make(o, (k % 30) * 20, (k / 30) * 20);
  Step();
  // The counter keeps running, so only the growth from here on is compared.
  const uint64_t before = SpatialIndexOf(world).FullChecks();
  for (const auto& inst : world.Active()) PerformEvent(*game, inst.get(), inst.get(), kEventStep, 0);
  // 300 instances ask 600 questions, yet at most one of them may fall back to a full check.
  EXPECT_LE(SpatialIndexOf(world).FullChecks() - before, 1u);
  // The first instance started at 0 and gained 1 from the loop alone, so Step() above did not run
  // the step event.
  EXPECT_EQ(world.Active()[0]->x, 1);
}

}  // namespace
}  // namespace ludora::test
