// A model's defaults written out property by property, and the check of a
// model object against them after the host applied its defaults: every
// registered property, every element of every array and every index range,
// both ways (nothing assigned that the table lacks, nothing in the table left
// unassigned), and the host calls of the last round of defaults: each set's
// two passes, and one Assign call per value and specification of the table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host {
class Session;
}

namespace written_defaults {

// The datum of a value statement.
enum class Datum : unsigned char { None, Real, Integer };

struct Value {
  Datum datum;
  double value;
  int statement;
};

struct Spec {
  int value;      // 0: none
  int statement;  // a loop's one number for every element of an array
};

enum class Shape : unsigned char { Global, Parameter, Scalar, Set, Array, Matrix };

// How the model gives an array's elements their values: the element itself,
// or the property of its VALUE().
enum class ElementTarget : unsigned char { Element, ValueOf };

// An array's index set is "QX_" + its name + "_SET1" (a matrix's second
// index: "_SET2"), a property of the table as well.
struct Property {
  const char* name;
  Shape shape;
  Value value;            // scalars and the integer parameter; globals and sets: the statement
  Spec spec;              // scalars, and every element of an array
  int first, last;        // sets and arrays; a matrix's first index
  int first2, last2;      // a matrix's second index
  const Value* elements;  // arrays: elements first to last; null: no values
  const char* text;       // globals
  ElementTarget target;   // arrays with values
};

constexpr Value real(double value, int statement) { return {Datum::Real, value, statement}; }
constexpr Value integer(int value, int statement) { return {Datum::Integer, double(value), statement}; }
constexpr Value kNoValue{Datum::None, 0.0, 0};
constexpr Spec kNoSpec{0, 0};
constexpr Spec spec(int value, int statement) { return {value, statement}; }

constexpr Property global(const char* name, const char* text, int statement) {
  return {name, Shape::Global, {Datum::None, 0.0, statement}, kNoSpec, 0, 0, 0, 0, nullptr, text,
          ElementTarget::Element};
}
constexpr Property parameter(const char* name, int value, int statement) {
  return {name,    Shape::Parameter, integer(value, statement), kNoSpec, 0, 0, 0, 0, nullptr,
          nullptr, ElementTarget::Element};
}
// A scalar: a value and a specification, either of them possibly none.
constexpr Property scalar(const char* name, Value value, Spec s) {
  return {name, Shape::Scalar, value, s, 0, 0, 0, 0, nullptr, nullptr, ElementTarget::Element};
}
// An index set: its range, and the statement that gives it, in both passes.
constexpr Property set(const char* name, int first, int last, int statement) {
  return {name,    Shape::Set, {Datum::None, 0.0, statement}, kNoSpec, first, last, 0, 0, nullptr,
          nullptr, ElementTarget::Element};
}
constexpr Property array(const char* name, int first, int last, Spec s, const Value* elements, ElementTarget target) {
  return {name, Shape::Array, kNoValue, s, first, last, 0, 0, elements, nullptr, target};
}
constexpr Property matrix(const char* name, int first, int last, int first2, int last2) {
  return {name, Shape::Matrix, kNoValue, kNoSpec, first, last, first2, last2, nullptr, nullptr, ElementTarget::Element};
}

// Every registered property of the session's model against the table, after
// the host applied the defaults with `record` taking the host calls: one
// failure line per property, element or host call that differs, naming it
// with what was expected and what was found. The table names every registered
// property once, in any order. Of the record, the last round of the defaults
// counts (from its call of the base's ExecuteAssignments on): the two passes
// over the index sets in statement order with flags 0 and 1, and one Assign
// call for each value and specification of the table, none for anything else.
void expectDefaults(host::Session& session, const std::vector<std::string>& record, const Property* table,
                    std::size_t count);

}  // namespace written_defaults
