// The delumping curve's mass split into the cuts LN, HN, L, H and REC by
// boiling point: each cut's running mass and its mass per grid point, the
// cut totals, and the biases of the totals against the product lumps.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// A cut's running mass at point i: with the part `fraction` of the point's
// mass, with all of it, or with none.
template <class Sum, class Fraction>
constexpr auto withPart(Sum sum, Fraction fraction) {
  return equal(sum[i], sum[i - 1] + fraction / (BASE_TEMP[i] - BASE_TEMP[i - 1]) * DELUMPCURVE[i]);
}
template <class Sum>
constexpr auto withWhole(Sum sum) {
  return equal(sum[i], sum[i - 1] + DELUMPCURVE[i]);
}
template <class Sum>
constexpr auto withNone(Sum sum) {
  return equal(sum[i], sum[i - 1]);
}

// A cut's mass at point i: the step of its running mass.
template <class PerPoint, class Sum>
constexpr auto atPoint(PerPoint perPoint, Sum sum) {
  return eq(perPoint[i] + (sum[i - 1] - sum[i]));
}

// A cut between the cut points `low` and `high` (HN, L, H): inside its range
// (`inside`, whose two comparisons each cut writes in its own order) it takes
// the point from `low` up, or whole; outside it, the point's part below
// `high` when `high` lies inside the point's interval, or nothing.
template <class Sum, class PerPoint, class Inside, class Low, class High>
constexpr auto middleCut(Sum sum, PerPoint perPoint, Inside inside, Low low, High high) {
  return seq(when(inside,
                  when(BASE_TEMP[i - 1] < low, withPart(sum, BASE_TEMP[i] - low), withWhole(sum)),
                  when(BASE_TEMP[i] > high && BASE_TEMP[i - 1] < high, withPart(sum, high - BASE_TEMP[i - 1]),
                       withNone(sum))),
             atPoint(perPoint, sum));
}

constexpr auto kList = list(
    // The first grid point belongs to LN.
    equal(LN_LUMP_CUM[1], DELUMPCURVE[1]),
    eq(ident(HN_LUMP_CUM[1])),
    eq(ident(L_LUMP_CUM[1])),
    eq(ident(H_LUMP_CUM[1])),
    eq(ident(REC_LUMP_CUM[1])),
    equal(LN_LUMP_NONCUM[1], LN_LUMP_CUM[1]),
    equal(HN_LUMP_NONCUM[1], HN_LUMP_CUM[1]),
    equal(L_LUMP_NONCUM[1], L_LUMP_CUM[1]),
    equal(H_LUMP_NONCUM[1], H_LUMP_CUM[1]),
    equal(REC_LUMP_NONCUM[1], REC_LUMP_CUM[1]),
    // Points 2 to 53, cut by cut.
    loop<2, 53>(seq(
        when(BASE_TEMP[i] <= LN_CUT_PT, withWhole(LN_LUMP_CUM),
             when(BASE_TEMP[i - 1] < LN_CUT_PT, withPart(LN_LUMP_CUM, LN_CUT_PT - BASE_TEMP[i - 1]),
                  withNone(LN_LUMP_CUM))),
        atPoint(LN_LUMP_NONCUM, LN_LUMP_CUM),
        middleCut(HN_LUMP_CUM, HN_LUMP_NONCUM, BASE_TEMP[i] <= NAPHTHA_CUT_PT && BASE_TEMP[i] > LN_CUT_PT,
                  LN_CUT_PT, NAPHTHA_CUT_PT),
        middleCut(L_LUMP_CUM, L_LUMP_NONCUM, BASE_TEMP[i] <= LCO_CUT_PT && BASE_TEMP[i] > NAPHTHA_CUT_PT,
                  NAPHTHA_CUT_PT, LCO_CUT_PT),
        middleCut(H_LUMP_CUM, H_LUMP_NONCUM, BASE_TEMP[i] > LCO_CUT_PT && BASE_TEMP[i] <= REC_CUT_PT,
                  LCO_CUT_PT, REC_CUT_PT),
        when(BASE_TEMP[i] > REC_CUT_PT,
             when(BASE_TEMP[i - 1] < REC_CUT_PT, withPart(REC_LUMP_CUM, BASE_TEMP[i] - REC_CUT_PT),
                  withWhole(REC_LUMP_CUM)),
             withNone(REC_LUMP_CUM)),
        atPoint(REC_LUMP_NONCUM, REC_LUMP_CUM))),
    // Cut totals, and their biases against the lumps.
    equal(G_RUMP_CALC, LN_LUMP_CUM[53] + HN_LUMP_CUM[53]),
    equal(LN_LUMP_CALC, LN_LUMP_CUM[53]),
    equal(HN_LUMP_CALC, HN_LUMP_CUM[53]),
    equal(L_LUMP_CALC, L_LUMP_CUM[53]),
    equal(H_LUMP_CALC, H_LUMP_CUM[53]),
    equal(REC_LUMP_CALC, REC_LUMP_CUM[53]),
    eq(G_RUMP_BIAS + (G_RUMP_CALC - G_RUMP)),
    eq(L_LUMP_BIAS + (L_LUMP_CALC - L_LUMP)),
    eq(H_LUMP_BIAS + (H_LUMP_CALC - H_LUMP)),
    eq(REC_LUMP_BIAS + (REC_LUMP_CALC - REC_LUMP)));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, mass_split, kList)
