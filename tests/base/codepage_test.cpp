/*
 * Checks single-byte code pages on two levels: pages taken from CodePage::Find are tested byte by
 * byte, while path and text conversions are tested through the currently selected page. That
 * selection outlives the call that makes it, so a test that changes it has to put the default
 * back, or later tests in the same process would start on another page.
 */
#include "base/codepage.h"

#include <gtest/gtest.h>

#include <set>

#include "base/paths.h"

namespace ludora {
namespace {

// Selects a page for one test and the default again after it.
struct ScopedCodePage {
  explicit ScopedCodePage(int number) { EXPECT_TRUE(SelectTextCodePage(number)); }
  ~ScopedCodePage() { SelectTextCodePage(CodePage::kDefault); }
};

TEST(CodePage, EveryPageMapsEachByteToItsOwnCodePointAndBack) {
  for (int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    const CodePage* page = CodePage::Find(number);
    ASSERT_NE(page, nullptr) << number;
    std::set<uint32_t> seen;
    std::string all;
    for (int b = 0; b < 256; ++b) {
      // The set catches two bytes sharing one code point, which would make the way back ambiguous;
      // the 256-byte string then takes the same trip through UTF-8.
      EXPECT_TRUE(seen.insert(page->ToUnicode(uint8_t(b))).second) << number << " byte " << b;
      EXPECT_EQ(page->FromUnicode(page->ToUnicode(uint8_t(b))), b) << number;
      all += char(b);
    }
    std::string back;
    EXPECT_TRUE(page->FromUtf8(page->ToUtf8(all), back)) << number;
    EXPECT_EQ(back, all) << number;
  }
  for (int unknown : {0, 437, 1249, 1259, 65001}) EXPECT_EQ(CodePage::Find(unknown), nullptr) << unknown;
}

TEST(CodePage, LettersOfEachAlphabet) {
  struct Case {
    int page;
    uint8_t byte;
    uint32_t code_point;
  } cases[] = {
      {1252, 0x80, 0x20AC}, {1252, 0xE9, 0x00E9},  // € é
      {1250, 0x8A, 0x0160}, {1250, 0xB9, 0x0105},  // Š ą
      {1251, 0xC0, 0x0410}, {1251, 0xFF, 0x044F},  // А я
      {1253, 0xC1, 0x0391}, {1254, 0xF0, 0x011F},  // Α ğ
      {874, 0xA1, 0x0E01},  {1255, 0xE0, 0x05D0},  // ก א
      {1256, 0xC7, 0x0627}, {1257, 0xE0, 0x0105},  // ا ą
      {1258, 0xDD, 0x01AF}, {1258, 0xDE, 0x0303},  // Ư, a combining tilde kept apart
      {1252, 0x81, 0x0081}, {874, 0xDB, 0x00DB},   // undefined bytes keep their value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePage::Find(c.page)->ToUnicode(c.byte), c.code_point) << c.page << " " << int(c.byte);
  }
}

TEST(CodePage, TheSelectedPageDecidesFileNamesAndSystemText) {
  EXPECT_EQ(TextCodePage().Number(), 1252);
  // A refused number leaves the earlier selection in force, so 1252 is still reported.
  EXPECT_FALSE(SelectTextCodePage(437));
  EXPECT_EQ(TextCodePage().Number(), 1252);
  ScopedCodePage cyrillic(1251);
  EXPECT_EQ(GamePathToFileSystem("saves\\\xE8\xE3\xF0\xE0.sav"), "saves/\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0.sav");  // игра
  EXPECT_EQ(FileSystemTextToGame("\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0 caf\xC3\xA9"), "\xE8\xE3\xF0\xE0 caf?");
  std::string bytes;
  size_t bad = 0;
  // The letters a and b fill bytes 0 and 1, so é, which Windows-1251 lacks, is reported at offset
  // 2; FileSystemTextToGame above puts a question mark in its place instead of failing.
  EXPECT_FALSE(Utf8ToText("ab\xC3\xA9", bytes, &bad));
  EXPECT_EQ(bad, 2u);
  EXPECT_EQ(Utf8ToTextProblem(bad), "character at byte 2 is not valid UTF-8 or has no Windows-1251 equivalent");
}

}  // namespace
}  // namespace ludora
