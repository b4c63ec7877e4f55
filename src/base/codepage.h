// The single-byte code page of game strings (Windows-1252). Strings stay raw
// bytes everywhere; they are converted only where text meets the outside
// world: glyph rendering and text files written for people.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludora {

// The Unicode code point of one byte. The five bytes the code page leaves
// undefined map to the C1 controls of the same value, so every byte has
// exactly one code point and conversions round-trip.
uint32_t Cp1252ToUnicode(uint8_t byte);
std::string Cp1252ToUtf8(std::string_view bytes);
// False when the text is not valid UTF-8 or holds a character the code page
// cannot express; `bad_offset` then receives the byte offset of the problem.
bool Utf8ToCp1252(std::string_view utf8, std::string& out, size_t* bad_offset = nullptr);

}  // namespace ludora
