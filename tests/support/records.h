// Reading what a model left in the host's record: runs of host calls, the
// numbers of equation and condition names and the local group of each
// expression. Recorded trees as text are in trees.h.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zelvox/inspect.h"

namespace testing_support {

// Asserts that `expected` appears, line for line, somewhere in `calls`.
inline void expectRunAnywhere(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  ASSERT_FALSE(expected.empty());
  const bool found = std::search(calls.begin(), calls.end(), expected.begin(), expected.end()) != calls.end();
  EXPECT_TRUE(found) << "missing the sequence that starts with " << expected.front() << " (" << expected.size()
                     << " lines)";
}

// Asserts that `expected` appears, line for line, in `calls`, starting at the
// first occurrence of its first line.
inline void expectRunFromFirst(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  ASSERT_FALSE(expected.empty());
  std::size_t at = 0;
  while (at < calls.size() && calls[at] != expected.front()) ++at;
  ASSERT_LT(at, calls.size()) << "missing: " << expected.front();
  ASSERT_LE(at + expected.size(), calls.size());
  const std::vector<std::string> actual(calls.begin() + static_cast<long>(at),
                                        calls.begin() + static_cast<long>(at + expected.size()));
  EXPECT_EQ(actual, expected);
}

// The number in an equation's or condition's name ("QX_Eqn42" -> 42).
inline int numberOf(const std::string& name) {
  return std::stoi(name.substr(name.find_first_of("0123456789")));
}

// The local group of each expression record: an equation's own, a
// condition's that of the equation before it.
inline std::vector<int> groupsOf(const zelvox::ModelState& state, int groupBase) {
  std::vector<int> out;
  int current = 0;
  for (const auto& r : state.expressions) {
    if (!r.condition) current = r.group - groupBase;
    out.push_back(current);
  }
  return out;
}

}  // namespace testing_support
