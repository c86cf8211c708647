// The numeric rules of the expression vocabulary: the value of each operation
// and the outer factor that each operation passes to its operands when a
// derivative is taken occurrence by occurrence (the chain rule, top down).
// Every evaluator of equations uses these: the models' compiled residuals and
// derivatives, and the host's evaluator of recorded trees.
#pragma once

#include <cfloat>
#include <cmath>

#include "zelvox/zelvox.h"

namespace rules {

inline constexpr const char* kZeroBaseMessage =
    "Calculating analytic derivative: left of 'raise to power of' must not be zero";
inline constexpr const char* kNegativeBaseMessage =
    "Calculating analytic derivative: left of 'raise to power of' must not be negative";

// The value of an operation of two operands (comparisons and logic give 1.0 or 0.0).
inline double binary(EOp op, double a, double b) {
  switch (op) {
    case EOp_Add: return a + b;
    case EOp_Subtract: return a - b;
    case EOp_Multiply: return a * b;
    case EOp_Divide: return a / b;
    case EOp_Power: return std::pow(a, b);
    case EOp_Greater: return a > b ? 1.0 : 0.0;
    case EOp_Less: return a < b ? 1.0 : 0.0;
    case EOp_LessEqual: return a <= b ? 1.0 : 0.0;
    case EOp_Max: return a > b ? a : b;
    case EOp_Min: return a < b ? a : b;
    case EOp_And: return (a != 0.0 && b != 0.0) ? 1.0 : 0.0;
    case EOp_Or: return (a != 0.0 || b != 0.0) ? 1.0 : 0.0;
    default: return std::nan("");
  }
}

// The value of an operation of one operand.
inline double unary(EOp op, double a) {
  switch (op) {
    case EOp_Identity: return a;
    case EOp_Sqrt: return std::sqrt(a);
    case EOp_Exp: return std::exp(a);
    case EOp_Log: return std::log(a);
    case EOp_Abs: return std::fabs(a);
    case EOp_Square: return a * a;
    default: return std::nan("");
  }
}

// Outer factors of the two operands of a binary operation with values a and b
// and outer factor o. `report` receives the two power-rule messages.
struct Factors {
  double a;
  double b;
};

// The base of a power: ((w / a) * b) * o; at a zero base 0.0, after the
// zero-base message when w, b and o are all nonzero (tested in that order).
template <class Report>
double powerBase(double a, double b, double w, double o, Report&& report) {
  if (a != 0.0) return ((w / a) * b) * o;
  if (w != 0.0 && b != 0.0 && o != 0.0) report(kZeroBaseMessage);
  return 0.0;
}

// The exponent of a power: 0.0 when w or o is zero; (ln(a) * w) * o for a
// positive base; the largest double for a zero base; otherwise (a negative or
// NaN base) 0.0 after the negative-base message.
template <class Report>
double powerExponent(double a, double w, double o, Report&& report) {
  if (w == 0.0) return 0.0;
  if (o == 0.0) return 0.0;
  if (a > 0.0) return (std::log(a) * w) * o;
  if (a == 0.0) return DBL_MAX;
  report(kNegativeBaseMessage);
  return 0.0;
}

// The base's factor is computed (and its message reported) before the
// exponent's: the base's entries come first in the pattern.
template <class Report>
double binaryFactorA(EOp op, double a, double b, double o, Report&& report) {
  switch (op) {
    case EOp_Add:
    case EOp_Subtract: return o;
    case EOp_Multiply: return b * o;
    case EOp_Divide: return (1.0 / b) * o;
    case EOp_Power: return powerBase(a, b, std::pow(a, b), o, report);
    case EOp_Max: return (b - a <= 0.0) ? o : 0.0;
    case EOp_Min: return (a - b <= 0.0) ? o : 0.0;
    default: return 0.0;  // conditions have no entries
  }
}

template <class Report>
double binaryFactorB(EOp op, double a, double b, double o, Report&& report) {
  switch (op) {
    case EOp_Add: return o;
    case EOp_Subtract: return o * -1.0;
    case EOp_Multiply: return a * o;
    case EOp_Divide: return (-(a / (b * b))) * o;
    case EOp_Power: return powerExponent(a, std::pow(a, b), o, report);
    case EOp_Max: return (a - b < 0.0) ? o : 0.0;
    case EOp_Min: return (b - a < 0.0) ? o : 0.0;
    default: return 0.0;
  }
}

inline double unaryFactor(EOp op, double a, double o) {
  switch (op) {
    case EOp_Identity: return o;
    case EOp_Sqrt: return (1.0 / (std::sqrt(a) * 2.0)) * o;
    case EOp_Exp: return std::exp(a) * o;
    case EOp_Log: return (1.0 / a) * o;
    case EOp_Abs: return (a >= 0.0 ? 1.0 : -1.0) * o;
    case EOp_Square: return (a * 2.0) * o;
    default: return 0.0;
  }
}

}  // namespace rules
