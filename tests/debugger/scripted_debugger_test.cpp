// The debugger driven through its scripted interface: run control with the
// step counter, watches, executed code, the information windows, speed,
// restart and stop, the messages of show_debug_message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/info_texts.h"
#include "debugger_fixture.h"
#include "support/test_support.h"
#include "world/event_codes.h"

namespace ludora::test {
namespace {

// Two counters with fixed ids stand in the one room, so commands can name them as (100001) and
// (100002). Their n starts at 0 and gains 1 a step, so it reads as the number of steps played. The
// game start and game end events leave S and E in the trace. The expected texts below depend on
// these ids, positions and start values.
class ScriptedDebugger : public DebuggerTest {
 protected:
  ScriptedDebugger() {
    counter = AddObject("obj_counter");
    On(counter, kEventCreate, 0, {Code("n = 0; label = 'c'")});
    On(counter, kEventStep, 0, {Code("n += 1")});
    On(counter, kEventOther, 2, {T('S')});
    On(counter, kEventOther, 3, {T('E')});
    AddRoom("rm", {Placed(counter, 100001, 10, 20), Placed(counter, 100002, 30, 40)});
  }
  int counter = -1;
};

// The expected step numbers add up: the first pause lands at step 1, step makes it 2, and step 2
// prints 3 and 4, which is why the watch reads 4. After run 3 the next command is taken only when
// three more steps have passed, so the last pause reports step 7. A pause while already paused is
// refused and changes nothing.
TEST_F(ScriptedDebugger, PauseStepAndRunFollowTheStepCounter) {
  const std::string out = Debug({"pause", "status", "pause", "step", "step 2", "watch add (100001).n", "watches",
                                 "run 3", "pause", "stop"});
  EXPECT_EQ(out,
            "> pause\npaused at step 1\n"
            "> status\n0 fps | 2 inst | mouse id: \n"
            "> pause\npause: not enabled\n"
            "> step\nstep 2\n"
            "> step 2\nstep 3\nstep 4\n"
            "> watch add (100001).n\n"
            "> watches\nExpression\tValue\n(100001).n\t4\n\t\n"
            "> run 3\nrunning\n"
            "> pause\npaused at step 7\n"
            "> stop\nstopped\n");
  EXPECT_FALSE(LoopOf(*game).running);
  // Stopping from the debugger still runs the game end event of both instances before the loop is
  // left.
  EXPECT_EQ(Trace(), "SSEE");  // each instance's game start and end
}

TEST_F(ScriptedDebugger, RunControlIsEnabledByTheLoopsState) {
  const std::string out = Debug({"actions", "pause", "actions", "stop"});
  // The echo of the pause command divides the output: the first list of actions was printed while
  // the game ran, the second while it was paused. The action lines hold the word pause too, but
  // not after a "> ", so the search finds the echo.
  const size_t paused = out.find("> pause");
  ASSERT_NE(paused, std::string::npos);
  const std::string running = out.substr(0, paused), waiting = out.substr(paused);
  // An action's line gives its command name, state, menu caption, hint and shortcut, divided by
  // tabs. Run and step need a paused game and pause needs a running one.
  EXPECT_NE(running.find("run\tdisabled\t&Run\tRun or resume the game\tCtrl+Alt+R\n"), std::string::npos) << out;
  EXPECT_NE(running.find("pause\tenabled\t&Pause\tPause the game\tCtrl+Alt+P\n"), std::string::npos);
  EXPECT_NE(running.find("step\tdisabled\t"), std::string::npos);
  EXPECT_NE(waiting.find("run\tenabled\t"), std::string::npos);
  EXPECT_NE(waiting.find("pause\tdisabled\t"), std::string::npos);
  EXPECT_NE(waiting.find("step\tenabled\t&Step\tTake a single step\tCtrl+Alt+S\n"), std::string::npos);
  EXPECT_NE(waiting.find("stop\tenabled\tStop\tEnds the game\tAlt+F4\n"), std::string::npos);
  EXPECT_NE(waiting.find("watch-add\tenabled\t&Add\tAdd an expression to watch\tCtrl+A\n"), std::string::npos);
}

TEST_F(ScriptedDebugger, AtTheEndOfTheCommandsAPausedGameRunsOn) {
  // Nothing is left to resume the game after the pause, so running out of commands has to do it,
  // or the loop would wait for good. The limit of 5 passes then ends the run, which the step count
  // confirms.
  EXPECT_EQ(Debug({"pause"}, 5), "> pause\npaused at step 1\n");
  EXPECT_EQ(LoopOf(*game).step_count, 5);
  EXPECT_FALSE(LoopOf(*game).running);
}

// Six watches are added, so row 7 is the empty last row: deleting it does nothing, and changing it
// appends 2*2. Deleting row 1 then moves 1/2 up into its place, where the next change turns it
// into label. A bare label reads 0 and not 'c', because a watch does not run on a counter. An
// expression that fails to compile keeps its row and shows the error as its value.
TEST_F(ScriptedDebugger, WatchesShowTheValueTextAndTheGridKeepsItsEmptyRow) {
  const std::string out = Debug({"pause", "watch add 3", "watch add 1/2", "watch add 1/8", "watch add 1/3",
                                 "watch add 'abc'", "watch add 1 +", "watches", "watch delete 7", "watch change 7 2*2",
                                 "watch delete 1", "watch change 1 label", "watches", "watch clear", "watches",
                                 "stop"});
  EXPECT_EQ(out,
            "> pause\npaused at step 1\n"
            "> watch add 3\n> watch add 1/2\n> watch add 1/8\n> watch add 1/3\n> watch add 'abc'\n> watch add 1 +\n"
            "> watches\nExpression\tValue\n3\t3\n1/2\t0.50\n1/8\t0.1250\n1/3\t0.3333333333\n'abc'\tabc\n"
            "1 +\tCOMPILE ERROR\n\t\n"
            "> watch delete 7\n> watch change 7 2*2\n> watch delete 1\n> watch change 1 label\n"
            "> watches\nExpression\tValue\nlabel\t0\n1/8\t0.1250\n1/3\t0.3333333333\n'abc'\tabc\n"
            "1 +\tCOMPILE ERROR\n2*2\t4\n\t\n"
            "> watch clear\n> watches\nExpression\tValue\n\t\n"
            "> stop\nstopped\n");
}

// Assigning the bare name x touches only the temporary instance, so the watch on x still reads 0,
// while the global and the other instance's n keep their new values. Code that fails to compile
// changes none of them.
TEST_F(ScriptedDebugger, ExecutedCodeRunsOnATemporaryInstanceAndChangesTheGame) {
  const std::string out = Debug({"pause", "execute global.v = 41 + 1; (100002).n = 99; x = 5",
                                 "watch add global.v", "watch add (100002).n", "watch add x", "watches",
                                 "execute global.v = ", "watches", "stop"});
  EXPECT_EQ(out,
            "> pause\npaused at step 1\n"
            "> execute global.v = 41 + 1; (100002).n = 99; x = 5\n"
            "> watch add global.v\n> watch add (100002).n\n> watch add x\n"
            "> watches\nExpression\tValue\nglobal.v\t42\n(100002).n\t99\nx\t0\n\t\n"
            "> execute global.v =\nCOMPILE ERROR\n"
            "> watches\nExpression\tValue\nglobal.v\t42\n(100002).n\t99\nx\t0\n\t\n"
            "> stop\nstopped\n");
  // The last code is remembered even when it did not compile, and without the trailing space it
  // was given.
  EXPECT_EQ(DebuggerOf(*game).last_code, "global.v =");
}

TEST_F(ScriptedDebugger, InformationWindowsListGlobalsLocalsAndInstances) {
  // Locals takes either an instance id or an object name. Only one step has been played, so n is 1
  // in the lists.
  const std::string out = Debug({"pause", "execute global.zz = 'hi'", "globals", "locals 100002", "locals obj_counter",
                                 "locals 12", "instances", "stop"});
  const std::string separator = std::string(32, '_') + "\n";
  // The game's values, in their groups, then the global variables in order.
  const std::string globals = out.substr(out.find("> globals\n") + 10, out.find("> locals 100002") - out.find("> globals\n") - 10);
  // The name with its colon fills 20 columns, so 21 characters reach just past the first digit of
  // the value.
  EXPECT_EQ(globals.substr(0, 21), "mouse_x:            0");
  EXPECT_NE(globals.find("keyboard_string:    \n" + separator + "score:              0\n"), std::string::npos) << globals;
  EXPECT_NE(globals.find("room_speed:         30\n"), std::string::npos);
  EXPECT_NE(globals.find("error_last:         \n" + separator + "trace:              SS\nzz:                 hi\n"),
            std::string::npos)
      << globals;

  EXPECT_NE(out.find("> locals 100002\nLocal Variables for 100002\nx:                  30\ny:                  40\n"),
            std::string::npos)
      << out;
  // An instance's own variables follow its built-in ones after a separator, in the order the
  // create event assigned them.
  EXPECT_NE(out.find("path_scale:         1\n" + separator + "n:                  1\nlabel:              c\n"),
            std::string::npos);
  // An object name picks one instance: x is 10, so it is the first one placed, 100001.
  EXPECT_NE(out.find("> locals obj_counter\nLocal Variables for obj_counter\nx:                  10\n"), std::string::npos);
  EXPECT_NE(out.find("> locals 12\nLocal Variables for 12\nNO SUCH INSTANCE EXISTS\n"), std::string::npos);
  // The rule is 36 characters wide, as are the rows: 6 for the id, then twice a space and a column
  // of 14.
  EXPECT_NE(out.find("> instances\n   Id     Object Name    Sprite Name\n" + std::string(36, '_') +
                     "\n100001    obj_counter    <undefined>\n100002    obj_counter    <undefined>\n"),
            std::string::npos)
      << out;
}

// The reply gives the speed in force after the command, not the one asked for. Zero, negative
// numbers, words and fractions leave it at 30, and 2.5 is refused rather than rounded.
TEST_F(ScriptedDebugger, SetSpeedTakesWholeNumbersOfAtLeastOne) {
  const std::string out = Debug({"pause", "speed 0", "speed -5", "speed fast", "speed 2.5", "speed 60", "stop"});
  EXPECT_EQ(out,
            "> pause\npaused at step 1\n"
            "> speed 0\nroom_speed 30\n> speed -5\nroom_speed 30\n> speed fast\nroom_speed 30\n"
            "> speed 2.5\nroom_speed 30\n> speed 60\nroom_speed 60\n"
            "> stop\nstopped\n");
}

// Both pauses after a restart report step 1, so the step counter begins again. The second restart
// is given while paused, yet the pause after it is accepted, which shows that the new game starts
// out running.
TEST_F(ScriptedDebugger, RestartStartsTheGameAfreshRunningOrPaused) {
  const std::string out = Debug({"run 2", "restart", "pause", "restart", "pause", "stop"});
  EXPECT_EQ(out,
            "> run 2\nrunning\n"
            "> restart\nrestarting\n"
            "> pause\npaused at step 1\n"
            "> restart\nrestarting\n"
            "> pause\npaused at step 1\n"
            "> stop\nstopped\n");
}

TEST_F(ScriptedDebugger, ShowDebugMessageFillsTheMessagesWindow) {
  const std::string out = Debug({"pause", "execute show_debug_message(1.5); show_debug_message('hi')", "messages",
                                 "stop"});
  // A real is written as in the watch grid, 1.5 as 1.50, and a blank line follows each message.
  EXPECT_NE(out.find("> messages\n1.50\n\nhi\n\n> stop"), std::string::npos) << out;
}

TEST_F(ScriptedDebugger, TimingsAndBytecodeOnRequest) {
  AddScript("scr_twice", "return argument0 * 2");
  const std::string out = Debug({"run 3", "timings", "dump script scr_twice", "dump event obj_counter 3 0",
                                 "dump script nothing", "stop"});
  const size_t timings = out.find("> timings\n");
  ASSERT_NE(timings, std::string::npos);
  // Only the object's name and the start of the line are compared, since the measured times differ
  // from run to run.
  EXPECT_NE(out.find("obj_counter / ", timings), std::string::npos) << out;
  EXPECT_LT(out.find("> dump script scr_twice\n"), out.find("> dump event"));
  // An event is named by its object, event number and sub-event number, and its dump marks where
  // each action begins. An unknown name gives a message instead of a listing.
  EXPECT_NE(out.find("> dump event obj_counter 3 0\n; action 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("> dump script nothing\ndump: no such code\n"), std::string::npos);
}

// Saving ends each line with CR LF, but a file with bare LF loads as well. Loading appends to the
// list: the first load fills the cleared grid with two rows and the second adds two more. A file
// that cannot be read is reported by its path.
TEST_F(ScriptedDebugger, WatchListsRoundTripThroughTheirFile) {
  ScratchDir dir("debugger_watches");
  const std::string file = (dir / "watches.txt").string();
  WriteFileText(dir / "lf.txt", "1/2\nlabel\n");
  const std::string out = Debug({"pause", "watch add 1 + 1", "watch add (100001).label", "watch save " + file,
                                 "watch clear", "watch load " + file, "watch load " + (dir / "lf.txt").string(),
                                 "watches", "watch load " + (dir / "missing.txt").string(), "stop"});
  EXPECT_EQ(ReadFileText(file), "1 + 1\r\n(100001).label\r\n");
  EXPECT_NE(out.find("> watches\nExpression\tValue\n1 + 1\t2\n(100001).label\tc\n1/2\t0.50\nlabel\t0\n\t\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("watch load: cannot read " + (dir / "missing.txt").string() + "\n"), std::string::npos);
}

TEST_F(DebuggerTest, WithoutDebugModeEveryEntryDoesNothing) {
  game->header.debug_mode = false;
  Run("show_debug_message(1.5)");
  DebugMessage(*game, "x");
  ShowInfoWindow(*game, DebugAction::kShowMessages);
  EXPECT_EQ(ShowLocalWindow(*game, "1"), nullptr);
  EXPECT_FALSE(SetDebugSpeed(*game, "60"));
  EXPECT_FALSE(DebuggerEnabled(*game));
  // Holds whether the debugger's state was never made or was made without a messages window.
  EXPECT_FALSE(game->debugger.Exists() && DebuggerOf(*game).messages.has_value());
}

TEST_F(DebuggerTest, LocalWindowsReuseHiddenSlotsUpToAHundred) {
  EnableDebugger(*game);
  std::vector<LocalWindow>& locals = DebuggerOf(*game).locals;
  // The texts "0" to "99" are numbers, so slot i is opened for instance id i; the checks on slots
  // 40 and 7 below build on that.
  for (int i = 0; i < kMaxLocalWindows; ++i) ASSERT_NE(ShowLocalWindow(*game, std::to_string(i)), nullptr);
  EXPECT_EQ(ShowLocalWindow(*game, "one too many"), nullptr);
  // Hiding a window frees its slot for the next request. The slot keeps its place in the list but
  // must lose all that it held: id 40 becomes -1, because obj_x is a name and not a number.
  locals[40].visible = false;
  LocalWindow* slot = ShowLocalWindow(*game, "obj_x");
  EXPECT_EQ(slot, &locals[40]);
  EXPECT_EQ(slot->instance_id, -1);
  EXPECT_EQ(slot->object_name, "obj_x");
  EXPECT_EQ(slot->caption, "Local Variables for obj_x");
  EXPECT_EQ(slot->text, kNoSuchInstanceText);
  EXPECT_EQ(locals[7].instance_id, 7);
  EXPECT_EQ(locals[7].object_name, kNoObjectName);
}

}  // namespace
}  // namespace ludora::test
