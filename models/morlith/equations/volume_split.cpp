// The split of the volume curve among the lumps N, L, H and R at the cut
// points: the mass split's statements over the volume curve.
#include "split.h"

namespace {

using namespace morlith_split;

// Unlike the mass and mole splits, the first tests of the N, L and H
// statements take a grid point ending exactly on a cut point wholly into the
// lower lump.
constexpr auto kList = splitList<firstCondition(Families::volume_split_id), EOp_LessEqual>(
    DELUMPVOLUMECURVE, lumps(N_LUMP_VOLUME_CUM, L_LUMP_VOLUME_CUM, H_LUMP_VOLUME_CUM, R_LUMP_VOLUME_CUM),
    lumps(N_LUMP_VOLUME, L_LUMP_VOLUME, H_LUMP_VOLUME, R_LUMP_VOLUME));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, volume_split, kList)
