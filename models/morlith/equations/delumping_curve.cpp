// The delumping curve: the base-case weight of each grid point times a factor
// of its temperature, X1 below NAPHTHA_CUT_PT, X2 up to LCO_CUT_PT, X3 up to
// HCO_CUT_PT and X4 above, with linear ramps between neighbouring levels: 20
// degrees wide from NAPHTHA_CUT_PT up, 40 degrees wide centred on LCO_CUT_PT
// and on HCO_CUT_PT. Each bound belongs to the segment above it.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

constexpr auto T = BASE_TEMP[i];

template <class Factor>
constexpr auto curve(Factor factor) {
  return equal(DELUMPCURVE[i], BASE_DELUMP[i] * factor);
}

constexpr auto kList = list(loop<1, 53>(
    when(T < NAPHTHA_CUT_PT, curve(X1),
         when(T < 20.0 + NAPHTHA_CUT_PT,
              curve(0.05 * (X2 * (T - NAPHTHA_CUT_PT)) + 0.05 * (X1 * (20.0 + NAPHTHA_CUT_PT - T))),
              when(T < -20.0 + LCO_CUT_PT, curve(X2),
                   when(T < 20.0 + LCO_CUT_PT,
                        curve(0.025 * (X3 * (T - (-20.0 + LCO_CUT_PT))) +
                              0.025 * (X2 * (20.0 + LCO_CUT_PT - T))),
                        when(T < -20.0 + HCO_CUT_PT, curve(X3),
                             when(T < 20.0 + HCO_CUT_PT,
                                  curve(0.025 * (X4 * (T - (-20.0 + HCO_CUT_PT))) +
                                        0.025 * (X3 * (20.0 + HCO_CUT_PT - T))),
                                  curve(X4)))))))));

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, delumping_curve, kList)
