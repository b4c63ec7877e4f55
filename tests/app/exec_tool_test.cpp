/*
 * Checks the command-line mode that runs a single code file, from its arguments to its exit status
 * and printed text. Most tests write small code files into a scratch folder of their own, pass
 * their paths to RunExecTool inside the test process and compare the captured output. The argument
 * test also asks WantsExecTool directly whether a command line selects this mode. Only the last
 * test starts the built executable, because the libraries a program loads show up only in a
 * process of its own.
 */
#include "app/exec_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/test_support.h"

namespace ludora {
namespace {

// The status is 0 for a finished run, kExecToolFailed when the code fails to compile or run, and
// kExecToolUsage when the arguments or files cannot be used.
struct ToolRun {
  int status;
  std::string out, err;
};

// Each call has fresh streams, so a test that runs the tool several times sees only the text of
// the latest run.
ToolRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunExecTool(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(ExecToolTest, RunsProgramsWithScriptsAndObjects) {
  test::ScratchDir dir("exec_tool");
  // The CR LF between the two statements also checks that such line ends are accepted in a script.
  test::WriteFileText(dir / "fib.code", "if (argument0 < 2) return argument0;\r\nreturn fib(argument0 - 1) + fib(argument0 - 2);");
  test::WriteFileText(dir / "main.code", "return fib(10) + obj_b + object_index");
  // Objects are numbered in the order given, so obj_a is 0 and obj_b is 1. As self is an obj_b,
  // both the name and object_index add 1 to fib(10).
  ToolRun r = RunTool({"--exec", (dir / "main.code").string(), "--script", "fib=" + (dir / "fib.code").string(),
                       "--object", "obj_a", "--object", "obj_b:obj_a", "--self", "obj_b"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "57\n");  // 55 + 1 + 1

  test::WriteFileText(dir / "str.code", "return 'a' + 'b'");
  EXPECT_EQ(RunTool({"--exec", (dir / "str.code").string()}).out, "ab\n");
  test::WriteFileText(dir / "frac.code", "return 1 / 4");
  EXPECT_EQ(RunTool({"--exec", (dir / "frac.code").string()}).out, "0.25\n");
}

// The user's secure mode holds for code tried with --exec as for games.
TEST(ExecToolTest, SecureModeComesFromTheRegistryToo) {
  test::ScratchDir dir("exec_tool_secure");
  std::filesystem::create_directories(dir / "config/ludora");
  test::WriteFileText(dir / "config/ludora/registry",
                      "[HKEY_CURRENT_USER\\Software\\Ludora\\Version 8\\Preferences]\nWarning=dword:1\n");
  test::WriteFileText(dir / "t.code", "return secure_mode;");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The value is copied before setenv runs, since the pointer from getenv may no longer hold the
  // old text afterwards.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  const ToolRun r = RunTool({"--exec", (dir / "t.code").string()});
  // The variable is put back before the check, and removed if it was not set at first, so that
  // later tests in this process see the environment they started with.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(r.out, "1\n") << r.err;
}

TEST(ExecToolTest, ErrorsAndBadArguments) {
  test::ScratchDir dir("exec_tool_errors");
  test::WriteFileText(dir / "bad.code", "t = ");
  ToolRun r = RunTool({"--exec", (dir / "bad.code").string()});
  EXPECT_EQ(r.status, kExecToolFailed);
  // The quoted line keeps its trailing space and is indented by three. The caret stands under the
  // third character while the message says position 4; the CR LF test below shows the same step,
  // ninth character and position 10.
  EXPECT_EQ(r.err, "Error in code at line 1:\n   t = \n     ^\nat position 4: Unexpected symbol in expression.\n");
  test::WriteFileText(dir / "run.code", "return zz");
  r = RunTool({"--exec", (dir / "run.code").string()});
  EXPECT_EQ(r.status, kExecToolFailed);
  EXPECT_NE(r.err.find("Unknown variable zz"), std::string::npos);
  // From here on the command line itself is at fault: an option without its value, a missing file,
  // an unknown option and a self that names no declared object.
  EXPECT_EQ(RunTool({"--exec"}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "missing.code").string()}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "run.code").string(), "--bogus", "1"}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "run.code").string(), "--self", "nothing"}).status, kExecToolUsage);
}

// An error a built-in reports fails the run like any other run-time error;
// its context is the object of self, since no event runs the program.
TEST(ExecToolTest, BuiltinErrorsFailTheRunAndNameTheSelfObject) {
  test::ScratchDir dir("exec_tool_builtin");
  test::WriteFileText(dir / "sqrt.code", "return sqrt(-1);");
  const std::string file = (dir / "sqrt.code").string();
  // Both cases run the same file and differ only in having a self object, which adds "for object
  // obj_hero" to the message. The second also puts --exec last.
  struct Case { std::vector<std::string> args; std::string err; } cases[] = {
      {{"--exec", file}, "ERROR: Cannot apply sqrt to negative number.\n"},
      {{"--object", "obj_hero", "--self", "obj_hero", "--exec", file},
       "ERROR for object obj_hero: Cannot apply sqrt to negative number.\n"},
  };
  for (const Case& c : cases) {
    ToolRun r = RunTool(c.args);
    EXPECT_EQ(r.status, kExecToolFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// Program and script files must be regular files; a folder is not an empty
// program.
TEST(ExecToolTest, FoldersAndUnreadableFilesAreUsageErrors) {
  test::ScratchDir dir("exec_tool_files");
  test::WriteFileText(dir / "ok.code", "return 1");
  const std::string folder = dir.path().string();
  // A folder is tried both as program and as script. The third path lies below /dev/null, which is
  // not a directory, so opening it fails whatever rights the user has.
  for (const auto& args : {std::vector<std::string>{"--exec", folder},
                           std::vector<std::string>{"--exec", (dir / "ok.code").string(), "--script", "s=" + folder},
                           std::vector<std::string>{"--exec", "/dev/null/x"}}) {
    ToolRun r = RunTool(args);
    EXPECT_EQ(r.status, kExecToolUsage) << args[1];
    EXPECT_NE(r.err.find("not a readable file"), std::string::npos) << r.err;
  }
}

// The source is UTF-8 converted to the game's code page, as the packer reads
// code files; CR LF inside the code does not split the quoted line.
TEST(ExecToolTest, SourceIsUtf8AndMessagesQuoteWholeLines) {
  test::ScratchDir dir("exec_tool_text");
  // The last letter takes two bytes in UTF-8 but one in the code page, so the length is 4, not 5.
  // The output is expected in UTF-8 again.
  test::WriteFileText(dir / "len.code", "s = \"caf\xC3\xA9\";\r\nreturn string(string_length(s)) + s;");
  ToolRun r = RunTool({"--exec", (dir / "len.code").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "4caf\xC3\xA9\n");
  test::WriteFileText(dir / "crlf.code", "x = 1;\r\ny = 1 + 'a';\r\nreturn 0;");
  r = RunTool({"--exec", (dir / "crlf.code").string()});
  EXPECT_EQ(r.status, kExecToolFailed);
  EXPECT_EQ(r.err, "Error in code at line 2:\n   y = 1 + 'a';\n           ^\nat position 10: Wrong type of arguments to +.\n");
  // This character has no place in Windows-1252. The text before it, return, a space and the
  // quote, fills bytes 0 to 7, so the message names byte 8. The conversion fails before anything
  // runs, hence the usage status.
  test::WriteFileText(dir / "foreign.code", "return \"\xE6\x97\xA5\"");
  r = RunTool({"--exec", (dir / "foreign.code").string()});
  EXPECT_EQ(r.status, kExecToolUsage);
  EXPECT_NE(r.err.find("character at byte 8 is not valid UTF-8 or has no Windows-1252 equivalent"), std::string::npos)
      << r.err;
}

// --exec may follow the tool's other options (and --headless); a game's own
// parameters are never taken for it.
TEST(ExecToolTest, ExecModeIsFoundAmongTheLeadingOptions) {
  EXPECT_TRUE(WantsExecTool({"--exec", "a.code"}));
  EXPECT_TRUE(WantsExecTool({"--object", "o", "--self", "o", "--exec", "a.code"}));
  // The first --exec here is part of the value of --script; the later one is the real option.
  EXPECT_TRUE(WantsExecTool({"--headless", "--script", "s=--exec", "--exec", "a.code"}));
  // The game file ends the leading options, so what follows belongs to the game. In the next two
  // lines a bare -- ends them, and --exec stands where the value of --seed goes.
  EXPECT_FALSE(WantsExecTool({"--headless", "game.bin", "--exec", "a.code"}));
  EXPECT_FALSE(WantsExecTool({"--", "--exec"}));
  EXPECT_FALSE(WantsExecTool({"--seed", "--exec", "game.bin"}));
  test::ScratchDir dir("exec_tool_order");
  test::WriteFileText(dir / "self.code", "return object_index");
  ToolRun r = RunTool({"--headless", "--object", "a", "--object", "b", "--self", "b", "--exec",
                       (dir / "self.code").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
}

// `--exec` starts without the window, sound and decoder libraries: the
// dynamic linker's own trace names every library it loads.
TEST(ExecToolTest, StartsWithoutMediaLibraries) {
  test::ScratchDir dir("exec_tool_libraries");
  test::WriteFileText(dir / "one.code", "return 1;");
  // With LD_DEBUG=libs the loader writes its trace to standard error, so 2>&1 is needed to bring
  // it into the pipe.
  const std::string command = "LD_DEBUG=libs '" + std::string(LUDORA_EXE) + "' --exec '" + (dir / "one.code").string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string trace;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) trace.append(buf, n);
  ASSERT_EQ(pclose(pipe), 0) << trace;
  // Without this check an empty trace would pass the loop below, which only looks for names that
  // must be absent.
  ASSERT_NE(trace.find("libc.so"), std::string::npos) << "no loader trace";
  for (const char* lib : {"libSDL2", "libfluidsynth", "libsndfile", "libX11", "libpulse", "libfreetype", "libfontconfig",
                          "libgif", "libpng16", "libbrotli", "libexpat", "libepoxy"})
    EXPECT_EQ(trace.find(lib), std::string::npos) << lib << " loaded";
}

}  // namespace
}  // namespace ludora
