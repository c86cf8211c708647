// Optional recorder of host calls. When it is on, the stand-in runtime appends
// one line per host operation that a model calls, so that tests can compare
// exact call sequences. It is off by default and then costs one test per call.
#pragma once

#include <string>
#include <vector>

#include "zelvox/api.h"

namespace zelvox {

ZELVOX_API void traceEnable(bool on);
ZELVOX_API bool traceEnabled();
// Returns the recorded lines and clears the record.
ZELVOX_API std::vector<std::string> traceTake();

}  // namespace zelvox
