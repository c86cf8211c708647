/*
 * Builds the QX_QUENDRY model from the equation families and member list in its headers. The
 * constructor passes its arguments to the base class and then calls Construct. A compile-time
 * table holds the default assignment statements, and ExecuteAssignments runs them. A script table
 * serves ScriptText. The lump arrays, component tables and curve points below exist only to fill
 * that defaults table, which fixes the inputs the equations read.
 */
#include "quendry.h"

#include <array>

#include "equations/equations.h"

#include "protocol/assignments.h"
#include "protocol/scripts.h"

using Q = QX_QUENDRY;
using protocol::Datum;
using protocol::ElementTarget;
using protocol::integer;
using protocol::real;

PROTOCOL_MODEL_DEFINITIONS(QX_QUENDRY, "Model QUENDRY\tV11", protocol::DimStyle::HostSetDim)

QX_QUENDRY::QX_QUENDRY() : QX_GENERICMODEL(false, nullptr) { Construct(); }

QX_QUENDRY::~QX_QUENDRY() = default;

// ---------------------------------------------------------------------------
// Defaults, from statement 11 on (1 and 2 are the globals, 3 to 10 the index sets).
namespace {

// Each X-macro turns one QUENDRY_LUMPS entry into one element with a trailing comma. The three
// arrays below therefore hold 34 entries in the same lump order, so index p pairs a feed lump, its
// default and its bias.
#define QUENDRY_FP_MEMBER(R, L, d) &Q::FP_##L##_LMP,
#define QUENDRY_FP_DEFAULT(R, L, d) d,
#define QUENDRY_BIAS_MEMBER(R, L, d) &Q::ADJ_##L##_LMP_BIAS,
constexpr QX_REALVARIABLE Q::*kFeedLumps[] = {QUENDRY_LUMPS(QUENDRY_FP_MEMBER, _)};
constexpr double kFeedLumpDefaults[] = {QUENDRY_LUMPS(QUENDRY_FP_DEFAULT, _)};
constexpr QX_REALVARIABLE Q::*kLumpBiases[] = {QUENDRY_LUMPS(QUENDRY_BIAS_MEMBER, _)};

// Shorthand for the integer zero that fills most entries of both component tables.
constexpr Datum Z = integer(0);
constexpr Datum kComponentSulfur[35] = {
    Z, Z, Z, Z, real(0.124039597354276), Z, Z, Z, real(0.129072246484235),
    real(0.14821451088703), Z, Z, real(0.0864941297824658), Z, Z, Z, Z,
    real(0.0884172981019331), real(0.0899167499608253), real(0.0914679370150616), Z, Z, Z,
    real(0.0503198389539173), Z, Z, Z, Z, Z, real(0.0509647541334061),
    real(0.0514593941968696), real(0.0519637298513534), real(0.0524780489877391), Z, Z};
// Element k feeds COMPONENT_CCR[k]. lump_outputs raises CCR_RATIO to entries 16 to 35, so by
// default ADJ_HAA2_LMP_CALC = FP_HAA2_LMP × HVY_RATIO × CCR_RATIO^0.340636502193163.
constexpr Datum kComponentCcr[35] = {
    Z, Z, Z, Z, Z, Z, Z, real(0.56566194131776), Z, real(0.555172314333649), Z, Z, Z, Z, Z,
    real(0.340636502193163), real(0.485213368323756), Z, real(0.336804337674874),
    real(0.47966054313099), real(0.499648145069729), real(0.717560018216615), Z, Z, Z, Z,
    real(0.19400232743998), real(0.274282567133899), real(0.356162482470918), Z,
    real(0.192753265517025), real(0.272499322680777), real(0.353823977969334),
    real(0.466338268731747), real(0.609805569165234)};

// Nine points for WTOFF[1..9], matching ND = 9. The fifth point pairs with T_WTOFF[5] = 1150, so
// feed_corrections gives T50R = 459.67 + 1150 = 1609.67.
constexpr Datum kWtoff[9] = {integer(0),  integer(5),  integer(10), integer(30), integer(50),
                              integer(70), integer(90), integer(95), integer(100)};
// With RES_CUT at 950, only the interval from 900 to 1000 straddles the cut, so HVY_FRAC[1] = 5 ×
// (950 − 900) / 100 = 2.5. Intervals starting at or above 950 take the ident branch.
constexpr Datum kTWtoff[9] = {integer(900),  integer(1000), integer(1050), integer(1100), integer(1150),
                               integer(1200), integer(1250), integer(1300), integer(1350)};
// These are the characterisation points 1 to 4 for the contents equations. The default feed gives
// T50_K_FACTOR = 1609.67^(1/3) / 0.9218, about 12.71, which falls between points 3 and 4.
constexpr Datum kFactor[4] = {real(10.0), real(10.5), real(12.5), real(13.0)};
constexpr Datum kParWt[4] = {real(0.0), real(2.0), real(45.0), real(100.0)};
constexpr Datum kAroWt[4] = {real(100.0), real(90.0), real(10.0), real(0.0)};

// Quendry assigns its elements themselves, not their VALUE().
constexpr ElementTarget kElements = ElementTarget::Element;

// An immediately invoked constexpr lambda builds this table at compile time, and 282 is its
// capacity. Statements keep the order written here, so ND is set before fixAll sizes WTOFF and
// T_WTOFF by it.
constexpr auto kDefaults = [] {
  protocol::DefaultsTable<Q, 282> t;
  t.paramValue(&Q::ND, 9);
  t.fixed(&Q::SG, real(0.9218));
  t.fixed(&Q::SG_BIAS, real(0.0));
  t.fixed(&Q::CCR_MEAS, real(20.0));
  t.fixed(&Q::CCR_BIAS, real(0.0));
  t.fixed(&Q::N_CONTENT, real(2000.0));
  t.fixed(&Q::BN_CONTENT, real(650.0));
  t.fixed(&Q::S_CONTENT, real(2.0));
  t.fixed(&Q::S_BIAS, real(0.0));
  t.fixed(&Q::NON_RING_S_FRAC, real(0.2));
  t.fixAll(&Q::WTOFF, &Q::ND);
  t.fixAll(&Q::T_WTOFF, &Q::ND);
  t.values(&Q::WTOFF, kWtoff, 9, kElements);
  t.values(&Q::T_WTOFF, kTWtoff, 9, kElements);
  t.fixed(&Q::HVY_CUT, real(650.0));
  t.fixed(&Q::RES_CUT, real(950.0));
  t.fixed(&Q::HVY_CUT_BIAS, real(0.0));
  t.fixed(&Q::RES_CUT_BIAS, real(0.0));
  t.fixedArray(&Q::K_FACTOR, PROTOCOL_RANGE_TEXT(1, 4), kFactor, 4, kElements);
  t.fixedArray(&Q::PAR_WT, PROTOCOL_RANGE_TEXT(1, 4), kParWt, 4, kElements);
  t.fixedArray(&Q::ARO_WT, PROTOCOL_RANGE_TEXT(1, 4), kAroWt, 4, kElements);
  // Both loops hard-code the 34 lumps of QUENDRY_LUMPS, and every lump bias starts at zero.
  for (std::size_t p = 0; p < 34; ++p) t.fixed(kFeedLumps[p], real(kFeedLumpDefaults[p]));
  for (std::size_t p = 0; p < 34; ++p) t.fixed(kLumpBiases[p], real(0.0));
  t.fixed(&Q::PS_CONTENT_BIAS, real(0.0));
  t.fixed(&Q::PAR_CONTENT_BIAS, real(0.0));
  t.fixed(&Q::NAP_CONTENT_BIAS, real(0.0));
  t.fixed(&Q::HEAVY_CONTENT_BIAS, real(0.0));
  t.fixed(&Q::RESID_CONTENT_BIAS, real(0.0));
  t.fixed(&Q::CCR_CONTENT_BIAS, real(0.0));
  t.fixedArray(&Q::COMPONENT_SULFUR, PROTOCOL_RANGE_TEXT(1, 35), kComponentSulfur, 35, kElements);
  t.fixedArray(&Q::COMPONENT_CCR, PROTOCOL_RANGE_TEXT(1, 35), kComponentCcr, 35, kElements);
  return t.statements();
}();

}  // namespace

std::int32_t QX_QUENDRY::ExecuteAssignments(int a, int b) {
  // Every target is reached directly: the member itself, never its operator*.
  return protocol::executeAssignments<Q>(*this, a, b, kDefaults,
                                         {protocol::ScalarReach::Member, protocol::ScalarReach::Member});
}

// ---------------------------------------------------------------------------
// Script table: the library script, then the model script with its base64 block.
namespace {

// The model script's encoded block. linesOf splits it into the lines that follow the script name
// in the table.
constexpr protocol::Base64Block<25600> kModelBlock(0x51554e44u);

constexpr auto kScriptTable =
    protocol::libraryAndModelScripts(std::array<const char*, 0>{}, "Quendry 19200", protocol::linesOf(kModelBlock));
// Pins the table at 105 entries. Any change to the block or the script list stops the build until
// this count agrees.
static_assert(kScriptTable.size() == 105);

PROTOCOL_SCRIPT_TEXT_FUNCTION(quendryScriptText, kScriptTable)

}  // namespace

const char16_t* QX_QUENDRY::ScriptText(const char16_t* name, int n) { return quendryScriptText(name, n); }

PROTOCOL_EQUATION_OPERATIONS(QX_QUENDRY)

PROTOCOL_MODEL_EXPORTS(QX_QUENDRY, protocol::Block::ZeroFill)
