// The action library: every action name with its argument count, the
// relative rule, the questions, the random actions against the game's one
// generator, the events of lives and health, scripts, sleeping and the
// messages of every family.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/random.h"
#include "motion_fixture.h"
#include "platform/clock.h"
#include "script/functions.h"
#include "world/event_codes.h"
#include "world/input.h"
#include "world/room.h"

namespace ludora::test {
namespace {

// Every action with the argument count games are made with.
struct NamedCount {
  // The key for the registry lookup, spelled exactly as a script calls it.
  const char* name;
  // Compared for equality with the registered arg_count. BuiltinCaller skips its count check when
  // arg_count is negative, but here such a registration fails, since the counts listed are all
  // zero or more.
  int count;
};
// Entries are looked up by name, so their order doesn't matter. Adding or removing one also means
// changing the total that the first test expects.
constexpr NamedCount kActions[] = {
    {"action_path_old", 3}, {"action_set_sprite", 2}, {"action_draw_font", 1}, {"action_draw_font_old", 6},
    {"action_fill_color", 1}, {"action_line_color", 1}, {"action_highscore", 0}, {"action_move", 2},
    {"action_set_motion", 2}, {"action_set_hspeed", 1}, {"action_set_vspeed", 1}, {"action_set_gravity", 2},
    {"action_set_friction", 1}, {"action_move_point", 3}, {"action_move_to", 2}, {"action_move_start", 0},
    {"action_move_random", 2}, {"action_snap", 2}, {"action_wrap", 1}, {"action_reverse_xdir", 0},
    {"action_reverse_ydir", 0}, {"action_move_contact", 3}, {"action_bounce", 2}, {"action_path", 4},
    {"action_path_end", 0}, {"action_path_position", 1}, {"action_path_speed", 1}, {"action_linear_step", 4},
    {"action_potential_step", 4}, {"action_kill_object", 0}, {"action_create_object", 3},
    {"action_create_object_motion", 5}, {"action_create_object_random", 6}, {"action_change_object", 2},
    {"action_kill_position", 2}, {"action_sprite_set", 3}, {"action_sprite_transform", 4},
    {"action_sprite_color", 2}, {"action_sound", 2}, {"action_end_sound", 2}, {"action_if_sound", 1},
    {"action_another_room", 2}, {"action_current_room", 1}, {"action_previous_room", 1}, {"action_next_room", 1},
    {"action_if_previous_room", 0}, {"action_if_next_room", 0}, {"action_set_alarm", 2}, {"action_sleep", 2},
    {"action_set_timeline", 2}, {"action_timeline_set", 4}, {"action_timeline_start", 0},
    {"action_timeline_pause", 0}, {"action_timeline_stop", 0}, {"action_set_timeline_position", 1},
    {"action_set_timeline_speed", 1}, {"action_message", 1}, {"action_show_info", 0}, {"action_show_video", 3},
    {"action_splash_video", 2}, {"action_splash_text", 1}, {"action_splash_image", 1}, {"action_splash_web", 2},
    {"action_splash_settings", 5}, {"action_end_game", 0}, {"action_restart_game", 0}, {"action_save_game", 1},
    {"action_load_game", 1}, {"action_replace_sprite", 3}, {"action_replace_sound", 2},
    {"action_replace_background", 2}, {"action_if_empty", 3}, {"action_if_collision", 3}, {"action_if", 1},
    {"action_if_number", 3}, {"action_if_object", 3}, {"action_if_question", 1}, {"action_if_dice", 1},
    {"action_if_mouse", 1}, {"action_if_aligned", 2}, {"action_execute_script", 6}, {"action_inherited", 0},
    {"action_if_variable", 3}, {"action_draw_variable", 3}, {"action_set_score", 1}, {"action_if_score", 2},
    {"action_draw_score", 3}, {"action_highscore_show", 5}, {"action_highscore_clear", 0}, {"action_set_life", 1},
    {"action_if_life", 2}, {"action_draw_life", 3}, {"action_draw_life_images", 3}, {"action_set_health", 1},
    {"action_if_health", 2}, {"action_draw_health", 6}, {"action_set_caption", 6}, {"action_partsyst_create", 1},
    {"action_partsyst_destroy", 0}, {"action_partsyst_clear", 0}, {"action_parttype_create_old", 6},
    {"action_parttype_create", 6}, {"action_parttype_color", 6}, {"action_parttype_life", 3},
    {"action_parttype_speed", 6}, {"action_parttype_gravity", 3}, {"action_parttype_secondary", 5},
    {"action_partemit_create", 6}, {"action_partemit_destroy", 1}, {"action_partemit_burst", 3},
    {"action_partemit_stream", 3}, {"action_cd_play", 2}, {"action_cd_stop", 0}, {"action_cd_pause", 0},
    {"action_cd_resume", 0}, {"action_cd_present", 0}, {"action_cd_playing", 0}, {"action_set_cursor", 2},
    {"action_webpage", 1}, {"action_draw_sprite", 4}, {"action_draw_background", 4}, {"action_draw_text", 3},
    {"action_draw_text_transformed", 6}, {"action_draw_rectangle", 5}, {"action_draw_gradient_hor", 6},
    {"action_draw_gradient_vert", 6}, {"action_draw_ellipse", 5}, {"action_draw_ellipse_gradient", 6},
    {"action_draw_line", 4}, {"action_draw_arrow", 5}, {"action_color", 1}, {"action_font", 2},
    {"action_fullscreen", 1}, {"action_snapshot", 1}, {"action_effect", 6},
};

// The actions whose functions belong to subsystems not built yet.
const std::set<std::string> kPending = {};

// Looks up each table entry in the process-wide registry and compares the argument counts; no
// action is run, so no game or world is needed.
TEST(ActionLibrary, EveryActionIsRegisteredWithItsArgumentCount) {
  // Guards the table itself: an entry lost in an edit would otherwise just mean one check fewer,
  // and the loop would still pass.
  EXPECT_EQ(std::size(kActions), 135u);
  for (const NamedCount& a : kActions) {
    const int index = Functions().Find(a.name);
    if (kPending.count(a.name) != 0) {
      // The expectation is reversed for pending names: once such an action is registered the test
      // fails, so the list can't go stale.
      EXPECT_LT(index, 0) << a.name << " has landed: take it off the pending list";
      continue;
    }
    // A fatal check, because a negative index must not reach At below. A missing name therefore
    // ends the whole test, while a wrong count is recorded and the loop goes on.
    ASSERT_GE(index, 0) << a.name;
    EXPECT_EQ(Functions().At(index).arg_count, a.count) << a.name;
  }
}

// Fixture for actions run as script code. Tests make instances of its two objects, run an action
// through Run or RunAs, then read the result from the instance, from a script expression through
// Number, or from LastError.
class ActionFunctions : public MotionTest {
 protected:
  // Only wall is given the sprite. A ball has no sprite of its own, so a test that needs one to
  // collide must set sprite_index itself.
  ActionFunctions() {
    block = AddBlockSprite(8, 8);
    wall = AddObjectWithSprite("wall", block, true);
    ball = AddObject("ball");
  }
  // Runs `code` as self with the relative flag of an action.
  void RunAs(CInstance& self, const std::string& code, bool relative) {
    // The flag belongs to the world and is not an argument of the action, so it holds for every
    // statement in `code`. It is put back afterwards so that a later plain Run is absolute.
    world.argument_relative = relative;
    Run(code, &self);
    world.argument_relative = false;
  }
  // The last error's message since the last call of this, or "".
  std::string LastError() {
    // The flag decides whether there is a message, since error_last keeps its old text. Clearing
    // the flag makes a report readable once: a second call with no new error gives "".
    const bool occurred = game->errors->error_occurred;
    game->errors->error_occurred = false;
    if (!occurred) return "";
    const std::string& text = game->errors->error_last;
    // Without a line break rfind gives npos, and npos + 1 wraps to 0, so the whole text is
    // returned.
    return text.substr(text.rfind('\n') + 1);
  }
  int block = -1, wall = -1, ball = -1;
};

// Each action set alone and relative: the relative form adds to the current
// value, positions to self's.
struct RelativeCase {
  // Statements that give the starting state; they run without the relative flag.
  const char* setup;
  const char* action;
  // An expression, not a statement: the test puts "return " in front of it.
  const char* check;
  // The expected value of `check` after the absolute form and after the relative form.
  double set, added;
};

TEST_F(ActionFunctions, RelativeAddsToTheCurrentValue) {
  // Some rows pack or combine values. Moving to (5, 6) from (10, 20) gives 5 * 1000 + 6 = 5006, or
  // relative (15, 26), hence 15026. The motion rows add vectors: direction 0 at speed 3 added to
  // vspeed -4 gives hspeed 3 and leaves vspeed at -4. For the point row the relative target lies 5
  // right of and 15 below (5, 5), which is 360 - 71.6 = 288.4 degrees, while the absolute target
  // is straight down at 270.
  const RelativeCase cases[] = {
      {"hspeed = 2", "action_set_hspeed(3)", "hspeed", 3, 5},
      {"vspeed = -1", "action_set_vspeed(3)", "vspeed", 3, 2},
      {"friction = 0.5", "action_set_friction(0.25)", "friction", 0.25, 0.75},
      {"gravity = 1; gravity_direction = 270", "action_set_gravity(45, 2)", "gravity_direction", 45, 315},
      {"gravity = 1; gravity_direction = 270", "action_set_gravity(45, 2)", "gravity", 2, 3},
      {"hspeed = 0; vspeed = -4", "action_set_motion(0, 3)", "hspeed", 3, 3},
      {"hspeed = 0; vspeed = -4", "action_set_motion(0, 3)", "vspeed", 0, -4},
      {"x = 10; y = 20", "action_move_to(5, 6)", "x * 1000 + y", 5006, 15026},
      {"x = 5; y = 5", "action_move_point(5, 15, 2)", "direction", 270, 288.4},  // to (10, 20) relative
      {"path_position = 0.75", "action_path_position(0.5)", "path_position", 0.5, 1},  // kept within 0..1
      {"path_speed = 2", "action_path_speed(-1)", "path_speed", -1, 1},
      {"timeline_position = 4", "action_set_timeline_position(3)", "timeline_position", 3, 7},
      {"timeline_speed = 1", "action_set_timeline_speed(2)", "timeline_speed", 2, 3},
      {"alarm[2] = 10", "action_set_alarm(2, 5)", "alarm[2]", 5, 15},
      {"alarm[2] = -1", "action_set_alarm(2, 5)", "alarm[2]", 5, 5},  // a stopped alarm is set
      {"alarm[2] = 10", "action_set_alarm(2, 2.5)", "alarm[2]", 2, 12},  // steps rounded, ties to even
      {"score = 10", "action_set_score(5)", "score", 5, 15},
      {"health = 50", "action_set_health(-20)", "health", -20, 30},
      {"x = 100; y = 100", "action_move_start()", "x", 0, 0},  // nothing to add to
  };
  for (const RelativeCase& k : cases) {
    // Both forms start from a new instance and a fresh run of the setup, so the absolute result
    // can't leak into the relative one.
    for (const bool relative : {false, true}) {
      CInstance& self = Make(ball);
      Run(k.setup, &self);
      RunAs(self, k.action, relative);
      const double got = Number(std::string("return ") + k.check, &self);
      // The check is a C string, so it is wrapped to compare its text and not its address. A
      // direction comes from an arctangent and gets a tolerance; the other values must match
      // exactly.
      if (std::string(k.check) == "direction") {
        EXPECT_NEAR(got, relative ? k.added : k.set, 0.5) << k.action << (relative ? " relative" : "");
      } else {
        EXPECT_EQ(got, relative ? k.added : k.set) << k.action << (relative ? " relative" : "");
      }
    }
  }
}

// Walks one wall through creation and destruction at the same relative offset, then creates
// another at absolute coordinates.
TEST_F(ActionFunctions, CreatedAndDestroyedRelativeToSelf) {
  ASSERT_TRUE(Prepare());
  CInstance& self = Make(ball, 100, 50);
  RunAs(self, "global.made = action_create_object(wall, 4, -2)", true);
  // Both coordinates in one number: x is 100 + 4 = 104 and y is 50 - 2 = 48, giving 104048.
  EXPECT_EQ(Number("return wall.x * 1000 + wall.y"), 104048);
  RunAs(self, "action_kill_position(4, -2)", true);
  // The same offset from self leads back to the wall's position, and the count must be zero right
  // after the action, with no step in between.
  EXPECT_EQ(Number("return instance_number(wall)"), 0);
  RunAs(self, "action_create_object(wall, 4, -2)", false);
  // The first wall is gone, so `wall.x` can only mean the new one. Self's position plays no part:
  // 4 * 1000 - 2 = 3998.
  EXPECT_EQ(Number("return wall.x * 1000 + wall.y"), 4000 - 2);
}

// The speed and direction are the new instance's before its create event
// runs; a random pick never settles on an object that does not exist.
TEST_F(ActionFunctions, CreateWithMotionAndAtRandom) {
  // The event records what it sees at the moment it runs, so a motion assigned after it would not
  // show up in global.seen.
  On(wall, kEventCreate, 0, {Code("global.seen = speed * 1000 + direction")});
  ASSERT_TRUE(Prepare());
  CInstance& self = Make(ball);
  Run("action_create_object_motion(wall, 0, 0, 3, 90)", &self);
  // Speed 3 and direction 90 pack into 3 * 1000 + 90.
  EXPECT_EQ(Number("return global.seen"), 3090);

  SetRandomSeed(*game, 7);
  Run("action_create_object_random(-1, 55, -1, 99, 0, 0)", &self);  // none is an object
  // With no valid candidate the generator is not touched: the seed is still the 7 set above.
  EXPECT_EQ(RandomSeed(*game), 7u);
  // Self and the wall made with a motion; the random action added nothing.
  EXPECT_EQ(Number("return instance_number(all)"), 2);
  // Just one of the four candidates exists. A single run might hit it by luck, so twenty runs must
  // each create a ball: 1 + 20 = 21 balls, and 22 instances with the wall.
  for (int k = 0; k < 20; ++k) Run("action_create_object_random(-1, 55, ball, 99, 0, 0)", &self);
  EXPECT_EQ(Number("return instance_number(ball)"), 21);
  EXPECT_EQ(Number("return instance_number(all)"), 22);
}

// The keypad's places, each alone; the centre stops.
TEST_F(ActionFunctions, MoveTakesADirectionOfTheKeypad) {
  ASSERT_TRUE(Prepare());
  // Indexed by the place in the string, from the bottom row up and left to right: place 0 is
  // down-left (225), place 2 down-right (315), place 8 up-right (45). Place 4 is the centre, and
  // its 0 is checked too.
  const double directions[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
  for (int place = 0; place < 9; ++place) {
    std::string places(9, '0');
    places[static_cast<size_t>(place)] = '1';
    CInstance& self = Make(ball);
    // The starting direction and speed differ from every expected result, so an action that did
    // nothing would fail at any place, including the two that expect direction 0.
    Run("direction = 10; speed = 1; action_move('" + places + "', 4)", &self);
    EXPECT_EQ(self.direction, directions[place]) << places;
    EXPECT_EQ(self.speed, place == 4 ? 0 : 4) << places;
  }
  CInstance& self = Make(ball);
  Run("speed = 1; action_move('000000000', 4)", &self);  // none marked: nothing
  EXPECT_EQ(self.speed, 1);
  // Self still has speed 1 from the previous check, so 1 + 2 = 3. The direction is replaced and
  // not added: 90 becomes 45.
  RunAs(self, "direction = 90; action_move('000000001', 2)", true);  // the speed is added
  EXPECT_EQ(self.speed, 3);
  EXPECT_EQ(self.direction, 45);
}

// The draws come from the game's generator until a marked place comes up.
TEST_F(ActionFunctions, MoveDrawsFromTheGamesGenerator) {
  ASSERT_TRUE(Prepare());
  // A seed whose first draw misses, so that the action has to draw again.
  uint32_t seed = 0, place = 0, after = 0;
  int draws = 0;
  // Tries seeds 1, 2, 3 and so on until one needs at least two draws. When the loop ends, `seed`,
  // `place` and `after` all belong to that seed.
  while (draws < 2) {
    SetRandomSeed(*game, ++seed);
    draws = 0;
    // Repeats the rule the action is expected to follow: draw a place from 0 to 8 and reject it
    // unless it is marked. Places 2 and 6 are the ones marked in '001000100'.
    do {
      place = RandomBelow(*game, 9);
      ++draws;
    } while (place != 2 && place != 6);
    after = RandomSeed(*game);
  }

  // The search has advanced the generator, so it is rewound for the action to see the same draws.
  SetRandomSeed(*game, seed);
  CInstance& self = Make(ball);
  Run("action_move('001000100', 1)", &self);
  EXPECT_EQ(self.direction, place == 2 ? 315 : 135);
  // An equal state afterwards shows that the action drew as often as the loop did, which the
  // direction alone could not tell.
  EXPECT_EQ(RandomSeed(*game), after);
}

// A question as script text and the number it must return. Self is the calling instance, so x and
// y in the text are its position.
struct QuestionCase {
  const char* question;
  double answer;
};

// One scene answers all the questions: two walls, and a ball whose 8 by 8 box at (36, 36) overlaps
// the wall at (40, 40) but not the one at (200, 200).
TEST_F(ActionFunctions, QuestionsAnswerOneOrZero) {
  Make(wall, 40, 40);
  Make(wall, 200, 200);
  ASSERT_TRUE(Prepare());
  CInstance& self = Make(ball, 36, 36);
  // The ball object has no sprite, so without this the collision questions would have nothing to
  // test with.
  self.sprite_index = block;
  InputOf(*game).mouse_held[2] = true;
  // The last argument of the number and variable questions picks the comparison: 0 equal, 1 less,
  // 2 greater, and an unknown one such as 7 answers 0. With two walls, "less than 3" holds and
  // "less than 2" does not. An object that doesn't exist counts as zero instances. For alignment,
  // 36 is a multiple of 4 but not of 5, and a grid size of 0 leaves that axis untested.
  const QuestionCase cases[] = {
      {"action_if(0.5)", 1},
      {"action_if(0.4)", 0},
      {"action_if('yes')", 0},  // a string is not true
      {"action_if_dice(1)", 1},
      {"action_if_dice(-3)", 1},
      {"action_if_number(wall, 2, 0)", 1},
      {"action_if_number(wall, 3, 1)", 1},
      {"action_if_number(wall, 1, 2)", 1},
      {"action_if_number(wall, 2, 1)", 0},
      {"action_if_number(99, 0, 0)", 1},
      {"action_if_empty(x, y, 0)", 0},
      {"action_if_empty(0, 0, 0)", 1},
      {"action_if_collision(x, y, 1)", 1},
      {"action_if_collision(100, 100, 1)", 0},
      {"action_if_object(wall, x, y)", 1},
      {"action_if_object(ball, x, y)", 0},
      {"action_if_mouse(2)", 1},
      {"action_if_mouse(1)", 0},
      {"action_if_mouse(0)", 0},  // no button held: false while the right one is
      {"action_if_aligned(5, 0)", 0},
      {"action_if_aligned(0, 5)", 0},
      {"action_if_aligned(4, 0)", 1},
      {"action_if_aligned(0, 0)", 1},
      {"action_if_variable('a', 'b', 1)", 1},
      {"action_if_variable('b', 'a', 2)", 1},
      {"action_if_variable('ab', 'ab', 0)", 1},
      {"action_if_variable(3, 3, 0)", 1},
      {"action_if_variable(3, 3.00000000000001, 0)", 0},  // exactly equal
      {"action_if_variable(2, 3, 1)", 1},
      {"action_if_variable(2, 3, 7)", 0},
      {"action_if_score(0, 0)", 1},
      {"action_if_life(0, 1)", 1},  // lives start at -1
      {"action_if_health(100, 0)", 1},
      {"action_if_previous_room()", 0},
      {"action_if_next_room()", 0},
  };
  for (const QuestionCase& k : cases) {
    EXPECT_EQ(Number(std::string("return ") + k.question, &self), k.answer) << k.question;
    // Needed besides the answer, because a question that failed with an error could also yield 0
    // and pass for a plain "no".
    EXPECT_EQ(LastError(), "") << k.question;
  }
}

// A die of more than one side: true when a draw below round(1000 x sides)
// is below 1000.
TEST_F(ActionFunctions, DiceDrawOnce) {
  ASSERT_TRUE(Prepare());
  for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SetRandomSeed(*game, seed);
    // The draw is made here first to learn the answer: 2.5 sides give round(1000 * 2.5) = 2500, so
    // about two in five draws are true.
    const bool expected = RandomBelow(*game, 2500) < 1000;
    const uint32_t after = RandomSeed(*game);
    // Back to the seed, so that the action makes the very draw just predicted.
    SetRandomSeed(*game, seed);
    EXPECT_EQ(Number("return action_if_dice(2.5)"), expected ? 1 : 0) << seed;
    // Exactly one draw was used; a second would leave another state.
    EXPECT_EQ(RandomSeed(*game), after);
  }
}

// The events fire when a value passes from above zero to zero or below, and go to every instance
// that handles them. Two walls handle them here, so one crossing leaves two letters in the trace.
TEST_F(ActionFunctions, LivesAndHealthRunningOutPerformTheirEvents) {
  On(wall, kEventOther, kOtherNoMoreLives, {T('L')});
  On(wall, kEventOther, kOtherNoMoreHealth, {T('H')});
  ASSERT_TRUE(Prepare());
  Make(wall);
  Make(wall);
  CInstance& self = Make(ball);
  ClearTrace();
  Run("lives = 3", &self);
  // 3 - 1 = 2, still above zero, so no event. The next action brings the lives from 2 to 0 and
  // fires it once for each wall.
  RunAs(self, "action_set_life(-1)", true);
  RunAs(self, "action_set_life(-2)", true);
  EXPECT_EQ(Trace(), "LL");
  RunAs(self, "action_set_life(-1)", true);  // already out: no event
  EXPECT_EQ(Number("return lives"), -1);
  // Health starts at 100, so this lands exactly on zero, which already counts as running out.
  RunAs(self, "action_set_health(-100)", true);
  EXPECT_EQ(Trace(), "LLHH");
  // Raising health fires nothing but arms the event again: the following drop from 10 to 0 adds
  // another HH.
  RunAs(self, "action_set_health(10)", false);
  RunAs(self, "action_set_health(0)", false);
  EXPECT_EQ(Trace(), "LLHHHH");
}

// The action takes the script and five values, which the script sees as argument0 to argument4;
// its return value becomes the action's.
TEST_F(ActionFunctions, ExecuteScriptPassesFiveValuesAndReportsItsError) {
  AddScript("add", "return argument0 + argument1 + argument2 + argument3 + argument4");
  AddScript("broken", "var s; s = 'a'; return 1 + s");
  ASSERT_TRUE(Prepare());
  EXPECT_EQ(Number("return action_execute_script(add, 1, 2, 3, 4, 5)"), 15);
  EXPECT_EQ(LastError(), "");
  Run("action_execute_script(broken, 0, 0, 0, 0, 0)");
  // Searches the whole error text, since LastError would keep only what follows the last line
  // break.
  EXPECT_NE(game->errors->error_last.find("Wrong type of arguments to +."), std::string::npos)
      << game->errors->error_last;
  // An index beyond the two scripts added above.
  Run("action_execute_script(9, 0, 0, 0, 0, 0)");
  EXPECT_EQ(LastError(), "Trying to execute non-existing script.");
}

// The loop's clock waits; no sleep is negative or longer than ten seconds.
TEST_F(ActionFunctions, SleepWaitsOnTheLoopsClockWithinItsCap) {
  ASSERT_TRUE(Prepare());
  // A clock that merely counts what it is asked to wait, so the ten second case takes no real
  // time.
  ManualClock clock;
  LoopOf(*game).clock = &clock;
  int drawn = 0;
  LoopOf(*game).hooks.draw_room = [&](GameContext&) { ++drawn; };
  const struct {
    const char* call;
    // In microseconds, while the action takes milliseconds: 250 becomes 250000, and the cap of ten
    // seconds is 10000000.
    int64_t waited;
    // How often the room must be redrawn, decided by the action's second argument. It is redrawn
    // even when the wait comes to zero, and 0.5 already counts as true.
    int drawn;
  } cases[] = {
      {"action_sleep(250, 0)", 250000, 0},
      {"action_sleep(-5, 1)", 0, 1},
      {"action_sleep(1000000000000, 0)", 10000000, 0},
      {"action_sleep(0.4, 0.5)", 0, 1},
  };
  for (const auto& k : cases) {
    // Waited is a running total over all cases, so each case is measured by its difference.
    const int64_t before = clock.Waited();
    drawn = 0;
    Run(k.call);
    EXPECT_EQ(clock.Waited() - before, k.waited) << k.call;
    EXPECT_EQ(drawn, k.drawn) << k.call;
  }
  // The clock lives on this function's stack and the game outlives it, so the loop must not keep
  // the pointer.
  LoopOf(*game).clock = nullptr;
}

// The fixed messages of every family of actions.
TEST_F(ActionFunctions, ReportTheirMessages) {
  ASSERT_TRUE(Prepare());
  CInstance& self = Make(ball);
  const struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"action_move('0101', 2)", "The directions of a move action must be 9 characters of 0 and 1."},
      {"action_create_object(42, 0, 0)", "Creating instance for non-existing object: 42"},
      {"action_create_object_motion(-3, 0, 0, 1, 1)", "Creating instance for non-existing object: -3"},
      {"action_change_object(42, 1)", "Asking to change into non-existing object: 42"},
      {"action_sprite_set(7, 0, 1)", "Setting instance to non-existing sprite: 7"},
      {"action_set_sprite(7, 0)", "Setting instance to non-existing sprite: 7"},
      {"action_if_variable('1', 1, 0)", "Cannot compare arguments."},
      {"action_execute_script(-1, 0, 0, 0, 0, 0)", "Trying to execute non-existing script."},
      {"action_draw_sprite(7, 0, 0, 0)", "Trying to draw non-existing sprite."},
      {"action_draw_life_images(0, 0, 7)", "Trying to draw non-existing sprite."},
      {"action_draw_background(3, 0, 0, 0)", "Trying to draw non-existing background."},
      {"action_snapshot('')", "Trying to save screen to empty image file name."},
      {"action_sound(5, 0)", "Sound does not exist."},
      {"action_end_sound(5, 0)", "Sound does not exist."},
  };
  for (const auto& k : cases) {
    Run(k.call, &self);
    // LastError also clears the flag, so a case that reports nothing yields "" and fails, even
    // where the case before it has the same message.
    EXPECT_EQ(LastError(), k.message) << k.call;
  }
  Run("action_if_sound(5)", &self);  // asks quietly
  EXPECT_EQ(LastError(), "");
  // Set after the table, so that the cases above run without the restriction.
  game->runtime.secure_mode = true;  // no browser is started either way
  Run("action_webpage('http://example.org/ && rm -rf x')", &self);
  // The address comes back in the message character for character, with its spaces and ampersands.
  EXPECT_EQ(LastError(), "In Secure mode you cannot execute program http://example.org/ && rm -rf x");
}

// Without a display the dialogs of actions are written to standard error
// and take the answer Enter gives: a question answers yes.
TEST_F(ActionFunctions, DialogActionsTakeTheirHeadlessAnswers) {
  ASSERT_TRUE(Prepare());
  CInstance& self = Make(ball);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Number("return action_if_question('Again?')", &self), 1);
  Run("action_message('Well done#you win')", &self);
  Run("action_show_info()", &self);
  // Ends the capture before any check on the text, so that failure messages reach the real
  // standard error.
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("Again?"), std::string::npos) << written;
  // Looks just for the part after the '#', so the check doesn't depend on how that character is
  // written out.
  EXPECT_NE(written.find("you win"), std::string::npos) << written;
  EXPECT_EQ(LastError(), "");
  const struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"action_splash_image('missing.png')", "Image file not found."},
      {"action_splash_text('missing.rtf')", "Text file not found."},
      {"action_splash_video('missing.avi', 0)", "Video file not found (or name too long)."},
      {"action_show_video('missing.avi', 1, 0)", "Video file not found (or name too long)."},
  };
  for (const auto& k : cases) {
    Run(k.call, &self);
    EXPECT_EQ(LastError(), k.message) << k.call;
  }
  // Comes last because it would restrict the file cases too if they were subject to it; here it
  // makes the web action report instead of opening a page.
  game->runtime.secure_mode = true;
  Run("action_splash_web('http://example.org/', 1)", &self);
  EXPECT_EQ(LastError(), "In secure mode you cannot open webpages.");
}

TEST_F(ActionFunctions, SpriteTimelineAndRoomStateOfSelf) {
  ASSERT_TRUE(Prepare());
  CInstance& self = Make(ball);
  // The sprite's index is spliced in as a number because the fixture keeps it in a C++ member that
  // scripts can't see.
  Run("image_index = 3; action_sprite_set(" + std::to_string(block) + ", -1, 0.5)", &self);
  EXPECT_EQ(self.sprite_index, block);
  EXPECT_EQ(self.image_speed, 0.5);
  Run("action_sprite_transform(2, 3, 45, 3); action_sprite_color(c_red, 0.5)", &self);
  // The last argument, 3, mirrors both axes, so the scales 2 and 3 come out negative.
  EXPECT_EQ(self.image_xscale, -2);
  EXPECT_EQ(self.image_yscale, -3);
  EXPECT_EQ(self.image_angle, 45);
  // Colours keep red in the lowest byte, so pure red is 0x0000FF and not 0xFF0000.
  EXPECT_EQ(self.image_blend, 0x0000FF);
  EXPECT_EQ(self.image_alpha, 0.5);
  Run("action_timeline_set(2, 5, 1, 1)", &self);  // 1: not started yet
  EXPECT_EQ(self.timeline_index, 2);
  EXPECT_EQ(self.timeline_position, 5);
  EXPECT_FALSE(self.timeline_running);
  EXPECT_TRUE(self.timeline_loop);
  // Starting first makes the stop meaningful: it must both halt the timeline and take the position
  // from 5 back to 0.
  Run("action_timeline_start(); action_timeline_stop()", &self);
  EXPECT_FALSE(self.timeline_running);
  EXPECT_EQ(self.timeline_position, 0);
  Run("action_end_game()", &self);
  // Ending the game is only a request left with the world, which is why the test can go on and
  // read it.
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEnd);
}

// The performer gives each target its own self: a relative action applied
// to an object adds to each instance's own value.
TEST_F(ActionFunctions, AppliedToAnObjectEachTargetIsSelf) {
  CAction add = AppliedTo(Call("action_set_hspeed", {{0, "2"}}), wall);
  // Both flags are set on the record: one says that the action can be relative, the other that it
  // is.
  add.may_be_relative = true;
  add.relative = true;
  // Asks whether hspeed is less than 3, with hspeed read from the event's other instance, and
  // inverts the answer.
  CAction ask = AppliedTo(Call("action_if_variable", {{0, "hspeed"}, {0, "3"}, {0, "1"}}), kOther);
  ask.is_question = true;
  ask.is_not = true;
  On(ball, kEventStep, 0, {add, ask, T('y'), Else(), T('n')});
  ASSERT_TRUE(Prepare());
  CInstance& a = Make(wall);
  CInstance& b = Make(wall);
  Run("hspeed = 1", &b);
  CInstance& self = Make(ball);
  ClearTrace();
  // The wall that is `other` changes from call to call, but the first action reaches both walls
  // each time: a goes from 0 to 2 and b from 1 to 3.
  PerformEvent(*game, &self, &a, kEventStep, 0);
  EXPECT_EQ(a.hspeed, 2);
  EXPECT_EQ(b.hspeed, 3);
  EXPECT_EQ(Trace(), "n");  // other (a) has 2 < 3, inverted
  // The add runs again, so b is at 5 when it is asked. 5 < 3 is false, inverted to true, and the
  // branch before the else leaves its 'y'.
  PerformEvent(*game, &self, &b, kEventStep, 0);
  EXPECT_EQ(Trace(), "ny");
}

}  // namespace
}  // namespace ludora::test
