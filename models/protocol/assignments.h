// A model's defaults, written once as a table of statements in statement
// order, and the engine that replays the table as ExecuteAssignments.
//
// The fixed opening (time unit, run mode, the index sets from the member
// list) is the engine's; the table holds the statements after it, from the
// integer parameter's value on. Statements are numbered by position.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "protocol/members.h"
#include "protocol/ranges.h"

namespace protocol {

// A numeric datum with the kind the defaults table gives it.
struct Datum {
  enum Kind : unsigned char { Real, Integer } kind;
  double real;
  int integer;
};
constexpr Datum real(double value) { return {Datum::Real, value, 0}; }
constexpr Datum integer(int value) { return {Datum::Integer, 0.0, value}; }

// Real data 0.00, 0.01, 0.02 and so on, one hundredth apart: k / 100 is the
// double nearest to the decimal, exactly as the literal would read.
template <int N>
struct Hundredths {
  Datum values[N];
};
template <int N>
constexpr Hundredths<N> hundredths() {
  Hundredths<N> table{};
  for (int k = 0; k < N; ++k) table.values[k] = real(k / 100.0);
  return table;
}

// How a model reaches an element's value: the element itself, or its VALUE().
enum class ElementTarget : unsigned char { Element, ValueOf };

// How a statement reaches a scalar member: through its operator*, or as the
// member itself. Both give the same variable.
enum class ScalarReach : unsigned char { Dereferenced, Member };

template <class Model>
struct Statement {
  enum Op : unsigned char { ParamValue, ScalarSpec, ScalarValue, ElementValue, ElementValue2, SpecLoop };
  Op op;
  QX_INTEGERPARAMETER Model::*param = nullptr;
  QX_REALVARIABLE Model::*scalar = nullptr;
  RealArray1 Model::*array = nullptr;
  RealArray2 Model::*array2 = nullptr;
  int index = 0;   // element statements; the row of a two-index element
  int column = 0;  // the column of a two-index element
  Datum datum{};
  int spec = 0;
  const char* rangeText = nullptr;                      // spec loops over a literal range
  QX_INTEGERPARAMETER Model::*rangeParam = nullptr;     // or over 1 to a parameter's value
  ElementTarget target = ElementTarget::Element;
};

template <class Model>
struct Statements {
  using S = Statement<Model>;
  static constexpr S paramValue(QX_INTEGERPARAMETER Model::*p, int value) {
    S s{S::ParamValue};
    s.param = p;
    s.datum = integer(value);
    return s;
  }
  static constexpr S spec(QX_REALVARIABLE Model::*v, int value) {
    S s{S::ScalarSpec};
    s.scalar = v;
    s.spec = value;
    return s;
  }
  static constexpr S value(QX_REALVARIABLE Model::*v, Datum d) {
    S s{S::ScalarValue};
    s.scalar = v;
    s.datum = d;
    return s;
  }
  static constexpr S element(RealArray1 Model::*a, int k, Datum d,
                             ElementTarget target = ElementTarget::Element) {
    S s{S::ElementValue};
    s.array = a;
    s.index = k;
    s.datum = d;
    s.target = target;
    return s;
  }
  static constexpr S element2(RealArray2 Model::*a, int i, int j, Datum d,
                              ElementTarget target = ElementTarget::Element) {
    S s{S::ElementValue2};
    s.array2 = a;
    s.index = i;
    s.column = j;
    s.datum = d;
    s.target = target;
    return s;
  }
  static constexpr S specLoop(RealArray1 Model::*a, const char* range, int value) {
    S s{S::SpecLoop};
    s.array = a;
    s.rangeText = range;
    s.spec = value;
    return s;
  }
  static constexpr S specLoop(RealArray1 Model::*a, QX_INTEGERPARAMETER Model::*sizedBy, int value) {
    S s{S::SpecLoop};
    s.array = a;
    s.rangeParam = sizedBy;
    s.spec = value;
    return s;
  }
};

// A defaults table of exactly N statements, written at compile time with the
// steps every model's defaults are made of:
//
//   constexpr auto kDefaults = [] {
//     protocol::DefaultsTable<M, 282> t;
//     t.fixed(&M::SG, real(0.9218));
//     ...
//     return t.statements();
//   }();
//
// A table that writes more than N statements, or fewer, does not compile.
template <class Model, std::size_t N>
class DefaultsTable {
 public:
  using S = Statements<Model>;

  // An integer parameter's value.
  constexpr void paramValue(QX_INTEGERPARAMETER Model::*p, int value) { add(S::paramValue(p, value)); }
  // A fixed input: specification 4, then its value.
  constexpr void fixed(QX_REALVARIABLE Model::*v, Datum d) {
    add(S::spec(v, 4));
    add(S::value(v, d));
  }
  // A computed variable: specification 1, then its start value.
  constexpr void computed(QX_REALVARIABLE Model::*v, Datum d) {
    add(S::spec(v, 1));
    add(S::value(v, d));
  }
  // A value and no specification.
  constexpr void valueOnly(QX_REALVARIABLE Model::*v, Datum d) { add(S::value(v, d)); }

  // Specification 4 on every element of a literal range, or of 1 to a
  // parameter's value, in one statement.
  constexpr void fixAll(RealArray1 Model::*a, const char* range) { add(S::specLoop(a, range, 4)); }
  constexpr void fixAll(RealArray1 Model::*a, QX_INTEGERPARAMETER Model::*sizedBy) {
    add(S::specLoop(a, sizedBy, 4));
  }
  // One statement per element 1 to count, in index order, each on the
  // element's VALUE() unless `target` says the element itself.
  constexpr void values(RealArray1 Model::*a, const Datum* d, int count,
                        ElementTarget target = ElementTarget::ValueOf) {
    for (int k = 1; k <= count; ++k) add(S::element(a, k, d[k - 1], target));
  }
  // A fixed array: fixAll, then its values.
  constexpr void fixedArray(RealArray1 Model::*a, const char* range, const Datum* d, int count,
                            ElementTarget target = ElementTarget::ValueOf) {
    fixAll(a, range);
    values(a, d, count, target);
  }

  // The finished table; every one of its N statements written.
  constexpr const std::array<Statement<Model>, N>& statements() const {
    if (count_ != N) throw "the defaults table holds fewer statements than its size";
    return table_;
  }

 private:
  constexpr void add(const Statement<Model>& statement) {
    if (count_ == N) throw "the defaults table holds more statements than its size";
    table_[count_++] = statement;
  }

  std::array<Statement<Model>, N> table_{};
  std::size_t count_ = 0;
};

namespace detail {

// A statement builds its value, then reaches its target (`reach()`), assigns
// and destroys the value.
template <class Reach>
void assignDatum(const Datum& d, unsigned int b, unsigned int a, int number, Reach reach) {
  if (d.kind == Datum::Integer) {
    QX_Value value(d.integer, b, a, number);
    reach().Assign(&value);
  } else {
    QX_Value value(d.real, b, a, number);
    reach().Assign(&value);
  }
}

// The element statement's target; a missing element (an index outside the
// array's range, or a range that does not exist yet) is left alone.
inline QX_VarParamProp* elementTarget(QX_Type* found, ElementTarget target) {
  auto* element = static_cast<QX_REALVARIABLE*>(found);
  if (!element) return nullptr;
  return target == ElementTarget::ValueOf ? element->VALUE() : element;
}

// The value is built before the element is looked up.
template <class Find>
void assignElement(const Datum& d, ElementTarget target, unsigned int b, unsigned int a, int number, Find find) {
  if (d.kind == Datum::Integer) {
    QX_Value value(d.integer, b, a, number);
    if (auto* to = elementTarget(find(), target)) to->Assign(&value);
  } else {
    QX_Value value(d.real, b, a, number);
    if (auto* to = elementTarget(find(), target)) to->Assign(&value);
  }
}

template <class Member>
Member& reach(Member& member, ScalarReach how) {
  return how == ScalarReach::Member ? member : *member;
}

template <class Model>
void runStatement(Model& model, const Statement<Model>& s, unsigned int b, unsigned int a, int number,
                  ScalarReach scalars) {
  using S = Statement<Model>;
  switch (s.op) {
    case S::ParamValue: {
      QX_Value value(s.datum.integer, b, a, number);
      reach(model.*s.param, scalars).Assign(&value);
      break;
    }
    case S::ScalarSpec: {
      QX_Value value(static_cast<QX_SpecType>(s.spec), b, a, number);
      reach(model.*s.scalar, scalars).SPEC()->Assign(&value);
      break;
    }
    case S::ScalarValue:
      assignDatum(s.datum, b, a, number, [&]() -> QX_REALVARIABLE& { return reach(model.*s.scalar, scalars); });
      break;
    case S::ElementValue:
      assignElement(s.datum, s.target, b, a, number, [&] { return (model.*s.array).Find(s.index); });
      break;
    case S::ElementValue2:
      assignElement(s.datum, s.target, b, a, number,
                    [&] { return (model.*s.array2).Find(s.index, s.column); });
      break;
    case S::SpecLoop: {
      QX_IntegerSetIter iterator = s.rangeParam ? iterate(1, (model.*s.rangeParam).v())
                                                : iterate(s.rangeText);
      RealArray1& array = model.*s.array;
      while (iterator.Next()) {
        QX_Value value(static_cast<QX_SpecType>(s.spec), b, a, number);
        if (auto* element = static_cast<QX_REALVARIABLE*>(array.Find(iterator.v())))
          element->SPEC()->Assign(&value);
      }
      break;
    }
  }
}

// The index-set statements: every set in member order, with its array's range.
template <class Model>
int indexSetStatements(Model& model, unsigned int b, unsigned int a, int firstNumber, int passFlag) {
  struct Sets {
    Model& model;
    unsigned int b, a;
    int number;
    int passFlag;
    void global(StringGlobal&, const char*) {}
    void param(QX_INTEGERPARAMETER&, const char*) {}
    void real(QX_REALVARIABLE&, const char*) {}
    void array1(RealArray1&, const char*, QX_INTEGERSET& set, const char*, Range range) {
      if (range.sizedBy) {
        const int last = range.sizedBy->v();
        initialise(set, QX_IntSetValue(1, last));
      } else {
        initialise(set, QX_IntSetValue(range.text));
      }
    }
    void array2(RealArray2&, const char*, QX_INTEGERSET& rows, const char*, Range rowRange,
                QX_INTEGERSET& columns, const char*, Range columnRange) {
      initialise(rows, QX_IntSetValue(rowRange.text));
      initialise(columns, QX_IntSetValue(columnRange.text));
    }
    void initialise(QX_INTEGERSET& set, const QX_IntSetValue& range) {
      QX_Value value(range, b, a, number++);
      model.InitialiseInternalIndexSet(set, &value, passFlag);
    }
  } sets{model, b, a, firstNumber, passFlag};
  model.VisitMembers(sets);
  return sets.number - firstNumber;
}

}  // namespace detail

// The last statement of the first block of assignments: after it the index
// sets are given their second pass, and the second block begins.
inline constexpr int kFirstBlockEnd = 1000;

// How the statements of each block reach the scalar members and the integer
// parameter: the first block (statements 1 to kFirstBlockEnd), and the one
// after it.
struct Reach {
  ScalarReach firstBlock = ScalarReach::Dereferenced;
  ScalarReach secondBlock = ScalarReach::Dereferenced;
};

// ExecuteAssignments: the base with (a - 1, b) first, its result held and
// returned; then the statements in order, the index sets a second time after
// the first block's last statement or after the last.
template <class Model>
int executeAssignments(Model& model, int a, int b, std::span<const Statement<Model>> table, Reach reach = {}) {
  // A 32-bit decrement that wraps: the smallest int gives the largest.
  const int held = model.QX_GENERICMODEL::ExecuteAssignments(static_cast<int>(static_cast<unsigned int>(a) - 1u), b);
  const auto ub = static_cast<unsigned int>(b);
  const auto ua = static_cast<unsigned int>(a);
  int number = 0;
  {
    QX_Value value("Hours", ub, ua, ++number);
    model.QX_TIMEUNIT.GlobalLink()->Assign(&value);
  }
  {
    QX_Value value("Steady State", ub, ua, ++number);
    model.QX_RUNMODE.GlobalLink()->Assign(&value);
  }
  const int firstSet = number + 1;
  number += detail::indexSetStatements(model, ub, ua, firstSet, 0);
  bool secondPass = false;
  for (const auto& statement : table) {
    ++number;
    detail::runStatement(model, statement, ub, ua, number,
                         number <= kFirstBlockEnd ? reach.firstBlock : reach.secondBlock);
    if (number == kFirstBlockEnd) {
      detail::indexSetStatements(model, ub, ua, firstSet, 1);
      secondPass = true;
    }
  }
  if (!secondPass) detail::indexSetStatements(model, ub, ua, firstSet, 1);
  return held;
}

}  // namespace protocol
