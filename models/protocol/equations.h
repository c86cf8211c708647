// The equation language. A model writes its equation list once, as a
// constant value built from typed nodes:
//
//   constexpr auto kEquations = expr::list(
//       expr::eq(API - (-131.5 + 141.5 / SG)),
//       expr::loop<2, 9>(expr::when(T_WTOFF[i - 1] < RES_CUT, ..., ...)),
//       ...);
//
// What is written is what is emitted: every operator is one node, operands
// stay in the order written, a double is a real term and an int an integer
// term, and nothing is folded or shared. The walks of protocol/walks.h replay
// the list as the model's four equation operations.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "frame/templates.h"
#include "protocol/contract.h"
#include "zelvox/zelvox.h"

namespace expr {

// ---------------------------------------------------------------------------
// What stops an equation operation: an element that the host does not have
// (its array's set lacks the index or has no range), or an index parameter
// outside the elements of the arrays it subscripts. The first one is kept.
struct Failure {
  enum Kind : unsigned char { None, NoElement, IndexOutside };
  Kind kind = None;
  const char* name = nullptr;  // the array, or the index parameter
  int indices = 0;             // NoElement: the array's number of indices
  int index[2] = {0, 0};       // NoElement: the element asked for
  int value = 0;               // IndexOutside: the parameter's value
  int first = 0;               // IndexOutside: the elements it may select
  int last = 0;
  explicit operator bool() const { return kind != None; }
};

// Where a walk stands: the enclosing loops, and where it notes what stops it.
//
// How an index reads a loop's value or an index parameter's: the walks that
// register the equations read them from the host at every operand that uses
// them (SetUpEquations with the iterator's v and the parameter's v, JacPattern
// with fv, the parameter's through its operator*); the evaluating walks read a
// loop's value once per pass, into `loop`, and a parameter's with fv at each
// operand.
struct Scope {
  static constexpr int kLoops = 4;
  enum class Reads : unsigned char { PassValue, Fv, V };
  int loop[kLoops] = {0, 0, 0, 0};
  const QX_IntegerSetIter* iterator[kLoops] = {nullptr, nullptr, nullptr, nullptr};
  Reads reads = Reads::PassValue;
  Failure* failure = nullptr;

  // The current value of loop `level`.
  int loopValue(int level) const {
    switch (reads) {
      case Reads::Fv: return iterator[level]->fv();
      case Reads::V: return iterator[level]->v();
      case Reads::PassValue: break;
    }
    return loop[level];
  }
  // The current value of an integer parameter, through its operator*.
  int parameterValue(QX_INTEGERPARAMETER& parameter) const {
    return reads == Reads::V ? (*parameter).v() : (*parameter).fv();
  }

  // True once something stopped the walk.
  bool stopped() const { return failure && *failure; }

  // An element lookup found nothing: the first such is kept.
  void noElement(const char* array, int indices, int i, int j) const {
    if (!failure || *failure) return;
    failure->kind = Failure::NoElement;
    failure->name = array;
    failure->indices = indices;
    failure->index[0] = i;
    failure->index[1] = j;
  }
  // An index parameter read a value outside the elements it may select: the
  // first such is kept.
  void indexOutside(const char* parameter, int value, int first, int last) const {
    if (!failure || *failure) return;
    failure->kind = Failure::IndexOutside;
    failure->name = parameter;
    failure->value = value;
    failure->first = first;
    failure->last = last;
  }
};

// An index: a literal, a loop's value plus an offset, or an integer
// parameter's value read when the walk reaches it. `resolve` gives the index
// at the walk's place; `admits` says whether the element may be looked up
// with it (only a parameter's value can fall outside its array).
struct Fixed {
  int k;
  template <class Model>
  int resolve(Model&, const Scope&) const { return k; }
  template <class Model>
  static constexpr bool admits(Model&, const Scope&, int) { return true; }
};

template <int Level>
struct LoopIndex {
  int offset = 0;
  template <class Model>
  int resolve(Model&, const Scope& scope) const { return scope.loopValue(Level) + offset; }
  template <class Model>
  static constexpr bool admits(Model&, const Scope&, int) { return true; }
};
template <int Level>
constexpr LoopIndex<Level> operator-(LoopIndex<Level> index, int k) { return {index.offset - k}; }
template <int Level>
constexpr LoopIndex<Level> operator+(LoopIndex<Level> index, int k) { return {index.offset + k}; }

// The loop values of the enclosing loops, outermost first.
inline constexpr LoopIndex<0> i{};
inline constexpr LoopIndex<1> j{};

// A test of a loop value, made while walking (see choose below).
template <int Level>
struct LoopValueIs {
  static constexpr int kLevel = Level;
  int offset;
  int value;
  bool holds(const Scope& scope) const { return scope.loopValue(Level) + offset == value; }
};
template <int Level>
constexpr LoopValueIs<Level> operator==(LoopIndex<Level> index, int value) { return {index.offset, value}; }

// An index read from an integer parameter at each occurrence. First..Last are
// the elements of the arrays it subscripts: the value each occurrence reads is
// checked against them before its element is looked up, and a value outside
// stops the operation there (Failure::IndexOutside) with no lookup made.
template <auto Parameter, int First, int Last>
struct ParamIndex {
  static_assert(First <= Last, "an index parameter's elements form a range that is not empty");
  template <class Model>
  int resolve(Model& model, const Scope& scope) const { return scope.parameterValue(model.*Parameter); }
  template <class Model>
  static bool admits(Model& model, const Scope& scope, int value) {
    if (value >= First && value <= Last) return true;
    outside(model, scope, value);
    return false;
  }
  template <class Model>
  [[gnu::cold, gnu::noinline]] static void outside(Model& model, const Scope& scope, int value) {
    scope.indexOutside((model.*Parameter).Name(), value, First, Last);
  }
};

template <class T>
constexpr auto asIndex(T index) {
  if constexpr (std::is_integral_v<T>) return Fixed{static_cast<int>(index)};
  else return index;
}

// ---------------------------------------------------------------------------
// Nodes of a tree. Every node derives from Node.
struct Node {};
template <class T>
concept Tree = std::is_base_of_v<Node, T>;

struct RealConst : Node {
  double value;
};
struct IntConst : Node {
  int value;
};

// A scalar real variable of the model, reached through the member's
// operator*. Every variable node gives its variable, or null when the host
// has none; noteMissing then notes the occurrence in the scope (off the
// walks' usual path).
//
// `evaluated` gives the same variable to the walks that evaluate the
// equations: an element straight from its array's Find, which the frame's
// forwarders reach too.
template <auto Member>
struct Scalar : Node {
  template <class Model>
  QX_REALVARIABLE* variable(Model& model, const Scope&) const { return &*(model.*Member); }
  template <class Model>
  QX_REALVARIABLE* evaluated(Model& model, const Scope& scope) const { return variable(model, scope); }
  template <class Model>
  void noteMissing(Model&, const Scope&) const {}
};

// An element of a one-index array. An index that its array may not have
// gives no element, the lookup not made (the index noted why).
template <auto Member, class Index>
struct Element : Node {
  Index index;
  template <class Model>
  QX_REALVARIABLE* variable(Model& model, const Scope& scope) const {
    if constexpr (protocol::frameLookups<Model>()) {
      const int k = index.resolve(model, scope);
      if (!index.admits(model, scope, k)) return nullptr;
      return static_cast<QX_REALVARIABLE*>(FindElement(AsArrayBase(model.*Member), k));
    } else {
      return evaluated(model, scope);
    }
  }
  template <class Model>
  QX_REALVARIABLE* evaluated(Model& model, const Scope& scope) const {
    const int k = index.resolve(model, scope);
    if (!index.admits(model, scope, k)) return nullptr;
    return static_cast<QX_REALVARIABLE*>((model.*Member).Find(k));
  }
  // Once the walk has stopped, nothing more is noted (nor read again).
  template <class Model>
  [[gnu::cold, gnu::noinline]] void noteMissing(Model& model, const Scope& scope) const {
    if (scope.stopped()) return;
    scope.noElement((model.*Member).Name(), 1, index.resolve(model, scope), 0);
  }
};

// An element of a two-index array.
template <auto Member, class Row, class Column>
struct Element2 : Node {
  Row row;
  Column column;
  template <class Model>
  QX_REALVARIABLE* variable(Model& model, const Scope& scope) const {
    if constexpr (protocol::frameLookups<Model>()) {
      QX_BASE_II* base = AsArrayBase(model.*Member);
      const int r = row.resolve(model, scope);
      const int c = column.resolve(model, scope);
      if (!row.admits(model, scope, r) || !column.admits(model, scope, c)) return nullptr;
      return static_cast<QX_REALVARIABLE*>(FindElement2(base, r, c));
    } else {
      return evaluated(model, scope);
    }
  }
  template <class Model>
  QX_REALVARIABLE* evaluated(Model& model, const Scope& scope) const {
    const int r = row.resolve(model, scope);
    const int c = column.resolve(model, scope);
    if (!row.admits(model, scope, r) || !column.admits(model, scope, c)) return nullptr;
    return static_cast<QX_REALVARIABLE*>((model.*Member).Find(r, c));
  }
  template <class Model>
  [[gnu::cold, gnu::noinline]] void noteMissing(Model& model, const Scope& scope) const {
    if (scope.stopped()) return;
    const int r = row.resolve(model, scope);
    scope.noElement((model.*Member).Name(), 2, r, column.resolve(model, scope));
  }
};

template <EOp Op, class A>
struct Unary : Node {
  static_assert(zelvox::operations::operands(Op) == 1, "an operation of one operand");
  A a;
};

template <EOp Op, class A, class B>
struct Binary : Node {
  static_assert(zelvox::operations::operands(Op) == 2, "an operation of two operands");
  A a;
  B b;
};

// True when a tree holds a comparison or a logical operation: such a tree is
// a condition, never an equation (its operands have no derivative entries).
template <class T>
struct HasCondition : std::false_type {};
template <EOp Op, class A>
struct HasCondition<Unary<Op, A>>
    : std::bool_constant<zelvox::operations::isCondition(Op) || HasCondition<A>::value> {};
template <EOp Op, class A, class B>
struct HasCondition<Binary<Op, A, B>>
    : std::bool_constant<zelvox::operations::isCondition(Op) || HasCondition<A>::value ||
                         HasCondition<B>::value> {};

template <class T>
struct IsScalar : std::false_type {};
template <auto M>
struct IsScalar<Scalar<M>> : std::true_type {};

template <class T>
struct IsVariable : std::false_type {};
template <auto M>
struct IsVariable<Scalar<M>> : std::true_type {};
template <auto M, class I>
struct IsVariable<Element<M, I>> : std::true_type {};
template <auto M, class R, class C>
struct IsVariable<Element2<M, R, C>> : std::true_type {};

// Handles through which a model's equations name its members.
template <auto Member>
struct Array {
  template <class Index>
  constexpr auto operator[](Index index) const {
    return Element<Member, decltype(asIndex(index))>{{}, asIndex(index)};
  }
};

template <auto Member>
struct Array2 {
  template <class Row, class Column>
  constexpr auto operator()(Row row, Column column) const {
    return Element2<Member, decltype(asIndex(row)), decltype(asIndex(column))>{{}, asIndex(row), asIndex(column)};
  }
};

// ---------------------------------------------------------------------------
// Building trees: a double is a real term, an int an integer term.
template <class T>
constexpr auto term(T value) {
  if constexpr (Tree<T>) return value;
  else if constexpr (std::is_same_v<T, double>) return RealConst{{}, value};
  else if constexpr (std::is_same_v<T, int>) return IntConst{{}, value};
  else static_assert(sizeof(T) == 0, "a term is a node, a double or an int");
}

template <class A, class B>
concept Operands = (Tree<A> || Tree<B>) && (Tree<A> || std::is_arithmetic_v<A>) &&
                   (Tree<B> || std::is_arithmetic_v<B>);

template <EOp Op, class A, class B>
constexpr auto binary(A a, B b) {
  return Binary<Op, decltype(term(a)), decltype(term(b))>{{}, term(a), term(b)};
}
template <EOp Op, class A>
constexpr auto unary(A a) {
  return Unary<Op, decltype(term(a))>{{}, term(a)};
}

template <class A, class B> requires Operands<A, B>
constexpr auto operator+(A a, B b) { return binary<EOp_Add>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator-(A a, B b) { return binary<EOp_Subtract>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator*(A a, B b) { return binary<EOp_Multiply>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator/(A a, B b) { return binary<EOp_Divide>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator>(A a, B b) { return binary<EOp_Greater>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator<(A a, B b) { return binary<EOp_Less>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator<=(A a, B b) { return binary<EOp_LessEqual>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator>=(A a, B b) { return binary<EOp_GreaterEqual>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator&&(A a, B b) { return binary<EOp_And>(a, b); }
template <class A, class B> requires Operands<A, B>
constexpr auto operator||(A a, B b) { return binary<EOp_Or>(a, b); }

template <class A, class B>
constexpr auto power(A a, B b) { return binary<EOp_Power>(a, b); }
template <class A, class B>
constexpr auto max(A a, B b) { return binary<EOp_Max>(a, b); }
template <class A, class B>
constexpr auto min(A a, B b) { return binary<EOp_Min>(a, b); }
template <class A>
constexpr auto ident(A a) { return unary<EOp_Identity>(a); }
template <class A>
constexpr auto sqrt(A a) { return unary<EOp_Sqrt>(a); }
template <class A>
constexpr auto exp(A a) { return unary<EOp_Exp>(a); }
template <class A>
constexpr auto log(A a) { return unary<EOp_Log>(a); }
template <class A>
constexpr auto log10(A a) { return unary<EOp_Log10>(a); }
template <class A>
constexpr auto abs(A a) { return unary<EOp_Abs>(a); }
template <class A>
constexpr auto square(A a) { return unary<EOp_Square>(a); }

// Chains of three or more terms nest in pairs to the right:
// chain(t1, t2, t3) = (t1 op t2) op t3; chain(t1, ..., tn) = (t1 op t2) op chain(t3, ..., tn).
template <EOp Op, class T1, class T2>
constexpr auto chain(T1 t1, T2 t2) {
  return binary<Op>(t1, t2);
}
template <EOp Op, class T1, class T2, class T3>
constexpr auto chain(T1 t1, T2 t2, T3 t3) {
  return binary<Op>(binary<Op>(t1, t2), t3);
}
template <EOp Op, class T1, class T2, class T3, class T4, class... Rest>
constexpr auto chain(T1 t1, T2 t2, T3 t3, T4 t4, Rest... rest) {
  return binary<Op>(binary<Op>(t1, t2), chain<Op>(t3, t4, rest...));
}
template <class... T>
constexpr auto sum(T... terms) { return chain<EOp_Add>(terms...); }
template <class... T>
constexpr auto product(T... terms) { return chain<EOp_Multiply>(terms...); }

// ---------------------------------------------------------------------------
// Statements.

// One equation: its tree is the residual.
template <class T>
struct Equation {
  static_assert(!HasCondition<T>::value, "an equation holds no comparison or logical operation");
  T tree;
};
template <class T>
constexpr auto eq(T tree) { return Equation<decltype(term(tree))>{term(tree)}; }

// Several statements in a row (a branch or a loop body).
template <class... S>
struct Sequence {
  std::tuple<S...> items;
};
template <class... S>
constexpr auto seq(S... statements) { return Sequence<S...>{{statements...}}; }

// if Cond then Then else Else. Number 0: numbered after the condition before
// it (in list order, an outer condition before those nested in its branches);
// otherwise the number given.
template <int Number, class Cond, class Then, class Else>
struct Conditional {
  Cond cond;
  Then then_;
  Else else_;
};
template <class C, class T, class E>
constexpr auto when(C cond, T then_, E else_) {
  return Conditional<0, decltype(term(cond)), T, E>{term(cond), then_, else_};
}
template <int Number, class C, class T, class E>
constexpr auto when(C cond, T then_, E else_) {
  return Conditional<Number, decltype(term(cond)), T, E>{term(cond), then_, else_};
}

// A choice made on a loop value while walking, such as the first pass of a
// loop against the others: every walk takes the same branch, and nothing of
// the host's is emitted for it (no condition, no branch mark). The names of
// both branches are positions in the list like any others.
template <class Test, class Then, class Else>
struct Choice {
  Test test;
  Then then_;
  Else else_;
};
template <int Level, class T, class E>
constexpr auto choose(LoopValueIs<Level> test, T then_, E else_) {
  return Choice<LoopValueIs<Level>, T, E>{test, then_, else_};
}

// A loop over the literal range First to Last; Level says which loop value
// (i, j, ...) its body reads.
template <int First, int Last, int Level, class Body>
struct Loop {
  static_assert(First <= Last, "a loop runs over a range that is not empty");
  static_assert(Level >= 0 && Level < Scope::kLoops, "a loop value the scope holds");
  Body body;
};
template <int First, int Last, int Level = 0, class Body>
constexpr auto loop(Body body) { return Loop<First, Last, Level, Body>{body}; }

// The whole list: one top-level statement per equation group. Each
// statement is held by its position, so that a walk can reach statement I
// through a type that names only I and the statement's own type.
template <std::size_t I, class T>
struct Leaf {
  T item;
};
template <class Positions, class... S>
struct Items;
template <std::size_t... I, class... S>
struct Items<std::index_sequence<I...>, S...> : Leaf<I, S>... {};

template <std::size_t I, class T>
constexpr const T& at(const Leaf<I, T>& leaf) { return leaf.item; }

template <class... S>
struct List {
  Items<std::index_sequence_for<S...>, S...> items;
  static constexpr int kGroups = sizeof...(S);
};
template <class... S, std::size_t... I>
constexpr auto makeList(std::index_sequence<I...>, S... statements) {
  return List<S...>{{Leaf<I, S>{statements}...}};
}
template <class... S>
constexpr auto list(S... statements) { return makeList(std::index_sequence_for<S...>{}, statements...); }

// ---------------------------------------------------------------------------
// Names: the numbers of the equations and conditions, positions in the list
// whatever a walk repeats or skips. The rule, in list order: an equation takes
// the next equation number; a conditional takes the number it is given, or
// otherwise the one after the last condition, before the statements of its
// branches; a choice numbers its first branch, then its second; a loop
// numbers its body once. This is the one place that applies it: the
// registering programs, the family table and its checks read the numbers
// from here.

// The numbers used so far: equations, and the number of the last condition.
struct NameState {
  int equations = 0;
  int conditions = 0;
};

// Numbering<T>::visit(names, on) numbers the statements of T on from `names`,
// calls on.equation(number) and on.condition(number) in list order, and
// leaves `names` after T.
template <class T>
struct Numbering;

template <class T>
struct Numbering<Equation<T>> {
  template <class On>
  static constexpr void visit(NameState& names, On& on) { on.equation(++names.equations); }
};
template <class... S>
struct Numbering<Sequence<S...>> {
  template <class On>
  static constexpr void visit(NameState& names, On& on) { (Numbering<S>::visit(names, on), ...); }
};
template <int N, class C, class T, class E>
struct Numbering<Conditional<N, C, T, E>> {
  template <class On>
  static constexpr void visit(NameState& names, On& on) {
    names.conditions = N != 0 ? N : names.conditions + 1;
    on.condition(names.conditions);
    Numbering<T>::visit(names, on);
    Numbering<E>::visit(names, on);
  }
};
template <class Test, class T, class E>
struct Numbering<Choice<Test, T, E>> {
  template <class On>
  static constexpr void visit(NameState& names, On& on) {
    Numbering<T>::visit(names, on);
    Numbering<E>::visit(names, on);
  }
};
template <int F, int L, int V, class B>
struct Numbering<Loop<F, L, V, B>> : Numbering<B> {};
template <class... S>
struct Numbering<List<S...>> {
  template <class On>
  static constexpr void visit(NameState& names, On& on) { (Numbering<S>::visit(names, on), ...); }
};

// What a numbering reports to nobody.
struct NoNames {
  constexpr void equation(int) {}
  constexpr void condition(int) {}
};

// The names used after T, numbered on from `names`.
template <class T>
constexpr NameState namesAfter(NameState names) {
  NoNames none;
  Numbering<T>::visit(names, none);
  return names;
}

// The condition numbers of a list, in list order, and the check that each is
// used once and lies in a given range (a family's range of names).
struct ConditionNumbers {
  static constexpr int kCapacity = 256;
  int numbers[kCapacity]{};
  int count = 0;
  bool overflow = false;
  constexpr void equation(int) {}
  constexpr void condition(int number) {
    if (count == kCapacity) overflow = true;
    else numbers[count++] = number;
  }
};

// True when every condition of T, numbered on from `last`, is used once and
// lies in first..limit.
template <class T>
constexpr bool conditionsWithin(int last, int first, int limit) {
  ConditionNumbers c;
  NameState names{0, last};
  Numbering<T>::visit(names, c);
  if (c.overflow) return false;
  for (int k = 0; k < c.count; ++k) {
    if (c.numbers[k] < first || c.numbers[k] > limit) return false;
    for (int m = 0; m < k; ++m)
      if (c.numbers[m] == c.numbers[k]) return false;
  }
  return true;
}

// Range text of a literal loop: first, a double quote, a colon, last, a double quote.
template <int First, int Last>
struct RangeText {
  static constexpr auto make() {
    struct Text {
      char chars[32]{};
    } text{};
    int at = 0;
    auto put = [&](int n) {
      char digits[12]{};
      int count = 0;
      bool negative = n < 0;
      unsigned int u = negative ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
      do {
        digits[count++] = static_cast<char>('0' + u % 10);
        u /= 10;
      } while (u);
      if (negative) text.chars[at++] = '-';
      while (count) text.chars[at++] = digits[--count];
    };
    put(First);
    text.chars[at++] = '"';
    text.chars[at++] = ':';
    put(Last);
    text.chars[at++] = '"';
    return text;
  }
  static constexpr auto kText = make();
  static constexpr const char* value = kText.chars;
};

// Static names "QX_Eqn1", "QX_If1" and so on.
template <int Capacity>
struct Names {
  char text[Capacity + 1][16]{};
  constexpr explicit Names(const char* prefix) {
    for (int k = 1; k <= Capacity; ++k) {
      int at = 0;
      for (const char* c = prefix; *c; ++c) text[k][at++] = *c;
      char digits[8]{};
      int count = 0;
      for (int n = k; n; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
      while (count) text[k][at++] = digits[--count];
    }
  }
};
inline constexpr int kEquationNameCount = 1024;
inline constexpr int kConditionNameCount = 256;
inline constexpr Names<kEquationNameCount> kEquationNames("QX_Eqn");
inline constexpr Names<kConditionNameCount> kConditionNames("QX_If");
inline const char* equationName(int k) { return kEquationNames.text[k]; }
inline const char* conditionName(int n) { return kConditionNames.text[n]; }

}  // namespace expr
