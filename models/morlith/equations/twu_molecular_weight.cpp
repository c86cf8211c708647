// The molecular weight of every pseudo-component by the Twu correlation: the
// boiling point in Rankine with its correction, the reference paraffin
// (boiling over critical temperature, specific gravity) and the gravity
// correction factor; the logarithm of the paraffin's molecular weight solved
// by 20 Newton steps written out as rows, each with variables of its own
// (the second index of the two-index arrays), which the host solves with the
// rest of the system; then the molecular weight, the delumping curve over it
// and that quotient's running sum over the grid.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

// Step k of the Newton steps (k the constant 1 for the first, the inner
// loop's value j for the others), with t its starting value MW_TWU_MW01(i, k)
// and t * t read as MW_TWU_MW02(i, k).

template <class K>
constexpr auto startSquared(K k) {
  return eq(MW_TWU_MW02(i, k) - (MW_TWU_MW01(i, k) * MW_TWU_MW01(i, k)));
}

template <class K>
constexpr auto exponentialTerm(K k) {
  return eq(MW_TWU_TERM1(i, k) - exp((((5.71419 + (2.71579 * MW_TWU_MW01(i, k))) - (0.28659 * MW_TWU_MW02(i, k))) -
                                      (39.8544 / MW_TWU_MW01(i, k))) -
                                     (0.122488 / MW_TWU_MW02(i, k))));
}

// The boiling point the relation gives at t, less the corrected boiling point.
template <class K>
constexpr auto mismatch(K k) {
  return eq(MW_TWU_FUN(i, k) +
            (MW_TWU_TBR2[i] - ((MW_TWU_TERM1(i, k) - (24.7522 * MW_TWU_MW01(i, k))) + (35.3155 * MW_TWU_MW02(i, k)))));
}

// The slope a Newton step divides by, grouped -24.7522 + (P + Q). Its last
// term keeps the coefficient 0.061244, although the derivative of the
// relation's term 0.122488 / t^2 would give 0.244976 there: only the speed of
// the steps depends on it, not the root they approach.
template <class K>
constexpr auto slope(K k) {
  return eq(MW_TWU_DFUN(i, k) -
            (-24.7522 + ((MW_TWU_TERM1(i, k) * (((2.71579 - (0.57318 * MW_TWU_MW01(i, k))) +
                                                 (39.8544 / MW_TWU_MW02(i, k))) +
                                                ((0.061244 / MW_TWU_MW02(i, k)) / MW_TWU_MW01(i, k)))) +
                         (70.631 * MW_TWU_MW01(i, k)))));
}

template <class K>
constexpr auto newtonStep(K k) {
  return eq(MW_TWU_MW(i, k) + ((MW_TWU_FUN(i, k) / MW_TWU_DFUN(i, k)) - MW_TWU_MW01(i, k)));
}

// Within the tolerance, on the boiling-point mismatch in Rankine.
template <class K>
constexpr auto converged(K k) {
  return abs(MW_TWU_FUN(i, k)) < 0.0001;
}

// The gravity term of the correction factor. MW_TWU_DELG multiplies each of
// its two parts once.
constexpr auto kGravityTerm = (MW_TWU_DELG[i] * abs(0.012342 - (0.328086 / MW_TWU_SQTBR[i]))) +
                              (MW_TWU_DELG[i] * (-0.0175691 + (0.193168 / MW_TWU_SQTBR[i])));

constexpr auto kTwu = expr::loop<1, 53>(seq(
    eq(MW_TWU_TBR[i] - (459.67 + BASE_TEMP[i])),
    eq(MW_TWU_XT[i] + (-1.0 + (0.0005 * abs(-2400.0 + (2.0 * MW_TWU_TBR[i]))))),
    eq(MW_TWU_FTB[i] + ((0.153607 * power(MW_TWU_XT[i], 6.0)) -
                        ((-0.155926 * (MW_TWU_XT[i] * MW_TWU_XT[i])) +
                         (0.361925 * ((MW_TWU_XT[i] * MW_TWU_XT[i]) * MW_TWU_XT[i]))))),
    // The correction counts only where it is positive.
    eq(MW_TWU_TBR2[i] - (MW_TWU_TBR[i] * (1.0 + (0.5 * (MW_TWU_FTB[i] + abs(MW_TWU_FTB[i])))))),
    // The starting value: above 2000 the constant 4.698970004, the common
    // logarithm of 50000, kept as it stands although the other branch is a
    // natural logarithm (whose argument has a pole just above 2000).
    when(MW_TWU_TBR2[i] > 2000.0, eq(-4.698970004 + MW_TWU_MW0[i]),
         eq(MW_TWU_MW0[i] - log(MW_TWU_TBR2[i] / (10.44 - (0.0052 * MW_TWU_TBR2[i]))))),
    eq(MW_TWU_SQTBR[i] - sqrt(MW_TWU_TBR2[i])),
    eq(MW_TWU_SPGR[i] - min(1.0020161567089139 * DELUMPSG[i], 1.394)),
    eq(MW_TWU_TBTC[i] - (((0.533272 + ((0.000191017 * MW_TWU_TBR2[i]) + (7.79681e-08 * (MW_TWU_TBR2[i] * MW_TWU_TBR2[i])))) -
                          (2.84376e-11 * ((MW_TWU_TBR2[i] * MW_TWU_TBR2[i]) * MW_TWU_TBR2[i]))) +
                         (95.9468 * power(100.0 / MW_TWU_TBR2[i], 13.0)))),
    eq(MW_TWU_ALPHA[i] - max(1.0 - MW_TWU_TBTC[i], 0.0001)),
    eq((((3.36159 + (13749.5 * power(MW_TWU_ALPHA[i], 9.0))) * power(MW_TWU_ALPHA[i], 3.0)) + MW_TWU_SGPAR[i]) +
       (-0.843593 + (0.128624 * MW_TWU_ALPHA[i]))),
    eq(MW_TWU_DELG[i] - (-1.0 + exp(5.0 * (MW_TWU_SGPAR[i] - MW_TWU_SPGR[i])))),
    eq(MW_TWU_FUNM[i] - square((1.0 + (2.0 * kGravityTerm)) / (1.0 - (2.0 * kGravityTerm)))),
    // Step 1, from the starting value; within the tolerance it keeps it
    // (MW_TWU_MW(i, 1) = MW_TWU_MW0(i), as the steps after it keep theirs: a
    // step 1 that set its result to zero would give a pseudo-component whose
    // starting value already fits the molecular weight exp(0) = 1).
    eq(MW_TWU_MW01(i, 1) - MW_TWU_MW0[i]),
    startSquared(1),
    exponentialTerm(1),
    mismatch(1),
    when(converged(1), seq(eq(ident(MW_TWU_DFUN(i, 1))), eq(MW_TWU_MW(i, 1) - MW_TWU_MW0[i])),
         seq(slope(1), newtonStep(1))),
    // Steps 2 to 20, each from the one before; a step keeps its starting
    // value when it or the step before started within the tolerance.
    expr::loop<2, 20, 1>(seq(eq(MW_TWU_MW01(i, j) - MW_TWU_MW(i, j - 1)),
                             startSquared(j),
                             exponentialTerm(j),
                             mismatch(j),
                             when(converged(j) || converged(j - 1),
                                  seq(eq(ident(MW_TWU_DFUN(i, j))), eq(MW_TWU_MW(i, j) - MW_TWU_MW(i, j - 1))),
                                  seq(slope(j), newtonStep(j))))),
    eq(DELUMPMW[i] - exp(MW_TWU_FUNM[i] * MW_TWU_MW(i, 20))),
    eq(DELUMPOVERMW[i] - (DELUMPCURVE[i] / DELUMPMW[i])),
    // The running sum starts at the first pseudo-component.
    choose(i == 1, eq(MEANMW_CUM[i] - DELUMPOVERMW[i]),
           eq(MEANMW_CUM[i] - (MEANMW_CUM[i - 1] + DELUMPOVERMW[i])))));

constexpr auto kList = list(kTwu);

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, twu_molecular_weight, kList)
