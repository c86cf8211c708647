// Declaration of a model's properties, written once as a member list:
//
//   #define MY_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2)
//     GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) PARAM(ND) REAL(API)
//     ARRAY1_BY(WTOFF, ND) ARRAY1(HVY_FRAC, 1, 8) ARRAY2(MW, 1, 53, 1, 20) ...
//
// Six kinds: a string global, the integer parameter, a real variable, a
// one-index array over a literal range or over 1 to a parameter's value, and
// a two-index array over two literal ranges (rows, then columns).
//
// PROTOCOL_DECLARE_MEMBERS turns the list into the members of the model class
// (in declaration order, each array followed by its index set, a two-index
// array by the set of its first index and then that of its second), and
// PROTOCOL_VISIT_MEMBERS into a member function that hands every member, in
// the same order, to a visitor. The engines below replay the visits as the
// host calls of construction, registration and dimensioning.
#pragma once

#include <cstring>

#include "frame/templates.h"
#include "quorra/quorra.h"
#include "zelvox/zelvox.h"

#define PROTOCOL_RANGE_TEXT(first, last) #first "\":" #last "\""

#define PROTOCOL_DECLARE_GLOBAL(name) StringGlobal name;
#define PROTOCOL_DECLARE_PARAM(name) QX_INTEGERPARAMETER name{true};
#define PROTOCOL_DECLARE_REAL(name) QX_REALVARIABLE name{true};
#define PROTOCOL_DECLARE_ARRAY1(name, first, last) \
  RealArray1 name;                                 \
  QX_INTEGERSET QX_##name##_SET1;
#define PROTOCOL_DECLARE_ARRAY1_BY(name, param) \
  RealArray1 name;                              \
  QX_INTEGERSET QX_##name##_SET1;
#define PROTOCOL_DECLARE_ARRAY2(name, rowFirst, rowLast, columnFirst, columnLast) \
  RealArray2 name;                                                                \
  QX_INTEGERSET QX_##name##_SET1;                                                 \
  QX_INTEGERSET QX_##name##_SET2;

#define PROTOCOL_DECLARE_MEMBERS(LIST)                                             \
  LIST(PROTOCOL_DECLARE_GLOBAL, PROTOCOL_DECLARE_PARAM, PROTOCOL_DECLARE_REAL, \
       PROTOCOL_DECLARE_ARRAY1, PROTOCOL_DECLARE_ARRAY1_BY, PROTOCOL_DECLARE_ARRAY2)

#define PROTOCOL_VISIT_GLOBAL(name) visitor.global(name, #name);
#define PROTOCOL_VISIT_PARAM(name) visitor.param(name, #name);
#define PROTOCOL_VISIT_REAL(name) visitor.real(name, #name);
#define PROTOCOL_VISIT_ARRAY1(name, first, last)                                     \
  visitor.array1(name, #name, QX_##name##_SET1, "QX_" #name "_SET1",                \
                 ::protocol::Range{PROTOCOL_RANGE_TEXT(first, last), nullptr});
#define PROTOCOL_VISIT_ARRAY1_BY(name, param)                                        \
  visitor.array1(name, #name, QX_##name##_SET1, "QX_" #name "_SET1",                \
                 ::protocol::Range{nullptr, &param});
#define PROTOCOL_VISIT_ARRAY2(name, rowFirst, rowLast, columnFirst, columnLast)                \
  visitor.array2(name, #name, QX_##name##_SET1, "QX_" #name "_SET1",                          \
                 ::protocol::Range{PROTOCOL_RANGE_TEXT(rowFirst, rowLast), nullptr},          \
                 QX_##name##_SET2, "QX_" #name "_SET2",                                       \
                 ::protocol::Range{PROTOCOL_RANGE_TEXT(columnFirst, columnLast), nullptr});

#define PROTOCOL_VISIT_MEMBERS(LIST)                                                          \
  template <class Visitor>                                                                    \
  void VisitMembers(Visitor& visitor) {                                                       \
    LIST(PROTOCOL_VISIT_GLOBAL, PROTOCOL_VISIT_PARAM, PROTOCOL_VISIT_REAL, PROTOCOL_VISIT_ARRAY1, \
         PROTOCOL_VISIT_ARRAY1_BY, PROTOCOL_VISIT_ARRAY2)                                     \
  }

namespace protocol {

// The range of an index set: a range text, or 1 to the value of an integer parameter.
struct Range {
  const char* text;
  QX_INTEGERPARAMETER* sizedBy;
};

// Registration: the base's Construct, then every member under its name in
// declaration order, each array's index set or sets just before the array
// (a two-index array: its first set, its second set, the array). The owner
// is the parent container when there is one, else the model object.
template <class Model>
void construct(Model& model, QX_Container* parentOverride) {
  model.QX_GENERICMODEL::Construct();
  struct Registrar {
    Model& model;
    QX_Container* parentOverride;
    QX_Containable* owner() const {
      return parentOverride ? static_cast<QX_Containable*>(parentOverride) : &model;
    }
    void global(StringGlobal& member, const char* name) {
      const bool timeUnit = std::strcmp(name, "QX_TIMEUNIT") == 0;  // the one description
      member.AddProperty(owner(), name,
                         timeUnit ? "The time unit the model uses, do not change" : nullptr,
                         QX_DIRECTION_NONE, false);
    }
    void param(QX_INTEGERPARAMETER& member, const char* name) {
      member.AddProperty(owner(), name, nullptr, QX_DIRECTION_NONE, false);
    }
    void real(QX_REALVARIABLE& member, const char* name) {
      member.AddProperty(owner(), name, nullptr, QX_DIRECTION_NONE, false);
    }
    void array1(RealArray1& member, const char* name, QX_INTEGERSET& set, const char* setName,
                Range) {
      set.AddProperty(owner(), setName, nullptr, QX_DIRECTION_NONE, false);
      member.AddProperty(owner(), name, nullptr, QX_DIRECTION_NONE, false);
    }
    void array2(RealArray2& member, const char* name, QX_INTEGERSET& rows, const char* rowsName, Range,
                QX_INTEGERSET& columns, const char* columnsName, Range) {
      rows.AddProperty(owner(), rowsName, nullptr, QX_DIRECTION_NONE, false);
      columns.AddProperty(owner(), columnsName, nullptr, QX_DIRECTION_NONE, false);
      member.AddProperty(owner(), name, nullptr, QX_DIRECTION_NONE, false);
    }
  } registrar{model, parentOverride};
  model.VisitMembers(registrar);
}

// How a model ties a one-index array to its set: through the host's SetDim,
// or by taking the same three steps itself. A two-index array is tied the
// same way to both its sets in one binding, the first index's set first.
enum class DimStyle { HostSetDim, OwnSteps };

template <class Model>
void setDims(Model& model, DimStyle style) {
  struct Binder {
    DimStyle style;
    void global(StringGlobal&, const char*) {}
    void param(QX_INTEGERPARAMETER&, const char*) {}
    void real(QX_REALVARIABLE&, const char*) {}
    void array1(RealArray1& member, const char*, QX_INTEGERSET& set, const char*, Range) {
      if (style == DimStyle::HostSetDim) {
        member.SetDim(set);
      } else {
        member.CancelDependenceOnDeclaredSets();
        member.m_declaredSets[0] = &set;
        set.AddDependent(&member);
      }
    }
    void array2(RealArray2& member, const char*, QX_INTEGERSET& rows, const char*, Range,
                QX_INTEGERSET& columns, const char*, Range) {
      if (style == DimStyle::HostSetDim) {
        member.SetDim(rows, columns);
      } else {
        member.CancelDependenceOnDeclaredSets();
        member.m_declaredSets[0] = &rows;
        member.m_declaredSets[1] = &columns;
        rows.AddDependent(&member);
        columns.AddDependent(&member);
      }
    }
  } binder{style};
  model.VisitMembers(binder);
  model.QX_GENERICMODEL::SetDims();
}

}  // namespace protocol
