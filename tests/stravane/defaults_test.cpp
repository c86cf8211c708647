// Stravane's defaults beside what every model's defaults do alike (the
// tables in tests/models/defaults_test.cpp): the start values of the computed
// specifications, and every element of the arrays with defaults.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stravane_fixture.h"
#include "defaults_run.h"
#include "test_support.h"

using stravane_test::property;
using stravane_test::registered;
using testing_support::dimensionedModel;
using testing_support::realOf;
using testing_support::runDefaults;
using testing_support::statementOf;
using testing_support::withPrefix;

// ---------------------------------------------------------------------------
// Specifications

TEST(StravaneDefaults, EveryStartValueFollowsItsComputedSpecification) {
  // One expected computed specification: statement numbers the "spec 1" assign, and the start
  // value is parsed from the assign that follows it; whole picks integer or real parsing.
  struct Start {
    int statement;  // of the specification 1; the value is the next statement
    const char* name;
    bool whole;
    double value;
  };
  // The rows are matched by position (seen.size() - 1), so they must keep the order in which the
  // computed specifications appear among the assigns.
  const Start starts[] = {
      {1756, "LN_KW", false, 11.2},      {1758, "LN_VISC38", false, 0.5},   {1760, "LN_T50_MEAS", true, 300},
      {1762, "LN_T50_PRED", true, 300},  {1766, "LN_T10_MEAS", true, 280},  {1768, "LN_T10_PRED", true, 280},
      {1772, "LN_CHRATIO", true, 6},     {1774, "LN_RON_MEAS", true, 80},   {1776, "LN_RON_PRED", true, 80},
      {1780, "LN_MON_MEAS", true, 80},   {1782, "LN_MON_PRED", true, 80},   {1796, "HN_KW", false, 11.5},
      {1798, "HN_VISC38", false, 0.5},   {1800, "HN_T50_MEAS", true, 350},  {1802, "HN_T50_PRED", true, 350},
      {1806, "HN_T10_MEAS", true, 350},  {1808, "HN_T10_PRED", true, 350},  {1812, "HN_CHRATIO", true, 6},
      {1814, "HN_RON_MEAS", true, 80},   {1816, "HN_RON_PRED", true, 80},   {1820, "HN_MON_MEAS", true, 80},
      {1822, "HN_MON_PRED", true, 80},   {1836, "L_KW", false, 11.5},       {1838, "L_VISC38", false, 0.5},
      {1840, "L_T50_MEAS", true, 400},   {1842, "L_T50_PRED", true, 400},   {1846, "L_T10_MEAS", true, 400},
      {1848, "L_T10_PRED", true, 400},   {1852, "L_CHRATIO", true, 6},      {1868, "H_KW", false, 11.5},
      {1870, "H_VISC38", false, 0.5},    {1872, "H_T50_MEAS", true, 450},   {1874, "H_T50_PRED", true, 450},
      {1878, "H_T10_MEAS", true, 450},   {1880, "H_T10_PRED", true, 450},   {1884, "H_CHRATIO", true, 6},
      {1972, "REC_T50_PRED", true, 500}, {1974, "REC_T50_MEAS", true, 500}};
  auto model = dimensionedModel("Stravane");
  const auto assigns = withPrefix(runDefaults(*model, 1, 0).lines, "Assign ");
  std::vector<Start> seen;
  int fixedScalars = 0;
  // Stopping at i + 1 < size keeps assigns[i + 1] in range; a specification line in last place is
  // never examined. An empty list skips the loop without underflow.
  for (std::size_t i = 0; i + 1 < assigns.size(); ++i) {
    const std::string& line = assigns[i];
    const bool computed = line.find(".SPEC spec 1 ") != std::string::npos;
    const bool fixed = line.find(".SPEC spec 4 ") != std::string::npos;
    // Drops the seven characters of "Assign " and keeps the text up to ".SPEC"; for example,
    // "Assign LN_KW.SPEC spec 1 …" gives "LN_KW".
    const std::string target = line.substr(7, line.find(".SPEC") - 7);
    if (fixed && target.find('(') != std::string::npos) continue;  // elements, fixed in loops
    if (!computed && !fixed) continue;
    const int n = statementOf(line);
    const std::string& next = assigns[i + 1];
    // The value statement comes next, numbered one higher, on the variable itself.
    EXPECT_EQ(next.rfind("Assign " + target + " ", 0), 0u) << line << " / " << next;
    EXPECT_EQ(statementOf(next), n + 1) << next;
    // Fixed scalar specifications are only counted against the total checked after the loop; their
    // values are not compared.
    if (fixed) {
      ++fixedScalars;
      continue;
    }
    const bool whole = next.find(" integer ") != std::string::npos;
    // The offsets 9 and 6 are the lengths of " integer " and " real "; std::stod then reads the
    // number that starts there and stops at the first character that cannot continue it.
    const std::size_t at = next.find(whole ? " integer " : " real ") + (whole ? 9 : 6);
    seen.push_back({n, nullptr, whole, std::stod(next.substr(at))});
    // Stops the test before starts is indexed past its end if more computed specifications appear
    // than the table lists.
    ASSERT_LE(seen.size(), std::size(starts));
    const Start& want = starts[seen.size() - 1];
    EXPECT_EQ(n, want.statement);
    EXPECT_EQ(target, want.name);
    EXPECT_EQ(whole, want.whole) << target;
    // Exact comparison: the printed value must parse back to the very double of the table's
    // literal, so 11.2 must be printed to enough digits to round-trip.
    EXPECT_EQ(seen.back().value, want.value) << target;
  }
  EXPECT_EQ(seen.size(), std::size(starts));
  EXPECT_EQ(fixedScalars, 294);
}

// ---------------------------------------------------------------------------
// Values of the arrays

// Every element of the 23 arrays with defaults: its statement, datum kind and
// target, and the values that follow a rule.
TEST(StravaneDefaults, ElementValuesOfTheArraysWithDefaults) {
  // Element k of an array is expected from statement firstStatement + k - 1, and every element's
  // specification is expected from the single statement specLoop.
  struct ArrayDefaults {
    const char* name;
    int firstStatement;
    int elements;
    int specLoop;  // 0: values without specification
  };
  // Most specLoop values are firstStatement - 1; BASE_DELUMP (151) and BASE_TEMP (152) have their
  // specification set earlier, next to BASE_SULFUR's at 153.
  const ArrayDefaults arrays[] = {
      {"BASE_SULFUR", 154, 53, 153},   {"BASE_SULFUR_CUM", 207, 53, 0}, {"BASE_BN", 261, 53, 260},
      {"BASE_BN_CUM", 314, 53, 0},     {"BASE_SG", 368, 53, 367},       {"BASE_DELUMP", 421, 53, 151},
      {"BASE_DELUMP_CUM", 474, 53, 0}, {"BASE_TEMP", 527, 53, 152},     {"BASE_AROM_SG", 581, 53, 580},
      {"BASE_NAPH_SG", 635, 53, 634},  {"BASE_OLE_SG", 689, 53, 688},   {"BASE_AROM", 743, 53, 742},
      {"BASE_NAPH", 797, 53, 796},     {"BASE_OLEF", 851, 53, 850},     {"BASE_CCR", 905, 53, 904},
      {"BASE_RON", 959, 53, 958},      {"BASE_MON", 1013, 53, 1012},    {"BASE_CI", 1067, 53, 1066},
      {"BASE_FPI", 1121, 53, 1120},    {"BASE_PPI", 1175, 53, 1174},    {"KINETIC_LUMPS", 1229, 35, 1228},
      {"LIGHT_ENDS_FACTORS", 1265, 15, 1264}, {"C5_FRAC", 1283, 4, 1282}};
  // Elements given as whole numbers.
  const std::set<std::pair<std::string, int>> wholeElements = {
      {"BASE_SULFUR", 1}, {"BASE_DELUMP_CUM", 1}, {"BASE_AROM", 53}, {"BASE_NAPH", 11}, {"BASE_CI", 1}};

  auto model = dimensionedModel("Stravane");
  // Runs the default assignments on the model itself, so each element's LastAssign and VALUE
  // reflect them.
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  int whole = 0, real = 0;
  for (const auto& a : arrays) {
    // A reference dynamic_cast throws std::bad_cast if the property is not a QX_BASE_I, which ends
    // the test with an error.
    auto& array = dynamic_cast<QX_BASE_I&>(property(byName, a.name));
    ASSERT_EQ(array.ElementCount(), a.elements) << a.name;
    for (int k = 1; k <= a.elements; ++k) {
      SCOPED_TRACE(std::string(a.name) + "(" + std::to_string(k) + ")");
      QX_REALVARIABLE& e = realOf(array, k);
      // For example, element 3 of BASE_BN is expected from statement 261 + 3 - 1 = 263.
      EXPECT_EQ(e.LastAssign().statement, a.firstStatement + k - 1);
      // All 53 elements of BASE_BN are whole, plus the five listed pairs, which gives the 58
      // expected below.
      const bool isWhole = std::string(a.name) == "BASE_BN" || wholeElements.count({a.name, k});
      EXPECT_EQ(e.LastAssign().kind, isWhole ? QX_Value::IntegerKind : QX_Value::RealKind);
      (isWhole ? whole : real) += 1;
      // BASE_DELUMP_CUM is the one array whose elements get a statement and datum kind yet report
      // no assigned value.
      EXPECT_EQ(e.VALUE()->IsAssigned(), std::string(a.name) != "BASE_DELUMP_CUM");
      EXPECT_EQ(e.Specification().HasSpec(), a.specLoop != 0);
      if (a.specLoop) {
        EXPECT_EQ(e.Specification().Spec(), 4);
        EXPECT_EQ(e.Specification().LastAssign().statement, a.specLoop);
      }
    }
  }
  EXPECT_EQ(whole, 58);
  // 20 arrays of 53 elements plus 35, 15 and 4 make 1114 elements; 1114 - 58 whole ones = 1056
  // real.
  EXPECT_EQ(real, 1056);

  // The grid's boiling points: steps of 18 to 860, of 36 to 1112, then three.
  auto& temp = dynamic_cast<QX_BASE_I&>(property(byName, "BASE_TEMP"));
  for (int k = 1; k <= 53; ++k) {
    // For example, k = 43 gives 104 + 18 * 42 = 860, k = 44 gives 896, and k = 50 gives 896 + 36 *
    // 6 = 1112.
    double expected = k <= 43 ? 104.0 + 18.0 * (k - 1) : k <= 50 ? 896.0 + 36.0 * (k - 44) : 0.0;
    if (k == 51) expected = 1202.0;
    if (k == 52) expected = 1292.0;
    if (k == 53) expected = 1592.0;
    EXPECT_EQ(realOf(temp, k).fv(), expected) << k;
  }
  // The cumulative sulfur and nitrogen curves: (k - 1) / 100 each.
  for (const char* name : {"BASE_SULFUR_CUM", "BASE_BN_CUM"}) {
    auto& cum = dynamic_cast<QX_BASE_I&>(property(byName, name));
    // Exact comparison with the double (k - 1) / 100.0; for example, k = 53 gives 0.52.
    for (int k = 1; k <= 53; ++k) EXPECT_EQ(realOf(cum, k).fv(), (k - 1) / 100.0) << name << k;
  }
  // Octane numbers constant from element 25; the C5 split even.
  auto& ron = dynamic_cast<QX_BASE_I&>(property(byName, "BASE_RON"));
  auto& mon = dynamic_cast<QX_BASE_I&>(property(byName, "BASE_MON"));
  for (int k = 25; k <= 53; ++k) {
    // The stored values must equal these literals exactly, not just approximately.
    EXPECT_EQ(realOf(ron, k).fv(), 76.4286) << k;
    EXPECT_EQ(realOf(mon, k).fv(), 66.06) << k;
  }
  auto& c5 = dynamic_cast<QX_BASE_I&>(property(byName, "C5_FRAC"));
  // Four elements of 0.25 each sum to 1.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(realOf(c5, k).fv(), 0.25) << k;
}
