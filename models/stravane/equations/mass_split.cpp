// The delumping curve's mass split into the cuts LN, HN, L, H and REC by
// boiling point: each cut's running mass and its mass per grid point, the
// cut totals, and the biases of the totals against the product lumps.
#include "split.h"

namespace {

using namespace stravane_terms;
using namespace stravane_split;
using namespace expr;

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
    // Points 2 to 53; H's range is tested lower bound first (QX_If18).
    loop<2, 53>(splitPass<HRange::LowerFirst>(DELUMPCURVE, cut(LN_LUMP_CUM, LN_LUMP_NONCUM),
                                              cut(HN_LUMP_CUM, HN_LUMP_NONCUM), cut(L_LUMP_CUM, L_LUMP_NONCUM),
                                              cut(H_LUMP_CUM, H_LUMP_NONCUM), cut(REC_LUMP_CUM, REC_LUMP_NONCUM))),
    // Cut totals, and their biases against the lumps.
    equal(G_RUMP_CALC, LN_LUMP_CUM[53] + HN_LUMP_CUM[53]),
    equal(LN_LUMP_CALC, LN_LUMP_CUM[53]),
    equal(HN_LUMP_CALC, HN_LUMP_CUM[53]),
    equal(L_LUMP_CALC, L_LUMP_CUM[53]),
    equal(H_LUMP_CALC, H_LUMP_CUM[53]),
    equal(REC_LUMP_CALC, REC_LUMP_CUM[53]),
    bias(G_RUMP_BIAS, G_RUMP_CALC, G_RUMP),
    bias(L_LUMP_BIAS, L_LUMP_CALC, L_LUMP),
    bias(H_LUMP_BIAS, H_LUMP_CALC, H_LUMP),
    bias(REC_LUMP_BIAS, REC_LUMP_CALC, REC_LUMP));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, mass_split, kList)
