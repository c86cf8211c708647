#include "quorra/quorra.h"

#include <new>

#include "trace_internal.h"
#include "zelvox/inspect.h"

using zelvox::displayName;

QX_GENERICMODEL::QX_GENERICMODEL(bool flag, QX_Container* parent) : parent_(parent) {
  ZELVOX_TRACE("ctor QX_GENERICMODEL #%lld flag=%d parent=#%lld", ObjectId(), flag ? 1 : 0,
               parent ? parent->ObjectId() : 0LL);
}

QX_GENERICMODEL::~QX_GENERICMODEL() { ZELVOX_TRACE("dtor QX_GENERICMODEL #%lld", ObjectId()); }

void QX_GENERICMODEL::Construct() { ZELVOX_TRACE("GENERICMODEL::Construct"); }

void QX_GENERICMODEL::SetDims() { ZELVOX_TRACE("GENERICMODEL::SetDims"); }

bool QX_GENERICMODEL::ContainerDerivesFrom(const char* name) {
  ZELVOX_TRACE("GENERICMODEL::ContainerDerivesFrom %s", name ? name : "(null)");
  return HostState().baseContainerDerivesFrom;
}

int QX_GENERICMODEL::JacPattern(long long*& p, long long*& q, QX_EquationType** t) {
  return QX_ModelTypeEx2::JacPattern(p, q, t);
}

int QX_GENERICMODEL::Jacobian(double* buffer, int group, int position) {
  return QX_ModelTypeEx2::Jacobian(buffer, group, position);
}

int QX_GENERICMODEL::Residuals(double* buffer, int group, int position) {
  return QX_ModelTypeEx2::Residuals(buffer, group, position);
}

int QX_GENERICMODEL::ExecuteAssignments(int a, int b) { return QX_ModelTypeEx2::ExecuteAssignments(a, b); }

int QX_GENERICMODEL::SetUpEquations() { return QX_ModelTypeEx2::SetUpEquations(); }

// --------------------------------------------------------------------------
QX_BASE_II::QX_BASE_II() { ZELVOX_TRACE("ctor QX_BASE_II #%lld", ObjectId()); }

QX_BASE_II::~QX_BASE_II() {
  ZELVOX_TRACE("dtor QX_BASE_II #%lld", ObjectId());
  for (int i = 0; i < rows_ * columns_; ++i) delete elements_[i];
  delete[] elements_;
}

void QX_BASE_II::SetDim(QX_Set& rows, QX_Set& columns) {
  ZELVOX_TRACE("SetDim %s %s %s", displayName(*this).c_str(), displayName(rows).c_str(),
               displayName(columns).c_str());
  CancelDependenceOnDeclaredSets();
  m_declaredSets[0] = &rows;
  m_declaredSets[1] = &columns;
  rows.AddDependent(this);
  columns.AddDependent(this);
  Rebuild();
}

void QX_BASE_II::TraceFind(int i, int j) const {
  zelvox::detail::traceLine("Find %s %d %d", displayName(*this).c_str(), i, j);
}

void QX_BASE_II::OnDependencyChange(QX_VarParamProp* changed) {
  if (changed == m_declaredSets[0] || changed == m_declaredSets[1]) Rebuild();
}

void QX_BASE_II::Rebuild() {
  auto extent = [](const QX_Set* set, int& first, int& count) {
    first = 1;
    count = 0;
    if (set && set->HasRange() && set->Last() >= set->First()) {
      first = set->First();
      count = set->Last() - set->First() + 1;
    }
  };
  int rowFirst, rows, columnFirst, columns;
  extent(m_declaredSets[0], rowFirst, rows);
  extent(m_declaredSets[1], columnFirst, columns);
  if (rowFirst == rowFirst_ && rows == rows_ && columnFirst == columnFirst_ && columns == columns_) return;
  const int total = rows * columns;
  auto** fresh = total ? new QX_Type*[static_cast<std::size_t>(total)]() : nullptr;
  auto inside = [&](int i, int j) {
    return i >= rowFirst && i < rowFirst + rows && j >= columnFirst && j < columnFirst + columns;
  };
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      int i = rowFirst_ + r, j = columnFirst_ + c;
      if (inside(i, j)) {
        fresh[(i - rowFirst) * columns + (j - columnFirst)] = elements_[r * columns_ + c];
        elements_[r * columns_ + c] = nullptr;
      }
    }
  try {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        QX_Type*& slot = fresh[r * columns + c];
        if (slot) continue;
        slot = CreateElement();
        if (!slot) throw std::bad_alloc();
        slot->SetElementOf(this, rowFirst + r, columnFirst + c);
      }
  } catch (...) {
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) {
        int i = rowFirst_ + r, j = columnFirst_ + c;
        if (!elements_[r * columns_ + c] && inside(i, j)) {
          elements_[r * columns_ + c] = fresh[(i - rowFirst) * columns + (j - columnFirst)];
          fresh[(i - rowFirst) * columns + (j - columnFirst)] = nullptr;
        }
      }
    for (int k = 0; k < total; ++k) delete fresh[k];
    delete[] fresh;
    throw;
  }
  for (int k = 0; k < rows_ * columns_; ++k) delete elements_[k];
  delete[] elements_;
  elements_ = fresh;
  rowFirst_ = rowFirst;
  rows_ = rows;
  columnFirst_ = columnFirst;
  columns_ = columns;
}
