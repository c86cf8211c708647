// The defaults of QX_MORLITH: statements 126 to 1143 in order (1 and 2 are the
// globals, 3 to 125 the index sets, both the engine's). The engine numbers the
// statements by position and runs the index sets a second time after
// statement 1000, which falls between the specification and the value of
// R_VISC38_C; the statements after it reach their scalars as the members
// themselves, those before through operator*.
#include <cstddef>

#include "base_case.h"
#include "morlith.h"
#include "protocol/assignments.h"

using M = QX_MORLITH;
using protocol::Datum;
using protocol::real;
namespace bc = morlith::base_case;

namespace {

constexpr const char* kGrid = PROTOCOL_RANGE_TEXT(1, 53);

// Fixed scalars of one cut, by family: the property is the cut's prefix
// followed by the column's ending, each fixed (specification 4, then its value).
#define MORLITH_SULFUR_ROW(C, bias, conv, sul) \
  t.fixed(&M::C##_SULFUR_BIAS, real(bias));    \
  t.fixed(&M::C##_SUL_CONV_MULT, real(conv));  \
  t.fixed(&M::C##_SUL_SUL_MULT, real(sul));

#define MORLITH_NITROGEN_ROW(C, bias, nit) \
  t.fixed(&M::C##_NIT_BIAS, real(bias));   \
  t.fixed(&M::C##_NIT_NIT_MULT, real(nit));

// Specific gravity and the viscosities (P: the property word).
#define MORLITH_CORRELATED_ROW(C, P, bias, conv, sg, sul) \
  t.fixed(&M::C##_##P##_BIAS, real(bias));                \
  t.fixed(&M::C##_##P##_CONV_MULT, real(conv));           \
  t.fixed(&M::C##_##P##_SG_MULT, real(sg));               \
  t.fixed(&M::C##_##P##_SUL_MULT, real(sul));

// The constants of a family for the four cuts (fixed), then its four factors
// (value only), X being the factors' prefix.
#define MORLITH_CONSTANTS(P, X, cutN, cutL, cutH, cutR) \
  t.fixed(&M::N_##P##_C, real(cutN));                   \
  t.fixed(&M::L_##P##_C, real(cutL));                   \
  t.fixed(&M::H_##P##_C, real(cutH));                   \
  t.fixed(&M::R_##P##_C, real(cutR));                   \
  t.valueOnly(&M::X##_X1, real(1.0));                   \
  t.valueOnly(&M::X##_X2, real(1.0));                   \
  t.valueOnly(&M::X##_X3, real(1.0));                   \
  t.valueOnly(&M::X##_X4, real(1.0));

// A viscosity family: every bias, multiplier and constant 0.0.
#define MORLITH_VISCOSITY(P)                       \
  MORLITH_CORRELATED_ROW(N, P, 0.0, 0.0, 0.0, 0.0) \
  MORLITH_CORRELATED_ROW(L, P, 0.0, 0.0, 0.0, 0.0) \
  MORLITH_CORRELATED_ROW(H, P, 0.0, 0.0, 0.0, 0.0) \
  MORLITH_CORRELATED_ROW(R, P, 0.0, 0.0, 0.0, 0.0) \
  MORLITH_CONSTANTS(P, P, 0.0, 0.0, 0.0, 0.0)

constexpr std::size_t kStatements = 1143 - 125;

constexpr auto kDefaults = [] {
  protocol::DefaultsTable<M, kStatements> t;
  t.fixed(&M::FEED_MASS_RATE, real(50.0));
  t.fixed(&M::PROD_MASS_RATE, real(50.0));

  // Base case over the grid. BASE_DELUMP and BASE_TEMP are fixed first and
  // receive their values last; the running sums get values only.
  t.fixAll(&M::BASE_DELUMP, kGrid);
  t.fixAll(&M::BASE_TEMP, kGrid);
  t.fixedArray(&M::BASE_SULFUR, kGrid, bc::kBaseSulfur, 53);
  t.values(&M::BASE_SULFUR_CUM, bc::kBaseSulfurCum, 53);
  t.fixedArray(&M::BASE_BN, kGrid, bc::kBaseBn, 53);
  t.values(&M::BASE_BN_CUM, bc::kBaseBnCum, 53);
  t.fixedArray(&M::BASE_SG, kGrid, bc::kBaseSg, 53);
  t.fixedArray(&M::BASE_VISC38, kGrid, bc::kBaseVisc38, 53);
  t.fixedArray(&M::BASE_VISC50, kGrid, bc::kBaseVisc50, 53);
  t.fixedArray(&M::BASE_VISC60, kGrid, bc::kBaseVisc60, 53);
  t.fixedArray(&M::BASE_VISC100, kGrid, bc::kBaseVisc100, 53);
  t.values(&M::BASE_DELUMP, bc::kBaseDelump, 53);
  t.values(&M::BASE_DELUMP_CUM, bc::kBaseDelumpCum, 53);
  t.values(&M::BASE_TEMP, bc::kBaseTemp, 53);

  // Kinetic lumps, light ends and the C5 split.
  t.fixedArray(&M::KINETIC_LUMPS, PROTOCOL_RANGE_TEXT(1, 35), bc::kKineticLumps, 35);
  t.fixedArray(&M::LIGHT_ENDS_FACTORS, PROTOCOL_RANGE_TEXT(1, 15), bc::kLightEndsFactors, 15);
  t.fixed(&M::C5_FRACTION_OF_NAPHTHA, real(0.0));
  constexpr Datum kC5Frac[4] = {real(0.25), real(0.25), real(0.25), real(0.25)};
  t.fixedArray(&M::C5_FRAC, PROTOCOL_RANGE_TEXT(1, 4), kC5Frac, 4);

  // Lump multiplier and lump biases.
  t.fixed(&M::LNTOHN_MULT, real(2.0));
  t.fixed(&M::G_RUMP_BIAS, real(0.0));
  t.fixed(&M::L_LUMP_BIAS, real(0.0));
  t.fixed(&M::H_LUMP_BIAS, real(0.0));
  t.fixed(&M::R_LUMP_BIAS, real(0.0));

  // Operating data: the current values, then the base case (equal by default).
  t.fixed(&M::VBCONV, real(4.0));
  t.fixed(&M::VBFEEDSG, real(1.035));
  t.fixed(&M::VBFEEDSULFUR, real(2.2));
  t.fixed(&M::VBFEEDNIT, real(5700.0));
  t.fixed(&M::BASECONV, real(4.0));
  t.fixed(&M::BASEFEEDSG, real(1.035));
  t.fixed(&M::BASEFEEDSULFUR, real(2.2));
  t.fixed(&M::BASEFEEDNIT, real(5700.0));

  // Sulfur: bias and multipliers per cut (R: its bias only), constants, factors.
  //                 cut bias conv      sul
  MORLITH_SULFUR_ROW(N, 0.0, 0.0,      0.214065)
  MORLITH_SULFUR_ROW(L, 0.0, 0.0,      0.5)
  MORLITH_SULFUR_ROW(H, 0.0, 0.011363, 0.655935)
  t.fixed(&M::R_SULFUR_BIAS, real(0.0));
  MORLITH_CONSTANTS(SULF, S, 1.0, 1.0, 1.0, 1.0)

  // Nitrogen, the same way.
  //                   cut bias nit
  MORLITH_NITROGEN_ROW(N, 0.0, 0.01)
  MORLITH_NITROGEN_ROW(L, 0.0, 0.02)
  MORLITH_NITROGEN_ROW(H, 0.0, 0.214)
  t.fixed(&M::R_NIT_BIAS, real(0.0));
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
  t.fixed(&M::NAPHTHA_CUT_PT, real(350.0));
  t.fixed(&M::LCO_CUT_PT, real(650.0));
  t.fixed(&M::HCO_CUT_PT, real(950.0));

  return t.statements();
}();

#undef MORLITH_SULFUR_ROW
#undef MORLITH_NITROGEN_ROW
#undef MORLITH_CORRELATED_ROW
#undef MORLITH_CONSTANTS
#undef MORLITH_VISCOSITY

}  // namespace

std::int32_t QX_MORLITH::ExecuteAssignments(int a, int b) {
  // The first block reaches scalars through operator*, the second the members themselves.
  return protocol::executeAssignments<M>(*this, a, b, kDefaults,
                                         {protocol::ScalarReach::Dereferenced, protocol::ScalarReach::Member});
}
