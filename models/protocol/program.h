// A top-level statement flattened, at compile time, into a program: its
// statements as steps in list order and its trees as tokens in prefix order,
// each variable occurrence with the lookup of its own kind. SetUpEquations
// and JacPattern run the program; only Residuals and Jacobian, which a host
// calls again and again, are compiled statement by statement. So the code
// that a family instantiates for registering its equations is a table, not
// functions, and a long family compiles in a fraction of the time.
#pragma once

#include <array>
#include <cstddef>

#include "protocol/equations.h"
#include "protocol/ranges.h"
#include "quorra/quorra.h"

namespace protocol {

using expr::NameState;

namespace program {

using expr::Scope;

// The variable that a variable node of type V names at the current loop
// values; null, noted in the scope, when the host has no such element.
template <class Model, class V>
QX_REALVARIABLE* lookup(Model& model, const void* node, const Scope& scope) {
  const V& n = *static_cast<const V*>(node);
  QX_REALVARIABLE* variable = n.variable(model, scope);
  if (!variable) n.noteMissing(model, scope);
  return variable;
}

template <class Model>
struct Token {
  enum Kind : unsigned char { Op, Real, Integer, Variable };
  Kind kind = Op;
  int code = 0;
  double real = 0.0;
  int integer = 0;
  QX_REALVARIABLE* (*find)(Model&, const void*, const Scope&) = nullptr;
  const void* node = nullptr;
};

struct Step {
  enum Kind : unsigned char { Equation, Condition, Loop, Choice };
  Kind kind = Equation;
  int name = 0;         // Equation: its equation number; Condition: its condition number
  int tokenStart = 0;   // Equation, Condition: its tree's first token
  int tokens = 0;       // and its number of tokens
  int thenSteps = 0;    // Condition, Choice: steps of the first branch; Loop: of the body
  int elseSteps = 0;    // Condition, Choice: steps of the second branch
  const char* range = nullptr;  // Loop: its range text
  int level = 0;        // Loop: the loop value it sets; Choice: the loop value it tests
  int offset = 0;       // Choice: loop value + offset == value takes the first branch
  int value = 0;
};

// Sizes of a statement's program: steps and tokens.
template <class T>
struct Size;
template <class T>
  requires std::is_base_of_v<expr::Node, T>
struct Size<T> {
  static constexpr int steps = 0;
  static constexpr int tokens = 1;
};
template <EOp Op, class A>
struct Size<expr::Unary<Op, A>> {
  static constexpr int steps = 0;
  static constexpr int tokens = 1 + Size<A>::tokens;
};
template <EOp Op, class A, class B>
struct Size<expr::Binary<Op, A, B>> {
  static constexpr int steps = 0;
  static constexpr int tokens = 1 + Size<A>::tokens + Size<B>::tokens;
};
template <class T>
struct Size<expr::Equation<T>> {
  static constexpr int steps = 1;
  static constexpr int tokens = Size<T>::tokens;
};
template <class... S>
struct Size<expr::Sequence<S...>> {
  static constexpr int steps = (0 + ... + Size<S>::steps);
  static constexpr int tokens = (0 + ... + Size<S>::tokens);
};
template <int N, class C, class T, class E>
struct Size<expr::Conditional<N, C, T, E>> {
  static constexpr int steps = 1 + Size<T>::steps + Size<E>::steps;
  static constexpr int tokens = Size<C>::tokens + Size<T>::tokens + Size<E>::tokens;
};
template <int F, int L, int V, class B>
struct Size<expr::Loop<F, L, V, B>> {
  static constexpr int steps = 1 + Size<B>::steps;
  static constexpr int tokens = Size<B>::tokens;
};
template <class Test, class T, class E>
struct Size<expr::Choice<Test, T, E>> {
  static constexpr int steps = 1 + Size<T>::steps + Size<E>::steps;
  static constexpr int tokens = Size<T>::tokens + Size<E>::tokens;
};

template <class Model, int Steps, int Tokens>
struct Program {
  std::array<Step, Steps == 0 ? 1 : Steps> steps{};
  std::array<Token<Model>, Tokens == 0 ? 1 : Tokens> tokens{};
  int stepCount = 0;
  int tokenCount = 0;
};

// Trees, in prefix order.
template <class Model, class P>
constexpr void tree(P& p, const expr::RealConst& n) {
  Token<Model>& t = p.tokens[static_cast<std::size_t>(p.tokenCount++)];
  t.kind = Token<Model>::Real;
  t.real = n.value;
}
template <class Model, class P>
constexpr void tree(P& p, const expr::IntConst& n) {
  Token<Model>& t = p.tokens[static_cast<std::size_t>(p.tokenCount++)];
  t.kind = Token<Model>::Integer;
  t.integer = n.value;
}
template <class Model, class P, class V>
  requires expr::IsVariable<V>::value
constexpr void tree(P& p, const V& n) {
  Token<Model>& t = p.tokens[static_cast<std::size_t>(p.tokenCount++)];
  t.kind = Token<Model>::Variable;
  t.find = &lookup<Model, V>;
  t.node = &n;
}
template <class Model, class P, EOp Op, class A>
constexpr void tree(P& p, const expr::Unary<Op, A>& n);
template <class Model, class P, EOp Op, class A, class B>
constexpr void tree(P& p, const expr::Binary<Op, A, B>& n);
template <class Model, class P, EOp Op, class A>
constexpr void tree(P& p, const expr::Unary<Op, A>& n) {
  Token<Model>& t = p.tokens[static_cast<std::size_t>(p.tokenCount++)];
  t.kind = Token<Model>::Op;
  t.code = Op;
  tree<Model>(p, n.a);
}
template <class Model, class P, EOp Op, class A, class B>
constexpr void tree(P& p, const expr::Binary<Op, A, B>& n) {
  Token<Model>& t = p.tokens[static_cast<std::size_t>(p.tokenCount++)];
  t.kind = Token<Model>::Op;
  t.code = Op;
  tree<Model>(p, n.a);
  tree<Model>(p, n.b);
}

// Statements, in list order. Equations and conditions get their names
// afterwards, from the numbering (see build).
template <class Model, class P, class T>
constexpr void statement(P& p, const expr::Equation<T>& s);
template <class Model, class P, class... S>
constexpr void statement(P& p, const expr::Sequence<S...>& s);
template <class Model, class P, int N, class C, class T, class E>
constexpr void statement(P& p, const expr::Conditional<N, C, T, E>& s);
template <class Model, class P, int F, int L, int V, class B>
constexpr void statement(P& p, const expr::Loop<F, L, V, B>& s);
template <class Model, class P, class Test, class T, class E>
constexpr void statement(P& p, const expr::Choice<Test, T, E>& s);

template <class Model, class P, class T>
constexpr void statement(P& p, const expr::Equation<T>& s) {
  Step& step = p.steps[static_cast<std::size_t>(p.stepCount++)];
  step.kind = Step::Equation;
  step.tokenStart = p.tokenCount;
  step.tokens = Size<T>::tokens;
  tree<Model>(p, s.tree);
}
template <class Model, class P, class... S>
constexpr void statement(P& p, const expr::Sequence<S...>& s) {
  std::apply([&](const auto&... item) { (statement<Model>(p, item), ...); }, s.items);
}
template <class Model, class P, int N, class C, class T, class E>
constexpr void statement(P& p, const expr::Conditional<N, C, T, E>& s) {
  Step& step = p.steps[static_cast<std::size_t>(p.stepCount++)];
  step.kind = Step::Condition;
  step.tokenStart = p.tokenCount;
  step.tokens = Size<C>::tokens;
  step.thenSteps = Size<T>::steps;
  step.elseSteps = Size<E>::steps;
  tree<Model>(p, s.cond);
  statement<Model>(p, s.then_);
  statement<Model>(p, s.else_);
}
template <class Model, class P, int F, int L, int V, class B>
constexpr void statement(P& p, const expr::Loop<F, L, V, B>& s) {
  Step& step = p.steps[static_cast<std::size_t>(p.stepCount++)];
  step.kind = Step::Loop;
  step.range = expr::RangeText<F, L>::value;
  step.level = V;
  step.thenSteps = Size<B>::steps;
  statement<Model>(p, s.body);
}
template <class Model, class P, class Test, class T, class E>
constexpr void statement(P& p, const expr::Choice<Test, T, E>& s) {
  Step& step = p.steps[static_cast<std::size_t>(p.stepCount++)];
  step.kind = Step::Choice;
  step.level = Test::kLevel;
  step.offset = s.test.offset;
  step.value = s.test.value;
  step.thenSteps = Size<T>::steps;
  step.elseSteps = Size<E>::steps;
  statement<Model>(p, s.then_);
  statement<Model>(p, s.else_);
}

// Names the equation and condition steps of a program from the numbering:
// both run in list order, a condition before its branches, so the k-th
// equation or condition that the numbering reports is the k-th such step.
struct StepNames {
  Step* steps;
  int count;
  int at = 0;
  constexpr void name(Step::Kind kind, int number) {
    while (at < count && steps[at].kind != Step::Equation && steps[at].kind != Step::Condition) ++at;
    if (at == count || steps[at].kind != kind) throw "the steps and the numbering disagree";
    steps[at++].name = number;
  }
  constexpr void equation(int number) { name(Step::Equation, number); }
  constexpr void condition(int number) { name(Step::Condition, number); }
};

// The program of statement s; `names` are the names used before it.
template <class Model, class S>
constexpr auto build(const S& s, NameState names) {
  Program<Model, Size<S>::steps, Size<S>::tokens> p{};
  statement<Model>(p, s);
  StepNames named{p.steps.data(), p.stepCount};
  expr::Numbering<S>::visit(names, named);
  return p;
}

// ---------------------------------------------------------------------------
// Running a program: the steps [at, at + count) at the given loop values.

inline int stepsOf(const Step& s) { return 1 + s.thenSteps + s.elseSteps; }

// True once a lookup found no element: the run stops where it stands.
inline bool stopped(const Scope& scope) { return scope.failure && *scope.failure; }

// SetUpEquations: one row per equation in `group`, its nonzeros, the branch ends.
template <class Model>
struct Structure {
  Model& model;
  const Step* steps;
  const Token<Model>* tokens;
  int group;
  int counter;

  void run(int at, int count, const Scope& scope) {
    for (const int end = at + count; at < end; at += stepsOf(steps[at])) {
      const Step& s = steps[at];
      switch (s.kind) {
        case Step::Equation:
          model.SetGroupLimits(model.groupBase + group);
          for (int k = s.tokenStart; k < s.tokenStart + s.tokens; ++k) {
            if (tokens[k].kind != Token<Model>::Variable) continue;
            QX_REALVARIABLE* variable = tokens[k].find(model, tokens[k].node, scope);
            if (!variable) return;
            model.AddNonZero(*variable);
          }
          ++counter;
          break;
        case Step::Condition: {
          const int saved = counter;
          run(at + 1, s.thenSteps, scope);
          if (stopped(scope)) return;
          model.AddConditional();
          counter = saved;
          run(at + 1 + s.thenSteps, s.elseSteps, scope);
          if (stopped(scope)) return;
          model.AddConditional();
          break;
        }
        case Step::Loop: {
          QX_IntegerSetIter iterator = iterate(s.range);
          Scope inner = scope;
          inner.iterator[s.level] = &iterator;
          while (iterator.Next()) {
            run(at + 1, s.thenSteps, inner);
            if (stopped(scope)) return;
          }
          break;
        }
        case Step::Choice:
          if (scope.loopValue(s.level) + s.offset == s.value) run(at + 1, s.thenSteps, scope);
          else run(at + 1 + s.thenSteps, s.elseSteps, scope);
          if (stopped(scope)) return;
          break;
      }
    }
  }
};

// JacPattern: every equation registered by name in its group with its tree;
// conditions after their then-branch; the counter set back for else-branches.
template <class Model>
struct Pattern {
  Model& model;
  QX_ModelExtensions& expressions;
  long long*& p;
  long long*& q;
  const Step* steps;
  const Token<Model>* tokens;
  int group;
  int counter;

  // The tree of one equation or condition; false, with the tree cut short,
  // when an element is missing.
  bool emit(const Step& s, const Scope& scope, int e) {
    for (int k = s.tokenStart; k < s.tokenStart + s.tokens; ++k) {
      const Token<Model>& t = tokens[k];
      switch (t.kind) {
        case Token<Model>::Op: expressions.AddOp(static_cast<EOp>(t.code), e); break;
        case Token<Model>::Real: expressions.AddTerm(t.real, e); break;
        case Token<Model>::Integer: expressions.AddTerm(t.integer, e); break;
        case Token<Model>::Variable: {
          QX_REALVARIABLE* variable = t.find(model, t.node, scope);
          if (!variable) return false;
          expressions.AddTerm(*variable, p, q, e);
          break;
        }
      }
    }
    return true;
  }

  void run(int at, int count, const Scope& scope, int depth) {
    for (const int end = at + count; at < end; at += stepsOf(steps[at])) {
      const Step& s = steps[at];
      switch (s.kind) {
        case Step::Equation:
          model.AddEquation(expr::equationName(s.name), counter, model.groupBase + group);
          if (!emit(s, scope, counter - 1)) return;
          break;
        case Step::Condition: {
          const int firstEquation = counter;
          run(at + 1, s.thenSteps, scope, depth + 1);
          if (stopped(scope)) return;
          model.AddConditional();
          expressions.AddCondExpress(firstEquation, expr::conditionName(s.name), depth + 1);
          if (!emit(s, scope, counter - 1)) return;
          expressions.EndCondExpress(counter - 1);
          counter = firstEquation;
          run(at + 1 + s.thenSteps, s.elseSteps, scope, depth + 1);
          if (stopped(scope)) return;
          model.AddConditional();
          break;
        }
        case Step::Loop: {
          QX_IntegerSetIter iterator = iterate(s.range);
          Scope inner = scope;
          inner.iterator[s.level] = &iterator;
          while (iterator.Next()) {
            run(at + 1, s.thenSteps, inner, depth);
            if (stopped(scope)) return;
          }
          break;
        }
        case Step::Choice:
          if (scope.loopValue(s.level) + s.offset == s.value) run(at + 1, s.thenSteps, scope, depth);
          else run(at + 1 + s.thenSteps, s.elseSteps, scope, depth);
          if (stopped(scope)) return;
          break;
      }
    }
  }
};

}  // namespace program
}  // namespace protocol
