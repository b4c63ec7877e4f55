// Statements, with and prefixes, scripts and run-time messages.
#include <new>

#include "script/extension_host.h"
#include "script/messages.h"
#include "script/operators.h"
#include "script_fixture.h"

namespace ludora {
namespace {

// `ExpectError` and the string comparisons read this up to its null character, so the text must be
// null-terminated.
constexpr const char* kConcatenationTooLongMessage = msg::Text(msg::kConcatenationTooLong).data();
constexpr const char* kRecursionTooDeepMessage = msg::Text(msg::kRecursionTooDeep).data();

class ExecTest : public ScriptFixture {
 protected:
  // Scripts get their indices in the order they are added and must be compiled before any test
  // calls them. The check is an EXPECT because the ASSERT macros return from the function, which a
  // constructor does not allow.
  ExecTest() {
    AddScript("scr_add", "return argument0 + argument1");
    // Reads three arguments whatever the caller passed, so missing ones show up as 0:
    // `scr_args(7)` gives "700".
    AddScript("scr_args", "return string(argument0) + string(argument1) + string(argument2)");
    AddScript("scr_inc", "global.calls += 1; return 1");
    AddScript("scr_log", "global.order += string(argument0); return argument0");
    AddScript("scr_loc", "var t; t = 99; return t");
    AddScript("scr_inner", "a = 1;\r\nb = a + zz;");
    AddScript("scr_outer", "return scr_inner()");
    AddScript("scr_fib", "if (argument0 < 2) return argument0;\r\nreturn scr_fib(argument0 - 1) + scr_fib(argument0 - 2);");
    AddScript("scr_forever", "return scr_forever()");
    AddScript("scr_break", "n += 1; break; n += 10");
    // Writes arguments its callers never pass, so that a later call would reveal leftovers in
    // those slots.
    AddScript("scr_set5", "argument5 = 9; argument[7] = 'w'; return argument5");
    AddScript("scr_get", "return string(argument5) + string(argument7) + string(argument1)");
    AddScript("scr_nested", "t = scr_set5(); return scr_get(1, 2)");
    // Keeps `n` in a local across the recursive call. If calls shared locals, the sum would come
    // out wrong.
    AddScript("scr_sum", "var n, s; n = argument0; if (n <= 0) return 0; s = scr_sum(n - 1); return n + s");
    AddScript("scr_exit", "exit; return 5");
    AddScript("scr_pick", "if (argument0 == 2) exit; return argument0 + 10");
    AddScript("scr_pick_text", "if (argument0 == 1) exit; return 'text'");
    AddScript("scr_with_exit", "with (obj_a) { hit += 1; exit; } return 7");
    AddScript("scr_self_x", "return x");
    AddScript("scr_big", "var s;\r\ns = global.big;\r\nreturn s + s");
    AddScript("scr_calls_big", "return 1 + scr_big()");
    AddScript("scr_set0", "argument0 = 9; return argument0");
    // Reads `argument[3]` before and after writing `argument2`, so a write that disturbed its
    // neighbours would show in the result.
    AddScript("scr_write2", "var t; t = argument[3]; argument2 = 'c'; return string(argument0) + string(argument1) + argument2 + string(t) + string(argument[3])");
    EXPECT_TRUE(CompileAllScripts());
  }

  // Both sides are compared as `Show` renders them, which lets one helper serve numbers and
  // strings. The ASSERT leaves just this helper, so the calling test carries on with its next
  // check.
  void ExpectValue(const std::string& code, const RValue& expected) {
    Outcome o = Run(code);
    ASSERT_TRUE(o.ok) << code << "\n" << o.error;
    EXPECT_EQ(Show(o.value), Show(expected)) << code;
  }
  // The code must compile and then fail while running. `column` is 1-based and `At` builds the
  // full text from it, which suits code written on one line.
  void ExpectError(const std::string& code, int column, const std::string& message) {
    Outcome o = Run(code);
    EXPECT_TRUE(o.compiled) << code << "\n" << o.error;
    EXPECT_FALSE(o.ok) << code;
    EXPECT_EQ(o.error, At(column, code, message)) << code;
  }
};

TEST_F(ExecTest, LoopsAndConditions) {
  // Halves in a repeat count round to the even neighbour: 2.5 gives 2 rounds and 3.5 gives 4. A
  // negative count gives none. A condition holds from 0.5 up, so 0.4 takes the else branch.
  // `continue` in a `do` loop goes on to test the `until` condition, and code that ends without
  // `return` has the value 0.
  const std::pair<const char*, double> cases[] = {
      {"n = 0; repeat 2.5 n += 1; return n", 2},
      {"n = 0; repeat 3.5 n += 1; return n", 4},
      {"n = 0; repeat -1 n += 1; return n", 0},
      {"n = 0; while 1 { n += 1; if n > 4 break; } return n", 5},
      {"var t, i; t = 0; for (i = 0; i < 10; i += 1) { if (i mod 2) continue; t += i; } return t", 20},
      {"t = 0; do t += 1 until t; return t", 1},
      {"t = 0; do { t += 1; if t < 3 continue; break; } until 0; return t", 3},
      {"n = 0; for (i = 0; i < 5; i += 1) repeat 3 { n += 1; break; } return n", 5},
      {"n = 0; if 0.4 n = 1 else n = 2; return n", 2},
      {"n = 0; if 0.5 n = 1 else n = 2; return n", 1},
      {"i = 0; for (; i < 3; i += 1) {} return i", 3},      // empty statement
      {"c = 0; if c ; else c = 7; return c", 7},
      {"; t = 1; return t", 1},
      {"i = 0; for (i = 0; i < 3; i += 1) ; return i", 3},
      {"n = 0; exit; n = 5", 0},
  };
  for (const auto& [code, value] : cases) ExpectValue(code, value);
  // Outside a loop `break` ends the code without an error. Variables on self outlive the run, so
  // the next run can see that `n` is still 0.
  Outcome o = Run("n = 0; break; n = 5");
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(Run("return n").value.Real(), 0);
  // The repeat count is worked out once: `scr_inc() + 2` is 3, leaving i at 3 and calls at 1.
  ExpectValue("global.calls = 0; i = 0; repeat scr_inc() + 2 { i += 1 } return string(i) + string(global.calls)",
              RValue(std::string_view("31")));
}

TEST_F(ExecTest, TypeErrorsOfStatements) {
  ExpectError("if 'a' t = 1", 4, "Expression expected");
  ExpectError("while 'a' t = 1", 7, "Boolean expression expected");
  // The position is where the body starts, column 4, not that of the condition. The `for` case
  // below likewise points at its `(`, not at the faulty `'a'`.
  ExpectError("do t = 1 until 'a'", 4, "Boolean expression expected");
  ExpectError("for (i = 0; 'a'; i += 1) {}", 5, "Expression expected");
  ExpectError("repeat 'x' {}", 8, "Repeat count must be a number");
  // A stray label compiles and fails when execution reaches it, so it belongs with the run-time
  // errors.
  ExpectError("case 1: t = 1", 6, "Case statement only allowed inside switch statement.");
  ExpectError("default: t = 1", 8, "Default statement only allowed inside switch statement.");
  ExpectError("t = 'a'; return t + 1", 21, "Wrong type of arguments to +.");
  ExpectError("t = 'x'; return -t", 18, "Wrong type of arguments to unary operator.");
  ExpectError("d = 0; return 5 div d", 21, "Division by 0.");
  // Compound assignments report a bad operation at the variable on the left, whereas a plain
  // operator reports it at its right operand.
  ExpectError("t = 'ab'; t -= 'b'", 11, "Wrong type of arguments to -.");
  ExpectError("t = 1; t /= 0", 8, "Division by 0.");
  ExpectError("t = v", 5, "Unknown variable v");
  ExpectError("a[5] = 1; return a[6]", 18, "Unknown variable a or array index out of bounds");
  ExpectError("a[-1] = 1", 1, "Negative array index");
  // Valid indices run from 0 to 31999, so 32000 is the first one refused.
  ExpectError("a[32000] = 1", 1, "Array index >= 32000");
  ExpectError("a['x'] = 1", 1, "Wrong type of array index");
  ExpectError("(100000).t = 5", 1, "Cannot assign to the variable");
  ExpectError("id = 5", 1, "Cannot assign to the variable");
  ExpectError("instance_count = 1", 1, "Cannot assign to the variable");
  // The value 1 is taken as an object index. That object has no instance here, so there is nowhere
  // to read `v` from.
  ExpectError("t = 1; u = t.v", 12, "Unknown variable v");
  ExpectError("c = 'x'; u = c.v", 14, "Wrong type of variable index");
  // A failed compound assignment leaves the variable as it was.
  ExpectError("t = 'ab'; t *= 2", 11, "Wrong type of arguments to *.");
  // Reads the `t` left on self by the failed run just before, so this check must directly follow
  // it.
  ExpectValue("return t", RValue(std::string_view("ab")));
}

TEST_F(ExecTest, CopyingBetweenVariablesOfOneList) {
  // Each new name grows self's list while the value read from it is held.
  std::string code = "v0 = 'text'; ";
  // Builds `v1 = v0; v2 = v1; ...` up to v39. A reference into the list that went stale when it
  // grew would lose the text on the way.
  for (int i = 1; i < 40; ++i) code += "v" + std::to_string(i) + " = v" + std::to_string(i - 1) + "; ";
  ExpectValue(code + "return v39", RValue(std::string_view("text")));
  // The same chain on the global list: `globalvar` names and the `global.` prefix reach the same
  // variables.
  ExpectValue("globalvar g0, g1, g2; g0 = 2; g1 = g0; g2 = g1; global.h = g2; return global.h", 2);
}

TEST_F(ExecTest, CompoundAssignments) {
  // Step by step: 5 | 2 = 7, 7 & 6 = 6, 6 ^ 1 = 7.
  ExpectValue("t = 5; t |= 2; t &= 6; t ^= 1; return t", 7);
  ExpectValue("t = 7; t /= 2; return t", 3.5);
  // A number on the left of `*` repeats the string on its right. The other way round is a type
  // error.
  ExpectValue("t = 3; t *= 'ab'; return t", RValue(std::string_view("ababab")));
  ExpectValue("var s; s = ''; repeat 5 s += 'ab'; return s", RValue(std::string_view("ababababab")));
  ExpectValue("s = 'x'; u = s; s += 'y'; return u + s", RValue(std::string_view("xxy")));  // u keeps its copy
  // The right side is the variable being grown, so its old value must be read in full before it
  // changes.
  ExpectValue("global.s = 'a'; global.s += global.s; return global.s", RValue(std::string_view("aa")));
  // A variable without an index is its own element 0.
  ExpectValue("t = 1; return t[0]", 1);
  ExpectValue("a[31999,31999] = 1; return a[31999,31999]", 1);
}

TEST_F(ExecTest, Switch) {
  // A case label must equal the value exactly, so 1.0000000001 does not match 1. The last two
  // checks of this test show the contrast: `==` accepts 0.3 and `real('0.3')` as equal, but a case
  // does not.
  ExpectValue("switch (1) { case 1.0000000001: r = 'a'; break; case 1: r = 'b'; break; } return r",
              RValue(std::string_view("b")));
  // Labels are tried in source order and `default` matches as soon as it is reached. Standing
  // first, it beats `case 2`, and execution then falls through the rest: "d23".
  ExpectValue("r = ''; switch (2) { default: r += 'd'; case 2: r += '2'; case 3: r += '3'; } return r",
              RValue(std::string_view("d23")));
  // A string label never matches a number, and comparing the two is not an error here.
  ExpectValue("r = 0; switch (1) { case '1': r = 1; } return r", 0);
  ExpectValue("r = 0; switch ('a') { case 'A': r = 1; break; case 'a': r = 2; } return r", 2);
  // `continue` passes through the switch to the enclosing repeat, so `n += 10` is skipped each
  // time and n ends at 3.
  ExpectValue("n = 0; repeat 3 { switch (1) { case 1: n += 1; continue; } n += 10 } return n", 3);
  ExpectValue("switch (real('0.3')) { case 0.3: return 1; } return 0", 0);
  ExpectValue("return 0.3 == real('0.3')", 1);
}

TEST_F(ExecTest, NoShortCircuitAndLeftToRight) {
  // Both operands of `&&` are evaluated even when the left one already decides the result, so the
  // script's side effect happens.
  ExpectValue("global.calls = 0; t = 0 && scr_inc(); return global.calls", 1);
  // The index on the left is evaluated before the value on the right, which logs 1 and then 2.
  ExpectValue("global.order = ''; a[scr_log(1)] = scr_log(2); return global.order",
              RValue(std::string_view("12")));
  ExpectValue("global.order = ''; t = scr_log('a') + scr_log('b'); return t + global.order",
              RValue(std::string_view("abab")));

}

TEST_F(ExecTest, Scripts) {
  ExpectValue("return scr_add(2, 3)", 5);
  ExpectValue("return scr_args(7)", RValue(std::string_view("700")));
  // The calling code has arguments of its own, and a script call gives them back unchanged.
  ExpectValue("argument0 = 5; t = scr_add(1,2); return argument0", 5);
  // An argument index as high as 20 is not an error: the write ends up in `argument0`.
  ExpectValue("argument[20] = 3; return argument0", 3);
  ExpectValue("var t; t = 1; u = scr_loc(); return t", 1);
  ExpectValue("return scr_fib(15)", 610);
  ExpectValue("n = 0; repeat 3 scr_break(); return n", 3);  // break ends only the script
  Outcome o = Run("return scr_outer()");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, "In script scr_outer:\rIn script scr_inner:\rError in code at line 2:\r   \nb = a + zz;\r" +
                         std::string(11, ' ') + "^\rat position 10: Unknown variable zz");
}

// Calls made by running code: each call's arguments start from those
// passed (the rest read 0, whatever earlier calls left), its locals and
// `with` are its own, and exit ends only the script.
TEST_F(ExecTest, CallsKeepTheirFramesApart) {
  ExpectValue("t = scr_args(1, 2, 3); return scr_args(7)", RValue(std::string_view("700")));
  ExpectValue("t = scr_set5(); return scr_get()", RValue(std::string_view("000")));
  // `scr_set5` filled slots 5 and 7 during the same outer call. The next call passes 1 and 2, so
  // it reads 0, 0 and 2.
  ExpectValue("return scr_nested()", RValue(std::string_view("002")));
  ExpectValue("argument5 = 4; t = scr_set5(); return argument5", 4);
  // Writing one argument keeps those passed and leaves the rest at 0.
  ExpectValue("t = scr_write2(5, 6, 7, 8); return t + scr_write2(1, 'b')", RValue(std::string_view("56c881bc00")));
  ExpectValue("var a, t; a = 'x'; t = scr_write2(a); return t + a", RValue(std::string_view("x0c00x")));
  ExpectValue("return scr_sum(200)", 20100);
  // The caller and ten nested calls all have a local `n`. The caller's 3 must survive: 3 + 55 =
  // 58.
  ExpectValue("var n; n = 3; t = scr_sum(10); return n + t", 58);
  ExpectValue("t = 1; t = scr_exit(); return t", 0);
  // A call ending without a value gives 0 even where the same call site gave a value before.
  ExpectValue("var i, s; s = 0; for (i = 0; i < 3; i += 1) s += scr_pick(i); return s", 21);
  ExpectValue("var i, s; s = ''; for (i = 0; i < 2; i += 1) s = string(scr_pick_text(i)); return s", RValue(std::string_view("0")));
  const int a1 = Make(1);
  const std::string ids = "i1 = " + std::to_string(a1) + "; ";
  // `exit` inside the script's `with` leaves the script before `return 7`, giving 0. The caller
  // goes on as itself with x = 5, and i1 was hit once: "051".
  ExpectValue(ids + "x = 5; i1.x = 8; i1.hit = 0; t = scr_with_exit(); return string(t) + string(x) + string(i1.hit)",
              RValue(std::string_view("051")));
  // Inside the `with` the script runs as i1 and returns 8. Afterwards it runs as the caller and
  // returns 5, so the sum is 13.
  ExpectValue(ids + "x = 5; i1.x = 8; with (i1) other.t = scr_self_x(); return t + scr_self_x()", 13);
  // Whatever way the calls ended, the runtime must be back at rest: no open `with`, an empty call
  // stack and the arguments view on its base.
  EXPECT_EQ(game->script->with_depth, 0);
  EXPECT_EQ(game->script->call_top, 0);
  EXPECT_EQ(game->script->arguments, &game->script->base_view);
}

// A local passed alone to a script: the script sees its value, whatever it
// holds, and what the script does to its argument leaves the local alone.
TEST_F(ExecTest, LocalArgumentsKeepTheirValue) {
  ExpectValue("var s, t; s = 'ab'; t = scr_args(s); return s + t", RValue(std::string_view("abab00")));
  ExpectValue("var s, t; s = 'ab'; t = scr_set0(s); return s + string(t)", RValue(std::string_view("ab9")));
  ExpectValue("var n, t; n = 4; t = scr_set0(n); return n * 10 + t", 49);
  // An earlier call passed two strings. The second must see 5 and zeros, giving "500" and then
  // "5".
  ExpectValue("var n, t; t = scr_args('x', 'y'); n = 5; return scr_args(n) + string(n)", RValue(std::string_view("5005")));
  // The loop counter itself is passed to a recursive script and must not move: the sum is 0 + 1 +
  // 1 + 2 + 3 = 7, and i ends at 5, so 75.
  ExpectValue("var i, s; s = 0; for (i = 0; i < 5; i += 1) s += scr_fib(i); return s * 10 + i", 75);
  // Reading the unset local fails in the caller, at the argument's own column, before the script
  // starts.
  ExpectError("var q; return scr_args(q)", 24, "Unknown variable q");
  EXPECT_EQ(game->script->call_top, 0);
  game->settings.UninitializedAsZero = true;
  ExpectValue("var q; return scr_args(q)", RValue(std::string_view("000")));
}

// A string past the limit inside a called script is reported there, with
// the scripts it unwound through; the call stack is left empty.
TEST_F(ExecTest, CalledScriptRunningOutOfRoomNamesItself) {
  // The string is under the length limit by itself, but doubling it to 300000000 characters goes
  // past it.
  ExpectValue("global.big = string_repeat('a', 150000000); return 1", 1);
  Outcome o = Run("return scr_calls_big()");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, "In script scr_calls_big:\rIn script scr_big:\rError in code at line 3:\r   \nreturn s + s\r" +
                         std::string(14, ' ') + "^\rat position 13: " + kConcatenationTooLongMessage);
  EXPECT_EQ(game->script->run_depth, 0);
  EXPECT_EQ(game->script->call_top, 0);
  // A normal call afterwards shows that the unwinding left the runtime usable.
  ExpectValue("return scr_sum(3)", 6);
}

TEST_F(ExecTest, RunawayRecursionIsAnError) {
  Outcome o = Run("return scr_forever()");
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.error.find(kRecursionTooDeepMessage), std::string::npos);
  // `rfind` with position 0 tests for a prefix, so the message must open with the name of the
  // script.
  EXPECT_EQ(o.error.rfind("In script scr_forever:\r", 0), 0u);
  EXPECT_EQ(game->script->run_depth, 0);
  ExpectValue("return scr_add(1, 2)", 3);  // the arguments frame is back in place
  EXPECT_EQ(game->script->arguments, &game->script->base_view);
  EXPECT_EQ(game->script->call_top, 0);
}

TEST_F(ExecTest, LocalsBelongToTheRun) {
  ExpectError("var q; return q", 15, "Unknown variable q");
  // Writing element 3 creates the array, and the elements before it read as 0 instead of being
  // unknown.
  ExpectValue("var q; q[3] = 1; return q", 0);
  // The `local.` prefix creates a local without a `var` declaration.
  ExpectValue("local.z = 4; return local.z", 4);
  // A local stays visible inside `with`, so the assignment changes the caller's `q` and does not
  // create one on the instance.
  ExpectValue("var q; q = 1; i1 = " + std::to_string(Make(1)) + "; with (obj_a) q = 2; return q", 2);
}

TEST_F(ExecTest, WithAndPrefixes) {
  const int a1 = Make(1);
  const int b1 = Make(2);
  const std::string ids = "i1 = " + std::to_string(a1) + "; i2 = " + std::to_string(b1) + "; ";
  // Inside the `with`, a plain `n` belongs to the instance entered, which has none. The last `n`
  // in the text is the failing one, and adding 1 turns its index into a column.
  const std::string inner = ids + "n = 0; with (obj_a) n += 1";
  ExpectError(inner, static_cast<int>(inner.rfind('n')) + 1, "Unknown variable n");
  ExpectValue(ids + "n = 0; with (obj_a) other.n += 1; return n", 2);  // the family includes obj_b
  // `other` inside the `with` is the instance that ran it, so `tag` is read from the caller.
  ExpectValue(ids + "tag = 'outer'; i1.tag = 'inner'; with (i1) { with (other) r = tag; } return r",
              RValue(std::string_view("outer")));
  // `with (self)` lets the break through to the repeat, which ends in its first round. `with
  // (obj_b)` walks a family and keeps the break to itself, so all 5 rounds count.
  ExpectValue(ids + "n = 0; repeat 5 { with (self) break; n += 1 } return n", 0);
  ExpectValue(ids + "n = 0; repeat 5 { with (obj_b) break; n += 1 } return n", 5);
  ExpectValue(ids + "n = 0; repeat 5 { with (i2) continue; n += 1 } return n", 5);
  // `exit` ends the whole code, not just the `with`. The value would be 0 either way, so the next
  // line reads `r` to show that it stayed 1.
  ExpectValue("r = 1; with (all) { exit; } r = 2; return 0", 0);
  EXPECT_EQ(Run("return r").value.Real(), 1);
  ExpectError("with (global) t = 1", 6, "Cannot use global in with statement.");
  ExpectError("with (local) t = 1", 6, "Cannot use local in with statement.");
  ExpectError("with ('x') t = 1", 6, "Object id expected");
  ExpectValue("with (noone) t = 1; return 1", 1);
  ExpectValue("with (12345) t = 1; with (200000) t = 1; return 1", 1);  // no such object or instance
  // Writing through an object index without instances does nothing, whereas an id such as 100000
  // with no instance is an error.
  ExpectValue("(77).t = 5; return 1", 1);
  ExpectValue("t = 0; with (77) t = 1; return t", 0);

  // Reads take the first instance, writes go to all.
  world.Active()[1]->variables.Set(game->script->variable_names.IdOf("v"), 0, RValue(1.0));
  world.Active()[2]->variables.Set(game->script->variable_names.IdOf("v"), 0, RValue(5.0));
  const int a2 = Make(1);
  world.Active()[3]->variables.Set(game->script->variable_names.IdOf("v"), 0, RValue(10.0));
  // The read takes 1 from the first instance, adds 1 and writes 2 to all three, replacing 5 and
  // 10. Adding to each separately would give "2611".
  ExpectValue("obj_a.v += 1; return string((" + std::to_string(a1) + ").v) + string((" + std::to_string(b1) +
                  ").v) + string((" + std::to_string(a2) + ").v)",
              RValue(std::string_view("222")));
}

// One instance by id is entered as self is: a break passes through to the
// enclosing loop, where a family's walk absorbs it.
TEST_F(ExecTest, WithAnIdPassesBreakOnAsSelfDoes) {
  const std::string id = std::to_string(Make(2));
  ExpectValue("n = 0; repeat 5 { with (" + id + ") break; n += 1 } return n", 0);
  // The same instance reached through its object is a walk, even with a single member.
  ExpectValue("n = 0; repeat 5 { with (obj_b) break; n += 1 } return n", 5);
}

TEST_F(ExecTest, ReadsThroughObjectsAndIds) {
  const int a1 = Make(1);
  ExpectValue("(" + std::to_string(a1) + ").w = 3; return obj_a.w", 3);
  ExpectValue("global.g = 2; return global.g", 2);
  ExpectError("return noone.x", 8, "Unknown variable x");
  // Only an obj_a exists here. A read through an object without instances is an error, although a
  // write would pass silently.
  ExpectError("return obj_b.w", 8, "Unknown variable w");
  ExpectValue("return other.room_speed == room_speed", 1);
  ExpectValue("return id", static_cast<double>(me->id));
  ExpectValue("return obj_a.id", static_cast<double>(a1));
  ExpectValue("return object_index", 0);
}

TEST_F(ExecTest, SnapshotSkipsInstancesDestroyedMeanwhile) {
  const int a1 = Make(1);
  const int a2 = Make(1);
  // The mark falls on the second obj_a, after the fixture's instance and a1, so the walk counts
  // just one.
  world.Mark(*world.Active()[2]);  // destroyed before the loop starts
  ExpectValue("n = 0; with (obj_a) other.n += 1; return n", 1);
  (void)a1;
  (void)a2;
}

TEST_F(ExecTest, UninitializedAsZero) {
  game->settings.UninitializedAsZero = true;
  ExpectValue("t = undefined_v; return t", 0);
  ExpectValue("return q[4]", 0);
  ExpectValue("var q; return q", 0);
  // A compound assignment to an unset variable starts from 0 under this setting, on self as well
  // as for the local below.
  ExpectValue("nv += 2; return nv", 2);
  ExpectValue("var lv; lv += 3; return lv", 3);
}

TEST_F(ExecTest, RunForms) {
  CCode bad("t = zz", false);
  ASSERT_TRUE(CompileCode(*game, bad));
  RValue result;
  // This form swallows a run-time error: the result becomes the text "ERROR" and nothing stays
  // pending.
  EXPECT_FALSE(RunCodeValue(*game, bad, me, me, result));
  EXPECT_EQ(result.TextCopy(), "ERROR");
  EXPECT_FALSE(game->script->error_pending);  // consumed

  game->settings.WriteErrorLog = false;
  world.Event() = EventContext{0, 0, 0, 0};
  // This form sends the error through the handler, which puts the event context set above in front
  // of it. Logging is off so that no file is written.
  EXPECT_FALSE(RunCodeReporting(*game, bad, me, me, result));
  EXPECT_FALSE(game->script->error_pending);
  EXPECT_TRUE(game->errors->error_occurred);
  EXPECT_EQ(game->errors->error_last, "ERROR in\r\naction number 1\r\nof Create Event\r\nfor object obj_me:\r\n\r\n" +
                                         At(5, "t = zz", "Unknown variable zz"));

  CCode uncompiled("t = 1", false);
  // The plain form leaves its error pending for the caller, so each failure is taken before the
  // next run.
  EXPECT_FALSE(RunCode(*game, uncompiled, me, me, result));
  EXPECT_NE(TakeError(*game->script).find("Internal Error: Executing non-compiled code."), std::string::npos);
  CCode ok("t = 1", false);
  ASSERT_TRUE(CompileCode(*game, ok));
  EXPECT_FALSE(RunCode(*game, ok, nullptr, me, result));
  EXPECT_NE(TakeError(*game->script).find("Internal Error: Executing code for nil instance."), std::string::npos);
}


TEST_F(ExecTest, StepBudgetStopsEndlessLoops) {
  // The loop body is empty, so the loop's own rounds have to use up the budget.
  game->script->step_budget = 100;
  Outcome o = Run("while 1 {}");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, At(7, "while 1 {}", "Step budget exhausted."));
  // The first run used the budget up, so it is set again. Fifty empty rounds must fit within 100
  // steps.
  game->script->step_budget = 100;
  EXPECT_TRUE(Run("repeat 50 {}").ok);
}

// Strings grown by + and += meet the same limit as repetition, reported
// where it happens; the variable keeps its value.
TEST_F(ExecTest, ConcatenationPastTheStringLimitIsAnError) {
  ExpectValue("global.big = string_repeat('a', 150000000); return string_length(global.big)", 150000000);
  ExpectError("t = global.big + global.big", 18, kConcatenationTooLongMessage);
  // The compound form reports at the variable, column 8, while the plain sum above reports at its
  // right operand.
  ExpectError("x = 1; global.big += global.big", 8, kConcatenationTooLongMessage);
  ExpectValue("return string_length(global.big)", 150000000);
  // Ten doublings of 2 characters give 2 * 1024 = 2048, so `s += s` reads the whole old value each
  // time.
  ExpectValue("s = 'ab'; repeat (10) s += s; return string_length(s)", 2048);
}

// Memory running out in the middle of a statement is reported at that
// statement, not at the start of the code.
TEST_F(ExecTest, OutOfMemoryNamesTheStatement) {
  // The function has to be listed in the resources for its name to compile as a call. What the
  // call does is decided by the host bound below.
  CExtensionPackage& package = game->res.extensions.emplace_back();
  ExtensionFunction f;
  f.name = "ext_alloc";
  package.files.emplace_back().functions.push_back(f);
  // Extensions whose call runs out of memory.
  struct ThrowingExtensions : ExtensionHost {
    bool Call(GameContext&, int, CInstance*, CInstance*, int, const RValue*, RValue&) override {
      throw std::bad_alloc();
    }
  } throwing;
  game->script->extensions = &throwing;
  const std::string code = "x = 1;\r\nif (x == 1) {\r\n  y = 2; z = ext_alloc();\r\n}";
  Outcome o = Run(code);
  EXPECT_FALSE(o.ok);
  // The line's text starts with the LF of its CR LF, which counts as a column.
  EXPECT_EQ(o.error, "Error in code at line 3:\r   \n  y = 2; z = ext_alloc();\r            ^\rat position 11: Out of memory.");
  // In a called script: that script's statement, and the scripts it unwound through.
  AddScript("scr_alloc", "var v;\r\nv = 1; z = ext_alloc();");
  AddScript("scr_alloc_outer", "return 1 + scr_alloc()");
  // Scripts added after the fixture's constructor need another compile before they can be called.
  ASSERT_TRUE(CompileAllScripts());
  o = Run("return scr_alloc_outer()");
  // `throwing` is a local of this test, so the runtime must let go of it before it is destroyed.
  game->script->extensions = nullptr;
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.error, "In script scr_alloc_outer:\rIn script scr_alloc:\rError in code at line 2:\r   \nv = 1; z = ext_alloc();\r"
                     "          ^\rat position 9: Out of memory.");
  EXPECT_EQ(game->script->run_depth, 0);
  EXPECT_EQ(game->script->call_top, 0);
  EXPECT_EQ(game->script->arguments, &game->script->base_view);
}

// Extension functions are called through the host bound to the runtime: the
// function's id, self and the arguments reach it and its result comes back.
// With none bound a call is an error.
TEST_F(ExecTest, ExtensionCallsGoThroughTheBoundHost) {
  CExtensionPackage& package = game->res.extensions.emplace_back();
  for (const char* name : {"ext_first", "ext_second"}) {
    ExtensionFunction f;
    f.name = name;
    // The size is read before this function's file is added, so the ids are 7 and 8. They differ
    // from the list positions, which shows which of the two reaches the host.
    f.id = static_cast<int32_t>(package.files.size()) + 7;
    f.argument_count = 2;
    package.files.emplace_back().functions.push_back(f);
  }
  // Without a host the call still compiles, because the name and argument count come from the
  // resources. It fails when it runs.
  ExpectError("x = ext_second(1, 2)", 5, "Extension function is not available.");
  struct Recording : ExtensionHost {
    int n = -1;
    CInstance* self = nullptr;
    std::vector<double> args;
    // Copies the arguments out during the call, stores the result through `r` and returns true to
    // report success.
    bool Call(GameContext&, int number, CInstance* s, CInstance*, int argc, const RValue* a, RValue& r) override {
      n = number, self = s;
      for (int i = 0; i < argc; ++i) args.push_back(a[i].Real());
      r = 42.0;
      return true;
    }
  } host;
  game->script->extensions = &host;
  ExpectValue("return ext_second(3, 4) + 1", 43);
  // Unbinds the local host before the checks, so the runtime keeps no pointer to it after the
  // test.
  game->script->extensions = nullptr;
  EXPECT_EQ(host.n, 8);
  EXPECT_EQ(host.self, me);
  EXPECT_EQ(host.args, (std::vector<double>{3, 4}));
}

}  // namespace
}  // namespace ludora

namespace ludora {
namespace {

// An index or a count past the int64 range stays too large: it is never
// taken for the negative number a plain conversion makes of it.
TEST_F(ExecTest, HugeIndicesAndCountsStayTooLarge) {
  // The language writes 1e20 in full.
  struct Case { const char* code; const char* error; double value; } cases[] = {
      {"a[100000000000000000000] = 1", "Array index >= 32000", 0},
      {"a[0] = 1; return a[100000000000000000000]", "Array index >= 32000", 0},
      {"a[1, 100000000000000000000] = 1", "Array index >= 32000", 0},
      {"a[-100000000000000000000] = 1", "Negative array index", 0},
      {"n = 0; repeat (100000000000000000000) { n += 1; if (n == 5) break; } return n", nullptr, 5},
      {"n = 0; repeat (-100000000000000000000) n += 1; return n", nullptr, 0},
  };
  // 1e20 is beyond the int64 limit of about 9.2e18. The huge repeat must keep running until its
  // own `break` at 5, while the equally large negative count must give no rounds.
  for (const Case& c : cases) {
    Outcome o = Run(c.code);
    // A null `error` marks a case that must run and give `value`. The others are matched by
    // message text alone, whatever the column.
    if (c.error != nullptr) {
      EXPECT_FALSE(o.ok) << c.code;
      EXPECT_NE(o.error.find(c.error), std::string::npos) << c.code << ": " << o.error;
    } else {
      ASSERT_TRUE(o.ok) << c.code << ": " << o.error;
      EXPECT_EQ(o.value.Real(), c.value) << c.code;
    }
  }
}

}  // namespace
}  // namespace ludora
