#include "morlith.h"

// Every array is tied to its set or sets through the host's SetDim, in
// declaration order, whether or not the sets have their ranges yet; then the base.
PROTOCOL_MODEL_DEFINITIONS(QX_MORLITH, "Model MORLITH\tV11", protocol::DimStyle::HostSetDim)

QX_MORLITH::QX_MORLITH() : QX_GENERICMODEL(false, nullptr) {
  parentOverride = nullptr;
  Construct();
}

QX_MORLITH::~QX_MORLITH() = default;

// Until the equations and the script table are written: the base's structure,
// pattern, residuals and derivatives, and the base's answer for a script.
int QX_MORLITH::SetUpEquations() { return QX_GENERICMODEL::SetUpEquations(); }

int QX_MORLITH::JacPattern(long long*& p, long long*& q, QX_EquationType** t) {
  return QX_GENERICMODEL::JacPattern(p, q, t);
}

int QX_MORLITH::Residuals(double* buffer, int group, int position) {
  return QX_GENERICMODEL::Residuals(buffer, group, position);
}

int QX_MORLITH::Jacobian(double* buffer, int group, int position) {
  return QX_GENERICMODEL::Jacobian(buffer, group, position);
}

const char16_t* QX_MORLITH::ScriptText(const char16_t* name, int n) { return QX_GENERICMODEL::ScriptText(name, n); }

PROTOCOL_MODEL_EXPORTS(QX_MORLITH, protocol::Block::ZeroFill)
