// Iterators over literal ranges and ranges read from integer parameters.
#pragma once

#include "zelvox/zelvox.h"

namespace protocol {

// An iterator over a range; the range value is destroyed before the first
// element, since the iterator keeps its own copy.
inline QX_IntegerSetIter iterate(const char* text) {
  QX_IntSetValue range(text);
  return QX_IntegerSetIter(range);
}
inline QX_IntegerSetIter iterate(int first, int last) {
  QX_IntSetValue range(first, last);
  return QX_IntegerSetIter(range);
}

}  // namespace protocol
