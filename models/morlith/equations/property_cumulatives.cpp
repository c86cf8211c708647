// Per lump and property, the running sum over the grid of the property curve
// weighted by the lump's share of each point: its mass for sulfur, nitrogen
// and inverse gravity, its volume fraction for the viscosities.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

template <class Sum, class Property, class Weight>
struct Cumulative {
  Sum sum;
  Property property;
  Weight weight;
  constexpr auto first() const { return eq(sum[1] - property[1] * weight[1]); }
  constexpr auto running() const { return eq(sum[i] - (sum[i - 1] + property[i] * weight[i])); }
};
template <class Sum, class Property, class Weight>
constexpr auto cumulative(Sum sum, Property property, Weight weight) {
  return Cumulative<Sum, Property, Weight>{sum, property, weight};
}

// Point 1 of each, one group each, then points 2 to 53 of all in one loop.
template <class... C>
constexpr auto cumulatives(C... c) {
  return list(c.first()..., loop<2, 53>(seq(c.running()...)));
}

// The property order sulfur, nitrogen, inverse gravity, viscosity at 38, 50,
// 60 and 100; the lumps N, L, H, R within each.
constexpr auto kList = cumulatives(
    cumulative(N_SULFUR_CUM, DELUMPSULFUR, N_LUMP_NONCUM), cumulative(L_SULFUR_CUM, DELUMPSULFUR, L_LUMP_NONCUM),
    cumulative(H_SULFUR_CUM, DELUMPSULFUR, H_LUMP_NONCUM), cumulative(R_SULFUR_CUM, DELUMPSULFUR, R_LUMP_NONCUM),
    cumulative(N_NIT_CUM, DELUMPBN, N_LUMP_NONCUM), cumulative(L_NIT_CUM, DELUMPBN, L_LUMP_NONCUM),
    cumulative(H_NIT_CUM, DELUMPBN, H_LUMP_NONCUM), cumulative(R_NIT_CUM, DELUMPBN, R_LUMP_NONCUM),
    cumulative(N_INVSG_CUM, DELUMPINVSG, N_LUMP_NONCUM), cumulative(L_INVSG_CUM, DELUMPINVSG, L_LUMP_NONCUM),
    cumulative(H_INVSG_CUM, DELUMPINVSG, H_LUMP_NONCUM), cumulative(R_INVSG_CUM, DELUMPINVSG, R_LUMP_NONCUM),
    cumulative(N_VBI38_CUM, DELUMPVISC38, N_LUMP_MOLEVOLFRAC),
    cumulative(L_VBI38_CUM, DELUMPVISC38, L_LUMP_MOLEVOLFRAC),
    cumulative(H_VBI38_CUM, DELUMPVISC38, H_LUMP_MOLEVOLFRAC),
    cumulative(R_VBI38_CUM, DELUMPVISC38, R_LUMP_MOLEVOLFRAC),
    cumulative(N_VBI50_CUM, DELUMPVISC50, N_LUMP_MOLEVOLFRAC),
    cumulative(L_VBI50_CUM, DELUMPVISC50, L_LUMP_MOLEVOLFRAC),
    cumulative(H_VBI50_CUM, DELUMPVISC50, H_LUMP_MOLEVOLFRAC),
    cumulative(R_VBI50_CUM, DELUMPVISC50, R_LUMP_MOLEVOLFRAC),
    cumulative(N_VBI60_CUM, DELUMPVISC60, N_LUMP_MOLEVOLFRAC),
    cumulative(L_VBI60_CUM, DELUMPVISC60, L_LUMP_MOLEVOLFRAC),
    cumulative(H_VBI60_CUM, DELUMPVISC60, H_LUMP_MOLEVOLFRAC),
    cumulative(R_VBI60_CUM, DELUMPVISC60, R_LUMP_MOLEVOLFRAC),
    cumulative(N_VBI100_CUM, DELUMPVISC100, N_LUMP_MOLEVOLFRAC),
    cumulative(L_VBI100_CUM, DELUMPVISC100, L_LUMP_MOLEVOLFRAC),
    cumulative(H_VBI100_CUM, DELUMPVISC100, H_LUMP_MOLEVOLFRAC),
    cumulative(R_VBI100_CUM, DELUMPVISC100, R_LUMP_MOLEVOLFRAC));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, property_cumulatives, kList)
