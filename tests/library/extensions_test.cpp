// Extension packages prepared from their records: the script-file splitter,
// the call path of script and library functions with its errors, and the
// initialisation and finalisation functions.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/external_code.h"
#include "library/wiring.h"
#include "library_harness.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/exec.h"
#include "support/test_support.h"

namespace ludora::test {
namespace {

// Copies the sections into plain pairs so that EXPECT_EQ can compare and print whole lists. Order
// and repeated names are kept, so a splitter that merged two sections of one name would show up
// here.
std::vector<std::pair<std::string, std::string>> Sections(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const ScriptSection& s : ScriptFileSections(text)) out.emplace_back(s.name, s.text);
  return out;
}
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ScriptFileTest, SectionsByTheirDefineLines) {
  // Whatever line break the input uses, lines inside a section are joined with "\r\n" and the
  // break that ends the section is dropped. Text before the first define line belongs to no
  // section and disappears, while a blank line inside a section stays, which is why g gives
  // "\r\ny". A define line followed directly by another still yields a section with empty text.
  const struct {
    std::string_view text;
    Pairs sections;
  } cases[] = {
      {"#define f\r\na\r\nb\r\n", {{"f", "a\r\nb"}}},
      {"#define f\na\nb", {{"f", "a\r\nb"}}},      // LF only, no final break
      {"#define f\ra\rb\r", {{"f", "a\r\nb"}}},    // CR only
      {"#define   f  \r\nx", {{"f", "x"}}},          // blanks around the name
      {"#define\tg\x01\r\nx", {{"g", "x"}}},         // and control characters
      {"#definefoo\nx", {{"foo", "x"}}},
      {"before\n#define f\nx\n#define g\n\ny\n", {{"f", "x"}, {"g", "\r\ny"}}},
      {"#DEFINE f\nx\n #define g\n", {}},             // the exact word at the start only
      {"#define f\n#define g\n", {{"f", ""}, {"g", ""}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Sections(c.text), c.sections) << c.text;
}

// One package with a single script file (kind 2) whose records and sections deliberately disagree:
// f has two sections, and no_code has a record but no section.
CExtensionPackage Package() {
  CExtensionPackage p;
  p.name = "pkg";
  p.folder_name = "pkg_files";
  ExtensionFile& scripts = p.files.emplace_back();
  scripts.file_name = "s.code";
  scripts.kind = 2;
  // The two bodies of f give different results for the same arguments: f(3, 4) is 7 with the first
  // and 34 with the second. args is declared with one argument but also reads argument15, which
  // its callers don't pass.
  const std::string text =
      "#define f\nreturn argument0 + argument1;\n#define fails\nreturn nothing_here;\n"
      "#define f\nreturn argument0 * 10 + argument1;\n#define args\nreturn string(argument0) + string(argument15);";
  scripts.contents.assign(text.begin(), text.end());
  auto add = [&](const char* name, int id, int count) {
    ExtensionFunction& f = scripts.functions.emplace_back();
    f.name = f.external_name = name;
    f.id = id;
    f.argument_count = count;
  };
  // The ids have a gap and are not in ascending order (7 comes before 2), so nothing may treat an
  // id as a position in the list.
  add("f", 0, 2);
  add("fails", 1, 0);
  add("args", 7, 1);
  add("no_code", 2, 0);
  return p;
}

class ExtensionsTest : public ::testing::Test {
 protected:
  // Preparing the package is left to each test, so that a test can still change the records or the
  // script text first.
  void SetUp() override {
    h.game.res.extensions.push_back(Package());
    WireLibrary(h.game);
  }
  // Runs `code` with a blank instance; the result, or the error text.
  std::string Run(std::string_view text) {
    // The "compile: " prefix keeps a compile error apart from an error raised while running. A
    // test that expects a bare message therefore also proves that the calling code compiled.
    CCode code(text, false);
    if (!CompileCode(h.game, code)) return "compile: " + TakeError(*h.game.script);
    CInstance blank(0, 0);
    RValue result;
    if (!RunCode(h.game, code, &blank, &blank, result)) return TakeError(*h.game.script);
    // The cast cuts off fractions, and text and numbers come back in the same form, so a test
    // can't tell the string "50" from the real 50 by this result.
    return result.IsString() ? result.TextCopy() : std::to_string(static_cast<int>(result.Real()));
  }
  LibraryHarness h;
};

TEST_F(ExtensionsTest, ScriptFunctionsRunWithArgumentsOfTheirOwn) {
  ASSERT_TRUE(PrepareExtensionPackages(h.game));
  // The later section of a name replaces the earlier one.
  EXPECT_EQ(Run("return f(3, 4)"), "34");
  // string(5) + string(argument15) is "5" + "0": an argument that was not passed reads as 0.
  EXPECT_EQ(Run("return args(5)"), "50");
  // A function with a record but no section can still be called and gives 0.
  EXPECT_EQ(Run("return no_code()"), "0");
  // f(1, 2) is 12, the inner f(0, 1) is 1 and the outer f(1, 0) is 10, together 22. Nested calls
  // must not disturb each other's arguments.
  EXPECT_EQ(Run("return f(1, 2) + f(f(0, 1), 0)"), "22");
}

TEST_F(ExtensionsTest, AFailureNamesTheFunctionAndItsCaller) {
  ASSERT_TRUE(PrepareExtensionPackages(h.game));
  const std::string error = Run("x = 1;\nreturn fails()");
  // rfind with position 0 only matches at the start, so this checks a prefix; the variable name is
  // looked for separately in the rest.
  EXPECT_EQ(error.rfind("In extension function fails:\rError in code at line 1:", 0), 0u) << error;
  EXPECT_NE(error.find("Unknown variable nothing_here"), std::string::npos) << error;
}

TEST_F(ExtensionsTest, SecureModeRefusesEveryCall) {
  ASSERT_TRUE(PrepareExtensionPackages(h.game));
  // The mode is switched on after preparation has succeeded, so the refusal has to come from the
  // call itself.
  h.game.runtime.secure_mode = true;
  EXPECT_EQ(Run("return f(1, 2)"), "In secure mode you cannot use extension packages.");
}

TEST_F(ExtensionsTest, ACodeThatDoesNotCompileIsFatal) {
  CExtensionPackage& p = h.game.res.extensions[0];
  const std::string text = "#define f\nreturn (;";
  // The text must be replaced before preparation, because that is the step that compiles the
  // sections.
  p.files[0].contents.assign(text.begin(), text.end());
  EXPECT_FALSE(PrepareExtensionPackages(h.game));
  EXPECT_EQ(h.game.errors->error_last.rfind("COMPILATION ERROR in extension package pkg\rError in code", 0), 0u)
      << h.game.errors->error_last;
  EXPECT_TRUE(h.game.errors->game_ending);
}

TEST_F(ExtensionsTest, InitialisationAndFinalisationFunctions) {
  ExtensionFile& file = h.game.res.extensions[0].files[0];
  // An initialisation function can succeed, be absent, fail while running or be refused by secure
  // mode.
  const struct {
    const char* init;
    bool secure;
    bool ok;
    std::string error;
  } cases[] = {
      {"f", false, true, ""},
      {"missing", false, false, "Could not locate initialization function missing"},
      {"fails", false, false, "In extension function fails:\r"},
      {"f", true, false, "In secure mode you cannot use extension packages."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.init);
    // Each case gets its own game, since error_last and game_ending from an earlier case would
    // otherwise spoil the next one.
    LibraryHarness fresh;
    fresh.game.res.extensions = h.game.res.extensions;
    fresh.game.res.extensions[0].files[0].init_function = c.init;
    WireLibrary(fresh.game);
    ASSERT_TRUE(PrepareExtensionPackages(fresh.game));
    // Set only after preparation, so that the refusal is seen in InitializeExtensionPackages.
    fresh.game.runtime.secure_mode = c.secure;
    EXPECT_EQ(InitializeExtensionPackages(fresh.game), c.ok);
    // Only the start is compared, because the message of a failing function goes on with the
    // details of its error.
    EXPECT_EQ(fresh.game.errors->error_last.substr(0, c.error.size()), c.error);
    EXPECT_EQ(fresh.game.errors->game_ending, !c.ok);
  }
  // This changes the fixture's own package; the copies in the loop were taken before and have no
  // finalisation function. Preparation accepts the missing name, and the error comes only when
  // finalising.
  file.final_function = "missing";
  ASSERT_TRUE(PrepareExtensionPackages(h.game));
  EXPECT_FALSE(FinalizeExtensionPackages(h.game));
  EXPECT_EQ(h.game.errors->error_last, "Could not locate finalization function missing");
}

TEST_F(ExtensionsTest, LibraryFunctionsFromThePackageFolderAndHugeIds) {
  ScratchDir temp("extension_temp");
  h.game.shell.temp_directory = temp.path().string();
  std::filesystem::create_directories(temp / "pkg_files");
  // The library has to lie under temp_directory, in the package's folder_name and with the
  // record's file_name, or the call can't find it.
  std::filesystem::copy_file(LUDORA_TEST_NATIVE, temp / "pkg_files" / "lib.dll");
  ExtensionFile& lib = h.game.res.extensions[0].files.emplace_back();
  lib.file_name = "lib.dll";
  lib.kind = 1;
  ExtensionFunction& sum = lib.functions.emplace_back();
  sum.name = "native_sum";
  sum.external_name = "lt_sum3";
  sum.id = kMaxExtensionFunctionId;  // a huge id costs no table
  sum.argument_count = 3;
  ExtensionFunction& join = lib.functions.emplace_back();
  join.name = "native_join";
  join.external_name = "lt_join2";
  join.id = 9;
  join.argument_count = 2;
  // Type 1 stands for text here, matching the const char* parameters and result of lt_join2;
  // native_sum leaves its types at their defaults and works with reals.
  join.argument_types = {1, 1};
  join.result_type = 1;
  ASSERT_TRUE(PrepareExtensionPackages(h.game));
  // 1*1 + 2*2 + 3*3 is 14; with the arguments reversed it would be 10.
  EXPECT_EQ(Run("return native_sum(1, 2, 3)"), "14");
  EXPECT_EQ(Run("return native_join('a', 'b')"), "a+b");
}

}  // namespace
}  // namespace ludora::test
