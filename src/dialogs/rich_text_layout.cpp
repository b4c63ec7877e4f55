/*
 * Turns paragraphs of styled runs into positioned pieces, measuring each word in the face of its
 * run. LayOutRichText feeds the paragraphs to one Flow, which cuts runs into words, gathers them
 * in a pending line and moves that line to the result when it breaks. A piece therefore has its
 * final x and y only after Break. The height kept in the result is both the top of the next line
 * and what the height limit is tested against.
 */
#include "dialogs/rich_text_layout.h"

#include <algorithm>
#include <cmath>

namespace ludora {
namespace {

constexpr double kTabStop = 48;
const char* const kWindowFont = "Arial";

struct Measured {
  double width = 0, height = 0;
};

Measured Measure(GameContext& game, const FaceRequest& face, const std::string& text) {
  const ActiveFont f = SystemFace(game, face);
  return {text.empty() ? 0 : LineWidth(*f.font, text), LineSeparation(*f.font, -1)};
}

// Flows pieces into lines; a line is placed when it is full or broken.
class Flow {
 public:
  Flow(GameContext& game, double width, double max_height) : game_(game), width_(width), max_height_(max_height) {}

  bool Full() const { return max_height_ >= 0 && out_.height > max_height_; }

  void Paragraph(const RichParagraph& p) {
    align_ = p.align;
    // The first run's face sets the least height of every line in the paragraph, so a blank line
    // still takes up room.
    empty_height_ = Measure(game_, RunFace(p.runs.empty() ? RichRun{} : p.runs.front()), " ").height;
    for (const RichRun& run : p.runs) {
      // Full can only turn true when a line is placed, so a word that forced the break is still
      // pending when the loop stops; the closing Break places it.
      for (size_t i = 0; i < run.text.size() && !Full();) {
        const char c = run.text[i];
        if (c == '\n') {
          Break();
          ++i;
        } else if (c == '\t') {
          // Moves to the next stop strictly right of the pen: 0 goes to 48, 50 to 96, and exactly
          // 48 also to 96. No piece is made for the gap.
          pen_ = (std::floor(pen_ / kTabStop) + 1) * kTabStop;
          ++i;
        } else {
          size_t end = i;
          while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n' && run.text[end] != '\t') ++end;
          while (end < run.text.size() && run.text[end] == ' ') ++end;  // the blanks after a word go with it
          Word(run, run.text.substr(i, end - i));
          i = end;
        }
      }
    }
    Break();
  }

  RichLayout Take() { return std::move(out_); }

 private:
  void Word(const RichRun& run, std::string word) {
    const FaceRequest face = RunFace(run);
    const Measured m = Measure(game_, face, word);
    // The blanks that end a word do not count against the width.
    size_t ink = word.find_last_not_of(' ');
    // With a width of 100 and the pen at 70, a word of 28 plus 8 of blanks stays on the line; the
    // pen moves to 106 and the next word wraps.
    const double ink_width = ink == std::string::npos ? 0 : Measure(game_, face, word.substr(0, ink + 1)).width;
    // An empty line never breaks here, so a word wider than the whole line is placed alone and
    // overflows.
    if (!line_.empty() && pen_ + ink_width > width_) Break();
    RichPiece piece;
    piece.x = pen_;
    piece.width = m.width;
    piece.height = m.height;
    piece.text = std::move(word);
    piece.face = face;
    piece.color = run.color;
    piece.underline = run.underline;
    pen_ += m.width;
    line_.push_back(std::move(piece));
  }

  // Places the line: its height the tallest piece's, pieces standing on
  // its bottom, shifted as the paragraph aligns.
  void Break() {
    double height = empty_height_, right = 0;
    for (const RichPiece& p : line_) {
      height = std::max(height, p.height);
      right = std::max(right, p.x + p.width);
    }
    double shift = 0;
    if (align_ == RichAlign::kCentre) shift = std::floor((width_ - right) / 2);
    if (align_ == RichAlign::kRight) shift = width_ - right;
    for (RichPiece& p : line_) {
      // A line wider than the width would get a negative shift; it starts at the left edge
      // instead.
      p.x += std::max(shift, 0.0);
      p.y = out_.height + height - p.height;
      out_.pieces.push_back(std::move(p));
    }
    out_.height += height;
    line_.clear();
    pen_ = 0;
  }

  GameContext& game_;
  double width_, max_height_;
  RichAlign align_ = RichAlign::kLeft;
  double empty_height_ = 0;
  double pen_ = 0;
  std::vector<RichPiece> line_;
  RichLayout out_;
};

}  // namespace

FaceRequest RunFace(const RichRun& run) {
  FaceRequest face;
  face.name = run.font.empty() ? kWindowFont : run.font;
  face.size = static_cast<int>(std::clamp(std::nearbyint(run.size), 1.0, static_cast<double>(kLargestFace)));
  face.bold = run.bold;
  face.italic = run.italic;
  return face;
}

RichLayout LayOutRichText(GameContext& game, const RichText& text, double width, double max_height) {
  Flow flow(game, width, max_height);
  for (const RichParagraph& p : text.paragraphs) {
    if (flow.Full()) break;
    flow.Paragraph(p);
  }
  return flow.Take();
}

}  // namespace ludora
