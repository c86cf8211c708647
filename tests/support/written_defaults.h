// A model's defaults written out property by property, and the check of a
// model object against them after the host applied its defaults: every
// registered property, every element of every array and every index range,
// both ways (nothing assigned that the table lacks, nothing in the table left
// unassigned).
#pragma once

#include <cstddef>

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

struct Property {
  const char* name;
  Shape shape;
  Value value;            // scalars and the integer parameter
  Spec spec;              // scalars, and every element of an array
  int first, last;        // sets and arrays; a matrix's first index
  int first2, last2;      // a matrix's second index
  const Value* elements;  // arrays: elements first to last; null: no values
  const char* text;       // globals
};

constexpr Value real(double value, int statement) { return {Datum::Real, value, statement}; }
constexpr Value integer(int value, int statement) { return {Datum::Integer, double(value), statement}; }
constexpr Value kNoValue{Datum::None, 0.0, 0};
constexpr Spec kNoSpec{0, 0};
constexpr Spec spec(int value, int statement) { return {value, statement}; }

constexpr Property global(const char* name, const char* text, int statement) {
  return {name, Shape::Global, {Datum::None, 0.0, statement}, kNoSpec, 0, 0, 0, 0, nullptr, text};
}
constexpr Property parameter(const char* name, int value, int statement) {
  return {name, Shape::Parameter, integer(value, statement), kNoSpec, 0, 0, 0, 0, nullptr, nullptr};
}
// A scalar: a value and a specification, either of them possibly none.
constexpr Property scalar(const char* name, Value value, Spec s) {
  return {name, Shape::Scalar, value, s, 0, 0, 0, 0, nullptr, nullptr};
}
constexpr Property set(const char* name, int first, int last) {
  return {name, Shape::Set, kNoValue, kNoSpec, first, last, 0, 0, nullptr, nullptr};
}
constexpr Property array(const char* name, int first, int last, Spec s, const Value* elements) {
  return {name, Shape::Array, kNoValue, s, first, last, 0, 0, elements, nullptr};
}
constexpr Property matrix(const char* name, int first, int last, int first2, int last2) {
  return {name, Shape::Matrix, kNoValue, kNoSpec, first, last, first2, last2, nullptr, nullptr};
}

// How the model gives an element its value: the element itself, or the
// property of its VALUE().
enum class ElementTarget : unsigned char { Element, ValueOf };

// Every registered property of the session's model against the table, after
// the host applied the defaults: one failure line per property or element that
// differs, naming it with what was expected and what was found. The table
// names every registered property once, in any order.
void expectDefaults(host::Session& session, const Property* table, std::size_t count, ElementTarget elements);

}  // namespace written_defaults
