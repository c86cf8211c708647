// The rows of each equation group as the stand-in counts them: from what the
// last SetUpEquations declared (rows and branch ends), whether or not
// JacPattern has run, so that the residuals of a single group land where the
// residuals of all groups put them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "deleting_destructor.h"
#include "protocol/model.h"
#include "quorra/quorra.h"
#include "session.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::kGuard;

namespace {

// The generic model on its own, as a model object of no equations.
class BareModel final : public QX_GENERICMODEL {
 public:
  BareModel() : QX_GENERICMODEL(false, nullptr) {}
  PROTOCOL_DELETING_DESTRUCTOR
};

// ---------------------------------------------------------------------------
// Declarations read into rows.

// A group's declarations: R a row (SetGroupLimits), C a branch end (AddConditional).
struct Declared {
  const char* label;
  const char* calls;
  int rows;  // what the group adds to the row count
};

int rowsCounted(const char* calls) {
  BareModel model;
  model.SetUpEquations();
  constexpr int kGroup = 7;
  for (const char* c = calls; *c; ++c) {
    if (*c == 'R') model.SetGroupLimits(kGroup);
    else model.AddConditional();
  }
  int position = 100;
  model.AddEqnsInGroup(kGroup, position);
  return position - 100;
}

}  // namespace

TEST(GroupRows, ConditionalStatementsCountTheRowsOfOneBranch) {
  const Declared cases[] = {
      {"one row", "R", 1},
      {"rows only", "RRRR", 4},
      {"one statement", "RCRC", 1},
      {"branches of two rows", "RRCRRC", 2},
      {"rows around a statement", "RRCRCR", 3},
      {"two statements in a row", "RCRCRCRC", 2},
      {"an else-if chain", "RCRCRCC", 1},
      {"a chain of five, two rows per branch", "RRCRRCRRCRRCRRCCCC", 2},
      {"a statement nested in a first branch", "RCRCCRC", 1},
      {"the chain of six in every pass of a loop", "RCRCRCRCRCRCCCCC" "RCRCRCRCRCRCCCCC" "RCRCRCRCRCRCCCCC", 3},
      // Declarations that two sets of statements could have made: rows, then
      // two statements of one row each (3), or one statement whose second
      // branch holds another statement and a row (2). A branch end closes the
      // open second branch where it can.
      {"read as two statements", "RRCRCRCRC", 3},
      // Declarations that no statements could have made: every row counts.
      {"a branch end without its pair", "RC", 1},
      {"a second branch with more rows than the first could have", "RCRRC", 3},
      {"no rows", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rowsCounted(c.calls), c.rows) << c.label << ": " << c.calls;
}

TEST(GroupRows, ASecondSetUpReplacesTheCounts) {
  BareModel model;
  model.SetUpEquations();
  for (const char* c = "RRCRRC"; *c; ++c) *c == 'R' ? model.SetGroupLimits(3) : model.AddConditional();
  int position = 0;
  model.AddEqnsInGroup(3, position);
  EXPECT_EQ(position, 2);
  model.SetUpEquations();
  model.SetGroupLimits(3);
  position = 0;
  model.AddEqnsInGroup(3, position);
  EXPECT_EQ(position, 1) << "the rows of the last set-up only";
  model.SetUpEquations();
  model.SetGroupLimits(4);
  position = 0;
  model.AddEqnsInGroup(3, position);
  EXPECT_EQ(position, 0) << "a group the last set-up did not declare";
}

// ---------------------------------------------------------------------------
// The three models, with their equations set up and no JacPattern.

namespace {


bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Model {
  std::ostringstream messages;
  host::Session session;
  explicit Model(const char* name) : session(name, messages) { session.applyDefaults(); }
  QX_ModelType& host() { return session.model(); }
  zelvox::ModelState& state() { return host().HostState(); }
};

// Every group's slice, each asked on its own into one buffer, against the
// buffer of all groups at once: each group writes only where no other did,
// and together they write what group 0 writes.
template <class Evaluate>
void expectSlicesOfGroupZero(const char* what, int groupBase, int groups, std::size_t size, Evaluate evaluate) {
  SCOPED_TRACE(what);
  std::vector<double> all(size + 8, kGuard), single(size + 8, kGuard);
  evaluate(all.data(), 0);
  for (std::size_t k = 0; k < size; ++k) ASSERT_FALSE(sameBits(all[k], kGuard)) << "group 0 writes " << k;
  for (int g = 1; g <= groups; ++g) {
    const std::vector<double> before = single;
    evaluate(single.data(), groupBase + g);
    int written = 0;
    for (std::size_t k = 0; k < single.size(); ++k) {
      if (sameBits(single[k], before[k])) continue;
      ++written;
      EXPECT_TRUE(sameBits(before[k], kGuard)) << "group " << g << " writes again at " << k;
    }
    EXPECT_GT(written, 0) << "group " << g;
  }
  for (std::size_t k = 0; k < single.size(); ++k)
    ASSERT_TRUE(sameBits(single[k], all[k])) << "position " << k << ": " << single[k] << " against " << all[k];
}

void expectGroupsWhereGroupZeroPutsThem(Model& m, int groups) {
  const int groupBase = m.state().maxGroup - groups;
  const auto rows = static_cast<std::size_t>(m.state().localEqnCount);
  const auto entries = m.state().nonzeros.size();
  expectSlicesOfGroupZero("residuals", groupBase, groups, rows,
                          [&](double* buffer, int group) { m.host().Residuals(buffer, group, 0); });
  expectSlicesOfGroupZero("derivatives", groupBase, groups, entries,
                          [&](double* buffer, int group) { m.host().Jacobian(buffer, group, 0); });
}

struct Compiled {
  const char* model;
  int groups;
};

}  // namespace

TEST(GroupRows, SingleGroupsAfterSetUpAloneLandWhereAllGroupsPutThem) {
  const Compiled models[] = {{"Quendry", 94}, {"Morlith", 195}};
  for (const auto& c : models) {
    SCOPED_TRACE(c.model);
    Model m(c.model);
    ASSERT_GE(m.host().SetUpEquations(), 0);
    ASSERT_TRUE(m.state().expressions.empty()) << "no JacPattern";
    expectGroupsWhereGroupZeroPutsThem(m, c.groups);

    // A second set-up from another last group replaces the first.
    QX_ModelType::m_stLastGroup += 1000;
    ASSERT_GE(m.host().SetUpEquations(), 0);
    ASSERT_EQ(m.state().minGroup, QX_ModelType::m_stLastGroup - c.groups + 1);
    expectGroupsWhereGroupZeroPutsThem(m, c.groups);
  }
}

// Stravane computes nothing itself: the rows the host skips for each group
// after SetUpEquations alone are the rows that JacPattern then registers in it.
TEST(GroupRows, StravaneGroupsAfterSetUpAloneHoldTheRowsOfTheirTrees) {
  Model m("Stravane");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first set-up" : "second set-up");
    QX_ModelType::m_stLastGroup += 1000 * round;
    ASSERT_GE(m.host().SetUpEquations(), 0);
    const int first = m.state().minGroup;
    ASSERT_EQ(m.state().maxGroup - first + 1, 403);
    std::vector<int> skipped;
    for (int g = first; g < first + 403; ++g) {
      int position = 0;
      m.host().AddEqnsInGroup(g, position);
      skipped.push_back(position);
    }
    std::vector<long long> pattern(m.state().nonzeros.size() + 64);
    long long* p = pattern.data();
    long long* q = pattern.data();
    m.host().JacPattern(p, q, nullptr);
    int rows = 0;
    for (int g = first; g < first + 403; ++g) {
      const int registered = static_cast<int>(m.state().groups.at(g).rows.size());
      EXPECT_EQ(skipped[static_cast<std::size_t>(g - first)], registered) << "group " << g - first + 1;
      rows += registered;
    }
    EXPECT_EQ(rows, 6705);
  }
}
