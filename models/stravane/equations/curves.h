// Property curves over the grid and their running sums by cut.
//
// A delumped property curve is its base-case curve times a factor of the
// boiling point BASE_TEMP(i): the first factor below 150, linear from the
// first to the second factor up to 290, from the second to the third up to
// 540, from the third to the fourth up to 750, the fourth factor from there
// on (sulfur alone takes a fifth factor from the recycle cut point up). Each
// band runs from its lower limit up to, not including, its upper one.
//
// A cut's running sum of a property weighs each point's value with the cut's
// mass or volume at that point.
#pragma once

#include "equations.h"

namespace stravane_curves {

using namespace stravane_terms;
using namespace expr;

// A property: its delumped curve, its base-case curve, its factors.
template <class Delumped, class Base, class F1, class F2, class F3, class F4, class F5>
struct Property {
  Delumped delumped;
  Base base;
  F1 f1;
  F2 f2;
  F3 f3;
  F4 f4;
  F5 f5;  // from the recycle cut point up, where the chain tests it
};
template <class D, class B, class F1, class F2, class F3, class F4, class F5>
constexpr Property<D, B, F1, F2, F3, F4, F5> property(D d, B b, F1 f1, F2 f2, F3 f3, F4 f4, F5 f5) {
  return {d, b, f1, f2, f3, f4, f5};
}
// A property without a factor of its own above the recycle cut point.
template <class D, class B, class F1, class F2, class F3, class F4>
constexpr Property<D, B, F1, F2, F3, F4, F4> property(D d, B b, F1 f1, F2 f2, F3 f3, F4 f4) {
  return {d, b, f1, f2, f3, f4, f4};
}

// D(i) = B(i) * F in a band of one factor.
template <class P, class Factor>
constexpr auto level(P p, Factor factor) {
  return equal(p.delumped[i], p.base[i] * factor);
}
// D(i) = (Low + slope * ((High - Low) * (start + BASE_TEMP(i)))) * B(i) in a
// band from `-start` degrees, `slope` the reciprocal of its width.
template <class P, class Low, class High>
constexpr auto slope(P p, Low low, High high, double perDegree, double start) {
  return equal(p.delumped[i], (low + perDegree * ((high - low) * (start + BASE_TEMP[i]))) * p.base[i]);
}

// The equation of a property in band 1 to 6.
template <int Band, class P>
constexpr auto band(P p) {
  static_assert(Band >= 1 && Band <= 6, "bands 1 to 6");
  if constexpr (Band == 1) return level(p, p.f1);
  else if constexpr (Band == 2) return slope(p, p.f1, p.f2, 0.007142857142857143, -150.0);
  else if constexpr (Band == 3) return slope(p, p.f2, p.f3, 0.004, -290.0);
  else if constexpr (Band == 4) return slope(p, p.f3, p.f4, 0.004761904761904762, -540.0);
  else if constexpr (Band == 5) return level(p, p.f4);
  else return level(p, p.f5);
}

// The equations of several properties in one band, in the order given.
template <int Band, class... P>
constexpr auto bandOf(P... properties) {
  return seq(band<Band>(properties)...);
}

// The else-if chain over the fixed band limits; `above` is what holds from
// 750 up.
template <class B1, class B2, class B3, class B4, class Above>
constexpr auto bandChain(B1 b1, B2 b2, B3 b3, B4 b4, Above above) {
  return when(BASE_TEMP[i] < 150.0, b1,
              when(BASE_TEMP[i] < 290.0, b2, when(BASE_TEMP[i] < 540.0, b3, when(BASE_TEMP[i] < 750.0, b4, above))));
}

// A cut's running sum of a curve weighed by the cut's amount per point: at
// the first point, and at point i.
template <class Sum, class Curve, class Weight>
constexpr auto cumulativeAtFirst(Sum sum, Curve curve, Weight weight) {
  return equal(sum[1], curve[1] * weight[1]);
}
template <class Sum, class Curve, class Weight>
constexpr auto cumulative(Sum sum, Curve curve, Weight weight) {
  return equal(sum[i], sum[i - 1] + curve[i] * weight[i]);
}

}  // namespace stravane_curves
