// The first compiler step: code text to tokens. The lexer knows keywords,
// operator spellings, numbers, strings and comments, and nothing about what
// a name means; that is decided when names are resolved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ludora {

// Token kinds. Operator tokens carry the operator codes of the language, so
// the parser copies them into expression nodes unchanged.
enum TokenKind : int {
  kTokEnd = -2,
  kTokInvalid = -1,
  kTokIdentifier = 0,
  kTokNumber = 1,
  kTokString = 2,
  kTokBegin = 11,
  kTokEndBlock = 12,
  kTokIf = 13,
  kTokThen = 14,
  kTokElse = 15,
  kTokWhile = 16,
  kTokDo = 17,
  kTokFor = 18,
  kTokUntil = 19,
  kTokRepeat = 20,
  kTokExit = 21,
  kTokBreak = 22,
  kTokContinue = 23,
  kTokWith = 24,
  kTokReturn = 25,
  kTokSwitch = 26,
  kTokCase = 27,
  kTokDefault = 28,
  kTokVar = 29,
  kTokGlobalvar = 30,
  kTokAssign = 101,
  kTokAddAssign = 102,
  kTokSubAssign = 103,
  kTokMulAssign = 104,
  kTokDivAssign = 105,
  kTokOpenParen = 106,
  kTokCloseParen = 107,
  kTokSemicolon = 108,
  kTokComma = 109,
  kTokOpenBracket = 110,
  kTokCloseBracket = 111,
  kTokDot = 112,
  kTokColon = 113,
  kTokOrAssign = 114,
  kTokAndAssign = 115,
  kTokXorAssign = 116,
};

struct RToken1 {
  int kind = kTokEnd;
  std::string text;  // as written; strings without their quotes
  int position = 0;  // 1-based index of the first character
};

// Scans the whole text. The list ends with the end token, or with the first
// invalid-character token when the text holds one (the caller reports it).
std::vector<RToken1> Lex(std::string_view text);

// Value of a number token, built digit by digit so that every fraction has
// the same bits on every platform.
double NumberValue(std::string_view text);

}  // namespace ludora
