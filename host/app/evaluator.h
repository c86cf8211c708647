// The former name of recorded_equations.h, for the sources that still include it.
#pragma once

#include "recorded_equations.h"
