/*
 * Checks the script registry functions and the RegistryStore beneath them, down to the bytes of
 * the file that holds the values. Some tests make script calls through the fixture, choosing a
 * root with registry_set_root where it matters; others drive RegistryStore directly. Where
 * persistence is the point, values are read back through a second store or harness, so one that
 * was kept only in memory would fail. Several writes and reads differ in case on purpose, because
 * keys and names match without regard to it.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>

#include "file_fixture.h"
#include "library/registry_store.h"

namespace ludora::test {
namespace {

using RegistryTest = FileFixture;

TEST_F(RegistryTest, GameKeyRoundTripsWithTypesAndCaseInsensitiveNames) {
  // Calls without _ext work in Software\Ludora\42, which ends in this id. The _ext cases below
  // reach the same values by that path, with or without a leading or trailing backslash.
  h.game.header.game_id = 42;
  // The sum is 0.30000000000000004, which takes 17 significant digits as text; a store that wrote
  // fewer would give back another number.
  const double exact = 0.1 + 0.2;
  Quiet("registry_write_real", {S("score"), exact});
  Quiet("registry_write_string", {S("name"), S("Ann \xE9")});
  // This is the smallest positive double. Parsing it can signal underflow, and a reader that took
  // that for a failure would lose the value.
  Quiet("registry_write_real", {S("tiny"), 4.9e-324});
  Quiet("registry_write_real", {S("Score"), exact});  // the same value, not a second one
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    RValue expected;
  } cases[] = {
      {"registry_read_real", {S("SCORE")}, exact},
      {"registry_read_real", {S("tiny")}, 4.9e-324},
      {"registry_read_string", {S("NAME")}, S("Ann \xE9")},
      {"registry_read_real", {S("name")}, 0},  // another type
      {"registry_read_string", {S("score")}, S("")},
      {"registry_read_string", {S("missing")}, S("")},
      {"registry_exists", {S("name")}, 1},
      {"registry_exists", {S("missing")}, 0},
      {"registry_read_real_ext", {S("\\Software\\Ludora\\42"), S("score")}, exact},
      {"registry_read_string_ext", {S("software\\LUDORA\\42\\"), S("name")}, S("Ann \xE9")},
      {"registry_exists_ext", {S("Software\\Ludora\\43"), S("score")}, 0},
  };
  for (const auto& c : cases) ExpectValue(Quiet(c.function, c.args), c.expected, c.function);
}

TEST_F(RegistryTest, RootsAreSeparateAndUnknownRootsAreTheCurrentUser) {
  Quiet("registry_set_root", {1});
  Quiet("registry_write_string_ext", {S("Software\\X"), S("v"), S("machine")});
  // Root 7 acts as root 0: it does not see the value written under root 1, and what is written
  // through it is found after switching to 0.
  Quiet("registry_set_root", {7});
  EXPECT_EQ(Quiet("registry_exists_ext", {S("Software\\X"), S("v")}).Real(), 0);
  Quiet("registry_write_string_ext", {S("Software\\X"), S("v"), S("user")});
  Quiet("registry_set_root", {0});
  EXPECT_EQ(Quiet("registry_read_string_ext", {S("Software\\X"), S("v")}).Text(), "user");
  Quiet("registry_set_root", {1});
  EXPECT_EQ(Quiet("registry_read_string_ext", {S("Software\\X"), S("v")}).Text(), "machine");
}

TEST_F(RegistryTest, ValuesSurviveARestartAndCannotBreakTheFile) {
  const char raw[] = "a\nb\r[HKEY_CURRENT_USER\\x]\nv=string:evil %41 = ; \0 \xFF";
  // The explicit length keeps the \0 inside the text and drops only the terminator; the pointer
  // alone would end the string at the \0.
  const std::string nasty(raw, sizeof raw - 1);
  Quiet("registry_write_string_ext", {S("Software\\a=b[c]"), S("n=\n;"), S(nasty)});
  Quiet("registry_write_real_ext", {S("..\\..\\etc"), S(""), -0.0});
  h.game.files.Reset();  // as a new run of the runner would

  LibraryHarness other;
  auto call = [&other](const char* f, std::initializer_list<RValue> args) { return other.Call(f, args); };
  EXPECT_EQ(call("registry_read_string_ext", {S("Software\\A=B[C]"), S("N=\n;")}).Text(), nasty);
  // The stored text contains a section header for x and a line starting with v=. Had its line
  // breaks reached the file unescaped, this value would now exist.
  EXPECT_EQ(call("registry_exists_ext", {S("x"), S("v")}).Real(), 0);
  const double zero = call("registry_read_real_ext", {S("..\\..\\etc"), S("")}).Real();
  // -0.0 == 0 is true, so only the sign bit shows that the sign was stored too.
  EXPECT_TRUE(zero == 0 && std::signbit(zero));

  // Key names never became paths: the store is one file (and its lock).
  std::set<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Scratch() / "config")) {
    files.insert(std::filesystem::relative(e.path(), Scratch() / "config").string());
  }
  // The sets must be equal, so a temporary file left behind by a write fails here as well.
  EXPECT_EQ(files, (std::set<std::string>{"ludora", "ludora/registry", "ludora/registry.lock"}));
  const std::string text = ReadFileText(Scratch() / "config/ludora/registry");
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\a%3Db%5Bc%5D]\n"), std::string::npos) << text;
}

TEST_F(RegistryTest, ConcurrentRunnersLoseNoUpdates) {
  const std::string path = RegistryStore::DefaultPath();
  constexpr int kWriters = 3, kValues = 20;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child opens its own store, so the writers share nothing but the file. It leaves through
    // _exit, which keeps it from running the remaining tests or flushing output buffers copied
    // from the parent.
    if (pid == 0) {
      RegistryStore store(path);
      bool ok = true;
      for (int i = 0; i < kValues; ++i) {
        // Write comes before "&& ok" so that a failure does not short-circuit the writes that
        // follow.
        ok = store.Write(0, "K", std::to_string(w) + "_" + std::to_string(i), RegistryValue::Real(i)) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Reading starts after every child has been waited for, and must find 3 x 20 = 60 values. A
  // writer that saved a stale copy of the file would have erased some of the others'.
  RegistryStore store(path);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValues; ++i) {
      EXPECT_EQ(store.Read(0, "k", std::to_string(w) + "_" + std::to_string(i)), RegistryValue::Real(i)) << w << " " << i;
    }
  }
}

// The file is edited by hand too: a write changes its one line or adds
// lines, and keeps everything it does not understand byte for byte.
TEST_F(RegistryTest, AWriteKeepsEveryLineItDoesNotUnderstand) {
  const std::string path = RegistryStore::DefaultPath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The text mixes \n and \r\n, has an int type, a header without its closing bracket and
  // 4294967296, one more than 32 bits hold. Its last line has no line break.
  const std::string before =
      "; secure mode for the kids\n"
      "[HKEY_CURRENT_USER\\Software\\Ludora\\Version 8\\Preferences]\n"
      "Warning = dword:1\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Ludora\\7]\r\n"
      "lives=int:3\r\n"
      "Score=real:12345.5\r\n"
      "odd=dword:-1\n"
      "[HKCU\\Software\\x]\n"
      "kept=dword:2\n"
      "[HKEY_CURRENT_USER\\Software\\broken\n"
      "under=dword:4294967296\n"
      "  ; indented comment";
  WriteFileText(path, before);
  RegistryStore store(path);
  // The name matches "Score" in the file; only the number changes, while the file's spelling and
  // its \r\n stay.
  ASSERT_TRUE(store.Write(0, "Software\\Ludora\\7", "score", RegistryValue::Real(2)));
  // A new value goes in right after the Score line, ahead of the unreadable "odd" line, and ends
  // in a plain \n.
  ASSERT_TRUE(store.Write(0, "Software\\Ludora\\7", "plays", RegistryValue::Real(1)));
  // A new key goes to the end, after the unfinished last line has been given its line break.
  // Blanks around the name are written as %20, but the trailing blank of the string stays as it
  // is.
  ASSERT_TRUE(store.Write(0, "Software\\Ludora\\8", " x ", RegistryValue::String("a b ")));
  const std::string after =
      "; secure mode for the kids\n"
      "[HKEY_CURRENT_USER\\Software\\Ludora\\Version 8\\Preferences]\n"
      "Warning = dword:1\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Ludora\\7]\r\n"
      "lives=int:3\r\n"
      "Score=real:2\r\n"
      "plays=real:1\n"
      "odd=dword:-1\n"
      "[HKCU\\Software\\x]\n"
      "kept=dword:2\n"
      "[HKEY_CURRENT_USER\\Software\\broken\n"
      "under=dword:4294967296\n"
      "  ; indented comment\n"
      "[HKEY_CURRENT_USER\\Software\\Ludora\\8]\n"
      "%20x%20=string:a b \n";
  EXPECT_EQ(ReadFileText(path), after);
  RegistryStore again(path);
  EXPECT_EQ(again.Read(0, "Software\\Ludora\\Version 8\\Preferences", "warning"), RegistryValue::Dword(1));
  EXPECT_EQ(again.Read(0, "Software\\Ludora\\7", "SCORE"), RegistryValue::Real(2));
  EXPECT_EQ(again.Read(0, "Software\\Ludora\\8", " x "), RegistryValue::String("a b "));
  EXPECT_EQ(again.Read(0, "Software\\Ludora\\7", "lives"), std::nullopt);
}

// Secure mode is a safety setting typed by hand: blanks and case do not
// turn it off, and a line that means it but cannot be read is reported.
TEST_F(RegistryTest, TheSecureModeLineToleratesBlanksAndCaseAndReportsWhatItCannotRead) {
  const std::string path = RegistryStore::DefaultPath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const struct {
    const char* line;
    bool secure, reported;
  } cases[] = {
      {"Warning=dword:1", true, false},        {"Warning=dword:1 ", true, false},
      {"Warning = dword:1", true, false},      {"Warning=dword: 1", true, false},
      {"warning=DWORD:1", true, false},        {"\tWarning=dword:1\r", true, false},
      {"Warning=dword:0", false, false},       {"Warning=dword:x", false, true},
      {"Warning:dword:1", false, true},        {"WARNING = dword:-1", false, true},
      {"; Warning=dword:1", false, false},
  };
  for (const auto& c : cases) {
    WriteFileText(path, std::string("[HKEY_CURRENT_USER\\Software\\Ludora\\Version 8\\Preferences]\n") + c.line + "\n");
    RegistryStore store(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SecureModePreference(store), c.secure) << c.line;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(path + ":2: ") != std::string::npos, c.reported) << c.line << "\n" << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(RegistryTest, AnUnwritableStoreFailsQuietly) {
  // A plain file stands where a directory is needed, so the path cannot be created whatever rights
  // the test runs with.
  WriteFileText(Scratch() / "blocked", "");
  RegistryStore store((Scratch() / "blocked/ludora/registry").string());
  EXPECT_FALSE(store.Write(0, "k", "v", RegistryValue::Dword(1)));
  EXPECT_EQ(store.Read(0, "k", "v"), std::nullopt);
  RegistryStore nowhere("");
  EXPECT_FALSE(nowhere.Write(0, "k", "v", RegistryValue::Dword(1)));
  EXPECT_FALSE(nowhere.KeyExists(0, "k"));
}

}  // namespace
}  // namespace ludora::test
