/*
 * Turns the argument list into a CommandLine in one pass from left to right. ParseCommandLine
 * walks the leading options and hands each to ParseOption, which sets a flag or calls a Take
 * function for an option with a value. These functions share the index i: it rests on the last
 * argument used, and the loop steps past it. Errors travel as text in CommandLine::error, and a
 * false return stops the walk. Only after the game and its parameters are settled are the output
 * files compared with the inputs. The usage text and the lookup of the program's own path stand
 * apart from this.
 */
#include "shell/command_line.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/codepage.h"

namespace ludora {
namespace {

// The whole text must be one decimal number. from_chars takes neither leading blanks nor a plus
// sign and stops at the first character that does not fit, so "12x" leaves end before the end of
// the text and is refused. A number beyond 64 bits sets ec and is refused too.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Reads the value of an option that takes one; false sets the usage error.
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value,
               CommandLine& out) {
  // The option is the last argument, so nothing follows it. i stays on the option here, which is
  // why this message uses args[i] while the callers, running after the step, use args[i - 1].
  if (i + 1 >= args.size()) {
    out.error = "option " + args[i] + " needs a value";
    return false;
  }
  // The next argument is taken whatever it looks like, so "--seed -5" gives the value "-5" instead
  // of starting another option.
  value = args[++i];
  return true;
}

// A file name: an empty one names nothing and would be dropped silently.
bool TakeFile(const std::vector<std::string>& args, size_t& i, std::string& value, CommandLine& out) {
  if (!TakeValue(args, i, value, out)) return false;
  if (value.empty()) out.error = "option " + args[i - 1] + " needs a file name, not ''";
  return out.error.empty();
}

// Stores a number of at least `minimum`. The target is optional so that an option not given stays
// distinct from one given as 0, and it is left as it was when the value is refused.
bool TakeInteger(const std::vector<std::string>& args, size_t& i, std::optional<int64_t>& target,
                 int64_t minimum, CommandLine& out) {
  std::string value;
  if (!TakeValue(args, i, value, out)) return false;
  std::optional<int64_t> number = ParseInteger(value);
  // Text that is no number and a number that is too small share one message: with minimum 1, both
  // "--scale x" and "--scale 0" end here.
  if (!number || *number < minimum) {
    out.error = "option " + args[i - 1] + " needs a whole number, not '" + value + "'";
    return false;
  }
  target = number;
  return true;
}

// Accepts only code pages that CodePage::Find knows. The number goes through a local optional
// first, so a refused value never reaches the target.
bool TakeCodePage(const std::vector<std::string>& args, size_t& i, int& target, CommandLine& out) {
  std::optional<int64_t> number;
  if (!TakeInteger(args, i, number, 0, out)) return false;
  // The range is tested before the cast to int. Otherwise 4294968548, which is 2^32 + 1252, could
  // wrap to 1252 and pass as a known code page.
  if (*number > INT32_MAX || CodePage::Find(int(*number)) == nullptr) {
    out.error = "unknown code page " + args[i] + " (known: " + CodePageNumbers() + ")";
    return false;
  }
  target = int(*number);
  return true;
}

// The filter becomes an optional bool: true for "linear", false for "nearest", and without a value
// as long as the option sets none. The words must match exactly, in lower case.
bool TakeFilter(const std::vector<std::string>& args, size_t& i, std::optional<bool>& linear, CommandLine& out) {
  std::string value;
  if (!TakeValue(args, i, value, out)) return false;
  if (value != "nearest" && value != "linear") {
    out.error = "option --filter needs nearest or linear, not '" + value + "'";
    return false;
  }
  linear = value == "linear";
  return true;
}

// One option at args[i]; false ends parsing (error, help or version).
bool ParseOption(const std::vector<std::string>& args, size_t& i, CommandLine& out) {
  // Options with a value return straight from their Take function, the plain flags fall through to
  // the return at the end. When an option is repeated the last one wins, so "--fullscreen
  // --window" leaves full_screen false.
  const std::string& arg = args[i];
  LaunchOptions& launch = out.launch;
  if (arg == "--headless") launch.headless = true;
  else if (arg == "--verbose") launch.verbose = true;
  else if (arg == "--fast") launch.fast = true;
  else if (arg == "--help" || arg == "-h") out.show_help = true;
  else if (arg == "--version") out.show_version = true;
  else if (arg == "--seed") return TakeInteger(args, i, launch.seed, INT64_MIN, out);
  else if (arg == "--steps") return TakeInteger(args, i, launch.steps, 0, out);
  else if (arg == "--screenshot") return TakeFile(args, i, launch.screenshot, out);
  else if (arg == "--record") return TakeFile(args, i, launch.record, out);
  else if (arg == "--replay") return TakeFile(args, i, launch.replay, out);
  else if (arg == "--debug") launch.debug = true;
  else if (arg == "--debug-script") return TakeFile(args, i, launch.debug_script, out);
  else if (arg == "--codepage") return TakeCodePage(args, i, launch.codepage, out);
  else if (arg == "--fullscreen") launch.full_screen = true;
  else if (arg == "--window") launch.full_screen = false;
  else if (arg == "--scale") return TakeInteger(args, i, launch.scale, 1, out);
  else if (arg == "--integer-scale") launch.integer_scale = true;
  else if (arg == "--filter") return TakeFilter(args, i, launch.linear_filter, out);
  else if (arg == "--quiet") launch.quiet = true;
  else if (arg == "--info") out.show_info = true;
  else out.error = "unknown option " + arg;
  // Help and version end parsing although they are no errors, so the caller has to look at those
  // flags as well as at the error text. --info does not end it, since it still needs GAME.
  return out.error.empty() && !out.show_help && !out.show_version;
}

// Compares the files themselves and not their spelling, so "a.dat" and "./a.dat" match when that
// file exists, as does a link to it. An empty name stands for an option that was not given and
// matches nothing. The error code argument keeps a failed lookup from throwing.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

// An output that is the game file or another file of the command line
// would destroy it when it is written.
std::string RefuseClashingOutputs(const LaunchOptions& launch) {
  // Each row pairs an option's name, for the message, with a reference to its file. The references
  // point into `launch`, so the table must not outlive the call.
  const struct Output {
    const char* option;
    const std::string& file;
  } outputs[] = {{"--record", launch.record}, {"--screenshot", launch.screenshot}};
  for (const Output& o : outputs) {
    if (SameFile(o.file, launch.game_file)) return std::string("option ") + o.option + " names the game file itself";
    if (SameFile(o.file, launch.replay)) return std::string("option ") + o.option + " names the --replay file";
  }
  if (SameFile(launch.record, launch.screenshot)) return "options --record and --screenshot name the same file";
  return "";
}

}  // namespace

// Example: "--fast a.dat --fast" sets fast once, names a.dat as the game, and leaves the second
// "--fast" as parameter 1 of the game, after the program path as parameter 0.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& program_path,
                             const std::function<bool()>& carries_game) {
  CommandLine out;
  out.launch.parameters.push_back(program_path);
  size_t i = 0;
  for (; i < args.size(); ++i) {
    if (args[i] == "--") {
      ++i;
      break;
    }
    // A lone "-" and an empty argument are no options: they end the options and count as GAME or
    // as a game parameter.
    if (args[i].size() < 2 || args[i][0] != '-') break;
    // Returns before the game file is set, so after an error, help or version `launch` is only
    // partly filled.
    if (!ParseOption(args, i, out)) return out;
  }
  // A program with its own game takes no GAME: what follows the options
  // is the game's.
  if (i < args.size() && !(carries_game && carries_game())) {
    out.launch.game_file = args[i++];
    out.game_named = true;
  } else {
    out.launch.game_file = program_path;
  }
  // i now stands behind the options, "--" and GAME if there was one. When nothing is left the
  // range is empty and the program path stays the only parameter.
  out.launch.parameters.insert(out.launch.parameters.end(), args.begin() + i, args.end());
  out.error = RefuseClashingOutputs(out.launch);
  return out;
}

// The list of code pages is written out here, while the error for an unknown one takes it from
// CodePageNumbers(), so a change to the known pages must be made here too.
std::string UsageText() {
  return "Usage: ludora [options] GAME [game parameters]\n"
         "       ludora --info [--codepage N] GAME\n"
         "       ludora --exec FILE [--script NAME=FILE]... [--object NAME[:PARENT]]... [--self NAME]\n"
         "                  [--codepage N]\n"
         "Plays GAME; without GAME, plays the game data appended to this program.\n"
         "With --exec, runs the program in FILE once and prints its return value.\n"
         "\n"
         "Options (only before GAME):\n"
         "  --headless         no window system: messages go to standard error\n"
         "  --verbose          print the loading progress to standard error\n"
         "  --seed N           seed of the game's random generator\n"
         "  --steps N          stop the game after N steps\n"
         "  --fast             run the steps without waiting between them\n"
         "  --screenshot FILE  save the last frame as a PNG file at the end\n"
         "  --record FILE      write every input event with its step to FILE\n"
         "  --replay FILE      play the input recorded in FILE instead of the devices\n"
         "  --debug            run with the debug window (as a game built for debugging)\n"
         "  --debug-script FILE\n"
         "                     run with the debugger taking its commands from FILE\n"
         "                     (\"-\": standard input) and printing to standard output\n"
         "  --codepage N       code page of the game's text: 874, 1250-1258 (default 1252)\n"
         "  --fullscreen       start in full screen, whatever the game says\n"
         "  --window           start in a window, whatever the game says\n"
         "  --scale N          open the window at N times the room's size\n"
         "  --integer-scale    scale the picture by whole pixels only\n"
         "  --filter F         nearest or linear: how the picture is scaled to the window\n"
         "  --quiet            no notices of the runner on standard error\n"
         "  --info             describe GAME (id, version, settings, resources) and stop\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "-- ends the options (for a GAME whose name starts with -). Options after GAME\n"
         "are the game's parameters, not the runner's. A program that carries its own\n"
         "game takes no GAME: what follows its options is the game's. FILE may not be\n"
         "empty, and an output may not be the game file.\n"
         "\n"
         "With --exec (the options in any order):\n"
         "  --exec FILE          the program to run (UTF-8 text)\n"
         "  --script NAME=FILE   add a script the program may call (the first is script 0)\n"
         "  --object NAME[:PARENT]  add an object without events (PARENT: its parent)\n"
         "  --self NAME          the object of the instance that runs the program\n"
         "\n"
         "Exit status: 0 the game ended, 1 it could not start, 2 wrong command line,\n"
         "3 the game ended through a fatal error, 4 the --screenshot file could not\n"
         "be written.\n";
}

// On Linux /proc/self/exe links to the running program, whatever the working directory and however
// it was started; argv[0] may be a bare name found through PATH.
std::string OwnExecutablePath(const std::string& argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? argv0 : self.string();
}

}  // namespace ludora
