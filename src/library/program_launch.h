// Starting other programs for a game, never through a shell interpreter:
// the argument text is split into separate arguments as programs of the
// games' original platform split their command line, and the program is
// started directly with them.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace ludora {

// Splits a command line into arguments: blanks and tabs separate them
// outside double quotes; a double quote starts or ends a quoted part ("" in
// a quoted part is one literal quote); 2n backslashes before a quote give n
// backslashes, 2n+1 give n and a literal quote; other backslashes are kept.
std::vector<std::string> SplitCommandLine(std::string_view text);

// Programs started without waiting, reaped later so that none is left a
// zombie.
class ProgramLauncher {
 public:
  ProgramLauncher() = default;
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;
  ~ProgramLauncher() { Reap(); }

  // Starts `program` (a path of this system; a bare name is looked for in
  // the working directory first, then on PATH) with `arguments`, in the
  // working directory. With `wait`, returns when it has ended. False when it
  // could not be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments, bool wait);

 private:
  void Reap();

  std::vector<pid_t> running_;
};

}  // namespace ludora
