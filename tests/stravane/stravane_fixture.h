// What the Stravane tests share: a model object driven as the host drives it,
// the model's properties by name (through the shared test support), the rows
// of its equations and their values through the host's evaluator.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model_session.h"
#include "records.h"
#include "stravane/stravane.h"
#include "test_support.h"
#include "zelvox/inspect.h"

namespace stravane_test {

using testing_support::property;
using testing_support::registered;

// A Stravane model object of the plug-in with its defaults applied and,
// unless asked not to, its equations set up as the host sets them up.
struct Stravane : testing_support::ModelSession<QX_STRAVANE> {
  explicit Stravane(bool setUp = true) : ModelSession("Stravane", setUp) {}
};

// The row (equation index) of each registration of an equation, in order,
// counted from the base.
inline std::map<std::string, std::vector<int>> rowsByName(const zelvox::ModelState& state, int base) {
  std::map<std::string, std::vector<int>> rows;
  for (const auto& r : state.expressions)
    if (!r.condition) rows[r.name].push_back(r.equationIndex - base);
  return rows;
}

// Values through the host's evaluator, with the rows of every equation. For a
// row L = R the evaluator gives L - R, so R is L's current value less the
// residual.
struct Evaluated {
  host::RecordedEquations::Evaluation values;
  std::map<std::string, std::vector<int>> rows;
};

inline Evaluated evaluate(Stravane& s) {
  return {s.session.recorded().residuals(), rowsByName(s.model().HostState(), s.session.counterBase())};
}

// The row of an equation's registration in a pass.
inline int rowOf(const Evaluated& e, const std::string& row, int pass) {
  return e.rows.at(row).at(static_cast<std::size_t>(pass));
}

// The value the row's active equation gives its left side `left`, and the
// equation that is active for the row.
inline double rightSide(Stravane& s, const Evaluated& e, const std::string& row, int pass, const std::string& left) {
  return s.variable(left).fv() - e.values.residuals.at(static_cast<std::size_t>(rowOf(e, row, pass)));
}
inline std::string active(const Evaluated& e, const std::string& row, int pass) {
  const auto* record = e.values.active.at(static_cast<std::size_t>(rowOf(e, row, pass)));
  return record ? record->name : "none";
}

}  // namespace stravane_test
