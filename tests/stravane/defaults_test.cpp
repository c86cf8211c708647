// Stravane's defaults: the statements of ExecuteAssignments as the host
// receives them, and the state they leave in the host's properties.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stravane_fixture.h"
#include "defaults_run.h"
#include "records.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using stravane_test::property;
using stravane_test::registered;
using testing_support::loadedPlugin;
using testing_support::callsOf;
using testing_support::dimensionedModel;
using testing_support::foldRepeats;
using testing_support::realOf;
using testing_support::runDefaults;
using testing_support::statementRuns;
using testing_support::g17;
using testing_support::statementOf;
using testing_support::Trace;
using testing_support::withPrefix;
using testing_support::expectRunFromFirst;

namespace {

constexpr int kLastStatement = 1993;

std::vector<int> expectedRuns() { return statementRuns({{1, 1000}, {3, 145}, {1001, kLastStatement}}); }

}  // namespace

// ---------------------------------------------------------------------------
// Statement order, blocks and the two passes over the index sets

TEST(StravaneDefaults, StatementsRunInOrderWithTheSecondSetPassBetween1000And1001) {
  auto model = dimensionedModel("Stravane");
  for (int call = 1; call <= 2; ++call) {  // every call replays the whole table
    const auto r = runDefaults(*model, 1, 0);
    EXPECT_EQ(foldRepeats(r.statements), expectedRuns()) << "call " << call;
  }
}

TEST(StravaneDefaults, IndexSetsAreInitialisedTwiceWithTheirRanges) {
  auto model = dimensionedModel("Stravane");
  const auto r = runDefaults(*model, 1, 0);
  const auto sets = withPrefix(r.lines, "InitialiseInternalIndexSet ");
  ASSERT_EQ(sets.size(), 286u);
  std::vector<std::string> firstPassNames;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const int statement = 3 + static_cast<int>(i % 143);
    EXPECT_EQ(statementOf(sets[i]), statement) << sets[i];
    EXPECT_NE(sets[i].find(i < 143 ? " flag=0 " : " flag=1 "), std::string::npos) << sets[i];
    const std::string name = sets[i].substr(27, sets[i].find(' ', 27) - 27);
    if (i < 143)
      firstPassNames.push_back(name);
    else
      EXPECT_EQ(name, firstPassNames[i - 143]);
    const char* range = " 1..53 ";
    if (statement == 50) range = " 1..35 ";
    if (statement == 51 || statement == 54) range = " 1..15 ";
    if (statement == 52 || statement == 53) range = " 1..4 ";
    EXPECT_NE(sets[i].find(range), std::string::npos) << sets[i];
  }
  const std::pair<int, const char*> spots[] = {
      {3, "QX_BASE_DELUMP_SET1"},        {5, "QX_BASE_DELUMP_CUM_SET1"},      {36, "QX_BASE_RON_SET1"},
      {49, "QX_DELUMPPARFWT_SET1"},      {50, "QX_KINETIC_LUMPS_SET1"},       {51, "QX_LIGHT_ENDS_FACTORS_SET1"},
      {52, "QX_C5_FRAC_SET1"},           {53, "QX_C5_COMP_SET1"},             {54, "QX_LIGHT_ENDS_SET1"},
      {55, "QX_LN_LUMP_CUM_SET1"},       {59, "QX_REC_LUMP_CUM_SET1"},        {73, "QX_H_SULFUR_CUM_SET1"},
      {77, "QX_REC_SULFUR_CUM_SET1"},    {85, "QX_LN_INVSG_CUM_SET1"},        {86, "QX_LN_AROM_CUM_SET1"},
      {110, "QX_LN_CCR_CUM_SET1"},       {117, "QX_LN_TBP10_CUM_SET1"},       {124, "QX_HN_TBP50_CUM_SET1"},
      {141, "QX_H_TBP10_CUM_SET1"},      {142, "QX_REC_INVSG_CUM_SET1"},      {145, "QX_REC_LUMP_VOLUME_CUM_SET1"}};
  for (auto [statement, name] : spots) EXPECT_EQ(firstPassNames[statement - 3], name) << statement;

  // After the call every set holds its range from the second pass.
  const auto byName = registered(*model);
  const auto& kinetic = dynamic_cast<const QX_Set&>(property(byName, "QX_KINETIC_LUMPS_SET1"));
  EXPECT_EQ(kinetic.LastPassFlag(), 1);
  EXPECT_EQ(kinetic.Last(), 35);
}

// The datum kind of each statement: 2 texts, 143 set values, 89 whole numbers,
// 1407 reals and 352 specifications (314 fixing, 38 computed with a start value).
TEST(StravaneDefaults, DatumKindsPerStatement) {
  auto model = dimensionedModel("Stravane");
  const auto r = runDefaults(*model, 1, 0);
  std::map<int, std::set<std::string>> kinds;  // statement -> kinds of its values
  std::map<int, std::set<int>> specs;          // statement -> specification values
  for (const auto& line : withPrefix(r.lines, "Value ")) {
    const std::string kind = line.substr(6, line.find(' ', 6) - 6);
    const int n = statementOf(line);
    kinds[n].insert(kind);
    if (kind == "spec") specs[n].insert(std::stoi(line.substr(11)));
  }
  ASSERT_EQ(kinds.size(), static_cast<std::size_t>(kLastStatement));
  EXPECT_EQ(kinds.begin()->first, 1);
  EXPECT_EQ(kinds.rbegin()->first, kLastStatement);
  std::map<std::string, int> count;
  int fixing = 0, computed = 0;
  for (const auto& [n, k] : kinds) {
    ASSERT_EQ(k.size(), 1u) << "statement " << n;
    ++count[*k.begin()];
  }
  for (const auto& [n, values] : specs) {
    ASSERT_EQ(values.size(), 1u) << "statement " << n;
    (*values.begin() == 4 ? fixing : computed) += 1;
    EXPECT_TRUE(*values.begin() == 4 || *values.begin() == 1) << "statement " << n;
  }
  EXPECT_EQ(count["text"], 2);
  EXPECT_EQ(count["set"], 143);
  EXPECT_EQ(count["integer"], 89);
  EXPECT_EQ(count["real"], 1407);
  EXPECT_EQ(count["spec"], 352);
  EXPECT_EQ(fixing, 314);
  EXPECT_EQ(computed, 38);
}

// ---------------------------------------------------------------------------
// Call sequences of the kinds of statement

TEST(StravaneDefaults, CallSequencesOfEachKindOfStatement) {
  auto model = dimensionedModel("Stravane");
  const auto calls = callsOf(runDefaults(*model, 5, 7).lines);
  const std::string ba = " b=7 a=5 stmt=";

  // The globals and the first index set.
  expectRunFromFirst(calls, {"Value text \"Hours\"" + ba + "1", "GlobalLink QX_TIMEUNIT",
                         "Assign QX_TIMEUNIT text \"Hours\" stmt=1", "~Value stmt=1",
                         "Value text \"Steady State\"" + ba + "2", "GlobalLink QX_RUNMODE",
                         "Assign QX_RUNMODE text \"Steady State\" stmt=2", "~Value stmt=2",
                         "IntSetValue \"1\":53\"\"", "Value set" + ba + "3",
                         "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=0 stmt=3", "~Value stmt=3",
                         "~IntSetValue"});
  // A set with its own range.
  expectRunFromFirst(calls, {"IntSetValue \"1\":35\"\"", "Value set" + ba + "50",
                         "InitialiseInternalIndexSet QX_KINETIC_LUMPS_SET1 1..35 flag=0 stmt=50", "~Value stmt=50",
                         "~IntSetValue"});
  // The integer parameter, then a fixed scalar: specification through SPEC(), value on the variable.
  // Both blocks reach the parameter and every scalar through its operator*.
  expectRunFromFirst(calls, {"Value integer 5" + ba + "146", "operator* BENLUMPINDEX",
                         "Assign BENLUMPINDEX integer 5 stmt=146", "~Value stmt=146",
                         "Value spec 4" + ba + "147", "operator* FEED_MASS_RATE", "SPEC FEED_MASS_RATE",
                         "Assign FEED_MASS_RATE.SPEC spec 4 stmt=147", "~Value stmt=147",
                         "operator* FEED_MASS_RATE", "Value real 50" + ba + "148",
                         "Assign FEED_MASS_RATE real 50 stmt=148", "~Value stmt=148"});
  // An element through VALUE(), then one of BASE_DELUMP_CUM assigned as the element itself.
  const std::string delump53 = g17(0.000000042442056);
  expectRunFromFirst(calls, {"Value real " + delump53 + ba + "473", "Find BASE_DELUMP 53",
                         "Assign BASE_DELUMP(53).VALUE real " + delump53 + " stmt=473", "~Value stmt=473",
                         "Value integer 0" + ba + "474", "Find BASE_DELUMP_CUM 1",
                         "Assign BASE_DELUMP_CUM(1) integer 0 stmt=474", "~Value stmt=474"});
  // The end of the first block, the second pass over the sets, the second block.
  const std::string ron = g17(76.4286);
  expectRunFromFirst(calls, {"Value real " + ron + ba + "1000", "Find BASE_RON 42",
                         "Assign BASE_RON(42).VALUE real " + ron + " stmt=1000", "~Value stmt=1000",
                         "IntSetValue \"1\":53\"\"", "Value set" + ba + "3",
                         "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=1 stmt=3", "~Value stmt=3",
                         "~IntSetValue"});
  expectRunFromFirst(calls, {"InitialiseInternalIndexSet QX_REC_LUMP_VOLUME_CUM_SET1 1..53 flag=1 stmt=145",
                         "~Value stmt=145", "~IntSetValue", "Value real " + ron + ba + "1001", "Find BASE_RON 43",
                         "Assign BASE_RON(43).VALUE real " + ron + " stmt=1001", "~Value stmt=1001"});
  // A fixed scalar, a specification loop over 1 to 4, the first element value.
  std::vector<std::string> loop = {"Value spec 4" + ba + "1280", "operator* C5_FRACTION_OF_NAPHTHA",
                                   "SPEC C5_FRACTION_OF_NAPHTHA",
                                   "Assign C5_FRACTION_OF_NAPHTHA.SPEC spec 4 stmt=1280", "~Value stmt=1280",
                                   "operator* C5_FRACTION_OF_NAPHTHA", "Value real 0" + ba + "1281",
                                   "Assign C5_FRACTION_OF_NAPHTHA real 0 stmt=1281",
                                   "~Value stmt=1281", "IntSetValue \"1\":4\"\"", "IntegerSetIter 1 4",
                                   "~IntSetValue"};
  for (int k = 1; k <= 4; ++k) {
    const std::string e = "C5_FRAC(" + std::to_string(k) + ")";
    loop.insert(loop.end(), {"Next 1", "Value spec 4" + ba + "1282", "IntegerSetIter::v " + std::to_string(k),
                             "Find C5_FRAC " + std::to_string(k), "SPEC " + e,
                             "Assign " + e + ".SPEC spec 4 stmt=1282", "~Value stmt=1282"});
  }
  loop.insert(loop.end(), {"Next 0", "~IntegerSetIter", "Value real 0.25" + ba + "1283", "Find C5_FRAC 1",
                           "Assign C5_FRAC(1).VALUE real 0.25 stmt=1283", "~Value stmt=1283"});
  expectRunFromFirst(calls, loop);
  // A computed scalar: specification 1, then its start value; and the last statement.
  expectRunFromFirst(calls, {"Value spec 1" + ba + "1756", "operator* LN_KW", "SPEC LN_KW",
                         "Assign LN_KW.SPEC spec 1 stmt=1756", "~Value stmt=1756",
                         "operator* LN_KW", "Value real " + g17(11.2) + ba + "1757",
                         "Assign LN_KW real " + g17(11.2) + " stmt=1757", "~Value stmt=1757"});
  expectRunFromFirst(calls, {"~Value stmt=1992", "operator* HN_BEN_WT_X", "Value real 1" + ba + "1993", "Assign HN_BEN_WT_X real 1 stmt=1993",
                         "~Value stmt=1993"});
  EXPECT_EQ(calls.back(), "~Value stmt=1993");
}

// ---------------------------------------------------------------------------
// Specifications

TEST(StravaneDefaults, EveryStartValueFollowsItsComputedSpecification) {
  struct Start {
    int statement;  // of the specification 1; the value is the next statement
    const char* name;
    bool whole;
    double value;
  };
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
  for (std::size_t i = 0; i + 1 < assigns.size(); ++i) {
    const std::string& line = assigns[i];
    const bool computed = line.find(".SPEC spec 1 ") != std::string::npos;
    const bool fixed = line.find(".SPEC spec 4 ") != std::string::npos;
    const std::string target = line.substr(7, line.find(".SPEC") - 7);
    if (fixed && target.find('(') != std::string::npos) continue;  // elements, fixed in loops
    if (!computed && !fixed) continue;
    const int n = statementOf(line);
    const std::string& next = assigns[i + 1];
    // The value statement comes next, numbered one higher, on the variable itself.
    EXPECT_EQ(next.rfind("Assign " + target + " ", 0), 0u) << line << " / " << next;
    EXPECT_EQ(statementOf(next), n + 1) << next;
    if (fixed) {
      ++fixedScalars;
      continue;
    }
    const bool whole = next.find(" integer ") != std::string::npos;
    const std::size_t at = next.find(whole ? " integer " : " real ") + (whole ? 9 : 6);
    seen.push_back({n, nullptr, whole, std::stod(next.substr(at))});
    ASSERT_LE(seen.size(), std::size(starts));
    const Start& want = starts[seen.size() - 1];
    EXPECT_EQ(n, want.statement);
    EXPECT_EQ(target, want.name);
    EXPECT_EQ(whole, want.whole) << target;
    EXPECT_EQ(seen.back().value, want.value) << target;
  }
  EXPECT_EQ(seen.size(), std::size(starts));
  EXPECT_EQ(fixedScalars, 294);
}

TEST(StravaneDefaults, SpecificationLoopsFixEveryElementUnderOneNumber) {
  struct Loop {
    int statement;
    const char* array;
    int elements;
  };
  const Loop loops[] = {{151, "BASE_DELUMP", 53},  {152, "BASE_TEMP", 53},    {153, "BASE_SULFUR", 53},
                        {260, "BASE_BN", 53},      {367, "BASE_SG", 53},      {580, "BASE_AROM_SG", 53},
                        {634, "BASE_NAPH_SG", 53}, {688, "BASE_OLE_SG", 53},  {742, "BASE_AROM", 53},
                        {796, "BASE_NAPH", 53},    {850, "BASE_OLEF", 53},    {904, "BASE_CCR", 53},
                        {958, "BASE_RON", 53},     {1012, "BASE_MON", 53},    {1066, "BASE_CI", 53},
                        {1120, "BASE_FPI", 53},    {1174, "BASE_PPI", 53},    {1228, "KINETIC_LUMPS", 35},
                        {1264, "LIGHT_ENDS_FACTORS", 15}, {1282, "C5_FRAC", 4}};
  auto model = dimensionedModel("Stravane");
  const auto assigns = withPrefix(runDefaults(*model, 1, 0).lines, "Assign ");
  std::map<int, std::vector<std::string>> byStatement;
  for (const auto& line : assigns)
    if (line.find(").SPEC spec ") != std::string::npos) byStatement[statementOf(line)].push_back(line);
  ASSERT_EQ(byStatement.size(), std::size(loops));
  for (const auto& loop : loops) {
    const auto& lines = byStatement[loop.statement];
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(loop.elements)) << loop.array;
    for (int k = 1; k <= loop.elements; ++k)
      EXPECT_EQ(lines[k - 1], std::string("Assign ") + loop.array + "(" + std::to_string(k) + ").SPEC spec 4 stmt=" +
                                  std::to_string(loop.statement));
  }
}

// ---------------------------------------------------------------------------
// Values: where each default lands in the host, with its datum kind and number

namespace {

enum class Via { Variable, ValueOf, Element };  // a scalar itself, an element's VALUE(), an element itself

struct ValueCase {
  const char* name;
  int index;  // 0 for a scalar
  int statement;
  bool whole;
  double value;
  Via via;
  int spec;  // 0 without a specification
  int specStatement;
};

const ValueCase kValueCases[] = {
    {"FEED_MASS_RATE", 0, 148, false, 50.0, Via::Variable, 4, 147},
    {"PROD_MASS_RATE", 0, 150, false, 50.0, Via::Variable, 4, 149},
    {"BASE_DELUMP", 1, 421, false, 0.0001636416, Via::ValueOf, 4, 151},
    {"BASE_DELUMP", 53, 473, false, 0.000000042442056, Via::ValueOf, 4, 151},
    {"BASE_TEMP", 1, 527, false, 104.0, Via::ValueOf, 4, 152},
    {"BASE_TEMP", 44, 570, false, 896.0, Via::ValueOf, 4, 152},
    {"BASE_TEMP", 53, 579, false, 1592.0, Via::ValueOf, 4, 152},
    {"BASE_SULFUR", 1, 154, true, 0, Via::ValueOf, 4, 153},
    {"BASE_SULFUR", 29, 182, false, 3.51040504625, Via::ValueOf, 4, 153},
    {"BASE_SULFUR_CUM", 1, 207, false, 0.0, Via::ValueOf, 0, 0},
    {"BASE_SULFUR_CUM", 53, 259, false, 0.52, Via::ValueOf, 0, 0},
    {"BASE_BN", 1, 261, true, 4, Via::ValueOf, 4, 260},
    {"BASE_BN", 53, 313, true, 816, Via::ValueOf, 4, 260},
    {"BASE_BN_CUM", 2, 315, false, 0.01, Via::ValueOf, 0, 0},
    {"BASE_SG", 1, 368, false, 0.74513261, Via::ValueOf, 4, 367},
    {"BASE_DELUMP_CUM", 1, 474, true, 0, Via::Element, 0, 0},
    {"BASE_DELUMP_CUM", 2, 475, false, 0.00385906, Via::Element, 0, 0},
    {"BASE_DELUMP_CUM", 53, 526, false, 0.585016, Via::Element, 0, 0},
    {"BASE_AROM_SG", 1, 581, false, 0.876, Via::ValueOf, 4, 580},
    {"BASE_NAPH_SG", 53, 687, false, 0.8433, Via::ValueOf, 4, 634},
    {"BASE_OLE_SG", 1, 689, false, 0.6709, Via::ValueOf, 4, 688},
    {"BASE_AROM", 52, 794, false, 99.98, Via::ValueOf, 4, 742},
    {"BASE_AROM", 53, 795, true, 100, Via::ValueOf, 4, 742},
    {"BASE_NAPH", 5, 801, false, 49.42, Via::ValueOf, 4, 796},
    {"BASE_NAPH", 11, 807, true, 5, Via::ValueOf, 4, 796},
    {"BASE_OLEF", 1, 851, false, 49.9948557955, Via::ValueOf, 4, 850},
    {"BASE_CCR", 53, 957, false, 2.81, Via::ValueOf, 4, 904},
    {"BASE_RON", 1, 959, false, 101.6662, Via::ValueOf, 4, 958},
    {"BASE_RON", 42, 1000, false, 76.4286, Via::ValueOf, 4, 958},
    {"BASE_RON", 43, 1001, false, 76.4286, Via::ValueOf, 4, 958},
    {"BASE_MON", 1, 1013, false, 87.55, Via::ValueOf, 4, 1012},
    {"BASE_CI", 1, 1067, true, 0, Via::ValueOf, 4, 1066},
    {"BASE_CI", 53, 1119, false, 76.83, Via::ValueOf, 4, 1066},
    {"BASE_FPI", 1, 1121, false, 3623310.6639, Via::ValueOf, 4, 1120},
    {"BASE_PPI", 1, 1175, false, 0.0023, Via::ValueOf, 4, 1174},
    {"BASE_PPI", 45, 1219, false, 30.5105, Via::ValueOf, 4, 1174},
    {"KINETIC_LUMPS", 1, 1229, false, 0.01, Via::ValueOf, 4, 1228},
    {"KINETIC_LUMPS", 35, 1263, false, 0.001348563, Via::ValueOf, 4, 1228},
    {"LIGHT_ENDS_FACTORS", 1, 1265, false, 0.0, Via::ValueOf, 4, 1264},
    {"LIGHT_ENDS_FACTORS", 15, 1279, false, 0.011716, Via::ValueOf, 4, 1264},
    {"C5_FRACTION_OF_NAPHTHA", 0, 1281, false, 0.0, Via::Variable, 4, 1280},
    {"C5_FRAC", 1, 1283, false, 0.25, Via::ValueOf, 4, 1282},
    {"C5_FRAC", 4, 1286, false, 0.25, Via::ValueOf, 4, 1282},
    {"LNTOHN_MULT", 0, 1288, false, 2.0, Via::Variable, 4, 1287},
    {"REC_LUMP_BIAS", 0, 1296, false, 0.0, Via::Variable, 4, 1295},
    {"COKERFURNT", 0, 1298, false, 495.0, Via::Variable, 4, 1297},
    {"COKERFEEDNIT", 0, 1310, false, 800.0, Via::Variable, 4, 1309},
    {"BASEFURNT", 0, 1312, false, 495.0, Via::Variable, 4, 1311},
    {"BASEFURNP", 0, 1314, false, 103.395, Via::Variable, 4, 1313},
    {"BASEFEEDNIT", 0, 1324, false, 800.0, Via::Variable, 4, 1323},
    {"LN_SULFUR_BIAS", 0, 1326, false, 0.0, Via::Variable, 4, 1325},
    {"LN_SUL_DRMT_MULT", 0, 1328, false, 0.00080555, Via::Variable, 4, 1327},
    {"H_SUL_DRMP_MULT", 0, 1378, false, 0.00014728, Via::Variable, 4, 1377},
    {"H_SUL_CFR_MULT", 0, 1380, false, 0.94032373, Via::Variable, 4, 1379},
    {"H_SUL_BASE_MULT", 0, 1388, false, 0.74686397, Via::Variable, 4, 1387},
    {"REC_SULFUR_BIAS", 0, 1390, false, 0.0, Via::Variable, 4, 1389},
    {"PROD_YIELD_FRACTION", 0, 1394, false, 0.8, Via::Variable, 4, 1393},
    {"H_SULF_C", 0, 1402, false, 1.0, Via::Variable, 4, 1401},
    {"S_X1", 0, 1403, false, 1.0, Via::Variable, 0, 0},
    {"S_X5", 0, 1407, false, 1.0, Via::Variable, 0, 0},
    {"L_NIT_CFR_MULT", 0, 1447, false, -0.0137498, Via::Variable, 4, 1446},
    {"H_NIT_BASE_MULT", 0, 1471, false, 0.03125, Via::Variable, 4, 1470},
    {"N_X4", 0, 1483, false, 1.0, Via::Variable, 0, 0},
    {"LN_SG_DRMP_MULT", 0, 1489, false, -0.0000058, Via::Variable, 4, 1488},
    {"H_SG_CCR_MULT", 0, 1531, false, 0.00018333, Via::Variable, 4, 1530},
    {"H_SG_C", 0, 1539, false, 0.0, Via::Variable, 4, 1538},
    {"SG_X1", 0, 1540, false, 1.0, Via::Variable, 0, 0},
    {"HN_AROM_DRMP_MULT", 0, 1565, false, -0.00145072, Via::Variable, 4, 1564},
    {"HN_AROM_SG_MULT", 0, 1569, false, 191.99999423, Via::Variable, 4, 1568},
    {"LN_AROM_C", 0, 1601, false, 0.0, Via::Variable, 4, 1600},
    {"AROM_X1", 0, 1608, false, 1.0, Via::Variable, 0, 0},
    {"LN_NAPH_BIAS", 0, 1613, false, 0.0, Via::Variable, 4, 1612},
    {"HN_NAPH_CCR_MULT", 0, 1639, false, -0.01666679, Via::Variable, 4, 1638},
    {"NAPH_X4", 0, 1679, false, 1.0, Via::Variable, 0, 0},
    {"LN_OLEF_SG_MULT", 0, 1691, false, -112.80000277, Via::Variable, 4, 1690},
    {"HN_OLEF_CFR_MULT", 0, 1703, false, 12.99999039, Via::Variable, 4, 1702},
    {"OLEF_X4", 0, 1747, false, 1.0, Via::Variable, 0, 0},
    {"LN_CUT_PT", 0, 1749, false, 230.0, Via::Variable, 4, 1748},
    {"REC_CUT_PT", 0, 1755, false, 820.0, Via::Variable, 4, 1754},
    {"LN_KW", 0, 1757, false, 11.2, Via::Variable, 1, 1756},
    {"LN_T50_MEAS", 0, 1761, true, 300, Via::Variable, 1, 1760},
    {"LN_T50_BIAS", 0, 1765, false, 0.0, Via::Variable, 4, 1764},
    {"LN_CCR_BIAS", 0, 1793, false, 0.0, Via::Variable, 4, 1792},
    {"LN_NPAR_X", 0, 1795, false, 0.5, Via::Variable, 4, 1794},
    {"HN_NPAR_X", 0, 1833, false, 0.5, Via::Variable, 4, 1832},
    {"HN_CCR_BIAS", 0, 1835, false, 0.0, Via::Variable, 4, 1834},
    {"L_RON_BIAS", 0, 1855, false, 0.0, Via::Variable, 4, 1854},
    {"L_CCR_BIAS", 0, 1867, false, 0.0, Via::Variable, 4, 1866},
    {"H_CCR_BIAS", 0, 1899, false, 0.0, Via::Variable, 4, 1898},
    {"CCR_X1", 0, 1900, false, 1.0, Via::Variable, 0, 0},
    {"PPI_X4", 0, 1923, false, 1.0, Via::Variable, 0, 0},
    {"LN_CCR_C", 0, 1925, false, 1.0, Via::Variable, 4, 1924},
    {"LN_FP_C", 0, 1957, false, 1.0, Via::Variable, 4, 1956},
    {"H_PT_C", 0, 1971, false, 1.0, Via::Variable, 4, 1970},
    {"REC_T50_BIAS", 0, 1977, false, 0.0, Via::Variable, 4, 1976},
    {"LN_BEN_BIAS", 0, 1979, false, 0.0, Via::Variable, 4, 1978},
    {"LN_BEN_X", 0, 1981, false, 1.0, Via::Variable, 4, 1980},
    {"HN_BEN_WT_X", 0, 1993, false, 1.0, Via::Variable, 4, 1992},
};

}  // namespace

TEST(StravaneDefaults, SpotValuesWithTheirKindNumberTargetAndSpecification) {
  auto model = dimensionedModel("Stravane");
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  for (const auto& c : kValueCases) {
    SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.index) + ")");
    QX_REALVARIABLE& v = realOf(property(byName, c.name), c.index);
    EXPECT_EQ(v.fv(), c.value);
    EXPECT_EQ(v.LastAssign().kind, c.whole ? QX_Value::IntegerKind : QX_Value::RealKind);
    EXPECT_EQ(v.LastAssign().statement, c.statement);
    // VALUE() is the target of element values, except where the element itself is.
    EXPECT_EQ(v.VALUE()->IsAssigned(), c.via == Via::ValueOf);
    EXPECT_EQ(v.Specification().HasSpec(), c.spec != 0);
    if (c.spec != 0) {
      EXPECT_EQ(v.Specification().Spec(), c.spec);
      EXPECT_EQ(v.Specification().LastAssign().statement, c.specStatement);
    }
  }
  const auto& benzeneIndex = dynamic_cast<QX_INTEGERPARAMETER&>(property(byName, "BENLUMPINDEX"));
  EXPECT_EQ(benzeneIndex.fv(), 5);
  EXPECT_EQ(benzeneIndex.LastAssign().kind, QX_Value::IntegerKind);
  EXPECT_EQ(benzeneIndex.LastAssign().statement, 146);
}

// Every element of the 23 arrays with defaults: its statement, datum kind and
// target, and the values that follow a rule.
TEST(StravaneDefaults, ElementValuesOfTheArraysWithDefaults) {
  struct ArrayDefaults {
    const char* name;
    int firstStatement;
    int elements;
    int specLoop;  // 0: values without specification
  };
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
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  int whole = 0, real = 0;
  for (const auto& a : arrays) {
    auto& array = dynamic_cast<QX_BASE_I&>(property(byName, a.name));
    ASSERT_EQ(array.ElementCount(), a.elements) << a.name;
    for (int k = 1; k <= a.elements; ++k) {
      SCOPED_TRACE(std::string(a.name) + "(" + std::to_string(k) + ")");
      QX_REALVARIABLE& e = realOf(array, k);
      EXPECT_EQ(e.LastAssign().statement, a.firstStatement + k - 1);
      const bool isWhole = std::string(a.name) == "BASE_BN" || wholeElements.count({a.name, k});
      EXPECT_EQ(e.LastAssign().kind, isWhole ? QX_Value::IntegerKind : QX_Value::RealKind);
      (isWhole ? whole : real) += 1;
      EXPECT_EQ(e.VALUE()->IsAssigned(), std::string(a.name) != "BASE_DELUMP_CUM");
      EXPECT_EQ(e.Specification().HasSpec(), a.specLoop != 0);
      if (a.specLoop) {
        EXPECT_EQ(e.Specification().Spec(), 4);
        EXPECT_EQ(e.Specification().LastAssign().statement, a.specLoop);
      }
    }
  }
  EXPECT_EQ(whole, 58);
  EXPECT_EQ(real, 1056);

  // The grid's boiling points: steps of 18 to 860, of 36 to 1112, then three.
  auto& temp = dynamic_cast<QX_BASE_I&>(property(byName, "BASE_TEMP"));
  for (int k = 1; k <= 53; ++k) {
    double expected = k <= 43 ? 104.0 + 18.0 * (k - 1) : k <= 50 ? 896.0 + 36.0 * (k - 44) : 0.0;
    if (k == 51) expected = 1202.0;
    if (k == 52) expected = 1292.0;
    if (k == 53) expected = 1592.0;
    EXPECT_EQ(realOf(temp, k).fv(), expected) << k;
  }
  // The cumulative sulfur and nitrogen curves: (k - 1) / 100 each.
  for (const char* name : {"BASE_SULFUR_CUM", "BASE_BN_CUM"}) {
    auto& cum = dynamic_cast<QX_BASE_I&>(property(byName, name));
    for (int k = 1; k <= 53; ++k) EXPECT_EQ(realOf(cum, k).fv(), (k - 1) / 100.0) << name << k;
  }
  // Octane numbers constant from element 25; the C5 split even.
  auto& ron = dynamic_cast<QX_BASE_I&>(property(byName, "BASE_RON"));
  auto& mon = dynamic_cast<QX_BASE_I&>(property(byName, "BASE_MON"));
  for (int k = 25; k <= 53; ++k) {
    EXPECT_EQ(realOf(ron, k).fv(), 76.4286) << k;
    EXPECT_EQ(realOf(mon, k).fv(), 66.06) << k;
  }
  auto& c5 = dynamic_cast<QX_BASE_I&>(property(byName, "C5_FRAC"));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(realOf(c5, k).fv(), 0.25) << k;
}

// Which properties the defaults touch: 294 fixed scalars, 38 computed ones with
// a start value, 49 factors with a value only, 186 scalars left alone; 20
// arrays fixed on every element, 3 with values only, 120 left alone.
TEST(StravaneDefaults, TreatmentOfEveryProperty) {
  auto model = dimensionedModel("Stravane");
  model->ExecuteAssignments(1, 0);
  int fixed = 0, computed = 0, valueOnly = 0, untouched = 0;
  int fixedArrays = 0, valueArrays = 0, untouchedArrays = 0;
  for (int i = 0; i < model->ContainedObjects(); ++i) {
    QX_Containable* p = model->ContainedObject(i);
    if (auto* array = dynamic_cast<QX_BASE_I*>(p)) {
      int specs = 0, values = 0;
      for (int k = 1; k <= array->ElementCount(); ++k) {
        QX_REALVARIABLE& e = realOf(*array, k);
        specs += e.Specification().HasSpec() && e.Specification().Spec() == 4;
        values += e.IsAssigned();
      }
      const int n = array->ElementCount();
      if (specs == n && values == n)
        ++fixedArrays;
      else if (specs == 0 && values == n)
        ++valueArrays;
      else if (specs == 0 && values == 0)
        ++untouchedArrays;
      else
        ADD_FAILURE() << p->Name() << ": " << specs << " specifications, " << values << " values";
    } else if (auto* v = dynamic_cast<QX_REALVARIABLE*>(p)) {
      const int spec = v->Specification().HasSpec() ? v->Specification().Spec() : 0;
      if (spec == 4 && v->IsAssigned())
        ++fixed;
      else if (spec == 1 && v->IsAssigned())
        ++computed;
      else if (spec == 0 && v->IsAssigned())
        ++valueOnly;
      else if (spec == 0)
        ++untouched;
      else
        ADD_FAILURE() << p->Name() << ": specification " << spec << " without a value";
    }
  }
  EXPECT_EQ(fixed, 294);
  EXPECT_EQ(computed, 38);
  EXPECT_EQ(valueOnly, 49);
  EXPECT_EQ(untouched, 186);
  EXPECT_EQ(fixedArrays, 20);
  EXPECT_EQ(valueArrays, 3);
  EXPECT_EQ(untouchedArrays, 120);

  const auto byName = registered(*model);
  for (const char* name : {"G_RUMP", "X1", "DELTA", "LN_SULFUR_MEAS", "TOTAL_H_SULFUR_MEAS", "LN_API", "LN_CCR_PRED",
                           "HN_MW", "L_RON_MEAS", "REC_SULFUR_MEAS", "LN_BEN_PRED", "H_AROMWT_PER_TOTAL"}) {
    auto& v = dynamic_cast<QX_REALVARIABLE&>(property(byName, name));
    EXPECT_FALSE(v.IsAssigned()) << name;
    EXPECT_FALSE(v.Specification().HasSpec()) << name;
  }
  for (auto [name, text] : {std::pair{"QX_TIMEUNIT", "Hours"}, std::pair{"QX_RUNMODE", "Steady State"}}) {
    auto& global = dynamic_cast<QX_GlobalBase&>(property(byName, name));
    auto* value = dynamic_cast<QX_STRINGPARAMETER*>(global.ValueObject());
    ASSERT_NE(value, nullptr) << name;
    EXPECT_STREQ(value->Text(), text);
    EXPECT_EQ(value->LastAssign().kind, QX_Value::TextKind);
  }
}

// The total of each array's defaults, added up from the element tables: a
// check on every element value beside the spot values above.
TEST(StravaneDefaults, TotalsOfTheArraysWithDefaults) {
  const std::pair<const char*, double> totals[] = {
      {"BASE_TEMP", 31840.0},          {"BASE_DELUMP", 0.720000064503},  {"BASE_DELUMP_CUM", 18.08937736},
      {"BASE_SULFUR", 116.659606249},  {"BASE_BN", 8570.0},              {"BASE_SG", 50.91746297},
      {"BASE_CCR", 17.0289},           {"BASE_AROM_SG", 52.7412},        {"BASE_NAPH_SG", 43.2739},
      {"BASE_OLE_SG", 43.4142},        {"BASE_AROM", 3653.88},           {"BASE_NAPH", 527.1},
      {"BASE_OLEF", 1837.69468463},    {"BASE_RON", 4402.2722},          {"BASE_MON", 3817.19},
      {"BASE_CI", 2816.58},            {"BASE_FPI", 7921937.9279},       {"BASE_PPI", 378.544},
      {"BASE_SULFUR_CUM", 13.78},      {"BASE_BN_CUM", 13.78},           {"KINETIC_LUMPS", 0.808245055},
      {"LIGHT_ENDS_FACTORS", 1.000044}, {"C5_FRAC", 1.0}};
  auto model = dimensionedModel("Stravane");
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  for (auto [name, total] : totals) {
    auto& array = dynamic_cast<QX_BASE_I&>(property(byName, name));
    double sum = 0.0;
    for (int k = 1; k <= array.ElementCount(); ++k) sum += realOf(array, k).fv();
    EXPECT_NEAR(sum, total, 1e-11 * total) << name;
  }
}
