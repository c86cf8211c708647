// Morlith's defaults: the statements of ExecuteAssignments as the host
// receives them, and the state they leave in the host's properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quorra/quorra.h"
#include "defaults_run.h"
#include "records.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::loadedPlugin;
using testing_support::property;
using testing_support::registered;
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
using testing_support::expectRunAnywhere;

namespace {

constexpr int kLastStatement = 1143;

std::vector<int> expectedRuns() { return statementRuns({{1, 1000}, {3, 125}, {1001, kLastStatement}}); }

// The specification loops: statement, array, elements.
struct Loop {
  int statement;
  const char* array;
  int elements;
};
const Loop kLoops[] = {{130, "BASE_DELUMP", 53},  {131, "BASE_TEMP", 53},    {132, "BASE_SULFUR", 53},
                       {239, "BASE_BN", 53},      {346, "BASE_SG", 53},      {400, "BASE_VISC38", 53},
                       {454, "BASE_VISC50", 53},  {508, "BASE_VISC60", 53},  {562, "BASE_VISC100", 53},
                       {775, "KINETIC_LUMPS", 35}, {811, "LIGHT_ENDS_FACTORS", 15}, {829, "C5_FRAC", 4}};

// The statements that give a property-curve factor its value (and no specification).
bool isFactorStatement(int n) {
  const int firsts[] = {888, 914, 958, 1002, 1046, 1090, 1134};
  for (int first : firsts)
    if (n >= first && n < first + 4) return true;
  return false;
}

// The datum kind of each statement.
std::string expectedKind(int n) {
  if (n <= 2) return "text";
  if (n <= 125) return "set";
  for (const auto& loop : kLoops)
    if (n == loop.statement) return "spec";
  if (n == 240 || n == 241 || n == 242 || n == 283 || n == 291) return "integer";
  if (n <= 129) return n % 2 == 0 ? "spec" : "real";  // the two mass rates
  if (n == 827) return "spec";                      // C5_FRACTION_OF_NAPHTHA
  if (n < 834) return "real";
  if (isFactorStatement(n)) return "real";
  return n % 2 == 0 ? "spec" : "real";  // each fixed constant: specification, then value
}

}  // namespace

// ---------------------------------------------------------------------------
// Statement order, blocks and the two passes over the index sets

TEST(MorlithDefaults, StatementsRunInOrderWithTheSecondSetPassBetween1000And1001) {
  auto model = dimensionedModel("Morlith");
  for (int call = 1; call <= 2; ++call) {  // every call replays the whole table
    const auto r = runDefaults(*model, 1, 0);
    EXPECT_EQ(foldRepeats(r.statements), expectedRuns()) << "call " << call;
    std::map<int, int> repeats;
    for (int n : r.statements) ++repeats[n];
    for (const auto& loop : kLoops) EXPECT_EQ(repeats[loop.statement], loop.elements) << loop.array;
    int once = 0;
    for (auto [n, count] : repeats) once += count == 1;
    EXPECT_EQ(once, kLastStatement - 123 - 12);  // all but the sets (twice) and the loops
  }
}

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

TEST(MorlithDefaults, IndexSetsAreInitialisedTwiceWithTheirRanges) {
  auto model = dimensionedModel("Morlith");
  const auto r = runDefaults(*model, 1, 0);
  const auto sets = withPrefix(r.lines, "InitialiseInternalIndexSet ");
  ASSERT_EQ(sets.size(), 246u);
  std::vector<std::string> firstPassNames;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const int statement = 3 + static_cast<int>(i % 123);
    EXPECT_EQ(statementOf(sets[i]), statement) << sets[i];
    EXPECT_NE(sets[i].find(i < 123 ? " flag=0 " : " flag=1 "), std::string::npos) << sets[i];
    const std::string name = sets[i].substr(27, sets[i].find(' ', 27) - 27);
    if (i < 123)
      firstPassNames.push_back(name);
    else
      EXPECT_EQ(name, firstPassNames[i - 123]);
    const char* range = " 1..53 ";
    if (statement == 29) range = " 1..35 ";
    if (statement == 30 || statement == 33) range = " 1..15 ";
    if (statement == 31 || statement == 32) range = " 1..4 ";
    if (statement >= 47 && statement <= 57 && statement % 2 == 1) range = " 1..20 ";
    EXPECT_NE(sets[i].find(range), std::string::npos) << sets[i];
  }
  const std::pair<int, const char*> spots[] = {
      {3, "QX_BASE_DELUMP_SET1"},      {28, "QX_DELUMPVISC100_SET1"},   {29, "QX_KINETIC_LUMPS_SET1"},
      {30, "QX_LIGHT_ENDS_FACTORS_SET1"}, {31, "QX_C5_FRAC_SET1"},      {32, "QX_C5_COMP_SET1"},
      {33, "QX_LIGHT_ENDS_SET1"},      {34, "QX_MW_TWU_TBR_SET1"},      {45, "QX_MW_TWU_FUNM_SET1"},
      {46, "QX_MW_TWU_MW01_SET1"},     {47, "QX_MW_TWU_MW01_SET2"},     {52, "QX_MW_TWU_FUN_SET1"},
      {53, "QX_MW_TWU_FUN_SET2"},      {56, "QX_MW_TWU_MW_SET1"},       {57, "QX_MW_TWU_MW_SET2"},
      {58, "QX_DELUMPMW_SET1"},        {62, "QX_N_LUMP_MOLE_SET1"},     {81, "QX_R_MEANMOLEVOL_CUM_SET1"},
      {97, "QX_R_LUMP_VOLUME_CUM_SET1"}, {98, "QX_R_SULFUR_CUM_SET1"},  {101, "QX_N_SULFUR_CUM_SET1"},
      {106, "QX_R_INVSG_CUM_SET1"},    {110, "QX_R_VBI38_CUM_SET1"},    {125, "QX_N_VBI100_CUM_SET1"}};
  for (auto [statement, name] : spots) EXPECT_EQ(firstPassNames[statement - 3], name) << statement;

  // The second pass comes after statement 1000 and before 1001: R_VISC38_C
  // gets its specification before it and its value after it.
  const auto calls = callsOf(r.lines);
  const auto spec = std::find(calls.begin(), calls.end(), "Assign R_VISC38_C.SPEC spec 4 stmt=1000");
  const auto firstFlag1 = std::find_if(calls.begin(), calls.end(), [](const std::string& l) {
    return l.rfind("InitialiseInternalIndexSet ", 0) == 0 && l.find(" flag=1 ") != std::string::npos;
  });
  const auto value = std::find(calls.begin(), calls.end(), "Assign R_VISC38_C real 0 stmt=1001");
  ASSERT_NE(spec, calls.end());
  ASSERT_NE(firstFlag1, calls.end());
  ASSERT_NE(value, calls.end());
  EXPECT_LT(spec, firstFlag1);
  EXPECT_LT(firstFlag1, value);
  EXPECT_EQ(std::count_if(firstFlag1, value, [](const std::string& l) { return l.rfind("Assign ", 0) == 0; }), 0);

  const auto byName = registered(*model);
  for (const char* name : {"QX_KINETIC_LUMPS_SET1", "QX_MW_TWU_MW_SET2", "QX_N_VBI100_CUM_SET1"}) {
    const auto& set = dynamic_cast<const QX_Set&>(property(byName, name));
    EXPECT_EQ(set.LastPassFlag(), 1) << name;
    EXPECT_FALSE(set.SecondPassChangedRange()) << name;
  }
}

TEST(MorlithDefaults, DatumKindsPerStatement) {
  auto model = dimensionedModel("Morlith");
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
  for (const auto& [n, k] : kinds) {
    ASSERT_EQ(k.size(), 1u) << "statement " << n;
    EXPECT_EQ(*k.begin(), expectedKind(n)) << "statement " << n;
    ++count[*k.begin()];
  }
  for (const auto& [n, values] : specs) EXPECT_EQ(values, std::set<int>{4}) << "statement " << n;
  const std::map<std::string, int> expected = {{"text", 2}, {"set", 123}, {"spec", 156}, {"integer", 5}, {"real", 857}};
  EXPECT_EQ(count, expected);
}

// ---------------------------------------------------------------------------
// Call sequences of the kinds of statement

TEST(MorlithDefaults, CallSequencesOfEachKindOfStatement) {
  auto model = dimensionedModel("Morlith");
  const auto calls = callsOf(runDefaults(*model, 5, 7).lines);
  const std::string ba = " b=7 a=5 stmt=";

  // The globals and the first index set.
  expectRunAnywhere(calls, {"Value text \"Hours\"" + ba + "1", "GlobalLink QX_TIMEUNIT",
                         "Assign QX_TIMEUNIT text \"Hours\" stmt=1", "~Value stmt=1",
                         "Value text \"Steady State\"" + ba + "2", "GlobalLink QX_RUNMODE",
                         "Assign QX_RUNMODE text \"Steady State\" stmt=2", "~Value stmt=2",
                         "IntSetValue \"1\":53\"\"", "Value set" + ba + "3",
                         "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=0 stmt=3", "~Value stmt=3",
                         "~IntSetValue"});
  // The two sets of a two-index array, the first index first.
  expectRunAnywhere(calls, {"IntSetValue \"1\":53\"\"", "Value set" + ba + "56",
                         "InitialiseInternalIndexSet QX_MW_TWU_MW_SET1 1..53 flag=0 stmt=56", "~Value stmt=56",
                         "~IntSetValue", "IntSetValue \"1\":20\"\"", "Value set" + ba + "57",
                         "InitialiseInternalIndexSet QX_MW_TWU_MW_SET2 1..20 flag=0 stmt=57", "~Value stmt=57",
                         "~IntSetValue"});
  // A fixed scalar: specification through SPEC(), value on the variable; the
  // first block reaches the scalar through its operator*.
  expectRunAnywhere(calls, {"Value spec 4" + ba + "126", "operator* FEED_MASS_RATE", "SPEC FEED_MASS_RATE",
                         "Assign FEED_MASS_RATE.SPEC spec 4 stmt=126", "~Value stmt=126",
                         "operator* FEED_MASS_RATE", "Value real 50" + ba + "127",
                         "Assign FEED_MASS_RATE real 50 stmt=127", "~Value stmt=127"});
  // The two loops whose values come later, then the loop of BASE_SULFUR and its first value.
  std::vector<std::string> loops;
  for (auto [statement, array] : {std::pair{130, "BASE_DELUMP"}, std::pair{131, "BASE_TEMP"}}) {
    loops.insert(loops.end(), {"IntSetValue \"1\":53\"\"", "IntegerSetIter 1 53", "~IntSetValue"});
    for (int k = 1; k <= 53; ++k) {
      const std::string e = std::string(array) + "(" + std::to_string(k) + ")";
      const std::string n = std::to_string(statement);
      loops.insert(loops.end(), {"Next 1", "Value spec 4" + ba + n, "IntegerSetIter::v " + std::to_string(k),
                                 "Find " + std::string(array) + " " + std::to_string(k), "SPEC " + e,
                                 "Assign " + e + ".SPEC spec 4 stmt=" + n, "~Value stmt=" + n});
    }
    loops.insert(loops.end(), {"Next 0", "~IntegerSetIter"});
  }
  loops.insert(loops.end(), {"IntSetValue \"1\":53\"\"", "IntegerSetIter 1 53", "~IntSetValue"});
  expectRunAnywhere(calls, loops);
  const std::string sulfur1 = g17(0.199386);
  expectRunAnywhere(calls, {"Next 0", "~IntegerSetIter", "Value real " + sulfur1 + ba + "133", "Find BASE_SULFUR 1",
                         "Assign BASE_SULFUR(1).VALUE real " + sulfur1 + " stmt=133", "~Value stmt=133"});
  // An integer datum on an element.
  expectRunAnywhere(calls, {"Value integer 1900" + ba + "283", "Find BASE_BN 44",
                         "Assign BASE_BN(44).VALUE integer 1900 stmt=283", "~Value stmt=283"});
  // A running sum: a value on the element's VALUE(), no specification.
  expectRunAnywhere(calls, {"Value real " + g17(0.967933) + ba + "721", "Find BASE_DELUMP_CUM 53",
                         "Assign BASE_DELUMP_CUM(53).VALUE real " + g17(0.967933) + " stmt=721", "~Value stmt=721",
                         "Value real 104" + ba + "722", "Find BASE_TEMP 1", "Assign BASE_TEMP(1).VALUE real 104 stmt=722",
                         "~Value stmt=722"});
  // The loop over 1 to 4 and the first C5 share.
  std::vector<std::string> c5 = {"IntSetValue \"1\":4\"\"", "IntegerSetIter 1 4", "~IntSetValue"};
  for (int k = 1; k <= 4; ++k) {
    const std::string e = "C5_FRAC(" + std::to_string(k) + ")";
    c5.insert(c5.end(), {"Next 1", "Value spec 4" + ba + "829", "IntegerSetIter::v " + std::to_string(k),
                         "Find C5_FRAC " + std::to_string(k), "SPEC " + e, "Assign " + e + ".SPEC spec 4 stmt=829",
                         "~Value stmt=829"});
  }
  c5.insert(c5.end(), {"Next 0", "~IntegerSetIter", "Value real 0.25" + ba + "830", "Find C5_FRAC 1",
                       "Assign C5_FRAC(1).VALUE real 0.25 stmt=830", "~Value stmt=830"});
  expectRunAnywhere(calls, c5);
  // The end of the first block, the second pass over the sets, the second
  // block, which reaches its scalars as members: no operator* after the seam.
  expectRunAnywhere(calls, {"Value spec 4" + ba + "1000", "operator* R_VISC38_C", "SPEC R_VISC38_C", "Assign R_VISC38_C.SPEC spec 4 stmt=1000",
                         "~Value stmt=1000", "IntSetValue \"1\":53\"\"", "Value set" + ba + "3",
                         "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=1 stmt=3", "~Value stmt=3",
                         "~IntSetValue"});
  expectRunAnywhere(calls, {"InitialiseInternalIndexSet QX_N_VBI100_CUM_SET1 1..53 flag=1 stmt=125", "~Value stmt=125",
                         "~IntSetValue", "Value real 0" + ba + "1001", "Assign R_VISC38_C real 0 stmt=1001",
                         "~Value stmt=1001", "Value real 1" + ba + "1002", "Assign VISC38_X1 real 1 stmt=1002",
                         "~Value stmt=1002"});
  // The last statement ends the call.
  expectRunAnywhere(calls, {"Value spec 4" + ba + "1142", "SPEC HCO_CUT_PT", "Assign HCO_CUT_PT.SPEC spec 4 stmt=1142",
                         "~Value stmt=1142", "Value real 950" + ba + "1143", "Assign HCO_CUT_PT real 950 stmt=1143",
                         "~Value stmt=1143"});
  EXPECT_EQ(calls.back(), "~Value stmt=1143");
  const auto seam = std::find(calls.begin(), calls.end(), "~Value stmt=1000");
  ASSERT_NE(seam, calls.end());
  EXPECT_EQ(std::count_if(seam, calls.end(), [](const std::string& c) { return c.rfind("operator* ", 0) == 0; }), 0);
}

// ---------------------------------------------------------------------------
// Values, with their statement, datum kind, target and specification

namespace {

enum class Via { Variable, ValueOf };

struct ValueCase {
  const char* name;
  int index;  // 0: a scalar
  int statement;
  bool whole;
  double value;
  Via via;
  int specStatement;  // 0: no specification
};

const ValueCase kValueCases[] = {
    {"FEED_MASS_RATE", 0, 127, false, 50.0, Via::Variable, 126},
    {"PROD_MASS_RATE", 0, 129, false, 50.0, Via::Variable, 128},
    {"BASE_SULFUR", 1, 133, false, 0.199386, Via::ValueOf, 132},
    {"BASE_SULFUR", 42, 174, false, 1.974188, Via::ValueOf, 132},
    {"BASE_SULFUR", 53, 185, false, 14.81208, Via::ValueOf, 132},
    {"BASE_SULFUR_CUM", 1, 186, false, 0.0, Via::ValueOf, 0},
    {"BASE_SULFUR_CUM", 53, 238, false, 0.52, Via::ValueOf, 0},
    {"BASE_BN", 1, 240, true, 0, Via::ValueOf, 239},
    {"BASE_BN", 3, 242, true, 0, Via::ValueOf, 239},
    {"BASE_BN", 4, 243, false, 1.31, Via::ValueOf, 239},
    {"BASE_BN", 43, 282, false, 1750.73, Via::ValueOf, 239},
    {"BASE_BN", 44, 283, true, 1900, Via::ValueOf, 239},
    {"BASE_BN", 52, 291, true, 3940, Via::ValueOf, 239},
    {"BASE_BN", 53, 292, false, 5183.9, Via::ValueOf, 239},
    {"BASE_BN_CUM", 48, 340, false, 0.47, Via::ValueOf, 0},
    {"BASE_SG", 18, 364, false, 0.8039, Via::ValueOf, 346},
    {"BASE_SG", 19, 365, false, 0.8411, Via::ValueOf, 346},
    {"BASE_SG", 36, 382, false, 0.9118, Via::ValueOf, 346},
    {"BASE_SG", 37, 383, false, 0.9119, Via::ValueOf, 346},
    {"BASE_SG", 53, 399, false, 1.6561, Via::ValueOf, 346},
    {"BASE_VISC38", 1, 401, false, -1.5107, Via::ValueOf, 400},
    {"BASE_VISC38", 2, 402, false, -1.5152, Via::ValueOf, 400},
    {"BASE_VISC38", 21, 421, false, 0.0197, Via::ValueOf, 400},
    {"BASE_VISC50", 13, 467, false, -0.8697, Via::ValueOf, 454},
    {"BASE_VISC50", 22, 476, false, 0.0022, Via::ValueOf, 454},
    {"BASE_VISC50", 46, 500, false, 1.8471, Via::ValueOf, 454},
    {"BASE_VISC60", 14, 522, false, -0.8697, Via::ValueOf, 508},
    {"BASE_VISC60", 24, 532, false, 0.0357, Via::ValueOf, 508},
    {"BASE_VISC100", 30, 592, false, 0.0495, Via::ValueOf, 562},
    {"BASE_VISC100", 36, 598, false, 0.47, Via::ValueOf, 562},
    {"BASE_VISC100", 53, 615, false, 2.3903, Via::ValueOf, 562},
    {"BASE_DELUMP", 1, 616, false, 0.003402, Via::ValueOf, 130},
    {"BASE_DELUMP", 40, 655, false, 0.010695, Via::ValueOf, 130},
    {"BASE_DELUMP", 41, 656, false, 0.010569, Via::ValueOf, 130},
    {"BASE_DELUMP", 42, 657, false, 0.010693, Via::ValueOf, 130},
    {"BASE_DELUMP", 53, 668, false, 0.125752, Via::ValueOf, 130},
    {"BASE_DELUMP_CUM", 1, 669, false, 0.003402, Via::ValueOf, 0},
    {"BASE_DELUMP_CUM", 53, 721, false, 0.967933, Via::ValueOf, 0},
    {"BASE_TEMP", 1, 722, false, 104.0, Via::ValueOf, 131},
    {"BASE_TEMP", 53, 774, false, 1592.0, Via::ValueOf, 131},
    {"KINETIC_LUMPS", 1, 776, false, 0.003, Via::ValueOf, 775},
    {"KINETIC_LUMPS", 10, 785, false, 0.00003, Via::ValueOf, 775},
    {"KINETIC_LUMPS", 29, 804, false, 0.160553, Via::ValueOf, 775},
    {"KINETIC_LUMPS", 35, 810, false, 0.097699, Via::ValueOf, 775},
    {"LIGHT_ENDS_FACTORS", 1, 812, false, 0.0, Via::ValueOf, 811},
    {"LIGHT_ENDS_FACTORS", 4, 815, false, 0.37208, Via::ValueOf, 811},
    {"LIGHT_ENDS_FACTORS", 15, 826, false, 0.011716, Via::ValueOf, 811},
    {"C5_FRACTION_OF_NAPHTHA", 0, 828, false, 0.0, Via::Variable, 827},
    {"C5_FRAC", 1, 830, false, 0.25, Via::ValueOf, 829},
    {"C5_FRAC", 4, 833, false, 0.25, Via::ValueOf, 829},
    {"LNTOHN_MULT", 0, 835, false, 2.0, Via::Variable, 834},
    {"G_RUMP_BIAS", 0, 837, false, 0.0, Via::Variable, 836},
    {"R_LUMP_BIAS", 0, 843, false, 0.0, Via::Variable, 842},
    {"N_SUL_SUL_MULT", 0, 865, false, 0.214065, Via::Variable, 864},
    {"L_SUL_SUL_MULT", 0, 871, false, 0.5, Via::Variable, 870},
    {"H_SUL_CONV_MULT", 0, 875, false, 0.011363, Via::Variable, 874},
    {"H_SUL_SUL_MULT", 0, 877, false, 0.655935, Via::Variable, 876},
    {"R_SULFUR_BIAS", 0, 879, false, 0.0, Via::Variable, 878},
    {"N_SULF_C", 0, 881, false, 1.0, Via::Variable, 880},
    {"R_SULF_C", 0, 887, false, 1.0, Via::Variable, 886},
    {"S_X1", 0, 888, false, 1.0, Via::Variable, 0},
    {"S_X4", 0, 891, false, 1.0, Via::Variable, 0},
    {"N_NIT_BIAS", 0, 893, false, 0.0, Via::Variable, 892},
    {"N_NIT_NIT_MULT", 0, 895, false, 0.01, Via::Variable, 894},
    {"L_NIT_NIT_MULT", 0, 899, false, 0.02, Via::Variable, 898},
    {"H_NIT_NIT_MULT", 0, 903, false, 0.214, Via::Variable, 902},
    {"R_NIT_BIAS", 0, 905, false, 0.0, Via::Variable, 904},
    {"R_NIT_C", 0, 913, false, 1.0, Via::Variable, 912},
    {"N_X1", 0, 914, false, 1.0, Via::Variable, 0},
    {"N_X4", 0, 917, false, 1.0, Via::Variable, 0},
    {"N_SG_BIAS", 0, 919, false, 0.0, Via::Variable, 918},
    {"N_SG_SG_MULT", 0, 923, false, 0.17, Via::Variable, 922},
    {"L_SG_SG_MULT", 0, 931, false, 0.16, Via::Variable, 930},
    {"H_SG_SG_MULT", 0, 939, false, 0.4, Via::Variable, 938},
    {"R_SG_CONV_MULT", 0, 945, false, 0.0021, Via::Variable, 944},
    {"R_SG_SG_MULT", 0, 947, false, 1.23, Via::Variable, 946},
    {"R_SG_SUL_MULT", 0, 949, false, 0.000267, Via::Variable, 948},
    {"N_SG_C", 0, 951, false, 0.0, Via::Variable, 950},
    {"R_SG_C", 0, 957, false, 0.0, Via::Variable, 956},
    {"SG_X1", 0, 958, false, 1.0, Via::Variable, 0},
    {"N_VISC38_BIAS", 0, 963, false, 0.0, Via::Variable, 962},
    {"R_VISC38_SUL_MULT", 0, 993, false, 0.0, Via::Variable, 992},
    {"H_VISC38_C", 0, 999, false, 0.0, Via::Variable, 998},
    {"R_VISC38_C", 0, 1001, false, 0.0, Via::Variable, 1000},
    {"VISC38_X1", 0, 1002, false, 1.0, Via::Variable, 0},
    {"N_VISC50_BIAS", 0, 1007, false, 0.0, Via::Variable, 1006},
    {"R_VISC50_C", 0, 1045, false, 0.0, Via::Variable, 1044},
    {"VISC50_X4", 0, 1049, false, 1.0, Via::Variable, 0},
    {"L_VISC60_CONV_MULT", 0, 1061, false, 0.0, Via::Variable, 1060},
    {"VISC60_X1", 0, 1090, false, 1.0, Via::Variable, 0},
    {"H_VISC100_SG_MULT", 0, 1115, false, 0.0, Via::Variable, 1114},
    {"R_VISC100_C", 0, 1133, false, 0.0, Via::Variable, 1132},
    {"VISC100_X4", 0, 1137, false, 1.0, Via::Variable, 0},
};

}  // namespace

TEST(MorlithDefaults, SpotValuesWithTheirKindNumberTargetAndSpecification) {
  auto model = dimensionedModel("Morlith");
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  for (const auto& c : kValueCases) {
    SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.index) + ")");
    QX_REALVARIABLE& v = realOf(property(byName, c.name), c.index);
    EXPECT_EQ(v.fv(), c.value);
    EXPECT_EQ(v.LastAssign().kind, c.whole ? QX_Value::IntegerKind : QX_Value::RealKind);
    EXPECT_EQ(v.LastAssign().statement, c.statement);
    EXPECT_EQ(v.VALUE()->IsAssigned(), c.via == Via::ValueOf);
    EXPECT_EQ(v.Specification().HasSpec(), c.specStatement != 0);
    if (c.specStatement != 0) {
      EXPECT_EQ(v.Specification().Spec(), 4);
      EXPECT_EQ(v.Specification().LastAssign().statement, c.specStatement);
    }
  }
}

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

// Which properties the defaults touch: 144 fixed scalars, 28 with a value
// only, 68 left alone; 12 arrays fixed on every element, 3 with values only,
// 96 one-index and all six two-index arrays left alone.
TEST(MorlithDefaults, TreatmentOfEveryProperty) {
  auto model = dimensionedModel("Morlith");
  model->ExecuteAssignments(1, 0);
  int fixed = 0, valueOnly = 0, untouched = 0;
  int fixedArrays = 0, valueArrays = 0, untouchedArrays = 0, untouchedTwoIndex = 0;
  std::set<std::string> fixedArrayNames, valueArrayNames;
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
      if (specs == n && values == n) {
        ++fixedArrays;
        fixedArrayNames.insert(p->Name());
      } else if (specs == 0 && values == n) {
        ++valueArrays;
        valueArrayNames.insert(p->Name());
      } else if (specs == 0 && values == 0) {
        ++untouchedArrays;
      } else {
        ADD_FAILURE() << p->Name() << ": " << specs << " specifications, " << values << " values";
      }
    } else if (auto* matrix = dynamic_cast<QX_BASE_II*>(p)) {
      bool touched = false;
      for (int i2 = 1; i2 <= 53; ++i2)
        for (int j = 1; j <= 20; ++j) {
          auto* e = static_cast<QX_REALVARIABLE*>(matrix->Find(i2, j));
          touched = touched || !e || e->IsAssigned() || e->Specification().HasSpec();
        }
      untouchedTwoIndex += !touched;
    } else if (auto* v = dynamic_cast<QX_REALVARIABLE*>(p)) {
      const bool spec = v->Specification().HasSpec();
      if (spec && v->Specification().Spec() == 4 && v->IsAssigned())
        ++fixed;
      else if (!spec && v->IsAssigned())
        ++valueOnly;
      else if (!spec)
        ++untouched;
      else
        ADD_FAILURE() << p->Name() << ": a specification without a value";
    }
  }
  EXPECT_EQ(fixed, 144);
  EXPECT_EQ(valueOnly, 28);
  EXPECT_EQ(untouched, 68);
  EXPECT_EQ(fixedArrays, 12);
  EXPECT_EQ(valueArrays, 3);
  EXPECT_EQ(untouchedArrays, 96);
  EXPECT_EQ(untouchedTwoIndex, 6);
  const std::set<std::string> expectedFixed = {"BASE_DELUMP",  "BASE_TEMP",    "BASE_SULFUR",   "BASE_BN",
                                               "BASE_SG",      "BASE_VISC38",  "BASE_VISC50",   "BASE_VISC60",
                                               "BASE_VISC100", "KINETIC_LUMPS", "LIGHT_ENDS_FACTORS", "C5_FRAC"};
  EXPECT_EQ(fixedArrayNames, expectedFixed);
  EXPECT_EQ(valueArrayNames, (std::set<std::string>{"BASE_DELUMP_CUM", "BASE_SULFUR_CUM", "BASE_BN_CUM"}));

  const auto byName = registered(*model);
  for (const char* name : {"G_RUMP", "X1", "X4", "G_RUMP_CALC", "R_LUMP_CALC", "N_SULFUR_MEAS", "R_SULFUR_PRED",
                           "N_NIT_MEAS", "R_SG_PRED", "N_VISC38_MEAS", "R_VISC100_PRED"}) {
    auto& v = dynamic_cast<QX_REALVARIABLE&>(property(byName, name));
    EXPECT_FALSE(v.IsAssigned()) << name;
    EXPECT_FALSE(v.Specification().HasSpec()) << name;
    EXPECT_EQ(v.fv(), QX_REALVARIABLE::kInitialValue) << name;
  }
  for (auto [name, text] : {std::pair{"QX_TIMEUNIT", "Hours"}, std::pair{"QX_RUNMODE", "Steady State"}}) {
    auto& global = dynamic_cast<QX_GlobalBase&>(property(byName, name));
    auto* value = dynamic_cast<QX_STRINGPARAMETER*>(global.ValueObject());
    ASSERT_NE(value, nullptr) << name;
    EXPECT_STREQ(value->Text(), text);
    EXPECT_EQ(value->LastAssign().kind, QX_Value::TextKind);
  }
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

// The total of each table with defaults, added up from the decimals of the
// base-case and lump tables: a check on every element beside the spot values.
TEST(MorlithDefaults, TotalsOfTheArraysWithDefaults) {
  const std::pair<const char*, double> totals[] = {
      {"BASE_SULFUR", 90.884467},   {"BASE_SULFUR_CUM", 13.78}, {"BASE_BN", 46968.47},    {"BASE_BN_CUM", 13.78},
      {"BASE_SG", 48.0254},         {"BASE_VISC38", 26.0604},   {"BASE_VISC50", 18.5338}, {"BASE_VISC60", 11.0496},
      {"BASE_VISC100", -14.0713},   {"BASE_DELUMP", 0.967934},  {"BASE_DELUMP_CUM", 11.901004},
      {"BASE_TEMP", 31840.0},       {"KINETIC_LUMPS", 0.999999}, {"LIGHT_ENDS_FACTORS", 1.000044},
      {"C5_FRAC", 1.0}};
  auto model = dimensionedModel("Morlith");
  model->ExecuteAssignments(1, 0);
  const auto byName = registered(*model);
  for (auto [name, total] : totals) {
    auto& array = dynamic_cast<QX_BASE_I&>(property(byName, name));
    double sum = 0.0;
    for (int k = 1; k <= array.ElementCount(); ++k) sum += realOf(array, k).fv();
    EXPECT_NEAR(sum, total, 1e-12 * std::abs(total)) << name;
  }
}
