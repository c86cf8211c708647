// The operations of expression trees, in one table: name, code, number of
// operands, kind, and the two numeric rules of each, its value and the outer
// factor it passes to each operand when a derivative is taken occurrence by
// occurrence (the chain rule, top down). The host's evaluator of recorded
// trees and the models' compiled equations both read the table.
//
// A rule is an expression in the operand values `a` and `b`, the outer factor
// `o` and `report`, which receives the messages of the power rule. A unary
// operation's second factor is never used. Every factor is multiplied with the
// outer one, a factor 0.0 too (the operand that max or min does not select),
// so that its zero carries the sign of the product; only the power rule's zero
// base stands for the factors above it.
#pragma once

#include <cfloat>
#include <cmath>

// X(Name, code, operands, kind, value, factor of a, factor of b)
#define ZELVOX_OPERATIONS(X)                                                                              \
  X(Identity, 1, 1, Function, a, o, 0.0)                                                                  \
  X(And, 5, 2, Logic, (a != 0.0 && b != 0.0) ? 1.0 : 0.0, 0.0, 0.0)                                       \
  X(Or, 6, 2, Logic, (a != 0.0 || b != 0.0) ? 1.0 : 0.0, 0.0, 0.0)                                        \
  X(Greater, 9, 2, Comparison, a > b ? 1.0 : 0.0, 0.0, 0.0)                                               \
  X(Less, 10, 2, Comparison, a < b ? 1.0 : 0.0, 0.0, 0.0)                                                 \
  X(GreaterEqual, 11, 2, Comparison, a >= b ? 1.0 : 0.0, 0.0, 0.0)                                        \
  X(LessEqual, 12, 2, Comparison, a <= b ? 1.0 : 0.0, 0.0, 0.0)                                           \
  X(Add, 19, 2, Arithmetic, a + b, o, o)                                                                  \
  X(Subtract, 20, 2, Arithmetic, a - b, o, o * -1.0)                                                      \
  X(Multiply, 21, 2, Arithmetic, a * b, b * o, a * o)                                                     \
  X(Divide, 22, 2, Arithmetic, a / b, (1.0 / b) * o, (-(a / (b * b))) * o)                                \
  X(Power, 24, 2, Arithmetic, std::pow(a, b), ::zelvox::operations::powerBase(a, b, o, report),          \
    ::zelvox::operations::powerExponent(a, b, o, report))                                                 \
  X(Sqrt, 35, 1, Function, std::sqrt(a), (1.0 / (std::sqrt(a) * 2.0)) * o, 0.0)                         \
  X(Exp, 36, 1, Function, std::exp(a), std::exp(a) * o, 0.0)                                             \
  X(Log, 37, 1, Function, std::log(a), (1.0 / a) * o, 0.0)                                               \
  X(Log10, 38, 1, Function, std::log10(a), (1.0 / (a * 2.302585092994046)) * o, 0.0)                    \
  X(Abs, 39, 1, Function, std::fabs(a), (a >= 0.0 ? 1.0 : -1.0) * o, 0.0)                                 \
  X(Square, 40, 1, Function, a * a, (a * 2.0) * o, 0.0)                                                   \
  X(Max, 98, 2, Function, a > b ? a : b, (b - a <= 0.0) ? o : 0.0 * o, (a - b < 0.0) ? o : 0.0 * o)       \
  X(Min, 99, 2, Function, a < b ? a : b, (a - b <= 0.0) ? o : 0.0 * o, (b - a < 0.0) ? o : 0.0 * o)

// Operation codes of the expression trees.
enum EOp : int {
#define ZELVOX_OPERATION_CODE(Name, code, operands, kind, value, fa, fb) EOp_##Name = code,
  ZELVOX_OPERATIONS(ZELVOX_OPERATION_CODE)
#undef ZELVOX_OPERATION_CODE
};

namespace zelvox::operations {

// Comparisons and logic appear only in conditions; they have no derivative entries.
enum class Kind { Arithmetic, Function, Comparison, Logic, Unknown };

inline constexpr bool known(int code) {
  switch (code) {
#define ZELVOX_OPERATION_KNOWN(Name, code, operands, kind, value, fa, fb) case code:
    ZELVOX_OPERATIONS(ZELVOX_OPERATION_KNOWN)
#undef ZELVOX_OPERATION_KNOWN
    return true;
    default: return false;
  }
}

// Operands of an operation; 0 for an unknown code.
inline constexpr int operands(int code) {
  switch (code) {
#define ZELVOX_OPERATION_OPERANDS(Name, code, operands, kind, value, fa, fb) \
  case code: return operands;
    ZELVOX_OPERATIONS(ZELVOX_OPERATION_OPERANDS)
#undef ZELVOX_OPERATION_OPERANDS
    default: return 0;
  }
}

inline constexpr Kind kind(int code) {
  switch (code) {
#define ZELVOX_OPERATION_KIND(Name, code, operands, kind, value, fa, fb) \
  case code: return Kind::kind;
    ZELVOX_OPERATIONS(ZELVOX_OPERATION_KIND)
#undef ZELVOX_OPERATION_KIND
    default: return Kind::Unknown;
  }
}

// True for an operation whose value is 1.0 or 0.0 and that has no entries.
inline constexpr bool isCondition(int code) {
  return kind(code) == Kind::Comparison || kind(code) == Kind::Logic;
}

inline constexpr const char* name(int code) {
  switch (code) {
#define ZELVOX_OPERATION_NAME(Name, code, operands, kind, value, fa, fb) \
  case code: return #Name;
    ZELVOX_OPERATIONS(ZELVOX_OPERATION_NAME)
#undef ZELVOX_OPERATION_NAME
    default: return nullptr;
  }
}

inline constexpr const char* kZeroBaseMessage =
    "Calculating analytic derivative: left of 'raise to power of' must not be zero";
inline constexpr const char* kNegativeBaseMessage =
    "Calculating analytic derivative: left of 'raise to power of' must not be negative";

// The messages are fixed texts that a printf-like formatter takes as its own
// format: they hold no conversion.
inline constexpr bool holdsNoConversion(const char* text) {
  for (; *text; ++text)
    if (*text == '%' || *text == '\\') return false;
  return true;
}
static_assert(holdsNoConversion(kZeroBaseMessage) && holdsNoConversion(kNegativeBaseMessage));

// The base of a power: ((w / a) * b) * o with w = a ^ b; at a zero base 0.0,
// after the zero-base message when w, b and o are all nonzero (tested in that order).
template <class Report>
double powerBase(double a, double b, double o, Report&& report) {
  const double w = std::pow(a, b);
  if (a != 0.0) return ((w / a) * b) * o;
  if (w != 0.0 && b != 0.0 && o != 0.0) report(kZeroBaseMessage);
  return 0.0;
}

// The exponent of a power: 0.0 when w = a ^ b or o is zero; (ln(a) * w) * o
// for a positive base; the largest double for a zero base; otherwise (a
// negative or NaN base) 0.0 after the negative-base message.
template <class Report>
double powerExponent(double a, double b, double o, Report&& report) {
  const double w = std::pow(a, b);
  if (w == 0.0) return 0.0;
  if (o == 0.0) return 0.0;
  if (a > 0.0) return (std::log(a) * w) * o;
  if (a == 0.0) return DBL_MAX;
  report(kNegativeBaseMessage);
  return 0.0;
}

// The value of an operation (b unused by one of one operand); NaN for an
// unknown code.
template <int Code>
inline double value(double a, [[maybe_unused]] double b) {
#define ZELVOX_OPERATION_VALUE(Name, code, operands, kind, value, fa, fb) \
  if constexpr (Code == code) return value; else
  ZELVOX_OPERATIONS(ZELVOX_OPERATION_VALUE)
#undef ZELVOX_OPERATION_VALUE
  return std::nan("");
}

inline double value(int code, double a, double b) {
  switch (code) {
#define ZELVOX_OPERATION_VALUE_CASE(Name, code, operands, kind, value, fa, fb) \
  case code: return value;
    ZELVOX_OPERATIONS(ZELVOX_OPERATION_VALUE_CASE)
#undef ZELVOX_OPERATION_VALUE_CASE
    default: return std::nan("");
  }
}

// The outer factors of the first and the second operand. The first operand's
// factor is computed (and its message reported) before the second's: its
// entries come first in the pattern.
template <int Code, class Report>
inline double factorA(double a, [[maybe_unused]] double b, [[maybe_unused]] double o,
                      [[maybe_unused]] Report&& report) {
#define ZELVOX_OPERATION_FACTOR_A(Name, code, operands, kind, value, fa, fb) \
  if constexpr (Code == code) return fa; else
  ZELVOX_OPERATIONS(ZELVOX_OPERATION_FACTOR_A)
#undef ZELVOX_OPERATION_FACTOR_A
  return 0.0;
}

template <int Code, class Report>
inline double factorB([[maybe_unused]] double a, [[maybe_unused]] double b, [[maybe_unused]] double o,
                      [[maybe_unused]] Report&& report) {
#define ZELVOX_OPERATION_FACTOR_B(Name, code, operands, kind, value, fa, fb) \
  if constexpr (Code == code) return fb; else
  ZELVOX_OPERATIONS(ZELVOX_OPERATION_FACTOR_B)
#undef ZELVOX_OPERATION_FACTOR_B
  return 0.0;
}

template <class Report>
inline double factorA(int code, double a, double b, double o, Report&& report) {
  switch (code) {
#define ZELVOX_OPERATION_FACTOR_A_CASE(Name, code, operands, kind, value, fa, fb) \
  case code: return factorA<code>(a, b, o, report);
    ZELVOX_OPERATIONS(ZELVOX_OPERATION_FACTOR_A_CASE)
#undef ZELVOX_OPERATION_FACTOR_A_CASE
    default: return 0.0;
  }
}

template <class Report>
inline double factorB(int code, double a, double b, double o, Report&& report) {
  switch (code) {
#define ZELVOX_OPERATION_FACTOR_B_CASE(Name, code, operands, kind, value, fa, fb) \
  case code: return factorB<code>(a, b, o, report);
    ZELVOX_OPERATIONS(ZELVOX_OPERATION_FACTOR_B_CASE)
#undef ZELVOX_OPERATION_FACTOR_B_CASE
    default: return 0.0;
  }
}

// True where the factors do not depend on the operand values (the outer
// factor passes through): the operands' values need not be computed.
inline constexpr bool passesThrough(int code) {
  return code == EOp_Identity || code == EOp_Add || code == EOp_Subtract;
}

}  // namespace zelvox::operations
