// Recording of host calls, for the runtime libraries' own sources.
#pragma once

#include "zelvox/api.h"
#include "zelvox/zelvox.h"

namespace zelvox::detail {
// True while the host-call recorder is on.
ZELVOX_API extern bool g_traceOn;
inline bool tracing() { return g_traceOn; }
ZELVOX_API void traceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace zelvox::detail

#define ZELVOX_TRACE(...)                                                       \
  do {                                                                          \
    if (::zelvox::detail::tracing()) ::zelvox::detail::traceLine(__VA_ARGS__); \
  } while (0)
