#include "base/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ludora {
namespace {

// Whole right angles give exact values at any turn count and sign; other
// angles are the plain sine of the radians, so moves keep their old bits.
TEST(SinCosDegrees, ExactAtRightAnglesPlainElsewhere) {
  struct Case {
    double degrees, sin, cos;
  } cases[] = {
      {0, 0, 1},      {90, 1, 0},      {180, 0, -1},    {270, -1, 0},        {360, 0, 1},
      {-90, -1, 0},   {-180, 0, -1},   {-270, 1, 0},    {450, 1, 0},         {-450, -1, 0},
      {9e15, 0, 1},   {36000090, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SinDegrees(c.degrees), c.sin) << c.degrees;
    EXPECT_EQ(CosDegrees(c.degrees), c.cos) << c.degrees;
  }
  for (double d : {1.0, 45.0, 89.5, -30.0, 123.456, 1e20}) {
    EXPECT_EQ(SinDegrees(d), std::sin(d * std::numbers::pi / 180)) << d;
  }
  EXPECT_TRUE(std::isnan(SinDegrees(NAN)));
  EXPECT_TRUE(std::isnan(CosDegrees(INFINITY)));
}

}  // namespace
}  // namespace ludora
