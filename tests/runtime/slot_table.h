// Where the compiler puts the host's operations in the tables of virtual
// operations of the model classes, the property classes and the plug-in's
// template instances, against the slots the host calls them at.
//
// In the GNU C++ ABI (g++, and mingw-w64 for the Windows DLLs) a pointer to
// a virtual member function holds one plus the byte offset of its slot in the
// table, and the offset of the sub-object whose table that is. So the slot is
// read from the compiled class itself. Built by the tests and by the Windows
// slot check, which shares this table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/templates.h"
#include "model_classes.h"

namespace slots {

// The four tables of a model object, in the order they lie in it.
enum Table { Primary = 0, Extensions = 1, Discontinuity = 2, Extensions2 = 3 };

// How many operations each of the four tables holds.
constexpr long tableLength[4] = {93, 22, 4, 2};

struct Row {
  const char* owner;
  const char* operation;
  Table table;
  long expected;
  long slot;                 // as compiled; -1 when the pointer is not a virtual one
  std::ptrdiff_t subobject;  // offset of the sub-object whose table holds it
};

template <class Class, class Function>
Row row(const char* owner, const char* operation, Table table, long expected, Function Class::*member) {
  struct Raw {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  } raw;
  static_assert(sizeof(member) == sizeof(raw), "a pointer to member function of the GNU C++ ABI");
  std::memcpy(&raw, &member, sizeof raw);
  const long slot = (raw.pointer & 1u) ? static_cast<long>((raw.pointer - 1) / sizeof(void*)) : -1;
  return {owner, operation, table, expected, slot, raw.adjustment};
}

// The pointer is taken as a member of Class with exactly the given type, so
// the row names one overload, and a result, a parameter or a const that
// differs from the host's does not compile.
#define SLOT_ROW(Class, table, expected, operation, Type) \
  ::slots::row<Class, Type>(#Class, #operation, ::slots::table, expected, &Class::operation)

// The host's interface of a model object: every slot of its four tables, in
// slot order, with the operation's signature. `long` of the host is
// std::int32_t, `unsigned long` std::uint32_t, its 64-bit integer long long,
// and its text is char16_t.
#define SLOTS_MODEL_TYPE(X)                                                                                    \
  X(Primary, 0, QueryInterface, std::int32_t(const _GUID&, void**))                                            \
  X(Primary, 1, AddRef, std::uint32_t())                                                                       \
  X(Primary, 2, Release, std::uint32_t())                                                                      \
  X(Primary, 3, GetTypeInfoCount, std::int32_t(unsigned int*))                                                 \
  X(Primary, 4, GetTypeInfo, std::int32_t(unsigned int, std::uint32_t, ITypeInfo**))                           \
  X(Primary, 5, GetIDsOfNames, std::int32_t(const _GUID&, char16_t**, unsigned int, std::uint32_t, std::int32_t*)) \
  X(Primary, 6, Invoke,                                                                                        \
    std::int32_t(std::int32_t, const _GUID&, std::uint32_t, std::uint16_t, tagDISPPARAMS*, tagVARIANT*,        \
                 tagEXCEPINFO*, unsigned int*))                                                                \
  X(Primary, 7, DeletingDestructor, void*(unsigned int))                                                       \
  X(Primary, 8, Destroy, void())                                                                               \
  X(Primary, 9, Name, const char*() const)                                                                     \
  X(Primary, 10, UpdateInitialise, std::int32_t())                                                             \
  X(Primary, 11, UpdateAssignments, std::int32_t(bool))                                                        \
  X(Primary, 12, UpdateEquations, std::int32_t(bool))                                                          \
  X(Primary, 13, ValidateProblem, std::int32_t(int&))                                                          \
  X(Primary, 14, UpdateProblem, std::int32_t())                                                                \
  X(Primary, 15, OnDependencyChange, std::int32_t(QX_VarParamProp*))                                           \
  X(Primary, 16, IsTopObject, bool())                                                                          \
  X(Primary, 17, SetDescription, void(const char*))                                                            \
  X(Primary, 18, Containment, QX_Containable*())                                                               \
  X(Primary, 19, ContainedObjects, int() const)                                                                \
  X(Primary, 20, ContainedObject, QX_Containable*(int) const)                                                  \
  X(Primary, 21, AddPropertyToContainer, void(QX_Type*))                                                       \
  X(Primary, 22, ReplacePropertyInContainer, void(QX_Type*, QX_Type*))                                         \
  X(Primary, 23, AddExternalToContainer, void(QX_ExternalBase*))                                               \
  X(Primary, 24, ExternalsMap, void(const char*))                                                              \
  X(Primary, 25, FindProperty, QX_Containable*(const char*))                                                   \
  X(Primary, 26, FindPropertyById, QX_Containable*(int))                                                       \
  X(Primary, 27, PropertyNameToId, void(const char*, int&))                                                    \
  X(Primary, 28, CreateMissingProperty, QX_Containable*(const char*))                                          \
  X(Primary, 29, FindExternal, QX_Containable*(const char*))                                                   \
  X(Primary, 30, RegisterComponentListManager, void(IVantorAdapterComponentListManager*))                      \
  X(Primary, 31, ComponentListManager, IVantorAdapterComponentListManager*())                                  \
  X(Primary, 32, SetUpdateController, void(QX_IncrementalUpdate*, bool))                                       \
  X(Primary, 33, UpdateController, QX_IncrementalUpdate*())                                                   \
  X(Primary, 34, RemoveDependenceOn, void(QX_VarParamProp*))                                                   \
  X(Primary, 35, CheckForInactiveAssignmentsNeedingResetting, void(int, QX_DependencyTable*))                  \
  X(Primary, 36, RetractNonModelAssignment, bool(QX_IncrementalUpdate*, unsigned int, int, unsigned int))      \
  X(Primary, 37, ClipValue, QX_AssignStatus(QX_VarParamProp*, QX_Value*))                                      \
  X(Primary, 38, ReconcileEOToSM, bool(QX_IncrementalUpdate*, int))                                            \
  X(Primary, 39, DestroyingEO, void())                                                                         \
  X(Primary, 40, ComponentList, QX_COMPONENTLISTNAME*())                                                       \
  X(Primary, 41, IsMatched, QX_VarParamProp*())                                                                \
  X(Primary, 42, IsConnected, QX_VarParamProp*())                                                              \
  X(Primary, 43, RefreshComponents, QX_AssignStatus(const char*))                                              \
  X(Primary, 44, RefreshOptions, QX_AssignStatus(const char*))                                                 \
  X(Primary, 45, SetVirtualHolder, void(QX_VirtualBase*))                                                      \
  X(Primary, 46, VirtualHolder, QX_VirtualBase*())                                                             \
  X(Primary, 47, IsAnArray, bool() const)                                                                      \
  X(Primary, 48, IsAMultiport, bool() const)                                                                   \
  X(Primary, 49, IsAPort, bool() const)                                                                        \
  X(Primary, 50, IsComponentListName, bool() const)                                                            \
  X(Primary, 51, IsStructureType, bool() const)                                                                \
  X(Primary, 52, HasValue, bool() const)                                                                       \
  X(Primary, 53, IsValue, bool() const)                                                                        \
  X(Primary, 54, IsSolverVariable, bool() const)                                                               \
  X(Primary, 55, IsActive, bool(const QX_IncrementalUpdate*))                                                  \
  X(Primary, 56, FindPortVariable, bool(QX_Connection*, QX_Variable*))                                         \
  X(Primary, 57, MatchPortVariables, void(QX_Connection*, QX_Containable&))                                    \
  X(Primary, 58, DumpStructure, void())                                                                        \
  X(Primary, 59, PropertyIterator, void(PropertyIteratorFunction&))                                            \
  X(Primary, 60, IsReadOnly, bool() const)                                                                     \
  X(Primary, 61, IsNIVLSupported, bool() const)                                                                \
  X(Primary, 62, QX_DESCRIPTIONValue, const char*() const)                                                     \
  X(Primary, 63, OwnerVarParam, QX_Containable*())                                                             \
  X(Primary, 64, RemoveActivityAndCancelDependencyForPropertiesControlledBy, void(const QX_IncrementalUpdate*)) \
  X(Primary, 65, PropertyChanged, void(bool))                                                                  \
  X(Primary, 66, RemoveFromDependencySystem, void())                                                           \
  X(Primary, 67, GetParamsAndActiveVars,                                                                       \
    int(const QX_IncrementalUpdate*, QX_VarParam**, int&, QX_Variable**, int&))                                \
  X(Primary, 68, SetDims, void())                                                                              \
  X(Primary, 69, SetDirection, void(QX_Direction))                                                             \
  X(Primary, 70, Direction, QX_Direction())                                                                    \
  X(Primary, 71, IsToBeExported, bool() const)                                                                 \
  X(Primary, 72, UnsetIsToBeExported, QX_Type*())                                                              \
  X(Primary, 73, HostPortType, QX_Type*(QX_HostPortType))                                                      \
  X(Primary, 74, UpdateStatus, int(int, bool))                                                                 \
  X(Primary, 75, QX_DefaultDESCRIPTION, const char*() const)                                                   \
  X(Primary, 76, ContainerDerivesFrom, bool(const char*))                                                      \
  X(Primary, 77, PortCount, int(bool) const)                                                                   \
  X(Primary, 78, GetPort, QX_Type*(int&, bool))                                                                \
  X(Primary, 79, JacPattern, int(long long*&, long long*&, QX_EquationType**))                                 \
  X(Primary, 80, Jacobian, int(double*, int, int))                                                             \
  X(Primary, 81, Residuals, int(double*, int, int))                                                            \
  X(Primary, 82, Reset, void(const QX_IncrementalUpdate*))                                                     \
  X(Primary, 83, CountEqnsAndNZs, void(int&, int&))                                                            \
  X(Primary, 84, Dimensions, int() const)                                                                      \
  X(Primary, 85, MaxGroupNo, void(int&))                                                                       \
  X(Primary, 86, ExecuteAssignments, std::int32_t(int, int))                                                   \
  X(Primary, 87, SetUpEquations, int())                                                                        \
  X(Primary, 88, CreateConnectionPort, QX_PortType*(const char*, unsigned int))                                \
  X(Primary, 89, FindConnectionPort, QX_PortType*(const char*))                                                \
  X(Primary, 90, ScriptText, const char16_t*(const char16_t*, int))                                            \
  X(Primary, 91, Precall, int(bool))                                                                           \
  X(Primary, 92, Postcall, int(bool))                                                                          \
  X(Extensions, 0, Compatibility, int())                                                                       \
  X(Extensions, 1, ResetExpressions, void())                                                                   \
  X(Extensions, 2, AddOp, void(EOp, int))                                                                      \
  X(Extensions, 3, AddTerm, void(QX_StrSetValue&, int))                                                        \
  X(Extensions, 4, AddTerm, void(QX_IntSetValue&, int))                                                        \
  X(Extensions, 5, AddTerm, void(QX_SetValue&, int))                                                           \
  X(Extensions, 6, AddTerm, void(QX_SpecType, int))                                                            \
  X(Extensions, 7, AddTerm, void(const char*, int))                                                            \
  X(Extensions, 8, AddTerm, void(double, int))                                                                 \
  X(Extensions, 9, AddTerm, void(int, int))                                                                    \
  X(Extensions, 10, AddTerm, void(QX_VarParam&, long long*&, long long*&, int))                                \
  X(Extensions, 11, AddTerm, void(QX_IntegerSetIter&, long long*&, long long*&, int))                          \
  X(Extensions, 12, AddTerm, void(QX_StringSetIter&, long long*&, long long*&, int))                           \
  X(Extensions, 13, AddCondExpress, void(int, const char*, int))                                               \
  X(Extensions, 14, EndCondExpress, void(int))                                                                 \
  X(Extensions, 15, Linearity, bool(int*, int, int*, int))                                                     \
  X(Extensions, 16, Evaluate, bool(double*, double*, int, int))                                                \
  X(Extensions, 17, ConcatLists, void(ExpressTree**, QX_PtrArray<ExpressTree*>&))                              \
  X(Extensions, 18, AddProcExpression, void(QX_ProcedureType*, int, int, const char*))                         \
  X(Extensions, 19, GroupVars, QX_OrderedSet<QX_Variable*>*(int))                                              \
  X(Extensions, 20, ActivityPattern, bool(int, bool, bool, int, QX_Variable**, unsigned char*))                \
  X(Extensions, 21, JacEx, int(double*, int, int, int))                                                        \
  X(Discontinuity, 0, HasDiscontinuity, bool())                                                                \
  X(Discontinuity, 1, EventReset, void())                                                                      \
  X(Discontinuity, 2, Changed, bool())                                                                         \
  X(Discontinuity, 3, Tripped, bool())                                                                         \
  X(Extensions2, 0, Evaluate2, bool(double*, double*, double*, int, int))                                      \
  X(Extensions2, 1, JacEx2, int(double*, double*, int, int, int))

// Every slot of the four tables of a model class, as the compiler placed each
// operation: the model's own, the generic model's and those of the host's
// classes below it alike.
template <class Model>
std::vector<Row> modelRows(const char* name) {
#define SLOTS_MODEL_ROW(table, expected, operation, Type) SLOT_ROW(Model, table, expected, operation, Type),
  std::vector<Row> rows{SLOTS_MODEL_TYPE(SLOTS_MODEL_ROW)};
#undef SLOTS_MODEL_ROW
  for (Row& r : rows) r.owner = name;
  return rows;
}

// The slots that the rows name in one table, in rising order: 0 to the
// table's length less one, each once, when the rows hold the whole table.
inline std::vector<long> slotsNamed(const std::vector<Row>& rows, Table table) {
  std::vector<long> named;
  for (const Row& r : rows)
    if (r.table == table) named.push_back(r.expected);
  std::sort(named.begin(), named.end());
  return named;
}

// The property classes share the chain's first slots; the element and value
// factories follow MaxGroupNo and PropertyIterator.
inline std::vector<Row> propertyRows() {
  return {
      SLOT_ROW(QX_REALVARIABLE, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(QX_INTEGERPARAMETER, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(QX_STRINGPARAMETER, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(QX_INTEGERSET, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(QX_REALVARIABLE, Primary, 61, IsNIVLSupported, bool() const),
      SLOT_ROW(StringGlobal, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(StringGlobal, Primary, 59, PropertyIterator, void(PropertyIteratorFunction&)),
      SLOT_ROW(StringGlobal, Primary, 60, CreateGlobalValue, QX_VarParamProp*()),
      SLOT_ROW(RealArray1, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(RealArray1, Primary, 85, MaxGroupNo, void(int&)),
      SLOT_ROW(RealArray1, Primary, 86, CreateElement, QX_Type*()),
      SLOT_ROW(RealArray1, Primary, 87, NewElements, void()),
      SLOT_ROW(RealArray2, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(RealArray2, Primary, 85, MaxGroupNo, void(int&)),
      SLOT_ROW(RealArray2, Primary, 86, CreateElement, QX_Type*()),
      SLOT_ROW(RealArray2, Primary, 87, NewElements, void()),
  };
}

#undef SLOTS_MODEL_TYPE
#undef SLOT_ROW

// The length of a class's primary table as the compiler lays it out: the slot
// that a class derived from it alone gives to an operation of its own. Never
// built; only the pointer to that operation is taken.
template <class Interface>
struct After : Interface {
  virtual void Next() {}
};

template <class Interface>
long compiledLength() {
  return row<After<Interface>, void()>("", "Next", Primary, 0, &After<Interface>::Next).slot;
}

// The four tables' lengths as the compiler lays out the generic model and the
// three interfaces. The last table of an object ends its group, so nothing in
// the object bounds it: its length is read here.
inline std::vector<long> compiledLengths() {
  return {compiledLength<QX_GENERICMODEL>(), compiledLength<QX_ModelExtensions>(),
          compiledLength<QX_ModelDiscontinuity>(), compiledLength<QX_ModelExtensions2>()};
}

// The byte offsets of a model object's four table pointers, read from an
// object the plug-in made: they rise in the order of the tables.
struct TableOffsets {
  std::ptrdiff_t of[4];
};

template <class Model>
TableOffsets tableOffsets(Model* model) {
  auto at = [model](const void* part) {
    return static_cast<const char*>(part) - reinterpret_cast<const char*>(model);
  };
  return {{0, at(static_cast<QX_ModelExtensions*>(model)), at(static_cast<QX_ModelDiscontinuity*>(model)),
           at(static_cast<QX_ModelExtensions2*>(model))}};
}

// The number of slots of each of the first three tables, from the distance
// between the table pointers of one object: in the GNU C++ ABI the secondary
// tables follow the primary one in one group, each after two words (the
// offset to the object's start and the type information).
inline std::vector<long> tableLengths(const void* object, const TableOffsets& offsets) {
  const char* base = static_cast<const char*>(object);
  std::vector<long> lengths;
  for (int t = 0; t < 3; ++t) {
    const char* here;
    const char* next;
    std::memcpy(&here, base + offsets.of[t], sizeof here);
    std::memcpy(&next, base + offsets.of[t + 1], sizeof next);
    lengths.push_back(static_cast<long>((next - here) / static_cast<long>(sizeof(void*))) - 2);
  }
  return lengths;
}

// Calls the primary table's slot of an object with the given signature, as
// the host does.
template <class Result, class... Args>
Result callSlot(void* object, long slot, Args... args) {
  using Function = Result (*)(void*, Args...);
  void** table;
  std::memcpy(&table, object, sizeof table);
  Function function;
  std::memcpy(&function, &table[slot], sizeof function);
  return function(object, args...);
}

}  // namespace slots
