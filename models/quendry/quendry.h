// QX_QUENDRY, the coker feed adjustment model.
#pragma once

#include "protocol/skeleton.h"

// The 34 lump codes in model order, with the default of each feed lump FP_<L>_LMP.
#define QUENDRY_LUMPS(X, R)                                                                  \
  X(R, C, 0.0) X(R, G, 0.0) X(R, GS, 0.0) X(R, LP, 0.0) X(R, LPS, 0.0) X(R, LN, 0.0)         \
  X(R, LAA1, 0.0) X(R, LAA2, 0.0) X(R, LASA1, 0.0) X(R, LDA1, 0.0)                           \
  X(R, HP, 1.0) X(R, HPS, 1.0) X(R, HN, 1.0) X(R, HAA1, 1.0) X(R, HAA2, 0.5) X(R, HAA3, 0.5) \
  X(R, HASA1, 1.0) X(R, HASA2, 1.0) X(R, HASA3, 1.0) X(R, HDA2, 0.5) X(R, HDA3, 0.5)         \
  X(R, RP, 1.0) X(R, RPS, 1.0) X(R, RN, 1.0) X(R, RAA1, 1.0) X(R, RAA2, 1.0) X(R, RAA3, 0.5) \
  X(R, RAA4, 0.5) X(R, RASA1, 1.0) X(R, RASA2, 1.0) X(R, RASA3, 1.0) X(R, RASA4, 1.0)        \
  X(R, RDA3, 0.5) X(R, RDA4, 0.5)

// Each helper ignores the default d and pastes the lump code into a member name passed to REAL,
// the R argument of QUENDRY_LUMPS. For example, QUENDRY_FP(REAL, HP, 1.0) becomes REAL(FP_HP_LMP).
// Together they declare four members per lump, 136 in all.
#define QUENDRY_FP(REAL, L, d) REAL(FP_##L##_LMP)
#define QUENDRY_ADJ(REAL, L, d) REAL(ADJ_##L##_LMP)
#define QUENDRY_ADJ_CALC(REAL, L, d) REAL(ADJ_##L##_LMP_CALC)
#define QUENDRY_ADJ_BIAS(REAL, L, d) REAL(ADJ_##L##_LMP_BIAS)

// The 200 members in declaration order (no two-index array among them).
#define QUENDRY_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)                        \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) PARAM(ND)                                             \
  REAL(API) REAL(SG) REAL(SG_CALC) REAL(SG_BIAS) REAL(CCR_MEAS) REAL(CCR_BIAS) REAL(CCR_CALC)  \
  REAL(N_CONTENT) REAL(BN_CONTENT) REAL(S_CONTENT) REAL(S_CALC) REAL(S_BIAS)                   \
  REAL(NON_RING_S_FRAC) REAL(PARAFFIN_S_CONTENT)                                               \
  ARRAY1_BY(WTOFF, ND) ARRAY1_BY(T_WTOFF, ND) REAL(T50R) REAL(T50_K_FACTOR)                    \
  ARRAY1(HVY_FRAC, 1, 8) REAL(HVY_CUT) REAL(RES_CUT) REAL(HVY_CUT_BIAS) REAL(RES_CUT_BIAS)      \
  REAL(HVY_CUT_WTOFF) REAL(RES_CUT_WTOFF)                                                      \
  ARRAY1(K_FACTOR, 1, 4) ARRAY1(PAR_WT, 1, 4) ARRAY1(ARO_WT, 1, 4)                             \
  REAL(PAR_CONTENT) REAL(NAP_CONTENT) REAL(ARO_CONTENT)                                        \
  QUENDRY_LUMPS(QUENDRY_FP, REAL) QUENDRY_LUMPS(QUENDRY_ADJ, REAL)                             \
  QUENDRY_LUMPS(QUENDRY_ADJ_CALC, REAL) QUENDRY_LUMPS(QUENDRY_ADJ_BIAS, REAL)                  \
  REAL(S_RATIO) REAL(PAR_RATIO) REAL(NAP_RATIO) REAL(HVY_RATIO) REAL(RES_RATIO) REAL(CCR_RATIO) \
  REAL(PS_CONTENT_CALC) REAL(PAR_CONTENT_CALC) REAL(NAP_CONTENT_CALC) REAL(ARO_CONTENT_CALC)   \
  REAL(HEAVY_CONTENT_CALC) REAL(RESID_CONTENT_CALC) REAL(CCR_CONTENT_CALC)                     \
  REAL(PS_CONTENT_BIAS) REAL(PAR_CONTENT_BIAS) REAL(NAP_CONTENT_BIAS) REAL(ARO_CONTENT_BIAS)   \
  REAL(HEAVY_CONTENT_BIAS) REAL(RESID_CONTENT_BIAS) REAL(CCR_CONTENT_BIAS)                     \
  ARRAY1(COMPONENT_SULFUR, 1, 35) ARRAY1(COMPONENT_CCR, 1, 35)

// A final model class whose members all come from QUENDRY_MEMBERS. The defaults table in
// quendry.cpp reaches them by member pointer.
class QX_QUENDRY final : public QX_GENERICMODEL {
 public:
  // Defined in quendry.cpp: passes false and nullptr to QX_GENERICMODEL, then calls Construct.
  QX_QUENDRY();
  ~QX_QUENDRY();
  // Jacobian evaluates both conditions of the heavy fractions' loop at the
  // start of each pass, the inner one whatever the outer gives.
  static constexpr bool kThenConditionsFirst = true;
  // PROTOCOL_TERMS in equations.h expands the same member list, so any member added here also
  // becomes an equation term.
  PROTOCOL_MODEL_CLASS_BODY(QUENDRY_MEMBERS)
};
