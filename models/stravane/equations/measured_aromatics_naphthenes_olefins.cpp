// Measured aromatics, naphthenes and olefins of the cuts LN, HN, L and H, per
// cent by volume: correlations on the coker's operating data against the base
// case. Every intercept is a real constant, whole-valued ones included.
#include "correlations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

constexpr auto kList = list(
    STRAVANE_FROM_OPERATING_DATA(LN, AROM, 4.35),
    STRAVANE_FROM_OPERATING_DATA(HN, AROM, 21.7),
    STRAVANE_FROM_OPERATING_DATA(L, AROM, 39.0),
    STRAVANE_FROM_OPERATING_DATA(H, AROM, 59.0),
    STRAVANE_FROM_OPERATING_DATA(LN, NAPH, 11.73),
    STRAVANE_FROM_OPERATING_DATA(HN, NAPH, 19.6),
    STRAVANE_FROM_OPERATING_DATA(L, NAPH, 24.25),
    STRAVANE_FROM_OPERATING_DATA(H, NAPH, 16.25),
    STRAVANE_FROM_OPERATING_DATA(LN, OLEF, 58.43),
    STRAVANE_FROM_OPERATING_DATA(HN, OLEF, 30.2),
    STRAVANE_FROM_OPERATING_DATA(L, OLEF, 12.5),
    STRAVANE_FROM_OPERATING_DATA(H, OLEF, 8.5));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, measured_aromatics_naphthenes_olefins, kList)
