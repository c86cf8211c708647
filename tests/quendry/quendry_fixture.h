// What the Quendry tests share: the plug-in, and a model object driven as
// the host drives it.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "quendry/quendry.h"
#include "session.h"

namespace quendry_test {

// The Quendry plug-in, loaded once for the tests of the process.
inline host::Plugin& plugin() {
  static auto loaded = host::Plugin::open("Quendry");
  return *loaded;
}

// A Quendry model object with its defaults applied and, unless asked not to,
// its equations set up.
struct Quendry {
  std::ostringstream messages;
  host::Session session{"Quendry", messages};
  explicit Quendry(bool setUp = true) {
    session.applyDefaults();
    if (setUp) setUpEquations();
  }
  void setUpEquations() {
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
  }
  // The model's own fields, through its class definition.
  QX_QUENDRY& model() { return static_cast<QX_QUENDRY&>(session.model()); }
  // Operations go through the host's interface, as the host calls them.
  QX_ModelType& host() { return session.model(); }
};

}  // namespace quendry_test
