// Rich text as the game information and text splash screens carry it, read
// into paragraphs of styled runs: fonts, sizes, bold, italic, underline,
// colours and paragraph alignment. Anything else is skipped. The reader
// takes any bytes: groups nest only so deep, counts are never trusted, and
// the text it makes is capped. A text that is not rich text is read as
// plain lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

inline constexpr size_t kRichTextGroupLimit = 100;
inline constexpr size_t kRichTextLimit = size_t{4} << 20;  // characters kept

enum class RichAlign { kLeft, kCentre, kRight, kJustify };

struct RichRun {
  std::string text;  // game bytes (code page); "\t" tabs, "\n" line breaks inside the paragraph
  std::string font;  // "" when the text names none
  double size = 12;  // points
  bool bold = false, italic = false, underline = false;
  uint32_t color = 0;  // 0xBBGGRR
  bool operator==(const RichRun&) const = default;
};

struct RichParagraph {
  RichAlign align = RichAlign::kLeft;
  std::vector<RichRun> runs;
  bool operator==(const RichParagraph&) const = default;
};

struct RichText {
  std::vector<RichParagraph> paragraphs;
  // The text without styles, paragraphs on lines of their own.
  std::string Plain() const;
};

bool LooksLikeRichText(std::string_view bytes);
RichText ReadRichText(std::string_view bytes);

}  // namespace ludora
