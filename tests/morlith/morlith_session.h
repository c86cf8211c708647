// A Morlith model object of the plug-in, driven as the host drives it, with
// what the equation tests read of it: values by name, registrations,
// residuals and derivative entries by row and position.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "morlith_fixture.h"
#include "session.h"
#include "zelvox/inspect.h"

namespace morlith_families {

// The model run with one group at a time: residuals and derivative entries
// straight from the model's own operations, and the host's check.
struct MorlithGroups : morlith_test::Morlith {
  using morlith_test::Morlith::Morlith;

  // Residuals of one group (or all for 0), by row from the model's first.
  std::vector<double> residuals(int g = 0) {
    std::vector<double> buffer(static_cast<std::size_t>(session.recorded().rows()), std::nan(""));
    host().Residuals(buffer.data(), g == 0 ? 0 : group(g), 0);
    return buffer;
  }
  // Derivative entries of one group (or all for 0), by pattern position.
  std::vector<double> jacobian(int g = 0) {
    std::vector<double> buffer(static_cast<std::size_t>(session.recorded().entries()), std::nan(""));
    host().Jacobian(buffer.data(), g == 0 ? 0 : group(g), 0);
    return buffer;
  }
  // The entries of one registration of an equation within a Jacobian.
  std::vector<double> entries(const std::vector<double>& jacobian, const std::string& name, int n) {
    const auto& r = registration(name, n);
    return {jacobian.begin() + r.patternOffset, jacobian.begin() + r.patternOffset + testing_support::variablesIn(r)};
  }
  // The equation the host's evaluation of the trees takes for each row.
  std::string activeAt(int row) {
    const auto* record = session.recorded().residuals().active.at(static_cast<std::size_t>(row));
    return record ? record->name : "?";
  }
  bool check() {
    std::ostringstream report;
    const bool passed = host::runCheck(session, report);
    if (!passed) ADD_FAILURE() << report.str();
    return passed;
  }
};

}  // namespace morlith_families
