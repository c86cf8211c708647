// Measured values of a cut from the coker's operating data against the base
// case: an intercept, the cut's constant, and five multipliers, each times the
// difference of a current operating value from its base-case value (furnace
// temperature and pressure, recycle ratio, feed gravity, feed carbon residue).
// The measured gravity and the measured aromatics, naphthenes and olefins of
// the cuts have this shape.
#pragma once

#include "equations.h"

namespace stravane_correlations {

using namespace stravane_terms;
using namespace expr;

// measured = intercept + (constant + t + ((p + r) + (g + c))), each of t, p,
// r, g, c a multiplier times its difference.
template <class Measured, class Constant, class Temperature, class Pressure, class Recycle, class FeedGravity,
          class FeedResidue>
constexpr auto fromOperatingData(Measured measured, double intercept, Constant constant, Temperature temperature,
                                 Pressure pressure, Recycle recycle, FeedGravity feedGravity,
                                 FeedResidue feedResidue) {
  return equal(measured, intercept + sum(constant, temperature * (COKERFURNT - BASEFURNT),
                                         pressure * (COKERFURNP - BASEFURNP), recycle * (COKERRECRATIO - BASERECRATIO),
                                         feedGravity * (COKERFEEDSG - BASEFEEDSG),
                                         feedResidue * (COKERFEEDCCR - BASEFEEDCCR)));
}

}  // namespace stravane_correlations

// The correlation of {cut}_{property}_MEAS over its own constant and multipliers.
#define STRAVANE_FROM_OPERATING_DATA(cut, property, intercept)                                            \
  ::stravane_correlations::fromOperatingData(cut##_##property##_MEAS, intercept, cut##_##property##_C,    \
                                             cut##_##property##_DRMT_MULT, cut##_##property##_DRMP_MULT, \
                                             cut##_##property##_CFR_MULT, cut##_##property##_SG_MULT,    \
                                             cut##_##property##_CCR_MULT)
