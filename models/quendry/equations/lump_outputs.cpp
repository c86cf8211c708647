// The lump outputs: light lumps pass unscaled; heavy and residue lumps by the
// cut ratio and their own property ratios; the adjusted outputs less their biases.
#include "equations.h"

namespace {

using namespace quendry_terms;
using namespace expr;

// Adjusted lump outputs: the calculated value less its bias.
#define QUENDRY_ADJUSTED(R, L, d) , eq(ADJ_##L##_LMP + (ADJ_##L##_LMP_BIAS - ADJ_##L##_LMP_CALC))

constexpr auto kList = list(
    // Light lumps pass unscaled.
    eq(ADJ_C_LMP_CALC - FP_C_LMP),
    eq(ADJ_G_LMP_CALC - FP_G_LMP),
    eq(ADJ_GS_LMP_CALC - FP_GS_LMP),
    eq(ADJ_LP_LMP_CALC - FP_LP_LMP),
    eq(ADJ_LPS_LMP_CALC - FP_LPS_LMP),
    eq(ADJ_LN_LMP_CALC - FP_LN_LMP),
    eq(ADJ_LAA1_LMP_CALC - FP_LAA1_LMP),
    eq(ADJ_LAA2_LMP_CALC - FP_LAA2_LMP),
    eq(ADJ_LASA1_LMP_CALC - FP_LASA1_LMP),
    eq(ADJ_LDA1_LMP_CALC - FP_LDA1_LMP),
    // Heavy and residue lumps: the cut ratio and the lump's own property ratios.
    eq(ADJ_HP_LMP_CALC - product(FP_HP_LMP, HVY_RATIO, PAR_RATIO)),
    eq(ADJ_HPS_LMP_CALC - product(FP_HPS_LMP, HVY_RATIO, PAR_RATIO, S_RATIO)),
    eq(ADJ_HN_LMP_CALC - product(FP_HN_LMP, HVY_RATIO, NAP_RATIO)),
    eq(ADJ_HAA1_LMP_CALC - product(FP_HAA1_LMP, HVY_RATIO)),
    eq(ADJ_HAA2_LMP_CALC - product(FP_HAA2_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[16]))),
    eq(ADJ_HAA3_LMP_CALC - product(FP_HAA3_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[17]))),
    eq(ADJ_HASA1_LMP_CALC - product(FP_HASA1_LMP, HVY_RATIO, S_RATIO)),
    eq(ADJ_HASA2_LMP_CALC - product(FP_HASA2_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[19]), S_RATIO)),
    eq(ADJ_HASA3_LMP_CALC - product(FP_HASA3_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[20]), S_RATIO)),
    eq(ADJ_HDA2_LMP_CALC - product(FP_HDA2_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[21]))),
    eq(ADJ_HDA3_LMP_CALC - product(FP_HDA3_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[22]))),
    eq(ADJ_RP_LMP_CALC - product(FP_RP_LMP, RES_RATIO, PAR_RATIO)),
    eq(ADJ_RPS_LMP_CALC - product(FP_RPS_LMP, RES_RATIO, PAR_RATIO, S_RATIO)),
    eq(ADJ_RN_LMP_CALC - product(FP_RN_LMP, RES_RATIO, NAP_RATIO)),
    eq(ADJ_RAA1_LMP_CALC - product(FP_RAA1_LMP, RES_RATIO)),
    eq(ADJ_RAA2_LMP_CALC - product(FP_RAA2_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[27]))),
    eq(ADJ_RAA3_LMP_CALC - product(FP_RAA3_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[28]))),
    eq(ADJ_RAA4_LMP_CALC - product(FP_RAA4_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[29]))),
    eq(ADJ_RASA1_LMP_CALC - product(FP_RASA1_LMP, RES_RATIO, S_RATIO)),
    eq(ADJ_RASA2_LMP_CALC - product(FP_RASA2_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[31]), S_RATIO)),
    eq(ADJ_RASA3_LMP_CALC - product(FP_RASA3_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[32]), S_RATIO)),
    eq(ADJ_RASA4_LMP_CALC - product(FP_RASA4_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[33]), S_RATIO)),
    eq(ADJ_RDA3_LMP_CALC - product(FP_RDA3_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[34]))),
    eq(ADJ_RDA4_LMP_CALC - product(FP_RDA4_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[35])))
    // Adjusted outputs of all 34 lumps.
    QUENDRY_LUMPS(QUENDRY_ADJUSTED, _));

}  // namespace

PROTOCOL_FAMILY(QX_QUENDRY, lump_outputs, kList)
