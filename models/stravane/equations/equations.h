// Stravane's equations, in families, one file each, in the order JacPattern
// emits them, and the members as terms of the equations. The model computes
// nothing itself: its SetUpEquations and JacPattern walk these lists, and the
// host evaluates the trees that JacPattern records.
#pragma once

#include "protocol/families.h"
#include "protocol/terms.h"
#include "stravane.h"

// The model's fifteen families with the group, equation and condition each
// starts at; then one past the last of each.
#define STRAVANE_FAMILIES(FAMILY, END)                             \
  FAMILY(base_sums, 1, 1, 1)                                       \
  FAMILY(product_lumps, 10, 24, 4)                                 \
  FAMILY(mass_split, 16, 36, 10)                                   \
  FAMILY(measured_sulfur_nitrogen_gravity, 37, 79, 23)             \
  FAMILY(sulfur_nitrogen_gravity_residue_curves, 50, 92, 23)       \
  FAMILY(sulfur_nitrogen_gravity_residue_predictions, 70, 153, 28) \
  FAMILY(volume_split, 101, 185, 29)                               \
  FAMILY(measured_aromatics_naphthenes_olefins, 116, 223, 42)      \
  FAMILY(composition_quality_curves, 128, 235, 42)                 \
  FAMILY(cut_cumulatives_boiling_points, 129, 280, 46)             \
  FAMILY(composition_quality_predictions, 183, 404, 64)            \
  FAMILY(distillation_gravity_viscosity_weight, 251, 472, 64)      \
  FAMILY(flash_pour_cetane_octane, 289, 510, 64)                   \
  FAMILY(residue_benzene, 337, 558, 64)                            \
  FAMILY(light_ends_shares, 353, 582, 72)                          \
  END(404, 633, 72)

PROTOCOL_DECLARE_FAMILIES(QX_STRAVANE, STRAVANE_FAMILIES)

namespace stravane_terms {
PROTOCOL_TERMS(QX_STRAVANE, STRAVANE_MEMBERS)

// The benzene grid point: an element index read from the parameter each time
// a tree names it; the arrays it subscripts run over the grid, 1 to 53.
[[maybe_unused]] inline constexpr expr::ParamIndex<&QX_STRAVANE::BENLUMPINDEX, 1, 53> BENLUMPINDEX{};

// L = R: the tree of the residual L - R, a subtraction over the two sides.
template <class L, class R>
constexpr auto equal(L left, R right) {
  return expr::eq(left - right);
}

// A bias: the measured value less the predicted one, as bias + (predicted - measured) = 0.
template <class Bias, class Predicted, class Measured>
constexpr auto bias(Bias b, Predicted predicted, Measured measured) {
  return expr::eq(b + (predicted - measured));
}

// A cut's average of a curve over the grid: its running sum at the last
// point over the cut's amount (its mass or its volume).
template <class Predicted, class Sum, class Amount>
constexpr auto average(Predicted predicted, Sum sum, Amount amount) {
  return equal(predicted, sum[53] / amount);
}
}  // namespace stravane_terms

// One row of a family per cut: M(cut, ...) for LN, HN, L and H in that order.
#define STRAVANE_CUTS(M, ...)                                                                               \
  M(LN __VA_OPT__(, ) __VA_ARGS__), M(HN __VA_OPT__(, ) __VA_ARGS__), M(L __VA_OPT__(, ) __VA_ARGS__), \
      M(H __VA_OPT__(, ) __VA_ARGS__)

// The bias of a cut's property P: {cut}_P_BIAS against {cut}_P_PRED and {cut}_P_MEAS.
#define STRAVANE_BIAS(cut, P) bias(cut##_##P##_BIAS, cut##_##P##_PRED, cut##_##P##_MEAS)
