// Every registration of one JacPattern call of Morlith, in order, against the
// model's equations and conditions as written (written_registrations.h): its
// name, its place (group and row, or depth, first row and row) and its tree,
// each loop's body expanded pass by pass with i (and j) set.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "morlith_fixture.h"
#include "trees.h"
#include "written_registrations.h"

using morlith_test::Morlith;
using morlith_written::Item;
using testing_support::Subscripts;
using testing_support::WrittenRegistration;

namespace {

struct Expected {
  WrittenRegistration written;
  Subscripts at;
};

// The registrations the statements make in one call, rows counted from the
// model's first.
std::vector<Expected> expectedRegistrations() {
  std::vector<Expected> out;
  int row = 0;  // the first row of the statement's current pass
  auto add = [&out](const Item& item, int group, int base, const Subscripts& at) {
    const std::string place = item.condition ? "d" + std::to_string(item.depth) + " f" +
                                                   std::to_string(base + item.first) + " e" +
                                                   std::to_string(base + item.row)
                                             : "g" + std::to_string(group) + " e" + std::to_string(base + item.row);
    out.push_back({{item.name(), place, item.tree}, at});
  };
  for (const auto& s : morlith_written::statements()) {
    if (s.from == 0) {
      for (const auto& item : s.items) add(item, s.group, row, Subscripts());
      row += s.rows;
      continue;
    }
    for (int i = s.from; i <= s.to; ++i) {
      for (std::size_t k = 0; k < s.items.size(); ++k) {
        const Item& item = s.items[k];
        if ((item.only == 1 && i != s.from) || (item.only == 2 && i == s.from)) continue;
        if (!item.inStep) {
          add(item, s.group, row, Subscripts(i));
          continue;
        }
        std::size_t end = k;
        while (end < s.items.size() && s.items[end].inStep) ++end;
        for (int j = s.steps.from; j <= s.steps.to; ++j)
          for (std::size_t n = k; n < end; ++n)
            add(s.items[n], s.group, row + s.steps.firstRow + (j - s.steps.from) * s.steps.rows, Subscripts(i, j));
        k = end - 1;
      }
      row += s.rows;
    }
  }
  return out;
}

}  // namespace

// The written table on its own: 17,359 equation trees and 3,359 condition
// trees on the rows 0 to 11,615, each row first taken in order.
TEST(MorlithRegistrations, TheWrittenTableCoversEveryRowOnce) {
  const auto expected = expectedRegistrations();
  int equations = 0, conditions = 0, nextRow = 0;
  for (const auto& e : expected) {
    const bool condition = e.written.place[0] == 'd';
    (condition ? conditions : equations) += 1;
    if (condition) continue;
    const int row = std::stoi(e.written.place.substr(e.written.place.find(" e") + 2));
    ASSERT_LE(row, nextRow) << e.written.name << " " << e.written.place;
    if (row == nextRow) ++nextRow;
  }
  EXPECT_EQ(equations, 17359);
  EXPECT_EQ(conditions, 3359);
  EXPECT_EQ(nextRow, 11616);
}

TEST(MorlithRegistrations, EveryRegistrationOfACallIsTheEquationAsWritten) {
  Morlith m;
  const auto& records = m.state().expressions;
  const auto expected = expectedRegistrations();
  ASSERT_EQ(records.size(), expected.size());
  int differing = 0;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto& e = expected[k];
    const std::string actual =
        testing_support::registrationText(records[k], m.session.groupBase(), m.session.counterBase());
    const std::string written = testing_support::registrationText(e.written, e.at);
    EXPECT_EQ(actual, written) << "registration " << k << " (i = " << e.at.i << ", j = " << e.at.j << ")";
    if (actual != written && ++differing == 20) FAIL() << "and more: the first 20 that differ are shown";
  }
}
