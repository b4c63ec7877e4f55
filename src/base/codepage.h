// The single-byte code page of game strings. Strings stay raw bytes
// everywhere; they are converted only where text meets the outside world:
// glyph rendering, messages and standard error, file and directory names,
// and text files written for people.
//
// Which page a game was written in is not stored in its data, so the player
// chooses it (`--codepage`); Windows-1252 when nobody does. The choice is
// made once, before a game loads, and read-only after that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludora {

class CodePage {
 public:
  static constexpr int kDefault = 1252;
  // The page of that number (874, 1250..1258); null for any other.
  static const CodePage* Find(int number);

  int Number() const;
  std::string Name() const;  // "Windows-1252"
  // The Unicode code point of one byte. The bytes the page leaves undefined
  // map to the code point of the same value, so every byte has exactly one
  // code point and conversions round-trip.
  uint32_t ToUnicode(uint8_t byte) const;
  // The byte of a code point; -1 when the page cannot express it.
  int FromUnicode(uint32_t code_point) const;
  std::string ToUtf8(std::string_view bytes) const;
  // False when the text is not valid UTF-8 or holds a character the page
  // cannot express; `bad_offset` then receives the byte offset of the
  // problem and `out` the text converted before it.
  bool FromUtf8(std::string_view utf8, std::string& out, size_t* bad_offset = nullptr) const;

 private:
  explicit CodePage(int index) : index_(index) {}
  int index_;
};

// The numbers of the pages `Find` knows, for usage texts: "874, 1250-1258".
std::string CodePageNumbers();

// The page game text is read in; false (and nothing changes) for a number
// `Find` does not know.
bool SelectTextCodePage(int number);
const CodePage& TextCodePage();

// Conversions in the selected page.
uint32_t TextToUnicode(uint8_t byte);
std::string TextToUtf8(std::string_view bytes);
bool Utf8ToText(std::string_view utf8, std::string& out, size_t* bad_offset = nullptr);
// Why `Utf8ToText` failed at `bad_offset`, for a message about the text.
std::string Utf8ToTextProblem(size_t bad_offset);

}  // namespace ludora
