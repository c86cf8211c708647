// The table of tests/support/written_defaults.h for Quendry (quendry_written_defaults.cpp).
#pragma once

#include <cstddef>

#include "written_defaults.h"

namespace quendry_expected {

extern const written_defaults::Property kDefaults[];
extern const std::size_t kDefaultCount;

}  // namespace quendry_expected
