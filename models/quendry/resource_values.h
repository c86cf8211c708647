// The values of Quendry's resources, its row of the model table
// (resources/model_table.h).
#pragma once

#include "model_table.h"

namespace quendry {

inline constexpr resources::ModelValues kResourceValues{
    "Quendry", "QUENDRY", "Mon Jan  8 13:30:56 2018",
    {2018, 1, 8, 18, 30, 56, 992}, {2018, 1, 8, 18, 30, 56, 992},
    {37, 0, 0, 124}, 2018, true};

}  // namespace quendry
