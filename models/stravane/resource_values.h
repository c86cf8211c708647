// The values of Stravane's resources, its row of the model table
// (resources/model_table.h).
#pragma once

#include "model_table.h"

namespace stravane {

inline constexpr resources::ModelValues kResourceValues{
    "Stravane", "STRAVANE", "Wed Nov 27 15:25:24 2019",
    {2019, 11, 27, 20, 25, 24, 461}, {2019, 11, 27, 20, 25, 24, 461},
    {37, 0, 0, 395}, 2019, false};

}  // namespace stravane
