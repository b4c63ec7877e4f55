/*
 * Turns code text into a flat token list and converts number spellings to values. A scanner walks
 * a padded copy of the text once from left to right, dropping blanks and comments, then picks the
 * kind of token from its first character. Words are checked against the keyword table, and
 * two-character operators are tried before single ones. Different spellings of one operator share
 * a kind, so later steps see no difference between them.
 */
#include "script/lexer.h"

#include <array>
#include <utility>

namespace ludora {
namespace {

struct Spelling {
  std::string_view text;
  int kind;
};

// Word operators carry the same codes as their symbols: "and" and "&&" are both 201, "begin" and
// "{" both kTokBegin.
constexpr std::array<Spelling, 26> kKeywords{{
    {"begin", kTokBegin},   {"end", kTokEndBlock},      {"if", kTokIf},
    {"then", kTokThen},     {"else", kTokElse},         {"while", kTokWhile},
    {"do", kTokDo},         {"for", kTokFor},           {"with", kTokWith},
    {"until", kTokUntil},   {"repeat", kTokRepeat},     {"exit", kTokExit},
    {"return", kTokReturn}, {"break", kTokBreak},       {"continue", kTokContinue},
    {"switch", kTokSwitch}, {"case", kTokCase},         {"default", kTokDefault},
    {"and", 201},           {"or", 202},                {"not", 203},
    {"div", 214},           {"mod", 215},               {"xor", 216},
    {"var", kTokVar},       {"globalvar", kTokGlobalvar},
}};

// Matched in this order before single characters, so "=<" is "=" then "<".
constexpr std::array<Spelling, 18> kPairs{{
    {":=", kTokAssign},    {"+=", kTokAddAssign}, {"-=", kTokSubAssign}, {"*=", kTokMulAssign},
    {"/=", kTokDivAssign}, {"&&", 201},           {"||", 202},           {"<=", 205},
    {"==", 206},           {"!=", 207},           {"<>", 207},           {">=", 208},
    {"|=", kTokOrAssign},  {"&=", kTokAndAssign}, {"^=", kTokXorAssign}, {"<<", 221},
    {">>", 222},           {"^^", 216},
}};

// A lone "=" is always the assign token; the lexer does not judge whether a comparison is meant.
int SingleKind(char c) {
  switch (c) {
    case '{': return kTokBegin;
    case '}': return kTokEndBlock;
    case '=': return kTokAssign;
    case '(': return kTokOpenParen;
    case ')': return kTokCloseParen;
    case '[': return kTokOpenBracket;
    case ']': return kTokCloseBracket;
    case ';': return kTokSemicolon;
    case ':': return kTokColon;
    case ',': return kTokComma;
    case '<': return 204;
    case '>': return 209;
    case '+': return 210;
    case '-': return 211;
    case '*': return 212;
    case '/': return 213;
    case '!': return 203;
    case '.': return kTokDot;
    case '|': return 217;
    case '&': return 218;
    case '^': return 219;
    case '~': return 220;
    default: return kTokInvalid;
  }
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class Scanner {
 public:
  // Three blanks of padding let every one-character look-ahead succeed.
  explicit Scanner(std::string_view text) : text_(std::string(text) + "   "), s_(text_) {}

  RToken1 Next() {
    // Blanks and comments can alternate, so this repeats until neither is found. The unsigned cast
    // keeps bytes from 128 up from counting as blanks where char is signed.
    for (;;) {
      while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) < 33) ++i_;
      if (i_ >= s_.size()) return Token(kTokEnd, i_, "");
      if (!SkipComment()) break;
    }
    const size_t start = i_;
    const char c = s_[i_];
    if (IsLetter(c)) return Word(start);
    // A dot starts a number only when a digit follows, so ".5" is a number, while the dot in "a.b"
    // is a token of its own.
    if (IsDigit(c) || c == '$' || (c == '.' && HasNext() && IsDigit(s_[i_ + 1]))) return Number(start);
    if (c == '\'' || c == '"') return String(start, c);
    // Pairs go first, or "<=" would split into "<" and "=". "<<=" gives "<<" and then "=".
    if (HasNext()) {
      for (const Spelling& p : kPairs) {
        if (s_[i_] == p.text[0] && s_[i_ + 1] == p.text[1]) {
          i_ += 2;
          return Token(p.kind, start, s_.substr(start, 2));
        }
      }
    }
    ++i_;
    const int kind = SingleKind(c);
    return Token(kind, start, kind == kTokInvalid ? std::string_view() : s_.substr(start, 1));
  }

 private:
  bool HasNext() const { return i_ + 1 < s_.size(); }

  static RToken1 Token(int kind, size_t index, std::string_view text) {
    // Copies the text, since the scanner and its buffer are gone once Lex returns. Index 0 becomes
    // position 1.
    return RToken1{kind, std::string(text), static_cast<int>(index) + 1};
  }

  // Skips one comment at the current character; false when there is none.
  bool SkipComment() {
    if (!HasNext() || s_[i_] != '/') return false;
    if (s_[i_ + 1] == '/') {
      while (i_ < s_.size() && s_[i_] != '\r' && s_[i_] != '\n') ++i_;
      ++i_;
      return true;
    }
    if (s_[i_ + 1] == '*') {
      // The scan starts at the slash itself, so "/*/" is a whole comment.
      while (i_ + 1 < s_.size() && !(s_[i_] == '*' && s_[i_ + 1] == '/')) ++i_;
      i_ += 2;
      return true;
    }
    return false;
  }

  RToken1 Word(size_t start) {
    while (i_ < s_.size() && (IsLetter(s_[i_]) || IsDigit(s_[i_]))) ++i_;
    std::string_view w = s_.substr(start, i_ - start);
    // The whole word is compared, with case: "iffy" and "If" are both identifiers.
    for (const Spelling& k : kKeywords) {
      if (k.text == w) return Token(k.kind, start, w);
    }
    return Token(kTokIdentifier, start, w);
  }

  // Takes any run of digits and dots, so "1.2.5" is one token; after "$" it takes hex digits only.
  RToken1 Number(size_t start) {
    if (s_[i_] == '$') {
      ++i_;
      while (i_ < s_.size() && IsHexDigit(s_[i_])) ++i_;
    } else {
      while (i_ < s_.size() && (IsDigit(s_[i_]) || s_[i_] == '.')) ++i_;
    }
    return Token(kTokNumber, start, s_.substr(start, i_ - start));
  }

  // There are no escapes: a backslash is an ordinary character, and the other kind of quote may
  // appear inside.
  RToken1 String(size_t start, char quote) {
    ++i_;
    const size_t body = i_;
    while (i_ < s_.size() && s_[i_] != quote) ++i_;
    std::string_view text = s_.substr(body, i_ - body);
    if (i_ < s_.size()) ++i_;  // an unterminated string runs to the end
    return Token(kTokString, start, text);
  }

  const std::string text_;
  // Views text_, so text_ must be declared first to be built first.
  const std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

std::vector<RToken1> Lex(std::string_view text) {
  std::vector<RToken1> out;
  Scanner scanner(text);
  for (;;) {
    out.push_back(scanner.Next());
    const int kind = out.back().kind;
    // The stopping token is already in the list, so the list is never empty and its last kind
    // tells how the scan ended.
    if (kind == kTokEnd || kind == kTokInvalid) break;
  }
  return out;
}

// "$1F" gives 1, then 16 * 1 + 15 = 31. "2.75" gives 2, then 2 + 7 * 0.1, then adds 5 * 0.01. Dots
// after the first change nothing, and a lone "$" gives 0. The characters are not checked, so pass
// only text from a number token.
double NumberValue(std::string_view text) {
  double s = 0, f = 1;
  bool hex = false, fraction = false;
  for (char c : text) {
    if (c == '$') {
      hex = true;
    } else if (c == '.') {
      fraction = true;
    } else if (hex) {
      int digit = c - '0';
      if (c >= 'A' && c <= 'F') digit = 10 + (c - 'A');
      if (c >= 'a' && c <= 'f') digit = 10 + (c - 'a');
      s = 16 * s + digit;
    } else if (fraction) {
      f = f / 10;
      s = s + (c - '0') * f;
    } else {
      s = 10 * s + (c - '0');
    }
  }
  return s;
}

}  // namespace ludora
