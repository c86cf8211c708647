// The delumped property curves: per pseudo-component, seven base-case curves
// times a multiplier that runs piecewise linear in the boiling point through
// four node values at 220, 500, 800 and 1000 (constant below the first and
// from the last on); then the specific gravity from its inverse.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

// Below 220 and from 1000 on: the base value times one node value (base
// first, where the interpolated branches put the multiplier first).
template <class Delumped, class Base, class Node>
constexpr auto scaled(Delumped delumped, Base base, Node node) {
  return eq(delumped[i] - (base[i] * node));
}

// Between two breakpoints: the lower node value plus the slope (the
// reciprocal of the interval's width, a constant of its own) times the rise
// between the node values times the distance from the lower breakpoint,
// written as its negative plus the boiling point; all times the base value.
template <class Delumped, class Base, class Lower, class Upper>
constexpr auto interpolated(Delumped delumped, Base base, Lower lower, Upper upper, double slope, double offset) {
  return eq(delumped[i] - ((lower + (slope * ((upper - lower) * (offset + BASE_TEMP[i])))) * base[i]));
}

// One branch: the seven properties in row order, each given as its delumped
// and base-case arrays and its four node values.
template <class Row>
constexpr auto properties(Row row) {
  return seq(row(DELUMPSULFUR, BASE_SULFUR, S_X1, S_X2, S_X3, S_X4),
             row(DELUMPBN, BASE_BN, N_X1, N_X2, N_X3, N_X4),
             row(DELUMPINVSG, BASE_SG_INV, SG_X1, SG_X2, SG_X3, SG_X4),
             row(DELUMPVISC38, BASE_VISC38, VISC38_X1, VISC38_X2, VISC38_X3, VISC38_X4),
             row(DELUMPVISC50, BASE_VISC50, VISC50_X1, VISC50_X2, VISC50_X3, VISC50_X4),
             row(DELUMPVISC60, BASE_VISC60, VISC60_X1, VISC60_X2, VISC60_X3, VISC60_X4),
             row(DELUMPVISC100, BASE_VISC100, VISC100_X1, VISC100_X2, VISC100_X3, VISC100_X4));
}

constexpr auto kBelow220 = properties([](auto delumped, auto base, auto x1, auto, auto, auto) {
  return scaled(delumped, base, x1);
});
constexpr auto k220To500 = properties([](auto delumped, auto base, auto x1, auto x2, auto, auto) {
  return interpolated(delumped, base, x1, x2, 0.0035714285714285713, -220.0);
});
constexpr auto k500To800 = properties([](auto delumped, auto base, auto, auto x2, auto x3, auto) {
  return interpolated(delumped, base, x2, x3, 0.0033333333333333335, -500.0);
});
constexpr auto k800To1000 = properties([](auto delumped, auto base, auto, auto, auto x3, auto x4) {
  return interpolated(delumped, base, x3, x4, 0.005, -800.0);
});
constexpr auto kFrom1000 = properties([](auto delumped, auto base, auto, auto, auto, auto x4) {
  return scaled(delumped, base, x4);
});

// Strict tests: a boiling point on a breakpoint takes the interval above it,
// and one that is not a number the last.
constexpr auto kList = list(
    expr::loop<1, 53>(seq(when(BASE_TEMP[i] < 220.0, kBelow220,
                               when(BASE_TEMP[i] < 500.0, k220To500,
                                    when(BASE_TEMP[i] < 800.0, k500To800,
                                         when(BASE_TEMP[i] < 1000.0, k800To1000, kFrom1000)))),
                          eq(DELUMPSG[i] - (1.0 / DELUMPINVSG[i])))));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, property_curves, kList)
