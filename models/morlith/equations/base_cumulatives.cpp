// Base-case running sums over the grid: the delumping weights, and weighted
// by them sulfur, basic nitrogen and inverse gravity; the inverse gravity of
// each grid point. Where a weight (or the property) is not above zero, 1e-06
// takes the weight's place; the first point has no such substitute.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

// A property summed by weight at point i; where the property or the weight
// is not above zero, 1e-06 times the property is added.
template <class Sum, class Property>
constexpr auto byWeight(Sum sum, Property property) {
  return when(property[i] > 0.0 && BASE_DELUMP[i] > 0.0,
              equal(sum[i], sum[i - 1] + property[i] * BASE_DELUMP[i]),
              equal(sum[i], sum[i - 1] + 1e-06 * property[i]));
}

constexpr auto kList = list(
    equal(BASE_DELUMP_CUM[1], BASE_DELUMP[1]),
    equal(BASE_SULFUR_CUM[1], BASE_SULFUR[1] * BASE_DELUMP[1]),
    equal(BASE_BN_CUM[1], BASE_BN[1] * BASE_DELUMP[1]),
    equal(BASE_SG_INV[1], 1.0 / BASE_SG[1]),
    equal(BASE_SG_INV_CUM[1], BASE_SG_INV[1] * BASE_DELUMP[1]),
    loop<2, 53>(seq(
        equal(BASE_SG_INV[i], 1.0 / BASE_SG[i]),
        when(BASE_DELUMP[i] > 0.0,
             seq(equal(BASE_DELUMP_CUM[i], BASE_DELUMP_CUM[i - 1] + BASE_DELUMP[i]),
                 equal(BASE_SG_INV_CUM[i], BASE_SG_INV_CUM[i - 1] + BASE_SG_INV[i] * BASE_DELUMP[i])),
             seq(equal(BASE_DELUMP_CUM[i], 1e-06 + BASE_DELUMP_CUM[i - 1]),
                 equal(BASE_SG_INV_CUM[i], BASE_SG_INV_CUM[i - 1] + 1e-06 * BASE_SG_INV[i]))),
        byWeight(BASE_SULFUR_CUM, BASE_SULFUR),
        byWeight(BASE_BN_CUM, BASE_BN))));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, base_cumulatives, kList)
