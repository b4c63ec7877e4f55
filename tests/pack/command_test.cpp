// The ludora-pack program: build and unpack from the command line, laying
// out game files and appending to a runner.
#include <gtest/gtest.h>

#include "game_file_io.h"
#include "pack/pack_support.h"
#include "pack_error.h"
#include "gamefile/game_file.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

using test::RunCommand;
using test::SourcePath;
using ludora::test::ScratchDir;

namespace fs = std::filesystem;

// The single quotes keep spaces and other shell characters in a path literal, since each command
// line here goes through a shell. The path must hold no single quote of its own.
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Equal bytes after the second build show two things at once: unpack writes out all that build
// needs, and build gives the same bytes for the same content.
TEST(PackCommand, BuildUnpackBuildGivesTheSameFile) {
  ScratchDir dir("pack_command");
  std::string pack = LUDORA_PACK_EXE;
  // The steps up to the second build are asserted, because each one reads what the step before it
  // wrote.
  ASSERT_EQ(RunCommand(pack + " build " + Quote(SourcePath("tests/games/full")) + " " + Quote(dir / "a.game")), 0);
  ASSERT_EQ(RunCommand(pack + " unpack " + Quote(dir / "a.game") + " " + Quote(dir / "project")), 0);
  // Names in the unpacked project start with the resource's index, so sprite 0 named spr_ball
  // becomes 0_spr_ball. mask_2.png is the third of its masks, counted from 0.
  EXPECT_TRUE(std::filesystem::exists(dir / "project/scripts/0_scr_add.code"));
  EXPECT_TRUE(std::filesystem::exists(dir / "project/sprites/0_spr_ball/mask_2.png"));
  ASSERT_EQ(RunCommand(pack + " build " + Quote(dir / "project") + " " + Quote(dir / "b.game")), 0);
  EXPECT_EQ(ReadFileBytes(dir / "a.game"), ReadFileBytes(dir / "b.game"));
  std::vector<uint8_t> a = ReadFileBytes(dir / "a.game");
  // Without a runner in front, the data sits at the first candidate offset.
  EXPECT_EQ(LocateGameData(a), kGameDataStart);
}

TEST(PackCommand, FailuresExitNonZero) {
  ScratchDir dir("pack_command_fail");
  std::string pack = LUDORA_PACK_EXE;
  // A hundred times the letter x holds no game data magic, so there is nothing to locate.
  ludora::test::WriteFileText(dir / "junk.game", std::string(100, 'x'));
  EXPECT_NE(RunCommand(pack + " unpack " + Quote(dir / "junk.game") + " " + Quote(dir / "out") + " 2>/dev/null"), 0);
  EXPECT_NE(RunCommand(pack + " build " + Quote(dir / "missing") + " " + Quote(dir / "x.game") + " 2>/dev/null"), 0);
  EXPECT_NE(RunCommand(pack + " frobnicate 2>/dev/null"), 0);
  // Asserted so that the unpack below can fail only because of its target folder, not because
  // demo.game is absent.
  ASSERT_EQ(RunCommand(pack + " build " + Quote(SourcePath("examples/demo")) + " " + Quote(dir / "demo.game")), 0);
  // A folder that already holds files would mix two projects.
  EXPECT_NE(RunCommand(pack + " unpack " + Quote(dir / "demo.game") + " " + Quote(dir.path()) + " 2>/dev/null"), 0);
}

struct Output {
  int exit_code;
  std::string out, err;
};

// Runs ludora-pack with `args` (already quoted) and keeps what it printed.
Output RunPack(const ScratchDir& dir, const std::string& args) {
  // Both files lie in the scratch folder itself and are overwritten by each run, so the text must
  // be read before the next call. The shell creates them even when the program prints nothing, and
  // the reads then give empty strings.
  std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
  int code = RunCommand(std::string(LUDORA_PACK_EXE) + " " + args + " >'" + out + "' 2>'" + err + "'");
  return {code, ludora::test::ReadFileText(out), ludora::test::ReadFileText(err)};
}

// Every message names what is at fault once, in plain words, without the
// text of a library's exception.
TEST(PackCommand, MessagesAreShortAndNameTheFileOnce) {
  ScratchDir dir("pack_messages");
  fs::create_directories(dir / "broken/rooms");
  // The value after the colon is missing. Counting from 1, the closing brace is character 7, which
  // is the column the message must report.
  ludora::test::WriteFileText(dir / "broken/rooms/0_r.json", "{\"a\": }");
  ludora::test::WriteFileText(dir / "a_file", "x");
  struct Case { std::string args, message; } cases[] = {
      {"unpack " + Quote(dir / "missing.game") + " " + Quote(dir / "o1"), dir.path().string() + "/missing.game: does not exist\n"},
      {"unpack " + Quote(dir.path()) + " " + Quote(dir / "o2"), dir.path().string() + ": is not a file\n"},
      {"unpack " + Quote(SourcePath("README.md")) + " " + Quote(dir / "a_file"),
       (dir / "a_file").string() + ": is not a folder; unpack into a new folder\n"},
      {"build " + Quote(dir / "broken") + " " + Quote(dir / "x.game"), "rooms/0_r.json: not valid JSON at line 1, column 7\n"},
  };
  // The error text is compared whole, so a second line, a repeated path or a library's own wording
  // fails the case. Exit status 1 stands for work that failed; wrong usage gives 2, as the help
  // test checks.
  for (const Case& c : cases) {
    Output o = RunPack(dir, c.args);
    EXPECT_EQ(o.exit_code, 1) << c.args;
    EXPECT_EQ(o.err, "ludora-pack: " + c.message) << c.args;
  }
}

// A game whose names no file system takes (made elsewhere, not built from
// a project) fails to unpack with the system's reason and leaves nothing:
// neither the folder nor the scratch folder it was written in.
TEST(PackCommand, AFailedUnpackLeavesNoFolderBehind) {
  ScratchDir dir("pack_unpack_fails");
  GameFile game;
  game.res.rooms.Add("room");
  game.res.objects.Add("fine");
  game.res.objects.Add(std::string(300, 'o'));
  game.res.room_order = {0};
  WriteFileBytes(dir / "long.game", LayOutGameFile({}, game));
  fs::create_directory(dir / "out");
  Output o = RunPack(dir, "unpack " + Quote(dir / "long.game") + " " + Quote(dir / "out/project"));
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_NE(o.err.find((dir / "out/project/objects/").string()), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("cannot be written (File name too long)"), std::string::npos) << o.err;
  EXPECT_TRUE(fs::is_empty(dir / "out"));
  // Named with a trailing "/", the folder is still written beside its parent's other entries.
  ASSERT_EQ(RunPack(dir, "unpack " + Quote(dir / "long.game") + " " + Quote(dir / "out/p2/")).exit_code, 1);
  EXPECT_TRUE(fs::is_empty(dir / "out"));
  game.res.objects.names[1] = "short";
  WriteFileBytes(dir / "short.game", LayOutGameFile({}, game));
  ASSERT_EQ(RunPack(dir, "unpack " + Quote(dir / "short.game") + " " + Quote(dir / "out/p3/")).exit_code, 0);
  EXPECT_TRUE(fs::exists(dir / "out/p3/objects/1_short.json"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1);
}

// The game file may be written at the top of the project (the next build
// leaves it out), but not anywhere else inside, over a file of the project
// or where a folder is.
TEST(PackCommand, TheGameFileInsideTheProjectIsLeftOutOrRefused) {
  ScratchDir dir("pack_own_output");
  fs::copy(SourcePath("examples/demo"), dir / "p", fs::copy_options::recursive);
  const std::string build = "build " + Quote(dir / "p") + " ";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(RunPack(dir, build + Quote(dir / "p/demo.game")).exit_code, 0) << i;
  const std::string json_before = ludora::test::ReadFileText(dir / "p/game.json");
  struct Case { const char* game; const char* message; } cases[] = {
      {"p/game.json", "lies inside the project folder"},
      {"p/rooms/x.game", "lies inside the project folder"},
      {"p", "lies inside the project folder"},
  };
  for (const Case& c : cases) {
    Output o = RunPack(dir, build + Quote(dir / c.game));
    EXPECT_EQ(o.exit_code, 1) << c.game;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.game << ": " << o.err;
  }
  EXPECT_EQ(ludora::test::ReadFileText(dir / "p/game.json"), json_before);
  fs::remove(dir / "p/demo.game");  // to another GAME it is a file the project does not know
  fs::create_directory(dir / "folder");
  Output o = RunPack(dir, build + Quote(dir / "folder"));
  EXPECT_NE(o.err.find((dir / "folder").string() + ": cannot be written (Is a directory)"), std::string::npos) << o.err;
}

TEST(PackCommand, HelpGoesToStandardOutput) {
  ScratchDir dir("pack_help");
  for (const char* option : {"--help", "-h"}) {
    Output o = RunPack(dir, option);
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_NE(o.out.find("ludora-pack build DIR GAME"), std::string::npos);
    for (const char* told : {"--runner EXE", "new or empty", "game.json", "<index>_<name>"}) {
      EXPECT_NE(o.out.find(told), std::string::npos) << told;
    }
    EXPECT_EQ(o.err, "");
  }
  Output wrong = RunPack(dir, "frobnicate");
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.err.find("usage:"), std::string::npos);
}

// The runner ends 5 bytes past the first candidate offset, so data placed there would overwrite
// its tail. The layout has to pad up to the next candidate, one kGameDataStep further on.
TEST(PackLayout, RunnerIsPaddedToTheNextCandidateOffset) {
  GameFile game;
  game.res.rooms.Add("room");
  game.res.room_order = {0};
  std::vector<uint8_t> runner(kGameDataStart + 5, 0x90);
  std::vector<uint8_t> file = LayOutGameFile(runner, game);
  EXPECT_EQ(LocateGameData(file), kGameDataStart + kGameDataStep);
  // The runner's own bytes must stay as they were at the front of the file, or it would no longer
  // run.
  EXPECT_TRUE(std::equal(runner.begin(), runner.end(), file.begin()));
  GameFile back;
  // The reader gets the whole file, runner included, and has to find the data by itself.
  ReadGameFile(file, back);
  EXPECT_EQ(back.res.rooms.names[0], "room");
}

TEST(PackLayout, RefusesARunnerThatHoldsTheMagicAtACandidate) {
  GameFile game;
  game.res.rooms.Add("room");
  game.res.room_order = {0};
  // The last byte is zero, so the first three bytes followed by padding are enough to form the
  // magic.
  const uint8_t magic[] = {0x91, 0xD5, 0x12, 0x00};
  // The runner reaches ten bytes past the second candidate, so the four magic bytes fit inside it.
  // A search over the candidates could take them for the start of the game.
  std::vector<uint8_t> inside(kGameDataStart + kGameDataStep + 10, 0);
  std::copy(std::begin(magic), std::end(magic), inside.begin() + kGameDataStart + kGameDataStep);
  EXPECT_THROW(LayOutGameFile(inside, game), PackError);
  // Three bytes at the runner's end are completed by the zero padding.
  std::vector<uint8_t> edge(kGameDataStart + 3, 0);
  std::copy(std::begin(magic), std::begin(magic) + 3, edge.begin() + kGameDataStart);
  EXPECT_THROW(LayOutGameFile(edge, game), PackError);
}

// Needs the real runner: the packed copy plays its own appended data.
TEST(PackRunner, PackedRunnerPlaysItsOwnGame) {
  ScratchDir dir("pack_runner");
  std::string pack = LUDORA_PACK_EXE;
  std::filesystem::path game = dir / "demo";
  ASSERT_EQ(RunCommand(pack + " build " + Quote(SourcePath("examples/demo")) + " " + Quote(game) +
                " --runner " + Quote(LUDORA_EXE)),
            0);
  // A newly written file is normally not executable, so build has to set the permission when a
  // runner is in front.
  auto perms = std::filesystem::status(game).permissions();
  EXPECT_NE(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
  // The offscreen and dummy drivers let the game run without a display or sound device. If it
  // hangs, timeout ends it after 60 seconds with a non-zero status.
  EXPECT_EQ(RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " + Quote(game) +
                " --headless --steps 10 </dev/null"),
            0);
}

}  // namespace
}  // namespace ludora::pack
