// Stravane's defaults written out independently of the model's own tables
// (expected_defaults.cpp): what the tests expect each property and element to
// hold once the host has applied the defaults.
#pragma once

namespace stravane_expected {

// How a value reaches the host: a real datum, or a whole number (an integer
// datum, also where the target is a real variable).
enum class Datum { Real, Whole };

struct Element {
  Datum datum;
  double value;
};

// A value assigned to an array's elements: through VALUE() of the element, or
// to the element itself.
enum class Target { None, Value, Element };

// A string global's text and statement.
struct Text {
  const char* name;
  int statement;
  const char* text;
};

struct Parameter {
  const char* name;
  int statement;
  int value;
};

// A scalar real variable: the statement of its value (its specification, if
// any, is the statement before), its specification (0: none, 1: computed,
// 4: fixed), and its value.
struct Scalar {
  const char* name;
  int statement;
  int specification;
  Datum datum;
  double value;
};

// An array with its index set (statement, range 1 to `last`), the statement
// of the loop that fixes every element (0: none), and the element values
// (none when `values` is null), element k assigned by firstValue + k - 1.
struct Array {
  const char* name;
  int setStatement;
  int last;
  int specificationLoop;
  int firstValue;
  Target target;
  const Element* values;
};

extern const Text kTexts[2];
extern const Parameter kParameter;
extern const Scalar kScalars[381];
extern const Array kArrays[143];

}  // namespace stravane_expected
