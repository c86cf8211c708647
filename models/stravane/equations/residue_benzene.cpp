// Each cut's measured carbon residue from its carbon-to-hydrogen ratio in
// three ranges of the atomic ratio H/C = 11.9147 / CHRATIO (0 from 1.71 up,
// 100 below 0.5, a straight line between), and its bias; the benzene of the
// naphtha cuts by volume and by weight, taken as the aromatics of the grid
// point BENLUMPINDEX, and its biases.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// 148.7 - 86.96 H/C, with 86.96 * 11.9147 = 1036.102312 over the ratio.
template <class Measured, class Constant, class Ratio>
constexpr auto carbonResidue(Measured ccr, Constant constant, Ratio ratio) {
  return when(11.9147 / ratio >= 1.71, eq(ident(ccr)),
              when(11.9147 / ratio < 0.5, eq(-100.0 + ccr), equal(ccr, constant * (148.7 - 1036.102312 / ratio))));
}

// The aromatics of grid point BENLUMPINDEX times its amount in the cut, over
// the cut's whole amount, times the cut's factor.
template <class Measured, class Factor, class Aromatics, class PerPoint, class Cumulative>
constexpr auto benzene(Measured ben, Factor factor, Aromatics arom, PerPoint perPoint, Cumulative cumulative) {
  return equal(ben, factor * arom[BENLUMPINDEX] * perPoint[BENLUMPINDEX] / cumulative[53]);
}

#define STRAVANE_CARBON_RESIDUE(cut) \
  carbonResidue(cut##_CCR_MEAS, cut##_CCR_C, cut##_CHRATIO), STRAVANE_BIAS(cut, CCR)
#define STRAVANE_BENZENE(cut) \
  benzene(cut##_BEN_MEAS, cut##_BEN_X, DELUMPAROM, cut##_LUMP_VOLUME, cut##_LUMP_VOLUME_CUM), STRAVANE_BIAS(cut, BEN)
#define STRAVANE_BENZENE_WT(cut)                                                                          \
  benzene(cut##_BEN_WT_MEAS, cut##_BEN_WT_X, DELUMPAROMWT, cut##_LUMP_NONCUM, cut##_LUMP_CUM),             \
      STRAVANE_BIAS(cut, BEN_WT)

constexpr auto kList = list(STRAVANE_CUTS(STRAVANE_CARBON_RESIDUE), STRAVANE_BENZENE(LN), STRAVANE_BENZENE(HN),
                            STRAVANE_BENZENE_WT(LN), STRAVANE_BENZENE_WT(HN));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, residue_benzene, kList)
