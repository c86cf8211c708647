// What the Quendry tests share: a model object driven as the host drives it.
#pragma once

#include "model_session.h"
#include "quendry/quendry.h"
#include "test_support.h"

namespace quendry_test {

// A Quendry model object with its defaults applied and, unless asked not to,
// its equations set up.
struct Quendry : testing_support::ModelSession<QX_QUENDRY> {
  explicit Quendry(bool setUp = true) : ModelSession("Quendry", setUp) {}
};

}  // namespace quendry_test
