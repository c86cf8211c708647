// Morlith's equations: 365 equations in 195 groups with 46 conditions
// (QX_If1 to QX_If47, no QX_If27), in fifteen families, one file each, in
// the order the four walks run them; and the members as terms of the
// equations.
#pragma once

#include "morlith.h"
#include "protocol/families.h"
#include "protocol/terms.h"

// Each family with the group, equation and condition it starts at (a family
// whose first condition skips a number starts at the number it skips); then
// one past the last of each.
#define MORLITH_FAMILIES(FAMILY, END)                            \
  FAMILY(base_cumulatives, 1, 1, 1)                              \
  FAMILY(product_lumps, 7, 15, 4)                                \
  FAMILY(delumping_curve, 11, 19, 4)                             \
  FAMILY(mass_split, 12, 26, 10)                                 \
  FAMILY(lump_masses, 21, 52, 20)                                \
  FAMILY(measured_correlations, 29, 60, 20)                      \
  /* property curves and molecular weight */                     \
  FAMILY(property_curves, 57, 88, 20)                            \
  FAMILY(twu_molecular_weight, 58, 124, 24)                      \
  /* mole, molar volume, cumulatives, predictions, volume */     \
  FAMILY(mole_split, 59, 157, 27)                                \
  FAMILY(molar_volumes, 69, 184, 38)                             \
  FAMILY(property_cumulatives, 79, 204, 38)                      \
  FAMILY(predicted_biases, 108, 260, 38)                         \
  FAMILY(volume_curve, 164, 316, 38)                             \
  FAMILY(volume_split, 168, 321, 38)                             \
  FAMILY(light_ends, 177, 347, 48)                               \
  /* one past the last */                                        \
  END(196, 366, 48)

PROTOCOL_DECLARE_FAMILIES(QX_MORLITH, MORLITH_FAMILIES)

namespace morlith_terms {
PROTOCOL_TERMS(QX_MORLITH, MORLITH_MEMBERS)

// L = R: the tree of the residual L - R, a subtraction over the two sides.
template <class L, class R>
constexpr auto equal(L left, R right) {
  return expr::eq(left - right);
}
}  // namespace morlith_terms
