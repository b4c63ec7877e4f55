/*
 * Runs the command-line script runner in-process and checks its exit status and both output
 * streams. Each test writes source files to a scratch directory, passes their paths as arguments
 * and looks at the captured text. Values are expected on the output stream and code errors on the
 * error stream.
 */
#include "script/exec_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_support.h"

namespace ludora {
namespace {

// Holds what one invocation produced, so status and streams can be checked together.
struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunExecTool(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(ExecToolTest, RunsProgramsWithScriptsAndObjects) {
  test::ScratchDir dir("exec_tool");
  test::WriteFileText(dir / "fib.gml", "if (argument0 < 2) return argument0;\r\nreturn fib(argument0 - 1) + fib(argument0 - 2);");
  test::WriteFileText(dir / "main.gml", "return fib(10) + obj_b + object_index");
  // Objects are numbered from 0 in the order given, so obj_b is 1, and object_index is 1 as well
  // because self is an obj_b.
  ToolRun r = RunTool({"--exec", (dir / "main.gml").string(), "--script", "fib=" + (dir / "fib.gml").string(),
                       "--object", "obj_a", "--object", "obj_b:obj_a", "--self", "obj_b"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "57\n");  // 55 + 1 + 1

  test::WriteFileText(dir / "str.gml", "return 'a' + 'b'");
  EXPECT_EQ(RunTool({"--exec", (dir / "str.gml").string()}).out, "ab\n");
  test::WriteFileText(dir / "frac.gml", "return 1 / 4");
  EXPECT_EQ(RunTool({"--exec", (dir / "frac.gml").string()}).out, "0.25\n");
}

TEST(ExecToolTest, ErrorsAndBadArguments) {
  test::ScratchDir dir("exec_tool_errors");
  test::WriteFileText(dir / "bad.gml", "t = ");
  ToolRun r = RunTool({"--exec", (dir / "bad.gml").string()});
  EXPECT_EQ(r.status, kExecToolFailed);
  // Line breaks inside the report come out as LF here, while the run-time tests see CR.
  EXPECT_EQ(r.err, "Error in code at line 1:\n   t = \n     ^\nat position 4: Unexpected symbol in expression.\n");
  test::WriteFileText(dir / "run.gml", "return zz");
  r = RunTool({"--exec", (dir / "run.gml").string()});
  EXPECT_EQ(r.status, kExecToolFailed);
  EXPECT_NE(r.err.find("Unknown variable zz"), std::string::npos);
  // Usage errors have their own status: a missing value, an unreadable file, an unknown option and
  // an undeclared self object.
  EXPECT_EQ(RunTool({"--exec"}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "missing.gml").string()}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "run.gml").string(), "--bogus", "1"}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "run.gml").string(), "--self", "nothing"}).status, kExecToolUsage);
}

}  // namespace
}  // namespace ludora
