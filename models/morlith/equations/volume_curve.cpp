// The volume curve: each grid point's mass over its specific gravity, the
// running sum of these volumes, and each point's fraction of the total.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

constexpr auto kList = list(
    // Point 1 multiplies by its gravity where every other point divides by
    // it; kept as the model has always stated it.
    eq(DELUMPVOLUMECURVEUNNORM[1] - DELUMPCURVE[1] * DELUMPSG[1]),
    eq(DELUMPVOLUMECURVEUNNORMCUM[1] - DELUMPVOLUMECURVEUNNORM[1]),
    loop<2, 53>(seq(eq(DELUMPVOLUMECURVEUNNORM[i] - DELUMPCURVE[i] / DELUMPSG[i]),
                    eq(DELUMPVOLUMECURVEUNNORMCUM[i] -
                       (DELUMPVOLUMECURVEUNNORM[i] + DELUMPVOLUMECURVEUNNORMCUM[i - 1])))),
    loop<1, 53>(eq(DELUMPVOLUMECURVE[i] - DELUMPVOLUMECURVEUNNORM[i] / DELUMPVOLUMECURVEUNNORMCUM[53])));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, volume_curve, kList)
