// Parsing, precedence, name resolution, folding and compile-time messages.
#include "script/messages.h"
#include "script_fixture.h"

namespace ludora {
namespace {

// The searches below pass this to `std::string::find` as a C string, so the text behind it must
// end in a null character.
constexpr const char* kNestingTooDeepMessage = msg::Text(msg::kNestingTooDeep).data();

class CompilerTest : public ScriptFixture {};

// Each value pins one grouping rule. The bitwise operators share one level and group from the
// left: `1 | 2 & 0` is (1 | 2) & 0 = 0, and `1 & 3 | 4 ^ 1` is ((1 & 3) | 4) ^ 1 = 4. They bind
// tighter than comparisons, so `6 & 3 == 2` is 2 == 2. `||` and `&&` share a level too: (1 || 0)
// && 0 = 0.
TEST_F(CompilerTest, Precedence) {
  struct Case {
    const char* code;
    double value;
  };
  const Case cases[] = {
      {"1 | 2 & 0", 0},     {"1 & 3 | 4 ^ 1", 4}, {"6 & 3 == 2", 1},   {"not 1 = 0", 1},
      {"1 || 0 && 0", 0},   {"1 + 2 << 1", 6},    {"-2 * -3", 6},      {"!1 + 1", 1},
      {"5 > 3 > 0.5", 1},   {"1 = 1 = 1", 1},     {"10 - 2 - 3", 5},   {"2 * 3 mod 4", 2},
      {"7 div 2 * 2", 6},   {"$1F", 31},          {"$ff + $FF", 510},  {"007", 7},
      {"(1 + 2) * 3", 9},   {"~5", -6},           {"2 - -2", 4},       {"1 < 2 == 1", 1},
  };
  for (const Case& c : cases) {
    // Through variables too, so that nothing is folded at compile time.
    Outcome folded = Run(std::string("return ") + c.code);
    // A failed run has no meaningful value, so the assertion leaves the test here and the
    // remaining cases are not tried.
    ASSERT_TRUE(folded.ok) << c.code << ": " << folded.error;
    EXPECT_EQ(folded.value.Real(), c.value) << c.code;
  }
  // With variables the operators work at run time and must group as the folded constants did: (1 |
  // 2) & 0 = 0, where C's grouping would give 1.
  Outcome o = Run("a = 1; b = 2; c = 0; return a | b & c");
  EXPECT_EQ(o.value.Real(), 0);
  o = Run("a = 1; b = 0; return not a = b");  // (not a) = b
  EXPECT_EQ(o.value.Real(), 1);
}

TEST_F(CompilerTest, ProgramsAndExpressions) {
  // The second argument picks the grammar: false parses a program of statements, true a single
  // expression.
  CCode empty("", false);
  ASSERT_TRUE(CompileCode(*game, empty));
  EXPECT_EQ(empty.root->kind, kNodeEmptyProgram);

  // Comments count as blank, and a blank expression compiles to the constant 0 instead of failing.
  CCode blank_expr("  /* a */ // b", true);
  ASSERT_TRUE(CompileCode(*game, blank_expr));
  EXPECT_EQ(blank_expr.kind, kCodeConstant);
  EXPECT_EQ(blank_expr.value.Real(), 0);

  // An expression ends where its grammar ends. The leftover `4` is ignored, where a program would
  // report trailing code.
  CCode three_four("3 4", true);
  ASSERT_TRUE(CompileCode(*game, three_four));
  EXPECT_EQ(three_four.kind, kCodeConstant);
  EXPECT_EQ(three_four.value.Real(), 3);

  // Statements need no separator between them. A new one starts as soon as the previous one can
  // take no further token.
  EXPECT_EQ(Run("a = 1 { b = 2 } return b").value.Real(), 2);
  EXPECT_EQ(Run("a = 1 b = 2 return a + b").value.Real(), 3);
  EXPECT_EQ(Run("if 1 then t = 1 else t = 2 return t").value.Real(), 1);
  EXPECT_EQ(Run("t = 0; while t < 3 do t += 1 return t").value.Real(), 3);
  // Keywords are case-sensitive, so `Begin` and `IF` are ordinary variables, here 1 + 2.
  EXPECT_EQ(Run("Begin = 1; IF = 2; return Begin + IF").value.Real(), 3);
  EXPECT_EQ(Run("t = 5; t-=1; return t").value.Real(), 4);
  // A comma before `)` adds no argument, so this is max(1).
  EXPECT_EQ(Run("t = max(1,) return t").value.Real(), 1);
  // Doubling a quote does not escape it. `'it'` ends at column 11 and `'s'` opens a new statement
  // at column 12, which cannot start with a string.
  EXPECT_EQ(Run("return 'it''s'", false).error, At(12, "return 'it''s'", "Variable name expected."));
  EXPECT_EQ(Eval("'it''s'").value.TextCopy(), "it");
  // An unclosed string is accepted. Its value comes back with three spaces added after the text.
  EXPECT_EQ(Run("return 'abc").value.TextCopy(), "abc   ");
  EXPECT_EQ(Run("t = 2; /*/ t = 3; return t").value.Real(), 3);
  // The CR and LF are real characters inside the literal and both count: a, CR, LF, b.
  EXPECT_EQ(Run("return string_length('a\r\nb')").value.Real(), 4);
  EXPECT_EQ(Run("{ t = 1 };").ok, true);  // a `;` after the root block is accepted
}

// Columns are 1-based. An error found at the end of the code is put on the last character, as in
// `t = 1 +` with 7. Folding reports a bad constant operation at its right operand, so `1/0` in `t
// = 1/0` fails at 7. Several cases fail because the text splits into two statements: `1e5` is 1
// followed by the name `e5`, which then lacks an assignment operator.
TEST_F(CompilerTest, CompileMessages) {
  struct Case {
    const char* code;
    int column;
    const char* message;
  };
  const Case cases[] = {
      {"{ a = 1 } b = 2", 11, "Program ends before end of the code."},
      {"begin t = 5 end return t", 17, "Program ends before end of the code."},
      {"t = 1 +", 7, "Unexpected symbol in expression."},
      {"t = max(,1)", 9, "Unexpected symbol in expression."},
      {"t = string_pos(1,2,3)", 21, "Wrong number of arguments to function or script."},
      {"t = abs(1, 2)", 13, "Wrong number of arguments to function or script."},
      {"var t = 5;", 7, "Unexpected symbol in expression."},
      {"var speed;", 5, "Cannot redeclare a builtin variable."},
      {"var x = 5;", 5, "Cannot redeclare a builtin variable."},
      {"globalvar score;", 11, "Cannot redeclare a builtin variable."},
      {"1 = 2", 1, "Variable name expected."},
      {"c_red = 5", 1, "Variable name expected."},
      {"var c_red; return 1", 5, "Variable name expected."},
      {"return;", 7, "Unexpected symbol in expression."},
      {"t = 1/0", 7, "Division by 0."},
      {"return 5 mod 0", 14, "Modulo by 0."},
      {"return 'ab' * 3", 15, "Wrong type of arguments to *."},
      {"return 'a' == 1", 15, "Cannot compare arguments."},
      {"return 1 && 'x'", 13, "Wrong type of arguments for &&."},
      {"return not 'x'", 12, "Wrong type of arguments to unary operator."},
      {"'abc'.t = 1", 1, "Left hand side must be a real value."},
      {"for (;;) {}", 8, "Unexpected symbol in expression."},
      {"for (i = 0; i < 3; i++) {}", 21, "Assignment operator expected."},
      {"if a (b) c = 1", 4, "Unknown function or script: a"},
      {"max(0,0,1).t = 5", 11, "Unexpected symbol in expression."},  // a call statement ends at `)`
      {"x = 1e5", 7, "Assignment operator expected."},
      {"return 0x10", 11, "Assignment operator expected."},
      {"t = 1 # 2", 7, "Unexpected symbol."},
      {"t = \xE9", 5, "Unexpected symbol."},
      {"return 2 =< 3", 11, "Unexpected symbol in expression."},
      {"t = ; u = ;", 5, "Unexpected symbol in expression."},
      {"do t = 1", 8, "Keyword until expected."},
      {"for i = 1", 5, "Symbol ( expected."},
      {"switch 1 t = 1", 10, "Symbol { expected."},
      {"switch 1 { case 1 t = 1 }", 19, "Symbol : expected."},
      {"{ t = 1", 7, "Symbol } expected."},
      {"t = (1", 6, "Symbol ) expected."},
      {"t = max(1 2)", 11, "Symbol , or ) expected."},
      {"t = a[1", 7, "Symbol ] expected."},
      {"t = a[1 2]", 9, "Symbol , or ] expected."},
      {"a[1,2,3] = 0", 7, "Only 1- and 2-dimensional arrays are supported."},
      {"t = a.1", 6, "Variable name expected."},  // ".1" is a number
      {"if", 2, "Unexpected symbol in expression."},
      {"t = 1; if 1", 11, "Unexpected end of code reached."},
  };
  for (const Case& c : cases) {
    Outcome o = Run(c.code);
    // A run-time error could carry the same text, so this check proves that the message came from
    // the compiler.
    EXPECT_FALSE(o.compiled) << c.code;
    EXPECT_EQ(o.error, At(c.column, c.code, c.message)) << c.code;
  }
}

TEST_F(CompilerTest, ExpressionMessagesAndRecompiling) {
  // Expression errors use a single-line form with the position alone, without the quoted line and
  // caret of programs.
  EXPECT_EQ(Eval("1/0").error, "Error in expression:1/0\r position 3: Division by 0.");
  EXPECT_EQ(Eval("x?1:2").error, "Error in expression:x?1:2\r position 2: Unexpected symbol.");
  CCode code("t = 1", false);
  ASSERT_TRUE(CompileCode(*game, code));
  // A code object can be compiled once. The second attempt fails with an error at position 1 and
  // leaves it pending, so it has to be taken.
  EXPECT_FALSE(CompileCode(*game, code));
  EXPECT_EQ(TakeError(*game->script), At(1, "t = 1", "Internal Error: Recompiling compiled code."));
}

TEST_F(CompilerTest, NamesResolveBeforeParsing) {
  AddScript("scr_abs", "return -argument0");
  AddScript("abs", "return 'script'");
  ASSERT_TRUE(CompileAllScripts());
  EXPECT_EQ(Run("return abs()").value.TextCopy(), "script");  // scripts hide built-ins
  // `scr_abs` was added first, hence index 0. Without parentheses the script is not run.
  EXPECT_EQ(Run("return scr_abs").value.Real(), 0);            // a script name alone is its index
  EXPECT_EQ(Run("return obj_b").value.Real(), 2);
  EXPECT_EQ(Run("return c_orange").value.Real(), 4235519);
}

TEST_F(CompilerTest, VarBindsLaterUsesOnly) {
  // Once `var t` is seen, a plain `t` means the local, so the assignment puts nothing on self and
  // `self.t` is unknown.
  EXPECT_EQ(Run("var t; t = 5; return self.t").error, At(22, "var t; t = 5; return self.t", "Unknown variable t"));
  // The first `t` comes before the `var` and therefore lands on self, where `self.t` finds it.
  EXPECT_EQ(Run("t = 5; var t; return self.t").value.Real(), 5);
  EXPECT_EQ(Run("var q; q = 2; return (-6).q").value.Real(), 2);  // a folded -6 means "not given"
  EXPECT_EQ(Run("'abc'.t[1] = 1").error, At(1, "'abc'.t[1] = 1", "Wrong type of variable index"));
  // The comma between declared names is optional: `b c` declares two locals.
  Outcome o = Run("var a, b c; a = 1; b = 2; c = 3; return a + b + c");
  EXPECT_EQ(o.value.Real(), 6);
  // All runs in this test share the instance, so the count also shows that the locals of the other
  // runs did not leak onto it.
  EXPECT_EQ(me->variables.Count(), 1);  // only the t written before its `var`
}

TEST_F(CompilerTest, NestingTooDeepIsAnError) {
  std::string parens = "t = " + std::string(5000, '(') + "1" + std::string(5000, ')');
  Outcome o = Run(parens);
  EXPECT_FALSE(o.compiled);
  EXPECT_NE(o.error.find(kNestingTooDeepMessage), std::string::npos);
  std::string sum = "t = 1";
  // A long sum nests without any parentheses, as each `+` takes the whole sum so far as its left
  // operand. Adding a variable keeps folding from collapsing it to one constant.
  for (int i = 0; i < 20000; ++i) sum += "+a";
  o = Run(sum);
  EXPECT_FALSE(o.compiled);
  EXPECT_NE(o.error.find(kNestingTooDeepMessage), std::string::npos);
  std::string dots = "t = a";
  for (int i = 0; i < 20000; ++i) dots += ".a";
  EXPECT_FALSE(Run(dots).compiled);
  // Blocks and unary signs must hit a limit as well, instead of exhausting the native stack.
  EXPECT_FALSE(Run(std::string(5000, '{') + std::string(5000, '}')).compiled);
  EXPECT_FALSE(Run("t = " + std::string(5000, '-') + "1").compiled);
  std::string ok_sum = "t = 0";
  // The limit must leave room for ordinary long code: 500 additions still compile and run.
  for (int i = 0; i < 500; ++i) ok_sum += "+1";
  EXPECT_TRUE(Run(ok_sum + "; return t").ok);
}

TEST_F(CompilerTest, ManyLocalNames) {
  std::string code = "var ";
  for (int i = 0; i < 12000; ++i) code += "v" + std::to_string(i) + ",";
  // The last declared name is the one used, so a table that dropped or mixed up late names would
  // show here. The list also ends in a comma before the `;`, which is accepted.
  code += "; v11999 = 3; return v11999";
  Outcome o = Run(code);
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(o.value.Real(), 3);
}

}  // namespace
}  // namespace ludora
