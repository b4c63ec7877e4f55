// Actions: their control structure, targets, arguments and preparation.
#include "world/world_fixture.h"

namespace ludora::test {
namespace {

// Builds on the fixture's game and world. TraceOf can run many times in one test: it adds another
// object, prepares the game again and starts from an empty trace.
class Actions : public WorldTest {
 protected:
  // Runs `actions` as the step event of a fresh instance of obj_runner.
  std::string TraceOf(std::vector<CAction> actions) {
    // The count makes a new name per call: with four objects present it is obj_runner4.
    const int object = AddObject("obj_runner" + std::to_string(game->res.objects.Count()));
    On(object, kEventStep, 0, std::move(actions));
    EXPECT_TRUE(Prepare());
    ClearTrace();
    CInstance& inst = Make(object);
    PerformEvent(*game, &inst, &inst, kEventStep, 0);
    return Trace();
  }
};

TEST_F(Actions, ControlStructure) {
  // T appends its letter to the trace, so the expected string shows which statements ran and how
  // often. A repeat of 2.5 becomes 2, giving AAC. A skip covers one statement, where a block
  // counts as one and a question brings its own statement along: after Ask 0, both Ask 1 and A go,
  // and B is next.
  struct Case {
    const char* name;
    std::vector<CAction> actions;
    const char* trace;
  } cases[] = {
      {"false question runs the else", {Ask("0"), T('A'), Else(), T('B')}, "B"},
      {"true question runs the block, skips the else", {Ask("1"), Begin(), T('A'), T('B'), End(), Else(), T('C')}, "AB"},
      {"not inverts", {Ask("1", true), T('A'), T('B')}, "B"},
      {"string answers count as 0", {Ask("'yes'"), T('A'), T('B')}, "B"},
      {"repeat runs a block", {Repeat("3"), Begin(), T('A'), End(), T('C')}, "AAAC"},
      {"repeat count is rounded", {Repeat("2.5"), T('A'), T('C')}, "AAC"},
      {"repeat 0 skips a whole block", {Repeat("0"), Begin(), T('A'), End(), T('C')}, "C"},
      {"negative repeat skips one statement", {Repeat("-2"), T('A'), T('B')}, "B"},
      {"exit in a repeated block ends the event", {Repeat("2"), Begin(), T('A'), Exit(), End(), T('B')}, "A"},
      {"an else after a non-question does nothing", {T('A'), Else(), T('B')}, "AB"},
      {"nested blocks are skipped whole",
       {Ask("0"), Begin(), T('A'), Begin(), T('B'), End(), T('C'), End(), T('D')},
       "D"},
      {"a skipped question takes its statement along", {Ask("0"), Ask("1"), T('A'), T('B')}, "B"},
      {"exit at the top", {T('A'), Exit(), T('B')}, "A"},
  };
  for (Case& c : cases) EXPECT_EQ(TraceOf(std::move(c.actions)), c.trace) << c.name;
}

TEST_F(Actions, AppliedToObjectsOtherAndEmptyFamilies) {
  const int obj_a = AddObject("obj_a");
  const int obj_b = AddObject("obj_b", obj_a);
  const int obj_none = AddObject("obj_none");
  const int runner = AddObject("obj_runner");
  // The parts of 12Y|so in order: the ids 100001 and 100002 less 100000 give 12, obj_b's instance
  // being reached through its parent. The question over no instances is true, so Y runs. x > 5
  // holds for x = 10 but not for x = 1, so N is skipped. The last action runs in the other
  // instance, where other.tag is the caller's s and tag its own o.
  On(runner, kEventStep, 0,
     {
         AppliedTo(Code("global.trace += string(id - 100000)"), obj_a),  // every instance of the family
         AppliedTo(Ask("0"), obj_none),  // no instances: true
         T('Y'),
         AppliedTo(Ask("x > 5"), obj_a),  // true only when true for every one
         T('N'),
         AppliedTo(Code("global.trace += '|' + string(other.tag) + string(tag)"), kOther),
     });
  ASSERT_TRUE(Prepare());
  ClearTrace();
  CInstance& a = Make(obj_a, 10);  // id 100001
  Make(obj_b, 1);                   // id 100002
  world.Mark(Make(obj_a, 20));      // marked: skipped
  CInstance& self = Make(runner);
  CInstance& other = Make(runner);
  self.variables.Set(game->script->variable_names.IdOf("tag"), 0, RValue(std::string_view("s")));
  other.variables.Set(game->script->variable_names.IdOf("tag"), 0, RValue(std::string_view("o")));
  PerformEvent(*game, &self, &other, kEventStep, 0);
  // The other instance acts with the caller as its other.
  EXPECT_EQ(Trace(), "12Y|so");
  (void)a;
}

TEST_F(Actions, ApplyToDoesNotVisitInstancesCreatedMeanwhile) {
  const int obj_a = AddObject("obj_a");
  const int runner = AddObject("obj_runner");
  // A run creates one more obj_a. With the instances gathered beforehand, two runs leave four
  // alive; visiting the new ones too would not end.
  On(runner, kEventStep, 0, {AppliedTo(Code("instance_create(0, 0, obj_a); global.trace += 'x'"), obj_a)});
  ASSERT_TRUE(Prepare());
  ClearTrace();
  Make(obj_a);
  Make(obj_a);
  CInstance& self = Make(runner);
  PerformEvent(*game, &self, &self, kEventStep, 0);
  EXPECT_EQ(Trace(), "xx");
  EXPECT_EQ(world.CountAlive(obj_a), 4);
}

TEST_F(Actions, ArgumentsArePreparedByKind) {
  AddScript("scr_log", "global.trace += string(argument0) + '/' + string(argument1) + '/' + string(argument_relative) + ' '");
  const int runner = AddObject("obj_runner");
  // The pairs are a kind and its text. With x = 4, kind 0 evaluates to 5 and kind 1 stays the text
  // x + 1; the last number logged is 1 for the relative call and 0 for the ignored one.
  CAction relative = Call("scr_log", {{0, "x + 1"}, {1, "x + 1"}});
  relative.may_be_relative = true;
  relative.relative = true;
  CAction ignored = relative;  // relative without may-be-relative is false
  ignored.may_be_relative = false;
  On(runner, kEventStep, 0,
     {
         Call("scr_log", {{2, "'abc'"}, {2, "abc"}}),  // kind 2: an expression only when quoted
         Call("scr_log", {{15, "1 + 2"}, {0, "1 + 2"}}),  // kind 15 is text, kind 0 an expression
         relative,
         ignored,
     });
  ASSERT_TRUE(Prepare());
  ClearTrace();
  CInstance& self = Make(runner, 4);
  PerformEvent(*game, &self, &self, kEventStep, 0);
  EXPECT_EQ(Trace(), "abc/abc/0 1 + 2/3/0 5/x + 1/1 5/x + 1/0 ");
}

TEST_F(Actions, SetVariableAndCodeActionsBecomeCode) {
  const int runner = AddObject("obj_runner");
  CAction set = OfKind(kActionSetVariable);
  set.execution_type = kExecuteCode;
  set.argument_count = 2;
  set.argument_kinds = {1, 0};
  set.argument_texts = {"x", "5"};
  // The same assignment made relative: x goes from 5 to 10.
  CAction add = set;
  add.relative = true;
  // A code action with arguments sees them as argument0..; the caller's
  // arguments come back afterwards.
  CAction with_args;
  with_args.execution_type = kExecuteCode;
  with_args.code = "global.trace += string(argument0) + string(argument1)";
  with_args.argument_count = 1;
  with_args.argument_kinds = {0};
  with_args.argument_texts = {"x * 2"};
  On(runner, kEventStep, 0, {set, add, with_args});
  ASSERT_TRUE(Prepare());
  ClearTrace();
  CInstance& self = Make(runner);
  // with_args passes one argument, so slot 0 becomes 10 * 2 = 20 during the action while slot 1
  // keeps this value: the trace is 20kept. Slot 0 reads 0 again afterwards.
  game->script->WriteArgument(1, RValue(std::string_view("kept")));
  PerformEvent(*game, &self, &self, kEventStep, 0);
  EXPECT_EQ(self.x, 10);
  EXPECT_EQ(Trace(), "20kept");
  EXPECT_EQ(game->script->ReadArgument(0).Real(), 0);
}

TEST_F(Actions, CompilationErrorsStopThePreparation) {
  struct Case {
    CAction action;
    const char* start;
  } cases[] = {
      {Code("x = "), "COMPILATION ERROR in code action\r"},
      {Call("sqrt", {{0, "1"}, {0, "2 +"}}), "COMPILATION ERROR in argument 1\r"},
  };
  for (Case& c : cases) {
    // A fatal error leaves a room request behind, so a case gets its own game. The swap makes
    // `game` the new one, and the old one lives on in `fresh` to the end of the iteration.
    auto fresh = std::make_unique<GameContext>();
    std::swap(game, fresh);
    game->settings.DisplayErrors = false;
    WireGame(*game);
    const int runner = AddObject("obj_runner");
    On(runner, kEventStep, 0, {T('A'), c.action});
    EXPECT_FALSE(Prepare()) << c.start;
    // rfind from position 0 tests for a prefix. Arguments count from 0, so the broken second one,
    // 2 +, is argument 1.
    EXPECT_EQ(game->errors->error_last.rfind(c.start, 0), 0u) << game->errors->error_last;
    EXPECT_EQ(WorldOf(*game).RoomRequest(), kRoomRequestEndAfterError);  // fatal
  }
}

TEST_F(Actions, UnresolvedFunctionsDoNothingAndQuestionsCallFunctions) {
  const int runner = AddObject("obj_runner");
  CAction missing = Call("no_such_function", {{0, "1"}});
  // abs(0) is 0, hence false, and the else gives B; abs(1) is true and gives A with the else
  // skipped. The unresolved call before it leaves both outcomes alone.
  CAction is_small = Call("abs", {{0, "x"}});
  is_small.is_question = true;
  On(runner, kEventStep, 0, {missing, is_small, T('A'), Else(), T('B')});
  ASSERT_TRUE(Prepare());
  ClearTrace();
  CInstance& zero = Make(runner, 0);
  PerformEvent(*game, &zero, &zero, kEventStep, 0);
  CInstance& one = Make(runner, 1);
  PerformEvent(*game, &one, &one, kEventStep, 0);
  EXPECT_EQ(Trace(), "BA");
}

TEST_F(Actions, ARoomRequestStopsTheEvent) {
  const int runner = AddObject("obj_runner");
  game->settings.AbortOnErrors = true;  // the error below becomes fatal and asks to end the game
  // B stays out because the room request made by the error ends the event before the next action
  // starts.
  On(runner, kEventStep, 0, {T('A'), Code("x = undefined_variable"), T('B')});
  ASSERT_TRUE(Prepare());
  ClearTrace();
  CInstance& self = Make(runner);
  PerformEvent(*game, &self, &self, kEventStep, 0);
  EXPECT_EQ(world.RoomRequest(), kRoomRequestEndAfterError);
  world.SetRoomRequest(kRoomRequestNone);
  EXPECT_EQ(Trace(), "A");
}

}  // namespace
}  // namespace ludora::test
