// Each lump's predicted sulfur, nitrogen, specific gravity and viscosities
// from the totals of its property cumulatives, and their biases against the
// measured values.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

// Sulfur and nitrogen: the mass-weighted mean over the lump. No guard against
// an empty lump: its prediction is then NaN.
template <class Pred, class Sum, class Total>
constexpr auto massMean(Pred pred, Sum sum, Total total) {
  return eq(pred - sum[53] / total);
}
// Specific gravity: the lump's mass over its sum of mass / SG.
template <class Pred, class Total, class Sum>
constexpr auto gravity(Pred pred, Total total, Sum sum) {
  return eq(pred - total / sum[53]);
}
// Viscosities: the sum weighted by volume fractions, which add up to 1.
template <class Pred, class Sum>
constexpr auto blend(Pred pred, Sum sum) {
  return eq(pred - sum[53]);
}
// bias = measured - predicted.
template <class Bias, class Pred, class Meas>
constexpr auto bias(Bias bias, Pred pred, Meas meas) {
  return eq(bias + (pred - meas));
}

// Per property the four predictions, then the four biases, lumps N, L, H, R.
constexpr auto kList = list(
    // Sulfur
    massMean(N_SULFUR_PRED, N_SULFUR_CUM, G_RUMP_CALC), massMean(L_SULFUR_PRED, L_SULFUR_CUM, L_LUMP_CALC),
    massMean(H_SULFUR_PRED, H_SULFUR_CUM, H_LUMP_CALC), massMean(R_SULFUR_PRED, R_SULFUR_CUM, R_LUMP_CALC),
    bias(N_SULFUR_BIAS, N_SULFUR_PRED, N_SULFUR_MEAS), bias(L_SULFUR_BIAS, L_SULFUR_PRED, L_SULFUR_MEAS),
    bias(H_SULFUR_BIAS, H_SULFUR_PRED, H_SULFUR_MEAS), bias(R_SULFUR_BIAS, R_SULFUR_PRED, R_SULFUR_MEAS),
    // Nitrogen
    massMean(N_NIT_PRED, N_NIT_CUM, G_RUMP_CALC), massMean(L_NIT_PRED, L_NIT_CUM, L_LUMP_CALC),
    massMean(H_NIT_PRED, H_NIT_CUM, H_LUMP_CALC), massMean(R_NIT_PRED, R_NIT_CUM, R_LUMP_CALC),
    bias(N_NIT_BIAS, N_NIT_PRED, N_NIT_MEAS), bias(L_NIT_BIAS, L_NIT_PRED, L_NIT_MEAS),
    bias(H_NIT_BIAS, H_NIT_PRED, H_NIT_MEAS), bias(R_NIT_BIAS, R_NIT_PRED, R_NIT_MEAS),
    // Specific gravity
    gravity(N_SG_PRED, G_RUMP_CALC, N_INVSG_CUM), gravity(L_SG_PRED, L_LUMP_CALC, L_INVSG_CUM),
    gravity(H_SG_PRED, H_LUMP_CALC, H_INVSG_CUM), gravity(R_SG_PRED, R_LUMP_CALC, R_INVSG_CUM),
    bias(N_SG_BIAS, N_SG_PRED, N_SG_MEAS), bias(L_SG_BIAS, L_SG_PRED, L_SG_MEAS),
    bias(H_SG_BIAS, H_SG_PRED, H_SG_MEAS), bias(R_SG_BIAS, R_SG_PRED, R_SG_MEAS),
    // Viscosity at 38
    blend(N_VISC38_PRED, N_VBI38_CUM), blend(L_VISC38_PRED, L_VBI38_CUM),
    blend(H_VISC38_PRED, H_VBI38_CUM), blend(R_VISC38_PRED, R_VBI38_CUM),
    bias(N_VISC38_BIAS, N_VISC38_PRED, N_VISC38_MEAS), bias(L_VISC38_BIAS, L_VISC38_PRED, L_VISC38_MEAS),
    bias(H_VISC38_BIAS, H_VISC38_PRED, H_VISC38_MEAS), bias(R_VISC38_BIAS, R_VISC38_PRED, R_VISC38_MEAS),
    // Viscosity at 50
    blend(N_VISC50_PRED, N_VBI50_CUM), blend(L_VISC50_PRED, L_VBI50_CUM),
    blend(H_VISC50_PRED, H_VBI50_CUM), blend(R_VISC50_PRED, R_VBI50_CUM),
    bias(N_VISC50_BIAS, N_VISC50_PRED, N_VISC50_MEAS), bias(L_VISC50_BIAS, L_VISC50_PRED, L_VISC50_MEAS),
    bias(H_VISC50_BIAS, H_VISC50_PRED, H_VISC50_MEAS), bias(R_VISC50_BIAS, R_VISC50_PRED, R_VISC50_MEAS),
    // Viscosity at 60
    blend(N_VISC60_PRED, N_VBI60_CUM), blend(L_VISC60_PRED, L_VBI60_CUM),
    blend(H_VISC60_PRED, H_VBI60_CUM), blend(R_VISC60_PRED, R_VBI60_CUM),
    bias(N_VISC60_BIAS, N_VISC60_PRED, N_VISC60_MEAS), bias(L_VISC60_BIAS, L_VISC60_PRED, L_VISC60_MEAS),
    bias(H_VISC60_BIAS, H_VISC60_PRED, H_VISC60_MEAS), bias(R_VISC60_BIAS, R_VISC60_PRED, R_VISC60_MEAS),
    // Viscosity at 100
    blend(N_VISC100_PRED, N_VBI100_CUM), blend(L_VISC100_PRED, L_VBI100_CUM),
    blend(H_VISC100_PRED, H_VBI100_CUM), blend(R_VISC100_PRED, R_VBI100_CUM),
    bias(N_VISC100_BIAS, N_VISC100_PRED, N_VISC100_MEAS), bias(L_VISC100_BIAS, L_VISC100_PRED, L_VISC100_MEAS),
    bias(H_VISC100_BIAS, H_VISC100_PRED, H_VISC100_MEAS), bias(R_VISC100_BIAS, R_VISC100_PRED, R_VISC100_MEAS));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, predicted_biases, kList)
