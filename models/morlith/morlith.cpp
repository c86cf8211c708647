#include "morlith.h"

#include "protocol/model.h"

const char QX_MORLITH::kTypeText[] = "Model MORLITH\tV11";

QX_MORLITH::QX_MORLITH() : QX_GENERICMODEL(false, nullptr) {
  parentOverride = nullptr;
  Construct();
}

QX_MORLITH::~QX_MORLITH() = default;

void* QX_MORLITH::DeletingDestructor(unsigned int flags) { return protocol::deletingDestructor(this, flags); }

void QX_MORLITH::Construct() { protocol::construct(*this, parentOverride); }

// Every array is tied to its set or sets through the host's SetDim, in
// declaration order, whether or not the sets have their ranges yet; then the base.
void QX_MORLITH::SetDims() { protocol::setDims(*this, protocol::DimStyle::HostSetDim); }

const char* QX_MORLITH::QX_DefaultDESCRIPTION() const { return kTypeText; }

bool QX_MORLITH::ContainerDerivesFrom(const char* name) {
  return protocol::containerDerivesFrom(*this, kTypeText, name);
}

PROTOCOL_MODEL_EXPORTS(QX_MORLITH, protocol::Block::ZeroFill)
