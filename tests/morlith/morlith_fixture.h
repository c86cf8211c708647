// What the Morlith tests share: a model object driven as the host drives it,
// with defaults applied, equations set up, values by name (through the host's
// NAME=VALUE form or straight into the variable), the registrations, and the
// recorded equations counted by group. The fixture of the families' values
// (morlith_session.h) builds on it.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_session.h"
#include "morlith.h"
#include "session.h"
#include "test_support.h"
#include "trees.h"
#include "zelvox/inspect.h"

namespace morlith_test {

using testing_support::property;
using testing_support::registered;

// Statements 1 to 56 hold the model's first groups, rows and entries.
constexpr int kFirstGroups = 56;
constexpr int kFirstRows = 782;
constexpr int kFirstEntries = 7568;

struct Morlith : testing_support::ModelSession<QX_MORLITH> {
  explicit Morlith(bool setUp = true) : ModelSession("Morlith", setUp) {}
  const zelvox::ModelState& state() { return model().HostState(); }
  int group(int g) const { return session.groupBase() + g; }
  double value(const std::string& name) { return variable(name).fv(); }
  // An assignment in the host's NAME=VALUE form, as the command line gives it.
  // Any value, NaN and infinities too: the tests reach the branches taken for them.
  void assign(const std::string& assignment) { session.set(assignment, host::Session::Values::Any); }
  // A value written straight into a real variable.
  void set(const std::string& name, double value) { variable(name).SetCurrentValue(value); }
  // Residuals and derivative entries of all groups from position 0.
  std::vector<double> residuals() {
    bool computed = false;
    auto rows = session.compiledResiduals(computed);
    if (!computed) throw std::runtime_error("the model left its residuals to the host");
    return rows;
  }
  std::vector<double> jacobian(std::vector<std::string>* messages = nullptr) {
    bool computed = false;
    auto entries = session.compiledJacobian(computed, messages);
    if (!computed) throw std::runtime_error("the model left its derivatives to the host");
    return entries;
  }
  // The n-th registration of an equation or condition.
  const zelvox::ExpressionRecord& registration(const std::string& name, int n = 0) {
    return testing_support::registration(state(), name, n);
  }
  int registrations(const std::string& name) {
    int count = 0;
    for (const auto& r : state().expressions) count += r.name == name;
    return count;
  }
  // The row (from 0) of a registration, or of the n-th registration of an equation.
  int row(const zelvox::ExpressionRecord& r) const { return r.equationIndex - session.counterBase(); }
  int row(const std::string& name, int n = 0) { return row(registration(name, n)); }
  // The equation that gives each row at the current values.
  std::vector<std::string> activeEquations() {
    std::vector<std::string> names;
    for (const auto* record : session.recorded().residuals().active) names.push_back(record ? record->name : "?");
    return names;
  }
};

// What one call of SetUpEquations and JacPattern made in a range of the
// model's groups (first..last, counted from groupBase).
struct Census {
  int rows = 0;
  long long nonzeros = 0;       // declared by SetUpEquations
  long long treeVariables = 0;  // variable occurrences of the equation trees
  int branchEnds = 0;           // AddConditional during SetUpEquations
  int registrations = 0;        // equation trees
  int conditionTrees = 0;
  int operations = 0;  // operator nodes, equation and condition trees
  int reals = 0;       // real constants
  int integers = 0;    // integer constants
  std::set<std::string> names;
  std::set<std::string> conditionNames;
};

inline Census census(const zelvox::ModelState& state, int groupBase, int first, int last) {
  Census c;
  auto inside = [&](int group) { return group >= groupBase + first && group <= groupBase + last; };
  for (const auto& [group, info] : state.groups) {
    if (!inside(group)) continue;
    c.rows += static_cast<int>(info.rows.size());
    c.nonzeros += info.nonzeros;
  }
  for (const auto& mark : state.marks) c.branchEnds += inside(mark.group);
  int statement = 0;  // a condition stands in the group of the equation before it
  for (const auto& r : state.expressions) {
    if (!r.condition) statement = r.group;
    if (!inside(statement)) continue;
    if (r.condition) {
      ++c.conditionTrees;
      c.conditionNames.insert(r.name);
    } else {
      ++c.registrations;
      c.names.insert(r.name);
    }
    const auto tokens = testing_support::tokenCounts(r);
    c.operations += tokens.operations;
    c.reals += tokens.reals;
    c.integers += tokens.integers;
    if (!r.condition) c.treeVariables += tokens.variables;
  }
  return c;
}

}  // namespace morlith_test
