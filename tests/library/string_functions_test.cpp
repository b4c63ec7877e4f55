#include "library_harness.h"
#include "script/messages.h"
#include "script/operators.h"

#include <chrono>
#include <limits>
#include <random>

namespace ludora::test {
namespace {

constexpr const char* kStringTooLongMessage = msg::Text(msg::kRepetitionTooLong).data();
constexpr const char* kStringResultTooLongMessage = msg::Text(msg::kStringResultTooLong).data();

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
      // An empty text to search in: nothing found, and no null pointer reaches the search.
      {"string_pos", {S("a"), S("")}, 0},
      {"string_count", {S("a"), S("")}, 0},
      {"string_replace", {S(""), S("a"), S("b")}, S("")},
      {"string_replace_all", {S(""), S("a"), S("b")}, S("")},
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

// Every string result has the one size limit; a result past it is an error
// (and the empty string), never a process that grows until it is killed.
TEST(StringFunctionsTest, ResultsPastTheStringLimitReportInsteadOfGrowing) {
  LibraryHarness h;
  // Few occurrences on purpose: the sanitizers check the whole rest of the
  // string on every search, which makes many searches slow there.
  const RValue mega = S(std::string(1 << 20, 'a'));
  const RValue wide = S(std::string(1100, 'b'));
  const RValue big = S(std::string(kMaxStringSize / 2 + 1, 'c'));
  struct Case { const char* name; std::vector<RValue> args; } cases[] = {
      {"string_replace_all", {mega, S("aaaa"), wide}},
      {"string_replace", {big, S("c"), big}},
      {"string_insert", {big, big, 1}},
  };
  for (const Case& c : cases) {
    const int index = Functions().Find(c.name);
    RValue result;
    h.game.errors->error_occurred = false;
    BuiltinCall call{h.game, nullptr, nullptr, static_cast<int>(c.args.size()), c.args.data()};
    Functions().At(index).handler(call, result);
    ExpectValue(result, S(""), c.name);
    EXPECT_EQ(h.LastError(), kStringResultTooLongMessage) << c.name;
  }
  // Right at the limit is still fine.
  const RValue almost = S(std::string(kMaxStringSize - 4, 'd') + "x");
  EXPECT_EQ(h.Call("string_replace_all", {almost, S("x"), S("eeee")}).Text().size(), kMaxStringSize);
  EXPECT_EQ(h.LastError(), "");
}

TEST(StringFunctionsTest, LongInputsStayLinear) {
  LibraryHarness h;
  const std::string big(1 << 20, 'a');
  const RValue replaced = h.Call("string_replace_all", {S(big), S("a"), S("bc")});
  EXPECT_EQ(replaced.Text().size(), 2u << 20);
  EXPECT_EQ(h.Call("string_count", {S("a"), S(big)}).Real(), 1 << 20);
}

// The searches give what a plain left-to-right search gives, on every pair
// of short strings over a two-letter alphabet (where overlaps abound).
TEST(StringFunctionsTest, SearchesMatchAPlainSearch) {
  LibraryHarness h;
  std::mt19937 rng(7);
  auto word = [&rng](size_t max) {
    std::string w(rng() % (max + 1), 'a');
    for (char& ch : w) ch = rng() % 3 == 0 ? 'b' : 'a';
    return w;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string s = word(14), sub = word(4);
    if (sub.empty()) continue;
    const size_t at = s.find(sub);
    EXPECT_EQ(h.Call("string_pos", {S(sub), S(s)}).Real(), at == std::string::npos ? 0.0 : double(at + 1)) << sub << " in " << s;
    double count = 0;
    std::string replaced, first;
    size_t from = 0;
    for (size_t k = s.find(sub); k != std::string::npos; k = s.find(sub, from)) {
      ++count;
      replaced += s.substr(from, k - from) + "X";
      from = k + sub.size();
    }
    replaced += s.substr(from);
    first = at == std::string::npos ? s : s.substr(0, at) + "X" + s.substr(at + sub.size());
    EXPECT_EQ(h.Call("string_count", {S(sub), S(s)}).Real(), count) << sub << " in " << s;
    EXPECT_EQ(h.Call("string_replace_all", {S(s), S(sub), S("X")}).Text(), replaced) << sub << " in " << s;
    EXPECT_EQ(h.Call("string_replace", {S(s), S(sub), S("X")}).Text(), first) << sub << " in " << s;
  }
}

// A needle that almost matches everywhere made the old search quadratic
// (minutes for these sizes); a linear search takes milliseconds.
TEST(StringFunctionsTest, SearchesStayLinearOnNearMatches) {
  LibraryHarness h;
  const std::string hay(1 << 20, 'a');
  const std::string needle = std::string(1 << 18, 'a') + "b";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(h.Call("string_pos", {S(needle), S(hay)}).Real(), 0);
  EXPECT_EQ(h.Call("string_count", {S(needle), S(hay)}).Real(), 0);
  EXPECT_EQ(h.Call("string_replace_all", {S(hay), S(needle), S("x")}).Text().size(), hay.size());
  EXPECT_EQ(h.Call("string_replace", {S(hay), S(needle), S("x")}).Text().size(), hay.size());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace ludora::test
