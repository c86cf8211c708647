// What the tests of Morlith's equations share: a model object driven as the
// host drives it, its variables by name, and its compiled walks.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "morlith/morlith.h"
#include "session.h"

namespace morlith_test {

// A Morlith model object with its defaults applied and, unless asked not
// to, its equations set up (SetUpEquations, then JacPattern).
struct Morlith {
  std::ostringstream messages;
  host::Session session{"Morlith", messages};
  explicit Morlith(bool setUp = true) {
    session.applyDefaults();
    if (setUp) setUpEquations();
  }
  void setUpEquations() {
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
  }
  // The model's own fields, through its class definition.
  QX_MORLITH& model() { return static_cast<QX_MORLITH&>(session.model()); }
  // Operations go through the host's interface, as the host calls them.
  QX_ModelType& host() { return session.model(); }
  QX_REALVARIABLE& variable(const std::string& name) {
    auto* found = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
    if (!found) throw std::runtime_error("no real variable " + name);
    return *found;
  }
  double value(const std::string& name) { return variable(name).fv(); }
  void set(const std::string& assignment) { session.set(assignment); }
  // Residuals and derivative entries of all groups from position 0.
  std::vector<double> residuals() {
    bool computed = false;
    auto rows = session.compiledResiduals(computed);
    EXPECT_TRUE(computed);
    return rows;
  }
  std::vector<double> jacobian(std::vector<std::string>* messages = nullptr) {
    bool computed = false;
    auto entries = session.compiledJacobian(computed, messages);
    EXPECT_TRUE(computed);
    return entries;
  }
  // The equations that gave each row at the current values (from the trees).
  std::vector<std::string> activeEquations() {
    std::vector<std::string> names;
    for (const auto* record : session.recorded().residuals().active) names.push_back(record ? record->name : "?");
    return names;
  }
};

}  // namespace morlith_test
