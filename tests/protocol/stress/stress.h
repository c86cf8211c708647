// A model of the tests' own whose one family holds 100 statements of the
// kinds the large models write: loops over the 53-point grid, conditions
// nested in both branches, chains, powers and logarithms. It shows that a
// family of that size compiles within the budget of an equation file, and
// that the host's check keeps up with ten thousand rows.
#pragma once

#include "protocol/skeleton.h"

#define STRESS_ARRAYS(ARRAY1)                                                                      \
  ARRAY1(A0, 1, 53) ARRAY1(A1, 1, 53) ARRAY1(A2, 1, 53) ARRAY1(A3, 1, 53) ARRAY1(A4, 1, 53)        \
  ARRAY1(A5, 1, 53) ARRAY1(A6, 1, 53) ARRAY1(A7, 1, 53) ARRAY1(A8, 1, 53) ARRAY1(A9, 1, 53)        \
  ARRAY1(A10, 1, 53) ARRAY1(A11, 1, 53) ARRAY1(A12, 1, 53) ARRAY1(A13, 1, 53) ARRAY1(A14, 1, 53)   \
  ARRAY1(A15, 1, 53) ARRAY1(A16, 1, 53) ARRAY1(A17, 1, 53) ARRAY1(A18, 1, 53) ARRAY1(A19, 1, 53)

#define STRESS_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                                \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(S0) REAL(S1) REAL(S2) REAL(S3) REAL(S4) REAL(S5)     \
  REAL(S6) REAL(S7) REAL(S8) REAL(S9) STRESS_ARRAYS(ARRAY1)

class QX_STRESS final : public QX_GENERICMODEL {
 public:
  QX_STRESS();
  ~QX_STRESS();
  PROTOCOL_MODEL_CLASS_BODY(STRESS_MEMBERS)
};

#define STRESS_FAMILIES(FAMILY, END) FAMILY(grid_statements, 1, 1, 1) END(101, 361, 121)
