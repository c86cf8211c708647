/*
 * Defines the stress model's constructor and destructor through the protocol macros, and gives
 * every scalar and array element its own starting value in a table that ExecuteAssignments hands
 * to protocol::executeAssignments.
 */
#include "stress.h"

#include <array>

#include "protocol/assignments.h"
#include "protocol/families.h"
#include "protocol/scripts.h"

PROTOCOL_DECLARE_FAMILIES(QX_STRESS, STRESS_FAMILIES)

using M = QX_STRESS;
using S = protocol::Statements<M>;

PROTOCOL_MODEL_DEFINITIONS(QX_STRESS, "Model STRESS\tV1", protocol::DimStyle::HostSetDim)

QX_STRESS::QX_STRESS() : QX_GENERICMODEL(false, nullptr) { Construct(); }

QX_STRESS::~QX_STRESS() = default;

namespace {

#define STRESS_ARRAY_ADDRESS(name, first, last) &M::name,
// A second copy of the tables in grid_statements.cpp: each lives in an unnamed namespace, so each
// file needs its own.
constexpr RealArray1 M::*kArrays[] = {STRESS_ARRAYS(STRESS_ARRAY_ADDRESS)};
constexpr QX_REALVARIABLE M::*kScalars[] = {&M::S0, &M::S1, &M::S2, &M::S3, &M::S4,
                                            &M::S5, &M::S6, &M::S7, &M::S8, &M::S9};

// Every element and scalar gets a value of its own, away from the functions' edges.
constexpr std::size_t kStatements = 10 + 20 * 53;
// Ten scalar entries, then 20 arrays of 53 elements, 1070 in all, which fills the array exactly;
// S9 gets 0.3 + 0.2 * 9 = 2.1 and A19(53) gets 0.5 + 2.65 + 1.9 = 5.05.
constexpr std::array<protocol::Statement<M>, kStatements> kDefaults = [] {
  std::array<protocol::Statement<M>, kStatements> t{};
  std::size_t n = 0;
  for (int m = 0; m < 10; ++m) t[n++] = S::value(kScalars[m], protocol::real(0.3 + 0.2 * m));
  for (int a = 0; a < 20; ++a)
    for (int k = 1; k <= 53; ++k) t[n++] = S::element(kArrays[a], k, protocol::real(0.5 + 0.05 * k + 0.1 * a));
  return t;
}();

}  // namespace

int QX_STRESS::ExecuteAssignments(int a, int b) { return protocol::executeAssignments<M>(*this, a, b, kDefaults); }

const char16_t* QX_STRESS::ScriptText(const char16_t* name, int n) { return QX_GENERICMODEL::ScriptText(name, n); }

PROTOCOL_EQUATION_OPERATIONS(QX_STRESS)

PROTOCOL_MODEL_EXPORTS(QX_STRESS, protocol::Block::ZeroFill)
