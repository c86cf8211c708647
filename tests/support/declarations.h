// A model's members in declaration order, as the kinds of their constructors:
// G a string global, P the integer parameter, R a real variable, A a one-index
// array (built before its set S), M a two-index array (built before its two
// sets S S).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The kind of the member that a construction line ("ctor CLASS #ID ...")
// builds, '?' for none of the members' classes.
inline char kindOfConstructor(const std::string& line) {
  if (line.rfind("ctor QX_GlobalBase ", 0) == 0) return 'G';
  if (line.rfind("ctor QX_INTEGERPARAMETER ", 0) == 0) return 'P';
  if (line.rfind("ctor QX_REALVARIABLE ", 0) == 0) return 'R';
  if (line.rfind("ctor QX_BASE_I ", 0) == 0) return 'A';
  if (line.rfind("ctor QX_BASE_II ", 0) == 0) return 'M';
  if (line.rfind("ctor QX_INTEGERSET ", 0) == 0) return 'S';
  return '?';
}

// The member kinds of runs of (count, kind), each array followed by its set or
// sets.
inline std::string declarationKinds(const std::vector<std::pair<int, char>>& runs) {
  std::string kinds;
  for (auto [count, kind] : runs)
    for (int i = 0; i < count; ++i) kinds += kind == 'A' ? "AS" : kind == 'M' ? "MSS" : std::string(1, kind);
  return kinds;
}

}  // namespace testing_support
