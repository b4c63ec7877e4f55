// `ludora --exec FILE [--script NAME=FILE]... [--object NAME[:PARENT]]...
// [--self NAME]`: compiles and runs one program outside a game.
#include <iostream>
#include <string>
#include <vector>

#include "app/exec_mode.h"
#include "app/exec_tool.h"

namespace ludora {

int RunExecMode(const std::vector<std::string>& args) { return RunExecTool(args, std::cout, std::cerr); }

int RunExecMode(const std::string& file) { return RunExecMode(std::vector<std::string>{"--exec", file}); }

}  // namespace ludora
