// SuPrint: written separately.
#include "frame/init.h"
