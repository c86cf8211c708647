// Residuals and Jacobian of Morlith's statements 1 to 56: the slice each
// group writes, values and derivative entries at chosen points, and the
// host's check with a NaN temperature. The walk over the groups
// and what it returns, as every model walks them, a negative base result and
// the check at several points: tests/models.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "morlith_fixture.h"
#include "session.h"
#include "test_support.h"

using morlith_test::kFirstEntries;
using morlith_test::kFirstGroups;
using morlith_test::kFirstRows;
using morlith_test::Morlith;
using testing_support::kGuard;
using testing_support::Trace;
using testing_support::withPrefix;
using testing_support::written;

namespace {

constexpr int kStart = 5;  // the position the host asks for; the base hands it back

// Rows of the loop passes (from the model's first row).
constexpr int curveRow(int i) { return 269 + (i - 1); }
constexpr int splitRow(int i) { return 330 + 8 * (i - 2); }  // N running sum; L +2, H +4, R +6

}  // namespace

// Every group alone writes exactly what group 0 writes for it, at the same
// positions, at the defaults and with branches moved by the cut points.
TEST(MorlithProtocol, EachGroupWritesItsSliceOfTheWhole) {
  const std::vector<std::vector<std::string>> points = {
      {}, {"NAPHTHA_CUT_PT=338", "LCO_CUT_PT=644", "BASE_DELUMP(3)=0"}, {"HCO_CUT_PT=900", "BASE_SULFUR(9)=0"}};
  for (const auto& settings : points) {
    Morlith m;
    for (const auto& s : settings) m.assign(s);
    const int g0 = m.model().groupBase;
    const int rowEnd = kStart + static_cast<int>(m.model().localEqnCount);
    const int entryEnd = kStart + static_cast<int>(m.model().localNzCount);
    std::vector<double> allRows(rowEnd + 8, kGuard), allEntries(entryEnd + 8, kGuard);
    m.host().Residuals(allRows.data(), 0, kStart);
    m.host().Jacobian(allEntries.data(), 0, kStart);
    std::vector<int> rowOwner(allRows.size(), 0), entryOwner(allEntries.size(), 0);
    for (int g = 1; g <= kFirstGroups; ++g) {
      std::vector<double> rows(allRows.size(), kGuard), entries(allEntries.size(), kGuard);
      m.host().Residuals(rows.data(), g0 + g, kStart);
      m.host().Jacobian(entries.data(), g0 + g, kStart);
      for (std::size_t at = 0; at < rows.size(); ++at)
        if (written(rows[at])) {
          EXPECT_EQ(rowOwner[at], 0) << "row " << at << " written by groups " << rowOwner[at] << " and " << g;
          rowOwner[at] = g;
          EXPECT_EQ(std::memcmp(&rows[at], &allRows[at], sizeof(double)), 0) << "group " << g << " row " << at;
        }
      for (std::size_t at = 0; at < entries.size(); ++at)
        if (written(entries[at])) {
          EXPECT_EQ(entryOwner[at], 0) << "entry " << at;
          entryOwner[at] = g;
          EXPECT_EQ(std::memcmp(&entries[at], &allEntries[at], sizeof(double)), 0)
              << "group " << g << " entry " << at;
        }
    }
    // The groups cover the first rows and entries; group 0 writes nothing past the model's end.
    for (std::size_t at = 0; at < kStart + kFirstRows; ++at)
      EXPECT_EQ(rowOwner[at] != 0, at >= kStart) << "row " << at;
    for (std::size_t at = 0; at < kStart + kFirstEntries; ++at)
      EXPECT_EQ(entryOwner[at] != 0, at >= kStart) << "entry " << at;
    for (std::size_t at = rowEnd; at < allRows.size(); ++at) EXPECT_EQ(allRows[at], kGuard);
    for (std::size_t at = entryEnd; at < allEntries.size(); ++at) EXPECT_EQ(allEntries[at], kGuard);
  }
}

TEST(MorlithProtocol, BranchEndsInJacobianForEveryConditionalStatementActiveOrNot) {
  const std::pair<int, std::size_t> cases[] = {{6, 312}, {11, 636}, {20, 1040}, {12, 0}, {29, 0}};
  Morlith m;
  std::vector<double> buffer(m.model().localNzCount + 16, kGuard);
  for (const auto& [group, calls] : cases) {
    Trace trace;
    m.host().Jacobian(buffer.data(), m.model().groupBase + group, 0);
    EXPECT_EQ(withPrefix(trace.take(), "SetConditionalNZCount").size(), calls) << "group " << group;
  }
}

// ---------------------------------------------------------------------------
// Values.

// With BASE_DELUMP(i) = 1 and DELUMPCURVE(i) = 0 the row of cut i is minus
// the factor of the curve at BASE_TEMP(i).
TEST(MorlithValues, CurveFactorPerCutAtTheDefaultGridAndCutPoints) {
  struct Factor {
    int first, last;
    double x1, x2, x3, x4;
    const char* equation;
  };
  const Factor factors[] = {
      {1, 14, 1, 0, 0, 0, "QX_Eqn19"},       {15, 15, 0.7, 0.3, 0, 0, "QX_Eqn20"},
      {16, 30, 0, 1, 0, 0, "QX_Eqn21"},      {31, 31, 0, 0.65, 0.35, 0, "QX_Eqn22"},
      {32, 32, 0, 0.2, 0.8, 0, "QX_Eqn22"},  {33, 44, 0, 0, 1, 0, "QX_Eqn23"},
      {45, 45, 0, 0, 0.95, 0.05, "QX_Eqn24"}, {46, 46, 0, 0, 0.05, 0.95, "QX_Eqn24"},
      {47, 53, 0, 0, 0, 1, "QX_Eqn25"},
  };
  const double X[] = {3.0, 5.0, 7.0, 11.0};
  Morlith m;
  for (int k = 0; k < 4; ++k) m.assign("X" + std::to_string(k + 1) + "=" + std::to_string(X[k]));
  for (int i = 1; i <= 53; ++i) {
    m.assign("BASE_DELUMP(" + std::to_string(i) + ")=1");
    m.assign("DELUMPCURVE(" + std::to_string(i) + ")=0");
  }
  const auto rows = m.residuals();
  const auto active = m.activeEquations();
  for (const auto& f : factors)
    for (int i = f.first; i <= f.last; ++i) {
      const double expected = f.x1 * X[0] + f.x2 * X[1] + f.x3 * X[2] + f.x4 * X[3];
      EXPECT_NEAR(-rows[curveRow(i)], expected, 1e-12) << "cut " << i;
      EXPECT_EQ(active[curveRow(i)], f.equation) << "cut " << i;
    }
}

// With DELUMPCURVE(i) = 1 and every running sum 0, the running-sum row of a
// lump at pass i is minus the share it takes of cut i.
struct SplitCase {
  const char* label;
  std::vector<std::string> settings;
  int lastN, lastL, lastH;                  // cuts up to lastN go wholly to N, then L, H, and R after lastH
  std::vector<std::vector<double>> shares;  // {i, N, L, H, R} for the cuts that are not whole
};

TEST(MorlithValues, MassSplitSharesPerCut) {
  const SplitCase cases[] = {
      {"defaults", {}, 14, 31, 45, {{15, 12.0 / 18, 6.0 / 18, 0, 0}, {32, 0, 6.0 / 18, 12.0 / 18, 0}, {46, 0, 0, 0.5, 0.5}}},
      // A grid temperature equal to LCO_CUT_PT: the strict tests leave that cut in no lump.
      {"LCO_CUT_PT on BASE_TEMP(31)", {"LCO_CUT_PT=644"}, 14, 30, 45,
       {{15, 12.0 / 18, 6.0 / 18, 0, 0}, {31, 0, 0, 0, 0}, {46, 0, 0, 0.5, 0.5}}},
      // Equal to NAPHTHA_CUT_PT: that cut goes wholly to N, the next wholly to L.
      {"NAPHTHA_CUT_PT on BASE_TEMP(14)", {"NAPHTHA_CUT_PT=338"}, 14, 31, 45,
       {{32, 0, 6.0 / 18, 12.0 / 18, 0}, {46, 0, 0, 0.5, 0.5}}},
      {"HCO_CUT_PT on BASE_TEMP(46)", {"HCO_CUT_PT=968"}, 14, 31, 45,
       {{15, 12.0 / 18, 6.0 / 18, 0, 0}, {32, 0, 6.0 / 18, 12.0 / 18, 0}, {46, 0, 0, 0, 0}}},
      // Two cut points inside cut 15 (338 to 356): the shares add up to more than the cut.
      {"two cut points in one cut", {"NAPHTHA_CUT_PT=340", "LCO_CUT_PT=350"}, 14, 14, 45,
       {{15, 2.0 / 18, 12.0 / 18, 6.0 / 18, 0}, {46, 0, 0, 0.5, 0.5}}},
  };
  for (const auto& c : cases) {
    Morlith m;
    for (const auto& s : c.settings) m.assign(s);
    for (int i = 1; i <= 53; ++i) {
      m.assign("DELUMPCURVE(" + std::to_string(i) + ")=1");
      for (const char* lump : {"N", "L", "H", "R"}) m.assign(std::string(lump) + "_LUMP_CUM(" + std::to_string(i) + ")=0");
    }
    const auto rows = m.residuals();
    std::map<int, std::vector<double>> listed;
    for (const auto& s : c.shares) listed[static_cast<int>(s[0])] = {s[1], s[2], s[3], s[4]};
    for (int i = 2; i <= 53; ++i) {
      std::vector<double> expected(4, 0.0);
      if (listed.count(i)) expected = listed[i];
      else expected[i <= c.lastN ? 0 : i <= c.lastL ? 1 : i <= c.lastH ? 2 : 3] = 1.0;
      for (int lump = 0; lump < 4; ++lump)
        EXPECT_NEAR(-rows[splitRow(i) + 2 * lump], expected[lump], 1e-15) << c.label << " cut " << i << " lump " << lump;
    }
  }
}

// Rows of the measured values vanish at the values that solve them.
struct ZeroCase {
  const char* label;
  std::vector<std::string> settings;
  int row;
};

TEST(MorlithValues, MeasuredValuesWhereTheirRowsVanish) {
  const std::vector<std::string> lumps = {"VBFEEDSULFUR=2.2", "KINETIC_LUMPS(1)=0.003", "G_RUMP=0.02",
                                          "L_LUMP=0.049999", "H_LUMP=0.120001", "R_LUMP=0.779999"};
  auto with = [&](std::vector<std::string> more) {
    auto all = lumps;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const ZeroCase cases[] = {
      {"sulfur balance",
       with({"N_SULFUR_MEAS=0.470943", "L_SULFUR_MEAS=1.1", "H_SULFUR_MEAS=1.443057",
             "R_SULFUR_MEAS=2.15392693701274"}),
       757},
      {"nitrogen balance",
       with({"VBFEEDNIT=5700", "N_NIT_MEAS=57", "L_NIT_MEAS=114", "H_NIT_MEAS=1219.8",
             "R_NIT_MEAS=7111.269237781074"}),
       761},
      {"H nitrogen", {"VBFEEDNIT=5700", "H_NIT_C=1.0", "H_NIT_NIT_MULT=0.214", "H_NIT_MEAS=1219.8", "VBCONV=9"}, 760},
      {"R_VISC38 at its base value", {"R_VISC38_C=0", "R_VISC38_MEAS=2.5751"}, 769},
      {"L_VISC60 at its base value", {"L_VISC60_C=0", "L_VISC60_MEAS=-0.0573"}, 775},
  };
  for (const auto& c : cases) {
    Morlith m;
    for (const auto& s : c.settings) m.assign(s);
    const auto rows = m.residuals();
    EXPECT_NEAR(rows[c.row], 0.0, 1e-12) << c.label;
  }
}

// A cut without weight, or without sulfur, falls back to 1e-06.
TEST(MorlithValues, BaseCumulativesFallBackWhereACutHasNoWeight) {
  Morlith m;
  m.assign("BASE_DELUMP(4)=0");
  m.assign("BASE_SULFUR(9)=0");
  const auto active = m.activeEquations();
  const int pass4 = 5 + 5 * (4 - 2), pass9 = 5 + 5 * (9 - 2);
  EXPECT_EQ(active[pass4 + 1], "QX_Eqn9");
  EXPECT_EQ(active[pass4 + 2], "QX_Eqn10");
  EXPECT_EQ(active[pass4 + 3], "QX_Eqn12");
  EXPECT_EQ(active[pass4 + 4], "QX_Eqn14");
  EXPECT_EQ(active[pass9 + 1], "QX_Eqn7");
  EXPECT_EQ(active[pass9 + 3], "QX_Eqn12");
  m.assign("BASE_DELUMP(4)=nan");
  EXPECT_EQ(m.activeEquations()[pass4 + 1], "QX_Eqn9");
}

// A NaN temperature fails every test that reads it: the last segment of the
// curve, and the else-branches of the split, in both walks alike.
TEST(MorlithValues, ANaNTemperatureTakesTheElseBranches) {
  Morlith m;
  m.assign("BASE_TEMP(20)=nan");
  const auto active = m.activeEquations();
  EXPECT_EQ(active[curveRow(20)], "QX_Eqn25");
  EXPECT_EQ(active[curveRow(21)], "QX_Eqn21");
  const char* pass20[] = {"QX_Eqn36", "QX_Eqn37", "QX_Eqn41", "QX_Eqn42", "QX_Eqn46", "QX_Eqn47", "QX_Eqn50", "QX_Eqn51"};
  const char* pass21[] = {"QX_Eqn36", "QX_Eqn37", "QX_Eqn39", "QX_Eqn42", "QX_Eqn46", "QX_Eqn47", "QX_Eqn50", "QX_Eqn51"};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(active[splitRow(20) + k], pass20[k]) << k;
    EXPECT_EQ(active[splitRow(21) + k], pass21[k]) << k;
  }
  std::ostringstream report;
  EXPECT_TRUE(host::runCheck(m.session, report)) << report.str();
}

// ---------------------------------------------------------------------------
// Derivative entries.

TEST(MorlithJacobian, EntriesOfChosenEquations) {
  Morlith m;
  m.assign("C5_FRACTION_OF_NAPHTHA=0");
  m.assign("KINETIC_LUMPS(3)=0.25");
  m.assign("KINETIC_LUMPS(4)=0.5");
  m.assign("R_LUMP=0.8");
  const auto e = m.jacobian();
  // QX_Eqn1 at the very start: 1.0, -1.0 whatever the values.
  EXPECT_EQ(e[0], 1.0);
  EXPECT_EQ(e[1], -1.0);
  // QX_Eqn15: G_RUMP, C5_FRACTION_OF_NAPHTHA, KINETIC_LUMPS(3), KINETIC_LUMPS(4).
  const long long eqn15 = 1469;
  EXPECT_EQ(e[eqn15], 1.0);
  EXPECT_EQ(e[eqn15 + 1], (0.25 + 0.5) * -1.0 * -1.0);
  EXPECT_EQ(e[eqn15 + 2], -1.0);
  EXPECT_EQ(e[eqn15 + 3], -1.0);
  // QX_Eqn63, the sulfur balance: the measured value, then -(1 / R_LUMP) for the feed sulfur.
  EXPECT_EQ(e[7317], 1.0);
  EXPECT_DOUBLE_EQ(e[7318], -(1.0 / 0.8));
}

TEST(MorlithJacobian, AZeroDivisorWritesNonFiniteEntriesWithoutAMessageAndGoesOn) {
  Morlith m;
  m.assign("R_LUMP=0");
  std::vector<std::string> messages;
  const auto e = m.jacobian(&messages);
  EXPECT_TRUE(messages.empty());
  bool nonFinite = false;
  for (int k = 7317; k < 7327; ++k) nonFinite = nonFinite || !std::isfinite(e[k]);
  EXPECT_TRUE(nonFinite);
  // The rows after the balance are written as usual: the nitrogen of N.
  EXPECT_EQ(e[7327], 1.0);
  EXPECT_EQ(e[7557], 1.0);
  const auto rows = m.residuals();
  EXPECT_FALSE(std::isfinite(rows[757]));
}
