// Base-case running sums over the grid: mass, sulfur and nitrogen by mass,
// volume, and aromatics, naphthenes and olefins by volume; the reciprocal
// gravity of each grid point.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// A property summed by volume (property times reciprocal gravity times mass):
// at the first grid point; at point i; at point i without base mass, where
// 1e-06 takes the place of the mass.
template <class Sum, class Property>
constexpr auto byVolumeAtFirst(Sum sum, Property property) {
  return equal(sum[1], property[1] * BASE_SG_INV[1] * BASE_DELUMP[1]);
}
template <class Sum, class Property>
constexpr auto byVolume(Sum sum, Property property) {
  return equal(sum[i], sum[i - 1] + property[i] * BASE_SG_INV[i] * BASE_DELUMP[i]);
}
template <class Sum, class Property>
constexpr auto byVolumeWithoutMass(Sum sum, Property property) {
  return equal(sum[i], sum[i - 1] + 1e-06 * (property[i] * BASE_SG_INV[i]));
}

// A property summed by mass at point i; where the property or the mass is
// not above zero, 1e-06 takes the place of the mass.
template <class Sum, class Property>
constexpr auto byMass(Sum sum, Property property) {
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
    byVolumeAtFirst(BASE_AROM_CUM, BASE_AROM),
    byVolumeAtFirst(BASE_NAPH_CUM, BASE_NAPH),
    byVolumeAtFirst(BASE_OLEF_CUM, BASE_OLEF),
    loop<2, 53>(seq(
        equal(BASE_SG_INV[i], 1.0 / BASE_SG[i]),
        when(BASE_DELUMP[i] > 0.0,
             seq(equal(BASE_DELUMP_CUM[i], BASE_DELUMP_CUM[i - 1] + BASE_DELUMP[i]),
                 equal(BASE_SG_INV_CUM[i], BASE_SG_INV_CUM[i - 1] + BASE_SG_INV[i] * BASE_DELUMP[i]),
                 byVolume(BASE_AROM_CUM, BASE_AROM),
                 byVolume(BASE_NAPH_CUM, BASE_NAPH),
                 byVolume(BASE_OLEF_CUM, BASE_OLEF)),
             seq(equal(BASE_DELUMP_CUM[i], 1e-06 + BASE_DELUMP_CUM[i - 1]),
                 equal(BASE_SG_INV_CUM[i], BASE_SG_INV_CUM[i - 1] + 1e-06 * BASE_SG_INV[i]),
                 byVolumeWithoutMass(BASE_AROM_CUM, BASE_AROM),
                 byVolumeWithoutMass(BASE_NAPH_CUM, BASE_NAPH),
                 byVolumeWithoutMass(BASE_OLEF_CUM, BASE_OLEF))),
        byMass(BASE_SULFUR_CUM, BASE_SULFUR),
        byMass(BASE_BN_CUM, BASE_BN))));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, base_sums, kList)
