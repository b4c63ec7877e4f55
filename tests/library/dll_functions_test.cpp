// Library calls through a small native library the tests build: every
// argument count, the string rules, the name rule, freeing and redefining,
// and every message of the definitions.
#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "library/dll.h"
#include "library/external_code.h"

namespace ludora::test {
namespace {

// These codes serve both as the result type and as the argument types of a definition.
constexpr int kReal = 0, kString = 1;
// The path comes from the build. Loading, freeing and IsLoaded all use this one spelling, so they
// speak of the same file.
const std::string kNative = LUDORA_TEST_NATIVE;

// 1*a1 + 2*a2 + ... of the values 0.5, 1.5, 2.5, ...
double WeightedSum(int n) {
  // The weights make the order count: for n = 2 the sum is 0.5 + 3 = 3.5, while swapped arguments
  // would give 1.5 + 1 = 2.5. Halves are exact in binary, so the tests can compare with EXPECT_EQ.
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += i * (i - 0.5);
  return sum;
}
// Must stay in step with WeightedSum, which computes its result from these same values without
// seeing them.
std::vector<RValue> Values(int n) {
  std::vector<RValue> v;
  for (int i = 1; i <= n; ++i) v.emplace_back(i - 0.5);
  return v;
}

// RTLD_NOLOAD gives a handle only if the library is already in the process, and never loads it.
// That handle still counts as a reference, so it is closed at once; otherwise the check itself
// would keep the library loaded and later checks would fail.
bool IsLoaded(const std::string& path) {
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h != nullptr) dlclose(h);
  return h != nullptr;
}

// Definition and call change over at different counts, so for n = 12 to 15 an id made directly in
// the table is called through external_call. That shows both ways share one set of ids.
TEST(DllFunctionsTest, EveryArgumentCountOfRealsArrivesInItsPlace) {
  LibraryHarness h;
  for (int n = 0; n <= kMaxExternalArguments; ++n) {
    SCOPED_TRACE(n);
    const std::string function = "lt_sum" + std::to_string(n);
    int id;
    // A call in code passes at most 16 values, so external_define reaches
    // 11 argument types and external_call 15 arguments; the rest only
    // through the table, as extension packages do.
    if (n <= 11) {
      // Five leading values (library, function, convention, result type, count) and 11 types make
      // the 16 a call may pass.
      std::vector<RValue> define = {S(kNative), S(function), 0, kReal, static_cast<double>(n)};
      for (int i = 0; i < n; ++i) define.emplace_back(kReal);
      id = static_cast<int>(h.CallWith("external_define", define).Real());
      EXPECT_EQ(h.LastError(), "");
    } else {
      ExternalSignature s;
      s.count = n;
      // The last argument is the loader, which opens the library file when the table asks for it.
      id = h.game.external->functions.Define(kNative, function, s, [] { return OpenLibraryFile(kNative); });
    }
    ASSERT_GE(id, 0);
    RValue result;
    // The id takes one of the 16 values, which leaves 15 for arguments.
    if (n <= 15) {
      std::vector<RValue> call = {static_cast<double>(id)};
      for (const RValue& v : Values(n)) call.push_back(v);
      result = h.CallWith("external_call", call);
    } else {
      const std::vector<RValue> args = Values(n);
      h.game.external->functions.Call(id, n, args.data(), result);
    }
    EXPECT_EQ(result.Real(), WeightedSum(n));
  }
}

// The numbered functions take no convention and no count, since the number in the name gives the
// latter. The expected sums are those of the general functions.
TEST(DllFunctionsTest, FixedArityDefinesAndCallsMatchTheGeneralOnes) {
  LibraryHarness h;
  for (int n = 0; n <= 8; ++n) {
    SCOPED_TRACE(n);
    std::vector<RValue> define = {S(kNative), S("lt_sum" + std::to_string(n))};
    // Up to four arguments the types are listed; from five on the definition takes only the
    // library, the name and the result type.
    if (n <= 4)
      for (int i = 0; i < n; ++i) define.emplace_back(kReal);
    // Here the result type comes last, after the argument types, whereas external_define wants it
    // before them. For n = 3 the list has 2 + 3 + 1 = 6 values.
    define.emplace_back(kReal);
    const RValue id = h.CallWith(("external_define" + std::to_string(n)).c_str(), define);
    ASSERT_GE(id.Real(), 0) << h.LastError();
    std::vector<RValue> call = {id};
    for (const RValue& v : Values(n)) call.push_back(v);
    EXPECT_EQ(h.CallWith(("external_call" + std::to_string(n)).c_str(), call).Real(), WeightedSum(n));
  }
}

TEST(DllFunctionsTest, StringsPassByTheDeclaredTypesAndResultsAreCopied) {
  LibraryHarness h;
  // The declared count is taken from the list of types, so the two cannot disagree in this test.
  auto define = [&](const char* f, double result, std::vector<int> types, double convention = 0) {
    std::vector<RValue> args = {S(kNative), S(f), convention, result, static_cast<double>(types.size())};
    for (int t : types) args.emplace_back(t);
    const RValue id = h.CallWith("external_define", args);
    EXPECT_GE(id.Real(), 0) << f;
    return id;
  };
  auto call = [&](const RValue& id, std::vector<RValue> args) {
    args.insert(args.begin(), id);
    return h.CallWith("external_call", args);
  };
  const RValue join1 = define("lt_join1", kString, {kString});
  const RValue join4 = define("lt_join4", kString, {kString, kString, kString, kString});
  const RValue mix = define("lt_mix", kReal, {kReal, kString, kReal, kString}, 1);  // either convention
  const RValue describe = define("lt_describe", kString, {kString, kReal});
  ExpectValue(call(join1, {S("one")}), S("one"), "join1");
  // Four different letters show that each string arrives in its own place.
  ExpectValue(call(join4, {S("a"), S("b"), S("c"), S("d")}), S("a+b+c+d"), "join4");
  // Read from the right, the digits of 3221 equal the 1, the length of "xy", the 2 and the length
  // of "abc", so a misplaced argument would change the number.
  ExpectValue(call(mix, {1, S("xy"), 2, S("abc")}), 3221, "mix");
  // A real where a string is declared passes "", a string where a real is
  // declared passes 0.
  ExpectValue(call(join4, {7, S("b"), S(""), 8}), S("+b++"), "reals as strings");
  ExpectValue(call(mix, {S("9"), 5, S("9"), S("")}), 0, "strings as reals");
  ExpectValue(call(describe, {S("v"), 2.5}), S("v=2.5"), "string result");
  // Every call copies the result: the library's buffer is reused.
  const RValue first = call(join1, {S("first")});
  call(join1, {S("second")});
  // Checked only after the second call, when a result that still pointed into the library's buffer
  // would have changed.
  ExpectValue(first, S("first"), "kept");
  ExpectValue(call(define("lt_null", kString, {}), {}), S(""), "null result");
}

// Strings here can share one block between values, so a library that wrote into the block itself
// would change every holder. Both the value passed and its second holder are checked.
TEST(DllFunctionsTest, ALibraryWritesOnlyIntoItsOwnCopyOfAString) {
  LibraryHarness h;
  const RValue id = h.CallWith("external_define", {S(kNative), S("lt_scribble"), 0, kReal, 1, kString});
  const RValue text = S("abc");
  const RValue shared = text;  // the same string block
  EXPECT_EQ(h.CallWith("external_call", {id, text}).Real(), 3);
  EXPECT_EQ(text.Text(), "abc");
  EXPECT_EQ(shared.Text(), "abc");
}

TEST(DllFunctionsTest, SystemLibrariesByName) {
  LibraryHarness h;
  ::setenv("LUDORA_DLL_TEST", "found", 1);
  const RValue cos = h.CallWith("external_define", {S("libm.so.6"), S("cos"), 0, kReal, 1, kReal});
  const RValue pow = h.CallWith("external_define2", {S("libm.so.6"), S("pow"), kReal, kReal, kReal});
  // The C library is already part of this process, so its getenv sees the variable set above.
  const RValue getenv = h.CallWith("external_define1", {S("libc.so.6"), S("getenv"), kString, kString});
  EXPECT_EQ(h.CallWith("external_call1", {cos, 0}).Real(), 1);
  EXPECT_EQ(h.CallWith("external_call2", {pow, 2, 10}).Real(), 1024);
  EXPECT_EQ(h.CallWith("external_call1", {getenv, S("LUDORA_DLL_TEST")}).Text(), "found");
  // getenv returns a null pointer for an unset variable, which must arrive as an empty string.
  EXPECT_EQ(h.CallWith("external_call1", {getenv, S("LUDORA_NO_SUCH_VARIABLE")}).Text(), "");
}

TEST(DllFunctionsTest, FreeingUnloadsOnceForAllEntriesAndADefineLoadsAgain) {
  // A library left open by an earlier test would make the unload checks below meaningless, so the
  // test stops here in that case.
  ASSERT_FALSE(IsLoaded(kNative));
  {
    // The inner scope ends the harness, and the game with it, before the last check.
    LibraryHarness h;
    const RValue count = h.CallWith("external_define0", {S(kNative), S("lt_count"), kReal});
    // The name is compared without regard to case: the same library.
    std::string upper = kNative;
    // toupper is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const RValue sum = h.CallWith("external_define1", {S(kNative), S("lt_sum1"), kReal, kReal});
    EXPECT_EQ(h.CallWith("external_call0", {count}).Real(), 1);
    EXPECT_EQ(h.CallWith("external_call0", {count}).Real(), 2);
    // Two definitions use the library, yet one call frees it for both. The ids stay behind and
    // give 0 without an error.
    h.CallWith("external_free", {S(upper)});
    EXPECT_FALSE(IsLoaded(kNative));
    EXPECT_EQ(h.CallWith("external_call0", {count}).Real(), 0);
    EXPECT_EQ(h.CallWith("external_call1", {sum, 3}).Real(), 0);
    EXPECT_EQ(h.LastError(), "");
    // A new definition loads it afresh (its counter starts again).
    const RValue again = h.CallWith("external_define0", {S(kNative), S("lt_count"), kReal});
    // Freed ids are not handed out again, so code that kept an old one cannot reach a newer
    // function by accident.
    EXPECT_GT(again.Real(), sum.Real());
    EXPECT_EQ(h.CallWith("external_call0", {again}).Real(), 1);
    // Loading the library again does not revive the old id.
    EXPECT_EQ(h.CallWith("external_call0", {count}).Real(), 0);
    EXPECT_TRUE(IsLoaded(kNative));
  }
  // The game's end frees what is still loaded.
  EXPECT_FALSE(IsLoaded(kNative));
}

// The library itself opens and only the function is missing. A handle kept after the failure would
// leave the library loaded with no entry to free it by.
TEST(DllFunctionsTest, ALibraryLoadedByAFailingDefineIsClosedAgain) {
  LibraryHarness h;
  EXPECT_EQ(h.CallWith("external_define0", {S(kNative), S("lt_no_such_function"), kReal}).Real(), -1);
  EXPECT_EQ(h.LastError(), "Error defining an external function.");
  EXPECT_FALSE(IsLoaded(kNative));
}

TEST(DllFunctionsTest, CallsThatDoNotMatchADefinitionGiveZeroSilently) {
  LibraryHarness h;
  const RValue sum2 = h.CallWith("external_define2", {S(kNative), S("lt_sum2"), kReal, kReal, kReal});
  // In turn: one argument too few, one too many, a negative id, an id not yet given out, and an id
  // far beyond the range of int. The last has the right number of arguments, so only the id can be
  // the reason for refusing it; converting such a double to int unchecked would be undefined.
  const std::vector<RValue> calls[] = {{sum2, 1}, {sum2, 1, 2, 3}, {-1}, {5}, {1e300, 1, 2}};
  for (const auto& args : calls) {
    EXPECT_EQ(h.CallWith("external_call", args).Real(), 0);
    EXPECT_EQ(h.LastError(), "");
  }
}

TEST(DllFunctionsTest, DefinitionsReportTheirMessagesAndGiveMinusOne) {
  LibraryHarness h;
  std::vector<RValue> seventeen = {S(kNative), S("lt_sum16"), 0, kReal, 17};
  // The list is filled up to the declared 17 types, so the limit is what fails and not a mismatch
  // of count and list.
  seventeen.resize(5 + 17, RValue(0.0));
  // The wrong numbers are one type too many and a missing count. Type 2 shows that any code tried
  // here other than kReal counts as a string beyond four arguments. The name of length 9 holds a
  // NUL after "lt_sum1": it must fail as a whole, not be cut to the function that exists.
  const struct {
    const char* function;
    std::vector<RValue> args;
    std::string message;
  } cases[] = {
      {"external_define", {S(kNative), S("lt_sum2"), 0, kReal, 2, kReal, kReal, kReal},
       "Wrong number of arguments to external_define()"},
      {"external_define", {S(kNative), S("lt_sum2"), 0, kReal}, "Wrong number of arguments to external_define()"},
      {"external_define", seventeen, "DLL functions can have at most 16 arguments"},
      {"external_define", {S(kNative), S("lt_sum5"), 0, kReal, 5, kReal, kReal, kString, kReal, kReal},
       "DLL functions with more than 4 arguments cannot have string arguments"},
      {"external_define", {S(kNative), S("lt_sum5"), 0, kReal, 5, kReal, kReal, 2, kReal, kReal},
       "DLL functions with more than 4 arguments cannot have string arguments"},
      {"external_define1", {S("no_such_library.dll"), S("f"), kReal, kReal}, "Error defining an external function."},
      {"external_define1", {S(kNative), S("no_such_function"), kReal, kReal}, "Error defining an external function."},
      {"external_define1", {S(kNative), S(std::string("lt_sum1\0x", 9)), kReal, kReal},
       "Error defining an external function."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(h.CallWith(c.function, c.args).Real(), -1);
    EXPECT_EQ(h.LastError(), c.message);
  }
  // None of them took an id: the first good definition still gets 0.
  EXPECT_EQ(h.CallWith("external_define0", {S(kNative), S("lt_sum0"), kReal}).Real(), 0);
}

TEST(DllFunctionsTest, SecureModeRefusesEveryLibraryFunction) {
  LibraryHarness h;
  // Defined before secure mode is switched on, so that the refused calls and the refused free have
  // a real target.
  const RValue id = h.CallWith("external_define0", {S(kNative), S("lt_count"), kReal});
  h.game.runtime.secure_mode = true;
  // A refused definition gives -1 like a failed one, and a refused call or free gives 0.
  const struct {
    const char* function;
    std::vector<RValue> args;
    double result;
  } cases[] = {
      {"external_define", {S(kNative), S("lt_sum0"), 0, kReal, 0}, -1},
      {"external_define0", {S(kNative), S("lt_sum0"), kReal}, -1},
      {"external_define8", {S(kNative), S("lt_sum8"), kReal}, -1},
      {"external_call", {id}, 0},
      {"external_call0", {id}, 0},
      {"external_free", {S(kNative)}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(h.CallWith(c.function, c.args).Real(), c.result) << c.function;
    EXPECT_EQ(h.LastError(), "In secure mode you cannot use DLLs") << c.function;
  }
  // Switched off again so that the counter can tell: a result of 1 means this is the first call to
  // reach the library.
  h.game.runtime.secure_mode = false;
  EXPECT_EQ(h.CallWith("external_call0", {id}).Real(), 1);  // neither called nor freed
}

// The extension is matched in any case, while the rest of the name keeps its own. The name with
// "lib" in front is tried first. Names that do not end in .dll, or have nothing before it, stay as
// they are.
TEST(LibraryNameTest, AWindowsNameMapsToTheNativeNames) {
  EXPECT_EQ(LibraryFileNames("tools.dll"), (std::vector<std::string>{"libtools.so", "tools.so"}));
  EXPECT_EQ(LibraryFileNames("Tools.DLL"), (std::vector<std::string>{"libTools.so", "Tools.so"}));
  EXPECT_EQ(LibraryFileNames("libm.so.6"), (std::vector<std::string>{"libm.so.6"}));
  EXPECT_EQ(LibraryFileNames(".dll"), (std::vector<std::string>{".dll"}));
}

class LibrarySearchTest : public FileFixture {};

TEST_F(LibrarySearchTest, BesideTheGameThenTheWorkingDirectoryThenTheSystem) {
  namespace fs = std::filesystem;
  const fs::path native(kNative);
  fs::create_directories(Work() / "sub");
  // One copy lacks the "lib" prefix and the other has it, so both forms of the native name are
  // needed to find them.
  fs::copy_file(native, Work() / "local.so");
  fs::copy_file(native, Work() / "sub" / "libnested.so");
  // Only the folder matters here: it makes the test library one that lies beside the game.
  h.game.runtime.launch.game_file = (native.parent_path() / "game.exe").string();
  // Relies on the built file's name starting with "lib"; "libabc.so" would give "abc".
  const std::string stem = native.stem().string().substr(3);  // without "lib"
  // The last two names show that backslashes separate folders and that a drive letter is dropped,
  // which leaves a path below the working directory.
  const std::string names[] = {stem + ".dll", stem + ".DLL", "local.dll", "local.so", "sub\\nested.dll",
                               "C:\\sub\\nested.dll"};
  for (const std::string& name : names)
    EXPECT_GE(h.CallWith("external_define1", {S(name), S("lt_sum1"), kReal, kReal}).Real(), 0) << name;
  // A bare name is not looked for in subfolders, even after the same file was loaded by its path.
  EXPECT_EQ(h.CallWith("external_define1", {S("nested.dll"), S("lt_sum1"), kReal, kReal}).Real(), -1);
}

}  // namespace
}  // namespace ludora::test
