// Predicted sulfur, carbon residue, nitrogen and specific gravity of the cuts
// from their running sums at the last grid point, the biases of sulfur,
// nitrogen and gravity against the measured values, and the measured sulfur
// of H and REC together.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// The gravity of the blend: the cut's mass over its sum of mass over gravity.
template <class Predicted, class Mass, class InverseSum>
constexpr auto gravity(Predicted predicted, Mass mass, InverseSum inverseSum) {
  return equal(predicted, mass / inverseSum[53]);
}

// A cut's mass is its running mass at point 53 for LN and HN, but its
// computed total for L and H (the same value once the mass split holds).
#define STRAVANE_BY_MASS(property)                                      \
  average(LN_##property##_PRED, LN_##property##_CUM, LN_LUMP_CUM[53]), \
      average(HN_##property##_PRED, HN_##property##_CUM, HN_LUMP_CUM[53]), \
      average(L_##property##_PRED, L_##property##_CUM, L_LUMP_CALC),   \
      average(H_##property##_PRED, H_##property##_CUM, H_LUMP_CALC)

constexpr auto kList = list(
    STRAVANE_BY_MASS(SULFUR),
    STRAVANE_BY_MASS(CCR),
    // REC's sulfur while REC has mass; otherwise H's. The test compares with
    // the integer 0 (QX_If28).
    when(REC_LUMP_CALC > 0, average(REC_SULFUR_PRED, REC_SULFUR_CUM, REC_LUMP_CALC),
         equal(REC_SULFUR_PRED, H_SULFUR_PRED)),
    STRAVANE_CUTS(STRAVANE_BIAS, SULFUR),
    bias(REC_SULFUR_BIAS, REC_SULFUR_PRED, REC_SULFUR_MEAS),
    equal(TOTAL_H_SULFUR_MEAS, (H_SULFUR_MEAS * H_LUMP_CUM[53] + REC_SULFUR_MEAS * REC_LUMP_CUM[53]) /
                                   (H_LUMP_CUM[53] + REC_LUMP_CUM[53])),
    STRAVANE_BY_MASS(NIT),
    STRAVANE_CUTS(STRAVANE_BIAS, NIT),
    gravity(LN_SG_PRED, LN_LUMP_CUM[53], LN_INVSG_CUM),
    gravity(HN_SG_PRED, HN_LUMP_CUM[53], HN_INVSG_CUM),
    gravity(L_SG_PRED, L_LUMP_CALC, L_INVSG_CUM),
    gravity(H_SG_PRED, H_LUMP_CALC, H_INVSG_CUM),
    STRAVANE_CUTS(STRAVANE_BIAS, SG));

#undef STRAVANE_BY_MASS

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, sulfur_nitrogen_gravity_residue_predictions, kList)
