// The shell's services and hooks for one game: how the runner was started,
// where messages and progress go, and the steps that later subsystems plug
// into the load sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

class GameContext;
class Platform;
class LoadProgress;

// What the command line asked for.
struct LaunchOptions {
  std::string game_file;                // where the game data is read from
  std::vector<std::string> parameters;  // [0] is the program's own path
  bool headless = false;
  bool verbose = false;
  std::optional<int64_t> seed;   // for the game's random generator
  std::optional<int64_t> steps;  // stop after this many steps
  bool fast = false;             // no waiting between steps
  std::string screenshot;        // save the last frame here
  std::string record, replay;    // input recordings written / played back
  bool debug = false;            // run with the debug window, whatever the game file says
  std::string debug_script;      // the debugger's commands come from here instead ("-": stdin)
  int codepage = 1252;           // of the game's text (base/codepage.h)
  std::optional<bool> full_screen;  // overrides the game's setting
  std::optional<int64_t> scale;     // the window opens at this many times the room
  bool integer_scale = false;       // a larger window scales by whole pixels only
  std::optional<bool> linear_filter;  // the final picture's filter, over the game's
  bool quiet = false;               // none of the runner's own notices
};

// Draws a number in [0, bound). Only names temporary files and directories;
// the game's own random generator is separate.
using NameRandom = std::function<int(int bound)>;
NameRandom ClockSeededNameRandom();

// Work that later subsystems supply. An empty step has nothing to do yet and
// succeeds.
struct ShellHooks {
  using Step = std::function<bool(GameContext&)>;
  using Action = std::function<void(GameContext&)>;
  Action resolve_actions;  // after the body is read: action functions by name
  Step prepare_extensions;
  Step define_constants;
  Step prepare_triggers;
  Step compile_scripts;
  Step compile_timelines;
  Step compile_objects;
  Step prepare_sounds;
  Step start_graphics;  // shows its own message on failure
  Action attach_input;
  Action run_game;  // returns when the game has ended
  Action release_graphics;
  Action close_sound;
  // An error of the game (not of the runner), e.g. a refused export.
  std::function<void(GameContext&, std::string_view)> report_game_error;
};

struct ShellRuntime {
  LaunchOptions launch;
  std::string title;  // the game file's name without folder and extension
  Platform* platform = nullptr;
  LoadProgress* progress = nullptr;
  NameRandom name_random;
  bool secure_mode = false;  // decided when the file functions register
  // Set by the error handler: the game ends (or ended) through a fatal error,
  // so the runner exits with its own status.
  bool ended_by_fatal_error = false;
  // An output the command line asked for (`--screenshot`) could not be
  // written: the run's one job failed, so its status must say so.
  bool output_failed = false;
  ShellHooks hooks;
};

// A modal message of the runner: in a box when a window system shows it, and
// on standard error in any case.
void ShowShellMessage(GameContext& game, std::string_view text);
// An error of the game's own doing, through the error hook.
void ReportGameError(GameContext& game, std::string_view text);

}  // namespace ludora
