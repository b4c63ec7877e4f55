// ludora-pack: builds game files from project folders and back.
//   ludora-pack build DIR GAME [--runner EXE]
//   ludora-pack unpack GAME DIR
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>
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

int Build(const std::vector<std::string>& args) {
  std::string runner;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--runner" && i + 1 < args.size()) runner = args[++i];
    else plain.push_back(args[i]);
  }
  if (plain.size() != 2) throw UsageError{};
  GameFile game;
  LoadProject(plain[0], game);
  std::vector<uint8_t> runner_bytes;
  if (!runner.empty()) runner_bytes = ReadFileBytes(runner);
  WriteFileBytes(plain[1], LayOutGameFile(runner_bytes, game));
  if (!runner.empty() && chmod(plain[1].c_str(), 0755) != 0) {
    throw PackError(plain[1] + ": cannot be made executable");
  }
  return 0;
}

int Unpack(const std::vector<std::string>& args) {
  if (args.size() != 2) throw UsageError{};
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
  SaveProject(game, args[1]);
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
