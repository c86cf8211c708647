// The mole curve, each grid point's share of the product's moles, and its
// split among the lumps N, L, H and R at the cut points: the mass split's
// statements over the mole curve.
#include "split.h"

namespace {

using namespace morlith_split;
using namespace expr;

// The first tests of the N, L and H statements are strict, as in the mass
// split: a grid point ending exactly on LCO_CUT_PT or HCO_CUT_PT goes to no
// lump. No guard against MEANMW_CUM(53) = 0: the curve is then inf or NaN.
// Its first condition is the one after the number the family skips.
constexpr auto kList = splitList<firstCondition(Families::mole_split_id) + 1, EOp_Less>(
    DELUMPMOLECURVE, lumps(N_LUMP_MOLE_CUM, L_LUMP_MOLE_CUM, H_LUMP_MOLE_CUM, R_LUMP_MOLE_CUM),
    lumps(N_LUMP_MOLE, L_LUMP_MOLE, H_LUMP_MOLE, R_LUMP_MOLE),
    loop<1, 53>(eq(DELUMPMOLECURVE[i] - DELUMPOVERMW[i] / MEANMW_CUM[53])));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, mole_split, kList)
