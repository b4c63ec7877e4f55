// The command-line runner of single programs (`ludora --exec FILE`): used by
// the language benchmarks and for trying code outside a game.
//
//   --exec FILE            the program to compile and run once
//   --script NAME=FILE     a script the program may call (repeatable, in order)
//   --object NAME[:PARENT] an object without events (repeatable; indices in order)
//   --self NAME            the object of the instance that runs the program
//                          (default: an extra empty object)
//   --codepage N           the code page the program's text is read in
//
// The program runs with a fresh instance as self and other; its `return`
// value is printed on stdout. Exit status 0 on success, 1 after a compile or
// run-time error (its text goes to stderr), 2 for bad arguments or files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ludora {

inline constexpr int kExecToolFailed = 1;
inline constexpr int kExecToolUsage = 2;

// `args` are the program's arguments without the program name.
int RunExecTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// True when the arguments ask for the exec mode.
bool WantsExecTool(const std::vector<std::string>& args);

}  // namespace ludora
