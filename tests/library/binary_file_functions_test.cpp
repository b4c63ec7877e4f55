/*
 * Exercises reading and writing files byte by byte through numbered handles. A file is put on
 * disk, opened in mode 0 (read), 1 (write) or 2 (both), and worked on through its handle, and the
 * outcome is checked by return value, error text or the bytes on disk. Quiet makes the calls that
 * should succeed, Call those whose error is read next.
 */
#include "file_fixture.h"

namespace ludora::test {
namespace {

using BinaryFileTest = FileFixture;

TEST_F(BinaryFileTest, ModesKeepContentsAndReadingNeverCreates) {
  Write("d.bin", "AB");
  RValue f = Quiet("file_bin_open", {S("d.bin"), 1});  // writing keeps the contents
  // Writing starts at position 0, so 88, 'X', replaces 'A' and leaves 'B'.
  Quiet("file_bin_write_byte", {f, 88});
  Quiet("file_bin_close", {f});
  EXPECT_EQ(Read("d.bin"), "XB");

  f = Quiet("file_bin_open", {S("d.bin"), 2});  // reading and writing
  EXPECT_EQ(Quiet("file_bin_size", {f}).Real(), 2);
  Quiet("file_bin_seek", {f, 1});
  EXPECT_EQ(Quiet("file_bin_read_byte", {f}).Real(), 'B');
  EXPECT_EQ(Quiet("file_bin_position", {f}).Real(), 2);
  // 256 + 67.4 rounds to 323, whose low 8 bits are 67; -1 becomes 255. Both land past the old end
  // and grow the file from 2 to 4 bytes.
  Quiet("file_bin_write_byte", {f, 256 + 67.4});  // low 8 bits of the rounded value
  Quiet("file_bin_write_byte", {f, -1});
  EXPECT_EQ(Quiet("file_bin_size", {f}).Real(), 4);
  Call("file_bin_read_byte", {f});
  EXPECT_EQ(h.LastError(), "Error reading byte.");  // at the end
  Quiet("file_bin_rewrite", {f});
  EXPECT_EQ(Quiet("file_bin_size", {f}).Real(), 0);
  EXPECT_EQ(Quiet("file_bin_position", {f}).Real(), 0);
  Quiet("file_bin_close", {f});

  EXPECT_EQ(Call("file_bin_open", {S("none.bin"), 0}).Real(), -1);
  EXPECT_EQ(h.LastError(), "Error opening binary file.");
  EXPECT_FALSE(Exists("none.bin"));
  // Slot 1 is free again: the first file was closed and the failed open kept no slot.
  EXPECT_EQ(Quiet("file_bin_open", {S("new.bin"), 1}).Real(), 1);
  EXPECT_TRUE(Exists("new.bin"));
}

TEST_F(BinaryFileTest, ReadOnlyFilesRefuseWritesAndRewrites) {
  Write("r.bin", "abc");
  const RValue f = Quiet("file_bin_open", {S("r.bin"), 0});
  Call("file_bin_write_byte", {f, 1});
  EXPECT_EQ(h.LastError(), "Error writing byte.");
  Call("file_bin_rewrite", {f});
  EXPECT_EQ(h.LastError(), "Error rewriting file.");
  Call("file_bin_seek", {f, -1});
  EXPECT_EQ(h.LastError(), "Error seeking.");
  // None of the three refused calls may have touched the contents.
  EXPECT_EQ(Read("r.bin"), "abc");
}

TEST_F(BinaryFileTest, SlotsAndTheirMessages) {
  Write("a.bin", "");
  for (int i = 1; i <= 32; ++i) ASSERT_EQ(Quiet("file_bin_open", {S("a.bin"), 0}).Real(), i);
  EXPECT_EQ(Call("file_bin_open", {S("a.bin"), 0}).Real(), -1);
  EXPECT_EQ(h.LastError(), "Cannot open another file (maximum exceeded).");
  Quiet("file_bin_close", {5});
  // The lowest free slot is reused, here the only one.
  EXPECT_EQ(Quiet("file_bin_open", {S("a.bin"), 0}).Real(), 5);

  Quiet("file_bin_close", {7});
  // Covers a closed slot (7), numbers outside 1..32 (33, 0, -3) and a fractional handle. Close and
  // rewrite have messages of their own; the others share one.
  const struct {
    const char* name;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"file_bin_close", {7}, "Trying to close unopened file."},
      {"file_bin_close", {33}, "Trying to close unopened file."},
      {"file_bin_rewrite", {0}, "Trying to rewrite unopened file."},
      {"file_bin_size", {7}, "File is not opened."},
      {"file_bin_position", {7}, "File is not opened."},
      {"file_bin_seek", {7, 0}, "File is not opened."},
      {"file_bin_read_byte", {-3}, "File is not opened."},
      {"file_bin_write_byte", {7.4, 1}, "File is not opened."},
  };
  for (const auto& c : cases) {
    Call(c.name, c.args);
    EXPECT_EQ(h.LastError(), c.message) << c.name;
  }
}

}  // namespace
}  // namespace ludora::test
