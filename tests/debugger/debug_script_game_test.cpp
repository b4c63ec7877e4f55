// `ludora --headless --debug-script FILE` on a packed game: the commands
// come from the file and what the window would show goes to standard
// output, which the test compares with tests/games/debugger.out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace ludora::test {
namespace {
namespace fs = std::filesystem;

const fs::path kGames = fs::path(LUDORA_SOURCE_DIR) / "tests/games";

struct Played {
  int exit_code = -1;
  std::string out, err;
};

Played Play(const ScratchDir& dir, const std::string& options, const std::string& input = "") {
  const fs::path game = dir / "game.bin";
  EXPECT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " build " + Quoted((kGames / "debugger").string()) + " " +
                       Quoted(game.string())),
            0);
  Played run;
  WriteFileText(dir / "in.txt", input);
  run.exit_code = RunCommand("cd " + Quoted(dir.path().string()) + " && SDL_AUDIODRIVER=dummy timeout 60 " +
                             Quoted(LUDORA_EXE) + " --headless " + options + " game.bin <in.txt >out.txt 2>err.txt");
  run.out = ReadFileText(dir / "out.txt");
  run.err = ReadFileText(dir / "err.txt");
  return run;
}

TEST(DebugScriptGame, CommandsFromAFilePrintWhatTheWindowShows) {
  ScratchDir dir("debug_script_game");
  const Played run = Play(dir, "--steps 20 --debug-script " + Quoted((kGames / "debugger.commands").string()));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, ReadFileText(kGames / "debugger.out"));
  // show_debug_message still writes to standard error too.
  EXPECT_EQ(run.err, "0.50\n0.50\n");
}

TEST(DebugScriptGame, CommandsFromStandardInputAndAMissingFile) {
  ScratchDir dir("debug_script_stdin");
  const Played run = Play(dir, "--steps 6 --debug-script -", "pause\nstep\nwatch add (100001).n\nwatches\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "> pause\npaused at step 1\n> step\nstep 2\n> watch add (100001).n\n"
            "> watches\nExpression\tValue\n(100001).n\t2\n\t\n");
  const Played missing = Play(dir, "--steps 3 --debug-script no-such-file");
  EXPECT_EQ(missing.exit_code, 0);  // the game runs without the debugger's commands
  EXPECT_NE(missing.err.find("Cannot read the debugger's commands from no-such-file."), std::string::npos);
}

}  // namespace
}  // namespace ludora::test
