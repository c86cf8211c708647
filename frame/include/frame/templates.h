// The plug-in's instances of the host's array and global templates. Building
// an instance is building its base; the plug-in supplies the factories.
#pragma once

#include "frame/frame.h"

template <class Element, class Reference>
class QX_ARRAY_I : public QX_BASE_I {
 public:
  QX_ARRAY_I() = default;
  ~QX_ARRAY_I() override = default;
  QX_Type* CreateElement() override { return frame::newRealVariableElement(); }
};

template <class Element, class Reference>
class QX_ARRAY_II : public QX_BASE_II {
 public:
  QX_ARRAY_II() = default;
  ~QX_ARRAY_II() override = default;
  QX_Type* CreateElement() override { return frame::newRealVariableElement(); }
};

template <class Value>
class QX_Global : public QX_GlobalBase {
 public:
  QX_Global() : QX_GlobalBase(nullptr) {}
  ~QX_Global() override = default;
  QX_VarParamProp* CreateGlobalValue() override { return frame::newStringValue(); }
};

using RealArray1 = QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>;
using RealArray2 = QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>;
using StringGlobal = QX_Global<QX_STRINGPARAMETER>;
