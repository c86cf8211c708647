// Predicted sulfur, carbon residue, nitrogen and specific gravity of the cuts
// from their running sums at the last grid point, the biases of sulfur,
// nitrogen and gravity against the measured values, and the measured sulfur
// of H and REC together.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// The mean by mass: the cut's sum at point 53 over its mass.
template <class Predicted, class Sum, class Mass>
constexpr auto byMass(Predicted predicted, Sum sum, Mass mass) {
  return equal(predicted, sum[53] / mass);
}
// The gravity of the blend: the cut's mass over its sum of mass over gravity.
template <class Predicted, class Mass, class InverseSum>
constexpr auto gravity(Predicted predicted, Mass mass, InverseSum inverseSum) {
  return equal(predicted, mass / inverseSum[53]);
}
// bias + (predicted - measured) = 0.
template <class Bias, class Predicted, class Measured>
constexpr auto bias(Bias b, Predicted predicted, Measured measured) {
  return eq(b + (predicted - measured));
}

// A cut's mass is its running mass at point 53 for LN and HN, but its
// computed total for L and H (the same value once the mass split holds).
#define STRAVANE_BY_MASS(property)                                     \
  byMass(LN_##property##_PRED, LN_##property##_CUM, LN_LUMP_CUM[53]), \
      byMass(HN_##property##_PRED, HN_##property##_CUM, HN_LUMP_CUM[53]), \
      byMass(L_##property##_PRED, L_##property##_CUM, L_LUMP_CALC),   \
      byMass(H_##property##_PRED, H_##property##_CUM, H_LUMP_CALC)
#define STRAVANE_BIASES(property)                                                    \
  bias(LN_##property##_BIAS, LN_##property##_PRED, LN_##property##_MEAS),           \
      bias(HN_##property##_BIAS, HN_##property##_PRED, HN_##property##_MEAS),       \
      bias(L_##property##_BIAS, L_##property##_PRED, L_##property##_MEAS),          \
      bias(H_##property##_BIAS, H_##property##_PRED, H_##property##_MEAS)

constexpr auto kList = list(
    STRAVANE_BY_MASS(SULFUR),
    STRAVANE_BY_MASS(CCR),
    // REC's sulfur while REC has mass; otherwise H's. The test compares with
    // the integer 0 (QX_If28).
    when(REC_LUMP_CALC > 0, byMass(REC_SULFUR_PRED, REC_SULFUR_CUM, REC_LUMP_CALC),
         equal(REC_SULFUR_PRED, H_SULFUR_PRED)),
    STRAVANE_BIASES(SULFUR),
    bias(REC_SULFUR_BIAS, REC_SULFUR_PRED, REC_SULFUR_MEAS),
    equal(TOTAL_H_SULFUR_MEAS, (H_SULFUR_MEAS * H_LUMP_CUM[53] + REC_SULFUR_MEAS * REC_LUMP_CUM[53]) /
                                   (H_LUMP_CUM[53] + REC_LUMP_CUM[53])),
    STRAVANE_BY_MASS(NIT),
    STRAVANE_BIASES(NIT),
    gravity(LN_SG_PRED, LN_LUMP_CUM[53], LN_INVSG_CUM),
    gravity(HN_SG_PRED, HN_LUMP_CUM[53], HN_INVSG_CUM),
    gravity(L_SG_PRED, L_LUMP_CALC, L_INVSG_CUM),
    gravity(H_SG_PRED, H_LUMP_CALC, H_INVSG_CUM),
    STRAVANE_BIASES(SG));

#undef STRAVANE_BY_MASS
#undef STRAVANE_BIASES

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, sulfur_nitrogen_gravity_residue_predictions, kList)
