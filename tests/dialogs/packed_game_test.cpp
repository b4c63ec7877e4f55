// A packed game that keeps high scores and opens dialogs, run headless twice
// with a configuration folder of its own: the second run reads the table the
// first one stored, and every dialog went to standard error with its default
// answer.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace ludora::test {
namespace {

namespace fs = std::filesystem;

TEST(PackedGame, HighScoresLastFromRunToRunAndDialogsAnswerHeadless) {
  ScratchDir dir("packed_highscores");
  const fs::path project = fs::path(LUDORA_SOURCE_DIR) / "tests/games/highscores";
  ASSERT_EQ(RunCommand(Quoted(LUDORA_PACK_EXE) + " build " + Quoted(project.string()) + " " +
                       Quoted((dir / "game.bin").string())),
            0);
  auto run = [&](const std::string& options) {
    return RunCommand("cd " + Quoted(dir.path().string()) + " && XDG_CONFIG_HOME=" +
                      Quoted((dir / "config").string()) + " SDL_AUDIODRIVER=dummy timeout 60 " + Quoted(LUDORA_EXE) +
                      " --headless --steps 3 --fast " + options + " game.bin </dev/null >/dev/null 2>>stderr.txt");
  };
  ASSERT_EQ(run(""), 0);
  ASSERT_EQ(run(""), 0);
  // A recording answers the dialogs as its keys would.
  const fs::path answers = fs::path(LUDORA_SOURCE_DIR) / "tests/games/highscores_answers.rec";
  ASSERT_EQ(run("--replay " + Quoted(answers.string())), 0);
  EXPECT_EQ(ReadFileText(dir / "trace.txt"),
            "<nobody>=0 <nobody>=0 <nobody>=0 1 me 4\r\n"
            "run1=10 <nobody>=0 <nobody>=0 1 me 4\r\n"
            "run2=20 run1=10 <nobody>=0 0 yo 7\r\n");
  const std::string err = ReadFileText(dir / "stderr.txt");
  for (const char* line : {"message: scores saved [OK] -> OK\n", "message: again? [Yes] [No] -> Yes\n",
                           "input: who [me] -> me\n", "input: n [4] -> 4\n"}) {
    EXPECT_NE(err.find(line), std::string::npos) << line << "\nin:\n" << err;
  }
  EXPECT_TRUE(fs::exists(dir / "config/ludora/registry"));
}

}  // namespace
}  // namespace ludora::test
