// Reading what a model left in the host's record: runs of host calls, the
// numbers of equation and condition names, the local group of each
// expression, and recorded trees as text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "session.h"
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

// How a tree text writes a real constant.
enum class RealText {
  Shortest,        // the shortest exact form, as the command-line host writes it
  TaggedShortest,  // "real:" and the shortest exact form
  TaggedDigits,    // "r:" and all 17 digits
};

inline std::string realText(double value, RealText form) {
  switch (form) {
    case RealText::Shortest: return host::formatReal(value);
    case RealText::TaggedShortest: return "real:" + host::formatReal(value);
    case RealText::TaggedDigits: break;
  }
  char text[40];
  std::snprintf(text, sizeof text, "r:%.17g", value);
  return text;
}

// One token of a recorded tree: "#code", a real constant as `form` writes it,
// "int:<n>", or the variable as NAME, NAME(k) or NAME(i,j).
inline std::string tokenText(const zelvox::TreeToken& t, RealText form) {
  switch (t.kind) {
    case zelvox::TreeToken::Op: return "#" + std::to_string(t.code);
    case zelvox::TreeToken::Real: return realText(t.real, form);
    case zelvox::TreeToken::Integer: return "int:" + std::to_string(t.integer);
    case zelvox::TreeToken::Variable: break;
  }
  return zelvox::displayName(*t.variable);
}

// A recorded tree, its tokens in prefix order separated by spaces.
inline std::string treeText(const zelvox::ExpressionRecord& record, RealText form) {
  std::string text;
  for (const auto& t : record.tokens) {
    if (!text.empty()) text += ' ';
    text += tokenText(t, form);
  }
  return text;
}

}  // namespace testing_support
