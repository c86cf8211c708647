/*
 * Gives the generic model traced pass-throughs to QX_ModelTypeEx2, with ContainerDerivesFrom
 * answered from host state, and keeps the two-index array's row-major element table. SetDim
 * records the two sets and makes the array their dependent, so a later change to either reaches
 * OnDependencyChange; both call Rebuild to reshape the table from the sets' current ranges.
 */
#include "quorra/quorra.h"

#include <limits>
#include <new>

#include "zelvox/inspect.h"
#include "zelvox/trace_record.h"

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
  // The answer ignores `name`: it comes from the host's state, so the host decides what every such
  // query returns.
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

std::int32_t QX_GENERICMODEL::ExecuteAssignments(int a, int b) { return QX_ModelTypeEx2::ExecuteAssignments(a, b); }

int QX_GENERICMODEL::SetUpEquations() { return QX_ModelTypeEx2::SetUpEquations(); }

// --------------------------------------------------------------------------
QX_BASE_II::QX_BASE_II() { ZELVOX_TRACE("ctor QX_BASE_II #%lld", ObjectId()); }

QX_BASE_II::~QX_BASE_II() {
  ZELVOX_TRACE("dtor QX_BASE_II #%lld", ObjectId());
  // The product is taken in long long, since two int counts multiplied can exceed int.
  const long long total = static_cast<long long>(rows_) * columns_;
  for (long long k = 0; k < total; ++k) zelvox::release(elements_[k]);
  delete[] elements_;
}

void QX_BASE_II::SetDim(QX_Set& rows, QX_Set& columns) {
  ZELVOX_TRACE("SetDim %s %s %s", displayName(*this).c_str(), displayName(rows).c_str(),
               displayName(columns).c_str());
  // Called before m_declaredSets is overwritten, while the old sets are still reachable through
  // it.
  CancelDependenceOnDeclaredSets();
  m_declaredSets[0] = &rows;
  m_declaredSets[1] = &columns;
  rows.AddDependent(this);
  columns.AddDependent(this);
  Rebuild();
}

namespace {
[[gnu::cold, gnu::noinline]] void traceFind(const QX_BASE_II& array, int i, int j) {
  zelvox::detail::traceLine("Find %s %d %d", displayName(array).c_str(), i, j);
}
}  // namespace

QX_Type* QX_BASE_II::Find(int i, int j) const {
  if (zelvox::detail::tracing()) traceFind(*this, i, j);
  return ElementAt(i, j);
}

std::int32_t QX_BASE_II::OnDependencyChange(QX_VarParamProp* changed) {
  // Changes to anything but the two declared sets leave the table untouched; the result is 0
  // either way.
  if (changed == m_declaredSets[0] || changed == m_declaredSets[1]) Rebuild();
  return 0;
}

// Makes the elements match the ranges of the two declared sets: elements whose
// indices stay in range keep their values, new index pairs get new elements
// from CreateElement, pairs that left the range lose theirs. Until both sets
// have a range the array has no elements.
void QX_BASE_II::Rebuild() {
  auto extent = [](const QX_Set* set, int& first, int& count) {
    first = 1;
    count = 0;
    // A set with no range, or whose Last lies below First, counts as empty; a count above INT_MAX
    // throws bad_alloc. Example: First 3, Last 5 gives first 3, count 3.
    if (set && set->HasRange() && set->Last() >= set->First()) {
      const long long n = static_cast<long long>(set->Last()) - set->First() + 1;
      if (n > std::numeric_limits<int>::max()) throw std::bad_alloc();
      first = set->First();
      count = static_cast<int>(n);
    }
  };
  int rowFirst, rows, columnFirst, columns;
  extent(m_declaredSets[0], rowFirst, rows);
  extent(m_declaredSets[1], columnFirst, columns);
  // An empty side makes the whole array empty, normalized to first 1 and count 0, the same as the
  // starting state.
  if (rows == 0 || columns == 0) {
    rowFirst = columnFirst = 1;
    rows = columns = 0;
  }
  if (rowFirst == rowFirst_ && rows == rows_ && columnFirst == columnFirst_ && columns == columns_) return;
  const long long total = static_cast<long long>(rows) * columns;
  const long long oldTotal = static_cast<long long>(rows_) * columns_;
  auto** fresh = total ? new QX_Type*[static_cast<std::size_t>(total)]() : nullptr;
  // The slot of (i, j) in the new layout, or -1 when the pair is outside it.
  auto slot = [&](long long i, long long j) -> long long {
    const long long r = i - rowFirst, c = j - columnFirst;
    return (r < 0 || r >= rows || c < 0 || c >= columns) ? -1 : r * columns + c;
  };
  for (long long k = 0; k < oldTotal; ++k) {
    // Old slot k is row rowFirst_ + k / columns_, column columnFirst_ + k % columns_. Example: old
    // 2×3 and new 3×3, both from (1,1): old slot 4 is (2,2), new slot 4; the pointer moves and the
    // old slot is nulled so it is not released below.
    const long long at = slot(rowFirst_ + k / columns_, columnFirst_ + k % columns_);
    if (at >= 0) {
      fresh[at] = elements_[k];
      elements_[k] = nullptr;
    }
  }
  try {
    for (long long k = 0; k < total; ++k) {
      if (fresh[k]) continue;
      QX_Type* element = CreateElement();
      if (!element) throw std::bad_alloc();
      element->SetElementOf(this, rowFirst + static_cast<int>(k / columns),
                            columnFirst + static_cast<int>(k % columns));
      fresh[k] = element;
    }
  } catch (...) {
    for (long long k = 0; k < oldTotal; ++k) {  // the elements that stay go back where they were
      const long long at = slot(rowFirst_ + k / columns_, columnFirst_ + k % columns_);
      if (at >= 0 && !elements_[k]) {
        elements_[k] = fresh[at];
        fresh[at] = nullptr;
      }
    }
    // By now fresh holds only elements created in this call, so only they are released; the old
    // table and ranges stay as they were when the exception goes on.
    for (long long k = 0; k < total; ++k) zelvox::release(fresh[k]);
    delete[] fresh;
    throw;
  }
  // The old table now holds only elements whose pairs left the range; they are released before the
  // new table and ranges take over.
  for (long long k = 0; k < oldTotal; ++k) zelvox::release(elements_[k]);
  delete[] elements_;
  elements_ = fresh;
  rowFirst_ = rowFirst;
  rows_ = rows;
  columnFirst_ = columnFirst;
  columns_ = columns;
}
