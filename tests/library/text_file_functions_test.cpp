/*
 * Checks text file input and output: how reals are formatted and parsed, where lines end, and
 * which errors the numbered files and the single older file report. Most tests write a file, read
 * it back through script calls and compare values or raw bytes. The formatter and the line length
 * limit are tested directly on FormatTextReal and TextFile. Reading never moves past a line break
 * by itself; file_text_readln has to be called between lines, and the tests depend on that order.
 */
#include <fcntl.h>

#include <cmath>

#include "file_fixture.h"
#include "library/text_file.h"

namespace ludora::test {
namespace {

using TextFileTest = FileFixture;

TEST(TextRealFormatTest, WritesTheShortestExactFormTruncatedToSixDecimals) {
  // The decimals are cut, not rounded: 1.9999999 gives 1.999999. If the six that remain are all
  // zero they are left out, so 3.0000001 gives " 3". The sign survives the cut in -0.0000001,
  // which gives " -0", but -0.0 itself is written as " 0".
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3, " 3"},
      {2, " 2"},
      {3.25, " 3.250000"},
      {-2.5, " -2.500000"},
      {0.1, " 0.100000"},
      {2.3, " 2.300000"},  // not 2.299999: the decimals of the shortest exact form
      {1.9999999, " 1.999999"},
      {3.0000001, " 3"},
      {-0.0000001, " -0"},
      {0, " 0"},
      {-0.0, " 0"},
      {123456789.123456789, " 123456789.123456"},
      {1e20, " 100000000000000000000"},  // every integer digit, never an overflowing conversion
      {NAN, " nan"},
      {-INFINITY, " -inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTextReal(c.value), c.text) << c.value;
}

TEST_F(TextFileTest, ReadsNumbersCharacterByCharacter) {
  // In " -12.5 abc" the blank after the 5 ends the number and is consumed, which leaves "abc".
  // "abc" gives 0 and loses its "a" the same way. A comma counts as a decimal point, and a
  // repeated minus sign does not cancel the first: "--7" is -7 only if signs are kept, yet the
  // result is 7.
  const struct {
    const char* line;
    double value;
    const char* rest;  // what read_string gives afterwards
  } cases[] = {
      {" -12.5 abc", -12.5, "abc"},
      {"0 5", 5, ""},  // blanks are skipped while the value is 0
      {"1,5", 1.5, ""},
      {"12x34", 12, "34"},  // the character that ends the number is consumed
      {"1.2.3", 1.2, "3"},  // a second point ends it
      {"--7", 7, ""},
      {"\t-3", -3, ""},
      {"abc", 0, "bc"},
      {"", 0, ""},
      {" 2.300000", 2.3, ""},
  };
  for (const auto& c : cases) {
    Write("n.txt", std::string(c.line) + "\r\nnext");
    const RValue f = Quiet("file_text_open_read", {S("n.txt")});
    EXPECT_EQ(Quiet("file_text_read_real", {f}).Real(), c.value) << c.line;
    EXPECT_EQ(Quiet("file_text_read_string", {f}).Text(), c.rest) << c.line;
    Quiet("file_text_readln", {f});
    EXPECT_EQ(Quiet("file_text_read_string", {f}).Text(), "next") << c.line;  // the line break was left alone
    Quiet("file_text_close", {f});
  }
}

// A line without end (/dev/zero, a huge file with no line break) is read
// only as far as a string may reach, not until memory runs out.
TEST_F(TextFileTest, ReadingALineStopsAtTheLimit) {
  // The null entry stands for a regular file with a line of 5000 characters, longer than the limit
  // of 4096 used below.
  for (const char* path : {static_cast<const char*>("/dev/zero"), static_cast<const char*>(nullptr)}) {
    // open() is called directly here, so the name has to be a full path and not one relative to
    // the game's directory.
    std::string name = path ? path : (Work() / "long.txt").string();
    if (!path) Write("long.txt", std::string(5000, 'a') + "\nrest");
    TextFile file;
    ASSERT_TRUE(file.Attach(::open(name.c_str(), O_RDONLY), TextFile::Mode::kRead));
    std::string out;
    EXPECT_EQ(file.ReadString(out, 4096), TextFile::ReadResult::kTooLong) << name;
    // The part read up to the limit stays in the output even though the result is kTooLong.
    EXPECT_EQ(out.size(), 4096u);
  }
  // Numbers have no such short limit. Stopping early in the second case would lose the 7 behind
  // 20000 zeros, and the first one overflows to infinity.
  const struct {
    std::string line;
    double value;
  } cases[] = {
      {std::string(20000, '1'), HUGE_VAL},
      {"-" + std::string(20000, '0') + "7", -7},
      {"1." + std::string(20000, '5'), 1.5555555555555556},
  };
  for (const auto& c : cases) {
    Write("n.txt", c.line);
    const RValue f = Quiet("file_text_open_read", {S("n.txt")});
    EXPECT_EQ(Quiet("file_text_read_real", {f}).Real(), c.value) << c.line.substr(0, 4);
  }
}

TEST_F(TextFileTest, RealsWrittenReadBackToSixDecimals) {
  // 1e-7 is written as " 0", because its first six decimals are zero. Cutting loses less than 1e-6
  // on each value, which is the tolerance used below.
  const double values[] = {2, 0.1, -2.5, 2.3, -1234.567891, 1e-7, 98765.4321};
  const RValue out = Quiet("file_text_open_write", {S("r.txt")});
  for (double v : values) {
    Quiet("file_text_write_real", {out, v});
    Quiet("file_text_writeln", {out});
  }
  Quiet("file_text_close", {out});
  // The first 22 characters are 4 for the first line, 11 for the second, both with \r\n, and 7 of
  // the third.
  EXPECT_EQ(Read("r.txt").substr(0, 22), " 2\r\n 0.100000\r\n -2.500");
  const RValue in = Quiet("file_text_open_read", {S("r.txt")});
  for (double v : values) {
    EXPECT_NEAR(Quiet("file_text_read_real", {in}).Real(), v, 1e-6) << v;
    Quiet("file_text_readln", {in});
  }
  EXPECT_EQ(Quiet("file_text_eof", {in}).Real(), 1);
}

TEST_F(TextFileTest, LinesEndWithCrLfLfOrCr) {
  // Each kind of break occurs once, and \r\n must count as one break, or an empty line would
  // follow "one". The last line has no break, so the end of the file has to end it.
  Write("l.txt", "one\r\ntwo\nthree\rfour");
  const RValue f = Quiet("file_text_open_read", {S("l.txt")});
  for (const char* line : {"one", "two", "three", "four"}) {
    EXPECT_EQ(Quiet("file_text_eof", {f}).Real(), 0) << line;
    EXPECT_EQ(Quiet("file_text_eoln", {f}).Real(), 0) << line;
    EXPECT_EQ(Quiet("file_text_read_string", {f}).Text(), line);
    EXPECT_EQ(Quiet("file_text_eoln", {f}).Real(), 1) << line;
    EXPECT_EQ(Quiet("file_text_read_string", {f}).Text(), "") << "the break is not consumed";
    Quiet("file_text_readln", {f});
  }
  EXPECT_EQ(Quiet("file_text_eof", {f}).Real(), 1);
  EXPECT_EQ(Quiet("file_text_eoln", {f}).Real(), 1);  // end of file is an end of line too
  EXPECT_EQ(Quiet("file_text_read_string", {f}).Text(), "");
}

TEST_F(TextFileTest, WriteTruncatesAppendAddsAndBytesStayRaw) {
  Write("w.txt", "old contents");
  RValue f = Quiet("file_text_open_write", {S("w.txt")});
  // \xE9 is a single byte and must be in the file as such, not converted to UTF-8.
  Quiet("file_text_write_string", {f, S("caf\xE9")});
  Quiet("file_text_writeln", {f});
  Quiet("file_text_close", {f});
  f = Quiet("file_text_open_append", {S("w.txt")});
  Quiet("file_text_write_string", {f, S("more")});
  Quiet("file_text_close", {f});
  f = Quiet("file_text_open_append", {S("new.txt")});  // appending creates a missing file
  Quiet("file_text_close", {f});
  EXPECT_EQ(Read("w.txt"), "caf\xE9\r\nmore");
  EXPECT_TRUE(Exists("new.txt"));
}

TEST_F(TextFileTest, SlotsAndTheirMessages) {
  EXPECT_EQ(Quiet("file_text_open_read", {S("missing.txt")}).Real(), -1);  // silently
  Write("a.txt", "x");
  // Files are numbered from 1 to 32, and the 33rd open fails.
  for (int i = 1; i <= 32; ++i) ASSERT_EQ(Quiet("file_text_open_read", {S("a.txt")}).Real(), i);
  EXPECT_EQ(Call("file_text_open_read", {S("a.txt")}).Real(), -1);
  EXPECT_EQ(h.LastError(), "Cannot open another file (maximum exceeded).");
  Quiet("file_text_close", {5});
  Quiet("file_text_close", {5});  // a closed slot is ignored
  // Slot 5 is the only free one, so it is reused. From here on it is open for writing while slot 1
  // is open for reading, which the cases below rely on.
  EXPECT_EQ(Quiet("file_text_open_write", {S("b.txt")}).Real(), 5);

  const struct {
    const char* name;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"file_text_close", {33}, "Trying to close unexisting text file."},
      {"file_text_close", {0}, "Trying to close unexisting text file."},
      {"file_text_eof", {5}, "File is not opened for reading."},
      {"file_text_read_string", {5}, "File is not opened for reading."},
      {"file_text_readln", {40}, "File is not opened for reading."},
      {"file_text_write_string", {1, S("x")}, "File is not opened for writing."},
      {"file_text_writeln", {-1}, "File is not opened for writing."},
  };
  for (const auto& c : cases) {
    Call(c.name, c.args);
    EXPECT_EQ(h.LastError(), c.message) << c.name;
  }
  EXPECT_TRUE(Call("file_text_read_string", {5}).IsString());
  // Without a free slot, the next open would fail for lack of room before the directory mattered.
  Quiet("file_text_close", {6});
  EXPECT_EQ(Call("file_text_open_read", {S(".")}).Real(), -1);  // a directory is no text file
  EXPECT_EQ(h.LastError(), "Error opening file for reading.");
}

TEST_F(TextFileTest, TheSingleOlderFile) {
  Call("file_read_string");
  EXPECT_EQ(h.LastError(), "File not opened for reading.");
  Call("file_eof");
  EXPECT_EQ(h.LastError(), "File is not opened for reading.");
  Call("file_write_real", {1});
  EXPECT_EQ(h.LastError(), "File not opened for writing.");

  Quiet("file_open_write", {S("s.txt")});
  Quiet("file_write_string", {S("a")});
  Quiet("file_write_real", {-2.5});
  Quiet("file_writeln");
  // Opening again without closing must first bring the written line to disk, or "b" would not end
  // up behind it.
  Quiet("file_open_append", {S("s.txt")});  // closes the file first
  Quiet("file_write_string", {S("b")});
  Quiet("file_close");
  EXPECT_EQ(Read("s.txt"), "a -2.500000\r\nb");

  Quiet("file_open_read", {S("s.txt")});
  EXPECT_EQ(Quiet("file_read_string").Text(), "a -2.500000");
  Quiet("file_readln");
  EXPECT_EQ(Quiet("file_eoln").Real(), 0);
  EXPECT_EQ(Quiet("file_read_string").Text(), "b");
  // The last line has no break, so the end is reached without file_readln.
  EXPECT_EQ(Quiet("file_eof").Real(), 1);
  // The failed open still closes s.txt, so file_eof has no file to ask afterwards.
  Quiet("file_open_read", {S("missing.txt")});  // closes, and leaves the slot closed
  Call("file_eof");
  EXPECT_EQ(h.LastError(), "File is not opened for reading.");
}

}  // namespace
}  // namespace ludora::test
