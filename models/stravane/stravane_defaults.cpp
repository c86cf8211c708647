// The defaults of QX_STRAVANE: statements 146 to 1993 in order (1 and 2 are the
// globals, 3 to 145 the index sets, both the engine's). The engine numbers the
// statements by position and runs the index sets a second time after
// statement 1000, which falls inside the values of BASE_RON.
#include <cstddef>

#include "base_case.h"
#include "protocol/assignments.h"
#include "stravane.h"

using M = QX_STRAVANE;
using protocol::ElementTarget;
using protocol::integer;
using protocol::real;
namespace bc = stravane::base_case;

namespace {

// Index range text of the 53-point base-case grid. Every grid array below pairs it with a count of
// 53, so the range and the counts must change together.
constexpr const char* kGrid = PROTOCOL_RANGE_TEXT(1, 53);

// Fixed scalars of one cut, by family: the property is the cut's prefix
// followed by the column's ending, each fixed (specification 4, then its value).
#define STRAVANE_SULFUR_ROW(C, bias, drmt, drmp, cfr, sg, sul, ccr, base) \
  t.fixed(&M::C##SULFUR_BIAS, real(bias));                                \
  t.fixed(&M::C##SUL_DRMT_MULT, real(drmt));                              \
  t.fixed(&M::C##SUL_DRMP_MULT, real(drmp));                              \
  t.fixed(&M::C##SUL_CFR_MULT, real(cfr));                                \
  t.fixed(&M::C##SUL_SG_MULT, real(sg));                                  \
  t.fixed(&M::C##SUL_SUL_MULT, real(sul));                                \
  t.fixed(&M::C##SUL_CCR_MULT, real(ccr));                                \
  t.fixed(&M::C##SUL_BASE_MULT, real(base));

// Same shape as the sulfur row, but the nitrogen multiplier takes the slot where sulfur has CCR.
// That gives eight fixed members per cut, with arguments in the order of the column headings above
// each block of rows.
#define STRAVANE_NITROGEN_ROW(C, bias, drmt, drmp, cfr, sg, sul, nit, base) \
  t.fixed(&M::C##NIT_BIAS, real(bias));                                     \
  t.fixed(&M::C##NIT_DRMT_MULT, real(drmt));                                \
  t.fixed(&M::C##NIT_DRMP_MULT, real(drmp));                                \
  t.fixed(&M::C##NIT_CFR_MULT, real(cfr));                                  \
  t.fixed(&M::C##NIT_SG_MULT, real(sg));                                    \
  t.fixed(&M::C##NIT_SUL_MULT, real(sul));                                  \
  t.fixed(&M::C##NIT_NIT_MULT, real(nit));                                  \
  t.fixed(&M::C##NIT_BASE_MULT, real(base));

// Gravity rows have six members per cut and no sulfur, nitrogen or base multiplier, so each row
// adds six fixed assignments in the heading order.
#define STRAVANE_GRAVITY_ROW(C, bias, drmt, drmp, cfr, sg, ccr) \
  t.fixed(&M::C##SG_BIAS, real(bias));                          \
  t.fixed(&M::C##SG_DRMT_MULT, real(drmt));                     \
  t.fixed(&M::C##SG_DRMP_MULT, real(drmp));                     \
  t.fixed(&M::C##SG_CFR_MULT, real(cfr));                       \
  t.fixed(&M::C##SG_SG_MULT, real(sg));                         \
  t.fixed(&M::C##SG_CCR_MULT, real(ccr));

// Aromatics, naphthenes and olefins share one layout (F: the family's word).
#define STRAVANE_FAMILY_ROW(C, F, bias, wtBias, drmt, drmp, cfr, sg, ccr) \
  t.fixed(&M::C##F##_BIAS, real(bias));                                   \
  t.fixed(&M::C##F##_WT_BIAS, real(wtBias));                              \
  t.fixed(&M::C##F##_DRMT_MULT, real(drmt));                              \
  t.fixed(&M::C##F##_DRMP_MULT, real(drmp));                              \
  t.fixed(&M::C##F##_CFR_MULT, real(cfr));                                \
  t.fixed(&M::C##F##_SG_MULT, real(sg));                                  \
  t.fixed(&M::C##F##_CCR_MULT, real(ccr));

// A family's constants of the four cuts (fixed) and its four factors (value only).
#define STRAVANE_FAMILY_CONSTANTS(F, c) \
  t.fixed(&M::LN_##F##_C, real(c));     \
  t.fixed(&M::HN_##F##_C, real(c));     \
  t.fixed(&M::L_##F##_C, real(c));      \
  t.fixed(&M::H_##F##_C, real(c));      \
  t.valueOnly(&M::F##_X1, real(1.0));   \
  t.valueOnly(&M::F##_X2, real(1.0));   \
  t.valueOnly(&M::F##_X3, real(1.0));   \
  t.valueOnly(&M::F##_X4, real(1.0));

// The fixed correlation constant of one quality for the four cuts.
#define STRAVANE_CORRELATION_CONSTANT(Q) \
  t.fixed(&M::LN_##Q##_C, real(1.0));    \
  t.fixed(&M::HN_##Q##_C, real(1.0));    \
  t.fixed(&M::L_##Q##_C, real(1.0));     \
  t.fixed(&M::H_##Q##_C, real(1.0));

// Four value-only factors of one quality, each 1.0. Sulfur writes its factors out by hand because
// it has a fifth, S_X5, which this macro does not cover.
#define STRAVANE_FACTORS(Q)           \
  t.valueOnly(&M::Q##_X1, real(1.0)); \
  t.valueOnly(&M::Q##_X2, real(1.0)); \
  t.valueOnly(&M::Q##_X3, real(1.0)); \
  t.valueOnly(&M::Q##_X4, real(1.0));

// Statements 146 to 1993 inclusive: 1993 − 145 = 1848, the capacity of the table below. Adding or
// removing an assignment shifts the position, and so the number, of every later statement, so this
// count has to follow the calls actually made.
constexpr std::size_t kStatements = 1993 - 145;

// An immediately invoked lambda lets the table be filled by ordinary sequential calls and still be
// a constant. The order of the calls is the statement order, so reordering lines renumbers
// statements.
constexpr auto kDefaults = [] {
  protocol::DefaultsTable<M, kStatements> t;
  // The one integer parameter value of the table. The feed and product mass rates that follow are
  // both fixed at 50.0.
  t.paramValue(&M::BENLUMPINDEX, 5);
  t.fixed(&M::FEED_MASS_RATE, real(50.0));
  t.fixed(&M::PROD_MASS_RATE, real(50.0));

  // Base case over the grid. BASE_DELUMP and BASE_TEMP are fixed first and
  // receive their values later; the cumulative curves get values only, and
  // BASE_DELUMP_CUM's elements are assigned as the elements themselves.
  t.fixAll(&M::BASE_DELUMP, kGrid);
  t.fixAll(&M::BASE_TEMP, kGrid);
  // fixedArray fixes each grid element and gives it its value from the base-case table in one
  // call; 53 is the number of values read from bc::kBaseSulfur.
  t.fixedArray(&M::BASE_SULFUR, kGrid, bc::kBaseSulfur, 53);
  // The cumulative curve receives values without being fixed, unlike BASE_SULFUR itself.
  t.values(&M::BASE_SULFUR_CUM, bc::kBaseSulfurCum, 53);
  t.fixedArray(&M::BASE_BN, kGrid, bc::kBaseBn, 53);
  t.values(&M::BASE_BN_CUM, bc::kBaseBnCum, 53);
  t.fixedArray(&M::BASE_SG, kGrid, bc::kBaseSg, 53);
  // Supplies the values for the elements fixed by fixAll above. It sits after BASE_SG and before
  // the cumulative delump curve, so moving it renumbers every following statement.
  t.values(&M::BASE_DELUMP, bc::kBaseDelump, 53);
  t.values(&M::BASE_DELUMP_CUM, bc::kBaseDelumpCum, 53, ElementTarget::Element);
  t.values(&M::BASE_TEMP, bc::kBaseTemp, 53);
  t.fixedArray(&M::BASE_AROM_SG, kGrid, bc::kBaseAromSg, 53);
  t.fixedArray(&M::BASE_NAPH_SG, kGrid, bc::kBaseNaphSg, 53);
  t.fixedArray(&M::BASE_OLE_SG, kGrid, bc::kBaseOleSg, 53);
  t.fixedArray(&M::BASE_AROM, kGrid, bc::kBaseArom, 53);
  t.fixedArray(&M::BASE_NAPH, kGrid, bc::kBaseNaph, 53);
  t.fixedArray(&M::BASE_OLEF, kGrid, bc::kBaseOlef, 53);
  t.fixedArray(&M::BASE_CCR, kGrid, bc::kBaseCcr, 53);
  t.fixedArray(&M::BASE_RON, kGrid, bc::kBaseRon, 53);
  t.fixedArray(&M::BASE_MON, kGrid, bc::kBaseMon, 53);
  t.fixedArray(&M::BASE_CI, kGrid, bc::kBaseCi, 53);
  t.fixedArray(&M::BASE_FPI, kGrid, bc::kBaseFpi, 53);
  t.fixedArray(&M::BASE_PPI, kGrid, bc::kBasePpi, 53);
  // Each range text matches its count: 35 kinetic lumps, 15 light-ends factors and, below, 4 C5
  // fractions.
  t.fixedArray(&M::KINETIC_LUMPS, PROTOCOL_RANGE_TEXT(1, 35), bc::kKineticLumps, 35);
  t.fixedArray(&M::LIGHT_ENDS_FACTORS, PROTOCOL_RANGE_TEXT(1, 15), bc::kLightEndsFactors, 15);
  // The scalar C5 fraction starts at zero, while C5_FRAC takes its four fixed values from the
  // base-case table.
  t.fixed(&M::C5_FRACTION_OF_NAPHTHA, real(0.0));
  t.fixedArray(&M::C5_FRAC, PROTOCOL_RANGE_TEXT(1, 4), bc::kC5Frac, 4);

  // Lump multiplier and lump biases.
  t.fixed(&M::LNTOHN_MULT, real(2.0));
  // All four lump biases are fixed at zero, beside a lump multiplier of 2.0.
  t.fixed(&M::G_RUMP_BIAS, real(0.0));
  t.fixed(&M::L_LUMP_BIAS, real(0.0));
  t.fixed(&M::H_LUMP_BIAS, real(0.0));
  t.fixed(&M::REC_LUMP_BIAS, real(0.0));

  // Operating data: the current values, then the base case (equal by default).
  t.fixed(&M::COKERFURNT, real(495.0));
  // Each of the seven COKER members has a BASE member with the same ending and the same number in
  // the block that follows. Editing only one side of a pair makes the two differ.
  t.fixed(&M::COKERFURNP, real(103.395));
  t.fixed(&M::COKERRECRATIO, real(1.13));
  t.fixed(&M::COKERFEEDSG, real(1.0501));
  t.fixed(&M::COKERFEEDSULFUR, real(3.35));
  t.fixed(&M::COKERFEEDCCR, real(26.8));
  t.fixed(&M::COKERFEEDNIT, real(800.0));
  t.fixed(&M::BASEFURNT, real(495.0));
  t.fixed(&M::BASEFURNP, real(103.395));
  t.fixed(&M::BASERECRATIO, real(1.13));
  t.fixed(&M::BASEFEEDSG, real(1.0501));
  t.fixed(&M::BASEFEEDSULFUR, real(3.35));
  t.fixed(&M::BASEFEEDCCR, real(26.8));
  t.fixed(&M::BASEFEEDNIT, real(800.0));

  // Sulfur: bias and multipliers per cut, then the recycle's, the constants and factors.
  //                  cut  bias drmt        drmp         cfr          sg          sul          ccr          base
  STRAVANE_SULFUR_ROW(LN_, 0.0, 0.00080555, -0.0000823,  -0.23882219, 1.08650985, -0.0145839,  -0.0049756,  0.17343423)
  STRAVANE_SULFUR_ROW(HN_, 0.0, 0.00192558, -0.00011257, -0.44774592, 1.02691588, -0.03032277, -0.00935302, 0.35790901)
  STRAVANE_SULFUR_ROW(L_,  0.0, 0.00353764, -0.00024682, -0.64475464, 1.0508009,  -0.04801329, -0.01442753, 0.56686428)
  STRAVANE_SULFUR_ROW(H_,  0.0, 0.00403012, 0.00014728,  0.94032373,  1.08667891, -0.06341466, -0.01701458, 0.74686397)
  t.fixed(&M::REC_SULFUR_BIAS, real(0.0));
  // Two single fixed scalars, a ratio of 1.0 and a yield fraction of 0.8, placed between the
  // recycle bias and the sulfur constants.
  t.fixed(&M::REC_TO_H_SULFUR_RATIO, real(1.0));
  t.fixed(&M::PROD_YIELD_FRACTION, real(0.8));
  // These four 1.0 constants are the same calls, in the same order, that
  // STRAVANE_CORRELATION_CONSTANT(SULF) would emit.
  t.fixed(&M::LN_SULF_C, real(1.0));
  t.fixed(&M::HN_SULF_C, real(1.0));
  t.fixed(&M::L_SULF_C, real(1.0));
  t.fixed(&M::H_SULF_C, real(1.0));
  // Five sulfur factors, one more than STRAVANE_FACTORS writes, so they are spelled out.
  t.valueOnly(&M::S_X1, real(1.0));
  t.valueOnly(&M::S_X2, real(1.0));
  t.valueOnly(&M::S_X3, real(1.0));
  t.valueOnly(&M::S_X4, real(1.0));
  t.valueOnly(&M::S_X5, real(1.0));

  // Nitrogen.
  //                    cut  bias drmt        drmp        cfr         sg          sul         nit         base
  STRAVANE_NITROGEN_ROW(LN_, 0.0, 0.0,        0.0,        0.0,        0.0,        0.0,        0.0,        0.00125)
  STRAVANE_NITROGEN_ROW(HN_, 0.0, 0.0,        0.0,        0.0,        0.0,        0.0,        0.0,        0.0025)
  STRAVANE_NITROGEN_ROW(L_,  0.0, 0.00001866, 0.00001632, -0.0137498, 0.16000063, 0.00037502, 0.00000019, 0.01374998)
  STRAVANE_NITROGEN_ROW(H_,  0.0, 0.000056,   0.00004353, 0.04125,    0.32,       0.0005,     0.00000027, 0.03125)
  t.fixed(&M::LN_NIT_C, real(1.0));
  // Written out, although STRAVANE_CORRELATION_CONSTANT(NIT) would emit identical calls in the
  // same order. In the rows above, LN_ and HN_ carry only a base multiplier (0.00125 and 0.0025),
  // with every other term zero.
  t.fixed(&M::HN_NIT_C, real(1.0));
  t.fixed(&M::L_NIT_C, real(1.0));
  t.fixed(&M::H_NIT_C, real(1.0));
  // Nitrogen's four factors, N_X1 to N_X4, each at 1.0.
  STRAVANE_FACTORS(N)

  // Specific gravity.
  //                   cut  bias drmt        drmp         cfr          sg          ccr
  STRAVANE_GRAVITY_ROW(LN_, 0.0, 0.0,        -0.0000058,  -0.02700238, 0.62399548, 0.0)
  STRAVANE_GRAVITY_ROW(HN_, 0.0, 0.0,        -0.0000058,  -0.03200028, 0.7439995,  0.0)
  STRAVANE_GRAVITY_ROW(L_,  0.0, 0.0,        -0.00000725, -0.03599999, 0.82399908, 0.0)
  STRAVANE_GRAVITY_ROW(H_,  0.0, 0.00046269, -0.00011606, -0.14700015, 0.85599974, 0.00018333)
  t.fixed(&M::LN_SG_C, real(0.0));
  // Gravity constants are fixed at 0.0, not the 1.0 that STRAVANE_CORRELATION_CONSTANT fixes, so
  // that macro cannot stand in here.
  t.fixed(&M::HN_SG_C, real(0.0));
  t.fixed(&M::L_SG_C, real(0.0));
  t.fixed(&M::H_SG_C, real(0.0));
  STRAVANE_FACTORS(SG)

  // Aromatics, naphthenes and olefins, by volume and by weight.
  //                  cut  family bias wt   drmt         drmp         cfr           sg             ccr
  STRAVANE_FAMILY_ROW(LN_, AROM,  0.0, 0.0, -0.00149254, -0.00043522, -1.79999999,  38.40000015,   -0.00166667)
  STRAVANE_FAMILY_ROW(HN_, AROM,  0.0, 0.0, 0.0,         -0.00145072, -8.00000884,  191.99999423,  0.0)
  STRAVANE_FAMILY_ROW(L_,  AROM,  0.0, 0.0, 0.0,         0.0,         0.0,          0.0,           0.0)
  STRAVANE_FAMILY_ROW(H_,  AROM,  0.0, 0.0, 0.0,         0.0,         0.0,          0.0,           0.0)
  STRAVANE_FAMILY_CONSTANTS(AROM, 0.0)
  STRAVANE_FAMILY_ROW(LN_, NAPH,  0.0, 0.0, 0.0,         -0.00116061, -5.60003399,  124.40024652,  0.0)
  STRAVANE_FAMILY_ROW(HN_, NAPH,  0.0, 0.0, -0.01492531, -0.00290145, -10.00001241, 203.99995684,  -0.01666679)
  STRAVANE_FAMILY_ROW(L_,  NAPH,  0.0, 0.0, 0.0,         0.0,         0.0,          0.0,           0.0)
  STRAVANE_FAMILY_ROW(H_,  NAPH,  0.0, 0.0, 0.0,         0.0,         0.0,          0.0,           0.0)
  STRAVANE_FAMILY_CONSTANTS(NAPH, 0.0)
  STRAVANE_FAMILY_ROW(LN_, OLEF,  0.0, 0.0, 0.0014925,   0.00101551,  5.19999637,   -112.80000277, 0.00166663)
  STRAVANE_FAMILY_ROW(HN_, OLEF,  0.0, 0.0, 0.01492531,  0.00290148,  12.99999039,  -276.00005246, 0.01666681)
  STRAVANE_FAMILY_ROW(L_,  OLEF,  0.0, 0.0, 0.0,         0.0,         0.0,          0.0,           0.0)
  STRAVANE_FAMILY_ROW(H_,  OLEF,  0.0, 0.0, 0.0,         0.0,         0.0,          0.0,           0.0)
  STRAVANE_FAMILY_CONSTANTS(OLEF, 0.0)

  // Cut points.
  t.fixed(&M::LN_CUT_PT, real(230.0));
  // The cut points are set in rising order: 230.0, 350.0, 650.0 and 820.0.
  t.fixed(&M::NAPHTHA_CUT_PT, real(350.0));
  t.fixed(&M::LCO_CUT_PT, real(650.0));
  t.fixed(&M::REC_CUT_PT, real(820.0));

  // Qualities of the cuts: computed ones with their start values, biases and
  // the paraffin factor fixed. The lumps L and H have no octane numbers of
  // their own, only the biases.
  t.computed(&M::LN_KW, real(11.2));
  // In this LN block, KW and VISC38 take real start values and the temperatures and ratios take
  // integers. All biases are fixed at 0.0 and NPAR_X at 0.5. LN's T10 start of 280 is the only T10
  // start that differs from its cut's T50 start.
  t.computed(&M::LN_VISC38, real(0.5));
  t.computed(&M::LN_T50_MEAS, integer(300));
  t.computed(&M::LN_T50_PRED, integer(300));
  t.fixed(&M::LN_T50_BIAS, real(0.0));
  t.computed(&M::LN_T10_MEAS, integer(280));
  t.computed(&M::LN_T10_PRED, integer(280));
  t.fixed(&M::LN_T10_BIAS, real(0.0));
  t.computed(&M::LN_CHRATIO, integer(6));
  // Measured and predicted octane numbers exist only for LN and HN, both starting at 80.
  t.computed(&M::LN_RON_MEAS, integer(80));
  t.computed(&M::LN_RON_PRED, integer(80));
  t.fixed(&M::LN_RON_BIAS, real(0.0));
  t.computed(&M::LN_MON_MEAS, integer(80));
  t.computed(&M::LN_MON_PRED, integer(80));
  t.fixed(&M::LN_MON_BIAS, real(0.0));
  t.fixed(&M::LN_CI_BIAS, real(0.0));
  t.fixed(&M::LN_FLASHPT_BIAS, real(0.0));
  t.fixed(&M::LN_POURPT_BIAS, real(0.0));
  // LN sets CCR_BIAS before NPAR_X, while the other three cuts set NPAR_X first. Because
  // statements are numbered by position, each block keeps its own order.
  t.fixed(&M::LN_CCR_BIAS, real(0.0));
  t.fixed(&M::LN_NPAR_X, real(0.5));

  // The HN block has the same members as LN, with KW starting at 11.5 and both temperature points
  // at 350.
  t.computed(&M::HN_KW, real(11.5));
  t.computed(&M::HN_VISC38, real(0.5));
  t.computed(&M::HN_T50_MEAS, integer(350));
  t.computed(&M::HN_T50_PRED, integer(350));
  t.fixed(&M::HN_T50_BIAS, real(0.0));
  t.computed(&M::HN_T10_MEAS, integer(350));
  t.computed(&M::HN_T10_PRED, integer(350));
  t.fixed(&M::HN_T10_BIAS, real(0.0));
  t.computed(&M::HN_CHRATIO, integer(6));
  t.computed(&M::HN_RON_MEAS, integer(80));
  t.computed(&M::HN_RON_PRED, integer(80));
  t.fixed(&M::HN_RON_BIAS, real(0.0));
  t.computed(&M::HN_MON_MEAS, integer(80));
  t.computed(&M::HN_MON_PRED, integer(80));
  t.fixed(&M::HN_MON_BIAS, real(0.0));
  t.fixed(&M::HN_CI_BIAS, real(0.0));
  t.fixed(&M::HN_FLASHPT_BIAS, real(0.0));
  t.fixed(&M::HN_POURPT_BIAS, real(0.0));
  t.fixed(&M::HN_NPAR_X, real(0.5));
  t.fixed(&M::HN_CCR_BIAS, real(0.0));

  // The L and H blocks start KW at 11.5, with both temperature points at 400 for L and 450 for H.
  t.computed(&M::L_KW, real(11.5));
  t.computed(&M::L_VISC38, real(0.5));
  t.computed(&M::L_T50_MEAS, integer(400));
  t.computed(&M::L_T50_PRED, integer(400));
  t.fixed(&M::L_T50_BIAS, real(0.0));
  t.computed(&M::L_T10_MEAS, integer(400));
  t.computed(&M::L_T10_PRED, integer(400));
  t.fixed(&M::L_T10_BIAS, real(0.0));
  t.computed(&M::L_CHRATIO, integer(6));
  t.fixed(&M::L_RON_BIAS, real(0.0));
  t.fixed(&M::L_MON_BIAS, real(0.0));
  t.fixed(&M::L_CI_BIAS, real(0.0));
  t.fixed(&M::L_FLASHPT_BIAS, real(0.0));
  t.fixed(&M::L_POURPT_BIAS, real(0.0));
  t.fixed(&M::L_NPAR_X, real(0.5));
  t.fixed(&M::L_CCR_BIAS, real(0.0));

  t.computed(&M::H_KW, real(11.5));
  t.computed(&M::H_VISC38, real(0.5));
  t.computed(&M::H_T50_MEAS, integer(450));
  t.computed(&M::H_T50_PRED, integer(450));
  t.fixed(&M::H_T50_BIAS, real(0.0));
  t.computed(&M::H_T10_MEAS, integer(450));
  t.computed(&M::H_T10_PRED, integer(450));
  t.fixed(&M::H_T10_BIAS, real(0.0));
  t.computed(&M::H_CHRATIO, integer(6));
  t.fixed(&M::H_RON_BIAS, real(0.0));
  t.fixed(&M::H_MON_BIAS, real(0.0));
  t.fixed(&M::H_CI_BIAS, real(0.0));
  t.fixed(&M::H_FLASHPT_BIAS, real(0.0));
  t.fixed(&M::H_POURPT_BIAS, real(0.0));
  t.fixed(&M::H_NPAR_X, real(0.5));
  t.fixed(&M::H_CCR_BIAS, real(0.0));

  // Calibration factors of the qualities (value only), then their correlation constants.
  STRAVANE_FACTORS(CCR)
  STRAVANE_FACTORS(RON)
  STRAVANE_FACTORS(MON)
  STRAVANE_FACTORS(CI)
  STRAVANE_FACTORS(FPI)
  STRAVANE_FACTORS(PPI)
  STRAVANE_CORRELATION_CONSTANT(CCR)
  STRAVANE_CORRELATION_CONSTANT(RON)
  STRAVANE_CORRELATION_CONSTANT(MON)
  STRAVANE_CORRELATION_CONSTANT(CI)
  STRAVANE_CORRELATION_CONSTANT(FP)
  STRAVANE_CORRELATION_CONSTANT(PT)

  // The recycle's 50 % point: predicted before measured.
  t.computed(&M::REC_T50_PRED, integer(500));
  // The recycle's temperature points start at 500, above the H cut's 450.
  t.computed(&M::REC_T50_MEAS, integer(500));
  t.fixed(&M::REC_T50_BIAS, real(0.0));

  // Benzene.
  t.fixed(&M::LN_BEN_BIAS, real(0.0));
  // Benzene has a bias of 0.0 and a multiplier of 1.0 for LN and HN only, first by volume, then by
  // weight.
  t.fixed(&M::LN_BEN_X, real(1.0));
  t.fixed(&M::HN_BEN_BIAS, real(0.0));
  t.fixed(&M::HN_BEN_X, real(1.0));
  t.fixed(&M::LN_BEN_WT_BIAS, real(0.0));
  t.fixed(&M::LN_BEN_WT_X, real(1.0));
  t.fixed(&M::HN_BEN_WT_BIAS, real(0.0));
  t.fixed(&M::HN_BEN_WT_X, real(1.0));

  // The filled statements become the constant value of kDefaults.
  return t.statements();
}();

#undef STRAVANE_SULFUR_ROW
#undef STRAVANE_NITROGEN_ROW
#undef STRAVANE_GRAVITY_ROW
#undef STRAVANE_FAMILY_ROW
#undef STRAVANE_FAMILY_CONSTANTS
#undef STRAVANE_CORRELATION_CONSTANT
#undef STRAVANE_FACTORS

}  // namespace

// Runs the table through protocol::executeAssignments against this model, passing a and b through
// unchanged. kDefaults is built once at compile time and the same object serves every call and
// every instance.
std::int32_t QX_STRAVANE::ExecuteAssignments(int a, int b) {
  return protocol::executeAssignments<M>(*this, a, b, kDefaults);
}
