// The four product lumps from the 35 kinetic lumps: naphtha (G_RUMP, less
// the C5 share of kinetic lumps 3 and 4), L, H and R. Kinetic lumps 1 and 2
// go to the light ends. The 1 of G_RUMP is the model's one integer term.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

constexpr auto K = KINETIC_LUMPS;

// Each sum takes the lumps in pairs, the pairs joined from the right.
constexpr auto kList = list(
    equal(G_RUMP, (1 - C5_FRACTION_OF_NAPHTHA) * (K[3] + K[4])),
    equal(L_LUMP, sum(K[5], K[6], K[7], K[8], K[9], K[10], K[11])),
    equal(H_LUMP, sum(K[12], K[13], K[14], K[15], K[16], K[17], K[18], K[19], K[20], K[21], K[22])),
    equal(R_LUMP, sum(K[23], K[24], K[25], K[26], K[27], K[28], K[29], K[30], K[31], K[32], K[33], K[34],
                      K[35])));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, product_lumps, kList)
