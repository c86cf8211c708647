// Each cut's running sums of the composition and quality curves over the
// grid (the contents by volume and the quality indices weighed by the cut's
// volume, the contents by weight by its mass), and the walks that find each
// cut's 50 % and 10 % boiling points along its cumulative volume.
#include "curves.h"

namespace {

using namespace stravane_terms;
using namespace stravane_curves;
using namespace expr;

// A cut's boiling point at the level q (0.5 or 0.1) of its volume, walked
// upwards over the grid: the grid temperature while the cut's normalised
// cumulative volume is at or below q; the interpolation at the first point
// beyond q; the element before from there on. Element 53 holds the point.
//
// The last factor of the interpolation, q - Cum(i-1), takes the cumulative as
// a share of the whole product's volume, not of the cut's; the conditions and
// the denominator take it normalised.
template <class Walk, class Cum>
constexpr auto boilingPoint(Walk walk, Cum cum, double q) {
  return when(cum[i] / cum[53] <= q, equal(walk[i], BASE_TEMP[i]),
              when(cum[i - 1] / cum[53] <= q,
                   equal(walk[i], BASE_TEMP[i - 1] + (BASE_TEMP[i] - BASE_TEMP[i - 1]) /
                                                         (cum[i] / cum[53] - cum[i - 1] / cum[53]) *
                                                         (q - cum[i - 1])),
                   equal(walk[i], walk[i - 1])));
}

// The running sums of the cuts LN, HN, L and H, per row: the sum's name, the
// curve summed, the cut's amount it is weighed with.
#define STRAVANE_CUT_SUMS(ROW)                 \
  ROW(AROM_CUM, DELUMPAROM, LUMP_VOLUME)       \
  ROW(NAPH_CUM, DELUMPNAPH, LUMP_VOLUME)       \
  ROW(OLEF_CUM, DELUMPOLEF, LUMP_VOLUME)       \
  ROW(AROM_CUMWT, DELUMPAROMWT, LUMP_NONCUM)   \
  ROW(NAPH_CUMWT, DELUMPNAPHWT, LUMP_NONCUM)   \
  ROW(OLEF_CUMWT, DELUMPOLEFWT, LUMP_NONCUM)   \
  ROW(RON_CUM, DELUMPRON, LUMP_VOLUME)         \
  ROW(MON_CUM, DELUMPMON, LUMP_VOLUME)         \
  ROW(CI_CUM, DELUMPCI, LUMP_VOLUME)           \
  ROW(FPI_CUM, DELUMPFPI, LUMP_VOLUME)         \
  ROW(PPI_CUM, DELUMPPPI, LUMP_VOLUME)

#define STRAVANE_AT_FIRST(sum, curve, weight)                                                    \
  cumulativeAtFirst(LN_##sum, curve, LN_##weight), cumulativeAtFirst(HN_##sum, curve, HN_##weight), \
      cumulativeAtFirst(L_##sum, curve, L_##weight), cumulativeAtFirst(H_##sum, curve, H_##weight),
#define STRAVANE_AT_POINT(sum, curve, weight)                                      \
  cumulative(LN_##sum, curve, LN_##weight), cumulative(HN_##sum, curve, HN_##weight), \
      cumulative(L_##sum, curve, L_##weight), cumulative(H_##sum, curve, H_##weight),

constexpr auto kList = list(
    STRAVANE_CUT_SUMS(STRAVANE_AT_FIRST)
    // The walks start at the first grid temperature.
    equal(LN_TBP50_CUM[1], BASE_TEMP[1]),
    equal(HN_TBP50_CUM[1], BASE_TEMP[1]),
    equal(L_TBP50_CUM[1], BASE_TEMP[1]),
    equal(H_TBP50_CUM[1], BASE_TEMP[1]),
    equal(REC_TBP50_CUM[1], BASE_TEMP[1]),
    equal(LN_TBP10_CUM[1], BASE_TEMP[1]),
    equal(HN_TBP10_CUM[1], BASE_TEMP[1]),
    equal(L_TBP10_CUM[1], BASE_TEMP[1]),
    equal(H_TBP10_CUM[1], BASE_TEMP[1]),
    loop<2, 53>(seq(STRAVANE_CUT_SUMS(STRAVANE_AT_POINT)
                    boilingPoint(LN_TBP50_CUM, LN_LUMP_VOLUME_CUM, 0.5),
                    boilingPoint(HN_TBP50_CUM, HN_LUMP_VOLUME_CUM, 0.5),
                    boilingPoint(L_TBP50_CUM, L_LUMP_VOLUME_CUM, 0.5),
                    boilingPoint(H_TBP50_CUM, H_LUMP_VOLUME_CUM, 0.5),
                    boilingPoint(REC_TBP50_CUM, REC_LUMP_VOLUME_CUM, 0.5),
                    boilingPoint(LN_TBP10_CUM, LN_LUMP_VOLUME_CUM, 0.1),
                    boilingPoint(HN_TBP10_CUM, HN_LUMP_VOLUME_CUM, 0.1),
                    boilingPoint(L_TBP10_CUM, L_LUMP_VOLUME_CUM, 0.1),
                    boilingPoint(H_TBP10_CUM, H_LUMP_VOLUME_CUM, 0.1))));

#undef STRAVANE_CUT_SUMS
#undef STRAVANE_AT_FIRST
#undef STRAVANE_AT_POINT

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, cut_cumulatives_boiling_points, kList)
