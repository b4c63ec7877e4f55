// ludora-pack: builds game files from project folders and back.
//   ludora-pack build DIR GAME [--runner EXE] [--codepage N]
//   ludora-pack unpack GAME DIR [--codepage N]
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "game_file_io.h"
#include "pack_error.h"
#include "project.h"

namespace {

using namespace ludora;
using namespace ludora::pack;

// Wrong arguments: the usage text, exit status 2.
struct UsageError {};

// Printed to stdout for a help request and to stderr, with exit status 2, for a wrong command
// line.
constexpr const char* kUsage =
    "usage: ludora-pack build DIR GAME [--runner EXE] [--codepage N]\n"
    "       ludora-pack unpack GAME DIR [--codepage N]\n"
    "Builds the game file GAME from the project folder DIR, or writes the\n"
    "project of GAME into DIR (which must be new or empty).\n"
    "\n"
    "Options:\n"
    "  --codepage N  code page of the game's text (874, 1250-1258; default 1252):\n"
    "                the project's files hold it as UTF-8\n"
    "  --runner EXE  put the runner EXE in front of the game data, giving a\n"
    "                program that plays the game\n"
    "  --help        show this text\n";

// Takes `--codepage N` out of the arguments, wherever it stands, and selects
// the page.
void TakeCodePage(std::vector<std::string>& args) {
  // Only the first --codepage is taken out. A second one stays in the list, where Build and Unpack
  // count it as a plain argument and answer with the usage text.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--codepage") continue;
    if (i + 1 >= args.size()) throw UsageError{};
    const std::string& value = args[i + 1];
    int number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be a number: "1252x" parses as 1252 but stops at the x and is refused,
    // and an empty or overflowing value sets ec. SelectTextCodePage stands last, so it is only
    // called with a number that parsed in full.
    if (ec != std::errc() || end != value.data() + value.size() || !SelectTextCodePage(number)) {
      throw PackError("unknown code page '" + value + "' (known: " + CodePageNumbers() + ")");
    }
    // Removes the option and its value together, so the commands need not know of it: in {build,
    // D, G, --codepage, 1251} i is 3, and entries 3 and 4 go.
    args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i) + 2);
    return;
  }
}

constexpr const char* kHelp =
    "\n"
    "build   reads the project folder DIR and writes the game file GAME (played\n"
    "        with `ludora GAME`). GAME may lie at the top of DIR, where the next\n"
    "        build leaves it out, but nowhere else inside it.\n"
    "        --runner EXE  append the game to a copy of the runner EXE instead and\n"
    "                      make it executable: it plays its own game when started\n"
    "unpack  writes the project folder of GAME (any game file, or a runner with a\n"
    "        game appended) to DIR, which must be new or empty.\n"
    "\n"
    "A project folder holds game.json (settings, game id, the game-wide lists),\n"
    "game_info.rtf, settings/ (loading images) and one folder per kind of\n"
    "resource: sprites/ (a folder per sprite with sprite.json, 0.png, 1.png, ...),\n"
    "backgrounds/ (PNG), sounds/ (JSON and the sound file it names), paths/,\n"
    "scripts/ (.code, plain text), fonts/, timelines/, objects/ and rooms/ (JSON),\n"
    "extensions/ and included/ (the files game.json names). A file named\n"
    "<index>_<name> is the resource of that index and name. Text is UTF-8; paths\n"
    "stay inside the project; unknown files and fields are refused. The README's\n"
    "\"Project folder format\" describes every field.\n"
    "\n"
    "Exit status: 0 done, 1 an error (the message names the file and field),\n"
    "2 a wrong command line.\n";

// Options and plain arguments may come in any order; the plain ones are DIR and then GAME. The
// output file is touched in the last step, after the project has loaded and the runner has been
// read.
int Build(const std::vector<std::string>& args) {
  std::optional<std::string> runner;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    // The value is consumed with ++i so that it is not counted as a plain argument. When --runner
    // is repeated, the last one wins.
    if (args[i] == "--runner" && i + 1 < args.size() && !args[i + 1].empty()) runner = args[++i];
    else if (args[i] == "--runner" || args[i].empty()) throw UsageError{};
    else plain.push_back(args[i]);
  }
  if (plain.size() != 2) throw UsageError{};
  GameFile game;
  // The output path goes along so that a game file left at the top of the folder by an earlier
  // build is not refused as an unknown entry.
  LoadProject(plain[0], game, plain[1]);
  std::vector<uint8_t> runner_bytes;
  if (runner) runner_bytes = ReadFileBytes(*runner);
  // Whole or not at all: a failed build keeps the game file that was there.
  ReplaceWholeFile(plain[1], LayOutGameFile(runner_bytes, game), runner.has_value());
  return 0;
}

// Checks the target folder before reading the game, so a wrong DIR is reported without parsing
// anything.
int Unpack(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty() || args[1].empty()) throw UsageError{};
  namespace fs = std::filesystem;
  // Files left from another project would be read back as resources.
  std::error_code ec;
  // With an error code, exists returns false instead of throwing, so a path that cannot be
  // examined passes here and is left to UnpackProject to report.
  if (fs::exists(args[1], ec) && !fs::is_directory(args[1], ec)) {
    throw PackError(args[1] + ": is not a folder; unpack into a new folder");
  }
  // is_empty returns false on an error, so a folder whose contents cannot be listed is refused
  // just like one that holds files.
  if (fs::exists(args[1], ec) && !fs::is_empty(args[1], ec)) {
    throw PackError(args[1] + ": not empty; unpack into a new folder");
  }
  std::vector<uint8_t> bytes = ReadFileBytes(args[0]);  // its errors name the file
  GameFile game;
  try {
    // The reader is given only bytes and cannot know the file's name, so the name is put in front
    // of its message below.
    ReadGameFile(bytes, game);
  } catch (const PackError& e) {
    throw PackError(args[0] + ": " + e.what());
  }
  UnpackProject(game, args[1]);
  return 0;
}

}  // namespace

// Turns each outcome into an exit status: 0 for done, 1 for an error and 2 for a wrong command
// line. The PackError handler must stand before the std::exception one, which would otherwise
// catch it as a base class and call a mistake in the project an internal error.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // Runs before the command is looked at, so the option may even precede it, and the page is
    // selected before any game text is converted.
    TakeCodePage(args);
    if (args.empty()) throw UsageError{};
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (command == "build") return Build(args);
    if (command == "unpack") return Unpack(args);
    throw UsageError{};
  } catch (const UsageError&) {
    std::fputs(kUsage, stderr);
    return 2;
  } catch (const PackError& e) {
    std::fprintf(stderr, "ludora-pack: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    // A fault of the packer itself rather than of the project or game file.
    std::fprintf(stderr, "ludora-pack: internal error (%s)\n", e.what());
    return 1;
  }
}
