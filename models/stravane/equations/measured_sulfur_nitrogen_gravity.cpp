// Measured sulfur, nitrogen and specific gravity of the cuts: correlations on
// the coker's operating data against the base case.
#include "correlations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// The differences of the operating data from the base case.
constexpr auto kFurnaceTemperature = COKERFURNT - BASEFURNT;
constexpr auto kFurnacePressure = COKERFURNP - BASEFURNP;
constexpr auto kRecycleRatio = COKERRECRATIO - BASERECRATIO;
constexpr auto kFeedGravity = COKERFEEDSG - BASEFEEDSG;
constexpr auto kFeedSulfur = COKERFEEDSULFUR - BASEFEEDSULFUR;
constexpr auto kFeedResidue = COKERFEEDCCR - BASEFEEDCCR;
constexpr auto kFeedNitrogen = COKERFEEDNIT - BASEFEEDNIT;

// Sulfur or nitrogen: the feed's content times the cut constant times a
// constant term plus six multipliers of differences; the sixth difference is
// the feed carbon residue for sulfur and the feed nitrogen for nitrogen.
template <class Measured, class Feed, class Constant, class Base, class Temperature, class Pressure,
          class Recycle, class FeedGravity, class FeedSulfur, class Sixth, class SixthDifference>
constexpr auto content(Measured measured, Feed feed, Constant constant, Base base, Temperature temperature,
                       Pressure pressure, Recycle recycle, FeedGravity feedGravity, FeedSulfur feedSulfur,
                       Sixth sixth, SixthDifference sixthDifference) {
  return equal(measured, feed * constant *
                             sum(base, temperature * kFurnaceTemperature, pressure * kFurnacePressure,
                                 recycle * kRecycleRatio, feedGravity * kFeedGravity, feedSulfur * kFeedSulfur,
                                 sixth * sixthDifference));
}

#define STRAVANE_SULFUR_MEASURED(cut)                                                                       \
  content(cut##_SULFUR_MEAS, COKERFEEDSULFUR, cut##_SULF_C, cut##_SUL_BASE_MULT, cut##_SUL_DRMT_MULT,       \
          cut##_SUL_DRMP_MULT, cut##_SUL_CFR_MULT, cut##_SUL_SG_MULT, cut##_SUL_SUL_MULT, cut##_SUL_CCR_MULT, \
          kFeedResidue)
#define STRAVANE_NITROGEN_MEASURED(cut)                                                                     \
  content(cut##_NIT_MEAS, COKERFEEDNIT, cut##_NIT_C, cut##_NIT_BASE_MULT, cut##_NIT_DRMT_MULT,              \
          cut##_NIT_DRMP_MULT, cut##_NIT_CFR_MULT, cut##_NIT_SG_MULT, cut##_NIT_SUL_MULT, cut##_NIT_NIT_MULT, \
          kFeedNitrogen)

constexpr auto kList = list(
    STRAVANE_SULFUR_MEASURED(LN),
    STRAVANE_SULFUR_MEASURED(HN),
    STRAVANE_SULFUR_MEASURED(L),
    STRAVANE_SULFUR_MEASURED(H),
    equal(REC_SULFUR_MEAS, H_SULFUR_MEAS * REC_TO_H_SULFUR_RATIO),
    STRAVANE_NITROGEN_MEASURED(LN),
    STRAVANE_NITROGEN_MEASURED(HN),
    STRAVANE_NITROGEN_MEASURED(L),
    STRAVANE_NITROGEN_MEASURED(H),
    STRAVANE_FROM_OPERATING_DATA(LN, SG, 0.6971),
    STRAVANE_FROM_OPERATING_DATA(HN, SG, 0.7861),
    STRAVANE_FROM_OPERATING_DATA(L, SG, 0.8654),
    STRAVANE_FROM_OPERATING_DATA(H, SG, 0.9465));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, measured_sulfur_nitrogen_gravity, kList)
