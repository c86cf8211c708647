// Every member of a model by its own name, as a term of its equations:
//
//   namespace my_terms { PROTOCOL_TERMS(QX_MY, MY_MEMBERS) }
//
// gives API, SG, ... as scalar terms, WTOFF, ... as arrays to index and
// MW_TWU_MW, ... as two-index arrays to call with (row, column).
#pragma once

#include "protocol/equations.h"

#define PROTOCOL_TERM_NONE(name)
#define PROTOCOL_TERM_REAL(name) [[maybe_unused]] inline constexpr ::expr::Scalar<&TermModel::name> name{};
#define PROTOCOL_TERM_ARRAY1(name, first, last) \
  [[maybe_unused]] inline constexpr ::expr::Array<&TermModel::name> name{};
#define PROTOCOL_TERM_ARRAY1_BY(name, param) [[maybe_unused]] inline constexpr ::expr::Array<&TermModel::name> name{};
#define PROTOCOL_TERM_ARRAY2(name, rowFirst, rowLast, columnFirst, columnLast) \
  [[maybe_unused]] inline constexpr ::expr::Array2<&TermModel::name> name{};

#define PROTOCOL_TERMS(ModelClass, LIST)                                                              \
  using TermModel = ModelClass;                                                                       \
  LIST(PROTOCOL_TERM_NONE, PROTOCOL_TERM_NONE, PROTOCOL_TERM_REAL, PROTOCOL_TERM_ARRAY1,              \
       PROTOCOL_TERM_ARRAY1_BY, PROTOCOL_TERM_ARRAY2)
