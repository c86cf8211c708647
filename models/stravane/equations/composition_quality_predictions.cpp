// Each cut's predicted composition and quality indices: the cut's weighted
// average of the delumped curves over the grid, by volume (contents by volume,
// octane numbers, cetane, flash-point and pour-point indices) or by mass
// (contents by weight); and the biases of the six contents against their
// measured values.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

#define STRAVANE_BY_VOLUME(cut, P) average(cut##_##P##_PRED, cut##_##P##_CUM, cut##_LUMP_VOLUME_CUM[53])
#define STRAVANE_BY_WEIGHT(cut, P) average(cut##_##P##_WT_PRED, cut##_##P##_CUMWT, cut##_LUMP_CUM[53])
#define STRAVANE_WEIGHT_BIAS(cut, P) bias(cut##_##P##_WT_BIAS, cut##_##P##_WT_PRED, cut##_##P##_WT_MEAS)

constexpr auto kList = list(
    // Contents by volume and their biases.
    STRAVANE_CUTS(STRAVANE_BY_VOLUME, AROM), STRAVANE_CUTS(STRAVANE_BIAS, AROM),
    STRAVANE_CUTS(STRAVANE_BY_VOLUME, NAPH), STRAVANE_CUTS(STRAVANE_BIAS, NAPH),
    STRAVANE_CUTS(STRAVANE_BY_VOLUME, OLEF), STRAVANE_CUTS(STRAVANE_BIAS, OLEF),
    // Contents by weight and their biases.
    STRAVANE_CUTS(STRAVANE_BY_WEIGHT, AROM), STRAVANE_CUTS(STRAVANE_WEIGHT_BIAS, AROM),
    STRAVANE_CUTS(STRAVANE_BY_WEIGHT, NAPH), STRAVANE_CUTS(STRAVANE_WEIGHT_BIAS, NAPH),
    STRAVANE_CUTS(STRAVANE_BY_WEIGHT, OLEF), STRAVANE_CUTS(STRAVANE_WEIGHT_BIAS, OLEF),
    // Quality indices, by volume.
    STRAVANE_CUTS(STRAVANE_BY_VOLUME, RON), STRAVANE_CUTS(STRAVANE_BY_VOLUME, MON),
    STRAVANE_CUTS(STRAVANE_BY_VOLUME, CI), STRAVANE_CUTS(STRAVANE_BY_VOLUME, FPI),
    STRAVANE_CUTS(STRAVANE_BY_VOLUME, PPI));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, composition_quality_predictions, kList)
