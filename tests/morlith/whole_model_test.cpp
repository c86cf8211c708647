// The whole Morlith model as one call of SetUpEquations and JacPattern
// declares it: the totals, the families in order with their first rows, and
// the variables named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "morlith_fixture.h"
#include "zelvox/inspect.h"

using morlith_test::census;
using morlith_test::Morlith;

namespace {

struct Family {
  const char* label;
  int firstGroup, lastGroup;
  const char* firstEquation;
  int firstRow;  // from the base counter
  int rows;
  int trees;
  long long variables;  // in the equation trees
};

// The fifteen families in emission order. The Twu family names 53 more
// variables than first counted: QX_Eqn142 is the difference of two variables,
// not the identity of one.
const Family kFamilies[] = {
    {"base-curve cumulatives", 1, 6, "QX_Eqn1", 0, 265, 473, 1469},
    {"product lumps", 7, 10, "QX_Eqn15", 265, 4, 4, 38},
    {"delumping curve", 11, 11, "QX_Eqn19", 269, 53, 371, 1908},
    {"lump mass split", 12, 20, "QX_Eqn26", 322, 424, 944, 3861},
    {"lump calculated values and biases", 21, 28, "QX_Eqn52", 746, 8, 8, 20},
    {"measured-value correlations", 29, 56, "QX_Eqn60", 754, 28, 28, 272},
    {"delumped property curves", 57, 57, "QX_Eqn88", 782, 424, 1908, 9010},
    {"Twu molecular weight", 58, 58, "QX_Eqn124", 1206, 7155, 9328, 33760 + 53},
    {"mole curve and lump mole split", 59, 68, "QX_Eqn157", 8361, 477, 997, 4020},
    {"lump molar volumes", 69, 78, "QX_Eqn184", 8838, 636, 636, 2116},
    {"lump property cumulatives", 79, 107, "QX_Eqn204", 9474, 1484, 1484, 5908},
    {"predicted values and biases", 108, 163, "QX_Eqn260", 10958, 56, 56, 152},
    {"volume curve", 164, 167, "QX_Eqn316", 11014, 159, 159, 476},
    {"lump volume split", 168, 176, "QX_Eqn321", 11173, 424, 944, 3861},
    {"light ends and C5 composition", 177, 195, "QX_Eqn347", 11597, 19, 19, 64},
};

}  // namespace

// The totals of one call, as every model has them: tests/models. Here what
// the tree nodes add up to, at any base.
TEST(MorlithWholeModel, TotalsOfOneCallAtAnyBase) {
  for (const int base : {0, 1000, -7}) {
    Morlith m(false);
    auto& state = m.model().HostState();
    state.baseJacPattern = base;
    if (base >= 0) state.baseSetUpEquations = base;
    m.setUpEquations();
    const auto c = census(state, m.model().groupBase, 1, 195);
    EXPECT_EQ(c.treeVariables, 66988) << base;
    EXPECT_EQ(c.conditionNames.count("QX_If27"), 0u) << base;
    EXPECT_EQ(c.branchEnds, 6718) << base;
    EXPECT_EQ(c.operations, 80918) << base;
    EXPECT_EQ(c.reals, 22378) << base;
    EXPECT_EQ(c.integers, 1) << base;
  }
}

TEST(MorlithWholeModel, NodesOfTheTreesByKind) {
  Morlith m;
  long long operations[2] = {}, reals[2] = {}, variables[2] = {};
  long long scalars = 0, oneIndex = 0, twoIndex = 0;
  for (const auto& r : m.state().expressions) {
    const int k = r.condition ? 1 : 0;
    for (const auto& t : r.tokens) {
      operations[k] += t.kind == zelvox::TreeToken::Op;
      reals[k] += t.kind == zelvox::TreeToken::Real;
      if (t.kind != zelvox::TreeToken::Variable) continue;
      ++variables[k];
      const auto name = zelvox::displayName(*t.variable);
      if (name.find('(') == std::string::npos) ++scalars;
      else if (name.find(',') == std::string::npos) ++oneIndex;
      else ++twoIndex;
    }
  }
  EXPECT_EQ(operations[0], 71757);
  EXPECT_EQ(operations[1], 9161);
  EXPECT_EQ(reals[0], 19521);
  EXPECT_EQ(reals[1], 2857);
  EXPECT_EQ(variables[0], 66935 + 53);
  EXPECT_EQ(variables[1], 7596);
  EXPECT_EQ(scalars, 8787);
  EXPECT_EQ(oneIndex, 34050 + 53);
  EXPECT_EQ(twoIndex, 31694);
}

TEST(MorlithWholeModel, FamiliesInOrderWithTheirFirstRows) {
  Morlith m;
  const int base = m.session.counterBase();
  for (const auto& f : kFamilies) {
    const auto c = census(m.state(), m.model().groupBase, f.firstGroup, f.lastGroup);
    EXPECT_EQ(c.rows, f.rows) << f.label;
    EXPECT_EQ(c.registrations, f.trees) << f.label;
    EXPECT_EQ(c.treeVariables, f.variables) << f.label;
    EXPECT_EQ(c.nonzeros, f.variables) << f.label;
    EXPECT_EQ(m.registration(f.firstEquation).equationIndex - base, f.firstRow) << f.label;
    EXPECT_EQ(m.registration(f.firstEquation).group, m.model().groupBase + f.firstGroup) << f.label;
    // The same from the equation trees alone: their rows, the first of them,
    // and their variable operands.
    std::set<int> rows;
    int trees = 0, first = 1 << 30;
    long long variables = 0;
    for (const auto& r : m.state().expressions) {
      if (r.condition || r.group < m.model().groupBase + f.firstGroup || r.group > m.model().groupBase + f.lastGroup)
        continue;
      ++trees;
      rows.insert(r.equationIndex);
      first = std::min(first, r.equationIndex - base);
      variables += testing_support::variablesIn(r);
    }
    EXPECT_EQ(static_cast<int>(rows.size()), f.rows) << f.label;
    EXPECT_EQ(trees, f.trees) << f.label;
    EXPECT_EQ(first, f.firstRow) << f.label;
    EXPECT_EQ(variables, f.variables) << f.label;
  }
  EXPECT_EQ(m.registration("QX_Eqn365").equationIndex - base, 11615);
}

// No guard against a zero residue lump: the two balances that divide by it are
// written as inf or NaN, without a message, and the rows after them as usual.
TEST(MorlithWholeModel, AZeroResidueLumpIsWrittenAsItComes) {
  Morlith m;
  m.session.set("R_LUMP=0");
  std::vector<std::string> messages;
  m.session.captureMessages(&messages);
  const auto rows = m.residuals();
  m.jacobian(&messages);
  for (const char* name : {"QX_Eqn63", "QX_Eqn67"})
    EXPECT_FALSE(std::isfinite(rows[static_cast<std::size_t>(m.row(name))])) << name;
  EXPECT_TRUE(std::isfinite(rows[static_cast<std::size_t>(m.row("QX_Eqn68"))]));
  EXPECT_TRUE(std::isfinite(rows.back()));
  EXPECT_TRUE(messages.empty());
}
