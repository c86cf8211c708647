// QX_MORLITH, the visbreaker product delumping model.
#pragma once

#include "protocol/skeleton.h"

// The members in declaration order, by family. Each one-index array is
// followed by its index set (QX_<array>_SET1), each two-index array by the set
// of its first index and that of its second (QX_<array>_SET1, _SET2), over the
// ranges given here. The cuts run N, L, H, R in the scalars and R, H, L, N in
// the cumulative arrays of the property families.

// The two globals and the mass rates.
#define MORLITH_GLOBALS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(FEED_MASS_RATE) REAL(PROD_MASS_RATE)

// Base case and delumped curves over the 53 pseudo-components, then the
// kinetic lumps and the shares of the light ends.
#define MORLITH_GRID_CURVES(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                        \
  ARRAY1(BASE_DELUMP, 1, 53) ARRAY1(BASE_TEMP, 1, 53) ARRAY1(BASE_DELUMP_CUM, 1, 53)                \
  ARRAY1(DELUMPCURVE, 1, 53) ARRAY1(DELUMPVOLUMECURVEUNNORM, 1, 53)                                 \
  ARRAY1(DELUMPVOLUMECURVEUNNORMCUM, 1, 53) ARRAY1(DELUMPVOLUMECURVE, 1, 53)                        \
  ARRAY1(BASE_SULFUR, 1, 53) ARRAY1(BASE_SULFUR_CUM, 1, 53) ARRAY1(DELUMPSULFUR, 1, 53)             \
  ARRAY1(BASE_BN, 1, 53) ARRAY1(BASE_BN_CUM, 1, 53) ARRAY1(DELUMPBN, 1, 53) ARRAY1(BASE_SG, 1, 53)  \
  ARRAY1(BASE_SG_INV, 1, 53) ARRAY1(BASE_SG_INV_CUM, 1, 53) ARRAY1(DELUMPINVSG, 1, 53)              \
  ARRAY1(DELUMPSG, 1, 53) ARRAY1(BASE_VISC38, 1, 53) ARRAY1(DELUMPVISC38, 1, 53)                    \
  ARRAY1(BASE_VISC50, 1, 53) ARRAY1(DELUMPVISC50, 1, 53) ARRAY1(BASE_VISC60, 1, 53)                 \
  ARRAY1(DELUMPVISC60, 1, 53) ARRAY1(BASE_VISC100, 1, 53) ARRAY1(DELUMPVISC100, 1, 53)              \
  ARRAY1(KINETIC_LUMPS, 1, 35) ARRAY1(LIGHT_ENDS_FACTORS, 1, 15)

// The C5 part of the naphtha and the light ends.
#define MORLITH_LIGHT_ENDS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  REAL(C5_FRACTION_OF_NAPHTHA) ARRAY1(C5_FRAC, 1, 4) ARRAY1(C5_COMP, 1, 4) ARRAY1(LIGHT_ENDS, 1, 15)

// The molecular-weight correlation per pseudo-component, then its 20 fixed
// iteration steps (first index the pseudo-component, second the step).
#define MORLITH_TWU(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                                 \
  ARRAY1(MW_TWU_TBR, 1, 53) ARRAY1(MW_TWU_XT, 1, 53) ARRAY1(MW_TWU_FTB, 1, 53)                      \
  ARRAY1(MW_TWU_TBR2, 1, 53) ARRAY1(MW_TWU_MW0, 1, 53) ARRAY1(MW_TWU_SQTBR, 1, 53)                  \
  ARRAY1(MW_TWU_SPGR, 1, 53) ARRAY1(MW_TWU_TBTC, 1, 53) ARRAY1(MW_TWU_ALPHA, 1, 53)                 \
  ARRAY1(MW_TWU_SGPAR, 1, 53) ARRAY1(MW_TWU_DELG, 1, 53) ARRAY1(MW_TWU_FUNM, 1, 53)                 \
  ARRAY2(MW_TWU_MW01, 1, 53, 1, 20) ARRAY2(MW_TWU_MW02, 1, 53, 1, 20)                               \
  ARRAY2(MW_TWU_TERM1, 1, 53, 1, 20) ARRAY2(MW_TWU_FUN, 1, 53, 1, 20)                               \
  ARRAY2(MW_TWU_DFUN, 1, 53, 1, 20) ARRAY2(MW_TWU_MW, 1, 53, 1, 20)

// One array per cut, in the cut order N, L, H, R.
#define MORLITH_PER_CUT(ARRAY1, prefix, suffix)                                            \
  ARRAY1(N_##prefix##suffix, 1, 53) ARRAY1(L_##prefix##suffix, 1, 53)                       \
  ARRAY1(H_##prefix##suffix, 1, 53) ARRAY1(R_##prefix##suffix, 1, 53)

// Molecular weight, mole and molar-volume curves.
#define MORLITH_MOLE_CURVES(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                    \
  ARRAY1(DELUMPMW, 1, 53) ARRAY1(DELUMPOVERMW, 1, 53) ARRAY1(MEANMW_CUM, 1, 53)                 \
  ARRAY1(DELUMPMOLECURVE, 1, 53) MORLITH_PER_CUT(ARRAY1, LUMP_MOLE, )                           \
  MORLITH_PER_CUT(ARRAY1, LUMP_MOLE, _CUM) MORLITH_PER_CUT(ARRAY1, LUMP_MOLEVOL, )              \
  MORLITH_PER_CUT(ARRAY1, LUMP_MOLEVOLFRAC, ) MORLITH_PER_CUT(ARRAY1, MEANMOLEVOL, _CUM)

// The product lumps with their factors, recalculations and biases, then the
// lump distributions per cut.
#define MORLITH_LUMPS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                          \
  REAL(G_RUMP) REAL(L_LUMP) REAL(H_LUMP) REAL(R_LUMP) REAL(LNTOHN_MULT) REAL(X1) REAL(X2)       \
  REAL(X3) REAL(X4) REAL(G_RUMP_CALC) REAL(L_LUMP_CALC) REAL(H_LUMP_CALC) REAL(R_LUMP_CALC)     \
  REAL(G_RUMP_BIAS) REAL(L_LUMP_BIAS) REAL(H_LUMP_BIAS) REAL(R_LUMP_BIAS)                       \
  MORLITH_PER_CUT(ARRAY1, LUMP, _CUM) MORLITH_PER_CUT(ARRAY1, LUMP, _NONCUM)                    \
  MORLITH_PER_CUT(ARRAY1, LUMP, _VOLUME) MORLITH_PER_CUT(ARRAY1, LUMP, _VOLUME_CUM)

// Current and base-case operating data.
#define MORLITH_OPERATING_DATA(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                       \
  REAL(VBCONV) REAL(VBFEEDSG) REAL(VBFEEDSULFUR) REAL(VBFEEDNIT) REAL(BASECONV) REAL(BASEFEEDSG) \
  REAL(BASEFEEDSULFUR) REAL(BASEFEEDNIT)

// A property's cumulative arrays, in the cut order R, H, L, N.
#define MORLITH_CUMULATIVES(ARRAY1, word)                                          \
  ARRAY1(R_##word##_CUM, 1, 53) ARRAY1(H_##word##_CUM, 1, 53)                       \
  ARRAY1(L_##word##_CUM, 1, 53) ARRAY1(N_##word##_CUM, 1, 53)

// Measured, predicted and bias of one cut (P the property word).
#define MORLITH_VALUES(REAL, C, P) REAL(C##_##P##_MEAS) REAL(C##_##P##_PRED) REAL(C##_##P##_BIAS)

// Sulfur: the R cut has no multipliers (its measured value is a balance).
#define MORLITH_SULFUR_CUT(REAL, C) \
  MORLITH_VALUES(REAL, C, SULFUR) REAL(C##_SUL_CONV_MULT) REAL(C##_SUL_SUL_MULT)
#define MORLITH_SULFUR(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                             \
  MORLITH_SULFUR_CUT(REAL, N) MORLITH_SULFUR_CUT(REAL, L) MORLITH_SULFUR_CUT(REAL, H)               \
  MORLITH_VALUES(REAL, R, SULFUR) REAL(N_SULF_C) REAL(L_SULF_C) REAL(H_SULF_C) REAL(R_SULF_C)       \
  REAL(S_X1) REAL(S_X2) REAL(S_X3) REAL(S_X4) MORLITH_CUMULATIVES(ARRAY1, SULFUR)

// Nitrogen: likewise.
#define MORLITH_NITROGEN_CUT(REAL, C) MORLITH_VALUES(REAL, C, NIT) REAL(C##_NIT_NIT_MULT)
#define MORLITH_NITROGEN(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                           \
  MORLITH_NITROGEN_CUT(REAL, N) MORLITH_NITROGEN_CUT(REAL, L) MORLITH_NITROGEN_CUT(REAL, H)         \
  MORLITH_VALUES(REAL, R, NIT) REAL(N_NIT_C) REAL(L_NIT_C) REAL(H_NIT_C) REAL(R_NIT_C) REAL(N_X1)   \
  REAL(N_X2) REAL(N_X3) REAL(N_X4) MORLITH_CUMULATIVES(ARRAY1, NIT)

// Specific gravity and the four viscosities share one layout (P the property
// word, X the prefix of its factors, W the word of its cumulatives).
#define MORLITH_CORRELATED_CUT(REAL, C, P) \
  MORLITH_VALUES(REAL, C, P) REAL(C##_##P##_CONV_MULT) REAL(C##_##P##_SG_MULT) REAL(C##_##P##_SUL_MULT)
#define MORLITH_CORRELATED(REAL, ARRAY1, P, X, W)                                                   \
  MORLITH_CORRELATED_CUT(REAL, N, P) MORLITH_CORRELATED_CUT(REAL, L, P)                             \
  MORLITH_CORRELATED_CUT(REAL, H, P) MORLITH_CORRELATED_CUT(REAL, R, P) REAL(N_##P##_C)             \
  REAL(L_##P##_C) REAL(H_##P##_C) REAL(R_##P##_C) REAL(X##_X1) REAL(X##_X2) REAL(X##_X3)           \
  REAL(X##_X4) MORLITH_CUMULATIVES(ARRAY1, W)

#define MORLITH_GRAVITY(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  MORLITH_CORRELATED(REAL, ARRAY1, SG, SG, INVSG)
#define MORLITH_VISC38(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  MORLITH_CORRELATED(REAL, ARRAY1, VISC38, VISC38, VBI38)
#define MORLITH_VISC50(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  MORLITH_CORRELATED(REAL, ARRAY1, VISC50, VISC50, VBI50)
#define MORLITH_VISC60(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  MORLITH_CORRELATED(REAL, ARRAY1, VISC60, VISC60, VBI60)
#define MORLITH_VISC100(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  MORLITH_CORRELATED(REAL, ARRAY1, VISC100, VISC100, VBI100)

// Cut points.
#define MORLITH_CUT_POINTS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  REAL(NAPHTHA_CUT_PT) REAL(LCO_CUT_PT) REAL(HCO_CUT_PT)

// All 482 members in declaration order.
#define MORLITH_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)     \
  MORLITH_GLOBALS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)           \
  MORLITH_GRID_CURVES(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)       \
  MORLITH_LIGHT_ENDS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)        \
  MORLITH_TWU(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)               \
  MORLITH_MOLE_CURVES(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)       \
  MORLITH_LUMPS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)             \
  MORLITH_OPERATING_DATA(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)    \
  MORLITH_SULFUR(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)            \
  MORLITH_NITROGEN(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)          \
  MORLITH_GRAVITY(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)           \
  MORLITH_VISC38(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)            \
  MORLITH_VISC50(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)            \
  MORLITH_VISC60(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)            \
  MORLITH_VISC100(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)           \
  MORLITH_CUT_POINTS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)

class QX_MORLITH final : public QX_GENERICMODEL {
 public:
  QX_MORLITH();
  ~QX_MORLITH();
  // Elements are reached through the frame's AsArrayBase and FindElement or
  // FindElement2 at each occurrence (protocol/equations.h).
  static constexpr bool kFrameLookups = true;
  // The derivatives take a quotient's square and the factor of abs from the
  // frame's Square and Sign; Residuals and Jacobian ask ContainsGroup of
  // group 0 too; SetUpEquations tests parentOverride.
  static constexpr bool kFrameMath = true;
  static constexpr bool kContainsGroupFirst = true;
  static constexpr bool kSetUpTestsParent = true;
  PROTOCOL_MODEL_CLASS_BODY(MORLITH_MEMBERS)
};
