/*
 * Covers the life of a game's temporary directory: choosing its base, drawing a free name,
 * creating it, naming files in it and deleting it without touching anything else. Environment and
 * random numbers come in as functions, so a test can script both. The resulting path is kept in
 * ShellState, and file naming, the containment check and deletion read it from there, so it must
 * be set before they are used. The tests work on real directories, because links, permissions and
 * failures to create are part of what is checked.
 */
#include "shell/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <map>

#include "shell/shell_fixture.h"
#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::ScratchDir;
using test::WriteFileText;

// Hands out the given numbers in order, then counts up from 90000.
NameRandom Draws(std::deque<int> numbers) {
  // The bound is ignored and the lambda is mutable because queue and counter live on between
  // calls. Once the queue is empty each draw is a new number, so a loop that retries taken names
  // still finds a free one.
  return [numbers, next = 90000](int) mutable {
    if (numbers.empty()) return next++;
    int n = numbers.front();
    numbers.pop_front();
    return n;
  };
}

EnvLookup Env(std::map<std::string, std::string> vars) {
  // The returned pointer leads into the captured map and is good only while this function object
  // lives. Null means unset, as with getenv, which keeps an unset variable apart from an empty
  // one.
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(TempBase, TempdirFileBeatsEnvironmentAndIsTrimmed) {
  ScratchDir dir("tempbase_file");
  WriteFileText(dir / "tempdir.txt", "  /games/scratch \r\nsecond line\r\n");
  EXPECT_EQ(ChooseTempBase(dir.path().string(), Env({{"TMPDIR", "/env"}})), "/games/scratch");
}

TEST(TempBase, BlankOrUnreadableTempdirFileFallsBackToEnvironment) {
  ScratchDir blank("tempbase_blank");
  // Only the first line counts: it is blank after trimming, and the path on the second line is not
  // considered.
  WriteFileText(blank / "tempdir.txt", " \r\n/not/first\r\n");
  EXPECT_EQ(ChooseTempBase(blank.path().string(), Env({{"tmp", "/env"}})), "/env");

  ScratchDir unreadable("tempbase_unreadable");
  fs::create_directory(unreadable / "tempdir.txt");  // reading a directory fails
  EXPECT_EQ(ChooseTempBase(unreadable.path().string(), Env({{"tmp", "/env"}})), "/env");
}

TEST(TempBase, EnvironmentOrderThenSlashTmp) {
  ScratchDir dir("tempbase_env");
  std::string d = dir.path().string();
  // The winner is removed from one line to the next, which fixes the order TMPDIR, temp, TEMP,
  // tmp, TMP. Names are case sensitive, so the lower-case spelling is a separate variable that
  // goes first.
  EXPECT_EQ(ChooseTempBase(d, Env({{"TMP", "5"}, {"tmp", "4"}, {"TEMP", "3"}, {"temp", "2"},
                                   {"TMPDIR", "1"}})), "1");
  EXPECT_EQ(ChooseTempBase(d, Env({{"TMP", "5"}, {"tmp", "4"}, {"TEMP", "3"}, {"temp", "2"}})), "2");
  EXPECT_EQ(ChooseTempBase(d, Env({{"TMP", "5"}, {"tmp", "4"}, {"TEMP", "3"}})), "3");
  EXPECT_EQ(ChooseTempBase(d, Env({{"TMP", "5"}, {"tmp", "4"}})), "4");
  // An empty variable is passed over as if it were unset.
  EXPECT_EQ(ChooseTempBase(d, Env({{"TMP", "5"}, {"TMPDIR", ""}})), "5");
  EXPECT_EQ(ChooseTempBase(d, Env({})), "/tmp");
}

TEST(MakeTempDirectory, RedrawsTakenNamesAndMakesAPrivateDirectoryWithParents) {
  ScratchDir dir("maketemp");
  fs::path base = dir / "a" / "b";
  fs::create_directories(base / "ld_ttt_5");
  fs::create_directory_symlink(dir.path(), base / "ld_ttt_6");  // a planted link is taken too
  ShellState shell;
  // Draw 5 hits a directory, 6 hits the link, the repeated 5 is refused again and 7 is free.
  ASSERT_TRUE(MakeTempDirectory(shell, base.string(), Draws({5, 6, 5, 7})));
  EXPECT_EQ(shell.temp_base, base.string());
  EXPECT_EQ(shell.temp_directory, (base / "ld_ttt_7").string());
  struct stat st {};
  // lstat examines the entry itself, so a link to a directory would fail the next check where stat
  // would let it pass.
  ASSERT_EQ(lstat(shell.temp_directory.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(MakeTempDirectory, FailsUnderAFile) {
  ScratchDir dir("maketemp_fail");
  WriteFileText(dir / "file", "x");
  ShellState shell;
  // The draws never run out here, so a failure to create the base has to end the attempt instead
  // of being retried like a taken name.
  EXPECT_FALSE(MakeTempDirectory(shell, (dir / "file" / "sub").string(), Draws({})));
}

TEST(InitTempDirectory, UncreatableTempdirBaseFallsBackToSlashTmp) {
  ScratchDir dir("inittemp");
  WriteFileText(dir / "blocker", "x");
  // The base lies below a regular file and cannot be created. With an empty environment, /tmp is
  // the only place left.
  WriteFileText(dir / "tempdir.txt", (dir / "blocker" / "sub").string() + "\n");
  test::RecordedGame recorded;
  GameContext& game = *recorded.game;
  InitTempDirectory(game, dir.path().string(), Env({}));
  EXPECT_EQ(game.shell.temp_base, "/tmp");
  EXPECT_TRUE(fs::is_directory(game.shell.temp_directory));
  EXPECT_TRUE(recorded.platform.messages.empty());
  // This directory was made in the real /tmp, outside the scratch directory, so the test removes
  // it itself.
  RemoveTempDirectory(game.shell);
  EXPECT_FALSE(fs::exists(game.shell.temp_directory));
}

TEST(TempFileName, SkipsExistingFilesAndCreatesNothing) {
  ScratchDir dir("tempfile");
  ShellState shell;
  shell.temp_directory = dir.path().string();
  WriteFileText(dir / "a3.wav", "taken");
  // a3.wav exists, so draw 3 is rejected and 4 is used. The caller gets only a name and has to
  // create the file.
  std::string name = TempFileName(shell, ".wav", Draws({3, 4}));
  EXPECT_EQ(name, (dir / "a4.wav").string());
  EXPECT_FALSE(fs::exists(name));
}

TEST(DeleteDirectoryTree, ContainmentComparesWholeComponents) {
  ShellState shell;
  shell.temp_directory = "/scratch/ld_ttt_12";
  // As plain text "/scratch/ld_ttt_12" is a prefix of "/scratch/ld_ttt_123", which is why
  // comparing strings is not enough. The row with ".." begins inside but ends in that same
  // sibling.
  struct Case { const char* path; bool inside; } cases[] = {
      {"/scratch/ld_ttt_12", true},
      {"/scratch/ld_ttt_12/", true},
      {"/scratch/ld_ttt_12/sub/file", true},
      {"/scratch/ld_ttt_123", false},
      {"/scratch/ld_ttt_12/../ld_ttt_123", false},
      {"/scratch", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInsideTempDirectory(shell, c.path), c.inside) << c.path;
  // With no temporary directory set, nothing may count as inside; an empty prefix would otherwise
  // match any path.
  shell.temp_directory.clear();
  EXPECT_FALSE(IsInsideTempDirectory(shell, "/scratch/ld_ttt_12"));
}

class DeleteTreeTest : public ::testing::Test {
 protected:
  ScratchDir dir{"deletetree"};
  ShellState shell;
  // These paths are built from "dir", so they must be declared after it. The sibling's name
  // extends that of the temporary directory by one digit, to catch comparison by prefix.
  fs::path temp = dir / "ld_ttt_12";
  fs::path sibling = dir / "ld_ttt_123";
  fs::path outside = dir / "outside";

  void SetUp() override {
    shell.temp_directory = temp.string();
    fs::create_directories(temp / "sub" / "deeper");
    WriteFileText(temp / "sub" / "deeper" / "f", "x");
    WriteFileText(temp / "top", "x");
    fs::create_directories(sibling / "empty");
    WriteFileText(sibling / "keep", "x");
    fs::create_directories(outside / "inner");
    WriteFileText(outside / "keep", "x");
    WriteFileText(outside / "inner" / "keep", "x");
  }
};

TEST_F(DeleteTreeTest, RemovesTheTemporaryDirectoryButNothingBesideIt) {
  EXPECT_FALSE(DeleteDirectoryTree(shell, sibling.string()));
  EXPECT_TRUE(fs::exists(sibling / "keep"));
  EXPECT_TRUE(fs::exists(sibling / "empty"));
  EXPECT_FALSE(DeleteDirectoryTree(shell, outside.string()));
  EXPECT_TRUE(fs::exists(outside / "inner" / "keep"));

  RemoveTempDirectory(shell);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(fs::exists(sibling / "keep"));
}

TEST_F(DeleteTreeTest, NeverFollowsSymbolicLinks) {
  fs::create_directory_symlink(outside, temp / "dirlink");
  fs::create_symlink(outside / "keep", temp / "filelink");
  // Reaching outside through a link inside is refused as a whole.
  EXPECT_FALSE(DeleteDirectoryTree(shell, (temp / "dirlink" / "inner").string()));
  EXPECT_TRUE(fs::exists(outside / "inner" / "keep"));

  // The links themselves are deleted along with the tree, while what they point to stays.
  RemoveTempDirectory(shell);
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
  EXPECT_TRUE(fs::exists(outside / "keep"));
  EXPECT_TRUE(fs::exists(outside / "inner" / "keep"));
}

TEST_F(DeleteTreeTest, AnEmptyTemporaryPathRefusesEverything) {
  // The tree is still on disk and only the stored path is gone, so the refusal comes from the
  // empty path and not from a missing directory.
  shell.temp_directory.clear();
  EXPECT_FALSE(DeleteDirectoryTree(shell, temp.string()));
  EXPECT_TRUE(fs::exists(temp / "top"));
}

}  // namespace
}  // namespace ludora
