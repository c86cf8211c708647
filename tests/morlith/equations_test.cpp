// Morlith's statements 1 to 56 (QX_Eqn1 to QX_Eqn87, groups 1 to 56,
// QX_If1 to QX_If19) as the host receives them: structure per family, the
// registrations and branch ends, trees token by token, the group protocol of
// Residuals and Jacobian, values at chosen points, and the host's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "morlith_fixture.h"
#include "records.h"
#include "session.h"
#include "test_support.h"
#include "trees.h"
#include "zelvox/inspect.h"

using morlith_test::kFirstEntries;
using morlith_test::kFirstGroups;
using morlith_test::kFirstRows;
using morlith_test::Morlith;
using testing_support::groupsOf;
using testing_support::kGuard;
using testing_support::numberOf;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

// Jacobian writes from this offset, so the buffer below holds kStart + kFirstEntries slots and
// eight spare ones.
constexpr int kStart = 7;  // the position the host asks for; the base hands it back

}  // namespace

// ---------------------------------------------------------------------------
// Structure.

struct FamilyCase {
  // Used only in failure messages.
  const char* label;
  // Inclusive group numbers relative to groupBase; the loops add g0 before looking groups up.
  int firstGroup, lastGroup;
  int rows;
  // Summed over the family's groups and compared with the declared nonzeros of those groups; the
  // three families give 1507 + 5789 + 272 = 7568, the token variable total checked in the next
  // test.
  long long nonzeros;
  int branchEnds;        // AddConditional in SetUpEquations, SetConditionalNZCount in Jacobian
  // Counted as the expression records in the family that are not conditions; their names also give
  // firstEquation and lastEquation.
  int registrations;     // equation trees
  // Condition records of the family; for example 156 + 838 + 0 = 994, the total the next test
  // expects.
  int conditionTrees;
  // Smallest and largest number that numberOf reads from the registration names, for example 1 and
  // 18 for the first family.
  int firstEquation, lastEquation;
};

// Branch ends are counted twice: once from the marks SetUpEquations left in HostState, and once
// from the SetConditionalNZCount calls a live Jacobian makes. Both counts must match the same
// figure.
TEST(MorlithStructure, RowsNonzerosAndBranchEndsPerFamily) {
  const FamilyCase cases[] = {
      {"base cumulatives and kinetic lumps", 1, 10, 269, 1507, 312, 477, 156, 1, 18},
      {"delumping curve, mass split, lump masses", 11, 28, 485, 5789, 1676, 1323, 838, 19, 59},
      {"measured-value correlations", 29, 56, 28, 272, 0, 28, 0, 60, 87},
  };
  Morlith m;
  auto& model = m.model();
  const auto& state = model.HostState();
  const int g0 = model.groupBase;
  // Indexed by expression record and compared with relative group numbers, so each record can be
  // assigned to its family.
  const auto groups = groupsOf(state, g0);
  for (const auto& c : cases) {
    int rows = 0;
    long long nonzeros = 0;
    for (int g = c.firstGroup; g <= c.lastGroup; ++g) {
      // Stops the test before .at() would throw on a group the model never declared.
      ASSERT_TRUE(state.groups.count(g0 + g)) << c.label << " group " << g;
      rows += static_cast<int>(state.groups.at(g0 + g).rows.size());
      nonzeros += state.groups.at(g0 + g).nonzeros;
    }
    EXPECT_EQ(rows, c.rows) << c.label;
    EXPECT_EQ(nonzeros, c.nonzeros) << c.label;
    int marks = 0;
    for (const auto& mark : state.marks)
      if (mark.group >= g0 + c.firstGroup && mark.group <= g0 + c.lastGroup) ++marks;
    EXPECT_EQ(marks, c.branchEnds) << c.label << ": AddConditional";
    int calls = 0;
    // Filled with kGuard and reused for every group; only the trace is checked here, not what
    // Jacobian writes.
    std::vector<double> buffer(kStart + kFirstEntries + 8, kGuard);
    for (int g = c.firstGroup; g <= c.lastGroup; ++g) {
      // A fresh Trace for each group, so take() returns only that group's calls.
      Trace trace;
      m.host().Jacobian(buffer.data(), g0 + g, kStart);
      calls += static_cast<int>(withPrefix(trace.take(), "SetConditionalNZCount").size());
    }
    EXPECT_EQ(calls, c.branchEnds) << c.label << ": SetConditionalNZCount";
    // Starting with low = 1000 and high = 0 makes a family with no registrations fail both bounds
    // checks.
    int registrations = 0, conditionTrees = 0, low = 1000, high = 0;
    for (std::size_t r = 0; r < state.expressions.size(); ++r) {
      if (groups[r] < c.firstGroup || groups[r] > c.lastGroup) continue;
      const auto& record = state.expressions[r];
      // Condition names are QX_If…, so they must stay out of the equation number range.
      if (record.condition) {
        ++conditionTrees;
      } else {
        ++registrations;
        low = std::min(low, numberOf(record.name));
        high = std::max(high, numberOf(record.name));
      }
    }
    EXPECT_EQ(registrations, c.registrations) << c.label;
    EXPECT_EQ(conditionTrees, c.conditionTrees) << c.label;
    EXPECT_EQ(low, c.firstEquation) << c.label;
    EXPECT_EQ(high, c.lastEquation) << c.label;
  }
}

// Each total is the sum of the three family figures above. For example rows are 269 + 485 + 28 and
// registrations are 477 + 1323 + 28 = 1828.
TEST(MorlithStructure, TotalsOfStatementsOneToFiftySix) {
  Morlith m;
  const auto& state = m.model().HostState();
  const int g0 = m.model().groupBase;
  const auto groups = groupsOf(state, g0);
  int equationTrees = 0, conditionTrees = 0, operations = 0, reals = 0, integers = 0, variables = 0;
  for (std::size_t r = 0; r < state.expressions.size(); ++r) {
    if (groups[r] > kFirstGroups) continue;
    const auto& record = state.expressions[r];
    (record.condition ? conditionTrees : equationTrees) += 1;
    // Conditions are counted, but their tokens are left out of the operation, constant and
    // variable totals.
    if (record.condition) continue;
    const auto tokens = testing_support::tokenCounts(record);
    operations += tokens.operations;
    reals += tokens.reals;
    integers += tokens.integers;
    variables += tokens.variables;
  }
  int rows = 0, marks = 0, patternMarks = 0;
  long long nonzeros = 0;
  for (int g = 1; g <= kFirstGroups; ++g) {
    rows += static_cast<int>(state.groups.at(g0 + g).rows.size());
    nonzeros += state.groups.at(g0 + g).nonzeros;
  }
  // The comparison adds 0 or 1. Both mark kinds must total 1988, which is 312 + 1676, the family
  // branch ends.
  for (const auto& mark : state.marks) marks += mark.group <= g0 + kFirstGroups;
  for (const auto& mark : state.patternMarks) patternMarks += mark.group <= g0 + kFirstGroups;
  EXPECT_EQ(rows, kFirstRows);
  EXPECT_EQ(nonzeros, kFirstEntries);
  EXPECT_EQ(equationTrees, 1828);
  EXPECT_EQ(conditionTrees, 994);
  EXPECT_EQ(patternMarks, 1988);
  EXPECT_EQ(marks, 1988);
  EXPECT_EQ(operations, 6609);
  EXPECT_EQ(reals, 865);
  EXPECT_EQ(integers, 1);
  EXPECT_EQ(variables, 7568);
}

// Names, groups and conditions in the order of one pass.
TEST(MorlithStructure, ConditionsOfAPassInEmissionOrderWithTheirDepths) {
  struct Pass {
    int group;
    // Pairs of the number numberOf reads from the QX_If name and the record's depth.
    std::vector<std::pair<int, int>> conditions;  // number, depth
  };
  // The listed order is emission order, not numeric order. In group 20, QX_If13 comes before
  // QX_If12, and each depth-1 condition is followed by its depth-2 ones.
  const Pass passes[] = {
      {6, {{1, 1}, {2, 1}, {3, 1}}},
      {11, {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}}},
      {20, {{10, 1}, {11, 2}, {13, 2}, {12, 1}, {14, 2}, {16, 2}, {15, 1}, {17, 2}, {19, 2}, {18, 1}}},
  };
  Morlith m;
  const auto& state = m.model().HostState();
  const auto groups = groupsOf(state, m.model().groupBase);
  for (const auto& pass : passes) {
    std::vector<std::pair<int, int>> seen;
    // The loop stops once as many conditions are seen as are listed, so only the first pass of the
    // group is compared; later passes repeat the same names.
    for (std::size_t r = 0; r < state.expressions.size() && seen.size() < pass.conditions.size(); ++r)
      if (state.expressions[r].condition && groups[r] == pass.group)
        seen.emplace_back(numberOf(state.expressions[r].name), state.expressions[r].depth);
    EXPECT_EQ(seen, pass.conditions) << "group " << pass.group;
  }
}

TEST(MorlithStructure, TheChainOfTheCurveClosesWithSixBranchEndsInARow) {
  Morlith m;
  const auto& state = m.model().HostState();
  std::size_t last = 0;
  for (std::size_t r = 0; r < state.expressions.size(); ++r)
    if (state.expressions[r].name == "QX_Eqn25") {
      last = r;
      break;
    }
  // This also keeps last - 12 below from wrapping round as an unsigned value.
  ASSERT_GT(last, 0u);
  int closing = 0;
  // Pattern marks placed directly after the first QX_Eqn25 record.
  for (const auto& mark : state.patternMarks) closing += mark.afterRecords == last + 1;
  EXPECT_EQ(closing, 6);
  // Seven equations of one pass on one row, the six conditions with it.
  for (std::size_t r = last - 12; r <= last; ++r)
    EXPECT_EQ(state.expressions[r].equationIndex, state.expressions[last].equationIndex) << r;
}

// ---------------------------------------------------------------------------
// Places and trees of the first registration of each name.

TEST(MorlithTrees, TokenStrings) {
  // Places are relative: registrationText subtracts groupBase and counterBase, so "g1 e0" is group
  // 1 at the first row. QX_Eqn20 and QX_Eqn22 both sit at e269, one row shared by alternatives.
  const testing_support::WrittenRegistration cases[] = {
      {"QX_Eqn1", "g1 e0", "#20 BASE_DELUMP_CUM(1) BASE_DELUMP(1)"},
      {"QX_Eqn4", "g4 e3", "#20 BASE_SG_INV(1) #22 1.0 BASE_SG(1)"},
      {"QX_Eqn9", "g6 e6", "#20 BASE_DELUMP_CUM(2) #19 1e-06 BASE_DELUMP_CUM(1)"},
      {"QX_Eqn10", "g6 e7", "#20 BASE_SG_INV_CUM(2) #19 BASE_SG_INV_CUM(1) #21 1e-06 BASE_SG_INV(2)"},
      {"QX_Eqn15",
       "g7 e265", "#20 G_RUMP #21 #20 int:1 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4)"},
      {"QX_Eqn16",
       "g8 e266", "#20 L_LUMP #19 #19 KINETIC_LUMPS(5) KINETIC_LUMPS(6) #19 #19 KINETIC_LUMPS(7) KINETIC_LUMPS(8) "
       "#19 #19 KINETIC_LUMPS(9) KINETIC_LUMPS(10) KINETIC_LUMPS(11)"},
      {"QX_Eqn20",
       "g11 e269", "#20 DELUMPCURVE(1) #21 BASE_DELUMP(1) #19 #21 0.05 #21 X2 #20 BASE_TEMP(1) NAPHTHA_CUT_PT "
       "#21 0.05 #21 X1 #20 #19 20.0 NAPHTHA_CUT_PT BASE_TEMP(1)"},
      {"QX_Eqn22",
       "g11 e269", "#20 DELUMPCURVE(1) #21 BASE_DELUMP(1) #19 #21 0.025 #21 X3 #20 BASE_TEMP(1) #19 -20.0 "
       "LCO_CUT_PT #21 0.025 #21 X2 #20 #19 20.0 LCO_CUT_PT BASE_TEMP(1)"},
      {"QX_Eqn27", "g13 e323", "#1 L_LUMP_CUM(1)"},
      {"QX_Eqn35",
       "g20 e330", "#20 N_LUMP_CUM(2) #19 N_LUMP_CUM(1) #21 #22 #20 NAPHTHA_CUT_PT BASE_TEMP(1) #20 BASE_TEMP(2) "
       "BASE_TEMP(1) DELUMPCURVE(2)"},
      {"QX_Eqn37", "g20 e331", "#19 N_LUMP_NONCUM(2) #20 N_LUMP_CUM(1) N_LUMP_CUM(2)"},
      {"QX_Eqn38",
       "g20 e332", "#20 L_LUMP_CUM(2) #19 L_LUMP_CUM(1) #21 #22 #20 BASE_TEMP(2) NAPHTHA_CUT_PT #20 BASE_TEMP(2) "
       "BASE_TEMP(1) DELUMPCURVE(2)"},
      {"QX_Eqn52", "g21 e746", "#20 G_RUMP_CALC N_LUMP_CUM(53)"},
      {"QX_Eqn56", "g25 e750", "#19 G_RUMP_BIAS #20 G_RUMP_CALC G_RUMP"},
      {"QX_Eqn60",
       "g29 e754", "#20 N_SULFUR_MEAS #21 #21 VBFEEDSULFUR N_SULF_C #19 N_SUL_SUL_MULT #21 N_SUL_CONV_MULT #20 "
       "VBCONV BASECONV"},
      {"QX_Eqn63",
       "g32 e757", "#20 R_SULFUR_MEAS #22 #20 #20 #20 #20 VBFEEDSULFUR #21 94.1177 KINETIC_LUMPS(1) #21 G_RUMP "
       "N_SULFUR_MEAS #21 L_LUMP L_SULFUR_MEAS #21 H_LUMP H_SULFUR_MEAS R_LUMP"},
      {"QX_Eqn64", "g33 e758", "#20 N_NIT_MEAS #21 #21 VBFEEDNIT N_NIT_C N_NIT_NIT_MULT"},
      {"QX_Eqn67",
       "g36 e761", "#20 R_NIT_MEAS #22 #20 #20 #20 VBFEEDNIT #21 G_RUMP N_NIT_MEAS #21 L_LUMP L_NIT_MEAS #21 H_LUMP "
       "H_NIT_MEAS R_LUMP"},
      {"QX_Eqn84",
       "g53 e778", "#20 N_VISC100_MEAS #19 -1.90646 #19 #19 N_VISC100_C #21 N_VISC100_CONV_MULT #20 VBCONV "
       "BASECONV #19 #21 N_VISC100_SG_MULT #20 VBFEEDSG BASEFEEDSG #21 N_VISC100_SUL_MULT #20 VBFEEDSULFUR "
       "BASEFEEDSULFUR"},
      {"QX_If1", "d1 f6 e7", "#9 BASE_DELUMP(2) 0.0"},
      {"QX_If2", "d1 f8 e8", "#5 #9 BASE_SULFUR(2) 0.0 #9 BASE_DELUMP(2) 0.0"},
      {"QX_If5", "d2 f269 e269", "#10 BASE_TEMP(1) #19 20.0 NAPHTHA_CUT_PT"},
      {"QX_If6", "d3 f269 e269", "#10 BASE_TEMP(1) #19 -20.0 LCO_CUT_PT"},
      {"QX_If12", "d1 f332 e332", "#5 #10 BASE_TEMP(2) LCO_CUT_PT #9 BASE_TEMP(2) NAPHTHA_CUT_PT"},
      {"QX_If14", "d2 f332 e332", "#5 #9 BASE_TEMP(2) LCO_CUT_PT #10 BASE_TEMP(1) LCO_CUT_PT"},
      {"QX_If18", "d1 f336 e336", "#9 BASE_TEMP(2) HCO_CUT_PT"},
      {"QX_If19", "d2 f336 e336", "#10 BASE_TEMP(1) HCO_CUT_PT"},
  };
  Morlith m;
  for (const auto& written : cases) {
    // Stops before registration() is asked for a name that was never registered.
    ASSERT_GT(m.registrations(written.name), 0) << written.name;
    // Only the first registration of each name is compared, as one text line.
    EXPECT_EQ(testing_support::registrationText(m.registration(written.name), m.model().groupBase,
                                                m.session.counterBase()),
              testing_support::registrationText(written));
  }
}

// Each equation is registered once per pass of its loop, under the same name.
TEST(MorlithTrees, RegistrationsPerName) {
  // 1 is an equation outside any loop; 52 and 53 are passes of the loops over cuts, counted from 2
  // or from 1.
  const std::pair<const char*, int> cases[] = {
      {"QX_Eqn5", 1}, {"QX_Eqn6", 52}, {"QX_Eqn14", 52}, {"QX_Eqn19", 53}, {"QX_Eqn25", 53},
      {"QX_Eqn26", 1}, {"QX_Eqn34", 52}, {"QX_Eqn51", 52}, {"QX_Eqn87", 1}, {"QX_If1", 52},
      {"QX_If4", 53}, {"QX_If9", 53}, {"QX_If19", 52},
  };
  Morlith m;
  // registrations(name) counts records under that name, conditions included.
  for (const auto& [name, count] : cases) EXPECT_EQ(m.registrations(name), count) << name;
}
