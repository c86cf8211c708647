// The split of a curve over the grid among the four lumps N, L, H and R at the
// cut points NAPHTHA_CUT_PT, LCO_CUT_PT and HCO_CUT_PT: the mass split, and
// with the same statements the mole and the volume split.
//
// Grid point i stands for the interval BASE_TEMP(i - 1) to BASE_TEMP(i);
// point 1 belongs to N. A lump's running sum takes at point i the whole
// point, the part of the interval below or above a cut point, or nothing; its
// per-point array is the step of the running sum.
//
// A split is written by its curve, its running sums and per-point arrays
// (each as lumps(N, L, H, R)), the number of its first condition as the
// family table gives it (firstCondition; the ten conditions are numbered on
// from there) and the comparison of the first test of the N, L and H
// statements (EOp_Less, or EOp_LessEqual where a lump keeps a point that ends
// on its upper cut point):
//
//   constexpr auto kList = splitList<firstCondition(Families::mass_split_id), EOp_Less>(
//       DELUMPCURVE, lumps(N_LUMP_CUM, L_LUMP_CUM, H_LUMP_CUM, R_LUMP_CUM),
//       lumps(N_LUMP_NONCUM, L_LUMP_NONCUM, H_LUMP_NONCUM, R_LUMP_NONCUM));
//
// splitList(..., before...) puts the statements `before` first, each one
// group, as a family that starts with its curve. The nine statements are
// nine groups: eight single equations for point 1, then the loop over 2..53.
#pragma once

#include <tuple>

#include "equations.h"

namespace morlith_split {

using namespace morlith_terms;

using Families = protocol::FamiliesOf<QX_MORLITH>;
// The number of the first condition of a family of the table (equations.h),
// which keeps the numbers from 0.
constexpr int firstCondition(int family) { return Families::starts[family].conditions + 1; }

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

// A running sum at point i: with the whole point, with the part of the
// interval that `distance` (a distance to a cut point) makes of it, or with nothing.
template <class Curve, class Sum>
constexpr auto withWhole(Curve curve, Sum sum) {
  return equal(sum[expr::i], sum[expr::i - 1] + curve[expr::i]);
}
template <class Curve, class Sum, class Distance>
constexpr auto withPart(Curve curve, Sum sum, Distance distance) {
  using expr::i;
  return equal(sum[i], sum[i - 1] + distance / (BASE_TEMP[i] - BASE_TEMP[i - 1]) * curve[i]);
}
template <class Sum>
constexpr auto withNone(Sum sum) {
  return equal(sum[expr::i], sum[expr::i - 1]);
}
// The per-point value at i: the step of the running sum.
template <class PerPoint, class Sum>
constexpr auto atPoint(PerPoint perPoint, Sum sum) {
  using expr::i;
  return expr::eq(perPoint[i] + (sum[i - 1] - sum[i]));
}

// Point 1: wholly N; the other running sums start at zero.
template <class Curve, class Sums, class PerPoints>
constexpr auto splitStart(Curve curve, Sums sum, PerPoints perPoint) {
  using expr::ident;
  return std::make_tuple(equal(sum.n[1], curve[1]), expr::eq(ident(sum.l[1])), expr::eq(ident(sum.h[1])),
                         expr::eq(ident(sum.r[1])), equal(perPoint.n[1], sum.n[1]),
                         equal(perPoint.l[1], sum.l[1]), equal(perPoint.h[1], sum.h[1]),
                         equal(perPoint.r[1], sum.r[1]));
}

// A lump between the cut points `low` and `high` (L, H): inside them it takes
// the point from `low` up when the interval crosses `low`, otherwise whole;
// outside them, the part below `high` when the interval crosses `high`,
// otherwise nothing.
template <int Number, EOp FirstTest, class Curve, class Sum, class Low, class High>
constexpr auto middleLump(Curve curve, Sum sum, Low low, High high) {
  using expr::i;
  using expr::when;
  return when<Number>(expr::binary<FirstTest>(BASE_TEMP[i], high) && BASE_TEMP[i] > low,
                      when<Number + 1>(BASE_TEMP[i - 1] < low, withPart(curve, sum, BASE_TEMP[i] - low),
                                       withWhole(curve, sum)),
                      when<Number + 2>(BASE_TEMP[i] > high && BASE_TEMP[i - 1] < high,
                                       withPart(curve, sum, high - BASE_TEMP[i - 1]), withNone(sum)));
}

// Points 2 to 53, lump by lump, each running sum followed by its per-point value.
template <int First, EOp FirstTest, class Curve, class Sums, class PerPoints>
constexpr auto splitLoop(Curve curve, Sums sum, PerPoints perPoint) {
  using expr::i;
  using expr::when;
  return expr::loop<2, 53>(expr::seq(
      when<First>(expr::binary<FirstTest>(BASE_TEMP[i], NAPHTHA_CUT_PT), withWhole(curve, sum.n),
                  when<First + 1>(BASE_TEMP[i - 1] < NAPHTHA_CUT_PT,
                                  withPart(curve, sum.n, NAPHTHA_CUT_PT - BASE_TEMP[i - 1]), withNone(sum.n))),
      atPoint(perPoint.n, sum.n),
      middleLump<First + 2, FirstTest>(curve, sum.l, NAPHTHA_CUT_PT, LCO_CUT_PT),
      atPoint(perPoint.l, sum.l),
      middleLump<First + 5, FirstTest>(curve, sum.h, LCO_CUT_PT, HCO_CUT_PT),
      atPoint(perPoint.h, sum.h),
      when<First + 8>(BASE_TEMP[i] > HCO_CUT_PT,
                      when<First + 9>(BASE_TEMP[i - 1] < HCO_CUT_PT,
                                      withPart(curve, sum.r, BASE_TEMP[i] - HCO_CUT_PT), withWhole(curve, sum.r)),
                      withNone(sum.r)),
      atPoint(perPoint.r, sum.r)));
}

// The whole split as a family's list, after the statements `before`.
template <int First, EOp FirstTest, class Curve, class Sums, class PerPoints, class... Before>
constexpr auto splitList(Curve curve, Sums sum, PerPoints perPoint, Before... before) {
  return std::apply(
      [&](auto... start) {
        return expr::list(before..., start..., splitLoop<First, FirstTest>(curve, sum, perPoint));
      },
      splitStart(curve, sum, perPoint));
}

}  // namespace morlith_split
