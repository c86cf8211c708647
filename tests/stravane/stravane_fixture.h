// What the Stravane tests share: a model object driven as the host drives it,
// and the model's properties by name (through the shared test support).
#pragma once

#include "model_session.h"
#include "stravane/stravane.h"
#include "test_support.h"

namespace stravane_test {

using testing_support::property;
using testing_support::registered;

// A Stravane model object of the plug-in with its defaults applied and,
// unless asked not to, its equations set up as the host sets them up.
struct Stravane : testing_support::ModelSession<QX_STRAVANE> {
  explicit Stravane(bool setUp = true) : ModelSession("Stravane", setUp) {}
};

}  // namespace stravane_test
