// The mass split: the delumping curve divided among the lumps N, L, H and R
// at the cut points, each lump's running sum and its share per grid point.
// Its first tests are strict: a point ending exactly on LCO_CUT_PT or
// HCO_CUT_PT goes to no lump.
#include "split.h"

namespace {

using namespace morlith_split;

constexpr auto kList = splitList<firstCondition(Families::mass_split_id), EOp_Less>(
    DELUMPCURVE, lumps(N_LUMP_CUM, L_LUMP_CUM, H_LUMP_CUM, R_LUMP_CUM),
    lumps(N_LUMP_NONCUM, L_LUMP_NONCUM, H_LUMP_NONCUM, R_LUMP_NONCUM));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, mass_split, kList)
