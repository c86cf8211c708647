// A model object of a plug-in driven as the host drives it: its defaults
// applied and, unless asked not to, its equations set up. Each model's tests
// derive their fixture from it with the model's class.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "session.h"
#include "zelvox/zelvox.h"

namespace testing_support {

template <class ModelClass>
struct ModelSession {
  std::ostringstream messages;
  host::Session session;
  ModelSession(const std::string& model, bool setUp) : session(model, messages) {
    session.applyDefaults();
    if (setUp) setUpEquations();
  }
  void setUpEquations() {
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
  }
  // The model's own fields, through its class definition.
  ModelClass& model() { return static_cast<ModelClass&>(session.model()); }
  // Operations go through the host's interface, as the host calls them.
  QX_ModelType& host() { return session.model(); }
  QX_REALVARIABLE& variable(const std::string& name) {
    auto* found = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
    if (!found) throw std::runtime_error("no real variable " + name);
    return *found;
  }
};

}  // namespace testing_support
