#include "app/exec_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_support.h"

namespace ludora {
namespace {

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
  test::WriteFileText(dir / "fib.code", "if (argument0 < 2) return argument0;\r\nreturn fib(argument0 - 1) + fib(argument0 - 2);");
  test::WriteFileText(dir / "main.code", "return fib(10) + obj_b + object_index");
  ToolRun r = RunTool({"--exec", (dir / "main.code").string(), "--script", "fib=" + (dir / "fib.code").string(),
                       "--object", "obj_a", "--object", "obj_b:obj_a", "--self", "obj_b"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "57\n");  // 55 + 1 + 1

  test::WriteFileText(dir / "str.code", "return 'a' + 'b'");
  EXPECT_EQ(RunTool({"--exec", (dir / "str.code").string()}).out, "ab\n");
  test::WriteFileText(dir / "frac.code", "return 1 / 4");
  EXPECT_EQ(RunTool({"--exec", (dir / "frac.code").string()}).out, "0.25\n");
}

TEST(ExecToolTest, ErrorsAndBadArguments) {
  test::ScratchDir dir("exec_tool_errors");
  test::WriteFileText(dir / "bad.code", "t = ");
  ToolRun r = RunTool({"--exec", (dir / "bad.code").string()});
  EXPECT_EQ(r.status, kExecToolFailed);
  EXPECT_EQ(r.err, "Error in code at line 1:\n   t = \n     ^\nat position 4: Unexpected symbol in expression.\n");
  test::WriteFileText(dir / "run.code", "return zz");
  r = RunTool({"--exec", (dir / "run.code").string()});
  EXPECT_EQ(r.status, kExecToolFailed);
  EXPECT_NE(r.err.find("Unknown variable zz"), std::string::npos);
  EXPECT_EQ(RunTool({"--exec"}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "missing.code").string()}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "run.code").string(), "--bogus", "1"}).status, kExecToolUsage);
  EXPECT_EQ(RunTool({"--exec", (dir / "run.code").string(), "--self", "nothing"}).status, kExecToolUsage);
}

}  // namespace
}  // namespace ludora
