// Morlith's statements 59 to 195 as the host receives and evaluates them: the
// structure of each family, the three lump splits as one template, the
// agreement of the four walks, single groups against the whole, and values at
// the points where these equations are known to depart from the obvious (the
// host's check at several points: tests/models).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "check.h"
#include "morlith_fixture.h"
#include "records.h"
#include "test_support.h"
#include "trees.h"
#include "zelvox/inspect.h"

using morlith_test::census;
using morlith_test::Morlith;

using testing_support::numberOf;
using testing_support::tokenText;

namespace {

struct FamilyCase {
  const char* label;
  int firstGroup, lastGroup;
  int rows;
  long long nonzeros;
  int branchEnds;
  int registrations;
  int conditionTrees;
  int names;
  int conditionNames;
  int reals;  // real constants in the trees
};

// The families as the residual side lists them, each with its groups.
const FamilyCase kResidualFamilies[] = {
    {"mole curve and molar volumes", 59, 78, 1113, 6136, 1040, 1633, 520, 47, 10, 212},
    {"per-lump property cumulatives", 79, 107, 1484, 5908, 0, 1484, 0, 56, 0, 0},
    {"predicted values and biases", 108, 163, 56, 152, 0, 56, 0, 56, 0, 0},
    {"volume curve and lump volume cumulatives", 164, 176, 583, 4337, 1040, 1103, 520, 31, 10, 0},
    {"light ends and C5 composition", 177, 195, 19, 64, 0, 19, 0, 19, 0, 0},
};

// The same groups as the tree side lists them.
const FamilyCase kTreeFamilies[] = {
    {"mole curve and lump mole split", 59, 68, 477, 4020, 1040, 997, 520, 27, 10, 0},
    {"lump molar volumes", 69, 78, 636, 2116, 0, 636, 0, 20, 0, 212},
    {"lump property cumulatives", 79, 107, 1484, 5908, 0, 1484, 0, 56, 0, 0},
    {"predicted values and biases", 108, 163, 56, 152, 0, 56, 0, 56, 0, 0},
    {"volume curve", 164, 167, 159, 476, 0, 159, 0, 5, 0, 0},
    {"lump volume split by cut points", 168, 176, 424, 3861, 1040, 944, 520, 26, 10, 0},
    {"light ends and C5 composition", 177, 195, 19, 64, 0, 19, 0, 19, 0, 0},
};

void expectFamily(const FamilyCase& f, Morlith& m) {
  const auto c = census(m.state(), m.model().groupBase, f.firstGroup, f.lastGroup);
  EXPECT_EQ(c.rows, f.rows) << f.label;
  EXPECT_EQ(c.nonzeros, f.nonzeros) << f.label;
  EXPECT_EQ(c.treeVariables, f.nonzeros) << f.label << ": one tree variable per declared nonzero";
  EXPECT_EQ(c.branchEnds, f.branchEnds) << f.label;
  EXPECT_EQ(c.registrations, f.registrations) << f.label;
  EXPECT_EQ(c.conditionTrees, f.conditionTrees) << f.label;
  EXPECT_EQ(static_cast<int>(c.names.size()), f.names) << f.label;
  EXPECT_EQ(static_cast<int>(c.conditionNames.size()), f.conditionNames) << f.label;
  EXPECT_EQ(c.reals, f.reals) << f.label;
  EXPECT_EQ(c.integers, 0) << f.label;
}

// Tree operator nodes per family where the tree side counts them.
struct OperationsCase {
  int firstGroup, lastGroup, operations;
};

bool sameValue(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// ---------------------------------------------------------------------------
// Structure.

TEST(MorlithLumpEquations, FamiliesAsTheResidualSideListsThem) {
  Morlith m;
  for (const auto& f : kResidualFamilies) expectFamily(f, m);
}

TEST(MorlithLumpEquations, FamiliesAsTheTreeSideListsThem) {
  Morlith m;
  for (const auto& f : kTreeFamilies) expectFamily(f, m);
  const OperationsCase operations[] = {{79, 107, 56 + 4368}, {108, 163, 96}, {164, 167, 317}, {168, 176, 3856}};
  for (const auto& o : operations)
    EXPECT_EQ(census(m.state(), m.model().groupBase, o.firstGroup, o.lastGroup).operations, o.operations)
        << "groups " << o.firstGroup << " to " << o.lastGroup;
}

TEST(MorlithLumpEquations, LoopGroupsAndTheirRows) {
  Morlith m;
  const struct {
    int group, rows;
    const char* first;
    const char* last;
  } loops[] = {{59, 53, "QX_Eqn157", "QX_Eqn157"}, {68, 416, "QX_Eqn166", "QX_Eqn183"},
               {77, 416, "QX_Eqn192", "QX_Eqn199"}, {78, 212, "QX_Eqn200", "QX_Eqn203"},
               {107, 1456, "QX_Eqn232", "QX_Eqn259"}, {166, 104, "QX_Eqn318", "QX_Eqn319"},
               {167, 53, "QX_Eqn320", "QX_Eqn320"}, {176, 416, "QX_Eqn329", "QX_Eqn346"}};
  const int g = m.model().groupBase;
  for (const auto& l : loops) {
    EXPECT_EQ(m.state().groups.at(g + l.group).rows.size(), static_cast<std::size_t>(l.rows)) << l.group;
    EXPECT_EQ(m.registration(l.first).group, g + l.group);
    EXPECT_EQ(m.registration(l.last).group, g + l.group);
  }
  // Every other group of these families is one equation, one row.
  for (int group = 59; group <= 195; ++group) {
    bool loop = false;
    for (const auto& l : loops) loop = loop || l.group == group;
    if (!loop) {
      EXPECT_EQ(m.state().groups.at(g + group).rows.size(), 1u) << group;
    }
  }
  // Group 107 is i-major: the 28 rows for i = 2, then those for i = 3, ...
  EXPECT_EQ(m.row("QX_Eqn259", 0) + 1, m.row("QX_Eqn232", 1));
  EXPECT_EQ(m.row("QX_Eqn233", 5) - m.row("QX_Eqn232", 0), 5 * 28 + 1);
}

// The families follow one another without gaps, and the call returns the
// counter after the last row, whatever the base's counter was.
TEST(MorlithLumpEquations, RowsRunOnFromAnyBaseCounter) {
  for (const int base : {0, 1000, -7}) {
    Morlith m(false);
    m.model().HostState().baseJacPattern = base;
    m.setUpEquations();
    const struct {
      const char* first;
      int rows;  // rows of the family that starts there
    } families[] = {{"QX_Eqn157", 477}, {"QX_Eqn184", 636}, {"QX_Eqn204", 1484}, {"QX_Eqn260", 56},
                    {"QX_Eqn316", 159}, {"QX_Eqn321", 424}, {"QX_Eqn347", 19}};
    for (std::size_t k = 0; k + 1 < std::size(families); ++k)
      EXPECT_EQ(m.registration(families[k + 1].first).equationIndex - m.registration(families[k].first).equationIndex,
                families[k].rows)
          << families[k].first << " at base " << base;
    EXPECT_EQ(m.registration("QX_Eqn365").equationIndex, m.session.patternResult() - 1) << base;
    EXPECT_EQ(m.session.patternResult() - base, m.model().localEqnCount) << base;
    EXPECT_EQ(m.model().localNzCount, static_cast<long long>(m.state().nonzeros.size())) << base;
    EXPECT_EQ(m.session.patternResult(), base + 11616);
    EXPECT_EQ(m.registration("QX_Eqn157").equationIndex, base + 8361);
    EXPECT_EQ(m.registration("QX_Eqn365").equationIndex, base + 11615);
  }
}

// Conditions: depth, first row, emission order within a pass.
TEST(MorlithLumpEquations, ConditionsOfOnePass) {
  Morlith m;
  std::vector<std::string> order;
  std::map<std::string, int> depth;
  for (const auto& r : m.state().expressions) {
    if (!r.condition) continue;
    const int n = numberOf(r.name);
    if (n < 28) continue;
    if (order.size() < 20) order.push_back(r.name);
    depth[r.name] = r.depth;
  }
  const std::vector<std::string> expected = {
      "QX_If28", "QX_If29", "QX_If31", "QX_If30", "QX_If32", "QX_If34", "QX_If33", "QX_If35", "QX_If37", "QX_If36",
      "QX_If28", "QX_If29", "QX_If31", "QX_If30", "QX_If32", "QX_If34", "QX_If33", "QX_If35", "QX_If37", "QX_If36"};
  EXPECT_EQ(order, expected);
  for (const int n : {28, 30, 33, 36, 38, 40, 43, 46}) EXPECT_EQ(depth.at("QX_If" + std::to_string(n)), 1) << n;
  for (const int n : {29, 31, 32, 34, 35, 37, 39, 41, 42, 44, 45, 47})
    EXPECT_EQ(depth.at("QX_If" + std::to_string(n)), 2) << n;
  // Every condition of a statement carries the statement's row.
  const auto& if33 = m.registration("QX_If33", 7);
  EXPECT_EQ(if33.firstEquation, m.registration("QX_Eqn175", 7).equationIndex);
  EXPECT_EQ(if33.equationIndex, if33.firstEquation);
  EXPECT_EQ(m.registration("QX_Eqn178", 7).equationIndex, if33.firstEquation);
}

// The mole split and the volume split are the mass split's statements under
// another curve, other arrays and condition numbers 18 and 28 higher; only
// the first tests of the volume split's N, L and H statements compare with
// <= (code 12) where the others compare with < (code 10).
TEST(MorlithLumpEquations, TheThreeSplitsAreOneTemplate) {
  Morlith m;
  const int g = m.model().groupBase;
  struct Split {
    const char* label;
    int firstGroup;  // the group of point 1 of N
    int firstEquation;
    int firstCondition;
    std::map<std::string, std::string> names;
  };
  const Split splits[] = {
      {"mass", 12, 26, 10,
       {{"DELUMPCURVE", "CURVE"}, {"N_LUMP_CUM", "N_SUM"}, {"L_LUMP_CUM", "L_SUM"}, {"H_LUMP_CUM", "H_SUM"},
        {"R_LUMP_CUM", "R_SUM"}, {"N_LUMP_NONCUM", "N_PER"}, {"L_LUMP_NONCUM", "L_PER"},
        {"H_LUMP_NONCUM", "H_PER"}, {"R_LUMP_NONCUM", "R_PER"}}},
      {"mole", 60, 158, 28,
       {{"DELUMPMOLECURVE", "CURVE"}, {"N_LUMP_MOLE_CUM", "N_SUM"}, {"L_LUMP_MOLE_CUM", "L_SUM"},
        {"H_LUMP_MOLE_CUM", "H_SUM"}, {"R_LUMP_MOLE_CUM", "R_SUM"}, {"N_LUMP_MOLE", "N_PER"},
        {"L_LUMP_MOLE", "L_PER"}, {"H_LUMP_MOLE", "H_PER"}, {"R_LUMP_MOLE", "R_PER"}}},
      {"volume", 168, 321, 38,
       {{"DELUMPVOLUMECURVE", "CURVE"}, {"N_LUMP_VOLUME_CUM", "N_SUM"}, {"L_LUMP_VOLUME_CUM", "L_SUM"},
        {"H_LUMP_VOLUME_CUM", "H_SUM"}, {"R_LUMP_VOLUME_CUM", "R_SUM"}, {"N_LUMP_VOLUME", "N_PER"},
        {"L_LUMP_VOLUME", "L_PER"}, {"H_LUMP_VOLUME", "H_PER"}, {"R_LUMP_VOLUME", "R_PER"}}},
  };
  // Each split's records as one stream of text under the common names.
  auto stream = [&](const Split& s) {
    std::vector<std::string> out;
    const int base = m.session.counterBase();
    int statement = 0, firstRow = -1;
    for (const auto& r : m.state().expressions) {
      if (!r.condition) statement = r.group - g;
      if (statement < s.firstGroup || statement > s.firstGroup + 8) continue;
      if (firstRow < 0) firstRow = r.equationIndex - base;
      std::string line = r.condition ? "C" + std::to_string(numberOf(r.name) - s.firstCondition) + " d" +
                                           std::to_string(r.depth) + " f" +
                                           std::to_string(r.firstEquation - base - firstRow)
                                     : "E" + std::to_string(numberOf(r.name) - s.firstEquation) + " g" +
                                           std::to_string(statement - s.firstGroup);
      line += " e" + std::to_string(r.equationIndex - base - firstRow) + ":";
      for (const auto& t : r.tokens) {
        std::string text = tokenText(t);
        if (t.kind == zelvox::TreeToken::Variable) {
          const auto cut = text.find('(');
          const auto name = text.substr(0, cut);
          if (s.names.count(name)) text = s.names.at(name) + (cut == std::string::npos ? "" : text.substr(cut));
        }
        line += " " + text;
      }
      out.push_back(line);
    }
    return out;
  };
  const auto mole = stream(splits[1]);
  const auto volume = stream(splits[2]);
  ASSERT_EQ(mole.size(), 8u + 52u * 28u);
  ASSERT_EQ(volume.size(), mole.size());
  int differences = 0;
  for (std::size_t k = 0; k < mole.size(); ++k) {
    if (mole[k] == volume[k]) continue;
    // The only difference: the first comparison of conditions 0, 2 and 5 of the split.
    std::string expected = mole[k];
    const auto colon = expected.find(':');
    const std::string tokens = expected.substr(colon + 1);
    ASSERT_TRUE(tokens.rfind(" #10 ", 0) == 0 || tokens.rfind(" #5 #10 ", 0) == 0) << mole[k] << " / " << volume[k];
    expected.replace(expected.find("#10", colon), 3, "#12");
    EXPECT_EQ(volume[k], expected) << "record " << k;
    const auto condition = expected.substr(0, expected.find(' '));
    EXPECT_TRUE(condition == "C0" || condition == "C2" || condition == "C5") << expected;
    ++differences;
  }
  EXPECT_EQ(differences, 3 * 52);
  EXPECT_EQ(stream(splits[0]), mole) << "the mass split";
}

// ---------------------------------------------------------------------------
// The four walks agree.

// SetUpEquations declares, equation by equation, the variables of the trees
// JacPattern registers, in prefix order; conditions declare none.
TEST(MorlithLumpEquations, DeclaredNonzerosAreTheTreesVariables) {
  Morlith m;
  const auto& state = m.state();
  std::vector<QX_VarParam*> inTrees;
  for (const auto& r : state.expressions)
    if (!r.condition)
      for (const auto& t : r.tokens)
        if (t.kind == zelvox::TreeToken::Variable) inTrees.push_back(t.variable);
  ASSERT_EQ(inTrees.size(), state.nonzeros.size());
  for (std::size_t k = 0; k < inTrees.size(); ++k)
    ASSERT_EQ(inTrees[k], state.nonzeros[k]) << "entry " << k << ": " << zelvox::displayName(*inTrees[k]) << " / "
                                             << zelvox::displayName(*state.nonzeros[k]);
  EXPECT_EQ(m.model().localNzCount, static_cast<long long>(state.nonzeros.size()));
  EXPECT_EQ(m.session.patternAdvance(), m.model().localNzCount);
  // Members that enter no equation.
  std::set<std::string> named;
  for (const auto& r : state.expressions)
    for (const auto& t : r.tokens)
      if (t.kind == zelvox::TreeToken::Variable) named.insert(zelvox::displayName(*t.variable));
  for (const char* never : {"BASEFEEDNIT", "FEED_MASS_RATE", "LNTOHN_MULT", "PROD_MASS_RATE", "R_NIT_C", "R_SULF_C",
                            "LIGHT_ENDS_FACTORS(1)"})
    EXPECT_EQ(named.count(never), 0u) << never;
  EXPECT_EQ(named.size(), 12284u);
}

// A single group writes exactly what the whole call writes at its positions,
// and nothing elsewhere; both operations return the end of the model's block.
TEST(MorlithLumpEquations, EveryGroupAloneWritesItsSliceOfTheWhole) {
  Morlith m;
  auto& model = m.model();
  const auto& state = m.state();
  constexpr double kSentinel = -98765.25;
  constexpr int kStart = 3;
  const int rows = static_cast<int>(model.localEqnCount);
  const int entries = static_cast<int>(model.localNzCount);
  std::vector<double> allRows(static_cast<std::size_t>(kStart + rows), kSentinel);
  std::vector<double> allEntries(static_cast<std::size_t>(kStart + entries), kSentinel);
  ASSERT_EQ(m.host().Residuals(allRows.data(), 0, kStart), kStart + rows);
  ASSERT_EQ(m.host().Jacobian(allEntries.data(), 0, kStart), kStart + entries);
  int rowAt = kStart;
  long long entryAt = kStart;
  int groups = 0;
  for (const auto& [group, info] : state.groups) {
    ++groups;
    const int groupRows = static_cast<int>(info.rows.size());
    std::vector<double> slice(allRows.size(), kSentinel);
    ASSERT_EQ(m.host().Residuals(slice.data(), group, kStart), kStart + rows);
    for (int k = 0; k < static_cast<int>(slice.size()); ++k) {
      const bool mine = k >= rowAt && k < rowAt + groupRows;
      if (mine) {
        ASSERT_TRUE(sameValue(slice[static_cast<std::size_t>(k)], allRows[static_cast<std::size_t>(k)]))
            << "group " << group - model.groupBase << " row " << k;
      } else {
        ASSERT_EQ(slice[static_cast<std::size_t>(k)], kSentinel) << "group " << group - model.groupBase;
      }
    }
    std::vector<double> entrySlice(allEntries.size(), kSentinel);
    ASSERT_EQ(m.host().Jacobian(entrySlice.data(), group, kStart), kStart + entries);
    for (long long k = 0; k < static_cast<long long>(entrySlice.size()); ++k) {
      const bool mine = k >= entryAt && k < entryAt + info.nonzeros;
      const double got = entrySlice[static_cast<std::size_t>(k)];
      if (mine) {
        ASSERT_TRUE(sameValue(got, allEntries[static_cast<std::size_t>(k)]))
            << "group " << group - model.groupBase << " entry " << k;
      } else {
        ASSERT_EQ(got, kSentinel) << "group " << group - model.groupBase << " entry " << k;
      }
    }
    rowAt += groupRows;
    entryAt += info.nonzeros;
  }
  EXPECT_EQ(rowAt, kStart + rows);
  EXPECT_EQ(entryAt, kStart + entries);
  EXPECT_EQ(groups, 195);
}

// ---------------------------------------------------------------------------
// Values.

// Point 1 of the volume curve multiplies by the gravity where the other points
// divide by it; the model keeps that.
TEST(MorlithLumpValues, PointOneOfTheVolumeCurveIsAProduct) {
  Morlith m;
  m.session.set("DELUMPCURVE(1)=0.002");
  m.session.set("DELUMPSG(1)=0.8");
  m.session.set("DELUMPCURVE(2)=0.002");
  m.session.set("DELUMPSG(2)=0.8");
  const int row316 = m.row("QX_Eqn316"), row318 = m.row("QX_Eqn318");
  const struct {
    double unnormalised;
    double residual316, residual318;
  } cases[] = {{0.0016, 0.0, 0.0016 - 0.0025}, {0.0025, 0.0025 - 0.0016, 0.0}};
  for (const auto& c : cases) {
    m.session.set("DELUMPVOLUMECURVEUNNORM(1)=" + host::formatReal(c.unnormalised));
    m.session.set("DELUMPVOLUMECURVEUNNORM(2)=" + host::formatReal(c.unnormalised));
    const auto rows = m.residuals();
    EXPECT_NEAR(rows[static_cast<std::size_t>(row316)], c.residual316, 1e-18) << c.unnormalised;
    EXPECT_NEAR(rows[static_cast<std::size_t>(row318)], c.residual318, 1e-18) << c.unnormalised;
  }
  const auto entries = m.jacobian();
  const auto at = static_cast<std::size_t>(m.registration("QX_Eqn316").patternOffset);
  EXPECT_EQ(entries[at], 1.0);
  EXPECT_EQ(entries[at + 1], -0.8) << "DELUMPCURVE(1): DELUMPSG(1) * -1";
  EXPECT_EQ(entries[at + 2], -0.002) << "DELUMPSG(1): DELUMPCURVE(1) * -1";
}

// A point that a cut point splits: N takes 12/18 of point 15 (338 to 356).
TEST(MorlithLumpValues, InterpolatingRowOfTheVolumeSplit) {
  Morlith m;
  m.session.set("DELUMPVOLUMECURVE(15)=0.02");
  m.session.set("N_LUMP_VOLUME_CUM(14)=0.5");
  m.session.set("N_LUMP_VOLUME_CUM(15)=" + host::formatReal(0.5 + 0.02 * 12.0 / 18.0));
  const int pass = 15 - 2;
  EXPECT_EQ(m.activeEquations()[static_cast<std::size_t>(m.row("QX_Eqn330", pass))], "QX_Eqn330");
  EXPECT_EQ(m.activeEquations()[static_cast<std::size_t>(m.row("QX_Eqn333", pass))], "QX_Eqn333");
  EXPECT_NEAR(m.residuals()[static_cast<std::size_t>(m.row("QX_Eqn330", pass))], 0.0, 1e-16);
  const auto entries = m.jacobian();
  const auto at = static_cast<std::size_t>(m.registration("QX_Eqn330", pass).patternOffset);
  // N_LUMP_VOLUME_CUM(15), N_LUMP_VOLUME_CUM(14), NAPHTHA_CUT_PT, BASE_TEMP(14), BASE_TEMP(15), BASE_TEMP(14), curve.
  const double expected[] = {1.0, -1.0, -0.00111111111111111, 0.00111111111111111, 0.000740740740740741,
                             -0.000740740740740741, -0.666666666666667};
  for (std::size_t k = 0; k < std::size(expected); ++k)
    EXPECT_NEAR(entries[at + k], expected[k], 1e-15) << "entry " << k;
}

// A grid point exactly on a cut point: the mass and mole splits test the upper
// bound strictly and leave point 32 (662) to no lump when LCO_CUT_PT is 662;
// the volume split gives it wholly to L.
TEST(MorlithLumpValues, GridPointOnACutPoint) {
  const struct {
    const char* setting;
    int point;
    const char* mole[4];    // N, L, H, R
    const char* volume[4];
  } cases[] = {
      {"LCO_CUT_PT=662", 32,
       {"QX_Eqn168", "QX_Eqn173", "QX_Eqn178", "QX_Eqn182"},
       {"QX_Eqn331", "QX_Eqn334", "QX_Eqn341", "QX_Eqn345"}},
      {"LCO_CUT_PT=662", 33,
       {"QX_Eqn168", "QX_Eqn173", "QX_Eqn176", "QX_Eqn182"},
       {"QX_Eqn331", "QX_Eqn336", "QX_Eqn339", "QX_Eqn345"}},
      {"NAPHTHA_CUT_PT=356", 15,
       {"QX_Eqn167", "QX_Eqn173", "QX_Eqn178", "QX_Eqn182"},
       {"QX_Eqn329", "QX_Eqn336", "QX_Eqn341", "QX_Eqn345"}},
      {"HCO_CUT_PT=968", 46,
       {"QX_Eqn168", "QX_Eqn173", "QX_Eqn178", "QX_Eqn182"},
       {"QX_Eqn331", "QX_Eqn336", "QX_Eqn339", "QX_Eqn345"}},
      {"HCO_CUT_PT=nan", 46,
       {"QX_Eqn168", "QX_Eqn173", "QX_Eqn178", "QX_Eqn182"},
       {"QX_Eqn331", "QX_Eqn336", "QX_Eqn341", "QX_Eqn345"}},
  };
  for (const auto& c : cases) {
    Morlith m;
    m.assign(c.setting);
    const auto active = m.activeEquations();
    const int pass = c.point - 2;
    const char* moleRows[] = {"QX_Eqn166", "QX_Eqn170", "QX_Eqn175", "QX_Eqn180"};
    const char* volumeRows[] = {"QX_Eqn329", "QX_Eqn333", "QX_Eqn338", "QX_Eqn343"};
    for (int lump = 0; lump < 4; ++lump) {
      EXPECT_EQ(active[static_cast<std::size_t>(m.row(moleRows[lump], pass))], c.mole[lump])
          << c.setting << " point " << c.point << " lump " << lump;
      EXPECT_EQ(active[static_cast<std::size_t>(m.row(volumeRows[lump], pass))], c.volume[lump])
          << c.setting << " point " << c.point << " lump " << lump;
    }
  }
}

TEST(MorlithLumpValues, LightEndsTakeTheirFactorsUnnormalised) {
  Morlith m;
  m.session.set("KINETIC_LUMPS(2)=0.027");
  m.session.set("LIGHT_ENDS(2)=1.07244e-4");
  m.session.set("LIGHT_ENDS_FACTORS(1)=123.0");  // read by no equation
  m.session.set("LIGHT_ENDS(1)=0.5");
  m.session.set("KINETIC_LUMPS(1)=0.5");
  const auto rows = m.residuals();
  EXPECT_NEAR(rows[static_cast<std::size_t>(m.row("QX_Eqn348"))], 0.0, 1e-18);
  EXPECT_EQ(rows[static_cast<std::size_t>(m.row("QX_Eqn347"))], 0.0);
  // With C5_FRACTION_OF_NAPHTHA at its default 0 the entries of kinetic lumps 3 and 4 are 0.
  const auto entries = m.jacobian();
  const auto at = static_cast<std::size_t>(m.registration("QX_Eqn362").patternOffset);
  EXPECT_EQ(entries[at + 2], 0.0);
  EXPECT_EQ(entries[at + 3], 0.0);
}

// No guard: an empty lump, a zero molar sum or a zero volume total make the
// rows that divide by them inf or NaN, with no message, and the rows after
// them are written as usual.
TEST(MorlithLumpValues, DivisionsByZeroAreWrittenAsTheyCome) {
  const struct {
    std::vector<std::string> settings;
    std::vector<const char*> nonFinite;  // equation, first registration
    const char* after;                   // a later row that stays finite
  } cases[] = {
      {{"R_LUMP_CALC=0", "R_SULFUR_CUM(53)=0", "R_NIT_CUM(53)=0", "R_INVSG_CUM(53)=0"},
       {"QX_Eqn263", "QX_Eqn271", "QX_Eqn279"},
       "QX_Eqn267"},
      {{"MEANMW_CUM(53)=0"}, {"QX_Eqn157"}, "QX_Eqn158"},
      {{"R_MEANMOLEVOL_CUM(53)=0"}, {"QX_Eqn203"}, "QX_Eqn204"},
      {{"DELUMPVOLUMECURVEUNNORMCUM(53)=0"}, {"QX_Eqn320"}, "QX_Eqn321"},
  };
  for (const auto& c : cases) {
    Morlith m;
    for (const auto& s : c.settings) m.session.set(s);
    std::vector<std::string> messages;
    m.session.captureMessages(&messages);
    const auto rows = m.residuals();
    const auto entries = m.jacobian(&messages);
    for (const char* name : c.nonFinite)
      EXPECT_FALSE(std::isfinite(rows[static_cast<std::size_t>(m.row(name))])) << name;
    EXPECT_TRUE(std::isfinite(rows[static_cast<std::size_t>(m.row(c.after))])) << c.after;
    EXPECT_TRUE(std::isfinite(rows.back())) << "the last row";
    EXPECT_TRUE(messages.empty()) << c.settings[0];
    EXPECT_TRUE(m.messages.str().empty()) << c.settings[0];
  }
  // 0 / 0: the empty lump's predictions are NaN.
  Morlith m;
  for (const char* s : {"R_LUMP_CALC=0", "R_SULFUR_CUM(53)=0"}) m.session.set(s);
  EXPECT_TRUE(std::isnan(m.residuals()[static_cast<std::size_t>(m.row("QX_Eqn263"))]));
}

// Jacobian closes every branch of a split on every pass, active or not, where
// SetUpEquations closed it: 20 calls a pass.
TEST(MorlithLumpEquations, JacobianClosesEveryBranchOfTheSplits) {
  Morlith m;
  std::vector<double> buffer(static_cast<std::size_t>(m.model().localNzCount) + 8);
  const struct {
    int group;
    std::size_t calls;
  } cases[] = {{68, 52 * 20}, {176, 52 * 20}, {59, 0}, {77, 0}, {107, 0}, {195, 0}};
  for (const auto& c : cases) {
    testing_support::Trace trace;
    m.host().Jacobian(buffer.data(), m.model().groupBase + c.group, 0);
    EXPECT_EQ(testing_support::withPrefix(trace.take(), "SetConditionalNZCount").size(), c.calls) << c.group;
  }
}
