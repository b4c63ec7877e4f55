// The value texts of the watch grid and the information windows: every real
// has one, none of them goes through an integer conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "debugger/value_text.h"

namespace ludora {
namespace {

// Decimals come in pairs: 0.5 fits in two, 0.125 needs four and 0.00001234 eight. A value that
// fits no such count is cut to ten significant digits, as 1/3 and 12345.678901234 are. Remainders
// as small as those of 0.1 + 0.2 are dropped, and -1e-13 becomes 0 without a minus sign. From 1e15
// the exponent form is used.
TEST(WatchValueText, RealsTakeTheFewestEvenDecimalsThatHoldThem) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {3.0, "3"},           {0.5, "0.50"},         {0.125, "0.1250"},       {1.0 / 3, "0.3333333333"},
      {-2.5, "-2.50"},      {0.1 + 0.2, "0.30"},   {1e-13, "0"},            {-1e-13, "0"},
      {0.00001234, "0.00001234"},                  {12345.678901234, "12345.67890"},
      {123456789.123, "123456789.1230"},
      {99999999999999.0, "99999999999999"},        {12345678901.5, "12345678901.50"},
      {1e15, "1e+15"},      {-1e300, "-1e+300"},   {std::pow(2.0, 63), "9.223372037e+18"},
      {std::nan(""), "nan"}, {inf, "inf"},         {-inf, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(WatchValueText(RValue(c.value)), c.text) << c.value;
}

// A string that looks like a number is not reformatted: "0.5" does not become 0.50.
TEST(WatchValueText, AStringIsItself) {
  EXPECT_EQ(WatchValueText(RValue(std::string_view("0.5"))), "0.5");
  EXPECT_EQ(WatchValueText(RValue(std::string_view(""))), "");
}

// The colon counts towards the 20 columns, and a longer name is neither cut nor followed by a
// space. The explicit length 3 keeps the zero character inside the string, which a plain literal
// would end at.
TEST(VariableLine, NamePaddedToTwentyThenTheValueWithoutZeroCharacters) {
  EXPECT_EQ(VariableLine("x", RValue(3.0)), "x:                  3\r\n");
  EXPECT_EQ(VariableLine("a_rather_long_variable_name", RValue(0.5)), "a_rather_long_variable_name:0.50\r\n");
  EXPECT_EQ(VariableLine("s", RValue(std::string_view("a\0b", 3))), "s:                  ab\r\n");
  EXPECT_EQ(kSeparatorLine, std::string(32, '_') + "\r\n");
}

TEST(InstanceLine, ColumnsOfSixAndFourteenRightAligned) {
  EXPECT_EQ(InstanceLine(100001, "obj_ball", "spr_ball"), "100001       obj_ball       spr_ball\r\n");
  // A long name is kept whole and pushes the next column right; an empty one still fills its 14
  // columns.
  EXPECT_EQ(InstanceLine(7, "a_very_long_object_name", ""),
            "     7 a_very_long_object_name               \r\n");
}

}  // namespace
}  // namespace ludora
