// Stand-alone `--exec` runner for the language benchmarks, used by
// scripts/bench while the `ludora` program does not offer `--exec` itself.
#include <iostream>
#include <string>
#include <vector>

#include "script/exec_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return ludora::RunExecTool(args, std::cout, std::cerr);
}
