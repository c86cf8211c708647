// Each cut's distillation points and bulk properties: the predicted 50 % and
// 10 % points (kelvin) from the cut's TBP points on the grid (degrees
// Fahrenheit) by the Riazi-Daubert interconversion solved for the D86
// temperature, their biases, and from the predicted 50 % point and gravity
// the API gravity, Watson factor KW, carbon-to-hydrogen ratio, viscosity at
// 38 degrees and molecular weight.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// A TBP point at the last grid point, degrees Fahrenheit to kelvin.
template <class Tbp>
constexpr auto kelvin(Tbp tbp) {
  return 273.15 + 0.5555555555555556 * (-32.0 + tbp[53]);
}

// D86 = (TBP / a) ^ (1 / b): 1 / a and 1 / b are written as the stored
// constants. The 50 % factor 1.109508487739931 is 1 / 0.9013 to sixteen
// digits, not the double nearest 1 / 0.9013; the 10 % factor likewise.
template <class Predicted, class Tbp>
constexpr auto point50(Predicted predicted, Tbp tbp) {
  return equal(predicted, power(1.109508487739931 * kelvin(tbp), 0.9827044025157232));
}
template <class Predicted, class Tbp>
constexpr auto point10(Predicted predicted, Tbp tbp) {
  return equal(predicted, power(1.797268152408339 * kelvin(tbp), 0.9174311926605504));
}

template <class Api, class Gravity>
constexpr auto api(Api result, Gravity sg) {
  return equal(result, -131.5 + 141.5 / sg);
}

// The cube root of the 50 % point in degrees Rankine over the gravity.
template <class Kw, class T50, class Gravity>
constexpr auto watson(Kw kw, T50 t, Gravity sg) {
  return equal(kw, power(1.8 * t, 0.3333333333333333) / sg);
}

// 8.7743e-10 * exp(0.007176 T + 30.06242 SG - 0.00735 T SG) * T ^ -0.98445 * SG ^ -18.2753,
// written as one exponential (the logarithm of the constant is a node of its own).
template <class Ratio, class T50, class Gravity>
constexpr auto carbonHydrogen(Ratio ratio, T50 t, Gravity sg) {
  return equal(ratio, expr::exp(expr::log(8.7743e-10) + (0.007176 * t + 30.06242 * sg - 0.00735 * (t * sg)) -
                                0.98445 * expr::log(t) - 18.2753 * expr::log(sg)));
}

template <class Viscosity, class Kw, class Api>
constexpr auto viscosity38(Viscosity visc, Kw kw, Api a) {
  return equal(visc, expr::exp(4.3971 - 1.94733 * kw + 0.12769 * square(kw) + 0.00032629 * square(a) -
                               0.0118246 * (kw * a) +
                               (0.171617 * square(kw) + 10.9943 * a + 0.0950663 * square(a) - 0.860218 * (kw * a)) /
                                   (50.3642 + a - 4.78231 * kw)));
}

template <class Weight, class T50, class Gravity>
constexpr auto molecularWeight(Weight mw, T50 t, Gravity sg) {
  return equal(mw, 42.965 * (expr::exp(0.0002097 * t - 7.78712 * sg + 0.00208476 * (t * sg)) * power(t, 1.26007) *
                             power(sg, 4.98308)));
}

#define STRAVANE_POINT50(cut) point50(cut##_T50_PRED, cut##_TBP50_CUM), STRAVANE_BIAS(cut, T50)
#define STRAVANE_POINT10(cut) point10(cut##_T10_PRED, cut##_TBP10_CUM), STRAVANE_BIAS(cut, T10)
#define STRAVANE_API(cut) api(cut##_API, cut##_SG_PRED)
#define STRAVANE_WATSON(cut) watson(cut##_KW, cut##_T50_PRED, cut##_SG_PRED)
#define STRAVANE_CHRATIO(cut) carbonHydrogen(cut##_CHRATIO, cut##_T50_PRED, cut##_SG_PRED)
#define STRAVANE_VISC38(cut) viscosity38(cut##_VISC38, cut##_KW, cut##_API)
#define STRAVANE_MW(cut) molecularWeight(cut##_MW, cut##_T50_PRED, cut##_SG_PRED)

constexpr auto kList = list(STRAVANE_CUTS(STRAVANE_POINT50), STRAVANE_POINT50(REC), STRAVANE_CUTS(STRAVANE_API),
                            STRAVANE_CUTS(STRAVANE_WATSON), STRAVANE_CUTS(STRAVANE_POINT10),
                            STRAVANE_CUTS(STRAVANE_CHRATIO), STRAVANE_CUTS(STRAVANE_VISC38),
                            STRAVANE_CUTS(STRAVANE_MW));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, distillation_gravity_viscosity_weight, kList)
