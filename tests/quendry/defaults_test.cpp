// Quendry's defaults: the statements of ExecuteAssignments as the host receives them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "defaults_run.h"
#include "quendry_fixture.h"
#include "session.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::dimensionedModel;
using testing_support::statementOf;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

QX_REALVARIABLE& element(RealArray1& array, int k) {
  auto* e = static_cast<QX_REALVARIABLE*>(array.Find(k));
  if (!e) throw std::runtime_error("missing element");
  return *e;
}

}  // namespace

TEST(QuendryDefaults, StatementsRunInOrderWithTheSecondSetPassAfterTheLast) {
  auto model = dimensionedModel("Quendry", 0);
  zelvox::statementLogEnable(true);
  Trace trace;
  model->ExecuteAssignments(1, 0);
  zelvox::statementLogEnable(false);
  const auto log = zelvox::statementLogTake();
  std::vector<int> runs;  // statement numbers, repeats of one statement folded
  for (int n : log)
    if (runs.empty() || runs.back() != n) runs.push_back(n);
  std::vector<int> expected;
  for (int n = 1; n <= 292; ++n) expected.push_back(n);
  for (int n = 3; n <= 10; ++n) expected.push_back(n);
  EXPECT_EQ(runs, expected);

  const auto lines = trace.take();
  const auto sets = withPrefix(lines, "InitialiseInternalIndexSet ");
  ASSERT_EQ(sets.size(), 16u);
  const char* names[] = {"QX_WTOFF_SET1",    "QX_T_WTOFF_SET1", "QX_HVY_FRAC_SET1",         "QX_K_FACTOR_SET1",
                         "QX_PAR_WT_SET1",   "QX_ARO_WT_SET1",  "QX_COMPONENT_SULFUR_SET1", "QX_COMPONENT_CCR_SET1"};
  for (int i = 0; i < 16; ++i) {
    EXPECT_NE(sets[i].find(std::string(" ") + names[i % 8] + " "), std::string::npos) << sets[i];
    EXPECT_NE(sets[i].find(i < 8 ? "flag=0" : "flag=1"), std::string::npos) << sets[i];
    EXPECT_EQ(statementOf(sets[i]), 3 + i % 8) << sets[i];
  }
  // The second pass comes right after statement 292: the only value built in
  // between is the set value of the pass's first statement.
  std::size_t last292 = 0, firstSecondPass = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("Value ", 0) == 0 && statementOf(lines[i]) == 292) last292 = i;
    if (lines[i] == sets[8]) firstSecondPass = i;
  }
  ASSERT_GT(firstSecondPass, last292);
  for (std::size_t i = last292 + 1; i < firstSecondPass; ++i)
    if (lines[i].rfind("Value ", 0) == 0) {
      EXPECT_EQ(statementOf(lines[i]), 3) << lines[i];
    }
  // On a fresh object ND reads 0 in the first pass, 9 in the second.
  EXPECT_NE(sets[0].find(" 1..0 "), std::string::npos) << sets[0];
  EXPECT_NE(sets[8].find(" 1..9 "), std::string::npos) << sets[8];
}

TEST(QuendryDefaults, ElementsMissingWhenTheirStatementsRunAreLeftAlone) {
  auto model = dimensionedModel("Quendry", 1);
  auto& q = static_cast<QX_QUENDRY&>(*model);
  // The first round ran the WTOFF statements while the range was still 1 to 0.
  for (int k = 1; k <= 9; ++k) {
    EXPECT_FALSE(element(q.WTOFF, k).IsAssigned()) << k;
    EXPECT_FALSE(element(q.WTOFF, k).Specification().HasSpec()) << k;
  }
  // Arrays with literal ranges had their elements from the start.
  EXPECT_DOUBLE_EQ(element(q.K_FACTOR, 4).fv(), 13.0);
  model->ExecuteAssignments(1, 0);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_TRUE(element(q.WTOFF, k).IsAssigned()) << k;
    EXPECT_EQ(element(q.WTOFF, k).Specification().Spec(), 4) << k;
  }
}

TEST(QuendryDefaults, SpecificationLoopsCarryTheirOneStatementNumber) {
  auto model = dimensionedModel("Quendry", 1);
  Trace trace;
  model->ExecuteAssignments(1, 0);
  std::map<std::string, std::set<int>> statementsOfArray;
  std::map<std::string, int> elementsOfArray;
  for (const auto& line : withPrefix(trace.take(), "Assign ")) {
    if (line.find(").SPEC spec 4") == std::string::npos) continue;
    const std::string array = line.substr(7, line.find('(') - 7);
    statementsOfArray[array].insert(statementOf(line));
    ++elementsOfArray[array];
  }
  const std::map<std::string, std::set<int>> expected = {
      {"WTOFF", {30}},   {"T_WTOFF", {31}}, {"K_FACTOR", {58}},          {"PAR_WT", {63}},
      {"ARO_WT", {68}},  {"COMPONENT_SULFUR", {221}}, {"COMPONENT_CCR", {257}}};
  EXPECT_EQ(statementsOfArray, expected);
  const std::map<std::string, int> counts = {{"WTOFF", 9},  {"T_WTOFF", 9}, {"K_FACTOR", 4},          {"PAR_WT", 4},
                                             {"ARO_WT", 4}, {"COMPONENT_SULFUR", 35}, {"COMPONENT_CCR", 35}};
  EXPECT_EQ(elementsOfArray, counts);
}

struct ValueCase {
  const char* name;
  int kind;       // QX_Value::Kind of the datum
  double value;
  int statement;  // of the value
  int specStatement;  // 0: no specification
};

TEST(QuendryDefaults, DefaultsKeepTheDatumKindOfTheirStatement) {
  const ValueCase cases[] = {
      {"SG", QX_Value::RealKind, 0.9218, 13, 12},
      {"SG_BIAS", QX_Value::RealKind, 0.0, 15, 14},
      {"CCR_MEAS", QX_Value::RealKind, 20.0, 17, 16},
      {"N_CONTENT", QX_Value::RealKind, 2000.0, 21, 20},
      {"NON_RING_S_FRAC", QX_Value::RealKind, 0.2, 29, 28},
      {"WTOFF(1)", QX_Value::IntegerKind, 0.0, 32, 30},
      {"WTOFF(9)", QX_Value::IntegerKind, 100.0, 40, 30},
      {"T_WTOFF(1)", QX_Value::IntegerKind, 900.0, 41, 31},
      {"T_WTOFF(5)", QX_Value::IntegerKind, 1150.0, 45, 31},
      {"HVY_CUT", QX_Value::RealKind, 650.0, 51, 50},
      {"RES_CUT", QX_Value::RealKind, 950.0, 53, 52},
      {"RES_CUT_BIAS", QX_Value::RealKind, 0.0, 57, 56},
      {"K_FACTOR(1)", QX_Value::RealKind, 10.0, 59, 58},
      {"K_FACTOR(4)", QX_Value::RealKind, 13.0, 62, 58},
      {"PAR_WT(1)", QX_Value::RealKind, 0.0, 64, 63},
      {"PAR_WT(3)", QX_Value::RealKind, 45.0, 66, 63},
      {"ARO_WT(1)", QX_Value::RealKind, 100.0, 69, 68},
      {"ARO_WT(4)", QX_Value::RealKind, 0.0, 72, 68},
      {"FP_C_LMP", QX_Value::RealKind, 0.0, 74, 73},
      {"FP_HP_LMP", QX_Value::RealKind, 1.0, 94, 93},
      {"FP_HAA2_LMP", QX_Value::RealKind, 0.5, 102, 101},
      {"FP_RDA4_LMP", QX_Value::RealKind, 0.5, 140, 139},
      {"ADJ_C_LMP_BIAS", QX_Value::RealKind, 0.0, 142, 141},
      {"ADJ_RDA4_LMP_BIAS", QX_Value::RealKind, 0.0, 208, 207},
      {"PS_CONTENT_BIAS", QX_Value::RealKind, 0.0, 210, 209},
      {"HEAVY_CONTENT_BIAS", QX_Value::RealKind, 0.0, 216, 215},
      {"CCR_CONTENT_BIAS", QX_Value::RealKind, 0.0, 220, 219},
      {"COMPONENT_SULFUR(1)", QX_Value::IntegerKind, 0.0, 222, 221},
      {"COMPONENT_SULFUR(5)", QX_Value::RealKind, 0.124039597354276, 226, 221},
      {"COMPONENT_SULFUR(33)", QX_Value::RealKind, 0.0524780489877391, 254, 221},
      {"COMPONENT_SULFUR(35)", QX_Value::IntegerKind, 0.0, 256, 221},
      {"COMPONENT_CCR(1)", QX_Value::IntegerKind, 0.0, 258, 257},
      {"COMPONENT_CCR(8)", QX_Value::RealKind, 0.56566194131776, 265, 257},
      {"COMPONENT_CCR(16)", QX_Value::RealKind, 0.340636502193163, 273, 257},
      {"COMPONENT_CCR(35)", QX_Value::RealKind, 0.609805569165234, 292, 257},
  };
  std::ostringstream messages;
  host::Session session("Quendry", messages);
  EXPECT_EQ(session.applyDefaults(), 2) << "ND sizes two arrays: the host applies the defaults again";
  for (const auto& c : cases) {
    auto* variable = dynamic_cast<QX_REALVARIABLE*>(session.find(c.name));
    ASSERT_NE(variable, nullptr) << c.name;
    EXPECT_EQ(variable->LastAssign().kind, c.kind) << c.name;
    EXPECT_EQ(variable->fv(), c.value) << c.name;
    EXPECT_EQ(variable->LastAssign().statement, c.statement) << c.name;
    EXPECT_EQ(variable->Specification().LastAssign().statement, c.specStatement) << c.name;
    if (c.specStatement) {
      EXPECT_EQ(variable->Specification().Spec(), 4) << c.name;
    }
  }
  auto* nd = dynamic_cast<QX_INTEGERPARAMETER*>(session.find("ND"));
  ASSERT_NE(nd, nullptr);
  EXPECT_EQ(nd->fv(), 9);
  EXPECT_EQ(nd->LastAssign().kind, QX_Value::IntegerKind);
  EXPECT_EQ(nd->LastAssign().statement, 11);
}

TEST(QuendryDefaults, ComputedVariablesGetNothingFromTheModel) {
  std::ostringstream messages;
  host::Session session("Quendry", messages);
  session.applyDefaults();
  for (const char* name : {"ARO_CONTENT_BIAS", "API", "SG_CALC", "T50_K_FACTOR", "ADJ_HP_LMP_CALC", "CCR_RATIO",
                           "HVY_FRAC(1)", "HVY_FRAC(8)"}) {
    auto* variable = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
    ASSERT_NE(variable, nullptr) << name;
    EXPECT_FALSE(variable->IsAssigned()) << name;
    EXPECT_FALSE(variable->Specification().HasSpec()) << name;
  }
  auto* hvy = dynamic_cast<QX_BASE_I*>(session.find("HVY_FRAC"));
  ASSERT_NE(hvy, nullptr);
  EXPECT_EQ(hvy->ElementCount(), 8);
  EXPECT_EQ(session.find("HVY_FRAC(9)"), nullptr);
}

TEST(QuendryDefaults, StatementCountsByKind) {
  auto model = dimensionedModel("Quendry", 1);
  Trace trace;
  model->ExecuteAssignments(1, 0);
  std::map<int, std::map<std::string, int>> valuesByStatement;  // statement -> datum kind -> values built
  for (const auto& line : withPrefix(trace.take(), "Value ")) {
    const std::string kind = line.substr(6, line.find(' ', 6) - 6);
    ++valuesByStatement[statementOf(line)][kind];
  }
  ASSERT_EQ(valuesByStatement.size(), 292u);
  int text = 0, set = 0, scalarSpec = 0, loops = 0, reals = 0, integers = 0;
  for (const auto& [statement, kinds] : valuesByStatement) {
    ASSERT_EQ(kinds.size(), 1u) << "statement " << statement << " builds one kind of datum";
    const auto& [kind, count] = *kinds.begin();
    if (kind == "text") ++text;
    else if (kind == "set") ++set;
    else if (kind == "real") ++reals;
    else if (kind == "integer") ++integers;
    else if (kind == "spec") (count == 1 ? scalarSpec : loops)++;
    if (kind == "set") {
      EXPECT_EQ(count, 2) << "index-set statement " << statement << " runs twice";
    }
  }
  EXPECT_EQ(text, 2);
  EXPECT_EQ(set, 8);
  EXPECT_EQ(scalarSpec, 87);
  EXPECT_EQ(loops, 7);
  EXPECT_EQ(reals, 127);
  EXPECT_EQ(integers, 61);
}
