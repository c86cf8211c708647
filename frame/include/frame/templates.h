// The plug-in's instances of the host's array and global templates. Building
// an instance is building its base; the plug-in supplies the factories and
// the deleting destructor of each (its memory goes back through the plug-in's
// release function, that is to the host allocator).
#pragma once

#include "frame/frame.h"

template <class Element, class Reference>
class QX_ARRAY_I final : public QX_BASE_I {
 public:
  QX_ARRAY_I() = default;
  ~QX_ARRAY_I() = default;
  void* DeletingDestructor(unsigned int flags) override { return frame::destroy(this, flags); }
  QX_Type* CreateElement() override { return frame::newRealVariableElement(); }
};

template <class Element, class Reference>
class QX_ARRAY_II final : public QX_BASE_II {
 public:
  QX_ARRAY_II() = default;
  ~QX_ARRAY_II() = default;
  void* DeletingDestructor(unsigned int flags) override { return frame::destroy(this, flags); }
  QX_Type* CreateElement() override { return frame::newRealVariableElement(); }
};

template <class Value>
class QX_Global final : public QX_GlobalBase {
 public:
  QX_Global() : QX_GlobalBase(nullptr) {}
  ~QX_Global() = default;
  void* DeletingDestructor(unsigned int flags) override { return frame::destroy(this, flags); }
  QX_VarParamProp* CreateGlobalValue() override { return frame::newStringValue(); }
};

using RealArray1 = QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>;
using RealArray2 = QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>;
using StringGlobal = QX_Global<QX_STRINGPARAMETER>;
