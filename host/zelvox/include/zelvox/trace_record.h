// Recording of host calls, for the runtime libraries' own sources (the
// runtime's and the system model library's): what an operation records, behind
// the one test that keeps it out of the way while the recorder is off.
#pragma once

#include "zelvox/api.h"
#include "zelvox/zelvox.h"

namespace zelvox::detail {
// True while the host-call recorder is on.
ZELVOX_API extern bool g_traceOn;
inline bool tracing() { return g_traceOn; }
ZELVOX_API void traceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace zelvox::detail

// Records a line while the recorder is on. The recording is kept out of the
// operation's own code path: an operation that the models call at every
// operand costs one test when the recorder is off.
#define ZELVOX_TRACE(...)                                                                   \
  do {                                                                                      \
    if (__builtin_expect(::zelvox::detail::tracing(), 0))                                   \
      [&]() __attribute__((cold, noinline)) { ::zelvox::detail::traceLine(__VA_ARGS__); }(); \
  } while (0)
