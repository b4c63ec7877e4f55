#include "library/name_case.h"

#include <gtest/gtest.h>

#include "base/codepage.h"

namespace ludora {
namespace {

TEST(NameCase, LettersFoldInTheGamesCodePage) {
  struct Case {
    int page;
    const char* name;
    const char* folded;
  } cases[] = {
      {1252, "caf\xE9 \x9A\x9C\x9E\xFF", "CAF\xC9 \x8A\x8C\x8E\x9F"},  // é š œ ž ÿ
      {1252, "\xF7\xB5\xDF", "\xF7\xB5\xDF"},                          // ÷ µ ß have no upper case here
      {1251, "\xE8\xE3\xF0\xE0 \xFF\xB8", "\xC8\xC3\xD0\xC0 \xDF\xA8"},  // игра я ё
      {1253, "\xE1\xF2", "\xC1\xD3"},                                   // α, final ς
      {1250, "\xB9\x9A", "\xA5\x8A"},                                   // ą š
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SelectTextCodePage(c.page));
    EXPECT_EQ(FoldNameCase(c.name), c.folded) << c.page << " " << c.name;
    EXPECT_TRUE(SameNameIgnoringCase(c.name, c.folded)) << c.page;
  }
  // The same bytes are other letters in another page.
  ASSERT_TRUE(SelectTextCodePage(1252));
  EXPECT_FALSE(SameNameIgnoringCase("\xFF", "\xDF"));
  ASSERT_TRUE(SelectTextCodePage(1251));
  EXPECT_TRUE(SameNameIgnoringCase("\xFF", "\xDF"));
  SelectTextCodePage(CodePage::kDefault);
}

}  // namespace
}  // namespace ludora
