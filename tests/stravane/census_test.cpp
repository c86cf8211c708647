// The whole of Stravane's equations as one call gives them to the host: the
// host calls of SetUpEquations and JacPattern, counted; the operations, terms
// and conditions of the trees by kind; and the nonzeros against the trees'
// variables row by row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stravane_fixture.h"
#include "records.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using stravane_test::Stravane;
using testing_support::Trace;
using testing_support::groupsOf;

namespace {

long long countPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; });
}

bool isElement(const zelvox::TreeToken& t) { return zelvox::displayName(*t.variable).find('(') != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------
// One call of each operation, host call by host call, at the base results 0
// and -3 (the totals of one call, as every model has them: tests/models).

TEST(StravaneCensus, OneCallHostCallByHostCall) {
  for (const int base : {0, -3}) {
    Stravane s(false);
    auto& state = s.model().HostState();
    state.baseJacPattern = base;
    Trace trace;
    s.host().SetUpEquations();
    const auto setUp = trace.take();
    std::vector<long long> pattern(60000);
    long long* p = pattern.data();
    long long* q = pattern.data();
    s.host().JacPattern(p, q, nullptr);
    const auto jac = trace.take();

    const struct {
      const std::vector<std::string>* lines;
      const char* prefix;
      long long count;
    } calls[] = {
        {&setUp, "SetGroupLimits ", 12388},     {&setUp, "AddNonZero ", 52838},
        {&setUp, "AddConditional", 6392},       {&setUp, "SetLocalEqnCount 6705", 1},
        {&setUp, "IntSetValue \"", 10},         {&setUp, "~IntSetValue", 10},
        {&setUp, "IntegerSetIter ", 10},        {&setUp, "~IntegerSetIter", 10},
        {&jac, "ResetExpressions", 1},          {&jac, "AddEquation ", 12388},
        {&jac, "AddOp ", 52233},                {&jac, "AddTerm real ", 7673},
        {&jac, "AddTerm integer ", 60},         {&jac, "AddTerm ", 7673 + 60 + 59992},
        {&jac, "AddCondExpress ", 3196},        {&jac, "EndCondExpress ", 3196},
        {&jac, "AddConditional", 6392},         {&jac, "IntSetValue \"", 10},
        {&jac, "~IntSetValue", 10},             {&jac, "IntegerSetIter ", 10},
        {&jac, "~IntegerSetIter", 10},
    };
    for (const auto& c : calls)
      EXPECT_EQ(countPrefix(*c.lines, c.prefix), c.count) << c.prefix << " at base " << base;

    // Variable terms: scalars and elements.
    long long scalars = 0, elements = 0;
    for (const auto& r : state.expressions)
      for (const auto& t : r.tokens)
        if (t.kind == zelvox::TreeToken::Variable) ++(isElement(t) ? elements : scalars);
    EXPECT_EQ(scalars, 12510) << base;
    EXPECT_EQ(elements, 47482) << base;
  }
}

// ---------------------------------------------------------------------------
// The trees by kind of node: every site once (a loop's body and both branches
// of a condition counted once), in equations and in conditions.

TEST(StravaneCensus, OperationsTermsAndConditionsByKind) {
  Stravane s;
  const auto& state = s.model().HostState();
  std::map<int, int> equationOps, conditionOps;
  int reals[2] = {}, integers[2] = {}, variables[2] = {}, scalars = 0, elements = 0;
  std::map<int, int> depths;
  std::set<std::string> seen;
  std::set<int> indicesBefore;
  int elseBranch = 0, repeating = 0;
  for (const auto& r : state.expressions) {
    if (!seen.insert(r.name).second) continue;
    const int c = r.condition ? 1 : 0;
    if (r.condition) ++depths[r.depth];
    std::vector<const QX_VarParam*> named;
    for (const auto& t : r.tokens) {
      switch (t.kind) {
        case zelvox::TreeToken::Op: ++(r.condition ? conditionOps : equationOps)[t.code]; break;
        case zelvox::TreeToken::Real: ++reals[c]; break;
        case zelvox::TreeToken::Integer: ++integers[c]; break;
        case zelvox::TreeToken::Variable:
          ++variables[c];
          ++(isElement(t) ? elements : scalars);
          named.push_back(t.variable);
          break;
      }
    }
    if (!r.condition) {
      std::sort(named.begin(), named.end());
      if (std::adjacent_find(named.begin(), named.end()) != named.end()) ++repeating;
      // An else-branch equation takes an index that an equation before it in the same pass took.
      if (!indicesBefore.insert(r.equationIndex).second) ++elseBranch;
    }
  }
  // The codes' sites. Additions, multiplications and divisions in equations
  // are counted from the equations as written (694, 917, 147); every other
  // figure is the census's own.
  const std::map<int, int> equations = {{1, 12},   {19, 694}, {20, 963}, {21, 917}, {22, 147},
                                        {24, 53},  {36, 12},  {37, 20},  {38, 12},  {40, 36}};
  const std::map<int, int> conditions = {{5, 14}, {9, 21}, {10, 34}, {11, 4}, {12, 26}, {19, 2}, {22, 26}};
  EXPECT_EQ(equationOps, equations);
  EXPECT_EQ(conditionOps, conditions);
  int ops[2] = {};
  for (const auto& [code, n] : equationOps) ops[0] += n;
  for (const auto& [code, n] : conditionOps) ops[1] += n;
  EXPECT_EQ(ops[0], 2866);
  EXPECT_EQ(ops[1], 127);
  EXPECT_EQ(reals[0], 591);
  EXPECT_EQ(reals[1], 50);
  EXPECT_EQ(integers[0], 59);
  EXPECT_EQ(integers[1], 1);
  EXPECT_EQ(variables[0], 2756);
  EXPECT_EQ(variables[1], 147);
  EXPECT_EQ(scalars, 1488);
  EXPECT_EQ(elements, 1415);
  EXPECT_EQ(depths, (std::map<int, int>{{1, 31}, {2, 32}, {3, 3}, {4, 3}, {5, 2}}));
  EXPECT_EQ(elseBranch, 118);
  EXPECT_EQ(repeating, 101);
}

// Element indices by kind: a literal, the loop's element, the element before
// it, or BENLUMPINDEX. The first two passes of a loop and the loop's first
// element tell the first three apart; a second call with another
// BENLUMPINDEX the fourth.
TEST(StravaneCensus, ElementIndicesByKind) {
  auto elementIndices = [](const zelvox::ExpressionRecord& r) {
    std::vector<int> indices;
    for (const auto& t : r.tokens)
      if (t.kind == zelvox::TreeToken::Variable && isElement(t)) {
        const std::string name = zelvox::displayName(*t.variable);
        indices.push_back(std::stoi(name.substr(name.find('(') + 1)));
      }
    return indices;
  };
  // Each name's element indices in its first two registrations, with its statement.
  struct Seen {
    int statement = 0;
    int registrations = 0;
    std::vector<int> first, second, moved;
  };
  std::map<std::string, Seen> byName;
  Stravane s;
  const auto& state = s.model().HostState();
  const auto statements = groupsOf(state, s.session.groupBase());
  for (std::size_t r = 0; r < state.expressions.size(); ++r) {
    auto& seen = byName[state.expressions[r].name];
    if (seen.registrations == 0) {
      seen.statement = statements[r];
      seen.first = elementIndices(state.expressions[r]);
    } else if (seen.registrations == 1) {
      seen.second = elementIndices(state.expressions[r]);
    }
    ++seen.registrations;
  }
  s.session.set("BENLUMPINDEX=7");
  s.setUpEquations();
  for (const auto& r : state.expressions)
    if (auto& seen = byName[r.name]; seen.moved.empty()) seen.moved = elementIndices(r);

  // The loops' first elements, by statement: 2..53 or 1..53.
  const std::map<int, int> loopFirst = {{9, 2},   {15, 1},  {26, 2},  {50, 1},  {69, 2},
                                        {103, 2}, {104, 1}, {115, 2}, {128, 1}, {182, 2}};
  int literal = 0, current = 0, before = 0, benzene = 0;
  for (const auto& [name, seen] : byName) {
    const bool inLoop = seen.registrations > 1;
    ASSERT_EQ(inLoop, loopFirst.count(seen.statement) == 1) << name;
    for (std::size_t k = 0; k < seen.first.size(); ++k) {
      if (seen.moved.at(k) != seen.first[k]) ++benzene;
      else if (!inLoop || seen.second.at(k) == seen.first[k]) ++literal;
      else if (seen.first[k] == loopFirst.at(seen.statement)) ++current;
      else if (seen.first[k] == loopFirst.at(seen.statement) - 1) ++before;
      else ADD_FAILURE() << name << ": element " << seen.first[k] << " in the first pass";
    }
  }
  EXPECT_EQ(literal, 545);
  EXPECT_EQ(current, 645);
  EXPECT_EQ(before, 217);
  EXPECT_EQ(benzene, 8);
}

// ---------------------------------------------------------------------------
// Row by row, SetUpEquations declares the variable occurrences of the tree
// that JacPattern registers for that row, in order, repeats kept; a
// condition's occurrences declare nothing.

TEST(StravaneCensus, EveryRowsNonzerosAreItsTreesVariableOccurrences) {
  Stravane s(false);
  Trace trace;
  s.setUpEquations();
  // The rows as SetUpEquations declares them: each SetGroupLimits opens one.
  std::vector<std::vector<std::string>> declared;
  for (const auto& line : trace.take()) {
    if (line.rfind("SetGroupLimits ", 0) == 0) declared.emplace_back();
    else if (line.rfind("AddNonZero ", 0) == 0 && !declared.empty()) declared.back().push_back(line.substr(11));
  }
  std::vector<const zelvox::ExpressionRecord*> equations;
  for (const auto& r : s.model().HostState().expressions)
    if (!r.condition) equations.push_back(&r);
  ASSERT_EQ(declared.size(), equations.size());
  std::set<std::string> repeating;
  for (std::size_t row = 0; row < equations.size(); ++row) {
    std::vector<std::string> occurrences;
    for (const auto& t : equations[row]->tokens)
      if (t.kind == zelvox::TreeToken::Variable) occurrences.push_back(zelvox::displayName(*t.variable));
    EXPECT_EQ(declared[row], occurrences) << equations[row]->name << ", row " << row;
    auto sorted = occurrences;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) repeating.insert(equations[row]->name);
  }
  EXPECT_EQ(repeating.size(), 101u);
  // QX_Eqn548: 31 nonzeros, 13 of them H_T50_MEAS.
  const auto at = std::find_if(equations.begin(), equations.end(), [](const auto* r) { return r->name == "QX_Eqn548"; });
  ASSERT_NE(at, equations.end());
  const auto& row548 = declared[static_cast<std::size_t>(at - equations.begin())];
  EXPECT_EQ(row548.size(), 31u);
  EXPECT_EQ(std::count(row548.begin(), row548.end(), "H_T50_MEAS"), 13);
}
