// A text file a game reads or writes line by line, and the number format of
// such files. The bytes are the game's own (Windows-1252); lines end with
// CR LF when written and with CR LF, LF or CR when read.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace ludora {

// How a real is written: a blank, a minus sign for negative values, the
// integer digits, and when the first six decimals are not all zero a point
// and exactly those six (truncated, trailing zeros kept). The decimals are
// those of the shortest decimal that reads back as the same double, so 2.3
// gives " 2.300000" and never " 2.299999". NaN and infinities give " nan",
// " inf" and " -inf".
std::string FormatTextReal(double value);

class TextFile {
 public:
  enum class Mode { kClosed, kRead, kWrite };

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { Close(); }

  // Takes over an open descriptor (closed on failure).
  bool Attach(int fd, Mode mode);
  // False when the system reports that the close failed.
  bool Close();
  Mode mode() const { return mode_; }
  bool IsOpen() const { return mode_ != Mode::kClosed; }

  bool AtEnd();
  bool AtLineEnd();  // also at the end of the file
  // The rest of the current line, leaving the line break unread. A line of
  // more than `limit` bytes (a huge file without line breaks, /dev/zero) is
  // read only that far and gives kTooLong, so memory stays bounded.
  enum class ReadResult { kDone, kFailed, kTooLong };
  ReadResult ReadString(std::string& out, size_t limit);
  // A number read character by character up to the end of the line: while
  // the value read so far is 0, blanks and tabs are skipped and "-" flips
  // the sign; digits build the value, the first "." or "," starts the
  // decimals; any other character (a second point included) ends the
  // number and is consumed. A line break is never consumed. Digits past
  // the thousands count only for the size of the integer part.
  bool ReadReal(double& out);
  // Skips the rest of the line and its line break.
  bool ReadLine();

  bool WriteString(std::string_view text);
  bool WriteReal(double value) { return WriteString(FormatTextReal(value)); }
  bool WriteLine() { return WriteString("\r\n"); }

 private:
  int Peek();
  bool Failed() const { return std::ferror(file_) != 0; }

  std::FILE* file_ = nullptr;
  Mode mode_ = Mode::kClosed;
};

}  // namespace ludora
