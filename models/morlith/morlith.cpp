#include "morlith.h"

#include "equations/equations.h"
#include "scripts.h"

// Every array is tied to its set or sets through the host's SetDim, in
// declaration order, whether or not the sets have their ranges yet; then the base.
PROTOCOL_MODEL_DEFINITIONS(QX_MORLITH, "Model MORLITH\tV11", protocol::DimStyle::HostSetDim)

QX_MORLITH::QX_MORLITH() : QX_GENERICMODEL(false, nullptr) {
  parentOverride = nullptr;
  Construct();
}

QX_MORLITH::~QX_MORLITH() = default;

// The equations run over the families of equations/equations.h.
PROTOCOL_EQUATION_OPERATIONS(QX_MORLITH)

// The scripts belong to the plug-in: every model object answers alike.
const char16_t* QX_MORLITH::ScriptText(const char16_t* name, int n) { return morlith::scriptText(name, n); }

PROTOCOL_MODEL_EXPORTS(QX_MORLITH, protocol::Block::ZeroFill)
