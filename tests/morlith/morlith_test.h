// Shared by the Morlith tests: the plug-in, and the model's properties by name
// (through the shared test support).
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "plugin.h"
#include "test_support.h"
#include "zelvox/zelvox.h"

namespace morlith_test {

inline host::Plugin& morlith() {
  static auto plugin = host::Plugin::open("Morlith");
  return *plugin;
}

using testing_support::property;
using testing_support::registered;

}  // namespace morlith_test
