#include "frame/frame.h"

double Square(double x) { return x * x; }

// 1.0 for x >= 0.0 (either zero included), else -1.0; NaN compares false.
double Sign(double x) { return x >= 0.0 ? 1.0 : -1.0; }
