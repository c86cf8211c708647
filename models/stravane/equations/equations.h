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

// The families built so far: the table above up to the boiling points.
#define STRAVANE_BUILT_FAMILIES(FAMILY, END)                       \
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
  END(183, 404, 64)

PROTOCOL_DECLARE_FAMILIES(QX_STRAVANE, STRAVANE_BUILT_FAMILIES)

// Every start and the end of the built run are starts of the whole table.
namespace stravane_family_table {
inline constexpr ::protocol::Start kStarts[] = {STRAVANE_FAMILIES(PROTOCOL_FAMILY_START, PROTOCOL_FAMILY_END)};
constexpr bool startsAFamily(::protocol::Start s) {
  for (const auto& t : kStarts)
    if (t.groups == s.groups && t.equations == s.equations && t.conditions == s.conditions) return true;
  return false;
}
constexpr bool builtRunOfTheTable() {
  for (const auto& s : ::protocol::FamiliesOf<QX_STRAVANE>::starts)
    if (!startsAFamily(s)) return false;
  return true;
}
static_assert(builtRunOfTheTable(), "the built families start where the model's table says");
}  // namespace stravane_family_table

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
