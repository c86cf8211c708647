// The volume curve over the grid (each point's mass over its gravity,
// normalised to a sum of 1) and its split into the cuts by boiling point, as
// the mass is split.
#include "split.h"

namespace {

using namespace stravane_terms;
using namespace stravane_split;
using namespace expr;

constexpr auto kList = list(
    equal(DELUMPVOLUMECURVEUNNORM[1], DELUMPCURVE[1] / DELUMPSG[1]),
    equal(DELUMPVOLUMECURVEUNNORMCUM[1], DELUMPVOLUMECURVEUNNORM[1]),
    loop<2, 53>(seq(equal(DELUMPVOLUMECURVEUNNORM[i], DELUMPCURVE[i] / DELUMPSG[i]),
                    equal(DELUMPVOLUMECURVEUNNORMCUM[i], DELUMPVOLUMECURVEUNNORM[i] + DELUMPVOLUMECURVEUNNORMCUM[i - 1]))),
    loop<1, 53>(equal(DELUMPVOLUMECURVE[i], DELUMPVOLUMECURVEUNNORM[i] / DELUMPVOLUMECURVEUNNORMCUM[53])),
    // The first point belongs to LN.
    equal(LN_LUMP_VOLUME_CUM[1], DELUMPVOLUMECURVE[1]),
    eq(ident(HN_LUMP_VOLUME_CUM[1])),
    eq(ident(L_LUMP_VOLUME_CUM[1])),
    eq(ident(H_LUMP_VOLUME_CUM[1])),
    eq(ident(REC_LUMP_VOLUME_CUM[1])),
    equal(LN_LUMP_VOLUME[1], LN_LUMP_VOLUME_CUM[1]),
    equal(HN_LUMP_VOLUME[1], HN_LUMP_VOLUME_CUM[1]),
    equal(L_LUMP_VOLUME[1], L_LUMP_VOLUME_CUM[1]),
    equal(H_LUMP_VOLUME[1], H_LUMP_VOLUME_CUM[1]),
    equal(REC_LUMP_VOLUME[1], REC_LUMP_VOLUME_CUM[1]),
    // Points 2 to 53; H's range is tested upper bound first (QX_If37).
    loop<2, 53>(splitPass<HRange::UpperFirst>(
        DELUMPVOLUMECURVE, cut(LN_LUMP_VOLUME_CUM, LN_LUMP_VOLUME), cut(HN_LUMP_VOLUME_CUM, HN_LUMP_VOLUME),
        cut(L_LUMP_VOLUME_CUM, L_LUMP_VOLUME), cut(H_LUMP_VOLUME_CUM, H_LUMP_VOLUME),
        cut(REC_LUMP_VOLUME_CUM, REC_LUMP_VOLUME))));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, volume_split, kList)
