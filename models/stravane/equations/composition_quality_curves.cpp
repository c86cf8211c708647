// Aromatics, naphthenes and olefins per cent by volume and the quality
// indices (research and motor octane, cetane, flash point, pour point) over
// the grid: the base-case curves times their factors of the boiling point,
// with no band at the recycle cut point. Then the paraffins as the rest to
// 100, the three contents by weight and the paraffins by weight.
#include "curves.h"

namespace {

using namespace stravane_terms;
using namespace stravane_curves;
using namespace expr;

constexpr auto kAromatics = property(DELUMPAROM, BASE_AROM, AROM_X1, AROM_X2, AROM_X3, AROM_X4);
constexpr auto kNaphthenes = property(DELUMPNAPH, BASE_NAPH, NAPH_X1, NAPH_X2, NAPH_X3, NAPH_X4);
constexpr auto kOlefins = property(DELUMPOLEF, BASE_OLEF, OLEF_X1, OLEF_X2, OLEF_X3, OLEF_X4);
constexpr auto kResearchOctane = property(DELUMPRON, BASE_RON, RON_X1, RON_X2, RON_X3, RON_X4);
constexpr auto kMotorOctane = property(DELUMPMON, BASE_MON, MON_X1, MON_X2, MON_X3, MON_X4);
constexpr auto kCetane = property(DELUMPCI, BASE_CI, CI_X1, CI_X2, CI_X3, CI_X4);
constexpr auto kFlashPoint = property(DELUMPFPI, BASE_FPI, FPI_X1, FPI_X2, FPI_X3, FPI_X4);
constexpr auto kPourPoint = property(DELUMPPPI, BASE_PPI, PPI_X1, PPI_X2, PPI_X3, PPI_X4);

// QX_Eqn258, the pour-point index from 290 to 540, is written out: its factor
// is PPI_X3 and its difference PPI_X2 - PPI_X2, which is zero at every value,
// so the index is BASE_PPI(i) * PPI_X3 in this band and steps at 290. The
// tree names PPI_X3, PPI_X2, PPI_X2 in that order, and so does the pattern.
constexpr auto kEqn258 =
    equal(DELUMPPPI[i], (PPI_X3 + 0.004 * ((PPI_X2 - PPI_X2) * (-290.0 + BASE_TEMP[i]))) * BASE_PPI[i]);

template <int Band>
constexpr auto bandRows() {
  if constexpr (Band == 3)
    return seq(bandOf<3>(kAromatics, kNaphthenes, kOlefins, kResearchOctane, kMotorOctane, kCetane, kFlashPoint),
               kEqn258);
  else
    return bandOf<Band>(kAromatics, kNaphthenes, kOlefins, kResearchOctane, kMotorOctane, kCetane, kFlashPoint,
                        kPourPoint);
}

// W(i) = 100.0 * (D(i) * S(i)) / (100.0 * DELUMPSG(i)): per cent by volume to
// per cent by weight with the class gravity S.
template <class Weight, class Volume, class ClassGravity>
constexpr auto byWeight(Weight weight, Volume volume, ClassGravity classGravity) {
  return equal(weight[i], 100.0 * (volume[i] * classGravity[i]) / (100.0 * DELUMPSG[i]));
}

constexpr auto kList = list(loop<1, 53>(
    seq(bandChain(bandRows<1>(), bandRows<2>(), bandRows<3>(), bandRows<4>(), bandRows<5>()),
        eq(DELUMPNAPH[i] + DELUMPOLEF[i] + (DELUMPPARF[i] + (-100.0 + DELUMPAROM[i]))),
        byWeight(DELUMPAROMWT, DELUMPAROM, BASE_AROM_SG),
        byWeight(DELUMPNAPHWT, DELUMPNAPH, BASE_NAPH_SG),
        byWeight(DELUMPOLEFWT, DELUMPOLEF, BASE_OLE_SG),
        eq(DELUMPNAPHWT[i] + DELUMPOLEFWT[i] + (DELUMPPARFWT[i] + (-100.0 + DELUMPAROMWT[i]))))));

}  // namespace

PROTOCOL_FAMILY(QX_STRAVANE, composition_quality_curves, kList)
