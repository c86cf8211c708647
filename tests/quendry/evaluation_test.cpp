// Residuals and Jacobian of Quendry: the entries of single groups, the
// branches and their boundaries, the power rule, and agreement with the
// recorded trees. The walk over the groups, as every model walks them, a
// negative base result and the check at several points: tests/models.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "quendry_fixture.h"
#include "session.h"
#include "test_support.h"

using testing_support::kGuard;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

struct Quendry : quendry_test::Quendry {
  double value(const std::string& name) { return dynamic_cast<QX_REALVARIABLE&>(*session.find(name)).fv(); }
  // The equations that gave each row at the current values.
  std::vector<std::string> activeEquations() {
    std::vector<std::string> names;
    for (const auto* record : session.recorded().residuals().active) names.push_back(record ? record->name : "?");
    return names;
  }
  std::vector<double> residuals() {
    bool computed = false;
    auto rows = session.compiledResiduals(computed);
    EXPECT_TRUE(computed);
    return rows;
  }
  std::vector<double> jacobian(std::vector<std::string>* messages = nullptr) {
    bool computed = false;
    auto entries = session.compiledJacobian(computed, messages);
    EXPECT_TRUE(computed);
    return entries;
  }
  // Where an equation's entries start in the pattern.
  long long offsetOf(const std::string& name) {
    for (const auto& record : model().HostState().expressions)
      if (record.name == name) return record.patternOffset;
    throw std::runtime_error("no equation " + name);
  }
  bool check() {
    std::ostringstream report;
    const bool passed = host::runCheck(session, report);
    if (!passed) ADD_FAILURE() << report.str();
    return passed;
  }
};

}  // namespace

TEST(QuendryJacobian, FirstAndLastGroupEntries) {
  Quendry q;
  auto& model = q.model();
  const double sg = q.value("SG");
  std::vector<double> buffer(600, kGuard);
  static_cast<QX_ModelType&>(model).Jacobian(buffer.data(), model.groupBase + 1, 0);
  EXPECT_EQ(buffer[0], 1.0);
  EXPECT_EQ(buffer[1], (-(141.5 / (sg * sg))) * -1.0);
  static_cast<QX_ModelType&>(model).Jacobian(buffer.data(), model.groupBase + 94, 0);
  EXPECT_EQ(buffer[529], 1.0);
  EXPECT_EQ(buffer[530], 1.0);
  EXPECT_EQ(buffer[531], -1.0);
}

TEST(QuendryJacobian, BranchCallsStandWhereTheBranchesEnd) {
  Quendry q;
  auto& model = q.model();
  std::vector<double> buffer(600, kGuard);
  Trace trace;
  static_cast<QX_ModelType&>(model).Jacobian(buffer.data(), model.groupBase + 8, 0);
  EXPECT_EQ(withPrefix(trace.take(), "SetConditionalNZCount").size(), 32u);
  static_cast<QX_ModelType&>(model).Jacobian(buffer.data(), model.groupBase + 11, 0);
  EXPECT_EQ(withPrefix(trace.take(), "SetConditionalNZCount").size(), 8u);
  static_cast<QX_ModelType&>(model).Jacobian(buffer.data(), 0, 0);
  EXPECT_EQ(withPrefix(trace.take(), "SetConditionalNZCount").size(), 40u);
}

// In each pass of the heavy fractions' loop the Jacobian evaluates both
// conditions, T_WTOFF(i-1) < RES_CUT and T_WTOFF(i) < RES_CUT, before its
// first branch ends, whichever way the first goes; the entries it writes are
// those of the branch the conditions pick.
TEST(QuendryJacobian, BothConditionsOfTheHeavyFractionsAreEvaluatedAtTheStartOfEachPass) {
  for (const char* cut : {"RES_CUT=950", "RES_CUT=1120", "RES_CUT=nan"}) {
    SCOPED_TRACE(cut);
    Quendry q;
    q.session.set(cut, host::Session::Values::Any);
    auto& model = q.model();
    std::vector<double> buffer(600, kGuard);
    Trace trace;
    static_cast<QX_ModelType&>(model).Jacobian(buffer.data(), model.groupBase + 8, 0);
    const auto lines = trace.take();
    std::vector<std::vector<std::string>> starts;  // each pass up to its first branch's end
    bool open = false;
    for (const auto& line : lines) {
      if (line == "Next 1") {
        starts.emplace_back();
        open = true;
      } else if (line.rfind("SetConditionalNZCount", 0) == 0) {
        open = false;
      } else if (open) {
        starts.back().push_back(line);
      }
    }
    ASSERT_EQ(starts.size(), 8u);
    for (int i = 2; i <= 9; ++i) {
      const auto& start = starts[static_cast<std::size_t>(i - 2)];
      EXPECT_EQ(withPrefix(start, "Find T_WTOFF " + std::to_string(i - 1)).size(), 1u) << "pass " << i;
      EXPECT_EQ(withPrefix(start, "Find T_WTOFF " + std::to_string(i)).size(), 1u) << "pass " << i;
      EXPECT_EQ(withPrefix(start, "operator* RES_CUT").size(), 2u) << "pass " << i;
    }
    EXPECT_TRUE(q.check());
  }
}

struct BranchCase {
  const char* label;
  std::vector<std::string> settings;
  int row;
  const char* equation;
};

TEST(QuendryBranches, AtBoundariesAndNaNsEachRowTakesTheBranchItsConditionGives) {
  const BranchCase cases[] = {
      // Defaults: the cut point 950 lies between T_WTOFF(1) = 900 and T_WTOFF(2) = 1000.
      {"cut inside the first interval", {}, 7, "QX_Eqn9"},
      {"whole interval above the cut", {}, 8, "QX_Eqn10"},
      {"cut inside the second interval", {"RES_CUT=1020"}, 8, "QX_Eqn9"},
      {"both points below the cut", {"RES_CUT=1020"}, 7, "QX_Eqn8"},
      {"point exactly at the cut", {"RES_CUT=1000"}, 8, "QX_Eqn10"},
      {"cut exactly at the right point", {"RES_CUT=1000"}, 7, "QX_Eqn9"},
      {"NaN cut point", {"RES_CUT=nan"}, 7, "QX_Eqn10"},
      {"NaN curve point", {"T_WTOFF(1)=nan"}, 7, "QX_Eqn10"},
      {"above the last factor", {"T50_K_FACTOR=13.5"}, 17, "QX_Eqn13"},
      {"equal to the last factor", {"T50_K_FACTOR=13.0"}, 17, "QX_Eqn21"},
      {"below the first factor", {"T50_K_FACTOR=9.0"}, 17, "QX_Eqn15"},
      {"equal to the first factor", {"T50_K_FACTOR=10.0"}, 17, "QX_Eqn17"},
      {"equal to the second factor", {"T50_K_FACTOR=10.5"}, 18, "QX_Eqn20"},
      {"equal to the third factor", {"T50_K_FACTOR=12.5"}, 17, "QX_Eqn21"},
      {"NaN factor", {"T50_K_FACTOR=nan"}, 18, "QX_Eqn22"},
  };
  for (const auto& c : cases) {
    Quendry q;
    for (const auto& s : c.settings) q.session.set(s, host::Session::Values::Any);
    EXPECT_EQ(q.activeEquations()[static_cast<std::size_t>(c.row)], c.equation) << c.label;
    q.check();
  }
}

TEST(QuendryBranches, BoundaryValues) {
  Quendry q;
  q.session.set("T50_K_FACTOR=13.0");
  q.session.set("PAR_CONTENT=77.0");
  auto rows = q.residuals();
  EXPECT_NEAR(rows[17], 77.0 - 100.0, 1e-12) << "the last interval at its right end gives PAR_WT(4)";
  q.session.set("T50_K_FACTOR=10.0");
  rows = q.residuals();
  EXPECT_EQ(rows[17], 77.0 - 0.0) << "the first interval at its left end gives PAR_WT(1)";
  // The cut exactly at the right point: the interpolation covers the whole interval.
  q.session.set("RES_CUT=1000.0");
  q.session.set("HVY_FRAC(1)=2.0");
  rows = q.residuals();
  EXPECT_NEAR(rows[7], 2.0 - (5.0 - 0.0), 1e-12);
  q.session.set("SG=0.0");
  rows = q.residuals();
  EXPECT_EQ(rows[0], -HUGE_VAL) << "141.5 / +0.0 is +inf";
  q.session.set("T50R=-1.0");
  rows = q.residuals();
  EXPECT_TRUE(std::isnan(rows[6]));
  q.session.set("T50_K_FACTOR=nan", host::Session::Values::Any);
  rows = q.residuals();
  EXPECT_TRUE(std::isnan(rows[17]));
  EXPECT_TRUE(std::isnan(rows[18]));
}

struct PowerCase {
  const char* label;
  std::vector<std::string> settings;
  double ccrEntry;       // the CCR_RATIO entry of QX_Eqn38 (NaN: NaN)
  double exponentEntry;  // the COMPONENT_CCR(16) entry
  int zeroMessages;
  int negativeMessages;
};

TEST(QuendryJacobian, PowerRule) {
  const double nan = std::nan("");
  const PowerCase cases[] = {
      {"zero base, positive exponents", {"CCR_RATIO=0"}, 0.0, 0.0, 0, 0},
      {"zero base, negative exponent", {"CCR_RATIO=0", "COMPONENT_CCR(16)=-0.5"}, 0.0, DBL_MAX, 1, 0},
      {"zero base, zero exponent", {"CCR_RATIO=0", "COMPONENT_CCR(16)=0"}, 0.0, DBL_MAX, 0, 0},
      {"negative base, fractional exponents", {"CCR_RATIO=-1"}, nan, 0.0, 0, 14},
      {"negative base, zero outer factor", {"CCR_RATIO=-1", "FP_HAA2_LMP=0"}, nan, 0.0, 0, 13},
      {"negative zero base", {"CCR_RATIO=-0.0", "COMPONENT_CCR(16)=-2"}, 0.0, DBL_MAX, 1, 0},
  };
  for (const auto& c : cases) {
    Quendry q;
    for (const auto& s : c.settings) q.session.set(s);
    std::vector<std::string> messages;
    const auto entries = q.jacobian(&messages);
    const long long at = q.offsetOf("QX_Eqn38");  // ADJ, FP, HVY_RATIO, CCR_RATIO, COMPONENT_CCR(16)
    const double ccr = entries[static_cast<std::size_t>(at + 3)], exponent = entries[static_cast<std::size_t>(at + 4)];
    if (std::isnan(c.ccrEntry)) {
      EXPECT_TRUE(std::isnan(ccr)) << c.label;
    } else {
      EXPECT_EQ(ccr, c.ccrEntry) << c.label;
    }
    EXPECT_EQ(exponent, c.exponentEntry) << c.label;
    int zero = 0, negative = 0;
    for (const auto& m : messages) {
      zero += m == "Calculating analytic derivative: left of 'raise to power of' must not be zero";
      negative += m == "Calculating analytic derivative: left of 'raise to power of' must not be negative";
    }
    EXPECT_EQ(zero, c.zeroMessages) << c.label;
    EXPECT_EQ(negative, c.negativeMessages) << c.label;
    EXPECT_EQ(static_cast<int>(messages.size()), zero + negative) << c.label;
    q.check();
  }
}

TEST(QuendryJacobian, CubeRootOfZeroHasAZeroEntryWithoutMessage) {
  Quendry q;
  q.session.set("T50R=0");
  std::vector<std::string> messages;
  const auto entries = q.jacobian(&messages);
  EXPECT_EQ(entries[17], 0.0) << "the T50R entry of QX_Eqn7";
  EXPECT_TRUE(messages.empty());
}

TEST(QuendryJacobian, InactiveBranchesLeaveOnlyTheirCalls) {
  Quendry q;
  q.session.set("RES_CUT=100");  // below every curve point: every pass takes QX_Eqn10
  std::vector<double> buffer(600, kGuard);
  q.host().Jacobian(buffer.data(), q.model().groupBase + 8, 0);
  for (int pass = 0; pass < 8; ++pass) {
    const int at = 19 + 11 * pass;
    EXPECT_EQ(buffer[at + 10], 1.0) << "the HVY_FRAC entry of QX_Eqn10, pass " << pass;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(buffer[at + k], 0.0) << "the host's fill of an inactive branch";
  }
}

// The differences keep a correct derivative at large values, where the terms
// of a row swamp a small step, at tiny values, where a step relative to 1
// reaches far past zero, and at steep powers, where curvature swamps a plain
// central difference; a derivative off by one part in a thousand fails at
// every one of those points, the variables of its own rows at 1e9 and 1e-300
// included.
TEST(QuendryCheck, DifferencesAcceptTrueAndRefuseWrongDerivativesAtAnySize) {
  const std::vector<std::vector<std::string>> points = {
      {}, {"SG=1e9"}, {"COMPONENT_CCR(35)=1e4"}, {"SG_BIAS=-3e7", "CCR_MEAS=1e-9"}, {"SG=1e-300"},
      {"SG_CALC=1e9", "FP_HP_LMP=1e9"}, {"SG_CALC=1e-300", "FP_HP_LMP=1e-300"},
      {"SG_BIAS=1e-300", "ADJ_HP_LMP_CALC=1e-300", "HVY_RATIO=1e9"}};
  for (const auto& settings : points) {
    Quendry q;
    for (const auto& s : settings) q.session.set(s);
    std::ostringstream report;
    EXPECT_TRUE(q.check());
    const auto base = q.session.recorded().residuals();
    const auto entries = q.session.recorded().jacobian(nullptr);
    EXPECT_TRUE(host::checkDifferences(q.session, base, entries, report)) << report.str();
    // Rows whose entries the differences can judge: SG_CALC (row 1) and the
    // heavy lump output ADJ_HP_LMP_CALC with its product of three ratios.
    for (const std::string equation : {"QX_Eqn2", "QX_Eqn34"}) {
      for (long long k = q.offsetOf(equation); k < q.offsetOf(equation) + 2; ++k) {
        auto wrong = entries;
        wrong[static_cast<std::size_t>(k)] *= 1.001;
        if (wrong[static_cast<std::size_t>(k)] == 0.0) wrong[static_cast<std::size_t>(k)] = 1e-3;
        std::ostringstream refused;
        EXPECT_FALSE(host::checkDifferences(q.session, base, wrong, refused))
            << equation << " entry " << k << " at " << (settings.empty() ? "defaults" : settings[0]);
      }
    }
  }
}
