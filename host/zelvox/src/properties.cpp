/*
 * Implements the host-side property objects. Each QX_Containable gets a process-wide object id and
 * can be registered under an owner and a name. QX_VarParamProp sends Assign and real reads through
 * a static PropertyBehaviour pair of functions, so each concrete type (specification, real
 * variable and its VALUE view, integer and string parameters) supplies its own handling. A
 * successful assignment records the value's kind, statement and a/b into last_, and integer
 * parameters then notify their dependents. Test hooks can make a chosen construction or a chosen
 * statement's assignment throw, and globals create their value on the first GlobalLink.
 */
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "zelvox/inspect.h"
#include "zelvox/trace_record.h"
#include "zelvox/zelvox.h"

namespace zelvox {

namespace {
std::atomic<long long> g_nextObjectId{1};  // model objects may be made on several threads
// A value of -1 turns the construction failure off; a value n lets n checkpoints pass and makes
// the next one throw.
long long g_constructionCountdown = -1;

void constructionCheckpoint(const char* what) {
  if (g_constructionCountdown < 0) return;
  // Example with n = 2: the first call sees 2 and leaves 1, the second sees 1 and leaves 0, and
  // the third sees 0 and throws. The post-decrement leaves -1, so later checkpoints pass again.
  if (g_constructionCountdown-- == 0) throw ConstructionFailure{what};
}
}  // namespace

// Any negative n disarms the hook, while 0 makes the very next checkpointed constructor throw.
void failConstructionAfter(long long n) { g_constructionCountdown = n < 0 ? -1 : n; }

namespace {
// Zero means no statement is armed, so statement 0 can never be made to fail.
int g_failingStatement = 0;

// Raises the failure a test asked for, before the property changes.
void assignCheckpoint(const QX_Containable& property, const QX_Value* value) {
  // Values that are null or carry a different statement pass through untouched.
  if (g_failingStatement == 0 || !value || value->Statement() != g_failingStatement) return;
  // The hook is disarmed before it throws, so the failure happens once and a retry of the same
  // statement succeeds.
  g_failingStatement = 0;
  ZELVOX_TRACE("Assign %s raises stmt=%d", displayName(property).c_str(), value->Statement());
  throw AssignFailure{value->Statement()};
}
}  // namespace

// Arms a single one-shot failure, and a later call replaces the statement armed earlier.
void failAssignmentOfStatement(int statement) { g_failingStatement = statement; }

// An array element takes its array's name plus its indices: element (3,0) of "X" reads "X(3)", and
// (2,5) reads "X(2,5)". A first index of 0 marks a global's value, which shows the global's name
// alone. An unnamed property that belongs to no array falls back to "#" and its object id, such as
// "#42".
std::string displayName(const QX_Containable& property) {
  std::string name;
  if (const QX_Containable* array = property.ElementOf()) {
    name = displayName(*array);
    if (property.ElementIndex(0) == 0) return name;  // a global's value
    char indices[32];
    // A nonzero second index means a two-dimensional element.
    if (property.ElementIndex(1) != 0)
      std::snprintf(indices, sizeof indices, "(%d,%d)", property.ElementIndex(0), property.ElementIndex(1));
    else
      std::snprintf(indices, sizeof indices, "(%d)", property.ElementIndex(0));
    name.append(indices);
    return name;
  }
  if (const char* registered = property.Name()) return name.assign(registered);
  char id[32];
  std::snprintf(id, sizeof id, "#%lld", property.ObjectId());
  return name.assign(id);
}

// Gives the word that trace lines use for a QX_Value kind, and any unknown kind reads "none".
const char* datumKindName(int kind) {
  switch (kind) {
    case QX_Value::RealKind: return "real";
    case QX_Value::IntegerKind: return "integer";
    case QX_Value::TextKind: return "text";
    case QX_Value::SpecKind: return "spec";
    case QX_Value::SetKind: return "set";
    default: return "none";
  }
}

}  // namespace zelvox

using zelvox::displayName;

// --------------------------------------------------------------------------
void* QX_Containable::operator new(std::size_t size) {
  void* block = MyAllocate(size);
  // A null block becomes std::bad_alloc, so a new-expression for these objects never yields null.
  if (!block) throw std::bad_alloc();
  return block;
}

// The atomic post-increment gives every object a distinct id even when objects are built on
// several threads, starting from 1.
QX_Containable::QX_Containable() : objectId_(zelvox::g_nextObjectId++) {}
QX_Containable::~QX_Containable() = default;

const char* QX_Containable::Name() const { return name_; }
std::int32_t QX_Containable::OnDependencyChange(QX_VarParamProp*) { return 0; }
void QX_Containable::AddPropertyToContainer(QX_Type*) {}

void QX_Containable::Register(QX_Containable* owner, const char* name, const char* description,
                              QX_Direction direction, bool flag, const char* via) {
  // The name and description pointers are kept as given, not copied, so the strings must outlive
  // the object.
  name_ = name;
  description_ = description;
  owner_ = owner;
  direction_ = direction;
  flag_ = flag;
  ZELVOX_TRACE("%s %s #%lld owner=#%lld desc=%s dir=%d flag=%d", via, name ? name : "(null)",
               ObjectId(), owner ? owner->ObjectId() : 0LL, description ? description : "(null)",
               static_cast<int>(direction), flag ? 1 : 0);
  // Only owners that are QX_Containers keep the property; a null owner or any other owner type
  // yields a null cast and is skipped.
  if (auto* container = dynamic_cast<QX_Container*>(owner)) container->KeepProperty(this);
}

// --------------------------------------------------------------------------
namespace {
// A property without a value of its own refuses every datum.
QX_AssignStatus refuseAssign(QX_VarParamProp& property, QX_Value* value) {
  // A null value is accepted here and traced as statement 0.
  ZELVOX_TRACE("Assign %s rejected stmt=%d", displayName(property).c_str(), value ? value->Statement() : 0);
  return QX_ASSIGN_REJECTED;
}
// NaN stands for "no real value" wherever this reader is used.
double noReal(const QX_VarParamProp&) { return std::nan(""); }
// Default-constructed properties use this pair, so they reject every assignment and read as NaN.
constexpr zelvox::PropertyBehaviour kNoValue{refuseAssign, noReal};
}  // namespace

// The behaviour is held by address and must outlive the property; every table in this file is a
// static constant.
QX_VarParamProp::QX_VarParamProp(const zelvox::PropertyBehaviour& behaviour) : behaviour_(&behaviour) {}
QX_VarParamProp::QX_VarParamProp() : behaviour_(&kNoValue) {}
// dependents_ holds a vector that AddDependent creates on first use, and it stays null when no
// dependent was ever added.
QX_VarParamProp::~QX_VarParamProp() { delete static_cast<std::vector<QX_VarParamProp*>*>(dependents_); }

QX_AssignStatus QX_VarParamProp::Assign(QX_Value* value) { return behaviour_->assign(*this, value); }

// Real performs the same read as CurrentReal but also writes a trace line.
double QX_VarParamProp::Real() const {
  const double value = behaviour_->real(*this);
  ZELVOX_TRACE("Real %s", displayName(*this).c_str());
  return value;
}

double QX_VarParamProp::CurrentReal() const { return behaviour_->real(*this); }

// The result is always RealKind, whatever the property's own type, so a string parameter yields
// NaN here.
QX_Value QX_VarParamProp::GetCurrentValue() const {
  QX_Value value;
  value.kind_ = QX_Value::RealKind;
  value.real_ = behaviour_->real(*this);
  ZELVOX_TRACE("GetCurrentValue %s", displayName(*this).c_str());
  return value;
}

// Dependents are kept in order of first addition, and a linear scan skips duplicates, so each
// dependent is called once per NotifyDependents.
void QX_VarParamProp::AddDependent(QX_VarParamProp* dependent) {
  ZELVOX_TRACE("AddDependent %s %s", displayName(*this).c_str(), displayName(*dependent).c_str());
  auto*& list = reinterpret_cast<std::vector<QX_VarParamProp*>*&>(dependents_);
  if (!list) list = new std::vector<QX_VarParamProp*>();
  for (auto* existing : *list)
    if (existing == dependent) return;
  list->push_back(dependent);
}

int QX_VarParamProp::DependentCount() const {
  auto* list = static_cast<std::vector<QX_VarParamProp*>*>(dependents_);
  return list ? static_cast<int>(list->size()) : 0;
}

// Callers must keep i between 0 and DependentCount()-1, because the list exists only after the
// first AddDependent.
QX_VarParamProp* QX_VarParamProp::Dependent(int i) const {
  return (*static_cast<std::vector<QX_VarParamProp*>*>(dependents_))[static_cast<std::size_t>(i)];
}

// Only the kind, statement and a/b are kept, not the datum itself.
void QX_VarParamProp::NoteAssign(const QX_Value& value) {
  last_.kind = value.ValueKind();
  last_.statement = value.Statement();
  last_.a = value.A();
  last_.b = value.B();
}

void QX_VarParamProp::NotifyDependents() {
  auto* list = static_cast<std::vector<QX_VarParamProp*>*>(dependents_);
  if (!list) return;
  // Calls each dependent in the order it was added; the base OnDependencyChange does nothing.
  for (auto* dependent : *list) dependent->OnDependencyChange(this);
}

QX_Type::~QX_Type() = default;

QX_Type* QX_Type::AddProperty(QX_Containable* owner, const char* name, const char* description,
                              QX_Direction direction, bool flag) {
  // Returns this so that registration can be chained.
  Register(owner, name, description, direction, flag, "AddProperty");
  return this;
}

QX_VarParam::~QX_VarParam() = default;

// --------------------------------------------------------------------------
const zelvox::PropertyBehaviour QX_SPECIFICATION::kBehaviour{
    [](QX_VarParamProp& property, QX_Value* value) {
      auto& self = static_cast<QX_SPECIFICATION&>(property);
      // The checkpoint names the owning variable and runs before the kind check, so an armed
      // statement throws even when its value would be rejected.
      zelvox::assignCheckpoint(*self.variable_, value);
      // Only SpecKind is accepted, and its integer form (set by the spec constructor of QX_Value)
      // becomes spec_.
      if (value->ValueKind() != QX_Value::SpecKind) {
        ZELVOX_TRACE("Assign %s.SPEC rejected %s stmt=%d", displayName(*self.variable_).c_str(),
                     zelvox::datumKindName(value->ValueKind()), value->Statement());
        return QX_ASSIGN_REJECTED;
      }
      self.spec_ = value->Integer();
      self.NoteAssign(*value);
      ZELVOX_TRACE("Assign %s.SPEC spec %d stmt=%d", displayName(*self.variable_).c_str(), self.spec_,
                   value->Statement());
      return QX_ASSIGN_OK;
    },
    [](const QX_VarParamProp& property) -> double { return static_cast<const QX_SPECIFICATION&>(property).spec_; }};

// variable_ is the variable this SPEC belongs to; traces and the failure checkpoint use its name.
QX_SPECIFICATION::QX_SPECIFICATION(QX_Containable* variable)
    : QX_VarParamProp(kBehaviour), variable_(variable) {}
QX_SPECIFICATION::~QX_SPECIFICATION() = default;
ZELVOX_DEFINE_DELETING_DESTRUCTOR(QX_SPECIFICATION)

QX_Variable::QX_Variable(const zelvox::PropertyBehaviour& behaviour) : QX_VarParam(behaviour), spec_(this) {}
QX_Variable::~QX_Variable() = default;

QX_VarParamProp* QX_Variable::SPEC() {
  ZELVOX_TRACE("SPEC %s", displayName(*this).c_str());
  // The specification is a member of the variable, so the returned pointer lives only as long as
  // the variable.
  return &spec_;
}

const zelvox::PropertyBehaviour QX_VALUEPROPERTY::kBehaviour{
    [](QX_VarParamProp& property, QX_Value* value) {
      auto& self = static_cast<QX_VALUEPROPERTY&>(property);
      // Both the assignment and the read go to the owning real variable, so VALUE and the variable
      // share one value_. Passing &self as target makes the trace read ".VALUE" and records last_
      // on this property too.
      return self.variable_->AssignValue(value, &self);
    },
    [](const QX_VarParamProp& property) { return static_cast<const QX_VALUEPROPERTY&>(property).variable_->value_; }};

QX_VALUEPROPERTY::QX_VALUEPROPERTY(QX_REALVARIABLE* variable) : QX_VarParamProp(kBehaviour), variable_(variable) {}
QX_VALUEPROPERTY::~QX_VALUEPROPERTY() = default;
ZELVOX_DEFINE_DELETING_DESTRUCTOR(QX_VALUEPROPERTY)

const zelvox::PropertyBehaviour QX_REALVARIABLE::kBehaviour{
    [](QX_VarParamProp& property, QX_Value* value) {
      auto& self = static_cast<QX_REALVARIABLE&>(property);
      return self.AssignValue(value, &self);
    },
    [](const QX_VarParamProp& property) { return static_cast<const QX_REALVARIABLE&>(property).value_; }};

QX_REALVARIABLE::QX_REALVARIABLE(bool) : QX_Variable(kBehaviour), valueProperty_(this) {
  // The checkpoint runs after the base and member construction, so a throw here unwinds those
  // parts.
  zelvox::constructionCheckpoint("QX_REALVARIABLE");
  ZELVOX_TRACE("ctor QX_REALVARIABLE #%lld", ObjectId());
}
QX_REALVARIABLE::~QX_REALVARIABLE() { ZELVOX_TRACE("dtor QX_REALVARIABLE #%lld", ObjectId()); }
ZELVOX_DEFINE_DELETING_DESTRUCTOR(QX_REALVARIABLE)

QX_AssignStatus QX_REALVARIABLE::AssignValue(QX_Value* value, QX_VarParamProp* target) {
  zelvox::assignCheckpoint(*this, value);
  // The suffix is empty when the variable itself is assigned and ".VALUE" when the assignment
  // arrives through valueProperty_.
  const char* via = target == this ? "" : ".VALUE";
  if (value->ValueKind() == QX_Value::RealKind) {
    value_ = value->Real();
    ZELVOX_TRACE("Assign %s%s real %.17g stmt=%d", displayName(*this).c_str(), via, value_,
                 value->Statement());
  } else if (value->ValueKind() == QX_Value::IntegerKind) {
    // Integers are widened: integer 3 stores 3.0. Any other kind is rejected, and value_ keeps its
    // old value.
    value_ = value->Integer();
    ZELVOX_TRACE("Assign %s%s integer %d stmt=%d", displayName(*this).c_str(), via,
                 value->Integer(), value->Statement());
  } else {
    ZELVOX_TRACE("Assign %s%s rejected %s stmt=%d", displayName(*this).c_str(), via,
                 zelvox::datumKindName(value->ValueKind()), value->Statement());
    return QX_ASSIGN_REJECTED;
  }
  NoteAssign(*value);
  // last_ is always updated on the variable, and it is updated on the VALUE property only for
  // assignments made through it.
  if (target != this) valueProperty_.NoteAssign(*value);
  return QX_ASSIGN_OK;
}

QX_VarParamProp* QX_REALVARIABLE::VALUE() { return &valueProperty_; }

double QX_REALVARIABLE::fv() const {
  ZELVOX_TRACE("fv %s", displayName(*this).c_str());
  return value_;
}

QX_REALVARIABLE& QX_REALVARIABLE::operator*() {
  ZELVOX_TRACE("operator* %s", displayName(*this).c_str());
  return *this;
}

// --------------------------------------------------------------------------
const zelvox::PropertyBehaviour QX_INTEGERPARAMETER::kBehaviour{
    [](QX_VarParamProp& property, QX_Value* value) {
      auto& self = static_cast<QX_INTEGERPARAMETER&>(property);
      // Only IntegerKind is accepted, so a real 2.5 is rejected rather than truncated.
      zelvox::assignCheckpoint(self, value);
      if (value->ValueKind() != QX_Value::IntegerKind) {
        ZELVOX_TRACE("Assign %s rejected %s stmt=%d", displayName(self).c_str(),
                     zelvox::datumKindName(value->ValueKind()), value->Statement());
        return QX_ASSIGN_REJECTED;
      }
      self.value_ = value->Integer();
      self.NoteAssign(*value);
      ZELVOX_TRACE("Assign %s integer %d stmt=%d", displayName(self).c_str(), self.value_, value->Statement());
      // Unlike the real and string assignments in this file, this one notifies dependents, and it
      // does so after last_ is updated.
      self.NotifyDependents();
      return QX_ASSIGN_OK;
    },
    [](const QX_VarParamProp& property) -> double { return static_cast<const QX_INTEGERPARAMETER&>(property).value_; }};

QX_INTEGERPARAMETER::QX_INTEGERPARAMETER(bool) : QX_VarParam(kBehaviour) {
  ZELVOX_TRACE("ctor QX_INTEGERPARAMETER #%lld", ObjectId());
}
QX_INTEGERPARAMETER::~QX_INTEGERPARAMETER() {
  ZELVOX_TRACE("dtor QX_INTEGERPARAMETER #%lld", ObjectId());
}
ZELVOX_DEFINE_DELETING_DESTRUCTOR(QX_INTEGERPARAMETER)

QX_INTEGERPARAMETER& QX_INTEGERPARAMETER::operator*() {
  ZELVOX_TRACE("operator* %s", displayName(*this).c_str());
  return *this;
}

// fv and v return the same value and differ only in their trace text.
int QX_INTEGERPARAMETER::fv() const {
  ZELVOX_TRACE("fv %s = %d", displayName(*this).c_str(), value_);
  return value_;
}

int QX_INTEGERPARAMETER::v() const {
  ZELVOX_TRACE("v %s = %d", displayName(*this).c_str(), value_);
  return value_;
}

const zelvox::PropertyBehaviour QX_STRINGPARAMETER::kBehaviour{
    [](QX_VarParamProp& property, QX_Value* value) {
      auto& self = static_cast<QX_STRINGPARAMETER&>(property);
      zelvox::assignCheckpoint(self, value);
      // A text value whose pointer is null is rejected like a value of the wrong kind.
      if (value->ValueKind() != QX_Value::TextKind || !value->Text()) {
        ZELVOX_TRACE("Assign %s rejected %s stmt=%d", displayName(self).c_str(),
                     zelvox::datumKindName(value->ValueKind()), value->Statement());
        return QX_ASSIGN_REJECTED;
      }
      // The copy is made and checked before the old text is freed, so a failed allocation leaves
      // the old text in place. The parameter owns the copy until the next assignment or its
      // destructor.
      char* copy = static_cast<char*>(std::malloc(std::strlen(value->Text()) + 1));
      if (!copy) throw std::bad_alloc();
      std::strcpy(copy, value->Text());
      std::free(self.text_);
      self.text_ = copy;
      self.NoteAssign(*value);
      ZELVOX_TRACE("Assign %s text \"%s\" stmt=%d", displayName(self).c_str(), self.text_, value->Statement());
      return QX_ASSIGN_OK;
    },
    noReal};

QX_STRINGPARAMETER::QX_STRINGPARAMETER(bool) : QX_VarParam(kBehaviour) {
  zelvox::constructionCheckpoint("QX_STRINGPARAMETER");
  ZELVOX_TRACE("ctor QX_STRINGPARAMETER #%lld", ObjectId());
}
QX_STRINGPARAMETER::~QX_STRINGPARAMETER() {
  ZELVOX_TRACE("dtor QX_STRINGPARAMETER #%lld", ObjectId());
  std::free(text_);
}
ZELVOX_DEFINE_DELETING_DESTRUCTOR(QX_STRINGPARAMETER)

const char* QX_STRINGPARAMETER::Text() const { return text_ ? text_ : ""; }

// --------------------------------------------------------------------------
QX_GlobalBase::QX_GlobalBase(QX_Containable* owner) {
  (void)owner;
  // The owner argument is ignored, and registration happens only through AddProperty.
  ZELVOX_TRACE("ctor QX_GlobalBase #%lld", ObjectId());
}

QX_GlobalBase::~QX_GlobalBase() {
  ZELVOX_TRACE("dtor QX_GlobalBase #%lld", ObjectId());
  zelvox::release(value_);
}

QX_GlobalBase* QX_GlobalBase::AddProperty(QX_Containable* owner, const char* name,
                                          const char* description, QX_Direction direction,
                                          bool flag) {
  Register(owner, name, description, direction, flag, "GlobalBase::AddProperty");
  return this;
}

QX_VarParamProp* QX_GlobalBase::GlobalLink() {
  ZELVOX_TRACE("GlobalLink %s", displayName(*this).c_str());
  // The value is created on the first call, and later calls return the same object.
  if (!value_) {
    value_ = CreateGlobalValue();
    if (!value_) throw std::bad_alloc();
    // Indices (0,0) make displayName show the value under the global's own name.
    value_->SetElementOf(this, 0, 0);
  }
  return value_;
}
