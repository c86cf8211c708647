// Stravane's equations, in families, one file each, in the order JacPattern
// emits them, and the members as terms of the equations. The model computes
// nothing itself: its SetUpEquations and JacPattern walk these lists, and the
// host evaluates the trees that JacPattern records.
#pragma once

#include "protocol/families.h"
#include "protocol/terms.h"
#include "stravane.h"

// Each family with the group, equation and condition it starts at; then one
// past the last of each.
#define STRAVANE_FAMILIES(FAMILY, END)                \
  FAMILY(base_sums, 1, 1, 1)                          \
  FAMILY(product_lumps, 10, 24, 4)                    \
  FAMILY(mass_split, 16, 36, 10)                      \
  FAMILY(measured_sulfur_nitrogen_gravity, 37, 79, 23) \
  END(50, 92, 23)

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
}  // namespace stravane_terms
