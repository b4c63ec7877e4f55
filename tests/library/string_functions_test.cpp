#include "library_harness.h"
#include "script/operators.h"

#include <limits>

namespace ludora::test {
namespace {

struct Case {
  const char* name;
  std::initializer_list<RValue> args;
  RValue expected;
};

TEST(StringFunctionsTest, Results) {
  LibraryHarness h;
  const Case cases[] = {
      {"string_length", {S("hello")}, 5},
      {"string_length", {12345}, 0},  // a real reads as ""
      {"string_copy", {S("hello"), 0, 2}, S("he")},
      {"string_copy", {S("hello"), 4, 10}, S("lo")},
      {"string_copy", {S("hello"), 6, 1}, S("")},
      {"string_copy", {S("hello"), 2, 0}, S("")},
      {"string_copy", {S("hello"), -1e300, 1e15}, S("hello")},
      {"string_copy", {S("hello"), 1, 1e300}, S("hello")},  // a count past the int64 range is still huge
      {"string_char_at", {S("hello"), 0}, S("h")},
      {"string_char_at", {S("abc"), 2.5}, S("b")},
      {"string_char_at", {S("abc"), 3.5}, S("")},
      {"string_delete", {S("hello"), 2, 2}, S("hlo")},
      {"string_delete", {S("hello"), 0, 2}, S("hello")},
      {"string_delete", {S("hello"), 4, 100}, S("hel")},
      {"string_delete", {S("hello"), 6, 1}, S("hello")},
      {"string_insert", {S("X"), S("abc"), 10}, S("abcX")},
      {"string_insert", {S("X"), S("abc"), 0}, S("Xabc")},
      {"string_insert", {S("X"), S("abc"), 2}, S("aXbc")},
      {"string_pos", {S(""), S("abc")}, 0},
      {"string_pos", {S("c"), S("abcabc")}, 3},
      {"string_pos", {S("x"), S("abc")}, 0},
      {"string_replace_all", {S("aaaa"), S("aa"), S("b")}, S("bb")},
      {"string_replace_all", {S("aaa"), S("a"), S("aa")}, S("aaaaaa")},
      {"string_replace_all", {S("abc"), S(""), S("x")}, S("abc")},
      {"string_replace", {S("abcabc"), S("b"), S("X")}, S("aXcabc")},
      {"string_replace", {S("abc"), S(""), S("X")}, S("abc")},
      {"string_count", {S("aa"), S("aaa")}, 1},
      {"string_count", {S("aa"), S("aaaa")}, 2},
      {"string_count", {S(""), S("aaaa")}, 0},
      {"string_lettersdigits", {S("a1-B_2")}, S("a1B2")},
      {"string_letters", {S("a1-B_2")}, S("aB")},
      {"string_digits", {S("a1-B_2")}, S("12")},
      {"string_repeat", {S("ab"), 2.5}, S("abab")},
      {"string_repeat", {S("ab"), -1}, S("")},
      {"string_upper", {S("\xE0" "b")}, S("\xE0" "B")},
      {"string_lower", {S("AbZ[")}, S("abz[")},
  };
  for (const Case& c : cases) {
    ExpectValue(h.Call(c.name, c.args), c.expected, c.name);
    EXPECT_EQ(h.LastError(), "") << c.name;
  }
}

// Positions and counts past the int64 range (or infinite) stay past the end
// or too many; they never turn into the negative number a plain conversion
// makes of them.
TEST(StringFunctionsTest, HugePositionsAndCountsStayHuge) {
  LibraryHarness h;
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"string_copy", {S("abc"), 1e20, 1}, S("")},
      {"string_copy", {S("abc"), 2, inf}, S("bc")},
      {"string_copy", {S("abc"), -inf, 2}, S("ab")},
      {"string_copy", {S("abc"), 9.3e18, 1}, S("")},
      {"string_char_at", {S("abc"), 1e20}, S("")},
      {"string_char_at", {S("abc"), -1e20}, S("a")},
      {"string_insert", {S("X"), S("abc"), 1e20}, S("abcX")},
      {"string_insert", {S("X"), S("abc"), -1e20}, S("Xabc")},
      {"string_delete", {S("abc"), 1e20, 1}, S("abc")},
      {"string_delete", {S("abc"), 2, 1e20}, S("a")},
      {"date_inc_day", {0, 1e20}, 9007199254740992.0},
      {"date_inc_day", {0, -inf}, -9007199254740992.0},
  };
  for (const Case& c : cases) {
    ExpectValue(h.Call(c.name, c.args), c.expected, c.name);
    EXPECT_EQ(h.LastError(), "") << c.name;
  }
  for (double count : {1e20, inf, 9.3e18}) {
    ExpectValue(h.Call("string_repeat", {S("ab"), count}), S(""), "string_repeat");
    EXPECT_EQ(h.LastError(), kStringTooLongMessage) << count;
  }
  EXPECT_EQ(h.Call("string_format", {1, 1e20, 0}).Text().size(), size_t{1} << 20);  // the widest field
}

TEST(StringFunctionsTest, RepeatBeyondTheLimitReportsInsteadOfAllocating) {
  LibraryHarness h;
  ExpectValue(h.Call("string_repeat", {S("abc"), 1e9}), S(""), "string_repeat");
  EXPECT_EQ(h.LastError(), kStringTooLongMessage);
}

TEST(StringFunctionsTest, LongInputsStayLinear) {
  LibraryHarness h;
  const std::string big(1 << 20, 'a');
  const RValue replaced = h.Call("string_replace_all", {S(big), S("a"), S("bc")});
  EXPECT_EQ(replaced.Text().size(), 2u << 20);
  EXPECT_EQ(h.Call("string_count", {S("a"), S(big)}).Real(), 1 << 20);
}

}  // namespace
}  // namespace ludora::test
