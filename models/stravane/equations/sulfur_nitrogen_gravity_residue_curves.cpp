// Sulfur, nitrogen, inverse gravity and carbon residue over the grid: the
// base-case curves times their factors of the boiling point, the gravity of
// each point, and each cut's running sums of the four weighed by its mass.
#include "curves.h"

namespace {

using namespace stravane_terms;
using namespace stravane_curves;
using namespace expr;

// Sulfur alone has a fifth factor, from the recycle cut point up; the other
// three keep their fourth factor there (nitrogen's band-6 row, QX_Eqn113,
// names N_X4).
constexpr auto kSulfur = property(DELUMPSULFUR, BASE_SULFUR, S_X1, S_X2, S_X3, S_X4, S_X5);
constexpr auto kNitrogen = property(DELUMPBN, BASE_BN, N_X1, N_X2, N_X3, N_X4);
constexpr auto kInverseGravity = property(DELUMPINVSG, BASE_SG_INV, SG_X1, SG_X2, SG_X3, SG_X4);
constexpr auto kResidue = property(DELUMPCCR, BASE_CCR, CCR_X1, CCR_X2, CCR_X3, CCR_X4);

template <int Band>
constexpr auto bandRows() {
  return bandOf<Band>(kSulfur, kNitrogen, kInverseGravity, kResidue);
}

constexpr auto kList = list(
    loop<1, 53>(seq(bandChain(bandRows<1>(), bandRows<2>(), bandRows<3>(), bandRows<4>(),
                              when(BASE_TEMP[i] < REC_CUT_PT, bandRows<5>(), bandRows<6>())),
                    equal(DELUMPSG[i], 1.0 / DELUMPINVSG[i]))),
    // The first point. The REC inverse-gravity sum comes last here (QX_Eqn134),
    // after carbon residue; in the loop below it follows H's (QX_Eqn148).
    cumulativeAtFirst(LN_SULFUR_CUM, DELUMPSULFUR, LN_LUMP_NONCUM),
    cumulativeAtFirst(HN_SULFUR_CUM, DELUMPSULFUR, HN_LUMP_NONCUM),
    cumulativeAtFirst(L_SULFUR_CUM, DELUMPSULFUR, L_LUMP_NONCUM),
    cumulativeAtFirst(H_SULFUR_CUM, DELUMPSULFUR, H_LUMP_NONCUM),
    cumulativeAtFirst(REC_SULFUR_CUM, DELUMPSULFUR, REC_LUMP_NONCUM),
    cumulativeAtFirst(LN_NIT_CUM, DELUMPBN, LN_LUMP_NONCUM),
    cumulativeAtFirst(HN_NIT_CUM, DELUMPBN, HN_LUMP_NONCUM),
    cumulativeAtFirst(L_NIT_CUM, DELUMPBN, L_LUMP_NONCUM),
    cumulativeAtFirst(H_NIT_CUM, DELUMPBN, H_LUMP_NONCUM),
    cumulativeAtFirst(LN_INVSG_CUM, DELUMPINVSG, LN_LUMP_NONCUM),
    cumulativeAtFirst(HN_INVSG_CUM, DELUMPINVSG, HN_LUMP_NONCUM),
    cumulativeAtFirst(L_INVSG_CUM, DELUMPINVSG, L_LUMP_NONCUM),
    cumulativeAtFirst(H_INVSG_CUM, DELUMPINVSG, H_LUMP_NONCUM),
    cumulativeAtFirst(LN_CCR_CUM, DELUMPCCR, LN_LUMP_NONCUM),
    cumulativeAtFirst(HN_CCR_CUM, DELUMPCCR, HN_LUMP_NONCUM),
    cumulativeAtFirst(L_CCR_CUM, DELUMPCCR, L_LUMP_NONCUM),
    cumulativeAtFirst(H_CCR_CUM, DELUMPCCR, H_LUMP_NONCUM),
    cumulativeAtFirst(REC_INVSG_CUM, DELUMPINVSG, REC_LUMP_NONCUM),
    // Points 2 to 53.
    loop<2, 53>(seq(cumulative(LN_SULFUR_CUM, DELUMPSULFUR, LN_LUMP_NONCUM),
                    cumulative(HN_SULFUR_CUM, DELUMPSULFUR, HN_LUMP_NONCUM),
                    cumulative(L_SULFUR_CUM, DELUMPSULFUR, L_LUMP_NONCUM),
                    cumulative(H_SULFUR_CUM, DELUMPSULFUR, H_LUMP_NONCUM),
                    cumulative(REC_SULFUR_CUM, DELUMPSULFUR, REC_LUMP_NONCUM),
                    cumulative(LN_NIT_CUM, DELUMPBN, LN_LUMP_NONCUM),
                    cumulative(HN_NIT_CUM, DELUMPBN, HN_LUMP_NONCUM),
                    cumulative(L_NIT_CUM, DELUMPBN, L_LUMP_NONCUM),
                    cumulative(H_NIT_CUM, DELUMPBN, H_LUMP_NONCUM),
                    cumulative(LN_INVSG_CUM, DELUMPINVSG, LN_LUMP_NONCUM),
                    cumulative(HN_INVSG_CUM, DELUMPINVSG, HN_LUMP_NONCUM),
                    cumulative(L_INVSG_CUM, DELUMPINVSG, L_LUMP_NONCUM),
                    cumulative(H_INVSG_CUM, DELUMPINVSG, H_LUMP_NONCUM),
                    cumulative(REC_INVSG_CUM, DELUMPINVSG, REC_LUMP_NONCUM),
                    cumulative(LN_CCR_CUM, DELUMPCCR, LN_LUMP_NONCUM),
                    cumulative(HN_CCR_CUM, DELUMPCCR, HN_LUMP_NONCUM),
                    cumulative(L_CCR_CUM, DELUMPCCR, L_LUMP_NONCUM),
                    cumulative(H_CCR_CUM, DELUMPCCR, H_LUMP_NONCUM))));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, sulfur_nitrogen_gravity_residue_curves, kList)
