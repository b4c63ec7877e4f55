#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/test_support.h"

namespace ludora {
namespace {

using test::ReadFileText;
using test::ScratchDir;
using test::WriteFileText;

size_t EntriesIn(const std::filesystem::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(ReplaceFile, PutsTheFilledContentsInPlaceWithTheGivenMode) {
  ScratchDir dir("atomic_file_replace");
  const std::string path = (dir / "data.txt").string();
  WriteFileText(path, "old contents, longer than the new");
  ASSERT_TRUE(ReplaceFile(path, 0640, [](int fd) { return WriteAll(fd, "new", 3); }));
  EXPECT_EQ(ReadFileText(path), "new");
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(EntriesIn(dir.path()), 1u);  // no sibling left behind

  ASSERT_TRUE(WriteFileAtomically(path, {'a', 'b'}));
  EXPECT_EQ(ReadFileText(path), "ab");
}

TEST(ReplaceFile, AFailureLeavesTheOldFileAsItWas) {
  ScratchDir dir("atomic_file_fail");
  const std::string path = (dir / "save.dat").string();
  WriteFileText(path, "the last good save");
  // A fill that has written part of the new contents and then fails.
  EXPECT_FALSE(ReplaceFile(path, 0644, [](int fd) { return WriteAll(fd, "half", 4) && false; }));
  EXPECT_EQ(ReadFileText(path), "the last good save");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
  // A descriptor that cannot be written fails the fill the same way.
  EXPECT_FALSE(ReplaceFile(path, 0644, [](int) { return WriteAll(-1, "x", 1); }));
  EXPECT_EQ(ReadFileText(path), "the last good save");
  // A directory that does not exist: nothing is made.
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "f").string(), {'x'}));
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace ludora
