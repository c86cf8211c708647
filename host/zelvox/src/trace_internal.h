// Recording of host calls, for the runtime libraries' own sources.
#pragma once

#include "zelvox/api.h"
#include "zelvox/zelvox.h"

namespace zelvox::detail {
ZELVOX_API void traceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace zelvox::detail

#define ZELVOX_TRACE(...)                                                       \
  do {                                                                          \
    if (::zelvox::detail::tracing()) ::zelvox::detail::traceLine(__VA_ARGS__); \
  } while (0)
