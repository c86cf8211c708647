// Quendry's equation list: 105 equations in 94 groups with six conditions,
// and the four operations that walk it.
#include "frame/init.h"
#include "protocol/walks.h"
#include "quendry.h"

namespace {

using Q = QX_QUENDRY;

// Every member of the model by its own name, as a term of the equations.
namespace terms {
// Globals and parameters expand to nothing, so they never become terms; only real members and
// one-index arrays do. The member list is expanded with five macros, so it has no two-index form.
#define QUENDRY_TERM_GLOBAL(name)
#define QUENDRY_TERM_PARAM(name)
// Each term is an empty constant whose type carries the member pointer; the walks look the member
// up in whichever model they are given, so one term serves every instance.
#define QUENDRY_TERM_REAL(name) [[maybe_unused]] constexpr expr::Scalar<&Q::name> name{};
// ARRAY1 and ARRAY1_BY give the same Array term and ignore their bounds or sizing parameter. An
// element that does not exist is found only when a walk looks it up: its value reads NaN and it is
// noted in the scope.
#define QUENDRY_TERM_ARRAY1(name, first, last) [[maybe_unused]] constexpr expr::Array<&Q::name> name{};
#define QUENDRY_TERM_ARRAY1_BY(name, param) [[maybe_unused]] constexpr expr::Array<&Q::name> name{};
// The macros must be passed in this order, since QUENDRY_MEMBERS expands each entry with the macro
// in the position of its kind.
QUENDRY_MEMBERS(QUENDRY_TERM_GLOBAL, QUENDRY_TERM_PARAM, QUENDRY_TERM_REAL, QUENDRY_TERM_ARRAY1,
                QUENDRY_TERM_ARRAY1_BY)
}  // namespace terms

using namespace terms;
using expr::eq;
using expr::i;
using expr::ident;
using expr::power;
using expr::product;
using expr::seq;
using expr::sum;
using expr::when;

// Paraffin or aromatic content between the characterisation points j and j + 1.
template <class X, class W>
constexpr auto interpolated(X content, W weight, int j) {
  // Linear interpolation in T50_K_FACTOR between the points j and j + 1. For example, weight 10
  // and 20 at K_FACTOR 11 and 12 with T50_K_FACTOR 11.5 give 10 + (10 * 0.5) / 1 = 15, so the
  // residual is content − 15. The chain that calls this picks j = 1, 2 or 3 from the first of
  // K_FACTOR[2], [3] that T50_K_FACTOR is below, and j = 3 when it is below neither.
  return eq(content - (weight[j] + ((weight[j + 1] - weight[j]) * (T50_K_FACTOR - K_FACTOR[j])) /
                                       (K_FACTOR[j + 1] - K_FACTOR[j])));
}

// Adjusted lump outputs: the calculated value less its bias.
#define QUENDRY_ADJUSTED(R, L, d) , eq(ADJ_##L##_LMP + (ADJ_##L##_LMP_BIAS - ADJ_##L##_LMP_CALC))

// Each top-level statement is one equation group, and all four walks visit the statements in this
// order, so rows, patterns and entries line up. The loop runs i from 2 through 9, giving
// HVY_FRAC[1] to HVY_FRAC[8], the eight terms the following sum adds. QUENDRY_ADJUSTED starts each
// expansion with a comma, so the statement before QUENDRY_LUMPS has none after it.
constexpr auto kEquations = expr::list(
    // Corrected feed properties.
    eq(API - (-131.5 + 141.5 / SG)),
    eq(SG_CALC + (SG_BIAS - SG)),
    eq(CCR_CALC + (CCR_BIAS - CCR_MEAS)),
    eq(S_CALC + (S_BIAS - S_CONTENT)),
    eq(PARAFFIN_S_CONTENT - S_CALC * NON_RING_S_FRAC),
    eq(T50R - (459.67 + T_WTOFF[5])),
    eq(T50_K_FACTOR - power(T50R, 1.0 / 3.0) / SG_CALC),
    // The part of each curve interval below the residue cut point.
    expr::loop<2, 9>(when(T_WTOFF[i - 1] < RES_CUT,
                          when(T_WTOFF[i] < RES_CUT,
                               eq(HVY_FRAC[i - 1] + (WTOFF[i - 1] - WTOFF[i])),
                               eq(HVY_FRAC[i - 1] - ((WTOFF[i] - WTOFF[i - 1]) * (RES_CUT - T_WTOFF[i - 1])) /
                                                        (T_WTOFF[i] - T_WTOFF[i - 1]))),
                          eq(ident(HVY_FRAC[i - 1])))),
    eq(HVY_CUT_WTOFF - sum(HVY_FRAC[1], HVY_FRAC[2], HVY_FRAC[3], HVY_FRAC[4], HVY_FRAC[5], HVY_FRAC[6],
                           HVY_FRAC[7], HVY_FRAC[8])),
    eq(RES_CUT_WTOFF + (-100.0 + HVY_CUT_WTOFF)),
    // Paraffin and aromatic contents over the characterisation factors.
    when(T50_K_FACTOR > K_FACTOR[4], seq(eq(-100.0 + PAR_CONTENT), eq(ident(ARO_CONTENT))),
         when(T50_K_FACTOR < K_FACTOR[1], seq(eq(ident(PAR_CONTENT)), eq(-100.0 + ARO_CONTENT)),
              when(T50_K_FACTOR < K_FACTOR[2],
                   seq(interpolated(PAR_CONTENT, PAR_WT, 1), interpolated(ARO_CONTENT, ARO_WT, 1)),
                   when(T50_K_FACTOR < K_FACTOR[3],
                        seq(interpolated(PAR_CONTENT, PAR_WT, 2), interpolated(ARO_CONTENT, ARO_WT, 2)),
                        seq(interpolated(PAR_CONTENT, PAR_WT, 3), interpolated(ARO_CONTENT, ARO_WT, 3)))))),
    eq((ARO_CONTENT + NAP_CONTENT) + (-100.0 + PAR_CONTENT)),
    // Light lumps pass unscaled.
    eq(ADJ_C_LMP_CALC - FP_C_LMP),
    eq(ADJ_G_LMP_CALC - FP_G_LMP),
    eq(ADJ_GS_LMP_CALC - FP_GS_LMP),
    eq(ADJ_LP_LMP_CALC - FP_LP_LMP),
    eq(ADJ_LPS_LMP_CALC - FP_LPS_LMP),
    eq(ADJ_LN_LMP_CALC - FP_LN_LMP),
    eq(ADJ_LAA1_LMP_CALC - FP_LAA1_LMP),
    eq(ADJ_LAA2_LMP_CALC - FP_LAA2_LMP),
    eq(ADJ_LASA1_LMP_CALC - FP_LASA1_LMP),
    eq(ADJ_LDA1_LMP_CALC - FP_LDA1_LMP),
    // Heavy and residue lumps: the cut ratio and the lump's own property ratios.
    eq(ADJ_HP_LMP_CALC - product(FP_HP_LMP, HVY_RATIO, PAR_RATIO)),
    eq(ADJ_HPS_LMP_CALC - product(FP_HPS_LMP, HVY_RATIO, PAR_RATIO, S_RATIO)),
    eq(ADJ_HN_LMP_CALC - product(FP_HN_LMP, HVY_RATIO, NAP_RATIO)),
    eq(ADJ_HAA1_LMP_CALC - product(FP_HAA1_LMP, HVY_RATIO)),
    eq(ADJ_HAA2_LMP_CALC - product(FP_HAA2_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[16]))),
    eq(ADJ_HAA3_LMP_CALC - product(FP_HAA3_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[17]))),
    eq(ADJ_HASA1_LMP_CALC - product(FP_HASA1_LMP, HVY_RATIO, S_RATIO)),
    eq(ADJ_HASA2_LMP_CALC - product(FP_HASA2_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[19]), S_RATIO)),
    eq(ADJ_HASA3_LMP_CALC - product(FP_HASA3_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[20]), S_RATIO)),
    eq(ADJ_HDA2_LMP_CALC - product(FP_HDA2_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[21]))),
    eq(ADJ_HDA3_LMP_CALC - product(FP_HDA3_LMP, HVY_RATIO, power(CCR_RATIO, COMPONENT_CCR[22]))),
    eq(ADJ_RP_LMP_CALC - product(FP_RP_LMP, RES_RATIO, PAR_RATIO)),
    eq(ADJ_RPS_LMP_CALC - product(FP_RPS_LMP, RES_RATIO, PAR_RATIO, S_RATIO)),
    eq(ADJ_RN_LMP_CALC - product(FP_RN_LMP, RES_RATIO, NAP_RATIO)),
    eq(ADJ_RAA1_LMP_CALC - product(FP_RAA1_LMP, RES_RATIO)),
    eq(ADJ_RAA2_LMP_CALC - product(FP_RAA2_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[27]))),
    eq(ADJ_RAA3_LMP_CALC - product(FP_RAA3_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[28]))),
    eq(ADJ_RAA4_LMP_CALC - product(FP_RAA4_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[29]))),
    eq(ADJ_RASA1_LMP_CALC - product(FP_RASA1_LMP, RES_RATIO, S_RATIO)),
    eq(ADJ_RASA2_LMP_CALC - product(FP_RASA2_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[31]), S_RATIO)),
    eq(ADJ_RASA3_LMP_CALC - product(FP_RASA3_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[32]), S_RATIO)),
    eq(ADJ_RASA4_LMP_CALC - product(FP_RASA4_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[33]), S_RATIO)),
    eq(ADJ_RDA3_LMP_CALC - product(FP_RDA3_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[34]))),
    eq(ADJ_RDA4_LMP_CALC - product(FP_RDA4_LMP, RES_RATIO, power(CCR_RATIO, COMPONENT_CCR[35])))
    // Adjusted outputs of all 34 lumps.
    QUENDRY_LUMPS(QUENDRY_ADJUSTED, _),
    // Content sums over the adjusted lumps, and their biases.
    eq(PS_CONTENT_CALC - sum(ADJ_HPS_LMP_CALC * COMPONENT_SULFUR[13], ADJ_HASA1_LMP_CALC * COMPONENT_SULFUR[18],
                             ADJ_HASA2_LMP_CALC * COMPONENT_SULFUR[19], ADJ_HASA3_LMP_CALC * COMPONENT_SULFUR[20],
                             ADJ_RPS_LMP_CALC * COMPONENT_SULFUR[24], ADJ_RASA1_LMP_CALC * COMPONENT_SULFUR[30],
                             ADJ_RASA2_LMP_CALC * COMPONENT_SULFUR[31], ADJ_RASA3_LMP_CALC * COMPONENT_SULFUR[32],
                             ADJ_RASA4_LMP_CALC * COMPONENT_SULFUR[33])),
    eq(PS_CONTENT_BIAS + (PS_CONTENT_CALC - PARAFFIN_S_CONTENT)),
    eq(CCR_CONTENT_CALC - sum(ADJ_HAA2_LMP_CALC * COMPONENT_CCR[16], ADJ_HAA3_LMP_CALC * COMPONENT_CCR[17],
                              ADJ_HASA2_LMP_CALC * COMPONENT_CCR[19], ADJ_HASA3_LMP_CALC * COMPONENT_CCR[20],
                              ADJ_HDA2_LMP_CALC * COMPONENT_CCR[21], ADJ_HDA3_LMP_CALC * COMPONENT_CCR[22],
                              ADJ_RAA2_LMP_CALC * COMPONENT_CCR[27], ADJ_RAA3_LMP_CALC * COMPONENT_CCR[28],
                              ADJ_RAA4_LMP_CALC * COMPONENT_CCR[29], ADJ_RASA2_LMP_CALC * COMPONENT_CCR[31],
                              ADJ_RASA3_LMP_CALC * COMPONENT_CCR[32], ADJ_RASA4_LMP_CALC * COMPONENT_CCR[33],
                              ADJ_RDA3_LMP_CALC * COMPONENT_CCR[34], ADJ_RDA4_LMP_CALC * COMPONENT_CCR[35])),
    eq(CCR_CONTENT_BIAS + (CCR_CONTENT_CALC - CCR_CALC)),
    eq(PAR_CONTENT_CALC - sum(ADJ_HP_LMP_CALC, ADJ_HPS_LMP_CALC, ADJ_RP_LMP_CALC, ADJ_RPS_LMP_CALC)),
    eq(PAR_CONTENT_BIAS + (PAR_CONTENT_CALC - PAR_CONTENT)),
    eq(NAP_CONTENT_CALC - (ADJ_HN_LMP_CALC + ADJ_RN_LMP_CALC)),
    eq(NAP_CONTENT_BIAS + (NAP_CONTENT_CALC - NAP_CONTENT)),
    eq(ARO_CONTENT_CALC - sum(ADJ_HAA1_LMP_CALC, ADJ_HAA2_LMP_CALC, ADJ_HAA3_LMP_CALC, ADJ_HASA1_LMP_CALC,
                              ADJ_HASA2_LMP_CALC, ADJ_HASA3_LMP_CALC, ADJ_HDA2_LMP_CALC, ADJ_HDA3_LMP_CALC,
                              ADJ_RAA1_LMP_CALC, ADJ_RAA2_LMP_CALC, ADJ_RAA3_LMP_CALC, ADJ_RAA4_LMP_CALC,
                              ADJ_RASA1_LMP_CALC, ADJ_RASA2_LMP_CALC, ADJ_RASA3_LMP_CALC, ADJ_RASA4_LMP_CALC,
                              ADJ_RDA3_LMP_CALC, ADJ_RDA4_LMP_CALC)),
    eq(ARO_CONTENT_BIAS + (ARO_CONTENT_CALC - ARO_CONTENT)),
    eq(HEAVY_CONTENT_CALC - sum(ADJ_HP_LMP_CALC, ADJ_HPS_LMP_CALC, ADJ_HN_LMP_CALC, ADJ_HAA1_LMP_CALC,
                                ADJ_HAA2_LMP_CALC, ADJ_HAA3_LMP_CALC, ADJ_HASA1_LMP_CALC, ADJ_HASA2_LMP_CALC,
                                ADJ_HASA3_LMP_CALC, ADJ_HDA2_LMP_CALC, ADJ_HDA3_LMP_CALC)),
    eq(HEAVY_CONTENT_BIAS + (HEAVY_CONTENT_CALC - HVY_CUT_WTOFF)),
    eq(RESID_CONTENT_CALC - sum(ADJ_RP_LMP_CALC, ADJ_RPS_LMP_CALC, ADJ_RN_LMP_CALC, ADJ_RAA1_LMP_CALC,
                                ADJ_RAA2_LMP_CALC, ADJ_RAA3_LMP_CALC, ADJ_RAA4_LMP_CALC, ADJ_RASA1_LMP_CALC,
                                ADJ_RASA2_LMP_CALC, ADJ_RASA3_LMP_CALC, ADJ_RASA4_LMP_CALC, ADJ_RDA3_LMP_CALC,
                                ADJ_RDA4_LMP_CALC)),
    eq(RESID_CONTENT_BIAS + (RESID_CONTENT_CALC - RES_CUT_WTOFF)));

// Top-level statements: 7 feed properties, the loop, 2 cut sums, the content chain, the naphthene
// balance, 10 light lumps, 24 heavy and residue lumps, 34 adjusted lumps and 14 content sums and
// biases: 94.
static_assert(decltype(kEquations)::kGroups == 94, "one group per equation statement");
// Equations are counted as written, not per loop pass. The loop's three branches add 2 over its
// one group, and the chain's five branches of two equations add 9 over its one group: 94 + 2 + 9 =
// 105.
static_assert(expr::Counts<std::decay_t<decltype(kEquations)>>::equations == 105, "105 named equations");
// The loop's two cut-point tests and the four tests of the content chain make the six conditions.
static_assert(expr::Counts<std::decay_t<decltype(kEquations)>>::lastCondition(0) == 6, "six conditions");

// Problems met while differentiating go to the host through SuPrint.
struct ReportThroughSuPrint {
  // Receives the power rule's zero-base and negative-base messages. Here the bases are T50R and
  // CCR_RATIO; for example, a negative CCR_RATIO raised to a COMPONENT_CCR entry, with a nonzero
  // power and outer factor, reports once per occurrence and stores 0.0 for the exponent.
  void operator()(const char* message) const { SuPrint(0, message); }
};

}  // namespace

// The registering walk runs each statement's program group by group, so a loop pass adds a row to
// its statement's group rather than a new group.
int QX_QUENDRY::SetUpEquations() { return protocol::setUpEquations(*this, kEquations); }

int QX_QUENDRY::JacPattern(long long*& p, long long*& q, QX_EquationType** t) {
  // p and q are taken by reference, so the walk can move them past what each statement registers,
  // in the same statement order as the other three operations.
  return protocol::jacPattern(*this, kEquations, p, q, t);
}

int QX_QUENDRY::Residuals(double* buffer, int group, int position) {
  // Each statement writes buffer[position++] only for the equations of its active branches. Each
  // loop pass therefore writes exactly one row, whichever of its three equations is chosen, and
  // the content chain writes two.
  return protocol::residuals(*this, kEquations, buffer, group, position);
}

int QX_QUENDRY::Jacobian(double* buffer, int group, int position) {
  // Stateless, so building one per call costs nothing; the walk keeps a reference to it for the
  // call's length.
  ReportThroughSuPrint report;
  // One entry per variable occurrence in prefix order; constants take none. For API − (−131.5 +
  // 141.5 / SG), API gets 1.0. SG gets −(141.5 / SG²) · −1, which is 174.69 at SG = 0.9. After
  // each conditional branch, active or not, the host moves the position to where the pattern goes
  // on.
  return protocol::jacobian(*this, kEquations, buffer, group, position, report);
}
