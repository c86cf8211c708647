// The four walks of a model's equation list: SetUpEquations (groups, rows,
// nonzeros, branch marks), JacPattern (names, groups, prefix trees,
// conditions), Residuals (values) and Jacobian (one derivative per variable
// occurrence). They visit the same statements in the same order, so row r,
// its nonzeros, its tree and its residual and derivative entries agree.
//
// Each top-level statement (one equation group) gets its own entry points,
// instantiated for that statement alone; protocol/families.h strings them
// into families and the families into the model's four operations. The two
// registering walks run the statement's program (protocol/program.h); the
// two evaluating walks below are compiled from the statement itself.
#pragma once

#include <cmath>
#include <tuple>
#include <type_traits>
#include <utility>

#include "protocol/equations.h"
#include "protocol/program.h"
#include "protocol/ranges.h"
#include "quorra/quorra.h"

namespace protocol {

using expr::Scope;

// ---------------------------------------------------------------------------
// Trees.
namespace tree {

template <class T>
struct HasVariables : std::false_type {};
template <auto M>
struct HasVariables<expr::Scalar<M>> : std::true_type {};
template <auto M, class I>
struct HasVariables<expr::Element<M, I>> : std::true_type {};
template <auto M, class R, class C>
struct HasVariables<expr::Element2<M, R, C>> : std::true_type {};
template <EOp Op, class A>
struct HasVariables<expr::Unary<Op, A>> : HasVariables<A> {};
template <EOp Op, class A, class B>
struct HasVariables<expr::Binary<Op, A, B>>
    : std::bool_constant<HasVariables<A>::value || HasVariables<B>::value> {};

// Each walk of a node may reach a node of any kind: all are declared first.
template <EOp Op, class A, class Model>
double value(const expr::Unary<Op, A>& n, Model& model, const Scope& scope);
template <EOp Op, class A, class B, class Model>
double value(const expr::Binary<Op, A, B>& n, Model& model, const Scope& scope);
template <EOp Op, class A, class Model, class Report>
void derive(const expr::Unary<Op, A>& n, Model& model, const Scope& scope, double outer, double*& out,
            Report& report);
template <EOp Op, class A, class B, class Model, class Report>
void derive(const expr::Binary<Op, A, B>& n, Model& model, const Scope& scope, double outer, double*& out,
            Report& report);

template <class Model>
double value(const expr::RealConst& n, Model&, const Scope&) { return n.value; }
template <class Model>
double value(const expr::IntConst& n, Model&, const Scope&) { return n.value; }

// A variable's current value; an element that does not exist reads NaN and
// is noted in the scope.
template <class V, class Model>
[[gnu::cold, gnu::noinline]] double missingValue(const V& n, Model& model, const Scope& scope) {
  n.noteMissing(model, scope);
  return std::nan("");
}
template <class V, class Model> requires expr::IsVariable<V>::value
double value(const V& n, Model& model, const Scope& scope) {
  const QX_REALVARIABLE* variable = n.evaluated(model, scope);
  return variable ? variable->fv() : missingValue(n, model, scope);
}

template <EOp Op, class A, class Model>
double value(const expr::Unary<Op, A>& n, Model& model, const Scope& scope) {
  return zelvox::operations::value<Op>(value(n.a, model, scope), 0.0);
}

template <EOp Op, class A, class B, class Model>
double value(const expr::Binary<Op, A, B>& n, Model& model, const Scope& scope) {
  const double a = value(n.a, model, scope);
  if constexpr (Op == EOp_And) {
    if (a == 0.0) return 0.0;  // the second operand only when the first holds
  } else if constexpr (Op == EOp_Or) {
    if (a != 0.0) return 1.0;
  }
  const double b = value(n.b, model, scope);
  return zelvox::operations::value<Op>(a, b);
}

// Derivative entries in prefix order: each node passes an outer factor to
// its operands; an occurrence stores the factor that reaches it.
template <class Model, class Report>
void derive(const expr::RealConst&, Model&, const Scope&, double, double*&, Report&) {}
template <class Model, class Report>
void derive(const expr::IntConst&, Model&, const Scope&, double, double*&, Report&) {}

// A scalar is always there; an element is looked up to know that it is.
template <class V, class Model, class Report> requires expr::IsVariable<V>::value
void derive(const V& n, Model& model, const Scope& scope, double outer, double*& out, Report&) {
  if constexpr (expr::IsScalar<V>::value) *out++ = outer;
  else if (n.evaluated(model, scope)) *out++ = outer;
  else n.noteMissing(model, scope);
}

// The factors of an operation's operands. A model that takes the frame's
// Square and Sign (protocol/contract.h) computes the square in a quotient's
// factor and the factor of abs with them; the values are the same.
template <class Model, EOp Op, class Report>
double factorA(double a, double b, double outer, Report& report) {
  if constexpr (Op == EOp_Abs && frameMath<Model>()) return Sign(a) * outer;
  else return zelvox::operations::factorA<Op>(a, b, outer, report);
}
template <class Model, EOp Op, class Report>
double factorB(double a, double b, double outer, Report& report) {
  if constexpr (Op == EOp_Divide && frameMath<Model>()) return (-(a / Square(b))) * outer;
  else return zelvox::operations::factorB<Op>(a, b, outer, report);
}

template <EOp Op, class A, class Model, class Report>
void derive(const expr::Unary<Op, A>& n, Model& model, const Scope& scope, double outer, double*& out,
            Report& report) {
  if constexpr (HasVariables<A>::value) {
    const double a = zelvox::operations::passesThrough(Op) ? 0.0 : value(n.a, model, scope);
    derive(n.a, model, scope, factorA<Model, Op>(a, 0.0, outer, report), out, report);
  }
}

template <EOp Op, class A, class B, class Model, class Report>
void derive(const expr::Binary<Op, A, B>& n, Model& model, const Scope& scope, double outer, double*& out,
            Report& report) {
  static_assert(!zelvox::operations::isCondition(Op), "conditions have no entries");
  if constexpr (zelvox::operations::passesThrough(Op)) {
    derive(n.a, model, scope, factorA<Model, Op>(0.0, 0.0, outer, report), out, report);
    derive(n.b, model, scope, factorB<Model, Op>(0.0, 0.0, outer, report), out, report);
  } else {
    const double a = value(n.a, model, scope);
    const double b = value(n.b, model, scope);
    if constexpr (HasVariables<A>::value)
      derive(n.a, model, scope, factorA<Model, Op>(a, b, outer, report), out, report);
    if constexpr (HasVariables<B>::value)
      derive(n.b, model, scope, factorB<Model, Op>(a, b, outer, report), out, report);
  }
}

}  // namespace tree

// ---------------------------------------------------------------------------
// Statements. Each walk handles the four statement kinds; loops are walked
// alike by all of them.
template <class Walk, int First, int Last, int Level, class Body>
void walkLoop(Walk& walk, const expr::Loop<First, Last, Level, Body>& loop, Scope scope) {
  QX_IntegerSetIter iterator = iterate(expr::RangeText<First, Last>::value);
  while (iterator.Next()) {
    scope.loop[Level] = iterator.fv();
    walk.statement(loop.body, scope);
  }
}

// What every walk does alike: a sequence statement by statement, a loop pass
// by pass, a choice by its branch; each walk adds its own handling of
// equations and conditions.
template <class Walk>
struct StatementWalk {
  template <class... S>
  void statement(const expr::Sequence<S...>& s, const Scope& scope) {
    std::apply([&](const auto&... item) { (walk().statement(item, scope), ...); }, s.items);
  }
  template <int F, int L, int V, class B>
  void statement(const expr::Loop<F, L, V, B>& s, const Scope& scope) {
    walkLoop(walk(), s, scope);
  }
  template <class Test, class T, class E>
  void statement(const expr::Choice<Test, T, E>& s, const Scope& scope) {
    if (s.test.holds(scope)) walk().statement(s.then_, scope);
    else walk().statement(s.else_, scope);
  }
  Walk& walk() { return static_cast<Walk&>(*this); }
};

// Residuals: one value per row, the active branch chosen by its condition.
template <class Model>
struct ResidualWalk : StatementWalk<ResidualWalk<Model>> {
  using StatementWalk<ResidualWalk<Model>>::statement;
  Model& model;
  double* buffer;
  int position;

  template <class T>
  void statement(const expr::Equation<T>& s, const Scope& scope) {
    buffer[position++] = tree::value(s.tree, model, scope);
  }
  template <int N, class C, class T, class E>
  void statement(const expr::Conditional<N, C, T, E>& s, const Scope& scope) {
    if (tree::value(s.cond, model, scope) != 0.0) statement(s.then_, scope);
    else statement(s.else_, scope);
  }
};

// Jacobian: the entries of the active branches in pattern order; after each
// branch, active or not, the host moves the position to where the pattern goes on.
//
// A condition is evaluated where its branches are active; in a model that
// evaluates the conditions of a then-branch up front (kThenConditionsFirst),
// also where the statement that holds the then-branch is, whichever way its
// own condition goes: so the conditions of a loop pass whose first statement
// nests one in its then-branch are all evaluated at the start of the pass.
template <class Model, class Report>
struct DerivativeWalk : StatementWalk<DerivativeWalk<Model, Report>> {
  using StatementWalk<DerivativeWalk<Model, Report>>::statement;
  Model& model;
  double* buffer;
  int position;
  Report& report;
  bool active = true;      // the branch being walked writes its entries
  bool evaluating = true;  // the conditions met in it are evaluated

  template <class T>
  void statement(const expr::Equation<T>& s, const Scope& scope) {
    if (!active) return;
    double* out = buffer + position;
    tree::derive(s.tree, model, scope, 1.0, out, report);
    position = static_cast<int>(out - buffer);
  }
  template <int N, class C, class T, class E>
  void statement(const expr::Conditional<N, C, T, E>& s, const Scope& scope) {
    const bool reached = active;
    const bool evaluated = thenConditionsFirst<Model>() ? evaluating : reached;
    const bool condition = evaluated && tree::value(s.cond, model, scope) != 0.0;
    active = reached && condition;
    evaluating = thenConditionsFirst<Model>() ? evaluated : active;
    statement(s.then_, scope);
    model.SetConditionalNZCount(buffer, position);
    active = reached && !condition;
    evaluating = active;
    statement(s.else_, scope);
    model.SetConditionalNZCount(buffer, position);
    active = reached;
    evaluating = evaluated;
  }
};

// ---------------------------------------------------------------------------
// The entry points of one top-level statement: statement I of the list L,
// with the names used before it. Each walks the statement alone and notes in
// `failure` what stopped it, if anything did.
template <class Model, const auto& L, std::size_t I, NameState Names>
struct StatementEntry {
  static const auto& statement() { return expr::at<I>(L.items); }
  static Scope scopeFor(expr::Failure& failure, Scope::Reads reads) {
    Scope scope;
    scope.failure = &failure;
    scope.reads = reads;
    return scope;
  }

  // Rows and nonzeros of the statement in group `group`; returns the counter after it.
  // Registering runs the statement's program; evaluating is compiled.
  static constexpr auto kProgram = program::build<Model>(expr::at<I>(L.items), Names);

  static int setUp(Model& model, int group, int counter, expr::Failure& failure) {
    program::Structure<Model> run{model, kProgram.steps.data(), kProgram.tokens.data(), group, counter};
    run.run(0, kProgram.stepCount, scopeFor(failure, Scope::Reads::V));
    return run.counter;
  }
  static int pattern(Model& model, QX_ModelExtensions& expressions, long long*& p, long long*& q, int group,
                     int counter, expr::Failure& failure) {
    program::Pattern<Model> run{model, expressions, p, q, kProgram.steps.data(), kProgram.tokens.data(),
                                group, counter};
    run.run(0, kProgram.stepCount, scopeFor(failure, Scope::Reads::Fv), 0);
    return run.counter;
  }
  static int residuals(Model& model, double* buffer, int position, expr::Failure& failure) {
    ResidualWalk<Model> walk{{}, model, buffer, position};
    walk.statement(statement(), scopeFor(failure, Scope::Reads::PassValue));
    return walk.position;
  }
  template <class Report>
  static int jacobian(Model& model, double* buffer, int position, expr::Failure& failure) {
    Report report{model};
    DerivativeWalk<Model, Report> walk{{}, model, buffer, position, report};
    walk.statement(statement(), scopeFor(failure, Scope::Reads::PassValue));
    return walk.position;
  }
};

}  // namespace protocol
