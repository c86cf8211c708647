// What the tests of Morlith's equations share: the model run, with
// assignments in the host's NAME=VALUE form.
#pragma once

#include <string>

#include "model_run.h"

namespace morlith_test {

struct Morlith : ModelRun {
  using ModelRun::ModelRun;
  void set(const std::string& assignment) { session.set(assignment); }
};

}  // namespace morlith_test
