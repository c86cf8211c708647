// The first links of every host object's class chain and the three interfaces
// that a model type carries beside its primary table.
//
// Binary shape. The host reaches an object's operations by their slot in its
// tables of virtual operations, so the order of the virtual declarations down
// the chain IUnknown, IDispatch, QX_PtrVectorObject, QX_Update,
// QX_Containable, QX_VarParamProp, QX_Type, QX_Container, QX_ModelType is the
// interface itself: a class adds its new operations after those of its base.
// Two rules keep the numbering the same under every compiler of the GNU C++
// ABI (g++ and mingw-w64):
//  - No class here has a C++ virtual destructor, which would take two slots.
//    Slot 7 is the deleting destructor, a plain virtual operation taking the
//    flags: every class whose objects the host releases replaces it with its
//    own (run the destructor; free the block when bit 0 is set), and host
//    objects are released only through it, never by `delete`.
//  - A class that derives from a second interface declares no overrider of
//    that interface's operations: the GNU ABI gives such an overrider one more
//    entry in the primary table. The interfaces' operations are therefore
//    defined on the interfaces themselves, as the model type's behaviour
//    (host/zelvox/src/model.cpp), and each interface is only ever a base of
//    its model type.
//
// `long` in the host's signatures is a 32-bit integer on every platform, and
// host text is 16-bit characters (char16_t).
#pragma once

#include <cstdint>

#include "zelvox/api.h"
#include "zelvox/operations.h"

// Types of the host's interfaces that the stand-in never needs: declared, so
// that the signatures read as the host's, and never defined.
struct _GUID;
class ITypeInfo;
struct tagDISPPARAMS;
struct tagVARIANT;
struct tagEXCEPINFO;
class IVantorAdapterComponentListManager;
class QX_IncrementalUpdate;
class QX_ExternalBase;
class QX_DependencyTable;
class QX_COMPONENTLISTNAME;
class QX_VirtualBase;
class QX_Connection;
class QX_PortType;
class QX_ProcedureType;
class QX_StrSetValue;
class QX_StringSetIter;
class ExpressTree;
class PropertyIteratorFunction;
template <class T>
class QX_PtrArray;
template <class T>
class QX_OrderedSet;
enum QX_HostPortType : int {};

enum QX_Direction : int { QX_DIRECTION_NONE = 0 };
// Specification values travel as plain numbers: 4 fixed, 1 computed with a start value.
enum QX_SpecType : int {};
enum QX_AssignStatus : int { QX_ASSIGN_OK = 0, QX_ASSIGN_REJECTED = 1 };

class QX_Value;
class QX_SetValue;
class QX_IntSetValue;
class QX_IntegerSetIter;
class QX_Containable;
class QX_VarParamProp;
class QX_VarParam;
class QX_Variable;
class QX_Type;
class QX_ModelTypeEx;
class QX_ModelTypeEx2;

// ---------------------------------------------------------------------------
// Slots 0 to 2.
class IUnknown {
 public:
  virtual std::int32_t QueryInterface(const _GUID& id, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  IUnknown() = default;
  ~IUnknown() = default;
};

// Slots 3 to 6.
class IDispatch : public IUnknown {
 public:
  virtual std::int32_t GetTypeInfoCount(unsigned int* count) = 0;
  virtual std::int32_t GetTypeInfo(unsigned int index, std::uint32_t locale, ITypeInfo** info) = 0;
  virtual std::int32_t GetIDsOfNames(const _GUID& id, char16_t** names, unsigned int count,
                                     std::uint32_t locale, std::int32_t* ids) = 0;
  virtual std::int32_t Invoke(std::int32_t member, const _GUID& id, std::uint32_t locale,
                              std::uint16_t flags, tagDISPPARAMS* parameters, tagVARIANT* result,
                              tagEXCEPINFO* exception, unsigned int* argumentError) = 0;

 protected:
  IDispatch() = default;
  ~IDispatch() = default;
};

// Slot 7, the deleting destructor. The dispatch operations answer that the
// object has no type information and no dispatch names; the reference count
// lives in the model type, so a plain host object answers 1 to both.
namespace zelvox {
constexpr std::int32_t kNoInterface = static_cast<std::int32_t>(0x80004002u);
constexpr std::int32_t kNotImplemented = static_cast<std::int32_t>(0x80004001u);
}  // namespace zelvox

class ZELVOX_API QX_PtrVectorObject : public IDispatch {
 public:
  std::int32_t QueryInterface(const _GUID&, void** object) override {
    if (object) *object = nullptr;
    return zelvox::kNoInterface;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  std::int32_t GetTypeInfoCount(unsigned int* count) override {
    if (count) *count = 0;
    return 0;
  }
  std::int32_t GetTypeInfo(unsigned int, std::uint32_t, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return zelvox::kNotImplemented;
  }
  std::int32_t GetIDsOfNames(const _GUID&, char16_t**, unsigned int, std::uint32_t,
                             std::int32_t*) override {
    return zelvox::kNotImplemented;
  }
  std::int32_t Invoke(std::int32_t, const _GUID&, std::uint32_t, std::uint16_t, tagDISPPARAMS*,
                      tagVARIANT*, tagEXCEPINFO*, unsigned int*) override {
    return zelvox::kNotImplemented;
  }
  // Runs the object's destructor; gives its block back when bit 0 of flags is set.
  virtual void* DeletingDestructor(unsigned int flags) = 0;

 protected:
  QX_PtrVectorObject() = default;
  ~QX_PtrVectorObject() = default;
};

// A link of the chain that adds no operation of its own.
class ZELVOX_API QX_Update : public QX_PtrVectorObject {
 protected:
  QX_Update() = default;
  ~QX_Update() = default;
};

// ---------------------------------------------------------------------------
// The expression interface of a model type. ResetExpressions, AddOp, the real,
// integer and variable terms and the two condition calls record the model's
// expression trees; the other operations are there for the host's other
// callers and do nothing observable here (false, 0 or null, nothing recorded).
class ZELVOX_API QX_ModelExtensions {
 public:
  virtual int Compatibility();
  virtual void ResetExpressions();
  virtual void AddOp(EOp code, int equationIndex);
  virtual void AddTerm(QX_StrSetValue& value, int equationIndex);
  virtual void AddTerm(QX_IntSetValue& value, int equationIndex);
  virtual void AddTerm(QX_SetValue& value, int equationIndex);
  virtual void AddTerm(QX_SpecType value, int equationIndex);
  virtual void AddTerm(const char* value, int equationIndex);
  virtual void AddTerm(double value, int equationIndex);
  virtual void AddTerm(int value, int equationIndex);
  virtual void AddTerm(QX_VarParam& variable, long long*& p, long long*& q, int equationIndex);
  virtual void AddTerm(QX_IntegerSetIter& iterator, long long*& p, long long*& q, int equationIndex);
  virtual void AddTerm(QX_StringSetIter& iterator, long long*& p, long long*& q, int equationIndex);
  virtual void AddCondExpress(int firstEquation, const char* name, int conditionDepth);
  virtual void EndCondExpress(int equationIndex);
  virtual bool Linearity(int* rows, int count, int* kinds, int group);
  virtual bool Evaluate(double* residuals, double* values, int group, int position);
  virtual void ConcatLists(ExpressTree** trees, QX_PtrArray<ExpressTree*>& list);
  virtual void AddProcExpression(QX_ProcedureType* procedure, int first, int count, const char* name);
  virtual QX_OrderedSet<QX_Variable*>* GroupVars(int group);
  virtual bool ActivityPattern(int group, bool a, bool b, int count, QX_Variable** variables,
                               unsigned char* pattern);
  virtual int JacEx(double* buffer, int group, int position, int flags);

 private:
  friend class QX_ModelTypeEx;
  QX_ModelExtensions() = default;
  ~QX_ModelExtensions() = default;
  QX_ModelTypeEx& Model();
};

// Discontinuities of a model type: a steady-state model has none.
class ZELVOX_API QX_ModelDiscontinuity {
 public:
  virtual bool HasDiscontinuity();
  virtual void EventReset();
  virtual bool Changed();
  virtual bool Tripped();

 private:
  friend class QX_ModelTypeEx;
  QX_ModelDiscontinuity() = default;
  ~QX_ModelDiscontinuity() = default;
};

// The second evaluation interface: nothing evaluated, nothing written.
class ZELVOX_API QX_ModelExtensions2 {
 public:
  virtual bool Evaluate2(double* residuals, double* values, double* derivatives, int group,
                         int position);
  virtual int JacEx2(double* buffer, double* values, int group, int position, int flags);

 private:
  friend class QX_ModelTypeEx2;
  QX_ModelExtensions2() = default;
  ~QX_ModelExtensions2() = default;
};
