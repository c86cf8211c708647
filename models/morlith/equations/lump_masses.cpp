// Each lump's computed mass, its running sum at the last grid point, and its
// bias: the mass from the kinetic lumps less the computed mass.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

constexpr auto kList = list(
    equal(G_RUMP_CALC, N_LUMP_CUM[53]),
    equal(L_LUMP_CALC, L_LUMP_CUM[53]),
    equal(H_LUMP_CALC, H_LUMP_CUM[53]),
    equal(R_LUMP_CALC, R_LUMP_CUM[53]),
    eq(G_RUMP_BIAS + (G_RUMP_CALC - G_RUMP)),
    eq(L_LUMP_BIAS + (L_LUMP_CALC - L_LUMP)),
    eq(H_LUMP_BIAS + (H_LUMP_CALC - H_LUMP)),
    eq(R_LUMP_BIAS + (R_LUMP_CALC - R_LUMP)));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, lump_masses, kList)
