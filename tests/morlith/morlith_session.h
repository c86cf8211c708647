// A Morlith model object of the plug-in, driven as the host drives it, with
// what the equation tests read of it: values by name, registrations, trees
// in a comparable form, residuals and derivative entries by row and position.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "morlith_fixture.h"
#include "records.h"
#include "session.h"
#include "zelvox/inspect.h"

namespace morlith_families {

// The model run with one group at a time: residuals and derivative entries
// straight from the model's own operations, and the host's check.
struct MorlithGroups : morlith_test::Morlith {
  using morlith_test::Morlith::Morlith;

  // Residuals of one group (or all for 0), by row from the model's first.
  std::vector<double> residuals(int g = 0) {
    std::vector<double> buffer(static_cast<std::size_t>(session.recorded().rows()), std::nan(""));
    host().Residuals(buffer.data(), g == 0 ? 0 : group(g), 0);
    return buffer;
  }
  // Derivative entries of one group (or all for 0), by pattern position.
  std::vector<double> jacobian(int g = 0) {
    std::vector<double> buffer(static_cast<std::size_t>(session.recorded().entries()), std::nan(""));
    host().Jacobian(buffer.data(), g == 0 ? 0 : group(g), 0);
    return buffer;
  }
  // The entries of one registration of an equation within a Jacobian.
  std::vector<double> entries(const std::vector<double>& jacobian, const std::string& name, int n) {
    const auto& r = registration(name, n);
    int count = 0;
    for (const auto& t : r.tokens) count += t.kind == zelvox::TreeToken::Variable;
    return {jacobian.begin() + r.patternOffset, jacobian.begin() + r.patternOffset + count};
  }
  // The equation the host's evaluation of the trees takes for each row.
  std::string activeAt(int row) {
    const auto* record = session.recorded().residuals().active.at(static_cast<std::size_t>(row));
    return record ? record->name : "?";
  }
  bool check() {
    std::ostringstream report;
    const bool passed = host::runCheck(session, report);
    if (!passed) ADD_FAILURE() << report.str();
    return passed;
  }
};

// A number as the tree comparisons show it: every bit, and marked real.
inline std::string realToken(double value) {
  return testing_support::realText(value, testing_support::RealText::TaggedDigits);
}

// A recorded tree as "#code", real constants "r:<17 digits>", integer
// constants "int:<n>" and variables NAME, NAME(k) or NAME(i,j).
inline std::string treeOf(const zelvox::ExpressionRecord& record) {
  return testing_support::treeText(record, testing_support::RealText::TaggedDigits);
}

// A tree written out in prefix tokens, as the host receives it: "#code",
// numbers (all real constants), NAME, NAME(i), NAME(i-1), NAME(i,1),
// NAME(i,j), NAME(i,j-1), NAME(i,20); i and j are replaced by the pass's
// values. Returns the form of treeOf.
inline std::string written(const std::string& text, int i, int j = 0) {
  auto subscript = [&](const std::string& s) -> std::string {
    if (s == "i") return std::to_string(i);
    if (s == "i-1") return std::to_string(i - 1);
    if (s == "j") return std::to_string(j);
    if (s == "j-1") return std::to_string(j - 1);
    if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos) return s;
    throw std::runtime_error("an index expected: " + s);
  };
  std::istringstream in(text);
  std::string token, out;
  while (in >> token) {
    if (!out.empty()) out += ' ';
    if (token[0] == '#') {
      out += token;
      continue;
    }
    char* end = nullptr;
    const double number = std::strtod(token.c_str(), &end);
    if (end && *end == '\0') {
      out += realToken(number);
      continue;
    }
    const auto open = token.find('(');
    if (open == std::string::npos) {
      out += token;
      continue;
    }
    if (token.back() != ')') throw std::runtime_error("a subscript without its end: " + token);
    const std::string inside = token.substr(open + 1, token.size() - open - 2);
    const auto comma = inside.find(',');
    out += token.substr(0, open + 1) + subscript(inside.substr(0, comma));
    if (comma != std::string::npos) out += "," + subscript(inside.substr(comma + 1));
    out += ")";
  }
  return out;
}

}  // namespace morlith_families
