// The product lumps from the kinetic lumps, and the delumping curve: the base
// masses of the grid times a factor that follows the boiling point through
// the cut points.
#include <utility>

#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// The kinetic lumps First to Last summed in pairs nested to the right.
template <int First, std::size_t... K>
constexpr auto kineticLumps(std::index_sequence<K...>) {
  return sum(KINETIC_LUMPS[First + static_cast<int>(K)]...);
}
template <int First, int Last>
constexpr auto kineticLumps() {
  return kineticLumps<First>(std::make_index_sequence<Last - First + 1>{});
}

// The delumping curve at point i: the base mass times the band's factor.
template <class Factor>
constexpr auto curve(Factor factor) {
  return equal(DELUMPCURVE[i], BASE_DELUMP[i] * factor);
}

constexpr auto kList = list(
    equal(G_RUMP, (1 - C5_FRACTION_OF_NAPHTHA) * (KINETIC_LUMPS[3] + KINETIC_LUMPS[4])),
    equal(L_LUMP, kineticLumps<5, 11>()),
    when(COKERRECRATIO > 1.0001,
         equal(REC_LUMP, H_SG_MEAS / COKERFEEDSG * (-1.0 + COKERRECRATIO) / COKERRECRATIO / PROD_YIELD_FRACTION),
         eq(-0.0001 + REC_LUMP)),
    eq(H_LUMP + (REC_LUMP - kineticLumps<12, 35>())),
    equal(X1, 1 + 2 * DELTA),
    // Bands of the boiling point, each from its lower end up to its upper end.
    loop<1, 53>(when(
        BASE_TEMP[i] < NAPHTHA_CUT_PT,
        curve(X1 - DELTA * (-155.0 + BASE_TEMP[i]) / (-155.0 + NAPHTHA_CUT_PT)),
        when(BASE_TEMP[i] < 20.0 + NAPHTHA_CUT_PT,
             curve(X1 - DELTA + 0.05 * ((X2 + (DELTA - X1)) * (BASE_TEMP[i] - NAPHTHA_CUT_PT))),
             when(BASE_TEMP[i] < -20.0 + LCO_CUT_PT, curve(X2),
                  when(BASE_TEMP[i] < LCO_CUT_PT,
                       curve(X2 + (X3 - X2) * (20.0 + BASE_TEMP[i] - LCO_CUT_PT) / (-530.0 + LCO_CUT_PT)),
                       when(BASE_TEMP[i] < REC_CUT_PT, curve(X3), curve(X4))))))));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, product_lumps, kList)
