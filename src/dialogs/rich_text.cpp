/*
 * Turns bytes into paragraphs of styled runs, either by interpreting rich text or by splitting
 * plain text at line breaks. The Reader goes through its input once, keeping a stack with one
 * Format per open group. Control words change the top format or the font and colour tables, and
 * Text sends each character where that format's destination says. Tables therefore have to come
 * before the text that uses them, as a run looks up its font and colour when its characters
 * arrive.
 */
#include "dialogs/rich_text.h"

#include <cctype>
#include <map>
#include <string>

#include "base/codepage.h"

namespace ludora {
namespace {

constexpr size_t kWordLimit = 32;   // letters of a control word that count
constexpr size_t kDigitLimit = 10;  // digits of its parameter that count
constexpr int kDefaultHalfPoints = 24;

enum class Destination { kText, kSkip, kFontTable, kColorTable };

// The state a group inherits: an opening brace copies it, and the closing brace brings the outer
// one back, so changes inside a group end with it.
struct Format {
  int font = -1;
  int half_points = kDefaultHalfPoints;
  bool bold = false, italic = false, underline = false;
  int color = 0;  // into the colour table; 0 is the automatic colour
  RichAlign align = RichAlign::kLeft;
  int skip_after_unicode = 1;
  Destination destination = Destination::kText;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// The byte of a code point in the game's code page, or '?'.
char ByteOfCodePoint(int32_t code) {
  const int b = code < 0 ? -1 : TextCodePage().FromUnicode(static_cast<uint32_t>(code));
  return b < 0 ? '?' : static_cast<char>(b);
}

// has_param tells a bare word from one with 0: "\b" turns bold on, "\b0" turns it off.
struct Word {
  std::string name;
  bool has_param = false;
  int32_t param = 0;
};

class Reader {
 public:
  // The stack keeps at least this one format and the output at least one paragraph; F() and the
  // calls to back() rely on both.
  explicit Reader(std::string_view in) : in_(in) {
    stack_.push_back(Format{});
    out_.paragraphs.emplace_back();
  }

  RichText Run() {
    while (pos_ < in_.size()) Step();
    // A closing "\par" opens a paragraph that gets no text, and this drops it. Only one goes, so
    // earlier blank lines survive.
    if (out_.paragraphs.size() > 1 && out_.paragraphs.back().runs.empty()) out_.paragraphs.pop_back();
    return std::move(out_);
  }

 private:
  Format& F() { return stack_.back(); }

  void Step() {
    const char c = in_[pos_++];
    switch (c) {
      case '{': Open(); break;
      case '}': Close(); break;
      case '\\': Control(); break;
      case '\r':
      case '\n': break;
      default: Text(c); break;
    }
  }

  void Open() {
    if (stack_.size() < kRichTextGroupLimit) {
      stack_.push_back(stack_.back());
    } else {
      // Counted so that the matching closing braces are used up here first and do not pop a format
      // belonging to an outer group.
      ++overflow_;  // deeper groups share the deepest one's format
    }
  }

  void Close() {
    if (overflow_ > 0) {
      --overflow_;
    } else if (stack_.size() > 1) {
      const Destination left = stack_.back().destination;
      stack_.pop_back();
      // Clears an unfinished name only on leaving the table itself. Entries in groups of their own
      // inherit the destination, so closing one of them changes nothing here.
      if (left == Destination::kFontTable && F().destination != Destination::kFontTable) font_name_.clear();
    }
  }

  // Reads letters, an optional signed number and one space that belongs to the word: "\fs24 x"
  // gives "fs" and 24 and leaves "x". Letters and digits past the limits are consumed but not
  // kept, so they do not leak into the text. A minus without a digit after it is left as text.
  Word ReadWord() {
    Word w;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) {
      if (w.name.size() < kWordLimit) w.name += in_[pos_];
      ++pos_;
    }
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    int64_t value = 0;
    size_t digits = 0;
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      if (digits++ < kDigitLimit) value = value * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (digits > 0) {
      w.has_param = true;
      // Ten digits fit easily in 64 bits, but can exceed 32, so the value is capped before it is
      // narrowed.
      if (value > INT32_MAX) value = INT32_MAX;
      w.param = static_cast<int32_t>(negative ? -value : value);
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    return w;
  }

  void Control() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (IsLetter(c)) {
      Apply(ReadWord());
      return;
    }
    ++pos_;
    switch (c) {
      case '\'': Text(ReadHexByte()); break;
      // Marks the rest of the group as skipped, unless a destination word known to Apply follows
      // and sets its own.
      case '*': F().destination = Destination::kSkip; break;
      case '~': Text(static_cast<char>(0xA0)); break;
      case '_': Text('-'); break;
      case '\r':
      case '\n': Paragraph(); break;
      case '-': break;  // an optional hyphen
      default: Text(c); break;  // "\\", "\{", "\}" and anything else taken as itself
    }
  }

  // Takes up to two hex digits, so "41" gives 'A'. It stops at the first other character and
  // leaves that unread.
  char ReadHexByte() {
    int value = 0;
    for (int k = 0; k < 2 && pos_ < in_.size(); ++k) {
      const int h = HexValue(in_[pos_]);
      if (h < 0) break;
      value = value * 16 + h;
      ++pos_;
    }
    return static_cast<char>(value);
  }

  // The characters that stand in for a \u character in readers without
  // Unicode: each a byte, a \'hh or a control word.
  void SkipFallback() {
    for (int n = F().skip_after_unicode; n > 0 && pos_ < in_.size(); --n) {
      const char c = in_[pos_];
      // A brace ends the skipping early and stays unread, so that Step still sees it and the
      // groups stay balanced.
      if (c == '{' || c == '}') return;
      ++pos_;
      if (c != '\\' || pos_ >= in_.size()) continue;
      if (in_[pos_] == '\'') {
        ++pos_;
        ReadHexByte();
      } else if (IsLetter(in_[pos_])) {
        ReadWord();
      } else {
        ++pos_;
      }
    }
  }

  // Binary data may contain braces and backslashes, so it is jumped over unparsed. The jump is cut
  // to what remains, which keeps pos_ within the input.
  void SkipBinary(int32_t count) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    pos_ += std::min(n, in_.size() - pos_);
  }

  void Apply(const Word& w) {
    static const std::map<std::string, Destination, std::less<>> kDestinations = {
        {"fonttbl", Destination::kFontTable}, {"colortbl", Destination::kColorTable},
        {"stylesheet", Destination::kSkip},   {"info", Destination::kSkip},
        {"pict", Destination::kSkip},         {"object", Destination::kSkip},
        {"header", Destination::kSkip},       {"footer", Destination::kSkip},
        {"footnote", Destination::kSkip},     {"fldinst", Destination::kSkip},
        {"listtable", Destination::kSkip},    {"listoverridetable", Destination::kSkip},
        {"themedata", Destination::kSkip},    {"generator", Destination::kSkip},
    };
    Format& f = F();
    const bool on = !w.has_param || w.param != 0;
    // Comes before the destination checks, because binary data has to be jumped over inside
    // skipped groups and tables as well.
    if (w.name == "bin") return SkipBinary(w.param);
    if (auto d = kDestinations.find(w.name); d != kDestinations.end()) {
      f.destination = d->second;
      return;
    }
    // Inside the tables words are data, not formatting, and must not reach the style branches
    // below.
    if (f.destination == Destination::kColorTable) return ColorPart(w);
    if (f.destination == Destination::kFontTable) {
      if (w.name == "f") {
        table_font_ = w.param;
        font_name_.clear();
      }
      return;
    }
    if (w.name == "par") return Paragraph();
    if (w.name == "line") return Text('\n');
    if (w.name == "tab") return Text('\t');
    if (w.name == "u") {
      // The parameter is a signed 16-bit number, so code units above 32767 arrive negative: -4064
      // stands for 61472.
      Text(ByteOfCodePoint(w.param < 0 ? w.param + 65536 : w.param));
      return SkipFallback();
    }
    if (w.name == "uc") f.skip_after_unicode = std::max(0, std::min(w.param, 8));
    else if (w.name == "b") f.bold = on;
    else if (w.name == "i") f.italic = on;
    else if (w.name == "ul") f.underline = on;
    else if (w.name == "ulnone") f.underline = false;
    else if (w.name == "f") f.font = w.param;
    else if (w.name == "fs") f.half_points = w.param > 0 ? std::min(w.param, 2000) : kDefaultHalfPoints;
    else if (w.name == "cf") f.color = w.param;
    else if (w.name == "plain") Plain(f);
    else if (w.name == "pard") f.align = RichAlign::kLeft;
    else if (w.name == "ql") f.align = RichAlign::kLeft;
    else if (w.name == "qc") f.align = RichAlign::kCentre;
    else if (w.name == "qr") f.align = RichAlign::kRight;
    else if (w.name == "qj") f.align = RichAlign::kJustify;
    else if (w.name == "emdash") Text(static_cast<char>(0x97));
    else if (w.name == "endash") Text(static_cast<char>(0x96));
    else if (w.name == "bullet") Text(static_cast<char>(0x95));
    else if (w.name == "lquote") Text(static_cast<char>(0x91));
    else if (w.name == "rquote") Text(static_cast<char>(0x92));
    else if (w.name == "ldblquote") Text(static_cast<char>(0x93));
    else if (w.name == "rdblquote") Text(static_cast<char>(0x94));
  }

  // Alignment, destination and the fallback count are not character style and stay as they are.
  static void Plain(Format& f) {
    f.bold = f.italic = f.underline = false;
    f.half_points = kDefaultHalfPoints;
    f.font = -1;
    f.color = 0;
  }

  // Builds 0xBBGGRR one part at a time, each limited to 0..255: red 255, green 128, blue 0 gives
  // 0x0080FF.
  void ColorPart(const Word& w) {
    const uint32_t v = static_cast<uint32_t>(std::max(0, std::min(w.param, 255)));
    if (w.name == "red") color_ = (color_ & 0xFFFF00) | v;
    else if (w.name == "green") color_ = (color_ & 0xFF00FF) | (v << 8);
    else if (w.name == "blue") color_ = (color_ & 0x00FFFF) | (v << 16);
  }

  void Paragraph() {
    if (F().destination != Destination::kText) return;
    // Set at the end of the paragraph too, so the alignment in force at its break is the one that
    // counts, even when it holds no text.
    out_.paragraphs.back().align = F().align;
    if (budget_ == 0) return;
    // Breaks and characters draw on the same budget, which bounds the output whatever the input
    // holds.
    --budget_;
    out_.paragraphs.emplace_back();
  }

  void Text(char c) {
    Format& f = F();
    switch (f.destination) {
      case Destination::kSkip: return;
      case Destination::kFontTable:
        if (c == ';') {
          if (fonts_.size() < kRichTextGroupLimit * 10) fonts_[table_font_] = font_name_;
          font_name_.clear();
        } else if (font_name_.size() < 256) {
          font_name_ += c;
        }
        return;
      case Destination::kColorTable:
        // A semicolon ends an entry even when no part was given, so a table that starts with one
        // fills index 0 with 0 and the first real colour becomes index 1.
        if (c == ';' && colors_.size() < 4096) {
          colors_.push_back(color_);
          color_ = 0;
        }
        return;
      case Destination::kText: break;
    }
    if (budget_ == 0) return;
    --budget_;
    RichParagraph& p = out_.paragraphs.back();
    p.align = f.align;
    RichRun run = StyleOf(f);
    // Characters of equal style extend the last run; a new run starts only when the style differs.
    if (p.runs.empty() || !SameStyle(p.runs.back(), run)) p.runs.push_back(std::move(run));
    p.runs.back().text += c;
  }

  RichRun StyleOf(const Format& f) const {
    RichRun run;
    // A font number missing from the table leaves the run's font at its default.
    if (auto it = fonts_.find(f.font); it != fonts_.end()) run.font = it->second;
    run.size = f.half_points / 2.0;
    run.bold = f.bold;
    run.italic = f.italic;
    run.underline = f.underline;
    // Index 0 of the colour table is the automatic colour (black).
    if (f.color > 0 && static_cast<size_t>(f.color) < colors_.size()) run.color = colors_[static_cast<size_t>(f.color)];
    return run;
  }

  static bool SameStyle(const RichRun& a, const RichRun& b) {
    return a.font == b.font && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.color == b.color;
  }

  // A view only: the caller's bytes must outlive the Reader.
  std::string_view in_;
  size_t pos_ = 0;
  std::vector<Format> stack_;
  size_t overflow_ = 0;
  size_t budget_ = kRichTextLimit;
  RichText out_;
  std::map<int, std::string> fonts_;
  int table_font_ = 0;
  std::string font_name_;
  std::vector<uint32_t> colors_;
  uint32_t color_ = 0;
};

RichText ReadPlain(std::string_view bytes) {
  RichText out;
  out.paragraphs.emplace_back();
  size_t kept = 0;
  for (size_t i = 0; i < bytes.size() && kept < kRichTextLimit; ++i) {
    const char c = bytes[i];
    // In a CR LF pair the CR is dropped and the LF makes the break, so the pair counts once;
    // either one alone breaks too.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (c == '\r' || c == '\n') {
      out.paragraphs.emplace_back();
      continue;
    }
    RichParagraph& p = out.paragraphs.back();
    if (p.runs.empty()) p.runs.emplace_back();
    p.runs.back().text += c;
    ++kept;
  }
  return out;
}

}  // namespace

// Input shorter than five bytes compares unequal and is read as plain text.
bool LooksLikeRichText(std::string_view bytes) { return bytes.substr(0, 5) == "{\\rtf"; }

RichText ReadRichText(std::string_view bytes) {
  return LooksLikeRichText(bytes) ? Reader(bytes).Run() : ReadPlain(bytes);
}

std::string RichText::Plain() const {
  std::string out;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    // The separator goes between paragraphs, so the result has no extra line break at its end.
    if (i > 0) out += '\n';
    for (const RichRun& run : paragraphs[i].runs) out += run.text;
  }
  return out;
}

}  // namespace ludora
