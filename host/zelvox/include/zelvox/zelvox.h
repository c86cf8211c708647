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
#include "zelvox/interfaces.h"
#include "zelvox/operations.h"

namespace zelvox {
struct ContainerData;
struct ModelState;
struct ScriptData;
}  // namespace zelvox

class QX_Set;
class QX_Value;
struct QX_EquationType;

// Slot 7 of a class whose objects the host may release: the class's own
// destructor, then the block back to the host allocator when bit 0 is set.
#define ZELVOX_DELETING_DESTRUCTOR void* DeletingDestructor(unsigned int flags) override;
#define ZELVOX_DEFINE_DELETING_DESTRUCTOR(Class)         \
  void* Class::DeletingDestructor(unsigned int flags) { \
    this->Class::~Class();                              \
    if (flags & 1u) MyFree(this);                       \
    return this;                                        \
  }

namespace zelvox {
// Releases a host object through its deleting destructor (null does nothing).
inline void release(QX_PtrVectorObject* object) {
  if (object) object->DeletingDestructor(1);
}
}  // namespace zelvox

// ---------------------------------------------------------------------------
// Base of every host object. Host objects live on the host allocator.
//
// Slots 8 to 59. Of these the runtime gives a behaviour to Name,
// OnDependencyChange (arrays follow their sets), ContainedObjects,
// ContainedObject and AddPropertyToContainer (containers keep what is
// registered with them); every other one is a host operation that nothing
// here calls and answers neutrally (false, 0, null, or nothing done).
class ZELVOX_API QX_Containable : public QX_Update {
 public:
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* block) noexcept { MyFree(block); }
  static void operator delete(void*, void*) noexcept {}

  QX_Containable();
  QX_Containable(const QX_Containable&) = delete;
  QX_Containable& operator=(const QX_Containable&) = delete;

  virtual void Destroy() {}
  // The registered name; null before registration and for array elements.
  virtual const char* Name() const;
  virtual std::int32_t UpdateInitialise() { return 0; }
  virtual std::int32_t UpdateAssignments(bool) { return 0; }
  virtual std::int32_t UpdateEquations(bool) { return 0; }
  virtual std::int32_t ValidateProblem(int&) { return 0; }
  virtual std::int32_t UpdateProblem() { return 0; }
  // Called on each dependent when a property it depends on changes.
  virtual std::int32_t OnDependencyChange(QX_VarParamProp* changed);
  virtual bool IsTopObject() { return false; }
  virtual void SetDescription(const char*) {}
  virtual QX_Containable* Containment() { return nullptr; }
  // The properties registered with this object as owner, in order.
  virtual int ContainedObjects() const { return 0; }
  virtual QX_Containable* ContainedObject(int) const { return nullptr; }
  virtual void AddPropertyToContainer(QX_Type* property);
  virtual void ReplacePropertyInContainer(QX_Type*, QX_Type*) {}
  virtual void AddExternalToContainer(QX_ExternalBase*) {}
  virtual void ExternalsMap(const char*) {}
  virtual QX_Containable* FindProperty(const char*) { return nullptr; }
  virtual QX_Containable* FindPropertyById(int) { return nullptr; }
  virtual void PropertyNameToId(const char*, int&) {}
  virtual QX_Containable* CreateMissingProperty(const char*) { return nullptr; }
  virtual QX_Containable* FindExternal(const char*) { return nullptr; }
  virtual void RegisterComponentListManager(IVantorAdapterComponentListManager*) {}
  virtual IVantorAdapterComponentListManager* ComponentListManager() { return nullptr; }
  virtual void SetUpdateController(QX_IncrementalUpdate*, bool) {}
  virtual QX_IncrementalUpdate* UpdateController() { return nullptr; }
  virtual void RemoveDependenceOn(QX_VarParamProp*) {}
  virtual void CheckForInactiveAssignmentsNeedingResetting(int, QX_DependencyTable*) {}
  virtual bool RetractNonModelAssignment(QX_IncrementalUpdate*, unsigned int, int, unsigned int) {
    return false;
  }
  virtual QX_AssignStatus ClipValue(QX_VarParamProp*, QX_Value*) { return QX_ASSIGN_OK; }
  virtual bool ReconcileEOToSM(QX_IncrementalUpdate*, int) { return false; }
  virtual void DestroyingEO() {}
  virtual QX_COMPONENTLISTNAME* ComponentList() { return nullptr; }
  virtual QX_VarParamProp* IsMatched() { return nullptr; }
  virtual QX_VarParamProp* IsConnected() { return nullptr; }
  virtual QX_AssignStatus RefreshComponents(const char*) { return QX_ASSIGN_OK; }
  virtual QX_AssignStatus RefreshOptions(const char*) { return QX_ASSIGN_OK; }
  virtual void SetVirtualHolder(QX_VirtualBase*) {}
  virtual QX_VirtualBase* VirtualHolder() { return nullptr; }
  virtual bool IsAnArray() const { return false; }
  virtual bool IsAMultiport() const { return false; }
  virtual bool IsAPort() const { return false; }
  virtual bool IsComponentListName() const { return false; }
  virtual bool IsStructureType() const { return false; }
  virtual bool HasValue() const { return false; }
  virtual bool IsValue() const { return false; }
  virtual bool IsSolverVariable() const { return false; }
  virtual bool IsActive(const QX_IncrementalUpdate*) { return false; }
  virtual bool FindPortVariable(QX_Connection*, QX_Variable*) { return false; }
  virtual void MatchPortVariables(QX_Connection*, QX_Containable&) {}
  virtual void DumpStructure() {}
  virtual void PropertyIterator(PropertyIteratorFunction&) {}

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
  ~QX_Containable();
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

namespace zelvox {
// How a kind of property takes a value and gives its current value. The
// property classes keep these out of their tables of virtual operations,
// whose slots are the host's.
struct PropertyBehaviour {
  QX_AssignStatus (*assign)(QX_VarParamProp& property, QX_Value* value);
  double (*real)(const QX_VarParamProp& property);
};
}  // namespace zelvox

// Slots 60 and 61, which answer false: every property here can be written
// and none supports a value list.
class ZELVOX_API QX_VarParamProp : public QX_Containable {
 public:
  virtual bool IsReadOnly() const { return false; }
  virtual bool IsNIVLSupported() const { return false; }

  QX_AssignStatus Assign(QX_Value* value);
  // The current value as a real number (NaN where the property has none).
  double Real() const;
  // Host side, not recorded: the same value, for the host's own reading.
  double CurrentReal() const;
  QX_Value GetCurrentValue() const;
  void AddDependent(QX_VarParamProp* dependent);

  const QX_AssignRecord& LastAssign() const { return last_; }
  bool IsAssigned() const { return last_.kind != 0; }
  int DependentCount() const;
  QX_VarParamProp* Dependent(int i) const;

 protected:
  explicit QX_VarParamProp(const zelvox::PropertyBehaviour& behaviour);
  QX_VarParamProp();
  ~QX_VarParamProp();
  void NoteAssign(const QX_Value& value);
  void NotifyDependents();

 private:
  const zelvox::PropertyBehaviour* behaviour_;
  void* dependents_ = nullptr;
  QX_AssignRecord last_;
};

// Slots 62 to 85. The runtime's model type gives SetDims, the type text and
// its test and the equation operations their behaviour (QX_ModelType), arrays
// MaxGroupNo; every other one is a host operation that nothing here calls and
// answers neutrally (0, false, null, or nothing done).
class ZELVOX_API QX_Type : public QX_VarParamProp {
 public:
  QX_Type* AddProperty(QX_Containable* owner, const char* name, const char* description,
                       QX_Direction direction, bool flag);

  virtual const char* QX_DESCRIPTIONValue() const { return nullptr; }
  virtual QX_Containable* OwnerVarParam() { return nullptr; }
  virtual void RemoveActivityAndCancelDependencyForPropertiesControlledBy(const QX_IncrementalUpdate*) {}
  virtual void PropertyChanged(bool) {}
  virtual void RemoveFromDependencySystem() {}
  virtual int GetParamsAndActiveVars(const QX_IncrementalUpdate*, QX_VarParam**, int&, QX_Variable**,
                                     int&) {
    return 0;
  }
  virtual void SetDims() {}
  virtual void SetDirection(QX_Direction) {}
  virtual QX_Direction Direction() { return QX_DIRECTION_NONE; }
  virtual bool IsToBeExported() const { return false; }
  virtual QX_Type* UnsetIsToBeExported() { return this; }
  virtual QX_Type* HostPortType(QX_HostPortType) { return nullptr; }
  virtual int UpdateStatus(int, bool) { return 0; }
  virtual const char* QX_DefaultDESCRIPTION() const { return nullptr; }
  virtual bool ContainerDerivesFrom(const char*) { return false; }
  virtual int PortCount(bool) const { return 0; }
  virtual QX_Type* GetPort(int&, bool) { return nullptr; }
  virtual int JacPattern(long long*&, long long*&, QX_EquationType**) { return 0; }
  virtual int Jacobian(double*, int, int position) { return position; }
  virtual int Residuals(double*, int, int position) { return position; }
  virtual void Reset(const QX_IncrementalUpdate*) {}
  virtual void CountEqnsAndNZs(int& equations, int& nonzeros) { equations = nonzeros = 0; }
  virtual int Dimensions() const { return 0; }
  virtual void MaxGroupNo(int&) {}

 protected:
  using QX_VarParamProp::QX_VarParamProp;
  QX_Type() = default;
  ~QX_Type();
};

class ZELVOX_API QX_VarParam : public QX_Type {
 protected:
  using QX_Type::QX_Type;
  ~QX_VarParam();
};

// The specification of a variable, the target of QX_Variable::SPEC().
class ZELVOX_API QX_SPECIFICATION final : public QX_VarParamProp {
 public:
  explicit QX_SPECIFICATION(QX_Containable* variable);
  ~QX_SPECIFICATION();
  ZELVOX_DELETING_DESTRUCTOR
  int Spec() const { return spec_; }
  bool HasSpec() const { return IsAssigned(); }
  QX_Containable* Variable() const { return variable_; }

 private:
  static const zelvox::PropertyBehaviour kBehaviour;
  QX_Containable* variable_;
  int spec_ = 0;
};

class ZELVOX_API QX_Variable : public QX_VarParam {
 public:
  QX_VarParamProp* SPEC();
  const QX_SPECIFICATION& Specification() const { return spec_; }

 protected:
  explicit QX_Variable(const zelvox::PropertyBehaviour& behaviour);
  ~QX_Variable();

 private:
  QX_SPECIFICATION spec_;
};

class QX_REALVARIABLE;

// The value of a real variable as a property of its own (QX_REALVARIABLE::VALUE()).
class ZELVOX_API QX_VALUEPROPERTY final : public QX_VarParamProp {
 public:
  friend class QX_REALVARIABLE;
  explicit QX_VALUEPROPERTY(QX_REALVARIABLE* variable);
  ~QX_VALUEPROPERTY();
  ZELVOX_DELETING_DESTRUCTOR
  QX_REALVARIABLE* Variable() const { return variable_; }

 private:
  static const zelvox::PropertyBehaviour kBehaviour;
  QX_REALVARIABLE* variable_;
};

class ZELVOX_API QX_REALVARIABLE final : public QX_Variable {
 public:
  // A fresh variable holds this value until something assigns it.
  static constexpr double kInitialValue = 1.0;

  explicit QX_REALVARIABLE(bool registerable);
  ~QX_REALVARIABLE();
  ZELVOX_DELETING_DESTRUCTOR

  // The current value.
  double fv() const;
  // The variable itself, as a host call (recorded like the others).
  QX_REALVARIABLE& operator*();
  QX_VarParamProp* VALUE();
  // Host side: the current value, and setting it directly (what a solver
  // would do). Neither is a model operation; neither is recorded.
  double CurrentValue() const { return value_; }
  void SetCurrentValue(double value) { value_ = value; }

 private:
  friend class QX_VALUEPROPERTY;
  static const zelvox::PropertyBehaviour kBehaviour;
  QX_AssignStatus AssignValue(QX_Value* value, QX_VarParamProp* target);
  double value_ = kInitialValue;
  QX_VALUEPROPERTY valueProperty_;
};

class ZELVOX_API QX_INTEGERPARAMETER final : public QX_VarParam {
 public:
  explicit QX_INTEGERPARAMETER(bool registerable);
  ~QX_INTEGERPARAMETER();
  ZELVOX_DELETING_DESTRUCTOR
  int v() const;
  int fv() const;
  QX_INTEGERPARAMETER& operator*();
  // Host side, not recorded: the current value, and setting it directly.
  int CurrentValue() const { return value_; }
  void SetCurrentValue(int value) { value_ = value; }

 private:
  static const zelvox::PropertyBehaviour kBehaviour;
  int value_ = 0;
};

class ZELVOX_API QX_STRINGPARAMETER final : public QX_VarParam {
 public:
  explicit QX_STRINGPARAMETER(bool registerable);
  ~QX_STRINGPARAMETER();
  ZELVOX_DELETING_DESTRUCTOR
  // The current text; empty when never assigned.
  const char* Text() const;

 private:
  static const zelvox::PropertyBehaviour kBehaviour;
  char* text_ = nullptr;
};

// A global of the model; its value object comes from the template's
// CreateGlobalValue, the slot after the chain's PropertyIterator and the last
// of the global's table.
class ZELVOX_API QX_GlobalBase : public QX_Containable {
 public:
  QX_GlobalBase* AddProperty(QX_Containable* owner, const char* name, const char* description,
                             QX_Direction direction, bool flag);
  // The property that holds the global's value, made on first use.
  QX_VarParamProp* GlobalLink();
  QX_VarParamProp* ValueObject() const { return value_; }
  virtual QX_VarParamProp* CreateGlobalValue() = 0;

 protected:
  explicit QX_GlobalBase(QX_Containable* owner);
  ~QX_GlobalBase();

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

// An iterator over the elements of a set value: it starts before the first
// element; Next steps to the next one and is false when none is left.
class ZELVOX_API QX_SetIter {
 public:
  QX_SetIter(const QX_SetIter&) = delete;
  QX_SetIter& operator=(const QX_SetIter&) = delete;
  virtual ~QX_SetIter();
  bool Next();

 protected:
  QX_SetIter(int first, int last);
  int Current() const { return static_cast<int>(current_); }

 private:
  long long current_;  // one before the first element until the first step
  long long last_;
};

class ZELVOX_API QX_IntegerSetIter : public QX_SetIter {
 public:
  explicit QX_IntegerSetIter(const QX_IntSetValue& set);
  ~QX_IntegerSetIter() override;
  // The current element, through either of the two accessors.
  int fv() const;
  int v() const;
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

 protected:
  QX_Set();
  ~QX_Set();

 private:
  bool hasRange_ = false;
  int first_ = 1;
  int last_ = 0;
  int passFlag_ = -1;
  int firstPassFirst_ = 1;
  int firstPassLast_ = 0;
  bool secondPassChanged_ = false;
};

class ZELVOX_API QX_INTEGERSET final : public QX_Set {
 public:
  QX_INTEGERSET();
  ~QX_INTEGERSET();
  ZELVOX_DELETING_DESTRUCTOR
};

// An array's table goes on after the chain's MaxGroupNo with its element
// factory CreateElement, then NewElements (a host operation that nothing here
// calls: it does nothing).
class ZELVOX_API QX_Matrix : public QX_Type {
 public:
  void CancelDependenceOnDeclaredSets();
  // An array declares no equation groups: the number passed stays as it is.
  void MaxGroupNo(int&) override {}
  // The sets that dimension the array (first and second index).
  QX_Set* m_declaredSets[2] = {nullptr, nullptr};

 protected:
  QX_Matrix();
  ~QX_Matrix();
};

class ZELVOX_API QX_BASE_I : public QX_Matrix {
 public:
  void SetDim(QX_Set& set);
  // The element k, or null when k lies outside the set's range.
  QX_Type* Find(int k) const;
  // Host side, not recorded: the same element, as the host looks it up.
  QX_Type* ElementAt(int k) const {
    const long long at = static_cast<long long>(k) - first_;
    return (at >= 0 && at < count_) ? elements_[at] : nullptr;
  }
  virtual QX_Type* CreateElement() = 0;
  virtual void NewElements() {}
  std::int32_t OnDependencyChange(QX_VarParamProp* changed) override;
  int ElementCount() const { return count_; }
  int FirstIndex() const { return first_; }

 protected:
  QX_BASE_I();
  ~QX_BASE_I();

 private:
  void Rebuild();
  QX_Type** elements_ = nullptr;
  int first_ = 1;
  int count_ = 0;
};

// ---------------------------------------------------------------------------
// The model types.
//
// Slots 86 to 90. A container keeps the properties registered with it; the
// model type gives the equation operations and ScriptText their behaviour.
// The connection ports are host operations that nothing here calls: they
// answer null.
class ZELVOX_API QX_Container : public QX_Type {
 public:
  QX_Container();
  ~QX_Container();
  ZELVOX_DELETING_DESTRUCTOR

  int ContainedObjects() const override;
  QX_Containable* ContainedObject(int i) const override;
  void AddPropertyToContainer(QX_Type* property) override;

  virtual std::int32_t ExecuteAssignments(int, int) { return 0; }
  virtual int SetUpEquations() { return 0; }
  virtual QX_PortType* CreateConnectionPort(const char*, unsigned int) { return nullptr; }
  virtual QX_PortType* FindConnectionPort(const char*) { return nullptr; }
  virtual const char16_t* ScriptText(const char16_t*, int) { return nullptr; }

  void InitialiseInternalIndexSet(QX_Set& set, QX_Value* value, int passFlag);
  // Host side: keeps a property registered with this container as owner.
  void KeepProperty(QX_Containable* property);

 private:
  zelvox::ContainerData* contained_;
};

// Slots 91 and 92 (Precall and Postcall: host operations that nothing here
// calls; they answer 0). The model type counts references, keeps the groups,
// rows and nonzeros that a model declares, and answers the equation
// operations as the generic model's base part. Slot 7 stays the model's own.
class ZELVOX_API QX_ModelType : public QX_Container {
 public:
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  void* DeletingDestructor(unsigned int flags) override = 0;

  void SetDims() override;
  const char* QX_DefaultDESCRIPTION() const override;
  bool ContainerDerivesFrom(const char* name) override;
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override;
  int Jacobian(double* buffer, int group, int position) override;
  int Residuals(double* buffer, int group, int position) override;
  std::int32_t ExecuteAssignments(int a, int b) override;
  int SetUpEquations() override;
  const char16_t* ScriptText(const char16_t* name, int n) override;
  virtual int Precall(bool) { return 0; }
  virtual int Postcall(bool) { return 0; }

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

 protected:
  QX_ModelType();
  ~QX_ModelType();

 private:
  zelvox::ModelState* state_;
  std::uint32_t references_ = 0;
};

// A model type with the expression and discontinuity interfaces beside its
// primary table, in that order. Their operations are defined on the
// interfaces (see zelvox/interfaces.h for why).
class ZELVOX_API QX_ModelTypeEx : public QX_ModelType,
                                  public QX_ModelExtensions,
                                  public QX_ModelDiscontinuity {
 public:
  void AddNZsandProcsInGroup(int group, int& position);

 protected:
  QX_ModelTypeEx();
  ~QX_ModelTypeEx();
};

class ZELVOX_API QX_ModelTypeEx2 : public QX_ModelTypeEx, public QX_ModelExtensions2 {
 protected:
  QX_ModelTypeEx2();
  ~QX_ModelTypeEx2();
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
