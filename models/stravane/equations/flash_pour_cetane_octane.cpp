// Each cut's flash point, pour point, cetane index and octane numbers: the
// measured values from correlations on the cut's measured points, gravity,
// viscosity, molecular weight and composition, each scaled by the cut's
// constant; the predicted flash and pour points from their indices; and the
// biases of all five against the predictions.
#include "equations.h"

namespace {

using namespace stravane_terms;
using namespace expr;

// Flash point: the reciprocal of the flash point in kelvin as a function of the
// 10 % point in kelvin, multiplied through; the constant scales the flash point
// inside the kelvin sum.
template <class Flash, class Constant, class T10>
constexpr auto measuredFlash(Flash flash, Constant constant, T10 t10) {
  return equal(1.0, (273.15 + flash * constant) * (-0.024209 + (2.84947 / t10 + 0.0034254 * expr::log(t10))));
}
template <class Flash, class Index>
constexpr auto predictedFlash(Flash flash, Index index) {
  return equal(flash, -230.56 + 2414.0 / (6.1188 + log10(index)));
}

// Pour point: 130.47 times a product of three powers is the pour point in kelvin.
template <class Pour, class Constant, class Gravity, class Weight, class Viscosity>
constexpr auto measuredPour(Pour pour, Constant constant, Gravity sg, Weight mw, Viscosity visc) {
  return equal(pour, constant * (-273.15 + 130.47 * (power(sg, 2.970566) * power(mw, 0.61235 - 0.47357 * sg) *
                                                     power(visc, 0.310331 - 0.32834 * sg))));
}
// The index gives degrees Fahrenheit, 33.33333333333334 * ln(index), turned into Celsius.
template <class Pour, class Index>
constexpr auto predictedPour(Pour pour, Index index) {
  return equal(pour, 0.5555555555555556 * (-32.0 + 33.33333333333334 * expr::log(index)));
}

// The 50 % point in degrees Celsius.
template <class T50>
constexpr auto celsius(T50 t50) {
  return -273.15 + t50;
}

// Cetane index from the gravity and the 50 % point; the square of the
// logarithm is a product of two logarithms, the square of the gravity one
// node. `squared` is the gravity that is squared.
template <class Cetane, class Constant, class Gravity, class Squared, class T50>
constexpr auto measuredCetane(Cetane ci, Constant constant, Gravity sg, Squared squared, T50 t50) {
  return equal(ci, constant * (545.74 - 1641.416 * sg + 774.74 * square(squared) - 0.554 * celsius(t50) +
                               97.083 * (log10(celsius(t50)) * log10(celsius(t50)))));
}

// T of the octane polynomials: the 50 % point in degrees Celsius over 100.
template <class T50>
constexpr auto hundreds(T50 t50) {
  return 0.01 * celsius(t50);
}

// Research octane number: four class terms, each the class's volume fraction
// times its polynomial in the 50 % point; the paraffins are the rest to 100,
// normal paraffins the fraction `normal` of them.
template <class Ron, class Constant, class Olefins, class Naphthenes, class Aromatics, class Normal, class T50>
constexpr auto measuredResearch(Ron ron, Constant constant, Olefins olef, Naphthenes naph, Aromatics arom,
                                Normal normal, T50 t50) {
  const auto paraffins =
      0.01 * ((100 - olef - naph - arom) *
              (92.809 * normal + 98.5995 * (1 - normal) -
               0.01 * ((70.97 * normal + 39.8825 * (1 - normal)) * celsius(t50)) +
               (132 * (1 - normal) - 53 * normal) * square(hundreds(t50)) +
               ((20 * normal - 200 * (1 - normal)) * power(hundreds(t50), 3.0) +
                (10 * normal + 75 * (1 - normal)) * power(hundreds(t50), 4.0))));
  const auto olefins = 0.01 * (olef * (103.77 + 0.093287 * celsius(t50) - 19.88 * square(hundreds(t50)) -
                                       18.808 * power(hundreds(t50), 3.0) + 7.3667 * power(hundreds(t50), 4.0)));
  const auto naphthenes = 0.01 * (naph * (-77.536 + 4.7159 * celsius(t50) - 418 * square(hundreds(t50)) +
                                          100 * power(hundreds(t50), 3.0)));
  const auto aromatics =
      0.01 * (arom * (145.668 - 0.54336 * celsius(t50) + 16.276 * square(hundreds(t50))));
  return equal(ron, constant * ((paraffins + olefins) + (naphthenes + aromatics)));
}

template <class Mon, class Constant, class Ron, class Gravity, class Olefins>
constexpr auto measuredMotor(Mon mon, Constant constant, Ron ron, Gravity sg, Olefins olef) {
  return equal(mon, constant * (22.5 + 0.83 * ron - 20.0 * sg - 0.12 * olef));
}

#define STRAVANE_FLASH(cut)                                                        \
  measuredFlash(cut##_FLASHPT_MEAS, cut##_FP_C, cut##_T10_MEAS),                   \
      predictedFlash(cut##_FLASHPT_PRED, cut##_FPI_PRED), STRAVANE_BIAS(cut, FLASHPT)
#define STRAVANE_POUR(cut)                                                                          \
  measuredPour(cut##_POURPT_MEAS, cut##_PT_C, cut##_SG_MEAS, cut##_MW, cut##_VISC38),               \
      predictedPour(cut##_POURPT_PRED, cut##_PPI_PRED), STRAVANE_BIAS(cut, POURPT)
#define STRAVANE_CETANE(cut, squared) \
  measuredCetane(cut##_CI_MEAS, cut##_CI_C, cut##_SG_MEAS, squared, cut##_T50_MEAS), STRAVANE_BIAS(cut, CI)
#define STRAVANE_RESEARCH(cut)                                                                                \
  measuredResearch(cut##_RON_MEAS, cut##_RON_C, cut##_OLEF_MEAS, cut##_NAPH_MEAS, cut##_AROM_MEAS, cut##_NPAR_X, \
                   cut##_T50_MEAS),                                                                           \
      STRAVANE_BIAS(cut, RON)
#define STRAVANE_MOTOR(cut, constant) \
  measuredMotor(cut##_MON_MEAS, constant, cut##_RON_MEAS, cut##_SG_MEAS, cut##_OLEF_MEAS), STRAVANE_BIAS(cut, MON)

constexpr auto kList = list(
    STRAVANE_CUTS(STRAVANE_FLASH), STRAVANE_CUTS(STRAVANE_POUR),
    STRAVANE_CETANE(LN, LN_SG_MEAS), STRAVANE_CETANE(HN, HN_SG_MEAS), STRAVANE_CETANE(L, L_SG_MEAS),
    // QX_Eqn540 squares the predicted gravity of H where the other cuts square
    // the measured one; its linear term keeps the measured gravity.
    STRAVANE_CETANE(H, H_SG_PRED),
    STRAVANE_CUTS(STRAVANE_RESEARCH),
    STRAVANE_MOTOR(LN, LN_MON_C), STRAVANE_MOTOR(HN, HN_MON_C), STRAVANE_MOTOR(L, L_MON_C),
    // QX_Eqn556 scales H's motor octane number by H_RON_C; H_MON_C enters no equation.
    STRAVANE_MOTOR(H, H_RON_C));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, flash_pour_cetane_octane, kList)
