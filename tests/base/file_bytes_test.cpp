/*
 * Checks that ReadRegularFile replaces its buffer with a file's exact contents and refuses paths
 * that are not regular files.
 */
#include "base/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace ludora {
namespace {

using test::ScratchDir;

TEST(ReadRegularFile, ReadsEveryByteAcrossBlocks) {
  ScratchDir dir("file_bytes");
  std::vector<uint8_t> written((3u << 20) + 5);
  for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(i * 7 + i / 251);
  const std::string path = (dir / "data.bin").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), written.size());
  // Old contents show whether the read replaces the buffer or appends to it.
  std::vector<uint8_t> read{1, 2, 3};
  ASSERT_TRUE(ReadRegularFile(path, read));
  EXPECT_EQ(read, written);

  const std::string empty = (dir / "empty.bin").string();
  std::ofstream(empty, std::ios::binary).flush();
  ASSERT_TRUE(ReadRegularFile(empty, read));
  EXPECT_TRUE(read.empty());
}

TEST(ReadRegularFile, RefusesWhatIsNotARegularFile) {
  ScratchDir dir("file_bytes_refused");
  std::vector<uint8_t> read;
  // /dev/zero can be opened but never ends, so a reader without a file type check would not
  // finish.
  for (const std::string path : {dir.path().string(), (dir / "missing").string(), std::string("/dev/zero")})
    EXPECT_FALSE(ReadRegularFile(path, read)) << path;
}

}  // namespace
}  // namespace ludora
