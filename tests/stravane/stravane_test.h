// Shared by the Stravane tests: the plug-in, and the model's properties by name
// (through the shared test support).
#pragma once

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "plugin.h"
#include "session.h"
#include "stravane/stravane.h"
#include "test_support.h"
#include "zelvox/zelvox.h"

namespace stravane_test {

inline host::Plugin& stravane() {
  static auto plugin = host::Plugin::open("Stravane");
  return *plugin;
}

using testing_support::property;
using testing_support::registered;

// A Stravane model object of the plug-in with its defaults applied and,
// unless asked not to, its equations set up as the host sets them up.
struct Stravane {
  std::ostringstream messages;
  host::Session session{"Stravane", messages};
  explicit Stravane(bool setUp = true) {
    session.applyDefaults();
    if (setUp) setUpEquations();
  }
  void setUpEquations() {
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
  }
  // The model's own fields, through its class definition.
  QX_STRAVANE& model() { return static_cast<QX_STRAVANE&>(session.model()); }
  // Operations go through the host's interface, as the host calls them.
  QX_ModelType& host() { return session.model(); }
  QX_REALVARIABLE& variable(const std::string& name) {
    auto* found = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
    if (!found) throw std::runtime_error("no real variable " + name);
    return *found;
  }
};

}  // namespace stravane_test
