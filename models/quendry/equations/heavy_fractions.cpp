// The part of each curve interval below the residue cut point, and the heavy
// and residue cut weights.
#include "equations.h"

namespace {

using namespace quendry_terms;
using namespace expr;

constexpr auto kList = list(
    expr::loop<2, 9>(when(T_WTOFF[i - 1] < RES_CUT,
                          when(T_WTOFF[i] < RES_CUT,
                               eq(HVY_FRAC[i - 1] + (WTOFF[i - 1] - WTOFF[i])),
                               eq(HVY_FRAC[i - 1] - ((WTOFF[i] - WTOFF[i - 1]) * (RES_CUT - T_WTOFF[i - 1])) /
                                                        (T_WTOFF[i] - T_WTOFF[i - 1]))),
                          eq(ident(HVY_FRAC[i - 1])))),
    eq(HVY_CUT_WTOFF - sum(HVY_FRAC[1], HVY_FRAC[2], HVY_FRAC[3], HVY_FRAC[4], HVY_FRAC[5], HVY_FRAC[6],
                           HVY_FRAC[7], HVY_FRAC[8])),
    eq(RES_CUT_WTOFF + (-100.0 + HVY_CUT_WTOFF)));

}  // namespace

PROTOCOL_FAMILY(QX_QUENDRY, heavy_fractions, kList)
