// A model's equations as a sequence of families. Each family is a list of
// statements in a translation unit of its own; the model's family table says
// in which group, equation and condition each family starts, and each family
// checks at compile time that its list ends where the next one starts, so
// that names, groups and rows run on across files exactly as in one list.
//
// In the model's header:
//
//   #define MY_FAMILIES(FAMILY, END)
//     FAMILY(feed_corrections, 1, 1, 1)     // group, QX_Eqn, QX_If it starts at
//     FAMILY(heavy_fractions, 8, 8, 1)
//     END(95, 106, 7)                        // one past the last of each
//   PROTOCOL_DECLARE_FAMILIES(QX_MY, MY_FAMILIES)
//
// In each family's file:
//
//   constexpr auto kList = expr::list(...);
//   PROTOCOL_FAMILY(QX_MY, heavy_fractions, kList)
//
// and in the model's own file PROTOCOL_EQUATION_OPERATIONS(QX_MY), which
// defines SetUpEquations, JacPattern, Residuals and Jacobian over the families.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "frame/init.h"
#include "protocol/walks.h"

namespace protocol {

// What is used before a family: groups, equations, and the number of the
// last condition.
struct Start {
  int groups;
  int equations;
  int conditions;
};

// The entry points of one statement (see StatementEntry).
template <class Model>
struct StatementOps {
  int (*setUp)(Model&, int group, int counter, expr::Failure&);
  int (*pattern)(Model&, QX_ModelExtensions&, long long*&, long long*&, int group, int counter, expr::Failure&);
  int (*residuals)(Model&, double*, int position, expr::Failure&);
  int (*jacobian)(Model&, double*, int position, expr::Failure&);
};

template <class Model>
struct Family {
  Start start;
  int count;  // statements, one group each
  const StatementOps<Model>* statements;
};

// A model's family table; PROTOCOL_DECLARE_FAMILIES specialises it.
template <class Model>
struct FamiliesOf;

// Messages of the derivative rules: to the model's own `derivativeMessage`
// where it has one (protocol/contract.h), otherwise to the host through SuPrint with code 0. The
// only messages are the power rule's fixed texts, which hold no conversion
// (checked where they are defined): the host takes each as the format itself.
template <class Model>
struct DerivativeReport {
  Model& model;
  void operator()(const char* message) const {
    if constexpr (OwnDerivativeMessages<Model>) model.derivativeMessage(message);
    else SuPrint(0, message);
  }
};

// The names used before each statement of L, the family starting after `start`.
template <class... S>
constexpr auto namesBefore(const expr::List<S...>&, Start start) {
  std::array<expr::NameState, sizeof...(S) + 1> names{};
  names[0] = {start.equations, start.conditions};
  std::size_t k = 0;
  ((names[k + 1] = expr::namesAfter<S>(names[k]), ++k), ...);
  return names;
}

template <const auto& L, Start S>
inline constexpr auto kNamesBefore = namesBefore(L, S);

template <class Model, const auto& L, Start S, std::size_t... I>
constexpr auto makeStatementOps(std::index_sequence<I...>) {
  constexpr auto& names = kNamesBefore<L, S>;
  if constexpr (treesOnly<Model>()) {
    return std::array<StatementOps<Model>, sizeof...(I)>{StatementOps<Model>{
        &StatementEntry<Model, L, I, names[I]>::setUp, &StatementEntry<Model, L, I, names[I]>::pattern, nullptr,
        nullptr}...};
  } else {
    return std::array<StatementOps<Model>, sizeof...(I)>{StatementOps<Model>{
        &StatementEntry<Model, L, I, names[I]>::setUp, &StatementEntry<Model, L, I, names[I]>::pattern,
        &StatementEntry<Model, L, I, names[I]>::residuals,
        &StatementEntry<Model, L, I, names[I]>::template jacobian<DerivativeReport<Model>>}...};
  }
}

template <class Model, const auto& L, Start S>
inline constexpr auto kStatementOps =
    makeStatementOps<Model, L, S>(std::make_index_sequence<std::decay_t<decltype(L)>::kGroups>{});

// True when the list L, started after `start`, ends exactly at `next`.
template <const auto& L>
constexpr bool familyEnds(Start start, Start next) {
  using List = std::decay_t<decltype(L)>;
  const expr::NameState after = expr::namesAfter<List>({start.equations, start.conditions});
  return start.groups + List::kGroups == next.groups && after.equations == next.equations &&
         after.conditions == next.conditions;
}

// True when the conditions of L are numbered within the family's own range
// (and so within the names), each number once.
template <const auto& L>
constexpr bool familyConditions(Start start, Start next) {
  return next.conditions <= expr::kConditionNameCount && next.equations <= expr::kEquationNameCount &&
         expr::conditionsWithin<std::decay_t<decltype(L)>>(start.conditions, start.conditions + 1,
                                                           next.conditions);
}

// ---------------------------------------------------------------------------
// The four operations over the families of a model.

// The family and statement of local group h (1-based); false when no family holds it.
template <class Model>
bool findGroup(int h, const Family<Model>*& family, int& index) {
  for (const Family<Model>* f : FamiliesOf<Model>::all()) {
    if (h > f->start.groups && h <= f->start.groups + f->count) {
      family = f;
      index = h - f->start.groups - 1;
      return true;
    }
  }
  return false;
}

// A failed operation tells the host what stopped it, through SuPrint (an
// error), and answers -1. The text is made here and is SuPrint's format
// itself, with nothing to convert: SuPrint then needs no conversion buffer,
// which it would keep until the process ends. A percent sign or backslash
// (which SuPrint would read as a directive) shows as '?'.
inline int failed(const expr::Failure& failure) {
  char text[256] = "";
  const char* name = failure.name ? failure.name : "(unnamed)";
  switch (failure.kind) {
    case expr::Failure::IndexOutside:
      std::snprintf(text, sizeof text, "%s is %d, outside the elements %d..%d of the arrays it subscripts", name,
                    failure.value, failure.first, failure.last);
      break;
    case expr::Failure::NoElement:
      if (failure.indices == 2)
        std::snprintf(text, sizeof text, "the array %s has no element (%d,%d)", name, failure.index[0],
                      failure.index[1]);
      else
        std::snprintf(text, sizeof text, "the array %s has no element %d", name, failure.index[0]);
      break;
    case expr::Failure::None:
      break;
  }
  for (char* c = text; *c; ++c)
    if (*c == '%' || *c == '\\') *c = '?';
  SuPrint(-1, text);
  return -1;
}

template <EquationModel Model>
int setUpEquations(Model& model) {
  const int base = model.QX_GENERICMODEL::SetUpEquations();
  if (base < 0) return base;
  if constexpr (setUpTestsParent<Model>()) {
    // The model tests whether a parent container holds it; held or not, it
    // declares its own equations, since the parent owns only its registrations.
    [[maybe_unused]] const bool held = model.parentOverride != nullptr;
  }
  expr::Failure failure;
  model.groupBase = QX_ModelType::m_stLastGroup;
  model.localEqnCount = 0;
  int counter = base;
  for (const Family<Model>* f : FamiliesOf<Model>::all()) {
    for (int k = 0; k < f->count; ++k) {
      counter = f->statements[k].setUp(model, f->start.groups + k + 1, counter, failure);
      if (failure) return failed(failure);
    }
  }
  model.localEqnCount = static_cast<long long>(counter - base);
  return model.SetLocalEqnCount(counter);
}

// A failure leaves the host none of this call's trees, and the first pattern
// cursor where the base left it.
template <EquationModel Model>
int jacPattern(Model& model, long long*& p, long long*& q, QX_EquationType** t) {
  QX_ModelExtensions& expressions = model;
  expressions.ResetExpressions();
  int counter = model.QX_GENERICMODEL::JacPattern(p, q, t);
  long long* const start = p;
  expr::Failure failure;
  for (const Family<Model>* f : FamiliesOf<Model>::all()) {
    for (int k = 0; k < f->count; ++k) {
      counter = f->statements[k].pattern(model, expressions, p, q, f->start.groups + k + 1, counter, failure);
      if (failure) {
        expressions.ResetExpressions();
        p = start;
        return failed(failure);
      }
    }
  }
  model.localNzCount = static_cast<long long>(p - start);
  return counter;
}

// The walk over the groups shared by Residuals and Jacobian: all groups for
// group 0; otherwise the earlier groups skipped, the asked one evaluated, and
// the end of the model's block returned. `evaluate(statement, position)`
// returns the position after the statement. A statement that meets a
// missing element notes it and writes no further than its own entries; the
// operation reports it once the walk is done, which keeps every test out of
// the walk over all groups.
template <class Model, class Evaluate, class Skip>
int walkGroups(Model& model, int group, int start, int end, Evaluate&& evaluate, Skip&& skip) {
  int position = start;
  // Whether the host holds the group: asked first of every group, or of a
  // group other than 0 only, as the model does it.
  if (containsGroupFirst<Model>() || group != 0) {
    if (!model.ContainsGroup(group)) return end;
  }
  if (group == 0) {
    for (const Family<Model>* f : FamiliesOf<Model>::all())
      for (int k = 0; k < f->count; ++k) position = evaluate(f->statements[k], position);
    return position;
  }
  const int h = group - model.groupBase;
  const Family<Model>* family = nullptr;
  int index = 0;
  if (!findGroup(h, family, index)) {
    // A group of the model's range that no statement holds: every group is skipped.
    for (const Family<Model>* f : FamiliesOf<Model>::all())
      for (int k = 0; k < f->count; ++k) skip(model.groupBase + f->start.groups + k + 1, position);
    return position;
  }
  for (int g = 1; g < h; ++g) skip(model.groupBase + g, position);
  evaluate(family->statements[index], position);
  return end;
}

// A model whose equations exist only as trees (kTreesOnly) leaves Residuals
// and Jacobian to the host, which evaluates what JacPattern recorded: both
// answer 0 at once and touch nothing.
template <EquationModel Model>
int residuals(Model& model, double* buffer, int group, int position) {
  if constexpr (treesOnly<Model>()) return 0;
  const int start = model.QX_GENERICMODEL::Residuals(buffer, group, position);
  if (start < 0) return start;
  const int end = start + static_cast<int>(model.localEqnCount);
  expr::Failure failure;
  const int result = walkGroups(
      model, group, start, end,
      [&](const StatementOps<Model>& statement, int at) { return statement.residuals(model, buffer, at, failure); },
      [&](int g, int& at) { model.AddEqnsInGroup(g, at); });
  return failure ? failed(failure) : result;
}

template <EquationModel Model>
int jacobian(Model& model, double* buffer, int group, int position) {
  if constexpr (treesOnly<Model>()) return 0;
  const int start = model.QX_GENERICMODEL::Jacobian(buffer, group, position);
  if (start < 0) return start;
  const int end = start + static_cast<int>(model.localNzCount);
  expr::Failure failure;
  const int result = walkGroups(
      model, group, start, end,
      [&](const StatementOps<Model>& statement, int at) { return statement.jacobian(model, buffer, at, failure); },
      [&](int g, int& at) { model.AddNZsandProcsInGroup(g, at); });
  return failure ? failed(failure) : result;
}

}  // namespace protocol

// ---------------------------------------------------------------------------
// A model's family table: FAMILY(name, group, equation, condition) per family,
// the numbers it starts at, then END(group, equation, condition), one past
// the last of each.
#define PROTOCOL_FAMILY_ID(name, g, e, c) name##_id,
#define PROTOCOL_FAMILY_START(name, g, e, c) ::protocol::Start{(g) - 1, (e) - 1, (c) - 1},
#define PROTOCOL_FAMILY_MEMBER(name, g, e, c) static const ::protocol::Family<Model> name;
#define PROTOCOL_FAMILY_ADDRESS(name, g, e, c) &name,
#define PROTOCOL_FAMILY_NO_END(g, e, c)
#define PROTOCOL_FAMILY_END(g, e, c) ::protocol::Start{(g) - 1, (e) - 1, (c) - 1}

#define PROTOCOL_DECLARE_FAMILIES(ModelClass, FAMILIES)                                                  \
  template <>                                                                                            \
  struct protocol::FamiliesOf<ModelClass> {                                                              \
    using Model = ModelClass;                                                                            \
    enum Id : int { FAMILIES(PROTOCOL_FAMILY_ID, PROTOCOL_FAMILY_NO_END) kCount };                       \
    static constexpr ::protocol::Start starts[] = {FAMILIES(PROTOCOL_FAMILY_START, PROTOCOL_FAMILY_END)}; \
    FAMILIES(PROTOCOL_FAMILY_MEMBER, PROTOCOL_FAMILY_NO_END)                                             \
    static constexpr auto all() {                                                                        \
      return std::array<const ::protocol::Family<Model>*, kCount>{                                       \
          FAMILIES(PROTOCOL_FAMILY_ADDRESS, PROTOCOL_FAMILY_NO_END)};                                    \
    }                                                                                                    \
  };

// One family: its list, checked against the family table, and its entry points.
#define PROTOCOL_FAMILY(ModelClass, name, list)                                                          \
  static_assert(::protocol::familyEnds<list>(                                                            \
                    ::protocol::FamiliesOf<ModelClass>::starts[::protocol::FamiliesOf<ModelClass>::name##_id], \
                    ::protocol::FamiliesOf<ModelClass>::starts[::protocol::FamiliesOf<ModelClass>::name##_id + 1]), \
                "the family " #name " ends where the next one starts");                                   \
  static_assert(::protocol::familyConditions<list>(                                                      \
                    ::protocol::FamiliesOf<ModelClass>::starts[::protocol::FamiliesOf<ModelClass>::name##_id], \
                    ::protocol::FamiliesOf<ModelClass>::starts[::protocol::FamiliesOf<ModelClass>::name##_id + 1]), \
                "the conditions of " #name " are numbered within the family, once each");                 \
  const ::protocol::Family<ModelClass> protocol::FamiliesOf<ModelClass>::name{                          \
      ::protocol::FamiliesOf<ModelClass>::starts[::protocol::FamiliesOf<ModelClass>::name##_id],        \
      std::decay_t<decltype(list)>::kGroups,                                                             \
      ::protocol::kStatementOps<ModelClass, list,                                                        \
                                ::protocol::FamiliesOf<ModelClass>::starts                               \
                                    [::protocol::FamiliesOf<ModelClass>::name##_id]>.data()};

// The model's four equation operations over its families (for a model whose
// equations exist only as trees, Residuals and Jacobian answer 0 at once).
#define PROTOCOL_EQUATION_OPERATIONS(ModelClass)                                                         \
  int ModelClass::SetUpEquations() { return ::protocol::setUpEquations(*this); }                         \
  int ModelClass::JacPattern(long long*& p, long long*& q, QX_EquationType** t) {                        \
    return ::protocol::jacPattern(*this, p, q, t);                                                       \
  }                                                                                                      \
  int ModelClass::Residuals(double* buffer, int group, int position) {                                   \
    return ::protocol::residuals(*this, buffer, group, position);                                        \
  }                                                                                                      \
  int ModelClass::Jacobian(double* buffer, int group, int position) {                                    \
    return ::protocol::jacobian(*this, buffer, group, position);                                         \
  }
