#include "stravane.h"

#include <array>

#include "equations/equations.h"
#include "protocol/scripts.h"

// Each array is bound to its set in the three steps of the host's SetDim,
// without calling it; then the base.
PROTOCOL_MODEL_DEFINITIONS(QX_STRAVANE, "Model STRAVANE\tV11", protocol::DimStyle::OwnSteps)

QX_STRAVANE::QX_STRAVANE(bool construct, QX_Container* parent) : QX_GENERICMODEL(false, parent) {
  parentOverride = parent;
  if (construct) Construct();
}

QX_STRAVANE::~QX_STRAVANE() = default;

// The equations exist only as expression trees for the host to evaluate
// (kTreesOnly): Residuals and Jacobian return 0 at once and touch nothing.
PROTOCOL_EQUATION_OPERATIONS(QX_STRAVANE)

// ---------------------------------------------------------------------------
// Script table: the library script, then the model script with its base64 block
// of 166,648 characters (650 lines of 256 and one of 248).
namespace {

constexpr std::size_t kBlockChars = 166648;
constexpr protocol::Base64Block<kBlockChars> kModelBlock(0x53545241u);
static_assert(decltype(kModelBlock)::kLines == 651);

constexpr auto kScriptTable =
    protocol::libraryAndModelScripts(std::array<const char*, 0>{}, "Stravane 124986", protocol::linesOf(kModelBlock));
static_assert(kScriptTable.size() == 656);

PROTOCOL_SCRIPT_TEXT_FUNCTION(stravaneScriptText, kScriptTable)

}  // namespace

const char16_t* QX_STRAVANE::ScriptText(const char16_t* name, int n) { return stravaneScriptText(name, n); }

PROTOCOL_MODEL_EXPORTS(QX_STRAVANE, protocol::Block::AsAllocated, true, nullptr)
