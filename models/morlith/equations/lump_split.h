// The split of a curve over the grid among the four product lumps N, L, H and
// R at the cut points: the lumps' running sums and their steps per grid point.
// The mole split and the volume split are this template over their own curve,
// arrays and condition numbers.
#pragma once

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

template <class N, class L, class H, class R>
struct Lumps {
  N n;
  L l;
  H h;
  R r;
};
template <class N, class L, class H, class R>
constexpr auto lumps(N n, L l, H h, R r) {
  return Lumps<N, L, H, R>{n, l, h, r};
}

// A split as a family's list: the statements `before`, one group each, then
// the nine of the split, one group each: point 1, which belongs wholly to N,
// then the points 2 to 53; the ten conditions numbered from `First`.
template <int First, UpperBound Bound, class Curve, class Sums, class PerPoints, class... Before>
constexpr auto splitList(Curve curve, Sums sum, PerPoints per, Before... before) {
  return list(
      before..., eq(sum.n[1] - curve[1]), eq(ident(sum.l[1])), eq(ident(sum.h[1])), eq(ident(sum.r[1])),
      eq(per.n[1] - sum.n[1]), eq(per.l[1] - sum.l[1]), eq(per.h[1] - sum.h[1]), eq(per.r[1] - sum.r[1]),
      loop<2, 53>(seq(
          when<First>(atMost<Bound>(BASE_TEMP[i], NAPHTHA_CUT_PT), whole(curve, sum.n),
                      when<First + 1>(BASE_TEMP[i - 1] < NAPHTHA_CUT_PT, below(curve, sum.n, NAPHTHA_CUT_PT),
                                      none(sum.n))),
          step(per.n, sum.n),
          middle<First + 2, Bound>(curve, sum.l, NAPHTHA_CUT_PT, LCO_CUT_PT),
          step(per.l, sum.l),
          middle<First + 5, Bound>(curve, sum.h, LCO_CUT_PT, HCO_CUT_PT),
          step(per.h, sum.h),
          when<First + 8>(BASE_TEMP[i] > HCO_CUT_PT,
                          when<First + 9>(BASE_TEMP[i - 1] < HCO_CUT_PT, above(curve, sum.r, HCO_CUT_PT),
                                          whole(curve, sum.r)),
                          none(sum.r)),
          step(per.r, sum.r))));
}

}  // namespace morlith_split
