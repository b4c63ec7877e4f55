/*
 * Runs the built-ins that start programs, read launch parameters and read environment variables,
 * against real child processes and the real environment. Recorder scripts take the place of the
 * started programs and write down the arguments they receive, which shows how a parameter text was
 * split and converted. Where the built-in does not wait, the test polls the script's output file,
 * so old output has to be removed before the next start. Environment changes go through scoped
 * guards, because the whole process shares them.
 */
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "file_fixture.h"
#include "library/program_launch.h"
#include "shell/command_line.h"

namespace ludora::test {
namespace {

// Sets an environment variable for one test.
class ScopedVariable {
 public:
  // A null value removes the variable for the test. The old value is copied because setenv may
  // invalidate the pointer from getenv. The name is kept only as a pointer and must outlive the
  // object, as string literals do.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // Guards for the same variable unwind in reverse order, each restoring what it found, so the
  // first one brings back the value from before the test.
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was not set, which differs from being set to an empty text.
  std::optional<std::string> old_;
};

class ProgramTest : public FileFixture {
 protected:
  // A script that writes each argument it gets, followed by "|", to `out`.
  void WriteRecorder(const std::filesystem::path& at, const std::filesystem::path& out) {
    // The quoted "$@" keeps every argument whole, including blanks inside it, and an empty
    // argument still writes its "|". The output path stands in single quotes in the script, so it
    // must not contain one itself.
    WriteFileText(at, "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '" + out.string() + "'\n");
    std::filesystem::permissions(at, std::filesystem::perms::owner_all);
  }
  // What a recorder started without waiting wrote, once it has written
  // everything (its output ends with "|"); the file must not exist before.
  std::string AwaitFile(const std::filesystem::path& p) {
    std::string text;
    // Waits at most about 10 seconds (1000 times 10 ms), then returns whatever was read, so a
    // program that never ran shows up as a failed comparison and not as a hang.
    for (int i = 0; i < 1000 && !(text = ReadFileText(p)).ends_with('|'); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }
};

TEST(CommandLineSplitTest, QuotesAndBackslashesAsProgramsOfTheOriginalPlatformSplitThem) {
  // Backslashes are ordinary characters unless a quote follows: \" gives a plain quote, and two
  // backslashes before a quote give one backslash while the quote still closes. A doubled quote
  // inside quotes gives one quote, and a pair of quotes alone gives an empty argument. Shell signs
  // such as ; mean nothing.
  const struct {
    const char* text;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"C:\\dir\\ \"C:\\dir\\\\\"", {"C:\\dir\\", "C:\\dir\\"}},
      {"\"a \"\"quoted\"\" word\"", {"a \"quoted\" word"}},
      {"; rm -rf x", {";", "rm", "-rf", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.args) << c.text;
}

TEST_F(ProgramTest, ProgramsGetTheirArgumentsWithoutAShell) {
  WriteRecorder(Work() / "record.sh", Work() / "out.txt");
  // The last argument 1 waits for the program to end, so the file can be read at once; with 0 the
  // test has to poll.
  Quiet("execute_program", {S("record.sh"), S("one \"two words\" say\\\"hi\\\" \"\" ; touch pwned $HOME caf\xE9"), 1});
  // The empty argument shows as "||", $HOME is not expanded, and the é from the game's code page
  // arrives as UTF-8.
  EXPECT_EQ(Read("out.txt"), "one|two words|say\"hi\"||;|touch|pwned|$HOME|caf\xC3\xA9|");
  EXPECT_FALSE(Exists("pwned"));

  Call("execute_program", {S("no-such-program-here"), S(""), 1});
  EXPECT_EQ(h.LastError(), "Cannot execute no-such-program-here");
  Call("execute_program", {S(""), S(""), 0});
  EXPECT_EQ(h.LastError(), "Cannot execute ");

  // Without this, AwaitFile would take the output of the first run for that of the second.
  std::filesystem::remove(Work() / "out.txt");
  Quiet("execute_program", {S("record.sh"), S("later"), 0});
  EXPECT_EQ(AwaitFile(Work() / "out.txt"), "later|");
}

TEST_F(ProgramTest, ShellOpensDocumentsWithXdgOpenAndRunsPrograms) {
  std::filesystem::create_directories(Scratch() / "bin");
  WriteRecorder(Scratch() / "bin/xdg-open", Work() / "opened.txt");
  // The recorder's directory comes first, so it is found ahead of an xdg-open installed on the
  // machine. PATH must be set here, since a null pointer can't be appended to a string.
  const std::string path = (Scratch() / "bin").string() + ":" + std::getenv("PATH");
  ScopedVariable on_path("PATH", path.c_str());

  Write("notes.txt", "");
  // For a document the second argument is not passed on: the opener receives the file name alone.
  Quiet("execute_shell", {S("notes.txt"), S("ignored")});
  EXPECT_EQ(AwaitFile(Work() / "opened.txt"), "notes.txt|");
  std::filesystem::remove(Work() / "opened.txt");
  // An address reaches the opener as one argument, with its blanks and quotes untouched by the
  // splitting rules.
  Quiet("execute_shell", {S("https://example.org/a b?c=\"d\"&e"), S("")});
  EXPECT_EQ(AwaitFile(Work() / "opened.txt"), "https://example.org/a b?c=\"d\"&e|");

  WriteRecorder(Work() / "tool.sh", Work() / "ran.txt");
  // A program is started directly, and here the parameter text is split into arguments.
  Quiet("execute_shell", {S("tool.sh"), S("x \"y z\"")});
  EXPECT_EQ(AwaitFile(Work() / "ran.txt"), "x|y z|");
  Call("execute_shell", {S("missing.doc"), S("")});
  EXPECT_EQ(h.LastError(), "Cannot execute missing.doc");
}

// The opener comes from the absolute directories of PATH only: one the game
// wrote into its working directory never runs, even with "." on PATH.
TEST_F(ProgramTest, WebPagesGoToTheOpenerOnPathOnly) {
  std::filesystem::create_directories(Scratch() / "bin");
  WriteRecorder(Scratch() / "bin/xdg-open", Work() / "opened.txt");
  WriteRecorder(Work() / "xdg-open", Work() / "planted.txt");
  // Both "." and the empty entry after it mean the working directory in an ordinary PATH search,
  // and both come before the right directory, so such a search would find the planted script
  // first.
  const std::string path = ".::" + (Scratch() / "bin").string() + ":" + std::getenv("PATH");
  ScopedVariable on_path("PATH", path.c_str());
  EXPECT_EQ(FindOnSearchPath("xdg-open"), (Scratch() / "bin/xdg-open").string());
  Quiet("action_webpage", {S("http://example.org/?q=a b")});
  EXPECT_EQ(AwaitFile(Work() / "opened.txt"), "http://example.org/?q=a b|");
  Quiet("execute_shell", {S("https://example.org/"), S("")});
  EXPECT_FALSE(Exists("planted.txt"));
  // With only a relative entry left there is no opener at all, and the error names the address,
  // not xdg-open.
  ScopedVariable nowhere("PATH", "relative/bin");
  EXPECT_EQ(FindOnSearchPath("xdg-open"), "");
  Call("action_webpage", {S("http://example.org/")});
  EXPECT_EQ(h.LastError(), "Cannot execute http://example.org/");
}

TEST_F(ProgramTest, ParametersAreTheGamesOwn) {
  // The options before game.exe are not passed on to the game; only the three arguments after it
  // count as its parameters.
  const CommandLine line = ParseCommandLine(
      {"--headless", "--seed", "3", "game.exe", "--steps", "caf\xC3\xA9", "\xE4\xB8\xAD"}, "/opt/ludora");
  h.game.runtime.launch = line.launch;
  // Parameter 0 is the player's own path and is not included in the count. The text is converted
  // to the game's code page, where the Chinese character has no place and becomes "?". Numbers out
  // of range give an empty text without an error, and 0.6 is rounded to 1.
  const struct {
    double n;
    const char* text;
  } cases[] = {{0, "/opt/ludora"}, {1, "--steps"}, {2, "caf\xE9"}, {3, "?"}, {4, ""}, {-1, ""}, {0.6, "--steps"}};
  EXPECT_EQ(Quiet("parameter_count").Real(), 3);
  for (const auto& c : cases) EXPECT_EQ(Quiet("parameter_string", {c.n}).Text(), c.text) << c.n;
}

TEST_F(ProgramTest, EnvironmentVariables) {
  ScopedVariable mine("LUDORA_TEST_VARIABLE", "caf\xC3\xA9");
  ScopedVariable user("USER", "tester");
  // USERNAME and TEMP are removed so that their values can only come from the fallbacks, USER and
  // TMPDIR.
  ScopedVariable username("USERNAME", nullptr);
  ScopedVariable temp("TEMP", nullptr);
  ScopedVariable tmpdir("TMPDIR", "/var/tmp/x");
  // A variable that is not set, or an empty name, gives an empty text and no error. "Temp" shows
  // that the fallback, too, ignores case.
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"LUDORA_TEST_VARIABLE", "caf\xE9"},
      {"ludora_test_variable", "caf\xE9"},  // names compare without case
      {"LUDORA_NOT_SET_ANYWHERE", ""},
      {"", ""},
      {"USERNAME", "tester"},
      {"Temp", "/var/tmp/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quiet("environment_get_variable", {S(c.name)}).Text(), c.value) << c.name;
}

}  // namespace
}  // namespace ludora::test
