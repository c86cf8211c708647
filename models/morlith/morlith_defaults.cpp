// The defaults of QX_MORLITH: statements 126 to 1143 in order (1 and 2 are the
// globals, 3 to 125 the index sets, both the engine's). The engine numbers the
// statements by position and runs the index sets a second time after
// statement 1000, which falls between the specification and the value of
// R_VISC38_C; the statements after it reach their scalars as the members
// themselves, those before through operator*.
#include <array>
#include <cstddef>

#include "base_case.h"
#include "morlith.h"
#include "protocol/assignments.h"

using M = QX_MORLITH;
using protocol::Datum;
using protocol::real;
using S = protocol::Statements<M>;
namespace bc = morlith::base_case;

namespace {

constexpr const char* kGrid = PROTOCOL_RANGE_TEXT(1, 53);

// Fixed scalars of one cut, by family: the property is the cut's prefix
// followed by the column's ending, each fixed (specification 4, then its value).
#define MORLITH_SULFUR_ROW(C, bias, conv, sul) \
  fixed(&M::C##_SULFUR_BIAS, bias);            \
  fixed(&M::C##_SUL_CONV_MULT, conv);          \
  fixed(&M::C##_SUL_SUL_MULT, sul);

#define MORLITH_NITROGEN_ROW(C, bias, nit) \
  fixed(&M::C##_NIT_BIAS, bias);           \
  fixed(&M::C##_NIT_NIT_MULT, nit);

// Specific gravity and the viscosities (P: the property word).
#define MORLITH_CORRELATED_ROW(C, P, bias, conv, sg, sul) \
  fixed(&M::C##_##P##_BIAS, bias);                        \
  fixed(&M::C##_##P##_CONV_MULT, conv);                   \
  fixed(&M::C##_##P##_SG_MULT, sg);                       \
  fixed(&M::C##_##P##_SUL_MULT, sul);

// The constants of a family for the four cuts (fixed), then its four factors
// (value only), X being the factors' prefix.
#define MORLITH_CONSTANTS(P, X, cutN, cutL, cutH, cutR) \
  fixed(&M::N_##P##_C, cutN);                          \
  fixed(&M::L_##P##_C, cutL);                          \
  fixed(&M::H_##P##_C, cutH);                          \
  fixed(&M::R_##P##_C, cutR);                          \
  valueOnly(&M::X##_X1, 1.0);                          \
  valueOnly(&M::X##_X2, 1.0);                          \
  valueOnly(&M::X##_X3, 1.0);                          \
  valueOnly(&M::X##_X4, 1.0);

// A viscosity family: every bias, multiplier and constant 0.0.
#define MORLITH_VISCOSITY(P)                             \
  MORLITH_CORRELATED_ROW(N, P, 0.0, 0.0, 0.0, 0.0)       \
  MORLITH_CORRELATED_ROW(L, P, 0.0, 0.0, 0.0, 0.0)       \
  MORLITH_CORRELATED_ROW(H, P, 0.0, 0.0, 0.0, 0.0)       \
  MORLITH_CORRELATED_ROW(R, P, 0.0, 0.0, 0.0, 0.0)       \
  MORLITH_CONSTANTS(P, P, 0.0, 0.0, 0.0, 0.0)

constexpr std::size_t kStatements = 1143 - 125;

constexpr std::array<protocol::Statement<M>, kStatements> kDefaults = [] {
  std::array<protocol::Statement<M>, kStatements> t{};
  std::size_t n = 0;
  // A fixed input: specification 4, then its value.
  auto fixed = [&](QX_REALVARIABLE M::*v, double d) {
    t[n++] = S::spec(v, 4);
    t[n++] = S::value(v, real(d));
  };
  auto valueOnly = [&](QX_REALVARIABLE M::*v, double d) { t[n++] = S::value(v, real(d)); };
  // Specification 4 on every element of the range, in one statement.
  auto fixAll = [&](RealArray1 M::*a, const char* range) { t[n++] = S::specLoop(a, range, 4); };
  // One statement per element, in index order, each on the element's VALUE().
  auto values = [&](RealArray1 M::*a, const Datum* d, int count) {
    for (int k = 1; k <= count; ++k) t[n++] = S::element(a, k, d[k - 1], protocol::ElementTarget::ValueOf);
  };
  auto fixedArray = [&](RealArray1 M::*a, const char* range, const Datum* d, int count) {
    fixAll(a, range);
    values(a, d, count);
  };

  fixed(&M::FEED_MASS_RATE, 50.0);
  fixed(&M::PROD_MASS_RATE, 50.0);

  // Base case over the grid. BASE_DELUMP and BASE_TEMP are fixed first and
  // receive their values last; the running sums get values only.
  fixAll(&M::BASE_DELUMP, kGrid);
  fixAll(&M::BASE_TEMP, kGrid);
  fixedArray(&M::BASE_SULFUR, kGrid, bc::kBaseSulfur, 53);
  values(&M::BASE_SULFUR_CUM, bc::kBaseSulfurCum, 53);
  fixedArray(&M::BASE_BN, kGrid, bc::kBaseBn, 53);
  values(&M::BASE_BN_CUM, bc::kBaseBnCum, 53);
  fixedArray(&M::BASE_SG, kGrid, bc::kBaseSg, 53);
  fixedArray(&M::BASE_VISC38, kGrid, bc::kBaseVisc38, 53);
  fixedArray(&M::BASE_VISC50, kGrid, bc::kBaseVisc50, 53);
  fixedArray(&M::BASE_VISC60, kGrid, bc::kBaseVisc60, 53);
  fixedArray(&M::BASE_VISC100, kGrid, bc::kBaseVisc100, 53);
  values(&M::BASE_DELUMP, bc::kBaseDelump, 53);
  values(&M::BASE_DELUMP_CUM, bc::kBaseDelumpCum, 53);
  values(&M::BASE_TEMP, bc::kBaseTemp, 53);

  // Kinetic lumps, light ends and the C5 split.
  fixedArray(&M::KINETIC_LUMPS, PROTOCOL_RANGE_TEXT(1, 35), bc::kKineticLumps, 35);
  fixedArray(&M::LIGHT_ENDS_FACTORS, PROTOCOL_RANGE_TEXT(1, 15), bc::kLightEndsFactors, 15);
  fixed(&M::C5_FRACTION_OF_NAPHTHA, 0.0);
  constexpr Datum kC5Frac[4] = {real(0.25), real(0.25), real(0.25), real(0.25)};
  fixedArray(&M::C5_FRAC, PROTOCOL_RANGE_TEXT(1, 4), kC5Frac, 4);

  // Lump multiplier and lump biases.
  fixed(&M::LNTOHN_MULT, 2.0);
  fixed(&M::G_RUMP_BIAS, 0.0);
  fixed(&M::L_LUMP_BIAS, 0.0);
  fixed(&M::H_LUMP_BIAS, 0.0);
  fixed(&M::R_LUMP_BIAS, 0.0);

  // Operating data: the current values, then the base case (equal by default).
  fixed(&M::VBCONV, 4.0);
  fixed(&M::VBFEEDSG, 1.035);
  fixed(&M::VBFEEDSULFUR, 2.2);
  fixed(&M::VBFEEDNIT, 5700.0);
  fixed(&M::BASECONV, 4.0);
  fixed(&M::BASEFEEDSG, 1.035);
  fixed(&M::BASEFEEDSULFUR, 2.2);
  fixed(&M::BASEFEEDNIT, 5700.0);

  // Sulfur: bias and multipliers per cut (R: its bias only), constants, factors.
  //                 cut bias conv      sul
  MORLITH_SULFUR_ROW(N, 0.0, 0.0,      0.214065)
  MORLITH_SULFUR_ROW(L, 0.0, 0.0,      0.5)
  MORLITH_SULFUR_ROW(H, 0.0, 0.011363, 0.655935)
  fixed(&M::R_SULFUR_BIAS, 0.0);
  MORLITH_CONSTANTS(SULF, S, 1.0, 1.0, 1.0, 1.0)

  // Nitrogen, the same way.
  //                   cut bias nit
  MORLITH_NITROGEN_ROW(N, 0.0, 0.01)
  MORLITH_NITROGEN_ROW(L, 0.0, 0.02)
  MORLITH_NITROGEN_ROW(H, 0.0, 0.214)
  fixed(&M::R_NIT_BIAS, 0.0);
  MORLITH_CONSTANTS(NIT, N, 1.0, 1.0, 1.0, 1.0)

  // Specific gravity: all four cuts have their multipliers.
  //                     cut P   bias conv    sg    sul
  MORLITH_CORRELATED_ROW(N, SG, 0.0, 0.0,    0.17, 0.0)
  MORLITH_CORRELATED_ROW(L, SG, 0.0, 0.0,    0.16, 0.0)
  MORLITH_CORRELATED_ROW(H, SG, 0.0, 0.0,    0.4,  0.0)
  MORLITH_CORRELATED_ROW(R, SG, 0.0, 0.0021, 1.23, 0.000267)
  MORLITH_CONSTANTS(SG, SG, 0.0, 0.0, 0.0, 0.0)

  // The viscosities; statement 1000 is the specification of R_VISC38_C.
  MORLITH_VISCOSITY(VISC38)
  MORLITH_VISCOSITY(VISC50)
  MORLITH_VISCOSITY(VISC60)
  MORLITH_VISCOSITY(VISC100)

  // Cut points.
  fixed(&M::NAPHTHA_CUT_PT, 350.0);
  fixed(&M::LCO_CUT_PT, 650.0);
  fixed(&M::HCO_CUT_PT, 950.0);

  if (n != kStatements) throw "the defaults table does not end at statement 1143";
  return t;
}();

#undef MORLITH_SULFUR_ROW
#undef MORLITH_NITROGEN_ROW
#undef MORLITH_CORRELATED_ROW
#undef MORLITH_CONSTANTS
#undef MORLITH_VISCOSITY

}  // namespace

std::int32_t QX_MORLITH::ExecuteAssignments(int a, int b) {
  return protocol::executeAssignments<M>(*this, a, b, kDefaults, protocol::ScalarReach::Member);
}
