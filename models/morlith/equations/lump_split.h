// The split of a curve over the grid among the four product lumps N, L, H and
// R at the cut points: the lumps' running sums and their steps per grid point.
// The mole split and the volume split are this template over their own curve,
// arrays and condition numbers.
#pragma once

#include <tuple>

#include "equations.h"

namespace morlith_split {

using namespace morlith_terms;
using namespace expr;

// How the first test of the N, L and H statements bounds BASE_TEMP(i) from
// above: strictly, so that a grid point exactly at a cut point goes to no lump
// of the two, or inclusively, so that it goes wholly to the lower one.
enum class UpperBound { Strict, Inclusive };

template <UpperBound Bound, class A, class B>
constexpr auto atMost(A a, B b) {
  if constexpr (Bound == UpperBound::Strict) return a < b;
  else return a <= b;
}

// A lump's running sum at point i: with all of the point, with the part of it
// below the cut point `cut`, with the part above it, or with none of it.
template <class Curve, class Sum>
constexpr auto whole(Curve curve, Sum sum) {
  return eq(sum[i] - (sum[i - 1] + curve[i]));
}
template <class Curve, class Sum, class Cut>
constexpr auto below(Curve curve, Sum sum, Cut cut) {
  return eq(sum[i] - (sum[i - 1] + (cut - BASE_TEMP[i - 1]) / (BASE_TEMP[i] - BASE_TEMP[i - 1]) * curve[i]));
}
template <class Curve, class Sum, class Cut>
constexpr auto above(Curve curve, Sum sum, Cut cut) {
  return eq(sum[i] - (sum[i - 1] + (BASE_TEMP[i] - cut) / (BASE_TEMP[i] - BASE_TEMP[i - 1]) * curve[i]));
}
template <class Sum>
constexpr auto none(Sum sum) {
  return eq(sum[i] - sum[i - 1]);
}

// A lump's part of point i: the step of its running sum.
template <class PerPoint, class Sum>
constexpr auto step(PerPoint perPoint, Sum sum) {
  return eq(perPoint[i] + (sum[i - 1] - sum[i]));
}

// A lump between the cut points `low` and `high` (L and H), with its three
// conditions numbered from `First`.
template <int First, UpperBound Bound, class Curve, class Sum, class Low, class High>
constexpr auto middle(Curve curve, Sum sum, Low low, High high) {
  return when<First>(atMost<Bound>(BASE_TEMP[i], high) && BASE_TEMP[i] > low,
                     when<First + 1>(BASE_TEMP[i - 1] < low, above(curve, sum, low), whole(curve, sum)),
                     when<First + 2>(BASE_TEMP[i] > high && BASE_TEMP[i - 1] < high, below(curve, sum, high),
                                     none(sum)));
}

// The nine statements of a split, one group each: point 1, which belongs
// wholly to N, then the points 2 to 53; the ten conditions numbered from
// `First`.
template <int First, UpperBound Bound, class Curve, class NSum, class NPer, class LSum, class LPer, class HSum,
          class HPer, class RSum, class RPer>
constexpr auto split(Curve curve, NSum nSum, NPer nPer, LSum lSum, LPer lPer, HSum hSum, HPer hPer, RSum rSum,
                     RPer rPer) {
  return std::make_tuple(
      eq(nSum[1] - curve[1]), eq(ident(lSum[1])), eq(ident(hSum[1])), eq(ident(rSum[1])),
      eq(nPer[1] - nSum[1]), eq(lPer[1] - lSum[1]), eq(hPer[1] - hSum[1]), eq(rPer[1] - rSum[1]),
      loop<2, 53>(seq(
          when<First>(atMost<Bound>(BASE_TEMP[i], NAPHTHA_CUT_PT), whole(curve, nSum),
                      when<First + 1>(BASE_TEMP[i - 1] < NAPHTHA_CUT_PT, below(curve, nSum, NAPHTHA_CUT_PT),
                                      none(nSum))),
          step(nPer, nSum),
          middle<First + 2, Bound>(curve, lSum, NAPHTHA_CUT_PT, LCO_CUT_PT),
          step(lPer, lSum),
          middle<First + 5, Bound>(curve, hSum, LCO_CUT_PT, HCO_CUT_PT),
          step(hPer, hSum),
          when<First + 8>(BASE_TEMP[i] > HCO_CUT_PT,
                          when<First + 9>(BASE_TEMP[i - 1] < HCO_CUT_PT, above(curve, rSum, HCO_CUT_PT),
                                          whole(curve, rSum)),
                          none(rSum)),
          step(rPer, rSum))));
}

// A list of the statements `before`, then those of the tuple `after`.
template <class Tuple, class... Before>
constexpr auto listWith(Tuple after, Before... before) {
  return std::apply([&](auto... rest) { return list(before..., rest...); }, after);
}

}  // namespace morlith_split
