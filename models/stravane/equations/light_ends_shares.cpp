// The light ends from the first two kinetic lumps, the C5 part of the naphtha
// lumps split into its four components, and each cut's shares of the totals:
// a measured content times the cut's mass or volume.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// Light end j of 2 to 15: lump 2 by its factor.
constexpr auto lightEnd(int j) { return equal(LIGHT_ENDS[j], KINETIC_LUMPS[2] * LIGHT_ENDS_FACTORS[j]); }

constexpr auto c5Component(int j) {
  return equal(C5_COMP[j], C5_FRACTION_OF_NAPHTHA * (KINETIC_LUMPS[3] + KINETIC_LUMPS[4]) * C5_FRAC[j]);
}

#define STRAVANE_SHARE_BY_MASS(cut, R, M) equal(cut##_##R##_PER_TOTAL, cut##_##M * cut##_LUMP_CALC)
#define STRAVANE_SHARE_BY_VOLUME(cut, R, M) equal(cut##_##R##_PER_TOTAL, cut##_##M * cut##_LUMP_VOLUME_CUM[53])

constexpr auto kList = list(
    // Lump 1 is light end 1 itself.
    equal(LIGHT_ENDS[1], KINETIC_LUMPS[1]),
    lightEnd(2), lightEnd(3), lightEnd(4), lightEnd(5), lightEnd(6), lightEnd(7), lightEnd(8), lightEnd(9),
    lightEnd(10), lightEnd(11), lightEnd(12), lightEnd(13), lightEnd(14), lightEnd(15),
    c5Component(1), c5Component(2), c5Component(3), c5Component(4),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_MASS, SULFUR, SULFUR_MEAS),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_MASS, NIT, NIT_MEAS),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_VOLUME, OLE, OLEF_MEAS),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_VOLUME, NAPH, NAPH_MEAS),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_VOLUME, AROM, AROM_MEAS),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_MASS, OLEWT, OLEF_WT_MEAS),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_MASS, NAPHWT, NAPH_WT_MEAS),
    STRAVANE_CUTS(STRAVANE_SHARE_BY_MASS, AROMWT, AROM_WT_MEAS));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, light_ends_shares, kList)
