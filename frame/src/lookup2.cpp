/*
 * Forwards generated code's two-index element lookups to the base's Find.
 */
#include "frame/frame.h"

QX_BASE_II* AsArrayBase(QX_BASE_II& array) { return &array; }
QX_Type* FindElement2(QX_BASE_II* base, int i, int j) { return base->Find(i, j); }
