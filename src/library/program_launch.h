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

// The program `name` in an absolute directory of PATH (/usr/bin:/bin when
// it is unset), "" when there is none. Relative and empty entries name the
// working directory, where a game may have written a file of that name.
std::string FindOnSearchPath(std::string_view name);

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
  // Hands `target` (an address, a document, a folder) to the desktop's
  // opener, xdg-open found on PATH only, as one argument and never through
  // a shell. False when there is no opener or it could not be started.
  bool OpenWithDesktop(const std::string& target);

 private:
  void Reap();

  std::vector<pid_t> running_;
};

}  // namespace ludora
