/*
 * Converts text between the single-byte code page and UTF-8, with Unicode code points as the
 * middle step. Only bytes 0x80 to 0x9F need the kHigh table; the others equal their code points.
 * Going back, NextCodePoint validates and decodes one character and ByteOf searches for its byte,
 * and the first failure of either ends the conversion.
 */
#include "base/codepage.h"

#include <array>

namespace ludora {
namespace {

// Code points of the bytes 0x80..0x9F; undefined bytes keep their value.
constexpr std::array<uint16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form needed, since the code page has no code point above 0xFFFF.
// 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 character at `i`; false on a malformed sequence.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b0 = byte(i);
  // The lead byte tells how many bytes follow; a stray continuation byte gives -1.
  int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
  cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return false;
    // Each following byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects characters written longer than necessary: C0 80 decodes to 0, below the two-byte
  // minimum of 0x80. `i` moves only after this check.
  if (cp < kMin[extra] || cp > 0x10FFFF) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

// Returns -1 when the code page has no such character. 0x20AC is the first table entry and gives
// 0x80.
int ByteOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t k = 0; k < kHigh.size(); ++k) {
    if (kHigh[k] == cp) return static_cast<int>(0x80 + k);
  }
  return -1;
}

}  // namespace

uint32_t Cp1252ToUnicode(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

// On failure `out` keeps the characters converted before the bad one.
bool Utf8ToCp1252(std::string_view utf8, std::string& out, size_t* bad_offset) {
  out.clear();
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    size_t start = i;
    uint32_t cp = 0;
    int b = NextCodePoint(utf8, i, cp) ? ByteOf(cp) : -1;
    if (b < 0) {
      if (bad_offset) *bad_offset = start;
      return false;
    }
    out.push_back(static_cast<char>(b));
  }
  return true;
}

}  // namespace ludora
