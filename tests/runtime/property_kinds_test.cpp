// Which data each kind of property takes. A real variable, reached as itself,
// through VALUE() or as an array element, takes a real or an integer datum
// (a whole number keeps the kind its statement gives it); a specification
// takes a specification; an integer parameter an integer; a string global's
// value a text; an index set a set value, through the container's
// InitialiseInternalIndexSet. Every other datum is refused: the status says
// so, and the property keeps what it held and shows no assignment.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/templates.h"
#include "zelvox/zelvox.h"

namespace {

enum class Target { Real, RealValue, Element, ElementValue, Spec, Integer, Text, Array, SetByAssign, SetByContainer };
enum class Datum { Real, WholeReal, Integer, Text, NullText, Spec, Set };

const char* name(Target target) {
  switch (target) {
    case Target::Real: return "real variable";
    case Target::RealValue: return "VALUE() of a real variable";
    case Target::Element: return "array element";
    case Target::ElementValue: return "VALUE() of an array element";
    case Target::Spec: return "SPEC() of a real variable";
    case Target::Integer: return "integer parameter";
    case Target::Text: return "string global's value";
    case Target::Array: return "array";
    case Target::SetByAssign: return "index set, assigned";
    case Target::SetByContainer: return "index set, through the container";
  }
  return "?";
}

const char* name(Datum datum) {
  switch (datum) {
    case Datum::Real: return "real 2.5";
    case Datum::WholeReal: return "real 9.0";
    case Datum::Integer: return "integer 7";
    case Datum::Text: return "text Hours";
    case Datum::NullText: return "null text";
    case Datum::Spec: return "specification 4";
    case Datum::Set: return "set 2 to 5";
  }
  return "?";
}

// The properties of one case, fresh: what each holds before any assignment
// is what a refused datum leaves.
struct Properties {
  QX_Container container;
  QX_REALVARIABLE real{true};
  QX_INTEGERPARAMETER integer{true};
  StringGlobal global;
  RealArray1 array;
  QX_INTEGERSET arraySet;
  QX_INTEGERSET set;

  Properties() {
    array.SetDim(arraySet);
    arraySet.SetRange(QX_IntSetValue(1, 3), 0);
  }
  QX_REALVARIABLE& element() { return dynamic_cast<QX_REALVARIABLE&>(*array.Find(2)); }
  QX_STRINGPARAMETER& text() { return dynamic_cast<QX_STRINGPARAMETER&>(*global.GlobalLink()); }

  QX_VarParamProp& target(Target target) {
    switch (target) {
      case Target::Real: return real;
      case Target::RealValue: return *real.VALUE();
      case Target::Element: return element();
      case Target::ElementValue: return *element().VALUE();
      case Target::Spec: return *real.SPEC();
      case Target::Integer: return integer;
      case Target::Text: return text();
      case Target::Array: return array;
      default: return set;
    }
  }

  // What the target holds, as text.
  std::string holds(Target target) {
    char shown[48];
    switch (target) {
      case Target::Real:
      case Target::RealValue:
        std::snprintf(shown, sizeof shown, "%.17g", real.CurrentValue());
        return shown;
      case Target::Element:
      case Target::ElementValue:
        std::snprintf(shown, sizeof shown, "%.17g", element().CurrentValue());
        return shown;
      case Target::Spec:
        return real.Specification().HasSpec() ? "spec " + std::to_string(real.Specification().Spec()) : "no spec";
      case Target::Integer: return std::to_string(integer.CurrentValue());
      case Target::Text: return std::string("\"") + text().Text() + "\"";
      case Target::Array: return std::to_string(array.ElementCount()) + " elements";
      default:
        return set.HasRange() ? std::to_string(set.First()) + ".." + std::to_string(set.Last()) : "no range";
    }
  }
};

// Builds the datum and hands it to the target; true when it was taken.
bool assign(Properties& properties, Target target, Datum datum) {
  const QX_IntSetValue range(2, 5);
  const unsigned int b = 0, a = 1;
  const int statement = 12;
  auto give = [&](QX_Value value) {
    if (target == Target::SetByContainer) {
      properties.container.InitialiseInternalIndexSet(properties.set, &value, 0);
      return properties.set.HasRange();
    }
    return properties.target(target).Assign(&value) == QX_ASSIGN_OK;
  };
  switch (datum) {
    case Datum::Real: return give(QX_Value(2.5, b, a, statement));
    case Datum::WholeReal: return give(QX_Value(9.0, b, a, statement));
    case Datum::Integer: return give(QX_Value(7, b, a, statement));
    case Datum::Text: return give(QX_Value("Hours", b, a, statement));
    case Datum::NullText: return give(QX_Value(static_cast<const char*>(nullptr), b, a, statement));
    case Datum::Spec: return give(QX_Value(static_cast<QX_SpecType>(4), b, a, statement));
    case Datum::Set: return give(QX_Value(range, b, a, statement));
  }
  return false;
}

struct Case {
  Target target;
  Datum datum;
  bool taken;
  const char* holds;  // afterwards
};

// Before any assignment: a real variable 1, an integer parameter 0, a text
// empty, no specification, an array of three elements, a set without range.
const Case kCases[] = {
    {Target::Real, Datum::Real, true, "2.5"},
    {Target::Real, Datum::WholeReal, true, "9"},
    {Target::Real, Datum::Integer, true, "7"},
    {Target::Real, Datum::Text, false, "1"},
    {Target::Real, Datum::Spec, false, "1"},
    {Target::Real, Datum::Set, false, "1"},
    {Target::RealValue, Datum::Real, true, "2.5"},
    {Target::RealValue, Datum::Integer, true, "7"},
    {Target::RealValue, Datum::Text, false, "1"},
    {Target::RealValue, Datum::Spec, false, "1"},
    {Target::RealValue, Datum::Set, false, "1"},
    {Target::Element, Datum::Real, true, "2.5"},
    {Target::Element, Datum::Integer, true, "7"},
    {Target::Element, Datum::Text, false, "1"},
    {Target::Element, Datum::Spec, false, "1"},
    {Target::ElementValue, Datum::Real, true, "2.5"},
    {Target::ElementValue, Datum::Integer, true, "7"},
    {Target::ElementValue, Datum::Spec, false, "1"},
    {Target::ElementValue, Datum::Set, false, "1"},
    {Target::Spec, Datum::Spec, true, "spec 4"},
    {Target::Spec, Datum::Real, false, "no spec"},
    {Target::Spec, Datum::Integer, false, "no spec"},
    {Target::Spec, Datum::Text, false, "no spec"},
    {Target::Spec, Datum::Set, false, "no spec"},
    {Target::Integer, Datum::Integer, true, "7"},
    {Target::Integer, Datum::WholeReal, false, "0"},
    {Target::Integer, Datum::Real, false, "0"},
    {Target::Integer, Datum::Text, false, "0"},
    {Target::Integer, Datum::Spec, false, "0"},
    {Target::Integer, Datum::Set, false, "0"},
    {Target::Text, Datum::Text, true, "\"Hours\""},
    {Target::Text, Datum::NullText, false, "\"\""},
    {Target::Text, Datum::Real, false, "\"\""},
    {Target::Text, Datum::Integer, false, "\"\""},
    {Target::Text, Datum::Spec, false, "\"\""},
    {Target::Text, Datum::Set, false, "\"\""},
    {Target::Array, Datum::Real, false, "3 elements"},
    {Target::Array, Datum::Integer, false, "3 elements"},
    {Target::Array, Datum::Set, false, "3 elements"},
    {Target::SetByAssign, Datum::Set, false, "no range"},
    {Target::SetByAssign, Datum::Integer, false, "no range"},
    {Target::SetByContainer, Datum::Set, true, "2..5"},
    {Target::SetByContainer, Datum::Integer, false, "no range"},
    {Target::SetByContainer, Datum::Real, false, "no range"},
    {Target::SetByContainer, Datum::Text, false, "no range"},
};

TEST(PropertyKinds, EachKindTakesItsDataAndRefusesTheRest) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(name(c.datum)) + " to the " + name(c.target));
    Properties properties;
    EXPECT_EQ(assign(properties, c.target, c.datum), c.taken) << (c.taken ? "refused, should be taken" : "taken, should be refused");
    EXPECT_EQ(properties.holds(c.target), c.holds);
    if (c.target != Target::SetByContainer) {
      EXPECT_EQ(properties.target(c.target).IsAssigned(), c.taken) << "the record of the last assignment";
    }
  }
}

}  // namespace
