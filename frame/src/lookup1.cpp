/*
 * Forwards generated code's one-index element lookups to the base's Find.
 */
#include "frame/frame.h"

QX_BASE_I* AsArrayBase(QX_BASE_I& array) { return &array; }
QX_Type* FindElement(QX_BASE_I* base, int k) { return base->Find(k); }
