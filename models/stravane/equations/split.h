// The split of a curve over the grid into the cuts LN, HN, L, H and REC by
// boiling point, for grid points 2 to 53: the mass split (DELUMPCURVE into
// the _LUMP_CUM and _LUMP_NONCUM arrays) and the volume split
// (DELUMPVOLUMECURVE into the _LUMP_VOLUME_CUM and _LUMP_VOLUME arrays).
//
// Point i stands for the boiling range from BASE_TEMP(i-1) to BASE_TEMP(i). A
// cut point strictly inside that range shares the point between the two cuts
// in proportion to the parts of the range; a point on a cut point belongs
// wholly to the cut below it.
#pragma once

#include "equations.h"

namespace stravane_split {

using namespace stravane_terms;
using namespace expr;

// A cut's arrays: its running sum over the grid and its amount per point.
template <class Sum, class PerPoint>
struct Cut {
  Sum sum;
  PerPoint perPoint;
};
template <class Sum, class PerPoint>
constexpr Cut<Sum, PerPoint> cut(Sum sum, PerPoint perPoint) {
  return {sum, perPoint};
}

// A cut's running sum at point i: with the part `fraction` of the point, with
// all of it, or with none.
template <class Curve, class Sum, class Fraction>
constexpr auto withPart(Curve curve, Sum sum, Fraction fraction) {
  return equal(sum[i], sum[i - 1] + fraction / (BASE_TEMP[i] - BASE_TEMP[i - 1]) * curve[i]);
}
template <class Curve, class Sum>
constexpr auto withWhole(Curve curve, Sum sum) {
  return equal(sum[i], sum[i - 1] + curve[i]);
}
template <class Sum>
constexpr auto withNone(Sum sum) {
  return equal(sum[i], sum[i - 1]);
}

// A cut's amount at point i: the step of its running sum.
template <class C>
constexpr auto atPoint(C c) {
  return eq(c.perPoint[i] + (c.sum[i - 1] - c.sum[i]));
}

// A cut between the cut points `low` and `high` (HN, L, H): inside its range
// (the test `inside`) it takes the point from `low` up, or whole; outside it,
// the point's part below `high` when `high` lies inside the point's range, or
// nothing.
template <class Curve, class C, class Inside, class Low, class High>
constexpr auto middleCut(Curve curve, C c, Inside inside, Low low, High high) {
  return seq(when(inside,
                  when(BASE_TEMP[i - 1] < low, withPart(curve, c.sum, BASE_TEMP[i] - low), withWhole(curve, c.sum)),
                  when(BASE_TEMP[i] > high && BASE_TEMP[i - 1] < high,
                       withPart(curve, c.sum, high - BASE_TEMP[i - 1]), withNone(c.sum))),
             atPoint(c));
}

// The test of H's range names its two bounds in either order: the mass split
// tests the lower bound first, the volume split the upper one.
enum class HRange { LowerFirst, UpperFirst };

template <HRange Order>
constexpr auto insideH() {
  if constexpr (Order == HRange::LowerFirst) return BASE_TEMP[i] > LCO_CUT_PT && BASE_TEMP[i] <= REC_CUT_PT;
  else return BASE_TEMP[i] <= REC_CUT_PT && BASE_TEMP[i] > LCO_CUT_PT;
}

// One pass of the split, point i: per cut, in the order LN, HN, L, H, REC, the
// conditional statement of its running sum and the equation of its amount.
template <HRange Order, class Curve, class Ln, class Hn, class L, class H, class Rec>
constexpr auto splitPass(Curve curve, Ln ln, Hn hn, L l, H h, Rec rec) {
  return seq(when(BASE_TEMP[i] <= LN_CUT_PT, withWhole(curve, ln.sum),
                  when(BASE_TEMP[i - 1] < LN_CUT_PT, withPart(curve, ln.sum, LN_CUT_PT - BASE_TEMP[i - 1]),
                       withNone(ln.sum))),
             atPoint(ln),
             middleCut(curve, hn, BASE_TEMP[i] <= NAPHTHA_CUT_PT && BASE_TEMP[i] > LN_CUT_PT, LN_CUT_PT,
                       NAPHTHA_CUT_PT),
             middleCut(curve, l, BASE_TEMP[i] <= LCO_CUT_PT && BASE_TEMP[i] > NAPHTHA_CUT_PT, NAPHTHA_CUT_PT,
                       LCO_CUT_PT),
             middleCut(curve, h, insideH<Order>(), LCO_CUT_PT, REC_CUT_PT),
             when(BASE_TEMP[i] > REC_CUT_PT,
                  when(BASE_TEMP[i - 1] < REC_CUT_PT, withPart(curve, rec.sum, BASE_TEMP[i] - REC_CUT_PT),
                       withWhole(curve, rec.sum)),
                  withNone(rec.sum)),
             atPoint(rec));
}

}  // namespace stravane_split
