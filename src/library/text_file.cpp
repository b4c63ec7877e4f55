#include "library/text_file.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace ludora {
namespace {

constexpr int kDecimals = 6;
// Far more digits than a double tells apart; a longer integer part is
// beyond the largest double anyway.
constexpr size_t kMaxDigits = 4096;

bool IsLineBreak(int c) { return c == '\r' || c == '\n'; }

}  // namespace

// The decimals are cut from text, not computed: 2.3456789 becomes "2.3456789" and then "
// 2.345678", 0.5 is padded to " 0.500000", and 0.0000001 leaves six zeros, so it prints as " 0".
std::string FormatTextReal(double value) {
  if (std::isnan(value)) return " nan";
  std::string out = value < 0 ? " -" : " ";
  if (std::isinf(value)) return out + "inf";
  // Shortest fixed notation that reads back exactly; it holds every digit
  // of the integer part, however large.
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string_view digits(buffer, ec == std::errc() ? static_cast<size_t>(end - buffer) : 0);
  const size_t point = digits.find('.');
  out += digits.substr(0, point);
  if (point == std::string_view::npos) return out;
  std::string decimals(digits.substr(point + 1, kDecimals));
  decimals.resize(kDecimals, '0');
  if (decimals.find_first_not_of('0') != std::string::npos) out += "." + decimals;
  return out;
}

bool TextFile::Attach(int fd, Mode mode) {
  // Releases the previous stream and leaves the mode closed, which is also the state kept if
  // fdopen fails.
  Close();
  file_ = ::fdopen(fd, mode == Mode::kRead ? "rb" : "wb");  // appending comes from the descriptor
  if (file_ == nullptr) {
    ::close(fd);
    return false;
  }
  mode_ = mode;
  return true;
}

bool TextFile::Close() {
  if (file_ == nullptr) return true;
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  mode_ = Mode::kClosed;
  return ok;
}

// One pushed-back character is all that stdio guarantees, so nothing here looks further ahead.
int TextFile::Peek() {
  const int c = std::getc(file_);
  if (c != EOF) std::ungetc(c, file_);
  return c;
}

bool TextFile::AtEnd() { return Peek() == EOF; }

bool TextFile::AtLineEnd() {
  const int c = Peek();
  return c == EOF || IsLineBreak(c);
}

TextFile::ReadResult TextFile::ReadString(std::string& out, size_t limit) {
  out.clear();
  for (int c = Peek(); c != EOF && !IsLineBreak(c); c = Peek()) {
    if (out.size() == limit) return ReadResult::kTooLong;
    out.push_back(static_cast<char>(std::getc(file_)));
  }
  return Failed() ? ReadResult::kFailed : ReadResult::kDone;
}

bool TextFile::ReadReal(double& out) {
  // The digits are gathered as text and converted once, so that a written
  // value reads back as the nearest double rather than a sum of rounded parts.
  std::string digits;
  bool negative = false;
  bool in_decimals = false;
  bool nonzero = false;
  bool overflow = false;  // more integer digits than a double holds
  for (int c = Peek(); c != EOF && !IsLineBreak(c); c = Peek()) {
    std::getc(file_);
    if (!nonzero && (c == ' ' || c == '\t')) continue;
    if (!nonzero && c == '-') {
      negative = !negative;
      continue;
    }
    if (c >= '0' && c <= '9') {
      const bool leading_zero = c == '0' && !nonzero && !in_decimals && !digits.empty();
      if (leading_zero) continue;
      if (digits.size() < kMaxDigits) digits.push_back(static_cast<char>(c));
      else if (!in_decimals && nonzero) overflow = true;
      nonzero = nonzero || c != '0';
    } else if ((c == '.' || c == ',') && !in_decimals) {
      digits.push_back('.');
      in_decimals = true;
    } else {
      break;
    }
  }
  if (Failed()) return false;
  double value = 0;
  if (digits.find_first_of("0123456789") != std::string::npos) {
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
  }
  if (overflow) value = HUGE_VAL;
  out = negative ? -value : value;
  return true;
}

bool TextFile::ReadLine() {
  int c = std::getc(file_);
  while (c != EOF && !IsLineBreak(c)) c = std::getc(file_);
  // Takes CR LF as one break; after a lone CR the next line's first character stays unread.
  if (c == '\r' && Peek() == '\n') std::getc(file_);
  return !Failed();
}

bool TextFile::WriteString(std::string_view text) {
  // Flushing each time lets a failed write show up in this call instead of at Close.
  return std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
}

}  // namespace ludora
