// The measured values of the lumps from the operating data, against the base
// case: sulfur and nitrogen of N, L and H by correlation and of R by the
// balance of the feed's sulfur and nitrogen; gravity and the four viscosities
// of every lump as a base value shifted by conversion, feed gravity and feed
// sulfur.
#include "equations.h"

namespace {

using namespace morlith_terms;
using namespace expr;

template <class Measured, class Constant, class SulfurMult, class ConversionMult>
constexpr auto sulfur(Measured measured, Constant constant, SulfurMult sulfurMult, ConversionMult conversionMult) {
  return equal(measured, VBFEEDSULFUR * constant * (sulfurMult + conversionMult * (VBCONV - BASECONV)));
}

template <class Measured, class Constant, class NitrogenMult>
constexpr auto nitrogen(Measured measured, Constant constant, NitrogenMult nitrogenMult) {
  return equal(measured, VBFEEDNIT * constant * nitrogenMult);
}

// Base value k plus the constant and the three shifts.
template <class Measured, class Constant, class ConversionMult, class GravityMult, class SulfurMult>
constexpr auto shifted(double k, Measured measured, Constant constant, ConversionMult conversionMult,
                       GravityMult gravityMult, SulfurMult sulfurMult) {
  return equal(measured, k + ((constant + conversionMult * (VBCONV - BASECONV)) +
                              (gravityMult * (VBFEEDSG - BASEFEEDSG) +
                               sulfurMult * (VBFEEDSULFUR - BASEFEEDSULFUR))));
}

#define MORLITH_SHIFTED(k, P) shifted(k, P##_MEAS, P##_C, P##_CONV_MULT, P##_SG_MULT, P##_SUL_MULT)

constexpr auto kList = list(
    sulfur(N_SULFUR_MEAS, N_SULF_C, N_SUL_SUL_MULT, N_SUL_CONV_MULT),
    sulfur(L_SULFUR_MEAS, L_SULF_C, L_SUL_SUL_MULT, L_SUL_CONV_MULT),
    sulfur(H_SULFUR_MEAS, H_SULF_C, H_SUL_SUL_MULT, H_SUL_CONV_MULT),
    equal(R_SULFUR_MEAS, (VBFEEDSULFUR - 94.1177 * KINETIC_LUMPS[1] - G_RUMP * N_SULFUR_MEAS -
                          L_LUMP * L_SULFUR_MEAS - H_LUMP * H_SULFUR_MEAS) /
                             R_LUMP),
    nitrogen(N_NIT_MEAS, N_NIT_C, N_NIT_NIT_MULT),
    nitrogen(L_NIT_MEAS, L_NIT_C, L_NIT_NIT_MULT),
    nitrogen(H_NIT_MEAS, H_NIT_C, H_NIT_NIT_MULT),
    equal(R_NIT_MEAS,
          (VBFEEDNIT - G_RUMP * N_NIT_MEAS - L_LUMP * L_NIT_MEAS - H_LUMP * H_NIT_MEAS) / R_LUMP),
    MORLITH_SHIFTED(0.7178, N_SG), MORLITH_SHIFTED(0.8556, L_SG),
    MORLITH_SHIFTED(0.9193, H_SG), MORLITH_SHIFTED(1.0457, R_SG),
    MORLITH_SHIFTED(-1.0988, N_VISC38), MORLITH_SHIFTED(0.2024, L_VISC38),
    MORLITH_SHIFTED(1.6166, H_VISC38), MORLITH_SHIFTED(2.5751, R_VISC38),
    MORLITH_SHIFTED(-1.2245, N_VISC50), MORLITH_SHIFTED(0.09303, L_VISC50),
    MORLITH_SHIFTED(1.438, H_VISC50), MORLITH_SHIFTED(2.4009, R_VISC50),
    MORLITH_SHIFTED(-1.3434, N_VISC60), MORLITH_SHIFTED(-0.0573, L_VISC60),
    MORLITH_SHIFTED(1.2931, H_VISC60), MORLITH_SHIFTED(2.2425, R_VISC60),
    MORLITH_SHIFTED(-1.90646, N_VISC100), MORLITH_SHIFTED(-0.4946, L_VISC100),
    MORLITH_SHIFTED(0.8397, H_VISC100), MORLITH_SHIFTED(1.8846, R_VISC100));

#undef MORLITH_SHIFTED

}  // namespace

PROTOCOL_FAMILY(QX_MORLITH, measured_correlations, kList)
