// The derivative rules of the one operation table that every model's entries
// follow: the factor each node passes to an operand, the frame's Sign and
// Square, and the power rule with its zero base and its message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "zelvox/operations.h"

namespace ops = zelvox::operations;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Messages {
  std::vector<std::string> lines;
  void operator()(const char* text) { lines.emplace_back(text); }
};

// Equal as doubles, NaN to NaN and -0.0 apart from +0.0.
bool same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

struct RuleCase {
  const char* label;
  int code;
  bool second;  // the path passes through the second operand
  double a, b, outer;
  double factor;
};

}  // namespace

TEST(OperationRules, FactorsOfEachNode) {
  const double a = 3.0, b = 4.0, o = 0.5;
  const RuleCase cases[] = {
      {"identity", EOp_Identity, false, a, 0.0, o, o},
      {"a + b through a", EOp_Add, false, a, b, o, o},
      {"a + b through b", EOp_Add, true, a, b, o, o},
      {"a - b through a", EOp_Subtract, false, a, b, o, o},
      {"a - b through b", EOp_Subtract, true, a, b, o, o * -1.0},
      {"a * b through a", EOp_Multiply, false, a, b, o, b * o},
      {"a * b through b", EOp_Multiply, true, a, b, o, a * o},
      {"a / b through a", EOp_Divide, false, a, b, o, (1.0 / b) * o},
      {"a / b through b", EOp_Divide, true, a, b, o, -(a / Square(b)) * o},
      {"sqrt", EOp_Sqrt, false, a, 0.0, o, (1.0 / (std::sqrt(a) * 2.0)) * o},
      {"exp", EOp_Exp, false, a, 0.0, o, std::exp(a) * o},
      {"ln", EOp_Log, false, a, 0.0, o, (1.0 / a) * o},
      {"square", EOp_Square, false, a, 0.0, o, (a * 2.0) * o},
      {"abs of a positive value", EOp_Abs, false, a, 0.0, o, 1.0 * o},
      {"abs of a negative value", EOp_Abs, false, -a, 0.0, o, -1.0 * o},
      {"abs at +0.0", EOp_Abs, false, 0.0, 0.0, o, 1.0 * o},
      {"abs at -0.0", EOp_Abs, false, -0.0, 0.0, o, 1.0 * o},
      {"abs of NaN", EOp_Abs, false, kNaN, 0.0, o, -1.0 * o},
      {"max(u, c), u above", EOp_Max, false, 2.0, 1.394, o, o},
      {"max(u, c), u below", EOp_Max, false, 1.0, 1.394, o, 0.0},
      {"max(u, c) at a tie", EOp_Max, false, 1.394, 1.394, o, o},
      {"max(u, c), u NaN", EOp_Max, false, kNaN, 1.394, o, 0.0},
      {"min(u, c) at a tie", EOp_Min, false, 1.394, 1.394, o, o},
      {"min(u, c), u above", EOp_Min, false, 1.5, 1.394, o, 0.0},
      {"min(u, c), u below", EOp_Min, false, 1.0, 1.394, o, o},
      {"min(u, c), u NaN", EOp_Min, false, kNaN, 1.394, o, 0.0},
      {"power, nonzero base", EOp_Power, false, 2.0, 3.0, o, ((std::pow(2.0, 3.0) / 2.0) * 3.0) * o},
      {"power, NaN base", EOp_Power, false, kNaN, 3.0, o, kNaN},
      // Nothing is guarded outside the power rule: IEEE results as they come.
      {"a / b with b zero, through a", EOp_Divide, false, a, 0.0, o, kInf},
      {"a / b with a and b zero, through b", EOp_Divide, true, 0.0, 0.0, o, kNaN},
      {"ln at zero", EOp_Log, false, 0.0, 0.0, o, kInf},
      {"ln below zero (the value is NaN)", EOp_Log, false, -1.0, 0.0, o, -1.0 * o},
      {"sqrt at zero", EOp_Sqrt, false, 0.0, 0.0, o, kInf},
  };
  for (const auto& c : cases) {
    Messages messages;
    const double got = c.second ? ops::factorB(c.code, c.a, c.b, c.outer, messages)
                                : ops::factorA(c.code, c.a, c.b, c.outer, messages);
    EXPECT_TRUE(same(got, c.factor)) << c.label << ": " << got << " against " << c.factor;
    EXPECT_TRUE(messages.lines.empty()) << c.label;
  }
  // The value of ln below zero is NaN; its factor stays 1.0 / u.
  EXPECT_TRUE(std::isnan(ops::value(EOp_Log, -1.0, 0.0)));
}

TEST(OperationRules, SignAndSquareOfTheFrame) {
  const std::pair<double, double> signs[] = {{2.5, 1.0}, {0.0, 1.0}, {-0.0, 1.0}, {-2.5, -1.0},
                                             {kNaN, -1.0}, {kInf, 1.0}, {-kInf, -1.0}};
  Messages none;
  for (const auto& [x, sign] : signs) {
    EXPECT_EQ(Sign(x), sign) << x;
    // The factor of abs is Sign.
    EXPECT_EQ(ops::factorA(EOp_Abs, x, 0.0, 1.0, none), sign) << x;
  }
  EXPECT_EQ(Square(-3.0), 9.0);
  EXPECT_EQ(Square(1e200), kInf);
}

struct PowerCase {
  const char* label;
  double base, exponent, outer;
  double factor;
  bool message;
};

TEST(OperationRules, PowerRuleAtAZeroBase) {
  const PowerCase cases[] = {
      // The model's exponents are positive: a zero base has a zero power, so no message.
      {"+0.0 ^ 9.0", 0.0, 9.0, -1.0, 0.0, false},
      {"-0.0 ^ 3.0", -0.0, 3.0, 2.0, 0.0, false},
      {"+0.0 ^ 13.0", 0.0, 13.0, 1.0, 0.0, false},
      // Where the power of a zero base is not zero the message is reachable.
      {"0.0 ^ -1.0", 0.0, -1.0, 1.0, 0.0, true},
      {"-0.0 ^ -2.0", -0.0, -2.0, 3.0, 0.0, true},
      {"0.0 ^ -1.0 under a zero outer factor", 0.0, -1.0, 0.0, 0.0, false},
      {"0.0 ^ -1.0 under a NaN outer factor", 0.0, -1.0, kNaN, 0.0, true},
      {"a nonzero base", 2.0, 6.0, 1.5, ((std::pow(2.0, 6.0) / 2.0) * 6.0) * 1.5, false},
  };
  for (const auto& c : cases) {
    Messages messages;
    const double got = ops::factorA(EOp_Power, c.base, c.exponent, c.outer, messages);
    EXPECT_TRUE(same(got, c.factor)) << c.label << ": " << got;
    ASSERT_EQ(messages.lines.size(), c.message ? 1u : 0u) << c.label;
    if (c.message) {
      EXPECT_EQ(messages.lines[0], "Calculating analytic derivative: left of 'raise to power of' must not be zero");
    }
  }
}
