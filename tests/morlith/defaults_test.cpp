// Morlith's defaults beside what every model's defaults do alike (the tables
// in tests/models/defaults_test.cpp, and every property and element against
// the defaults written out in tests/models/written_defaults_test.cpp): the
// totals of one call's host calls, the operating data, the property-curve
// factors, the base-case tables, a second call, and an assignment that raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "defaults_run.h"
#include "session.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::callsOf;
using testing_support::dimensionedModel;
using testing_support::foldRepeats;
using testing_support::property;
using testing_support::realOf;
using testing_support::registered;
using testing_support::runDefaults;
using testing_support::statementOf;
using testing_support::statementRuns;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

// The statements in order, repeats folded: the first block, the second pass
// over the index sets, the second block.
std::vector<int> expectedRuns() { return statementRuns({{1, 1000}, {3, 125}, {1001, 1143}}); }

}  // namespace

TEST(MorlithDefaults, PerCallTotalsOfValuesAssignmentsAndIndexSets) {
  auto model = dimensionedModel("Morlith");
  const auto r = runDefaults(*model, 1, 0);
  std::map<std::string, int> values;
  for (const auto& line : withPrefix(r.lines, "Value ")) ++values[line.substr(6, line.find(' ', 6) - 6)];
  const std::map<std::string, int> expected = {
      {"text", 2}, {"set", 246}, {"spec", 675}, {"integer", 5}, {"real", 857}};
  EXPECT_EQ(values, expected);
  EXPECT_EQ(withPrefix(r.lines, "Value ").size(), 1785u);
  EXPECT_EQ(withPrefix(r.lines, "~Value ").size(), 1785u);
  EXPECT_EQ(withPrefix(r.lines, "Assign ").size(), 1539u);
  EXPECT_EQ(withPrefix(r.lines, "InitialiseInternalIndexSet ").size(), 246u);
  // Every set value and iterator is gone by the end of the call.
  EXPECT_EQ(withPrefix(r.lines, "IntSetValue ").size(), withPrefix(r.lines, "~IntSetValue").size());
  EXPECT_EQ(withPrefix(r.lines, "IntegerSetIter ").size(), 12u);
  EXPECT_EQ(withPrefix(r.lines, "~IntegerSetIter").size(), 12u);
}

// ---------------------------------------------------------------------------
// Values

// The operating data and the cut points, each fixed with its value.
TEST(MorlithDefaults, OperatingDataAndCutPoints) {
  struct Fixed {
    const char* name;
    int spec;  // the value is the next statement
    double value;
  };
  const Fixed cases[] = {{"VBCONV", 844, 4.0},           {"VBFEEDSG", 846, 1.035},      {"VBFEEDSULFUR", 848, 2.2},
                         {"VBFEEDNIT", 850, 5700.0},      {"BASECONV", 852, 4.0},        {"BASEFEEDSG", 854, 1.035},
                         {"BASEFEEDSULFUR", 856, 2.2},    {"BASEFEEDNIT", 858, 5700.0},  {"NAPHTHA_CUT_PT", 1138, 350.0},
                         {"LCO_CUT_PT", 1140, 650.0},     {"HCO_CUT_PT", 1142, 950.0}};
  auto model = dimensionedModel("Morlith");
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& v = dynamic_cast<QX_REALVARIABLE&>(property(byName, c.name));
    EXPECT_EQ(v.fv(), c.value);
    EXPECT_EQ(v.LastAssign().kind, QX_Value::RealKind);
    EXPECT_EQ(v.LastAssign().statement, c.spec + 1);
    EXPECT_EQ(v.Specification().Spec(), 4);
    EXPECT_EQ(v.Specification().LastAssign().statement, c.spec);
  }
}

// The 28 property-curve factors hold 1.0 without a specification, one value
// statement each, four in a row per family.
TEST(MorlithDefaults, TheTwentyEightFactorsStartAtOne) {
  struct Family {
    const char* prefix;
    int first;
  };
  const Family families[] = {{"S", 888},       {"N", 914},        {"SG", 958},      {"VISC38", 1002},
                             {"VISC50", 1046}, {"VISC60", 1090},  {"VISC100", 1134}};
  auto model = dimensionedModel("Morlith");
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  int factors = 0;
  for (const auto& f : families)
    for (int k = 1; k <= 4; ++k) {
      const std::string name = std::string(f.prefix) + "_X" + std::to_string(k);
      SCOPED_TRACE(name);
      auto& v = dynamic_cast<QX_REALVARIABLE&>(property(byName, name));
      EXPECT_EQ(v.fv(), 1.0);
      EXPECT_EQ(v.LastAssign().kind, QX_Value::RealKind);
      EXPECT_EQ(v.LastAssign().statement, f.first + k - 1);
      EXPECT_FALSE(v.Specification().HasSpec());
      ++factors;
    }
  EXPECT_EQ(factors, 28);
}

// Facts of the base case that hold over whole tables.
TEST(MorlithDefaults, BaseCaseTablesOverTheGrid) {
  auto model = dimensionedModel("Morlith");
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  auto element = [&](const char* name, int k) -> QX_REALVARIABLE& { return realOf(property(byName, name), k); };

  // The grid's boiling points: steps of 18 to 860, of 36 to 1112, then 1202, 1292, 1592.
  for (int k = 1; k <= 53; ++k) {
    double expected = k <= 43 ? 104.0 + 18.0 * (k - 1) : 860.0 + 36.0 * (k - 43);
    if (k == 51) expected = 1202.0;
    if (k == 52) expected = 1292.0;
    if (k == 53) expected = 1592.0;
    EXPECT_EQ(element("BASE_TEMP", k).fv(), expected) << k;
    EXPECT_EQ(element("BASE_TEMP", k).LastAssign().kind, QX_Value::RealKind) << k;
  }
  // The running sums of sulfur and nitrogen: (k - 1) / 100, as written.
  for (const char* name : {"BASE_SULFUR_CUM", "BASE_BN_CUM"})
    for (int k = 1; k <= 53; ++k) EXPECT_EQ(element(name, k).fv(), (k - 1) / 100.0) << name << k;
  // The delumping curve sums to 0.967934; its running sum follows it within 0.000002.
  double sum = 0.0;
  for (int k = 1; k <= 53; ++k) {
    sum += element("BASE_DELUMP", k).fv();
    EXPECT_NEAR(element("BASE_DELUMP_CUM", k).fv(), sum, 2e-6 + 1e-12) << k;
  }
  EXPECT_NEAR(sum, 0.967934, 1e-12);
  // Rising over the grid: sulfur, gravity and the running delumping sum
  // everywhere, nitrogen from element 3, every viscosity from element 2.
  for (int k = 2; k <= 53; ++k) {
    EXPECT_GT(element("BASE_SULFUR", k).fv(), element("BASE_SULFUR", k - 1).fv()) << k;
    EXPECT_GT(element("BASE_SG", k).fv(), element("BASE_SG", k - 1).fv()) << k;
    EXPECT_GT(element("BASE_DELUMP_CUM", k).fv(), element("BASE_DELUMP_CUM", k - 1).fv()) << k;
    if (k >= 4) {
      EXPECT_GT(element("BASE_BN", k).fv(), element("BASE_BN", k - 1).fv()) << k;
    }
    if (k >= 3) {
      for (const char* v : {"BASE_VISC38", "BASE_VISC50", "BASE_VISC60", "BASE_VISC100"})
        EXPECT_GT(element(v, k).fv(), element(v, k - 1).fv()) << v << k;
    }
  }
  // The viscosity tables change sign once.
  const std::pair<const char*, int> firstPositive[] = {
      {"BASE_VISC38", 21}, {"BASE_VISC50", 22}, {"BASE_VISC60", 24}, {"BASE_VISC100", 30}};
  for (auto [name, k] : firstPositive) {
    EXPECT_LT(element(name, k - 1).fv(), 0.0) << name;
    EXPECT_GT(element(name, k).fv(), 0.0) << name;
  }
  // The lump vectors: kinetic lumps 5 to 11, 12 to 22 and 23 to 35 make the lumps L, H and R.
  auto total = [&](const char* name, int first, int last) {
    double s = 0.0;
    for (int k = first; k <= last; ++k) s += element(name, k).fv();
    return s;
  };
  EXPECT_NEAR(total("KINETIC_LUMPS", 5, 11), 0.049999, 1e-12);
  EXPECT_NEAR(total("KINETIC_LUMPS", 12, 22), 0.120001, 1e-12);
  EXPECT_NEAR(total("KINETIC_LUMPS", 23, 35), 0.779999, 1e-12);
  EXPECT_NEAR(total("LIGHT_ENDS_FACTORS", 1, 15), 1.000044, 1e-12);
}

// A second call makes the same calls with the same data.
TEST(MorlithDefaults, ASecondCallRepeatsTheFirstExactly) {
  auto model = dimensionedModel("Morlith");
  const auto first = runDefaults(*model, 3, 4);
  const auto second = runDefaults(*model, 3, 4);
  EXPECT_EQ(first.result, second.result);
  EXPECT_EQ(first.statements, second.statements);
  // The first call also made the elements as the sets got their ranges; the
  // second makes no object and destroys none.
  EXPECT_FALSE(withPrefix(first.lines, "ctor ").empty());
  EXPECT_TRUE(withPrefix(second.lines, "ctor ").empty());
  EXPECT_TRUE(withPrefix(second.lines, "dtor ").empty());
  const auto firstCalls = callsOf(first.lines), secondCalls = callsOf(second.lines);
  EXPECT_EQ(firstCalls.size(), secondCalls.size());
  EXPECT_TRUE(firstCalls == secondCalls);
}

// ---------------------------------------------------------------------------
// An assignment that raises

TEST(MorlithDefaults, AnAssignmentThatRaisesEndsTheCallAndLeavesNoTemporary) {
  struct Case {
    int statement;
    const char* target;  // as the host names it when it raises
    bool secondPass;     // the flag-1 pass over the sets ran before the failure
  };
  const Case cases[] = {{1, "QX_TIMEUNIT", false},       {130, "BASE_DELUMP(1)", false},
                        {500, "BASE_VISC50(46)", false}, {1000, "R_VISC38_C", false},
                        {1001, "R_VISC38_C", true},      {1143, "HCO_CUT_PT", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    auto model = dimensionedModel("Morlith");
    Trace trace;
    zelvox::failAssignmentOfStatement(c.statement);
    try {
      model->ExecuteAssignments(1, 0);
      ADD_FAILURE() << "no exception";
    } catch (const zelvox::AssignFailure& failure) {
      EXPECT_EQ(failure.statement, c.statement);  // the exception as it was raised
    }
    zelvox::failAssignmentOfStatement(0);
    const auto calls = callsOf(trace.take());
    const auto raised = std::find(calls.begin(), calls.end(),
                                  "Assign " + std::string(c.target) + " raises stmt=" + std::to_string(c.statement));
    ASSERT_NE(raised, calls.end());
    // Only the destruction of the temporaries alive at the failure follows.
    for (auto it = raised + 1; it != calls.end(); ++it)
      EXPECT_TRUE(*it == "~Value stmt=" + std::to_string(c.statement) || *it == "~IntegerSetIter") << *it;
    EXPECT_EQ(std::count(raised + 1, calls.end(), "~Value stmt=" + std::to_string(c.statement)), 1);
    EXPECT_EQ(withPrefix(calls, "Value ").size(), withPrefix(calls, "~Value ").size());
    EXPECT_EQ(withPrefix(calls, "IntSetValue ").size(), withPrefix(calls, "~IntSetValue").size());
    EXPECT_EQ(withPrefix(calls, "IntegerSetIter ").size(), withPrefix(calls, "~IntegerSetIter").size());
    // Statements before it made, none after it.
    int highest = 0, flag1 = 0;
    for (const auto& line : calls) {
      if (line.rfind("Value ", 0) == 0) highest = std::max(highest, statementOf(line));
      flag1 += line.rfind("InitialiseInternalIndexSet ", 0) == 0 && line.find(" flag=1 ") != std::string::npos;
    }
    EXPECT_EQ(highest, c.statement);
    EXPECT_EQ(flag1, c.secondPass ? 123 : 0);
  }

  // At statement 500: 499 made, 500 and the rest not.
  auto model = dimensionedModel("Morlith");
  zelvox::failAssignmentOfStatement(500);
  EXPECT_THROW(model->ExecuteAssignments(1, 0), zelvox::AssignFailure);
  zelvox::failAssignmentOfStatement(0);
  const auto byName = registered(*model);
  EXPECT_EQ(realOf(property(byName, "BASE_VISC50"), 45).LastAssign().statement, 499);
  EXPECT_FALSE(realOf(property(byName, "BASE_VISC50"), 46).IsAssigned());
  EXPECT_FALSE(realOf(property(byName, "BASE_DELUMP"), 1).IsAssigned());
  EXPECT_FALSE(dynamic_cast<QX_REALVARIABLE&>(property(byName, "HCO_CUT_PT")).IsAssigned());
  EXPECT_EQ(dynamic_cast<const QX_Set&>(property(byName, "QX_N_VBI100_CUM_SET1")).LastPassFlag(), 0);
  // The model goes on: the next call makes every statement.
  const auto r = runDefaults(*model, 1, 0);
  EXPECT_EQ(foldRepeats(r.statements), expectedRuns());
}
