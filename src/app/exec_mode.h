// `ludora --exec FILE ...`: see app/exec_tool.h for the options.
#pragma once

#include <string>
#include <vector>

namespace ludora {

// `args` are all the program's arguments (without the program name).
int RunExecMode(const std::vector<std::string>& args);
int RunExecMode(const std::string& file);

}  // namespace ludora
