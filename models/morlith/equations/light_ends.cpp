// The light ends from kinetic lumps 1 and 2, and the C5 components from the
// C5 part of kinetic lumps 3 and 4.
#include <utility>

#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

// Component k (2 to 15) takes its factor's share of kinetic lump 2; nothing
// makes the factors add up to 1.
template <int K>
constexpr auto lightEnd() {
  return eq(LIGHT_ENDS[K] - KINETIC_LUMPS[2] * LIGHT_ENDS_FACTORS[K]);
}
template <int K>
constexpr auto c5() {
  return eq(C5_COMP[K] - product(C5_FRACTION_OF_NAPHTHA, KINETIC_LUMPS[3] + KINETIC_LUMPS[4], C5_FRAC[K]));
}

template <int... L, int... C>
constexpr auto lightEndsAndC5(std::integer_sequence<int, L...>, std::integer_sequence<int, C...>) {
  return list(eq(LIGHT_ENDS[1] - KINETIC_LUMPS[1]), lightEnd<L + 2>()..., c5<C + 1>()...);
}

constexpr auto kList = lightEndsAndC5(std::make_integer_sequence<int, 14>{}, std::make_integer_sequence<int, 4>{});

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, light_ends, kList)
