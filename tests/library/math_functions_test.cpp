/*
 * Calls the math, string, random and point built-ins by name through the registry and compares
 * results exactly, including whether they are a real or a string. Check runs tables of calls that
 * must succeed, while calls that must fail have their own table with the expected messages. The
 * random tests set a seed first, because each draw changes the generator state that the next one
 * starts from.
 */
#include <cmath>

#include "library/families.h"
#include "library_harness.h"

namespace ludora::test {
namespace {

struct Case {
  const char* name;
  // An initializer_list only refers to its elements, and copying it does not copy them. A Case is
  // therefore usable only while the expression that built it lasts, which covers a call to Check.
  std::initializer_list<RValue> args;
  RValue expected;
};

class MathFunctionsTest : public ::testing::Test {
 protected:
  // A wrong kind ends only ExpectValue, as its ASSERT returns from that function, so the remaining
  // cases still run. The error check comes before the next call, which clears the recorded error.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const RValue got = h.Call(c.name, c.args);
      ExpectValue(got, c.expected, c.name);
      EXPECT_EQ(h.LastError(), "") << c.name;
    }
  }
  LibraryHarness h;
};

// The totals are fixed numbers, so adding or removing a built-in in one of these families means
// changing them here. The loop then confirms that every listed name can be found in the registry.
TEST_F(MathFunctionsTest, RegistersTheWholeMathUnitAndTheDates) {
  const size_t math = MathConversionFunctions().size() + MathNumberFunctions().size() + RandomFunctions().size() +
                      StringFunctions().size() + MathPointFunctions().size();
  EXPECT_EQ(math, 63u);
  EXPECT_EQ(DateFunctions().size(), 47u);
  for (const BuiltinFamily family : {MathConversionFunctions(), MathNumberFunctions(), RandomFunctions(),
                                     StringFunctions(), MathPointFunctions(), DateFunctions()})
    for (const BuiltinFunction& f : family) EXPECT_GE(Functions().Find(f.name), 0) << f.name;
}

TEST_F(MathFunctionsTest, Numbers) {
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Results of floor wrap to
  // 32 bits: 3000000000 - 4294967296 is -1294967296. Values closer to zero than 1e-13 have sign 0.
  // The root of two from power is one step below what sqrt would give, so the exact comparison
  // also fixes how fractional powers are computed.
  Check({
      {"round", {2.5}, 2},         {"round", {3.5}, 4},           {"round", {-2.5}, -2},
      {"floor", {-0.5}, -1},       {"ceil", {-0.5}, 0},           {"floor", {3e9}, -1294967296},
      {"floor", {1e30}, 0},        {"sign", {5e-14}, 0},          {"sign", {1e-13}, 1},
      {"sign", {-1e-13}, -1},      {"frac", {-2.5}, -0.5},        {"abs", {S("x")}, 0},
      {"abs", {-3}, 3},            {"sqr", {-3}, 9},              {"sqrt", {9}, 3},
      {"power", {2, -2}, 0.25},    {"power", {-2, 3}, -8},        {"power", {0, 0}, 1},
      {"power", {0, 5}, 0},        {"power", {2, 0.5}, 1.4142135623730949},
      {"power", {-1, 2147483647}, -1},  {"power", {1, 1e15}, 1},
      {"logn", {2, 8}, 3},         {"arccos", {-1}, 3.141592653589793},
      {"arctan2", {1, 0}, 3.141592653589793 / 2}, {"arcsin", {1}, 3.141592653589793 / 2},
      {"degtorad", {180}, 3.141592653589793}, {"radtodeg", {3.141592653589793}, 180},
      {"ln", {1}, 0},              {"log10", {1000}, 3},          {"log2", {8}, 3},
      {"exp", {0}, 1},
  });
}

// Multiplying once per unit of the exponent would take two billion steps. The second exponent is
// the lowest 32-bit integer, whose negation does not fit in 32 bits; the true result is too large
// for a double, so an error and 0 are expected.
TEST_F(MathFunctionsTest, PowerOfHugeWholeExponentsFinishes) {
  const double got = h.Call("power", {1.0000000001, 2000000000}).Real();
  EXPECT_NEAR(got, std::pow(1.0000000001, 2000000000), 1e-6);
  EXPECT_EQ(h.Call("power", {0.5, -2147483648.0}).Real(), 0.0);
  EXPECT_EQ(h.LastError(), "Error in function power().");
}

// Failures cover arguments outside a function's domain, such as base 1 for logn, and results too
// large for a double, such as exp(710). Text must be a complete decimal number for real, so a
// comma, a hexadecimal prefix or a lone minus is refused.
TEST_F(MathFunctionsTest, NumberErrorsReportAndGiveZero) {
  const struct {
    const char* name;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"sqrt", {-1}, "Cannot apply sqrt to negative number."},
      {"exp", {710}, "Error in function exp()."},
      {"ln", {0}, "Error in function ln()."},
      {"log2", {-1}, "Error in function log2()."},
      {"log10", {0}, "Error in function log10()."},
      {"logn", {1, 5}, "Error in function logn()."},
      {"logn", {2, 0}, "Error in function logn()."},
      {"arcsin", {1.5}, "Error in function arcsin()."},
      {"arccos", {-1.0001}, "Error in function arccos()."},
      {"arctan2", {NAN, 1}, "Error in function arctan2()."},
      {"power", {-8, 1.0 / 3}, "Error in function power()."},
      {"power", {0, -1}, "Error in function power()."},
      {"power", {10, 400}, "Error in function power()."},
      {"real", {S("1,5")}, "Error in function real()."},
      {"real", {S("abc")}, "Error in function real()."},
      {"real", {S("inf")}, "Error in function real()."},
      {"real", {S("0x10")}, "Error in function real()."},
      {"real", {S("1e400")}, "Error in function real()."},
      {"real", {S("1 2")}, "Error in function real()."},
      {"real", {S("-")}, "Error in function real()."},
  };
  for (const auto& c : cases) {
    const RValue got = h.Call(c.name, c.args);
    ExpectValue(got, 0, c.name);
    EXPECT_EQ(h.LastError(), c.message) << c.name;
  }
}

// With no arguments these functions give 0. For an even count the median is the lower middle
// value, not an average: 1, 2, 3, 4 gives 2.
TEST_F(MathFunctionsTest, ArgumentListFunctions) {
  Check({
      {"min", {}, 0},                       {"mean", {}, 0},
      {"median", {}, 0},                    {"max", {S("b"), S("a"), S("c")}, S("c")},
      {"min", {3, 1, 2}, 1},                {"max", {3, 1, 2}, 3},
      {"min3", {3, 1, 2}, 1},               {"max3", {3, 7, 2}, 7},
      {"mean", {1, 2, 6}, 3},               {"median", {3, 1, 2}, 2},
      {"median", {1, 2, 3, 4}, 2},          {"median", {2, 2, 1}, 2},
      {"median", {5}, 5},                   {"choose", {}, 0},
  });
}

// Whole numbers print without decimals and others with two. The large value is first rounded to
// ten significant digits, so 123456789.456 prints as 123456789.50. Character codes wrap at 256, so
// 321 gives 65, the letter A. Text too small for a double reads as 0 without an error.
TEST_F(MathFunctionsTest, Conversions) {
  Check({
      {"string", {3}, S("3")},              {"string", {-12}, S("-12")},
      {"string", {0.5}, S("0.50")},         {"string", {3.14159}, S("3.14")},
      {"string", {123456789.456}, S("123456789.50")},
      {"string", {S("a")}, S("a")},         {"string_format", {3.14159, 8, 3}, S("   3.142")},
      {"string_format", {7, 4, 1}, S(" 7.0")}, {"string_format", {S("x"), 5, 2}, S("x")},
      {"real", {S(" 12.5 ")}, 12.5},        {"real", {S("")}, 0},
      {"real", {S("1e3")}, 1000},           {"real", {7}, 7},
      {"real", {S("\t-.5\r\n")}, -0.5},     {"real", {S("+2.")}, 2},
      {"real", {S("1e-400")}, 0},           {"real", {S("2.5E+2")}, 250},
      {"chr", {65}, S("A")},                {"chr", {321}, S("A")},
      {"ord", {S("")}, 0},                  {"ord", {S("\xC8")}, 200},
      {"is_real", {1}, 1},                  {"is_real", {S("")}, 0},
      {"is_string", {S("")}, 1},            {"is_string", {0}, 0},
  });
  // The zero character counts towards the length, so the string must not end at it as a C string
  // would.
  EXPECT_EQ(h.Call("string_length", {h.Call("chr", {0})}).Real(), 1);
}

TEST_F(MathFunctionsTest, PointsAndDirections) {
  Check({
      {"point_direction", {0, 0, 1, -1}, 45},  {"point_direction", {0, 0, 0, 1}, 270},
      {"point_direction", {5, 5, 5, 5}, 0},    {"point_direction", {0, 0, -1, 0}, 180},
      {"point_direction", {0, 0, 1, 1}, 315},  {"point_direction", {0, 0, 0, -1}, 90},
      {"point_direction", {0, 0, 1, 1e-300}, 0},  // would round to 360
      {"point_distance", {1, 1, 4, 5}, 5},
      {"lengthdir_x", {10, 90}, 0},            {"lengthdir_y", {10, 90}, -10},
      {"lengthdir_x", {10, 60}, 5},            {"lengthdir_x", {1.00005, 0}, 1},
  });
}

TEST_F(MathFunctionsTest, RandomSequenceAfterSeeding) {
  h.Call("random_set_seed", {1});
  EXPECT_EQ(h.Call("random_get_seed").Real(), 1);
  // One step computes seed * 134775813 + 1 modulo 2^32, so seed 1 becomes 134775814; the fraction
  // is that state divided by 2^32.
  EXPECT_EQ(h.Call("random", {1}).Real(), 134775814 / 4294967296.0);
  EXPECT_EQ(h.Call("random_get_seed").Real(), 134775814);

  h.Call("random_set_seed", {0});
  EXPECT_EQ(h.Call("irandom", {9}).Real(), 0);
  EXPECT_EQ(h.Call("irandom", {9}).Real(), 0);
  // irandom(9) scales the state by 10. The third state is 3698175007 as an unsigned number, and
  // 3698175007 * 10 / 2^32 is about 8.6, which gives 8. Read as signed, the same state is
  // -596792289.
  EXPECT_EQ(h.Call("irandom", {9}).Real(), 8);
  EXPECT_EQ(h.Call("random_get_seed").Real(), -596792289);

  h.Call("random_set_seed", {0});
  ExpectValue(h.Call("choose", {S("a"), S("b"), S("c")}), S("a"), "choose");
  h.Call("random_set_seed", {4294967295.0});
  EXPECT_EQ(h.Call("random_get_seed").Real(), -1);
  h.Call("random_set_seed", {2.5});
  EXPECT_EQ(h.Call("random_get_seed").Real(), 2);
}

TEST_F(MathFunctionsTest, RandomRangesAndEmptyRanges) {
  h.Call("random_set_seed", {5});
  EXPECT_EQ(h.Call("irandom", {0.9}).Real(), 0);
  EXPECT_EQ(h.Call("irandom_range", {3, 3}).Real(), 3);
  // Two steps from seed 5 show that both calls above drew a number, although each had only one
  // possible result.
  EXPECT_EQ(h.Call("random_get_seed").Real(), static_cast<int32_t>((5u * 134775813u + 1u) * 134775813u + 1u));
  // Empty ranges give the lower bound and leave the generator alone.
  const double seed = h.Call("random_get_seed").Real();
  EXPECT_EQ(h.Call("irandom", {-3}).Real(), 0);
  EXPECT_EQ(h.Call("irandom_range", {5, 2}).Real(), 5);
  EXPECT_EQ(h.Call("random_get_seed").Real(), seed);
  for (int i = 0; i < 200; ++i) {
    const double r = h.Call("random_range", {-2, 3}).Real();
    EXPECT_TRUE(r >= -2 && r < 3);
    // Both bounds are rounded down, so -2.5 to 1.5 allows the whole numbers from -3 to 1.
    const double n = h.Call("irandom_range", {-2.5, 1.5}).Real();
    EXPECT_TRUE(n >= -3 && n <= 1 && n == std::floor(n));
  }
}

TEST_F(MathFunctionsTest, ShowDebugMessageAcceptsBothKinds) {
  testing::internal::CaptureStderr();
  h.Call("show_debug_message", {S("hello")});
  h.Call("show_debug_message", {1.5});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "hello\n1.50\n");
}

}  // namespace
}  // namespace ludora::test
