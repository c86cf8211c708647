// The volume of each lump's moles per grid point (moles times molecular
// weight over density), its running sum, and each point's fraction of the
// lump's total volume.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

template <class Volume, class Moles, class Index>
constexpr auto molarVolume(Volume volume, Moles moles, Index k) {
  return eq(volume[k] - moles[k] * DELUMPMW[k] / (998.9993 * DELUMPSG[k]));
}
template <class Sum, class Volume>
constexpr auto runningSum(Sum sum, Volume volume) {
  return eq(sum[i] - (sum[i - 1] + volume[i]));
}
// No guard against an empty lump: its 53 fractions are then 0 / 0.
template <class Fraction, class Volume, class Sum>
constexpr auto fraction(Fraction fraction, Volume volume, Sum sum) {
  return eq(fraction[i] - volume[i] / sum[53]);
}

constexpr auto kList = list(
    molarVolume(N_LUMP_MOLEVOL, N_LUMP_MOLE, 1), molarVolume(L_LUMP_MOLEVOL, L_LUMP_MOLE, 1),
    molarVolume(H_LUMP_MOLEVOL, H_LUMP_MOLE, 1), molarVolume(R_LUMP_MOLEVOL, R_LUMP_MOLE, 1),
    eq(N_MEANMOLEVOL_CUM[1] - N_LUMP_MOLEVOL[1]), eq(L_MEANMOLEVOL_CUM[1] - L_LUMP_MOLEVOL[1]),
    eq(H_MEANMOLEVOL_CUM[1] - H_LUMP_MOLEVOL[1]), eq(R_MEANMOLEVOL_CUM[1] - R_LUMP_MOLEVOL[1]),
    loop<2, 53>(seq(molarVolume(N_LUMP_MOLEVOL, N_LUMP_MOLE, i), molarVolume(L_LUMP_MOLEVOL, L_LUMP_MOLE, i),
                    molarVolume(H_LUMP_MOLEVOL, H_LUMP_MOLE, i), molarVolume(R_LUMP_MOLEVOL, R_LUMP_MOLE, i),
                    runningSum(N_MEANMOLEVOL_CUM, N_LUMP_MOLEVOL), runningSum(L_MEANMOLEVOL_CUM, L_LUMP_MOLEVOL),
                    runningSum(H_MEANMOLEVOL_CUM, H_LUMP_MOLEVOL), runningSum(R_MEANMOLEVOL_CUM, R_LUMP_MOLEVOL))),
    loop<1, 53>(seq(fraction(N_LUMP_MOLEVOLFRAC, N_LUMP_MOLEVOL, N_MEANMOLEVOL_CUM),
                    fraction(L_LUMP_MOLEVOLFRAC, L_LUMP_MOLEVOL, L_MEANMOLEVOL_CUM),
                    fraction(H_LUMP_MOLEVOLFRAC, H_LUMP_MOLEVOL, H_MEANMOLEVOL_CUM),
                    fraction(R_LUMP_MOLEVOLFRAC, R_LUMP_MOLEVOL, R_MEANMOLEVOL_CUM))));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, molar_volumes, kList)
