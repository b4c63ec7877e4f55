/*
 * Checks how names turn into indices and values: built-in functions, the functions that actions
 * call, the built-in constants and those a game defines. Tests that only need a table build or
 * read it directly; the others fill a fresh GameContext with resources and then ask for a name.
 * Positions are compared with literal numbers, so the order in which entries are added is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "script/constants.h"
#include "script/functions.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Gives the entries a handler to point at; these tests look entries up and do not call them.
void Nothing(BuiltinCall&, RValue&) {}

TEST(FunctionTableTest, IndicesFollowRegistrationAndTheFirstNameWins) {
  const BuiltinFunction first[] = {{"alpha", 2, Nothing}, {"beta", kAnyArgumentCount, Nothing}};
  // The second family continues the numbering at 2, so this alpha takes index 2 and gamma 3. The
  // duplicate still counts towards the 4 entries, but Find stops at index 0.
  const BuiltinFunction second[] = {{"alpha", 0, Nothing}, {"gamma", 1, Nothing}};
  const BuiltinFamily families[] = {first, second};
  const FunctionTable table(families);
  EXPECT_EQ(table.Count(), 4);
  EXPECT_EQ(table.Find("alpha"), 0);
  EXPECT_EQ(table.Find("gamma"), 3);
  EXPECT_EQ(table.Find("Alpha"), -1);
  EXPECT_EQ(table.ArgumentCount(0), 2);
  EXPECT_EQ(table.ArgumentCount(1), -1);
  // Valid indices are 0 to 3. The first index past the end and a negative one both give the marker
  // instead of reading outside the table.
  EXPECT_EQ(table.ArgumentCount(4), kNoFunctionArgumentCount);
  EXPECT_EQ(table.ArgumentCount(-1), kNoFunctionArgumentCount);
}

TEST(FunctionTableTest, ProcessTableHoldsTheLibraryWithUniqueNames) {
  const FunctionTable& table = Functions();
  std::map<std::string, int> seen;
  for (int i = 0; i < table.Count(); ++i) {
    EXPECT_TRUE(seen.emplace(table.At(i).name, i).second) << "registered twice: " << table.At(i).name;
    EXPECT_NE(table.At(i).handler, nullptr) << table.At(i).name;
  }
  // Built-ins and scripts share one number space, with scripts starting at kScriptFunctionBase. If
  // the table reached that base, a built-in index could be taken for a script.
  EXPECT_LT(table.Count(), kScriptFunctionBase);
  EXPECT_EQ(table.ArgumentCount(table.Find("string_copy")), 3);
  EXPECT_EQ(table.ArgumentCount(table.Find("max")), kAnyArgumentCount);
}

TEST(FunctionTableTest, ArgumentCountOfScriptsAndExtensionFunctions) {
  GameContext game;
  ExtensionFunction f;
  f.name = "ext_twice";
  f.id = 7;
  f.argument_count = 2;
  game.res.extensions.emplace_back().files.emplace_back().functions.push_back(f);
  // The game has no scripts, yet a script index answers -1, the value that also stands for any
  // number of arguments.
  EXPECT_EQ(FunctionArgumentCount(game, kScriptFunctionBase + 3), -1);
  // The extension function is matched by its id, not its position: it is the first in its file but
  // is found at base + 7.
  EXPECT_EQ(FunctionArgumentCount(game, kExtensionFunctionBase + 7), 2);
  EXPECT_EQ(FunctionArgumentCount(game, kExtensionFunctionBase + 8), kNoFunctionArgumentCount);
  EXPECT_EQ(FunctionArgumentCount(game, Functions().Count()), kNoFunctionArgumentCount);
}

TEST(FunctionTableTest, ActionFunctionsResolveLikeCallsAndReportUnknownNames) {
  GameContext game;
  game.res.scripts.Add("abs");  // a script hides the built-in of the same name
  game.res.scripts.Add("scr_move");
  CObject& object = game.res.objects.Add("obj");
  CEvent& event = object.events[0].emplace_back();
  const char* names[] = {"abs", "scr_move", "string_copy", "no_such_function", "abs"};
  for (const char* name : names) {
    CAction& a = event.actions.emplace_back();
    a.execution_type = 1;
    a.function_name = name;
  }
  // The name abs would resolve to script 0, so the -1 expected below shows that the type decides
  // and not the name.
  event.actions.back().execution_type = 2;  // code actions keep -1
  // Copied before the resolver runs, so this action gets an index only if timelines are walked as
  // well as objects.
  game.res.timelines.Add("tl").moments.emplace_back().event.actions.push_back(event.actions[2]);
  std::vector<std::string> reported;
  ResolveActionFunctions(game, [&](const std::string& m) { reported.push_back(m); });
  EXPECT_EQ(event.actions[0].function_index, kScriptFunctionBase + 0);
  EXPECT_EQ(event.actions[1].function_index, kScriptFunctionBase + 1);
  EXPECT_EQ(event.actions[2].function_index, Functions().Find("string_copy"));
  EXPECT_EQ(event.actions[3].function_index, -1);
  EXPECT_EQ(event.actions[4].function_index, -1);
  EXPECT_EQ(game.res.timelines.Get(0)->moments[0].event.actions[0].function_index, Functions().Find("string_copy"));
  // Only the unknown name is reported; the code action is left unresolved without a message.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Failed to locate action function no_such_function");
}

double ConstantOf(const GameContext& game, const char* name) {
  RValue v;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed lookup is recorded
  // and the test goes on.
  EXPECT_TRUE(ConstantValue(game, name, v)) << name;
  return v.Real();
}

TEST(ConstantsTest, BuiltinTableHoldsEveryGroupInOrder) {
  const ConstantTable& t = BuiltinConstants();
  EXPECT_EQ(t.Count(), 289);
  EXPECT_EQ(t.NameAt(0), "self");
  EXPECT_EQ(t.NameAt(t.Count() - 1), "ef_snow");
  GameContext game;
  // Some samples are the two ends of a numbered run, such as vk_f1 at 112 and vk_f12 at 123, or
  // ev_user0 at 10 and ev_user15 at 25, so a shift inside the run shows up.
  const std::map<std::string, double> expected = {
      {"c_orange", 4235519}, {"pi", 3.141592653589793}, {"cr_arrrow", -2}, {"bm_src_alpha_sat", 11},
      {"ev_user15", 25},     {"ev_user0", 10},          {"vk_f12", 123},   {"vk_f1", 112},
      {"vk_numpad9", 105},   {"ev_joystick2_button8", 43}, {"ev_joystick1_button1", 21},
      {"ty_string", 1},      {"c_silver", 12632256},    {"local", -7},     {"ev_close_button", 30},
      {"fa_archive", 32},    {"cr_size_all", -22},      {"ps_change_motion", 2}, {"ev_mouse_wheel_down", 61},
      {"vk_ralt", 165},      {"se_equalizer", 64},      {"dll_stdcall", 1}, {"ev_trigger", 11},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(ConstantOf(game, name.c_str()), value) << name;
  for (int i = 0; i < t.Count(); ++i) {
    // With position 0, rfind can match only at the start, so this picks the names that begin with
    // cr_. None of them may have the value -5.
    if (t.NameAt(i).rfind("cr_", 0) == 0) {
      EXPECT_NE(t.ValueAt(i).Real(), -5) << t.NameAt(i);
    }
  }
  RValue v;
  EXPECT_FALSE(ConstantValue(game, "C_RED", v));
}

TEST(ConstantsTest, ResourcesComeFirstInTheirFixedOrderThenTheLatestConstant) {
  GameContext game;
  game.res.sprites.Add("spr");
  // This is sprite 1 while the room of the same name is room 0, so the result tells which list was
  // searched first.
  game.res.sprites.Add("shared");
  game.res.objects.Add("o0");
  game.res.objects.Add("o1");
  game.res.objects.Add("o2");
  game.res.objects.Add("c_red");  // an object named like a constant hides it
  game.res.rooms.Add("shared");   // sprites are searched before rooms
  // The empty script keeps slot 0, which is why scr_fib is 1 below.
  game.res.scripts.AddEmpty();
  game.res.scripts.Add("scr_fib");
  CTrigger trigger;
  trigger.constant_name = "tr_hit";
  game.res.triggers.emplace_back();  // a deleted trigger
  game.res.triggers.emplace_back(trigger);
  game.script->constants.AddReal("foo", 1);
  game.script->constants.AddReal("foo", 2);
  game.script->constants.AddReal("c_blue", 5);
  EXPECT_EQ(ConstantOf(game, "c_red"), 3);
  EXPECT_EQ(ConstantOf(game, "shared"), 1);
  EXPECT_EQ(ConstantOf(game, "scr_fib"), 1);
  EXPECT_EQ(ConstantOf(game, "tr_hit"), 1);
  EXPECT_EQ(ConstantOf(game, "foo"), 2);
  EXPECT_EQ(ConstantOf(game, "c_blue"), 5);
  // No resource or game constant has this name, so the lookup falls through to the built-in table.
  EXPECT_EQ(ConstantOf(game, "c_lime"), 65280);
}

TEST(ConstantsTest, DefineGameConstantsInOrderWithTheirMessages) {
  // A stand-in for the compiler: a number, or a known constant plus 1.
  auto make_evaluator = [](GameContext& game) {
    // The evaluator holds a reference to the game, so the game must outlive it, and a call sees
    // the constants defined up to that moment.
    return [&game](std::string_view code, RValue& out) {
      const size_t plus = code.find(" + 1");
      if (plus == std::string_view::npos) {
        // std::stod would throw on empty text and ignore trailing letters, so anything but digits
        // is refused first.
        if (code.empty() || code.find_first_not_of("0123456789") != std::string_view::npos) return false;
        out = std::stod(std::string(code));
        return true;
      }
      RValue base;
      if (!ConstantValue(game, code.substr(0, plus), base)) return false;
      out = base.Real() + 1;
      return true;
    };
  };
  {
    GameContext game;
    // The name is trimmed, so A is found without its spaces. Entries are defined front to back, so
    // B can read A and becomes 1 + 1 = 2. The game's c_red hides the built-in one.
    game.res.constants = {{" A ", "1"}, {"B", "A + 1"}, {"c_red", "5"}};
    std::string message;
    ASSERT_TRUE(DefineGameConstants(game, make_evaluator(game), &message)) << message;
    EXPECT_EQ(ConstantOf(game, "A"), 1);
    EXPECT_EQ(ConstantOf(game, "B"), 2);
    EXPECT_EQ(ConstantOf(game, "c_red"), 5);
  }
  // Defining stops at the first bad entry and keeps the earlier ones: ok is defined, 1abc fails
  // and never is not reached, which leaves 1. In the first case B needs A before A exists. The
  // blank name is trimmed to nothing, so its message has just the three spaces around an empty
  // name.
  const struct {
    std::vector<GameConstant> constants;
    const char* message;
    int defined;
  } failures[] = {
      {{{"B", "A + 1"}, {"A", "1"}}, "Value for constant B  is not valid.", 0},
      {{{"ok", "1"}, {"1abc", "2"}, {"never", "3"}}, "Constant name 1abc  is not valid.", 1},
      {{{"  ", "1"}}, "Constant name   is not valid.", 0},
      {{{"a-b", "1"}}, "Constant name a-b  is not valid.", 0},
  };
  for (const auto& f : failures) {
    GameContext game;
    game.res.constants = f.constants;
    std::string message;
    EXPECT_FALSE(DefineGameConstants(game, make_evaluator(game), &message));
    EXPECT_EQ(message, f.message);
    EXPECT_EQ(game.script->constants.Count(), f.defined);
  }
}

TEST(ConstantsTest, IdentifierRule) {
  for (const char* ok : {"a", "_", "_x1", "Abc_9"}) EXPECT_TRUE(IsValidIdentifier(ok)) << ok;
  // A digit may not come first, and a letter outside ASCII is refused like a space or a dot.
  for (const char* bad : {"", "1a", "a b", "é", "a.b"}) EXPECT_FALSE(IsValidIdentifier(bad)) << bad;
}

}  // namespace
}  // namespace ludora
