// The rules of the one operation table that every model's entries follow: for
// each operation its value and the factor it passes to each operand, at the
// edges (ties, zeros of either sign, NaN, infinities), the power rule with its
// messages, and the frame's Sign and Square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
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

// The message that a factor reports, if any.
enum class Says { Nothing, ZeroBase, NegativeBase };

const char* text(Says says) {
  switch (says) {
    case Says::ZeroBase: return "Calculating analytic derivative: left of 'raise to power of' must not be zero";
    case Says::NegativeBase:
      return "Calculating analytic derivative: left of 'raise to power of' must not be negative";
    default: return nullptr;
  }
}

// One operation at one point: its value, and the outer factor it passes to
// each operand under the outer factor `outer`, with the message each reports.
// A condition passes no factor (its operands have no entries); an operation
// of one operand passes none to a second.
struct Row {
  const char* label;
  int code;
  double a, b, outer;
  double value;
  bool hasA, hasB;
  double factorA, factorB;
  Says saysA, saysB;
};

Row unary(const char* label, int code, double u, double outer, double value, double factor) {
  return {label, code, u, 0.0, outer, value, true, false, factor, 0.0, Says::Nothing, Says::Nothing};
}
Row binary(const char* label, int code, double a, double b, double outer, double value, double factorA,
           double factorB, Says saysA = Says::Nothing, Says saysB = Says::Nothing) {
  return {label, code, a, b, outer, value, true, true, factorA, factorB, saysA, saysB};
}
Row condition(const char* label, int code, double a, double b, double value) {
  return {label, code, a, b, 1.0, value, false, false, 0.0, 0.0, Says::Nothing, Says::Nothing};
}

const double kLn2 = std::log(2.0);
const double kLn10 = std::log(10.0);
constexpr double kLargest = 1.7976931348623157e308;
constexpr double kThird = 0.3333333333333333;
constexpr Says kZeroBase = Says::ZeroBase;
constexpr Says kNegativeBase = Says::NegativeBase;
constexpr Says kNothing = Says::Nothing;

// Every operation of the table at its edges, the expected values written out
// from the rules: a chain-rule factor is the rule's factor times the outer one
// (so a 0.0 factor under a negative outer factor is -0.0); nothing but the
// power rule is guarded, so zero divisors and logarithms out of range give
// their IEEE results; max and min decide on the difference of their operands,
// the first operand counting as selected at a tie and neither on a NaN
// difference; the power's base rule gives 0.0 at a zero base, with its message
// only when the power, the exponent and the outer factor (in that order) are
// all nonzero, and its exponent rule tests the power, then the outer factor,
// then the sign of the base.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      unary("identity", EOp_Identity, 3.0, 0.5, 3.0, 0.5),
      unary("identity of NaN passes the outer factor", EOp_Identity, kNaN, -2.0, kNaN, -2.0),

      condition("and", EOp_And, 2.0, 3.0, 1.0),
      condition("and with a zero", EOp_And, 1.0, 0.0, 0.0),
      condition("and with -0.0 (false)", EOp_And, -0.0, 1.0, 0.0),
      condition("or", EOp_Or, 0.0, 2.0, 1.0),
      condition("or of two zeros", EOp_Or, 0.0, -0.0, 0.0),
      condition("greater, strict at a tie", EOp_Greater, 1.0, 1.0, 0.0),
      condition("greater", EOp_Greater, 2.0, 1.0, 1.0),
      condition("greater with NaN first", EOp_Greater, kNaN, 1.0, 0.0),
      condition("greater with NaN second", EOp_Greater, 1.0, kNaN, 0.0),
      condition("greater, +0.0 against -0.0", EOp_Greater, 0.0, -0.0, 0.0),
      condition("less, strict at a tie", EOp_Less, 1.0, 1.0, 0.0),
      condition("less", EOp_Less, 1.0, 2.0, 1.0),
      condition("less with NaN", EOp_Less, kNaN, 1.0, 0.0),
      condition("less, -0.0 against +0.0", EOp_Less, -0.0, 0.0, 0.0),
      condition("greater or equal at a tie", EOp_GreaterEqual, 1.0, 1.0, 1.0),
      condition("greater or equal below", EOp_GreaterEqual, 0.5, 1.0, 0.0),
      condition("greater or equal of two NaNs", EOp_GreaterEqual, kNaN, kNaN, 0.0),
      condition("greater or equal, -0.0 against +0.0", EOp_GreaterEqual, -0.0, 0.0, 1.0),
      condition("less or equal at a tie", EOp_LessEqual, 1.0, 1.0, 1.0),
      condition("less or equal above", EOp_LessEqual, 2.0, 1.0, 0.0),
      condition("less or equal with NaN", EOp_LessEqual, 1.0, kNaN, 0.0),

      binary("a + b", EOp_Add, 3.0, 4.0, 0.5, 7.0, 0.5, 0.5),
      binary("a + b under -0.0", EOp_Add, 3.0, 4.0, -0.0, 7.0, -0.0, -0.0),
      binary("a - b", EOp_Subtract, 3.0, 4.0, 0.5, -1.0, 0.5, -0.5),
      binary("a - b under +0.0: b gets -0.0", EOp_Subtract, 3.0, 4.0, 0.0, -1.0, 0.0, -0.0),
      binary("a * b", EOp_Multiply, 3.0, 4.0, 0.5, 12.0, 2.0, 1.5),
      binary("a * b with a = -0.0", EOp_Multiply, -0.0, 4.0, 1.0, -0.0, 4.0, -0.0),
      binary("a / b", EOp_Divide, 3.0, 4.0, 0.5, 0.75, 0.125, -0.09375),
      binary("a / b with b zero", EOp_Divide, 3.0, 0.0, 0.5, kInf, kInf, -kInf),
      binary("a / b with b = -0.0 (b * b is +0.0)", EOp_Divide, 3.0, -0.0, 1.0, -kInf, -kInf, -kInf),
      binary("a / b with a and b zero", EOp_Divide, 0.0, 0.0, 0.5, kNaN, kInf, kNaN),

      binary("power", EOp_Power, 2.0, 3.0, 0.5, 8.0, 6.0, (kLn2 * 8.0) * 0.5),
      binary("power, a fractional exponent", EOp_Power, 4.0, 0.5, 1.0, 2.0, 0.25, std::log(4.0) * 2.0),
      binary("power, a nonzero base", EOp_Power, 2.0, 6.0, 1.5, 64.0, 288.0, (kLn2 * 64.0) * 1.5),
      binary("power, a negative base", EOp_Power, -2.0, 3.0, 0.5, -8.0, 6.0, 0.0, kNothing, kNegativeBase),
      binary("power, a negative base under -0.0", EOp_Power, -2.0, 0.5, -0.0, kNaN, kNaN, 0.0),
      binary("power, a negative base and a fractional exponent", EOp_Power, -8.0, kThird, 1.0, kNaN, kNaN, 0.0,
             kNothing, kNegativeBase),
      binary("power, a NaN base", EOp_Power, kNaN, 3.0, 0.5, kNaN, kNaN, 0.0, kNothing, kNegativeBase),
      // A zero base with a positive exponent: the power is zero, so no message.
      binary("+0.0 ^ 9.0", EOp_Power, 0.0, 9.0, -1.0, 0.0, 0.0, 0.0),
      binary("-0.0 ^ 3.0", EOp_Power, -0.0, 3.0, 2.0, -0.0, 0.0, 0.0),
      binary("+0.0 ^ 13.0", EOp_Power, 0.0, 13.0, 1.0, 0.0, 0.0, 0.0),
      // Where the power of a zero base is not zero the base's message is reachable.
      binary("0.0 ^ -1.0", EOp_Power, 0.0, -1.0, 1.0, kInf, 0.0, kLargest, kZeroBase),
      binary("-0.0 ^ -2.0", EOp_Power, -0.0, -2.0, 3.0, kInf, 0.0, kLargest, kZeroBase),
      binary("0.0 ^ -1.0 under a negative outer factor", EOp_Power, 0.0, -1.0, -1.0, kInf, 0.0, kLargest,
             kZeroBase),
      binary("0.0 ^ -1.0 under a zero outer factor", EOp_Power, 0.0, -1.0, 0.0, kInf, 0.0, 0.0),
      binary("0.0 ^ -1.0 under a NaN outer factor", EOp_Power, 0.0, -1.0, kNaN, kInf, 0.0, kLargest, kZeroBase),
      binary("0.0 ^ 0.0 (the exponent is zero)", EOp_Power, 0.0, 0.0, 1.0, 1.0, 0.0, kLargest),

      unary("sqrt", EOp_Sqrt, 4.0, 0.5, 2.0, 0.125),
      unary("sqrt at zero", EOp_Sqrt, 0.0, 0.5, 0.0, kInf),
      unary("sqrt at -0.0", EOp_Sqrt, -0.0, 0.5, -0.0, -kInf),
      unary("sqrt below zero", EOp_Sqrt, -1.0, 0.5, kNaN, kNaN),
      unary("exp", EOp_Exp, 0.0, 0.5, 1.0, 0.5),
      unary("exp overflowing", EOp_Exp, 1000.0, 0.5, kInf, kInf),
      unary("exp of -inf", EOp_Exp, -kInf, 0.5, 0.0, 0.0),
      unary("ln", EOp_Log, 4.0, 0.5, std::log(4.0), 0.125),
      unary("ln at zero", EOp_Log, 0.0, 0.5, -kInf, kInf),
      unary("ln at -0.0", EOp_Log, -0.0, 0.5, -kInf, -kInf),
      unary("ln below zero (the value is NaN, the factor 1 / u)", EOp_Log, -1.0, 0.5, kNaN, -0.5),
      unary("log10", EOp_Log10, 100.0, 0.5, 2.0, (1.0 / (100.0 * kLn10)) * 0.5),
      unary("log10 at zero", EOp_Log10, 0.0, 0.5, -kInf, kInf),
      unary("abs of a positive value", EOp_Abs, 3.0, 0.5, 3.0, 0.5),
      unary("abs of a negative value", EOp_Abs, -3.0, 0.5, 3.0, -0.5),
      unary("abs at +0.0", EOp_Abs, 0.0, 0.5, 0.0, 0.5),
      unary("abs at -0.0", EOp_Abs, -0.0, 0.5, 0.0, 0.5),
      unary("abs of NaN", EOp_Abs, kNaN, 0.5, kNaN, -0.5),
      unary("square", EOp_Square, -3.0, 0.5, 9.0, -3.0),
      unary("square at -0.0", EOp_Square, -0.0, 1.0, 0.0, -0.0),

      binary("max, the first above", EOp_Max, 2.0, 1.394, 0.5, 2.0, 0.5, 0.0),
      binary("max, the first below", EOp_Max, 1.0, 1.394, 0.5, 1.394, 0.0, 0.5),
      binary("max at a tie: the first operand only", EOp_Max, 1.394, 1.394, 0.5, 1.394, 0.5, 0.0),
      binary("max at a tie under -1", EOp_Max, 1.394, 1.394, -1.0, 1.394, -1.0, -0.0),
      binary("max, the first below, under -1", EOp_Max, 1.0, 1.394, -1.0, 1.394, -0.0, -1.0),
      binary("max, the first NaN", EOp_Max, kNaN, 1.394, 0.5, 1.394, 0.0, 0.0),
      binary("max, the second NaN", EOp_Max, 1.394, kNaN, 0.5, kNaN, 0.0, 0.0),
      binary("max of -0.0 and +0.0 (a tie)", EOp_Max, -0.0, 0.0, 1.0, 0.0, 1.0, 0.0),
      binary("max of two infinities (a NaN difference)", EOp_Max, kInf, kInf, 1.0, kInf, 0.0, 0.0),
      binary("max, the second below, under -1", EOp_Max, 2.5, 0.5, -1.0, 2.5, -1.0, -0.0),
      binary("max, the second below, under 3", EOp_Max, 2.5, 0.5, 3.0, 2.5, 3.0, 0.0),
      binary("max, the first below, under -2", EOp_Max, 0.5, 2.5, -2.0, 2.5, -0.0, -2.0),
      binary("min, the first above", EOp_Min, 1.5, 1.394, 0.5, 1.394, 0.0, 0.5),
      binary("min, the first below", EOp_Min, 1.0, 1.394, 0.5, 1.0, 0.5, 0.0),
      binary("min at a tie: the first operand only", EOp_Min, 1.394, 1.394, 0.5, 1.394, 0.5, 0.0),
      binary("min at a tie under -1", EOp_Min, 1.394, 1.394, -1.0, 1.394, -1.0, -0.0),
      binary("min, the first above, under -1", EOp_Min, 1.5, 1.394, -1.0, 1.394, -0.0, -1.0),
      binary("min, the first NaN", EOp_Min, kNaN, 1.394, 0.5, 1.394, 0.0, 0.0),
      binary("min, the second NaN", EOp_Min, 1.394, kNaN, 0.5, kNaN, 0.0, 0.0),
      binary("min of +0.0 and -0.0 (a tie)", EOp_Min, 0.0, -0.0, 1.0, -0.0, 1.0, 0.0),
      binary("min of two infinities (a NaN difference)", EOp_Min, -kInf, -kInf, 1.0, -kInf, 0.0, 0.0),
      binary("min, the second below, under -1", EOp_Min, 2.5, 0.5, -1.0, 0.5, -0.0, -1.0),
      binary("min, the second below, under 3", EOp_Min, 2.5, 0.5, 3.0, 0.5, 0.0, 3.0),
      binary("min, the first below, under -0.5", EOp_Min, 0.5, 2.5, -0.5, 0.5, -0.5, -0.0),
  };
  return table;
}

std::string shown(double x) {
  if (std::isnan(x)) return "nan";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

void expectFactor(const Row& row, char operand, double got, double expected, Says says,
                  const Messages& messages) {
  EXPECT_TRUE(same(got, expected)) << row.label << ": the factor of " << operand << " is " << shown(got)
                                   << ", the rule gives " << shown(expected);
  const std::vector<std::string> wanted =
      says == Says::Nothing ? std::vector<std::string>{} : std::vector<std::string>{text(says)};
  EXPECT_EQ(messages.lines, wanted) << row.label << ": the messages of the factor of " << operand;
}

}  // namespace

TEST(OperationRules, EveryOperationAtItsEdges) {
  for (const Row& row : rows()) {
    const double value = ops::value(row.code, row.a, row.b);
    EXPECT_TRUE(same(value, row.value)) << row.label << ": the value is " << shown(value) << ", the rule gives "
                                        << shown(row.value);
    EXPECT_EQ(ops::isCondition(row.code), !row.hasA) << row.label << ": a condition passes no factor";
    EXPECT_EQ(ops::operands(row.code), row.hasA && !row.hasB ? 1 : 2) << row.label;
    if (row.hasA) {
      Messages messages;
      const double factor = ops::factorA(row.code, row.a, row.b, row.outer, messages);
      expectFactor(row, 'a', factor, row.factorA, row.saysA, messages);
    }
    if (row.hasB) {
      Messages messages;
      const double factor = ops::factorB(row.code, row.a, row.b, row.outer, messages);
      expectFactor(row, 'b', factor, row.factorB, row.saysB, messages);
    }
  }
}

TEST(OperationRules, TheTableOfEdgesCoversEveryOperation) {
  std::set<int> table, covered, ties;
#define OPERATION_RULES_CODE(Name, code, operands, kind, value, fa, fb) table.insert(code);
  ZELVOX_OPERATIONS(OPERATION_RULES_CODE)
#undef OPERATION_RULES_CODE
  for (const Row& row : rows()) {
    covered.insert(row.code);
    if ((row.code == EOp_Max || row.code == EOp_Min) && row.a == row.b) ties.insert(row.code);
  }
  EXPECT_EQ(covered, table) << "every operation needs its rows";
  EXPECT_EQ(ties, (std::set<int>{EOp_Max, EOp_Min})) << "max and min need their rows at a tie";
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
