// ludora-pack: builds game files from project folders and back.
//   ludora-pack build DIR GAME [--runner EXE]
//   ludora-pack unpack GAME DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game_file_io.h"
#include "pack_error.h"
#include "project.h"

namespace {

using namespace ludora;
using namespace ludora::pack;

// Wrong arguments: the usage text, exit status 2.
struct UsageError {};

constexpr const char* kUsage =
    "usage: ludora-pack build DIR GAME [--runner EXE]\n"
    "       ludora-pack unpack GAME DIR\n";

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

int Build(const std::vector<std::string>& args) {
  std::optional<std::string> runner;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--runner" && i + 1 < args.size() && !args[i + 1].empty()) runner = args[++i];
    else if (args[i] == "--runner" || args[i].empty()) throw UsageError{};
    else plain.push_back(args[i]);
  }
  if (plain.size() != 2) throw UsageError{};
  GameFile game;
  LoadProject(plain[0], game, plain[1]);
  std::vector<uint8_t> runner_bytes;
  if (runner) runner_bytes = ReadFileBytes(*runner);
  // Whole or not at all: a failed build keeps the game file that was there.
  ReplaceWholeFile(plain[1], LayOutGameFile(runner_bytes, game), runner.has_value());
  return 0;
}

int Unpack(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty() || args[1].empty()) throw UsageError{};
  namespace fs = std::filesystem;
  // Files left from another project would be read back as resources.
  std::error_code ec;
  if (fs::exists(args[1], ec) && !fs::is_directory(args[1], ec)) {
    throw PackError(args[1] + ": is not a folder; unpack into a new folder");
  }
  if (fs::exists(args[1], ec) && !fs::is_empty(args[1], ec)) {
    throw PackError(args[1] + ": not empty; unpack into a new folder");
  }
  std::vector<uint8_t> bytes = ReadFileBytes(args[0]);  // its errors name the file
  GameFile game;
  try {
    ReadGameFile(bytes, game);
  } catch (const PackError& e) {
    throw PackError(args[0] + ": " + e.what());
  }
  UnpackProject(game, args[1]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string command = args[0];
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  try {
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
