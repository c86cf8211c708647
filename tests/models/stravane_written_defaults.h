// The table of tests/support/written_defaults.h for Stravane (stravane_written_defaults.cpp).
#pragma once

#include <cstddef>

#include "written_defaults.h"

namespace stravane_expected {

extern const written_defaults::Property kDefaults[];
extern const std::size_t kDefaultCount;

}  // namespace stravane_expected
