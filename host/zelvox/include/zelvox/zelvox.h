// Zelvox, the model runtime: property classes, values, index sets and their
// iterators, arrays, the model type base classes with their group, row and
// nonzero bookkeeping, expression-tree recording and script objects.
//
// Plug-ins compile against this header. Nothing inline here creates or
// destroys a standard-library object: a plug-in allocates through its own
// allocation functions, so every such object lives inside the runtime.
#pragma once

#include <cstddef>

#include "zelvox/alloc.h"
#include "zelvox/api.h"
#include "zelvox/operations.h"

namespace zelvox {
struct ContainerData;
struct ModelState;
struct ScriptData;
namespace detail {
// True while the host-call recorder is on.
ZELVOX_API extern bool g_traceOn;
inline bool tracing() { return g_traceOn; }
}  // namespace detail
}  // namespace zelvox

enum QX_Direction : int { QX_DIRECTION_NONE = 0 };
// Specification values travel as plain numbers: 4 fixed, 1 computed with a start value.
enum QX_SpecType : int {};
enum QX_AssignStatus : int { QX_ASSIGN_OK = 0, QX_ASSIGN_REJECTED = 1 };


class QX_Value;
class QX_Set;
class QX_SetValue;
class QX_IntSetValue;
class QX_VarParam;
struct QX_EquationType;

// ---------------------------------------------------------------------------
// Base of every host object. Host objects live on the host allocator.
class ZELVOX_API QX_Containable {
 public:
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* block) noexcept { MyFree(block); }
  static void operator delete(void*, void*) noexcept {}

  QX_Containable();
  QX_Containable(const QX_Containable&) = delete;
  QX_Containable& operator=(const QX_Containable&) = delete;
  virtual ~QX_Containable();

  // The registered name; null before registration and for array elements.
  virtual const char* Name() const;
  // A container keeps the properties registered with it as owner.
  virtual void AddPropertyToContainer(QX_Containable* property);

  // Host bookkeeping (not part of the model protocol).
  long long ObjectId() const { return objectId_; }
  QX_Containable* Owner() const { return owner_; }
  const char* Description() const { return description_; }
  int DirectionValue() const { return direction_; }
  bool Flag() const { return flag_; }
  // An array element knows its array and indices (0 when unused).
  QX_Containable* ElementOf() const { return elementOf_; }
  int ElementIndex(int which) const { return which == 0 ? index1_ : index2_; }
  void SetElementOf(QX_Containable* array, int i, int j) {
    elementOf_ = array;
    index1_ = i;
    index2_ = j;
  }

 protected:
  void Register(QX_Containable* owner, const char* name, const char* description,
                QX_Direction direction, bool flag, const char* via);

 private:
  long long objectId_;
  const char* name_ = nullptr;
  const char* description_ = nullptr;
  QX_Containable* owner_ = nullptr;
  QX_Containable* elementOf_ = nullptr;
  int index1_ = 0;
  int index2_ = 0;
  int direction_ = 0;
  bool flag_ = false;
};

// Which kind of datum a property last received, and from which statement.
struct QX_AssignRecord {
  int kind = 0;  // a QX_Value::Kind; 0 when never assigned
  int statement = 0;
  unsigned int a = 0;
  unsigned int b = 0;
};

class ZELVOX_API QX_VarParamProp : public QX_Containable {
 public:
  QX_VarParamProp();
  ~QX_VarParamProp() override;

  virtual QX_AssignStatus Assign(QX_Value* value);
  // The current value as a real number (NaN where the property has none).
  virtual double Real() const;
  QX_Value GetCurrentValue() const;
  void AddDependent(QX_VarParamProp* dependent);
  // Called on each dependent when a property it depends on changes.
  virtual void OnDependencyChange(QX_VarParamProp* changed);

  const QX_AssignRecord& LastAssign() const { return last_; }
  bool IsAssigned() const { return last_.kind != 0; }
  int DependentCount() const;
  QX_VarParamProp* Dependent(int i) const;

 protected:
  void NoteAssign(const QX_Value& value);
  void NotifyDependents();

 private:
  void* dependents_ = nullptr;
  QX_AssignRecord last_;
};

class ZELVOX_API QX_Type : public QX_VarParamProp {
 public:
  QX_Type();
  ~QX_Type() override;
  QX_Type* AddProperty(QX_Containable* owner, const char* name, const char* description,
                       QX_Direction direction, bool flag);
};

class ZELVOX_API QX_VarParam : public QX_Type {
 public:
  QX_VarParam();
  ~QX_VarParam() override;
};

// The specification of a variable, the target of QX_Variable::SPEC().
class ZELVOX_API QX_SPECIFICATION : public QX_VarParamProp {
 public:
  explicit QX_SPECIFICATION(QX_Containable* variable);
  ~QX_SPECIFICATION() override;
  QX_AssignStatus Assign(QX_Value* value) override;
  double Real() const override;
  int Spec() const { return spec_; }
  bool HasSpec() const { return IsAssigned(); }
  QX_Containable* Variable() const { return variable_; }

 private:
  QX_Containable* variable_;
  int spec_ = 0;
};

class ZELVOX_API QX_Variable : public QX_VarParam {
 public:
  QX_Variable();
  ~QX_Variable() override;
  QX_VarParamProp* SPEC();
  const QX_SPECIFICATION& Specification() const { return spec_; }

 private:
  QX_SPECIFICATION spec_;
};

class QX_REALVARIABLE;

// The value of a real variable as a property of its own (QX_REALVARIABLE::VALUE()).
class ZELVOX_API QX_VALUEPROPERTY : public QX_VarParamProp {
 public:
  friend class QX_REALVARIABLE;
  explicit QX_VALUEPROPERTY(QX_REALVARIABLE* variable);
  ~QX_VALUEPROPERTY() override;
  QX_AssignStatus Assign(QX_Value* value) override;
  double Real() const override;
  QX_REALVARIABLE* Variable() const { return variable_; }

 private:
  QX_REALVARIABLE* variable_;
};

class ZELVOX_API QX_REALVARIABLE : public QX_Variable {
 public:
  // A fresh variable holds this value until something assigns it.
  static constexpr double kInitialValue = 1.0;

  explicit QX_REALVARIABLE(bool registerable);
  ~QX_REALVARIABLE() override;

  QX_AssignStatus Assign(QX_Value* value) override;
  double Real() const override { return value_; }
  double fv() const { return value_; }
  QX_REALVARIABLE& operator*() { return *this; }
  QX_VarParamProp* VALUE();
  // Host side: sets the current value directly (what a solver would do).
  void SetCurrentValue(double value) { value_ = value; }

 private:
  friend class QX_VALUEPROPERTY;
  QX_AssignStatus AssignValue(QX_Value* value, QX_VarParamProp* target);
  double value_ = kInitialValue;
  QX_VALUEPROPERTY valueProperty_;
};

class ZELVOX_API QX_INTEGERPARAMETER : public QX_VarParam {
 public:
  explicit QX_INTEGERPARAMETER(bool registerable);
  ~QX_INTEGERPARAMETER() override;
  QX_AssignStatus Assign(QX_Value* value) override;
  double Real() const override { return value_; }
  int v() const;
  int fv() const { return value_; }
  QX_INTEGERPARAMETER& operator*() { return *this; }
  void SetCurrentValue(int value) { value_ = value; }

 private:
  int value_ = 0;
};

class ZELVOX_API QX_STRINGPARAMETER : public QX_VarParam {
 public:
  explicit QX_STRINGPARAMETER(bool registerable);
  ~QX_STRINGPARAMETER() override;
  QX_AssignStatus Assign(QX_Value* value) override;
  // The current text; empty when never assigned.
  const char* Text() const;

 private:
  char* text_ = nullptr;
};

// A global of the model; its value object comes from the template's CreateGlobalValue.
class ZELVOX_API QX_GlobalBase : public QX_Containable {
 public:
  explicit QX_GlobalBase(QX_Containable* owner);
  ~QX_GlobalBase() override;
  QX_GlobalBase* AddProperty(QX_Containable* owner, const char* name, const char* description,
                             QX_Direction direction, bool flag);
  // The property that holds the global's value, made on first use.
  QX_VarParamProp* GlobalLink();
  QX_VarParamProp* ValueObject() const { return value_; }
  virtual QX_VarParamProp* CreateGlobalValue() = 0;

 private:
  QX_VarParamProp* value_ = nullptr;
};

// ---------------------------------------------------------------------------
// Set values and iterators.
class ZELVOX_API QX_SetValue {
 public:
  QX_SetValue() = default;
  QX_SetValue(const QX_SetValue&) = default;
  QX_SetValue& operator=(const QX_SetValue&) = default;
  virtual ~QX_SetValue();
};

// A range of integers, from text such as 1":8" or from its two ends.
class ZELVOX_API QX_IntSetValue : public QX_SetValue {
 public:
  explicit QX_IntSetValue(const char* text);
  QX_IntSetValue(int first, int last);
  QX_IntSetValue(const QX_IntSetValue& other);
  QX_IntSetValue& operator=(const QX_IntSetValue&) = default;
  ~QX_IntSetValue() override;
  int First() const { return first_; }
  int Last() const { return last_; }
  int Count() const { return last_ >= first_ ? last_ - first_ + 1 : 0; }
  // False when the text was not a range; the set is then empty.
  bool Valid() const { return valid_; }

 private:
  int first_ = 1;
  int last_ = 0;
  bool valid_ = true;
};

class ZELVOX_API QX_SetIter {
 public:
  QX_SetIter() = default;
  virtual ~QX_SetIter();
};

class ZELVOX_API QX_IntegerSetIter : public QX_SetIter {
 public:
  explicit QX_IntegerSetIter(const QX_IntSetValue& set);
  ~QX_IntegerSetIter() override;
  QX_IntegerSetIter(const QX_IntegerSetIter&) = delete;
  QX_IntegerSetIter& operator=(const QX_IntegerSetIter&) = delete;
  // Steps to the next element; false when none is left. Starts before the first.
  bool Next() { return current_ < last_ ? (++current_, true) : false; }
  int fv() const { return current_; }
  int v() const { return current_; }

 private:
  int current_;
  int last_;
};

// ---------------------------------------------------------------------------
// A value to assign, with the two arguments of ExecuteAssignments and the
// statement number behind it.
class ZELVOX_API QX_Value {
 public:
  enum Kind : int { None = 0, RealKind = 1, IntegerKind = 2, TextKind = 3, SpecKind = 4, SetKind = 5 };

  QX_Value(double value, unsigned int b, unsigned int a, int statement);
  QX_Value(int value, unsigned int b, unsigned int a, int statement);
  QX_Value(const char* value, unsigned int b, unsigned int a, int statement);
  QX_Value(QX_SpecType value, unsigned int b, unsigned int a, int statement);
  QX_Value(const QX_SetValue& value, unsigned int b, unsigned int a, int statement);
  QX_Value(const QX_Value& other);
  QX_Value& operator=(const QX_Value&) = delete;
  ~QX_Value();

  // The value as a real number (NaN for text and sets).
  double Real() const;
  Kind ValueKind() const { return kind_; }
  int Integer() const { return integer_; }
  const char* Text() const { return text_; }
  const QX_SetValue* Set() const { return set_; }
  unsigned int B() const { return b_; }
  unsigned int A() const { return a_; }
  int Statement() const { return statement_; }

 private:
  friend class QX_VarParamProp;
  QX_Value();
  Kind kind_ = None;
  double real_ = 0.0;
  int integer_ = 0;
  const char* text_ = nullptr;
  const QX_SetValue* set_ = nullptr;
  unsigned int b_ = 0;
  unsigned int a_ = 0;
  int statement_ = 0;
};

// ---------------------------------------------------------------------------
// Index sets and arrays.
class ZELVOX_API QX_Set : public QX_Type {
 public:
  QX_Set();
  ~QX_Set() override;
  bool HasRange() const { return hasRange_; }
  int First() const { return first_; }
  int Last() const { return last_; }
  bool Contains(int k) const { return hasRange_ && k >= first_ && k <= last_; }
  int LastPassFlag() const { return passFlag_; }
  // True when the range given with pass flag 1 differs from the one given with
  // flag 0 in the same round of assignments: elements may have appeared after
  // the statements that address them ran.
  bool SecondPassChangedRange() const { return secondPassChanged_; }
  // Host side: gives the set a range and tells its dependents.
  void SetRange(const QX_IntSetValue& range, int passFlag);

 private:
  bool hasRange_ = false;
  int first_ = 1;
  int last_ = 0;
  int passFlag_ = -1;
  int firstPassFirst_ = 1;
  int firstPassLast_ = 0;
  bool secondPassChanged_ = false;
};

class ZELVOX_API QX_INTEGERSET : public QX_Set {
 public:
  QX_INTEGERSET();
  ~QX_INTEGERSET() override;
};

class ZELVOX_API QX_Matrix : public QX_Type {
 public:
  QX_Matrix();
  ~QX_Matrix() override;
  void CancelDependenceOnDeclaredSets();
  // The sets that dimension the array (first and second index).
  QX_Set* m_declaredSets[2] = {nullptr, nullptr};
};

class ZELVOX_API QX_BASE_I : public QX_Matrix {
 public:
  QX_BASE_I();
  ~QX_BASE_I() override;
  void SetDim(QX_Set& set);
  QX_Type* Find(int k) const {
    if (zelvox::detail::tracing()) TraceFind(k);
    return (k >= first_ && k < first_ + count_) ? elements_[k - first_] : nullptr;
  }
  virtual QX_Type* CreateElement() = 0;
  void OnDependencyChange(QX_VarParamProp* changed) override;
  int ElementCount() const { return count_; }
  int FirstIndex() const { return first_; }

 private:
  void TraceFind(int k) const;
  void Rebuild();
  QX_Type** elements_ = nullptr;
  int first_ = 1;
  int count_ = 0;
};

// ---------------------------------------------------------------------------
// The model types.
class ZELVOX_API QX_Container : public QX_Type {
 public:
  QX_Container();
  ~QX_Container() override;
  void AddPropertyToContainer(QX_Containable* property) override;
  void InitialiseInternalIndexSet(QX_Set& set, QX_Value* value, int passFlag);
  // Host side: the properties registered with this container as owner, in order.
  int ContainedObjects() const;
  QX_Containable* ContainedObject(int i) const;

 private:
  zelvox::ContainerData* contained_;
};

// The expression interface of a model type.
class ZELVOX_API QX_ModelExtensions {
 public:
  virtual void ResetExpressions() = 0;
  virtual void AddOp(EOp code, int equationIndex) = 0;
  virtual void AddTerm(double value, int equationIndex) = 0;
  virtual void AddTerm(int value, int equationIndex) = 0;
  virtual void AddTerm(QX_VarParam& variable, long long*& p, long long*& q, int equationIndex) = 0;
  virtual void AddCondExpress(int firstEquation, const char* name, int conditionDepth) = 0;
  virtual void EndCondExpress(int equationIndex) = 0;

 protected:
  ~QX_ModelExtensions() = default;
};

class ZELVOX_API QX_ModelType : public QX_Container {
 public:
  QX_ModelType();
  ~QX_ModelType() override;

  unsigned long AddRef();
  unsigned long Release();
  // Runs the destructor; gives the memory back when bit 0 of flags is set.
  virtual void* DeletingDestructor(unsigned int flags);

  virtual void SetDims();
  virtual const char* QX_DefaultDESCRIPTION() const;
  virtual bool ContainerDerivesFrom(const char* name);
  virtual int JacPattern(long long*& p, long long*& q, QX_EquationType** t);
  virtual int Jacobian(double* buffer, int group, int position);
  virtual int Residuals(double* buffer, int group, int position);
  virtual int ExecuteAssignments(int a, int b);
  virtual int SetUpEquations();
  virtual const char16_t* ScriptText(const char16_t* name, int n);

  // Group bookkeeping.
  static int m_stLastGroup;
  void SetGroupLimits(int group);
  bool ContainsGroup(int group) const;
  void AddNonZero(QX_VarParam& variable);
  void AddConditional();
  int SetLocalEqnCount(int count);
  void AddEquation(const char* name, int& counter, int group);
  void AddEqnsInGroup(int group, int& position);
  void SetConditionalNZCount(double* buffer, int& position);
  int minGroup() const;
  int maxGroup() const;

  // Host side: what the runtime recorded for this model object.
  zelvox::ModelState& HostState() const { return *state_; }

 private:
  zelvox::ModelState* state_;
  unsigned long references_ = 0;
};

class ZELVOX_API QX_ModelTypeEx : public QX_ModelType, public QX_ModelExtensions {
 public:
  QX_ModelTypeEx();
  ~QX_ModelTypeEx() override;
  void ResetExpressions() override;
  void AddOp(EOp code, int equationIndex) override;
  void AddTerm(double value, int equationIndex) override;
  void AddTerm(int value, int equationIndex) override;
  void AddTerm(QX_VarParam& variable, long long*& p, long long*& q, int equationIndex) override;
  void AddCondExpress(int firstEquation, const char* name, int conditionDepth) override;
  void EndCondExpress(int equationIndex) override;
  void AddNZsandProcsInGroup(int group, int& position);
};

class ZELVOX_API QX_ModelTypeEx2 : public QX_ModelTypeEx {
 public:
  QX_ModelTypeEx2();
  ~QX_ModelTypeEx2() override;
};

// ---------------------------------------------------------------------------
// Scripts: the host's view of a plug-in's script table.
class ZELVOX_API QX_Script {
 public:
  QX_Script(const char** table, int first, int length);
  QX_Script(const QX_Script&) = delete;
  QX_Script& operator=(const QX_Script&) = delete;
  ~QX_Script();
  // Looks a script up by name in an array of scripts ended by (-1, 0).
  static const char16_t* Script(const QX_Script* scripts, const char16_t* name, int n);
  int FirstEntry() const { return first_; }
  int Length() const { return length_; }
  const char** Table() const { return table_; }

 private:
  const char** table_;
  int first_;
  int length_;
  zelvox::ScriptData* data_;
};
