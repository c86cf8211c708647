// Declaration of a model's properties, written once as a member list:
//
//   #define MY_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY)
//     GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) PARAM(ND) REAL(API)
//     ARRAY1_BY(WTOFF, ND) ARRAY1(HVY_FRAC, 1, 8) ...
//
// PROTOCOL_DECLARE_MEMBERS turns the list into the members of the model class
// (in declaration order, each array followed by its index set), and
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

#define PROTOCOL_DECLARE_MEMBERS(LIST)                                             \
  LIST(PROTOCOL_DECLARE_GLOBAL, PROTOCOL_DECLARE_PARAM, PROTOCOL_DECLARE_REAL, \
       PROTOCOL_DECLARE_ARRAY1, PROTOCOL_DECLARE_ARRAY1_BY)

#define PROTOCOL_VISIT_GLOBAL(name) visitor.global(name, #name);
#define PROTOCOL_VISIT_PARAM(name) visitor.param(name, #name);
#define PROTOCOL_VISIT_REAL(name) visitor.real(name, #name);
#define PROTOCOL_VISIT_ARRAY1(name, first, last)                                     \
  visitor.array1(name, #name, QX_##name##_SET1, "QX_" #name "_SET1",                \
                 ::protocol::Range{PROTOCOL_RANGE_TEXT(first, last), nullptr});
#define PROTOCOL_VISIT_ARRAY1_BY(name, param)                                        \
  visitor.array1(name, #name, QX_##name##_SET1, "QX_" #name "_SET1",                \
                 ::protocol::Range{nullptr, &param});

#define PROTOCOL_VISIT_MEMBERS(LIST)                                                          \
  template <class Visitor>                                                                    \
  void VisitMembers(Visitor& visitor) {                                                       \
    LIST(PROTOCOL_VISIT_GLOBAL, PROTOCOL_VISIT_PARAM, PROTOCOL_VISIT_REAL, PROTOCOL_VISIT_ARRAY1, \
         PROTOCOL_VISIT_ARRAY1_BY)                                                            \
  }

namespace protocol {

// The range of an index set: a range text, or 1 to the value of an integer parameter.
struct Range {
  const char* text;
  QX_INTEGERPARAMETER* sizedBy;
};

// Registration: the base's Construct, then every member under its name in
// declaration order, each array's index set just before the array. The owner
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
  } registrar{model, parentOverride};
  model.VisitMembers(registrar);
}

// How a model ties a one-index array to its set: through the host's SetDim,
// or by taking the same three steps itself.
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
  } binder{style};
  model.VisitMembers(binder);
  model.QX_GENERICMODEL::SetDims();
}

}  // namespace protocol
