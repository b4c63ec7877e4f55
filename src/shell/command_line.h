// The runner's command line: `ludora [options] GAME [game parameters]`.
// Options count only before GAME; everything after it belongs to the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/shell_runtime.h"

namespace ludora {

struct CommandLine {
  LaunchOptions launch;
  bool show_help = false;
  bool show_version = false;
  bool show_info = false;  // describe the game instead of playing it
  bool game_named = false;  // false: the game is the data appended to the program
  std::string error;  // a usage error; empty when the line is fine
};

// `program_path` is the runner's own file: parameter 0 of the game, and the
// game file when none is named (data appended to the runner). When the
// runner `carries_game` (a packed, self-contained game), no argument names
// GAME: everything after the options (or after "--") is handed to the game.
// It is asked only when there is such an argument, since looking costs a
// read at every candidate offset of the runner.
// An output file (--record, --screenshot) that is the game file, the
// --replay file or the other output is a usage error.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& program_path,
                             const std::function<bool()>& carries_game = {});

std::string UsageText();

// The running executable's absolute path, else `argv0`.
std::string OwnExecutablePath(const std::string& argv0);

}  // namespace ludora
