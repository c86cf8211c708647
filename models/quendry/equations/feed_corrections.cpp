// Corrected feed properties: gravity, carbon residue, sulfur, the mid-boiling
// temperature and its characterisation factor.
#include "equations.h"

namespace {

using namespace quendry_terms;
using namespace expr;

constexpr auto kList = list(
    eq(API - (-131.5 + 141.5 / SG)),
    eq(SG_CALC + (SG_BIAS - SG)),
    eq(CCR_CALC + (CCR_BIAS - CCR_MEAS)),
    eq(S_CALC + (S_BIAS - S_CONTENT)),
    eq(PARAFFIN_S_CONTENT - S_CALC * NON_RING_S_FRAC),
    eq(T50R - (459.67 + T_WTOFF[5])),
    eq(T50_K_FACTOR - power(T50R, 1.0 / 3.0) / SG_CALC));

}  // namespace

PROTOCOL_FAMILY(QX_QUENDRY, feed_corrections, kList)
