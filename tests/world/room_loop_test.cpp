// Rooms and the step loop run in-process on a manual clock: the timing of
// steps and `fps`, the room request and its errors, the room functions and
// variables, the special keys, the close button and the catch-all around a
// pass. The traced games of tests/games cover the order of events.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "script/errors.h"
#include "world/game_loop.h"
#include "world/room.h"
#include "world/step.h"
#include "world/world_fixture.h"

namespace ludora::test {
namespace {

constexpr int kOther = kEventOther;

class LoopTest : public WorldTest {
 protected:
  LoopTest() {
    // Game start discards the globals; the library code starts the trace.
    game->res.library_init_code = {"global.trace = ''"};
    // RunGame reads time and waits through this pointer, so putting the manual clock here makes
    // waits add up as numbers instead of real delay.
    LoopOf(*game).clock = &clock;
  }

  static RoomInstance Placed(int object, int id, std::string code = "") {
    RoomInstance r;
    r.object = object;
    r.id = id;
    r.creation_code = std::move(code);
    return r;
  }

  // Plays `passes` passes of the loop and ends the game.
  void Play(int passes) {
    // A failed ASSERT returns from Play alone. The calling test carries on, and its own
    // expectations then fail as well.
    ASSERT_TRUE(Prepare());
    LoopOf(*game).step_limit = passes;
    RunGame(*game);
  }
  // The trace as the game left it (the globals survive the game's end).
  std::string Left() { return Text("return global.trace"); }

  ManualClock clock;
};

TEST(StepPeriod, RoundsUpAndTreatsSlowSpeedsAsOne) {
  // One million microseconds divided by 30 is 33333.3, and rounding up gives 33334. Rounding down
  // would let thirty periods fit inside one second with time left over.
  EXPECT_EQ(StepPeriod(30), 33334);
  EXPECT_EQ(StepPeriod(1), 1000000);
  // Zero and negative speeds are taken as one step a second, which also keeps the division away
  // from zero.
  EXPECT_EQ(StepPeriod(0), 1000000);
  EXPECT_EQ(StepPeriod(-5), 1000000);
  EXPECT_EQ(StepPeriod(1000000), 1);
}

TEST(RoomRegion, RoomSizeOrTheFurthestVisiblePortWithinTheDisplay) {
  CRoom room;
  room.width = 320;
  room.height = 2000;
  // Without views the region is the room's own size, capped on each axis by itself: 320 fits in
  // 1024, while 2000 is cut to 768.
  EXPECT_EQ(RoomRegion(room, 1024, 768), (RegionSize{320, 768}));
  room.views_enabled = true;
  EXPECT_EQ(RoomRegion(room, 1024, 768), (RegionSize{8, 8}));  // no visible view
  // The two visible ports reach 100 + 200 = 300 by 10 + 150 = 160, and 250 by 300. Each axis takes
  // its own maximum, so the width comes from view 1 and the height from view 2. View 3 would reach
  // 900 but is hidden and does not count.
  room.views[1] = CView{.visible = true, .port_x = 100, .port_y = 10, .port_w = 200, .port_h = 150};
  room.views[2] = CView{.visible = true, .port_x = 0, .port_y = 0, .port_w = 250, .port_h = 300};
  room.views[3] = CView{.visible = false, .port_w = 900, .port_h = 900};
  EXPECT_EQ(RoomRegion(room, 1024, 768), (RegionSize{300, 300}));
}

TEST_F(LoopTest, AStepWaitsOutItsPeriodButNeverCatchesUp) {
  const int obj = AddObject("obj");
  AddRoom("rm", {Placed(obj, 100001)});
  // A step that takes 10000 leaves 23334 of its 33334 to wait, 70002 over three passes. One that
  // takes 50000 overruns its period and waits nothing.
  struct Case { int64_t step_micros; int64_t waited; } cases[] = {
      {10000, 3 * (33334 - 10000)},
      {50000, 0},  // late steps start the next at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step_micros);
    // Each case needs its own clock, because Waited() is compared as a total and would otherwise
    // include the waits of the case before.
    ManualClock fresh;
    LoopOf(*game).clock = &fresh;
    // The particle hook is just a convenient place inside the pass to spend time: advancing the
    // clock here makes the step appear to last step_micros.
    LoopOf(*game).hooks.update_particles = [&](GameContext&) { fresh.Advance(c.step_micros); };
    Play(3);
    EXPECT_EQ(fresh.Waited(), c.waited);
    // The same game is played twice, yet the count is 3 both times, so it starts again with each
    // game.
    EXPECT_EQ(LoopOf(*game).step_count, 3);
  }
}

TEST_F(LoopTest, FpsCountsTheStepsOfAClockSecondAndNeverExceedsTheSpeed) {
  const int obj = AddObject("obj");
  // Keeping the maximum catches a single step with too high an fps, which a look at the final
  // value alone would miss.
  On(obj, kEventStep, 0, {Code("global.highest = max(global.highest, fps)")});
  // This replaces the fixture's library code, so the trace has to be started here again beside the
  // new global.
  game->res.library_init_code = {"global.trace = ''; global.highest = 0"};
  AddRoom("rm", {Placed(obj, 100001)}, 30);
  // At 33334 microseconds a step, 100 passes cover about 3.3 clock seconds, enough for fps to
  // settle on full seconds of 30 steps.
  Play(100);
  EXPECT_EQ(Number("return global.highest"), 30);
  EXPECT_EQ(LoopOf(*game).fps, 30);
}

TEST_F(LoopTest, AFatalErrorInRoomEndStopsTheGameInsteadOfChangingRoom) {
  const int obj = AddObject("obj");
  // This asks for a valid room first, so a change to room 1 is already under way when the room end
  // event fails.
  On(obj, kEventStep, 1, {Code("room_goto(1)")});
  On(obj, kOther, 5, {T('e'), Code("room_goto(99)")});  // fatal: no such room
  const int other = AddObject("other");
  On(other, kOther, 4, {T('B')});
  AddRoom("first", {Placed(obj, 100001)});
  AddRoom("second", {Placed(other, 100002)});
  Play(5);
  // The room has ended when the error stops the game: no second room end,
  // and the second room never starts.
  EXPECT_EQ(Left(), "e");
  EXPECT_EQ(LoopOf(*game).room, 0);
  EXPECT_FALSE(LoopOf(*game).running);
  // The error's request has replaced the earlier request for room 1. Had that one survived, the
  // second room would have started and added a B to the trace.
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEndAfterError);
}

TEST_F(LoopTest, ARoomGotoInACreateEventSkipsTheRestOfTheRoomsStart) {
  const int leaver = AddObject("leaver");
  // The letter is recorded before the request, so the trace shows that this event did run while
  // the rest of the room's start was dropped.
  On(leaver, kEventCreate, 0, {T('c'), Code("room_goto(1)")});
  On(leaver, kOther, 4, {T('s')});
  On(leaver, kEventStep, 0, {T('x')});
  const int stayer = AddObject("stayer");
  On(stayer, kEventCreate, 0, {T('C')});
  On(stayer, kOther, 4, {T('S')});
  On(stayer, kEventStep, 0, {T('y')});
  AddRoom("first", {Placed(leaver, 100001), Placed(stayer, 100002)});
  AddRoom("second", {Placed(stayer, 100003)});
  Play(1);
  // No other create event, no room start, no step in the first room.
  EXPECT_EQ(Left(), "cCSy");
  EXPECT_EQ(LoopOf(*game).room, 1);
}

TEST_F(LoopTest, CreationCodeErrorsAreReportedAndTheStartGoesOn) {
  const int obj = AddObject("obj");
  On(obj, kEventCreate, 0, {T('c')});
  On(obj, kOther, 4, {T('s')});
  const int room = AddRoom("rm_main", {Placed(obj, 100001)});
  ASSERT_TRUE(Prepare());
  // "x = " cannot be compiled, while "x = nothing" compiles and fails when it runs because the
  // name has no value. Both kinds are tried for the instance's code and for the room's code.
  struct Case { const char* instance_code; const char* room_code; const char* error; } cases[] = {
      {"x = ", "", "COMPILATION ERROR in creation code for instance 100001 in room rm_main\r"},
      {"x = nothing", "", "EXECUTION ERROR in creation code for instance 100001 in room rm_main\r"},
      {"", "x = ", "COMPILATION ERROR in creation code of room rm_main\r"},
      {"", "x = nothing", "EXECUTION ERROR in creation code of room rm_main\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The codes are changed after Prepare(), so a compilation error reported below shows that
    // creation code is compiled no earlier than the start of the world.
    game->res.rooms.Get(room)->instances[0].creation_code = c.instance_code;
    game->res.rooms.Get(room)->creation_code = c.room_code;
    game->errors.Reset();
    ASSERT_TRUE(StartGameWorld(*game));
    // Searching backwards from position 0 can match at the very beginning and nowhere else, so
    // this is a prefix test. The details that follow the first line are left open.
    EXPECT_EQ(game->errors->error_last.rfind(c.error, 0), 0u) << game->errors->error_last;
    // Both events ran despite the error. The trace holds a single "cs" in each case because game
    // start discards the globals.
    EXPECT_EQ(Left(), "cs");
    EXPECT_EQ(world.RoomRequest(), kRoomRequestNone);
    EndGameWorld(*game);
  }
}

TEST_F(LoopTest, RoomFunctionsFollowTheRoomOrder) {
  AddRoom("a");
  AddRoom("b");
  AddRoom("c");
  // The playing order is c, a, b, so the neighbours differ from index plus or minus one: after
  // room 2 comes room 0, and room 1 is the last. Unknown rooms and the ends of the order give -1.
  game->res.room_order = {2, 0, 1};
  game->res.library_init_code = {};
  ASSERT_TRUE(Prepare());
  ASSERT_TRUE(StartGameWorld(*game));
  EXPECT_EQ(LoopOf(*game).room, 2);
  struct Case { const char* code; double value; } cases[] = {
      {"return room_next(2)", 0}, {"return room_previous(2)", -1}, {"return room_next(1)", -1},
      {"return room_previous(1)", 0}, {"return room_next(7)", -1}, {"return room_first", 2},
      {"return room_last", 1}, {"return room", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.code), c.value) << c.code;
  Run("room_goto_next()");
  EXPECT_EQ(world.RoomRequest(), 0);
  // The request becomes 2, the room still being played, so the earlier room_goto_next() was merely
  // recorded. Each new request replaces the one before it.
  Run("room_restart()");
  EXPECT_EQ(world.RoomRequest(), 2);
  Run("game_restart()");
  EXPECT_EQ(world.RoomRequest(), kRoomRequestRestart);
  Run("game_end()");
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEnd);
}

TEST_F(LoopTest, LeavingTheRoomOrderIsFatal) {
  AddRoom("only");
  ASSERT_TRUE(Prepare());
  // With one room both neighbours are missing. Assigning to the room variable fails with the same
  // message as room_goto, so the two share their check.
  struct Case { const char* code; const char* message; } cases[] = {
      {"room_goto_previous()", "Moving to previous room before the first room."},
      {"room_goto_next()", "Moving to next room after the last room."},
      {"room_goto(3)", "Unexisting room number: 3"},
      {"room = -1", "Unexisting room number: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    game->errors.Reset();
    ASSERT_TRUE(StartGameWorld(*game));
    Run(c.code);
    EXPECT_EQ(world.RoomRequest(), kRoomRequestEndAfterError);
    EXPECT_NE(game->errors->error_last.find(c.message), std::string::npos) << game->errors->error_last;
    EndGameWorld(*game);
  }
}

TEST_F(LoopTest, RoomVariablesReachTheCurrentRoom) {
  const int room = AddRoom("rm", {}, 40);
  game->res.rooms.Get(room)->width = 320;
  game->res.rooms.Get(room)->caption = "Start";
  ASSERT_TRUE(Prepare());
  ASSERT_TRUE(StartGameWorld(*game));
  EXPECT_EQ(Number("return room_width"), 320);
  EXPECT_EQ(Text("return room_caption"), "Start");
  Run("room_caption = 'Next'; background_x[9] = 5; view_xview[3] = 7.6; background_visible[2] = 0.6");
  // Scripts write to this live copy and not to the loaded record, which is why the record's
  // caption is still "Start" below.
  const CRoom& live = CurrentRoom(*game).data;
  EXPECT_EQ(live.caption, "Next");
  // Index 9 falls back to element 0 instead of failing, so the 5 lands in the first layer. In the
  // same run 7.6 is rounded to 8 and 0.6 counts as true.
  EXPECT_EQ(live.backgrounds[0].x, 5);  // an index outside 0..7 means 0
  EXPECT_EQ(live.views[3].view_x, 8);
  EXPECT_TRUE(live.backgrounds[2].visible);
  EXPECT_EQ(game->res.rooms.Get(room)->caption, "Start");  // the record stays as loaded

  // A refused speed is reported and the old value of 40 stays in force.
  Run("room_speed = 0");
  EXPECT_EQ(Number("return room_speed"), 40);
  EXPECT_NE(game->errors->error_last.find("Trying to set the room speed to a value <= 0."), std::string::npos);
  Run("room_speed = 12");
  EXPECT_EQ(Number("return room_speed"), 12);
}

TEST_F(LoopTest, SpecialKeysAreConsumedAndCallTheirOwners) {
  AddRoom("rm");
  game->header.game_id = 77;
  std::vector<std::string> calls;
  LoopHooks& hooks = LoopOf(*game).hooks;
  hooks.save_game = [&](GameContext&, const std::string& f) { calls.push_back("save " + f); };
  hooks.load_game = [&](GameContext&, const std::string& f) { calls.push_back("load " + f); };
  hooks.save_screenshot = [&](GameContext&, const std::string& f) { calls.push_back("shot " + f); };
  hooks.toggle_full_screen = [&](GameContext&) { calls.push_back("full"); };
  ASSERT_TRUE(Prepare());
  ASSERT_TRUE(StartGameWorld(*game));
  // These are the key codes of F5, F6, F9 and F4, followed by the letter A, which has no special
  // meaning. Writing keyboard_lastkey takes the place of a real key press.
  for (int key : {116, 117, 120, 115, 65}) {
    Run("keyboard_lastkey = " + std::to_string(key));
    HandleSpecialKeys(*game);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"save _save77.sav", "load _save77.sav", "shot screenshot100.png",
                                             "full"}));
  EXPECT_EQ(Number("return keyboard_lastkey"), 65);  // not special: left alone
  game->settings.EscEndsGame = false;
  Run("keyboard_lastkey = 27");
  HandleSpecialKeys(*game);
  EXPECT_EQ(world.RoomRequest(), kRoomRequestNone);
  game->settings.EscEndsGame = true;
  // The key is not set again here. With the setting off the first call left 27 in place, so this
  // second call still finds it, and now consumes it.
  HandleSpecialKeys(*game);
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEnd);
  EXPECT_EQ(Number("return keyboard_lastkey"), 0);
}

TEST_F(LoopTest, TheCloseButtonIsEscOrItsOwnEvent) {
  const int obj = AddObject("obj");
  On(obj, kOther, 30, {T('x')});
  AddRoom("rm", {Placed(obj, 100001), Placed(obj, 100002)});
  ASSERT_TRUE(Prepare());
  ASSERT_TRUE(StartGameWorld(*game));
  // While the close button counts as Esc, pressing it just stores key 27 and the object's event
  // does not run. With the setting off the event runs once for each of the two instances, hence
  // "xx".
  PressCloseButton(*game);
  EXPECT_EQ(Number("return keyboard_lastkey"), 27);
  EXPECT_EQ(Left(), "");
  game->settings.CloseAsEsc = false;
  PressCloseButton(*game);
  EXPECT_EQ(Left(), "xx");
}

TEST_F(LoopTest, AFaultAbandonsOnlyTheRestOfItsPass) {
  const int obj = AddObject("obj");
  On(obj, kEventStep, 1, {T('b')});
  On(obj, kEventStep, 0, {T('s')});
  AddRoom("rm", {Placed(obj, 100001)});
  int pass = 0;
  // This hook runs between the begin step and step events, so throwing on the second pass leaves
  // that pass with its b but no s.
  LoopOf(*game).hooks.keyboard_events = [&](GameContext&) {
    if (++pass == 2) throw std::runtime_error("fault");
  };
  Play(3);
  EXPECT_EQ(Left(), "bsbbs");
  // Three passes were played but the abandoned one is not counted as a step. The limit given to
  // Play() therefore counts passes, not finished steps.
  EXPECT_EQ(LoopOf(*game).step_count, 2);
}

TEST_F(LoopTest, APausedGameStepsOnceAtATimeAndStops) {
  const int obj = AddObject("obj");
  // The comparison is true once the trace holds two letters, that is on the first StepOnce() after
  // the paused pass.
  On(obj, kEventStep, 0, {T('s'), Code("if (global.trace == 'ss') game_restart()")});
  On(obj, kOther, 3, {T('E')});
  AddRoom("rm", {Placed(obj, 100001)});
  // The hook pauses at the end of the first pass, so RunGame returns long before its limit of ten
  // and leaves the game running.
  LoopOf(*game).hooks.end_step_input = [](GameContext& g) { PauseGame(g); };
  Play(10);
  EXPECT_TRUE(LoopOf(*game).running);  // paused after the first pass, not ended
  EXPECT_EQ(Left(), "s");
  StepOnce(*game);  // its request restarts the game: game end, then a fresh start
  EXPECT_EQ(Left(), "");
  StepOnce(*game);
  EXPECT_EQ(Left(), "s");
  StopGame(*game);
  EXPECT_EQ(Left(), "sE");
  EXPECT_FALSE(LoopOf(*game).running);
  StepOnce(*game);  // no game: nothing happens
  EXPECT_EQ(Left(), "sE");
}

TEST_F(LoopTest, AnInstanceWithoutTheAlarmEventKeepsItsAlarm) {
  const int with = AddObject("with");
  On(with, kEventAlarm, 0, {T('a')});
  const int without = AddObject("without");
  // Creation code sets the alarms before the first step, so the three steps below count from 2.
  // Alarm 1 is set on an object that handles alarm 0 alone, to show that the rule applies to each
  // alarm separately.
  AddRoom("rm", {Placed(with, 100001, "alarm[0] = 2; alarm[1] = 1"), Placed(without, 100002, "alarm[0] = 2")});
  ASSERT_TRUE(Prepare());
  ASSERT_TRUE(StartGameWorld(*game));
  for (int i = 0; i < 3; ++i) RunStep(*game);
  EXPECT_EQ(Left(), "a");  // 2, 1, fires at 0, then -1
  EXPECT_EQ(world.FindInstance(100001)->alarm[0], -1);
  EXPECT_EQ(world.FindInstance(100001)->alarm[1], 1);  // no alarm 1 event: it does not count
  EXPECT_EQ(world.FindInstance(100002)->alarm[0], 2);
}

}  // namespace
}  // namespace ludora::test
