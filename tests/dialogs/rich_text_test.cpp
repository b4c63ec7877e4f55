/*
 * Feeds rich text source to ReadRichText and checks the paragraphs and styled runs it yields, then
 * lays hand-made paragraphs out with LayOutRichText and checks where the pieces land. The reader
 * is tried with well-formed text, with broken or oversized input, which must still give a usable
 * result, and with plain text. The layout checks rely on relations between pieces more than on
 * exact sizes, since those depend on the font.
 */
#include <gtest/gtest.h>

#include "dialogs/rich_text.h"
#include "dialogs/rich_text_layout.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Builds the run a test expects. The size is in points, half the number that \fs carries, and the
// colour has red in its low byte.
RichRun Styled(std::string text, double size = 12, bool bold = false, bool italic = false, bool underline = false,
            uint32_t color = 0, std::string font = "") {
  RichRun r;
  r.text = std::move(text);
  r.size = size;
  r.bold = bold;
  r.italic = italic;
  r.underline = underline;
  r.color = color;
  r.font = std::move(font);
  return r;
}

TEST(RichText, StylesFontsColoursAndParagraphs) {
  // \fs32 counts half points and gives size 16. The colour table opens with an empty entry, so
  // \cf1 is the red one, 0x0000FF here, and \cf2 the blue one. The last \par ends its paragraph
  // without opening a third.
  const RichText t = ReadRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 0}Times;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\f0\\fs32 Big {\\b bold}\\b0  {\\i\\cf1 red}\\par"
      "\\pard\\qc\\f1\\fs20\\ul centred\\ulnone\\tab\\cf2 x\\line y\\par}");
  ASSERT_EQ(t.paragraphs.size(), 2u);
  EXPECT_EQ(t.paragraphs[0].align, RichAlign::kLeft);
  // A new run starts where the style changes. After \b0 the first space only ends the control word
  // and the second is text, hence the run holding a single space.
  EXPECT_EQ(t.paragraphs[0].runs,
            (std::vector<RichRun>{Styled("Big ", 16, false, false, false, 0, "Arial"),
                                  Styled("bold", 16, true, false, false, 0, "Arial"),
                                  Styled(" ", 16, false, false, false, 0, "Arial"),
                                  Styled("red", 16, false, true, false, 0x0000FF, "Arial")}));
  EXPECT_EQ(t.paragraphs[1].align, RichAlign::kCentre);
  // \line stays inside the paragraph as a newline, so x and y share one run.
  EXPECT_EQ(t.paragraphs[1].runs,
            (std::vector<RichRun>{Styled("centred", 10, false, false, true, 0, "Times"),
                                  Styled("\t", 10, false, false, false, 0, "Times"),
                                  Styled("x\ny", 10, false, false, false, 0xFF0000, "Times")}));
}

// The text of small samples, without styles.
TEST(RichText, TextOfSamples) {
  const struct {
    std::string in;
    std::string plain;
  } cases[] = {
      {"plain\r\ntext\nlines", "plain\ntext\nlines"},
      {"", ""},
      {"{\\rtf1 a\\'e9b}", "a\xE9" "b"},
      {"{\\rtf1 \\'4}", "\x04"},
      {"{\\rtf1 \\u8364?x}", "\x80x"},                     // the euro sign, its fallback skipped
      {"{\\rtf1\\uc2 \\u-4064\\'3f\\'3fz}", "?z"},        // a character without a byte; two fallbacks
      {"{\\rtf1 \\{\\}\\\\}", "{}\\"},
      {"{\\rtf1 {\\*\\unknown skipped}{\\info{\\title t}}kept}", "kept"},
      {"{\\rtf1 a\\bin3 {}}b}", "ab"},                     // binary bytes are skipped, braces and all
      {"{\\rtf1 a\\bin999999999}", "a"},                   // a count past the end
      {"{\\rtf1 a\\bin-5 b}", "ab"},
      {"{\\rtf1 a}}}}b", "ab"},                            // unbalanced closing braces
      {"{\\rtf1 a{{{{b", "ab"},                            // groups never closed
      {"{\\rtf1 \\emdash\\~\\_}", "\x97\xA0-"},
      {"{\\rtf1 \\fs-99999999999999999999 x\\fs0 y}", "xy"},
      {"{\\rtf1 \\", ""},
      {"{\\rtf1 \\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1 z}", "z"},
      {"{\\rtf1 one\\par\\par two\\par}", "one\n\ntwo"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadRichText(c.in).Plain(), c.plain) << c.in;
}

TEST(RichText, DeepNestingAndHugeTextsAreCapped) {
  // Far deeper than any real document: x must still come out bold inside the groups, and y after
  // \b0 must not.
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < 100000; ++i) deep += "{\\b ";
  deep += "x";
  for (int i = 0; i < 100000; ++i) deep += "}";
  deep += "\\b0 y}";
  const RichText t = ReadRichText(deep);
  EXPECT_EQ(t.Plain(), "xy");
  EXPECT_TRUE(t.paragraphs[0].runs[0].bold);
  EXPECT_FALSE(t.paragraphs[0].runs.back().bold);

  // The text is cut at exactly the limit, dropping the 100 letters beyond it.
  const std::string huge = "{\\rtf1 " + std::string(kRichTextLimit + 100, 'a') + "}";
  EXPECT_EQ(ReadRichText(huge).Plain().size(), kRichTextLimit);
  std::string pars = "{\\rtf1 ";
  for (size_t i = 0; i < kRichTextLimit / 4 + 10; ++i) pars += "\\par";
  EXPECT_LE(ReadRichText(pars + "}").paragraphs.size(), kRichTextLimit + 1);
}

// Words flow into lines no wider than the panel, a larger run makes its
// line taller, paragraphs align, and laying out stops below the height asked.
TEST(RichTextLayout, WrapsAlignsAndStops) {
  GameContext game;
  RichText text;
  RichParagraph words;
  // Too long for a width of 150, so the words must wrap, and the larger run has to end up on a
  // taller line.
  words.runs = {Styled("one two three four five six seven eight nine ten "), Styled("BIG", 24, true)};
  RichParagraph centred;
  centred.align = RichAlign::kCentre;
  centred.runs = {Styled("middle")};
  text.paragraphs = {words, centred};
  const RichLayout l = LayOutRichText(game, text, 150);
  ASSERT_FALSE(l.pieces.empty());
  double bottom = 0, big_top = 0, big_height = 0, small_height = l.pieces.front().height;
  int lines = 0;
  // No line bottom is negative, so the first piece is sure to count as the start of a line.
  double last_y = -1;
  for (const RichPiece& p : l.pieces) {
    EXPECT_LT(p.x, 150) << p.text;
    // Pieces of a line stand on its bottom.
    const double line_bottom = p.y + p.height;
    // A changed bottom means a new line. This check must come before last_y is updated; the
    // centred paragraph is exempt because it does not start at 0.
    if (line_bottom != last_y && p.text != "middle") EXPECT_EQ(p.x, 0) << "a line starts at the left: " << p.text;
    if (line_bottom != last_y) ++lines, last_y = line_bottom;
    bottom = std::max(bottom, p.y + p.height);
    if (p.text == "BIG") big_top = p.y, big_height = p.height;
  }
  EXPECT_GE(lines, 3) << "the words wrap";
  EXPECT_GT(big_height, small_height);
  EXPECT_TRUE(l.pieces.back().text == "middle");
  const RichPiece& middle = l.pieces.back();
  EXPECT_NEAR(middle.x + middle.width / 2, 75, 2) << "centred";
  EXPECT_GT(middle.y, big_top);
  EXPECT_DOUBLE_EQ(l.height, bottom);
  EXPECT_EQ(RunFace(Styled("x", 10, true, true, false, 0, "Serif")).name, "Serif");
  EXPECT_EQ(RunFace(Styled("x")).name, "Arial");  // a run naming no font takes the window's
  // A height of 1 is already passed by the first line, so the later ones are not laid out.
  const RichLayout first = LayOutRichText(game, text, 150, 1);
  EXPECT_LT(first.pieces.size(), l.pieces.size());
}

}  // namespace
}  // namespace ludora
