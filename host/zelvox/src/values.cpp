/*
 * Implements the values handed to properties and the set-driven arrays. QX_Value carries one
 * datum, with its statement number and a/b, and logs that statement when the log is on. Integer
 * ranges are parsed from text such as 1":8", and iterators step through them. Sets record their
 * range for each pass and notify their dependents. QX_BASE_I arrays depend on their declared set
 * and rebuild their elements whenever its range changes.
 */
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "zelvox/inspect.h"
#include "zelvox/trace_record.h"
#include "zelvox/zelvox.h"

namespace {

// Reads an optionally signed decimal number; false when there is none or it overflows.
bool readNumber(const char*& text, int& out) {
  // The text pointer advances only on success; "12\":" gives 12 and leaves the pointer at the
  // quote.
  const char* at = text;
  bool negative = false;
  if (*at == '-') {
    negative = true;
    ++at;
  }
  if (!std::isdigit(static_cast<unsigned char>(*at))) return false;
  long long value = 0;
  while (std::isdigit(static_cast<unsigned char>(*at))) {
    value = value * 10 + (*at - '0');
    // Overflow is checked after each digit against INT_MAX, so "2147483648" fails, and so does
    // "-2147483648".
    if (value > INT_MAX) return false;
    ++at;
  }
  out = static_cast<int>(negative ? -value : value);
  text = at;
  return true;
}

}  // namespace

namespace zelvox {
namespace {
// The log is off by default; when it is on, every QX_Value constructed with a statement appends
// that number.
bool g_statementLogOn = false;
std::vector<int>& statementLog() {
  static std::vector<int> log;
  return log;
}
void logStatement(int statement) {
  if (g_statementLogOn) statementLog().push_back(statement);
}
}  // namespace
void statementLogEnable(bool on) { g_statementLogOn = on; }
// Taking the log also empties it.
std::vector<int> statementLogTake() {
  std::vector<int> taken;
  taken.swap(statementLog());
  return taken;
}
}  // namespace zelvox

QX_SetValue::~QX_SetValue() = default;

QX_IntSetValue::QX_IntSetValue(const char* text) {
  // first, a double quote, a colon, last, a double quote: 1":8"
  const char* at = text ? text : "";
  int first = 0;
  int last = 0;
  // Example: 1":8" gives first 1 and last 8. Any trailing character, or a missing quote or colon,
  // makes the value invalid. Evaluation stops at the first failing test, and on failure first_ and
  // last_ keep their defaults.
  valid_ = readNumber(at, first) && *at++ == '"' && *at++ == ':' && readNumber(at, last) &&
           *at++ == '"' && *at == '\0';
  if (valid_) {
    first_ = first;
    last_ = last;
  }
  ZELVOX_TRACE("IntSetValue \"%s\"%s", text ? text : "(null)", valid_ ? "" : " invalid");
}

QX_IntSetValue::QX_IntSetValue(int first, int last) : first_(first), last_(last) {
  ZELVOX_TRACE("IntSetValue %d %d", first, last);
}

QX_IntSetValue::QX_IntSetValue(const QX_IntSetValue& other)
    : QX_SetValue(other), first_(other.first_), last_(other.last_), valid_(other.valid_) {}

QX_IntSetValue::~QX_IntSetValue() { ZELVOX_TRACE("~IntSetValue"); }

// The cursor stands before the first element; an empty range (last before
// first) has none to step to.
QX_SetIter::QX_SetIter(int first, int last) : current_(static_cast<long long>(first) - 1), last_(last) {}
QX_SetIter::~QX_SetIter() = default;

bool QX_SetIter::Next() {
  // With first 3 and last 4 the cursor starts at 2, so Next steps to 3 and then 4 and afterwards
  // returns false. current_ is a long long, so a first of INT_MIN does not overflow.
  const bool stepped = current_ < last_;
  if (stepped) ++current_;
  ZELVOX_TRACE("Next %d", stepped ? 1 : 0);
  return stepped;
}

QX_IntegerSetIter::QX_IntegerSetIter(const QX_IntSetValue& set)
    : QX_SetIter(set.First(), set.Last()) {
  ZELVOX_TRACE("IntegerSetIter %d %d", set.First(), set.Last());
}

QX_IntegerSetIter::~QX_IntegerSetIter() { ZELVOX_TRACE("~IntegerSetIter"); }

int QX_IntegerSetIter::fv() const {
  ZELVOX_TRACE("IntegerSetIter::fv %d", Current());
  return Current();
}

int QX_IntegerSetIter::v() const {
  ZELVOX_TRACE("IntegerSetIter::v %d", Current());
  return Current();
}

// --------------------------------------------------------------------------
QX_Value::QX_Value() = default;

QX_Value::QX_Value(double value, unsigned int b, unsigned int a, int statement)
    : kind_(RealKind), real_(value), b_(b), a_(a), statement_(statement) {
  // Every typed constructor sets real_, so Real gives the number for real, integer and spec values
  // and NaN for text and set values.
  zelvox::logStatement(statement);
  ZELVOX_TRACE("Value real %.17g b=%u a=%u stmt=%d", value, b, a, statement);
}

QX_Value::QX_Value(int value, unsigned int b, unsigned int a, int statement)
    : kind_(IntegerKind), real_(value), integer_(value), b_(b), a_(a), statement_(statement) {
  zelvox::logStatement(statement);
  ZELVOX_TRACE("Value integer %d b=%u a=%u stmt=%d", value, b, a, statement);
}

QX_Value::QX_Value(const char* value, unsigned int b, unsigned int a, int statement)
    : kind_(TextKind), real_(std::nan("")), text_(value), b_(b), a_(a), statement_(statement) {
  zelvox::logStatement(statement);
  ZELVOX_TRACE("Value text \"%s\" b=%u a=%u stmt=%d", value ? value : "(null)", b, a, statement);
}

QX_Value::QX_Value(QX_SpecType value, unsigned int b, unsigned int a, int statement)
    : kind_(SpecKind), real_(static_cast<int>(value)), integer_(static_cast<int>(value)), b_(b),
      a_(a), statement_(statement) {
  zelvox::logStatement(statement);
  ZELVOX_TRACE("Value spec %d b=%u a=%u stmt=%d", static_cast<int>(value), b, a, statement);
}

QX_Value::QX_Value(const QX_SetValue& value, unsigned int b, unsigned int a, int statement)
    : kind_(SetKind), real_(std::nan("")), set_(&value), b_(b), a_(a), statement_(statement) {
  zelvox::logStatement(statement);
  ZELVOX_TRACE("Value set b=%u a=%u stmt=%d", b, a, statement);
}

QX_Value::QX_Value(const QX_Value& other) = default;

QX_Value::~QX_Value() {
  // A default-constructed value has statement 0 and leaves no trace line when destroyed.
  if (statement_ != 0) ZELVOX_TRACE("~Value stmt=%d", statement_);
}

double QX_Value::Real() const { return real_; }

// --------------------------------------------------------------------------
QX_Set::QX_Set() = default;
QX_Set::~QX_Set() = default;

void QX_Set::SetRange(const QX_IntSetValue& range, int passFlag) {
  // Pass 0 records the range, and later passes compare against it: pass 0 with 1..8 then pass 1
  // with 1..9 sets secondPassChanged_.
  if (passFlag == 0) {
    firstPassFirst_ = range.First();
    firstPassLast_ = range.Last();
    secondPassChanged_ = false;
  } else {
    secondPassChanged_ = range.First() != firstPassFirst_ || range.Last() != firstPassLast_;
  }
  hasRange_ = true;
  first_ = range.First();
  last_ = range.Last();
  passFlag_ = passFlag;
  // Dependents are notified even when the range is unchanged; Rebuild then returns early.
  NotifyDependents();
}

QX_INTEGERSET::QX_INTEGERSET() { ZELVOX_TRACE("ctor QX_INTEGERSET #%lld", ObjectId()); }
QX_INTEGERSET::~QX_INTEGERSET() { ZELVOX_TRACE("dtor QX_INTEGERSET #%lld", ObjectId()); }
ZELVOX_DEFINE_DELETING_DESTRUCTOR(QX_INTEGERSET)

QX_Matrix::QX_Matrix() = default;
QX_Matrix::~QX_Matrix() = default;

void QX_Matrix::CancelDependenceOnDeclaredSets() {
  ZELVOX_TRACE("CancelDependenceOnDeclaredSets %s", zelvox::displayName(*this).c_str());
  // The array stays in the old sets' dependent lists, but OnDependencyChange ignores any set that
  // is no longer m_declaredSets[0].
  m_declaredSets[0] = nullptr;
  m_declaredSets[1] = nullptr;
}

QX_BASE_I::QX_BASE_I() { ZELVOX_TRACE("ctor QX_BASE_I #%lld", ObjectId()); }

QX_BASE_I::~QX_BASE_I() {
  ZELVOX_TRACE("dtor QX_BASE_I #%lld", ObjectId());
  for (int i = 0; i < count_; ++i) zelvox::release(elements_[i]);
  delete[] elements_;
}

void QX_BASE_I::SetDim(QX_Set& set) {
  ZELVOX_TRACE("SetDim %s %s", zelvox::displayName(*this).c_str(), zelvox::displayName(set).c_str());
  // The array cancels its old sets, records the new one, registers as its dependent and resizes at
  // once.
  CancelDependenceOnDeclaredSets();
  m_declaredSets[0] = &set;
  set.AddDependent(this);
  Rebuild();
}

namespace {
// The formatting stays out of Find's fast path, because Find calls this only while tracing is on.
[[gnu::cold, gnu::noinline]] void traceFind(const QX_BASE_I& array, int k) {
  zelvox::detail::traceLine("Find %s %d", zelvox::displayName(array).c_str(), k);
}
}  // namespace

QX_Type* QX_BASE_I::Find(int k) const {
  if (zelvox::detail::tracing()) traceFind(*this, k);
  return ElementAt(k);
}

std::int32_t QX_BASE_I::OnDependencyChange(QX_VarParamProp* changed) {
  if (changed == m_declaredSets[0]) Rebuild();
  return 0;
}

// Makes the elements match the range of the declared set: elements that stay
// in range keep their values, new indices get new elements from CreateElement,
// indices that left the range lose theirs.
void QX_BASE_I::Rebuild() {
  const QX_Set* set = m_declaredSets[0];
  int first = 1;
  int count = 0;
  // With no set, no range, or last before first, the array becomes empty with first 1; a range of
  // 3..5 gives first 3 and count 3.
  if (set && set->HasRange() && set->Last() >= set->First()) {
    first = set->First();
    count = set->Last() - set->First() + 1;
  }
  // An unchanged shape keeps every element as it is.
  if (first == first_ && count == count_) return;
  auto** fresh = count ? new QX_Type*[static_cast<std::size_t>(count)]() : nullptr;
  // Example: the old range 1..4 becomes 3..5, so old indices 3 and 4 move to fresh[0] and fresh[1]
  // and are cleared in elements_.
  for (int i = 0; i < count_; ++i) {
    int k = first_ + i;
    if (k >= first && k < first + count) {
      fresh[k - first] = elements_[i];
      elements_[i] = nullptr;
    }
  }
  try {
    for (int i = 0; i < count; ++i) {
      // Only slots that did not move get new elements; in the example that is fresh[2], for index
      // 5.
      if (fresh[i]) continue;
      QX_Type* element = CreateElement();
      if (!element) throw std::bad_alloc();
      element->SetElementOf(this, first + i, 0);
      fresh[i] = element;
    }
  } catch (...) {
    // On failure the moved elements go back to elements_, so the old array stays whole and only
    // newly created elements are released.
    for (int i = 0; i < count_; ++i) {  // the elements that stay go back where they were
      int k = first_ + i;
      if (!elements_[i] && k >= first && k < first + count) {
        elements_[i] = fresh[k - first];
        fresh[k - first] = nullptr;
      }
    }
    for (int i = 0; i < count; ++i) zelvox::release(fresh[i]);
    delete[] fresh;
    throw;
  }
  // The only elements still left here are those whose indices fell outside the new range.
  for (int i = 0; i < count_; ++i) zelvox::release(elements_[i]);
  delete[] elements_;
  elements_ = fresh;
  first_ = first;
  count_ = count;
}
