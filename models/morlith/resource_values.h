// The values of Morlith's resources, its row of the model table
// (resources/model_table.h).
#pragma once

#include "model_table.h"

namespace morlith {

inline constexpr resources::ModelValues kResourceValues{
    "Morlith", "MORLITH", "Wed Jan 10 09:10:40 2018",
    {2018, 1, 10, 14, 10, 40, 818}, {2018, 1, 10, 14, 10, 40, 817},
    {37, 0, 0, 124}, 2018, true};

}  // namespace morlith
