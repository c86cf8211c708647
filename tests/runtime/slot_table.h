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

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/templates.h"
#include "model_classes.h"

namespace slots {

// The four tables of a model object, in the order they lie in it.
enum Table { Primary = 0, Extensions = 1, Discontinuity = 2, Extensions2 = 3 };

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

#define SLOT_ROW(Class, table, expected, operation, Type) \
  ::slots::row<Class, Type>(#Class, #operation, ::slots::table, expected, &Class::operation)

// Every operation a model replaces, the seven that build its expression trees,
// the first and last of each of its four tables.
template <class Model>
std::vector<Row> modelRows(const char* name) {
  std::vector<Row> rows{
      SLOT_ROW(Model, Primary, 0, QueryInterface, std::int32_t(const _GUID&, void**)),
      SLOT_ROW(Model, Primary, 1, AddRef, std::uint32_t()),
      SLOT_ROW(Model, Primary, 2, Release, std::uint32_t()),
      SLOT_ROW(Model, Primary, 7, DeletingDestructor, void*(unsigned int)),
      SLOT_ROW(Model, Primary, 8, Destroy, void()),
      SLOT_ROW(Model, Primary, 59, PropertyIterator, void(PropertyIteratorFunction&)),
      SLOT_ROW(Model, Primary, 68, SetDims, void()),
      SLOT_ROW(Model, Primary, 75, QX_DefaultDESCRIPTION, const char*() const),
      SLOT_ROW(Model, Primary, 76, ContainerDerivesFrom, bool(const char*)),
      SLOT_ROW(Model, Primary, 79, JacPattern, int(long long*&, long long*&, QX_EquationType**)),
      SLOT_ROW(Model, Primary, 80, Jacobian, int(double*, int, int)),
      SLOT_ROW(Model, Primary, 81, Residuals, int(double*, int, int)),
      SLOT_ROW(Model, Primary, 85, MaxGroupNo, void(int&)),
      SLOT_ROW(Model, Primary, 86, ExecuteAssignments, std::int32_t(int, int)),
      SLOT_ROW(Model, Primary, 87, SetUpEquations, int()),
      SLOT_ROW(Model, Primary, 90, ScriptText, const char16_t*(const char16_t*, int)),
      SLOT_ROW(Model, Primary, 92, Postcall, int(bool)),
      SLOT_ROW(Model, Extensions, 0, Compatibility, int()),
      SLOT_ROW(Model, Extensions, 1, ResetExpressions, void()),
      SLOT_ROW(Model, Extensions, 2, AddOp, void(EOp, int)),
      SLOT_ROW(Model, Extensions, 8, AddTerm, void(double, int)),
      SLOT_ROW(Model, Extensions, 9, AddTerm, void(int, int)),
      SLOT_ROW(Model, Extensions, 10, AddTerm, void(QX_VarParam&, long long*&, long long*&, int)),
      SLOT_ROW(Model, Extensions, 13, AddCondExpress, void(int, const char*, int)),
      SLOT_ROW(Model, Extensions, 14, EndCondExpress, void(int)),
      SLOT_ROW(Model, Extensions, 21, JacEx, int(double*, int, int, int)),
      SLOT_ROW(Model, Discontinuity, 0, HasDiscontinuity, bool()),
      SLOT_ROW(Model, Discontinuity, 3, Tripped, bool()),
      SLOT_ROW(Model, Extensions2, 0, Evaluate2, bool(double*, double*, double*, int, int)),
      SLOT_ROW(Model, Extensions2, 1, JacEx2, int(double*, double*, int, int, int)),
  };
  for (Row& r : rows) r.owner = name;
  return rows;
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

#undef SLOT_ROW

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
