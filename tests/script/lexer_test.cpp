/*
 * Checks how source text is split into tokens and how number spellings become values. Most tests
 * reduce the result of Lex to its list of kinds; others look at token text, at 1-based positions
 * and at the token that ends the list. NumberValue is tested separately on the raw spelling.
 */
#include "script/lexer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ludora {
namespace {

// Keeps the kinds alone, including the closing token, so an expected list also fixes the number of
// tokens.
std::vector<int> Kinds(std::string_view text) {
  std::vector<int> kinds;
  for (const RToken1& t : Lex(text)) kinds.push_back(t.kind);
  return kinds;
}

TEST(LexerTest, OperatorSpellingsShareKinds) {
  // In the lists below, 0 is a name, 1 a number, 2 a string and -2 the end. There is no exponent
  // or 0x form: "1e5" is the number 1 followed by the name e5.
  struct Case {
    const char* text;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"a+=1", {0, 102, 1, -2}},
      {"a=+1", {0, 101, 210, 1, -2}},
      {"x!=y", {0, 207, 0, -2}},
      {"x<>y", {0, 207, 0, -2}},
      {"a:=b", {0, 101, 0, -2}},
      {"a and b or not c xor d", {0, 201, 0, 202, 203, 0, 216, 0, -2}},
      {"a&&b||c^^d", {0, 201, 0, 202, 0, 216, 0, -2}},
      {"a|b&c^d~e", {0, 217, 0, 218, 0, 219, 0, 220, 0, -2}},
      {"a<<b>>c<=d>=e==f", {0, 221, 0, 222, 0, 205, 0, 208, 0, 206, 0, -2}},
      {"a|=b&=c^=d*=e/=f-=g", {0, 114, 0, 115, 0, 116, 0, 104, 0, 105, 0, 103, 0, -2}},
      {"=<", {101, 204, -2}},  // pairs only in the listed order
      {"{}()[];,.:", {11, 12, 106, 107, 110, 111, 108, 109, 112, 113, -2}},
      {"begin end if then else while do for until repeat exit break continue with return switch "
       "case default var globalvar div mod",
       {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 214, 215, -2}},
      {"Begin IF", {0, 0, -2}},  // keywords are case-sensitive
      {"1e5", {1, 0, -2}},
      {"0x10", {1, 0, -2}},
      {"'it''s'", {2, 2, -2}},
      {"a.b .5", {0, 112, 0, 1, -2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Kinds(c.text), c.kinds) << c.text;
}

TEST(LexerTest, CommentsAndBlanks) {
  EXPECT_EQ(Kinds("  /* a */ // b"), std::vector<int>{-2});
  EXPECT_EQ(Kinds("a // c"), (std::vector<int>{0, -2}));
  EXPECT_EQ(Kinds("a /* b"), (std::vector<int>{0, -2}));  // unterminated: swallows the rest
  // The scan starts at the slash, so "/*/" is a whole comment.
  EXPECT_EQ(Kinds("a /*/ b */ c"), (std::vector<int>{0, 0, 212, 213, 0, -2}));
  // A lone CR ends a line comment, so b is still seen.
  EXPECT_EQ(Kinds("a//x\rb"), (std::vector<int>{0, 0, -2}));
  EXPECT_EQ(Kinds("a//x\r\nb"), (std::vector<int>{0, 0, -2}));
  // The explicit length is needed because a plain C string would stop at the NUL.
  EXPECT_EQ(Kinds(std::string("a\0b", 3)), (std::vector<int>{0, 0, -2}));  // NUL is a blank
}

TEST(LexerTest, TextsAndPositions) {
  auto t = Lex("x = 'ab\r\nc' + \"q'\"");
  // Five tokens and the end. String text comes without its quotes, keeps a CR LF inside it, and
  // may contain the other kind of quote.
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].position, 1);
  EXPECT_EQ(t[2].text, "ab\r\nc");
  EXPECT_EQ(t[2].position, 5);
  EXPECT_EQ(t[4].text, "q'");
  EXPECT_EQ(t[5].kind, kTokEnd);

  auto u = Lex("return 'abc");  // runs to the end of the padded text
  EXPECT_EQ(u[1].text, "abc   ");

  auto bad = Lex("x?1:2");
  // Scanning stops at a character it cannot use: the invalid token is last, with no end token
  // after it.
  EXPECT_EQ(bad.back().kind, kTokInvalid);
  EXPECT_EQ(bad.back().position, 2);
  EXPECT_EQ(Lex("t = \xE9").back().kind, kTokInvalid);
  EXPECT_EQ(Lex("t = \x7F").back().position, 5);
}

TEST(LexerTest, NumberValues) {
  EXPECT_EQ(NumberValue("$1F"), 31);
  EXPECT_EQ(NumberValue("$ff"), 255);
  EXPECT_EQ(NumberValue("$"), 0);
  EXPECT_EQ(NumberValue(".5"), 0.5);
  EXPECT_EQ(NumberValue("5."), 5);
  // Later dots are skipped and the digits after them go on as decimals.
  EXPECT_DOUBLE_EQ(NumberValue("1.2.3"), 1.23);
  EXPECT_EQ(NumberValue("007"), 7);
  // Built digit by digit: 0.3 is 0.1 * 3 rounded, not the nearest double.
  EXPECT_EQ(NumberValue("0.3"), 0.30000000000000004);
  // 400 nines exceed the largest double, about 1.8e308, and become infinity.
  EXPECT_TRUE(std::isinf(NumberValue(std::string(400, '9'))));
  auto t = Lex("$1Fg");
  EXPECT_EQ(t[0].text, "$1F");
  EXPECT_EQ(t[1].text, "g");
}

}  // namespace
}  // namespace ludora
