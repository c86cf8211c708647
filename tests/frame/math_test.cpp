// Square and Sign, the helpers of the analytic derivatives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/frame.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct SignCase {
  const char* name;
  double x;
  double expected;
};

// Negative zero compares equal to zero, so it must give 1, while NaN fails every comparison and
// must give -1; the smallest subnormals show that no band around zero is treated as zero.
TEST(SignTest, GivesOneForEveryValueThatComparesAtLeastZero) {
  const SignCase cases[] = {
      {"negative zero", -0.0, 1.0},
      {"positive zero", 0.0, 1.0},
      {"NaN", kNaN, -1.0},
      {"smallest negative subnormal", -4.9e-324, -1.0},
      {"smallest positive subnormal", 4.9e-324, 1.0},
      {"negative", -2.5, -1.0},
      {"positive", 3.0, 1.0},
      {"minus infinity", -kInf, -1.0},
      {"plus infinity", kInf, 1.0},
  };
  for (const auto& c : cases) {
    const double sign = Sign(c.x);
    EXPECT_EQ(sign, c.expected) << c.name;
    EXPECT_EQ(std::signbit(sign), c.expected < 0) << c.name;
  }
}

TEST(SquareTest, MultipliesTheValueByItself) {
  struct Case {
    const char* name;
    double x;
    double expected;
  };
  // 1e200 squared is 1e400, past the largest double, so it overflows to infinity; 1e-200 squared
  // is 1e-400, below the smallest subnormal, so it underflows to zero.
  const Case cases[] = {
      {"negative", -3.0, 9.0},
      {"fraction", 0.5, 0.25},
      {"negative zero", -0.0, 0.0},
      {"overflow", 1e200, kInf},
      {"minus infinity", -kInf, kInf},
      {"underflow", 1e-200, 0.0},
  };
  for (const auto& c : cases) {
    const double square = Square(c.x);
    EXPECT_EQ(square, c.expected) << c.name;
    // EXPECT_EQ treats -0.0 as equal to 0.0, so the sign bit is checked too: squaring -0.0 must
    // give positive zero.
    EXPECT_FALSE(std::signbit(square)) << c.name;
  }
  // NaN never compares equal, so it is checked with isnan outside the table.
  EXPECT_TRUE(std::isnan(Square(kNaN)));
}

}  // namespace
