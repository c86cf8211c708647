// What every model plug-in's defaults do alike with the host: the base class
// gets a − 1 (a wrapping decrement) and b, every value built carries b then a
// as they came, every statement runs whatever the base returned, and the
// base's result is what the call returns. Then, a table each, the order of the
// statements and the two passes over the index sets, the datum kind of every
// statement, the specification loops, the host calls of each kind of
// statement, and the state the defaults leave in the host's properties: spot
// values, the treatment of every property and the totals of the arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "defaults_run.h"
#include "model_tables.h"
#include "records.h"
#include "session.h"
#include "test_support.h"

using testing_support::callsOf;
using testing_support::dimensionedModel;
using testing_support::expectRunAnywhere;
using testing_support::expectRunFromFirst;
using testing_support::foldRepeats;
using testing_support::g17;
using testing_support::runDefaults;
using testing_support::statementOf;
using testing_support::statementRuns;
using testing_support::withPrefix;

// ---------------------------------------------------------------------------
// Each model's specification loops: one statement fixes every element of an
// array, a value built for each element under the one statement number.

namespace {

struct Loop {
  int statement;
  const char* array;
  int elements;
};

const std::vector<Loop> kQuendryLoops = {{30, "WTOFF", 9},  {31, "T_WTOFF", 9},           {58, "K_FACTOR", 4},
                                         {63, "PAR_WT", 4}, {68, "ARO_WT", 4},            {221, "COMPONENT_SULFUR", 35},
                                         {257, "COMPONENT_CCR", 35}};

const std::vector<Loop> kStravaneLoops = {
    {151, "BASE_DELUMP", 53},  {152, "BASE_TEMP", 53},    {153, "BASE_SULFUR", 53},
    {260, "BASE_BN", 53},      {367, "BASE_SG", 53},      {580, "BASE_AROM_SG", 53},
    {634, "BASE_NAPH_SG", 53}, {688, "BASE_OLE_SG", 53},  {742, "BASE_AROM", 53},
    {796, "BASE_NAPH", 53},    {850, "BASE_OLEF", 53},    {904, "BASE_CCR", 53},
    {958, "BASE_RON", 53},     {1012, "BASE_MON", 53},    {1066, "BASE_CI", 53},
    {1120, "BASE_FPI", 53},    {1174, "BASE_PPI", 53},    {1228, "KINETIC_LUMPS", 35},
    {1264, "LIGHT_ENDS_FACTORS", 15}, {1282, "C5_FRAC", 4}};

const std::vector<Loop> kMorlithLoops = {
    {130, "BASE_DELUMP", 53},  {131, "BASE_TEMP", 53},    {132, "BASE_SULFUR", 53},
    {239, "BASE_BN", 53},      {346, "BASE_SG", 53},      {400, "BASE_VISC38", 53},
    {454, "BASE_VISC50", 53},  {508, "BASE_VISC60", 53},  {562, "BASE_VISC100", 53},
    {775, "KINETIC_LUMPS", 35}, {811, "LIGHT_ENDS_FACTORS", 15}, {829, "C5_FRAC", 4}};

}  // namespace

// ---------------------------------------------------------------------------
// Statement order: every call replays the whole table, the index sets' second
// pass where the model places it; a set statement runs in both passes, a loop
// once an element, every other statement once.

namespace {

struct StatementOrderCase {
  const char* model;
  std::vector<std::pair<int, int>> runs;  // the statements in order, repeats folded
  int last;                               // the highest statement number
  int sets;                               // index-set statements, from 3 on
  const std::vector<Loop>* loops;
};

const StatementOrderCase kStatementOrders[] = {
    {"Quendry", {{1, 292}, {3, 10}}, 292, 8, &kQuendryLoops},
    {"Stravane", {{1, 1000}, {3, 145}, {1001, 1993}}, 1993, 143, &kStravaneLoops},
    {"Morlith", {{1, 1000}, {3, 125}, {1001, 1143}}, 1143, 123, &kMorlithLoops},
};

class DefaultsStatementOrder : public ::testing::TestWithParam<StatementOrderCase> {};

void PrintTo(const StatementOrderCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(DefaultsStatementOrder, EveryCallRunsTheStatementsInOrderWithTheSecondSetPassWhereTheModelPlacesIt) {
  const auto& row = GetParam();
  auto model = dimensionedModel(row.model);
  for (int call = 1; call <= 2; ++call) {  // every call replays the whole table
    SCOPED_TRACE("call " + std::to_string(call));
    const auto r = runDefaults(*model, 1, 0);
    EXPECT_EQ(foldRepeats(r.statements), statementRuns(row.runs));
    std::map<int, int> repeats;
    for (int n : r.statements) ++repeats[n];
    for (const auto& loop : *row.loops) EXPECT_EQ(repeats[loop.statement], loop.elements) << loop.array;
    int once = 0;
    for (auto [n, count] : repeats) once += count == 1;
    // All but the sets (twice) and the loops.
    EXPECT_EQ(once, row.last - row.sets - static_cast<int>(row.loops->size()));
  }
}

MODEL_TABLE(DefaultsStatementOrder, kStatementOrders);

namespace {

struct DefaultsCase {
  const char* model;
  int rounds;  // calls of the defaults before the one recorded
  // Values built by one call: the two texts, a set value per set statement
  // and pass, a number per value statement, a specification per scalar
  // specification statement and per element of each specification loop.
  std::size_t values;
};

const DefaultsCase kCases[] = {
    // 2 + 2 × 8 + 61 + 127 + 87 + (9 + 9 + 4 + 4 + 4 + 35 + 35)
    {"Quendry", 1, 393},
    // 2 + 2 × 143 + 89 + 1407 + 332 + (17 × 53 + 35 + 15 + 4)
    {"Stravane", 0, 3071},
    // 2 + 2 × 123 + 5 + 857 + 144 + (9 × 53 + 35 + 15 + 4)
    {"Morlith", 0, 1785},
};

// The statements of a model's call in order, repeats folded (the order's
// table owns them).
const std::vector<std::pair<int, int>>& runsOf(const char* model) {
  for (const auto& row : kStatementOrders)
    if (std::string(row.model) == model) return row.runs;
  throw std::invalid_argument(std::string("no statement order for ") + model);
}

// The arguments of a call and what the base class returns to it.
struct Call {
  int a, b, base;
};
const Call kCalls[] = {{5, 7, -12}, {0, 3, -1}, {1, 0, 0}, {2, 9, 17}, {7, 3, -5}, {0, 5, 0}, {INT_MIN, 2, 42}};

class ModelDefaults : public ::testing::TestWithParam<DefaultsCase> {};

void PrintTo(const DefaultsCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(ModelDefaults, ValuesCarryBThenAAndTheBaseGetsAMinusOneAndGivesTheResult) {
  const auto& row = GetParam();
  for (const auto& c : kCalls) {
    // a − 1 wraps in 32 bits; the values carry a's bits as they came.
    const auto decremented = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.a) - 1u);
    const std::string baseCall = "ModelType::ExecuteAssignments " + std::to_string(decremented) + " " +
                                 std::to_string(c.b) + " -> " + std::to_string(c.base);
    SCOPED_TRACE(baseCall);
    auto model = dimensionedModel(row.model, row.rounds);
    model->HostState().baseExecuteAssignments = c.base;  // whatever it is, every statement is made
    const auto run = runDefaults(*model, c.a, c.b);
    EXPECT_EQ(run.result, c.base);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front(), baseCall);
    const std::string words =
        " b=" + std::to_string(c.b) + " a=" + std::to_string(static_cast<std::uint32_t>(c.a)) + " stmt=";
    const auto values = withPrefix(run.lines, "Value ");
    EXPECT_EQ(values.size(), row.values);
    for (const auto& line : values) ASSERT_NE(line.find(words), std::string::npos) << line;
    EXPECT_EQ(foldRepeats(run.statements), statementRuns(runsOf(row.model)));
  }
}

MODEL_TABLE(ModelDefaults, kCases);

// ---------------------------------------------------------------------------
// The index sets, initialised twice with their ranges: the first pass with
// flag 0 after the globals, the second with flag 1 where the model places it.

namespace {

// The range a set statement gives its set in a pass, as the host writes it.
using RangeOf = std::string (*)(int statement, bool secondPass);

std::string quendryRange(int statement, bool secondPass) {
  // WTOFF and T_WTOFF are sized by ND, which a fresh object reads as 0 in the
  // first pass and which statement 11 makes 9 before the second.
  if (statement <= 4) return secondPass ? " 1..9 " : " 1..0 ";
  if (statement == 5) return " 1..8 ";
  if (statement <= 8) return " 1..4 ";
  return " 1..35 ";
}

std::string stravaneRange(int statement, bool) {
  if (statement == 50) return " 1..35 ";
  if (statement == 51 || statement == 54) return " 1..15 ";
  if (statement == 52 || statement == 53) return " 1..4 ";
  return " 1..53 ";
}

std::string morlithRange(int statement, bool) {
  if (statement == 29) return " 1..35 ";
  if (statement == 30 || statement == 33) return " 1..15 ";
  if (statement == 31 || statement == 32) return " 1..4 ";
  if (statement >= 47 && statement <= 57 && statement % 2 == 1) return " 1..20 ";
  return " 1..53 ";
}

// A set as the call leaves it: the range of the second pass.
struct SetAfterCall {
  const char* name;
  int last;
  bool secondPassChangedRange;
};

struct IndexSetsCase {
  const char* model;
  int sets;  // index-set statements, 3 to sets + 2
  RangeOf range;
  std::vector<std::pair<int, const char*>> names;  // statement, its set
  // The seam: the last statement before the second pass, its last
  // assignment, and the first assignment after the pass ("": the pass ends
  // the call).
  int lastBefore;
  std::string assignBefore;
  std::string assignAfter;
  std::vector<SetAfterCall> after;
};

const IndexSetsCase kIndexSets[] = {
    {"Quendry",
     8,
     quendryRange,
     {{3, "QX_WTOFF_SET1"},
      {4, "QX_T_WTOFF_SET1"},
      {5, "QX_HVY_FRAC_SET1"},
      {6, "QX_K_FACTOR_SET1"},
      {7, "QX_PAR_WT_SET1"},
      {8, "QX_ARO_WT_SET1"},
      {9, "QX_COMPONENT_SULFUR_SET1"},
      {10, "QX_COMPONENT_CCR_SET1"}},
     292,
     "Assign COMPONENT_CCR(35) real " + g17(0.609805569165234) + " stmt=292",
     "",
     {{"QX_WTOFF_SET1", 9, true}, {"QX_K_FACTOR_SET1", 4, false}}},
    {"Stravane",
     143,
     stravaneRange,
     {{3, "QX_BASE_DELUMP_SET1"},        {5, "QX_BASE_DELUMP_CUM_SET1"},      {36, "QX_BASE_RON_SET1"},
      {49, "QX_DELUMPPARFWT_SET1"},      {50, "QX_KINETIC_LUMPS_SET1"},       {51, "QX_LIGHT_ENDS_FACTORS_SET1"},
      {52, "QX_C5_FRAC_SET1"},           {53, "QX_C5_COMP_SET1"},             {54, "QX_LIGHT_ENDS_SET1"},
      {55, "QX_LN_LUMP_CUM_SET1"},       {59, "QX_REC_LUMP_CUM_SET1"},        {73, "QX_H_SULFUR_CUM_SET1"},
      {77, "QX_REC_SULFUR_CUM_SET1"},    {85, "QX_LN_INVSG_CUM_SET1"},        {86, "QX_LN_AROM_CUM_SET1"},
      {110, "QX_LN_CCR_CUM_SET1"},       {117, "QX_LN_TBP10_CUM_SET1"},       {124, "QX_HN_TBP50_CUM_SET1"},
      {141, "QX_H_TBP10_CUM_SET1"},      {142, "QX_REC_INVSG_CUM_SET1"},      {145, "QX_REC_LUMP_VOLUME_CUM_SET1"}},
     1000,
     "Assign BASE_RON(42).VALUE real " + g17(76.4286) + " stmt=1000",
     "Assign BASE_RON(43).VALUE real " + g17(76.4286) + " stmt=1001",
     {{"QX_KINETIC_LUMPS_SET1", 35, false}}},
    {"Morlith",
     123,
     morlithRange,
     {{3, "QX_BASE_DELUMP_SET1"},      {28, "QX_DELUMPVISC100_SET1"},   {29, "QX_KINETIC_LUMPS_SET1"},
      {30, "QX_LIGHT_ENDS_FACTORS_SET1"}, {31, "QX_C5_FRAC_SET1"},      {32, "QX_C5_COMP_SET1"},
      {33, "QX_LIGHT_ENDS_SET1"},      {34, "QX_MW_TWU_TBR_SET1"},      {45, "QX_MW_TWU_FUNM_SET1"},
      {46, "QX_MW_TWU_MW01_SET1"},     {47, "QX_MW_TWU_MW01_SET2"},     {52, "QX_MW_TWU_FUN_SET1"},
      {53, "QX_MW_TWU_FUN_SET2"},      {56, "QX_MW_TWU_MW_SET1"},       {57, "QX_MW_TWU_MW_SET2"},
      {58, "QX_DELUMPMW_SET1"},        {62, "QX_N_LUMP_MOLE_SET1"},     {81, "QX_R_MEANMOLEVOL_CUM_SET1"},
      {97, "QX_R_LUMP_VOLUME_CUM_SET1"}, {98, "QX_R_SULFUR_CUM_SET1"},  {101, "QX_N_SULFUR_CUM_SET1"},
      {106, "QX_R_INVSG_CUM_SET1"},    {110, "QX_R_VBI38_CUM_SET1"},    {125, "QX_N_VBI100_CUM_SET1"}},
     1000,
     // R_VISC38_C gets its specification before the pass and its value after it.
     "Assign R_VISC38_C.SPEC spec 4 stmt=1000",
     "Assign R_VISC38_C real 0 stmt=1001",
     {{"QX_KINETIC_LUMPS_SET1", 35, false}, {"QX_MW_TWU_MW_SET2", 20, false}, {"QX_N_VBI100_CUM_SET1", 53, false}}},
};

class DefaultsIndexSets : public ::testing::TestWithParam<IndexSetsCase> {};

void PrintTo(const IndexSetsCase& c, std::ostream* out) { *out << c.model; }

bool isSecondPassSet(const std::string& line) {
  return line.rfind("InitialiseInternalIndexSet ", 0) == 0 && line.find(" flag=1 ") != std::string::npos;
}

}  // namespace

TEST_P(DefaultsIndexSets, AreInitialisedTwiceWithTheirRanges) {
  const auto& row = GetParam();
  auto model = dimensionedModel(row.model);
  const auto r = runDefaults(*model, 1, 0);
  const auto sets = withPrefix(r.lines, "InitialiseInternalIndexSet ");
  const auto n = static_cast<std::size_t>(row.sets);
  ASSERT_EQ(sets.size(), 2 * n);
  std::vector<std::string> firstPassNames;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const bool secondPass = i >= n;
    const int statement = 3 + static_cast<int>(i % n);
    EXPECT_EQ(statementOf(sets[i]), statement) << sets[i];
    EXPECT_NE(sets[i].find(secondPass ? " flag=1 " : " flag=0 "), std::string::npos) << sets[i];
    const std::string name = sets[i].substr(27, sets[i].find(' ', 27) - 27);
    if (!secondPass)
      firstPassNames.push_back(name);
    else
      EXPECT_EQ(name, firstPassNames[i - n]);
    EXPECT_NE(sets[i].find(row.range(statement, secondPass)), std::string::npos) << sets[i];
  }
  for (auto [statement, name] : row.names) EXPECT_EQ(firstPassNames[statement - 3], name) << statement;

  // The second pass comes right after the last statement before it: the only
  // value built in between is the set value of the pass's first statement.
  std::size_t lastBefore = 0, firstSecondPass = 0;
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    if (r.lines[i].rfind("Value ", 0) == 0 && statementOf(r.lines[i]) == row.lastBefore) lastBefore = i;
    if (r.lines[i] == sets[n]) firstSecondPass = i;
  }
  ASSERT_GT(firstSecondPass, lastBefore);
  for (std::size_t i = lastBefore + 1; i < firstSecondPass; ++i)
    if (r.lines[i].rfind("Value ", 0) == 0) {
      EXPECT_EQ(statementOf(r.lines[i]), 3) << r.lines[i];
    }
  // No assignment within the pass: the last one before it, the next one after.
  const auto calls = callsOf(r.lines);
  const auto before = std::find(calls.begin(), calls.end(), row.assignBefore);
  const auto firstFlag1 = std::find_if(calls.begin(), calls.end(), isSecondPassSet);
  const auto after = row.assignAfter.empty() ? calls.end() : std::find(calls.begin(), calls.end(), row.assignAfter);
  ASSERT_NE(before, calls.end());
  ASSERT_NE(firstFlag1, calls.end());
  if (!row.assignAfter.empty()) {
    ASSERT_NE(after, calls.end());
    EXPECT_LT(firstFlag1, after);
  }
  EXPECT_LT(before, firstFlag1);
  EXPECT_EQ(std::count_if(firstFlag1, after, [](const std::string& l) { return l.rfind("Assign ", 0) == 0; }), 0);

  // After the call every set holds its range from the second pass.
  const auto byName = testing_support::registered(*model);
  for (const auto& s : row.after) {
    const auto& set = dynamic_cast<const QX_Set&>(testing_support::property(byName, s.name));
    EXPECT_EQ(set.LastPassFlag(), 1) << s.name;
    EXPECT_EQ(set.Last(), s.last) << s.name;
    EXPECT_EQ(set.SecondPassChangedRange(), s.secondPassChangedRange) << s.name;
  }
}

MODEL_TABLE(DefaultsIndexSets, kIndexSets);

// ---------------------------------------------------------------------------
// The datum kind of each statement: every statement builds values of one
// kind, a set statement two (a pass each), a specification statement one
// number, a specification loop a value an element.

namespace {

bool isLoopStatement(const std::vector<Loop>& loops, int n) {
  return std::any_of(loops.begin(), loops.end(), [n](const Loop& loop) { return loop.statement == n; });
}

// The elements of COMPONENT_SULFUR and COMPONENT_CCR given as reals; the
// others are the integer 0.
const std::set<int> kSulfurReals = {5, 9, 10, 13, 18, 19, 20, 24, 30, 31, 32, 33};
const std::set<int> kCcrReals = {8, 10, 16, 17, 19, 20, 21, 22, 27, 28, 29, 31, 32, 33, 34, 35};

std::string quendryKind(int n) {
  if (n <= 2) return "text";
  if (n <= 10) return "set";
  if (n == 11) return "integer";                       // ND
  if (n <= 29) return n % 2 == 0 ? "spec" : "real";   // nine fixed scalars
  if (n <= 31) return "spec";                         // the loops of WTOFF and T_WTOFF
  if (n <= 49) return "integer";                      // their points
  if (n <= 57) return n % 2 == 0 ? "spec" : "real";   // the cut points and their biases
  if (isLoopStatement(kQuendryLoops, n)) return "spec";
  if (n <= 72) return "real";                         // K_FACTOR, PAR_WT, ARO_WT
  if (n <= 220) return n % 2 == 1 ? "spec" : "real";  // the lumps' values and biases, six content biases
  if (n <= 256) return kSulfurReals.count(n - 221) ? "real" : "integer";
  return kCcrReals.count(n - 257) ? "real" : "integer";
}

// The statements whose datum is a whole number: BENLUMPINDEX; 58 elements
// (BASE_SULFUR(1), all of BASE_BN, BASE_DELUMP_CUM(1), BASE_AROM(53),
// BASE_NAPH(11), BASE_CI(1)); and 30 start values of computed scalars.
bool stravaneWhole(int n) {
  if (n == 146 || n == 154 || (n >= 261 && n <= 313) || n == 474 || n == 795 || n == 807 || n == 1067) return true;
  static const std::set<int> kStartValues = {1761, 1763, 1767, 1769, 1773, 1775, 1777, 1781, 1783, 1801,
                                             1803, 1807, 1809, 1813, 1815, 1817, 1821, 1823, 1841, 1843,
                                             1847, 1849, 1853, 1873, 1875, 1879, 1881, 1885, 1973, 1975};
  return kStartValues.count(n) != 0;
}

std::string stravaneKind(int n) {
  if (n <= 2) return "text";
  if (n <= 145) return "set";
  if (isLoopStatement(kStravaneLoops, n)) return "spec";
  const std::string value = stravaneWhole(n) ? "integer" : "real";
  if (n == 146) return value;
  if (n <= 150) return n % 2 == 1 ? "spec" : value;     // the two mass rates
  if (n == 1280) return "spec";                         // C5_FRACTION_OF_NAPHTHA
  if (n < 1287) return value;                           // element values
  // Tables A to L: specification, then value, but for the factors that get a
  // value only.
  static const std::pair<int, int> kValueOnly[] = {{1403, 1407}, {1480, 1483}, {1540, 1543}, {1608, 1611},
                                                   {1676, 1679}, {1744, 1747}, {1900, 1923}};
  bool spec = true;
  for (int k = 1287; k < n; ++k) {
    const bool valueOnly =
        std::any_of(std::begin(kValueOnly), std::end(kValueOnly), [k](auto r) { return k >= r.first && k <= r.second; });
    if (!valueOnly) spec = !spec;
  }
  const bool valueOnly =
      std::any_of(std::begin(kValueOnly), std::end(kValueOnly), [n](auto r) { return n >= r.first && n <= r.second; });
  return !valueOnly && spec ? "spec" : value;
}

std::string morlithKind(int n) {
  if (n <= 2) return "text";
  if (n <= 125) return "set";
  for (const auto& loop : kMorlithLoops)
    if (n == loop.statement) return "spec";
  if (n == 240 || n == 241 || n == 242 || n == 283 || n == 291) return "integer";
  if (n <= 129) return n % 2 == 0 ? "spec" : "real";  // the two mass rates
  if (n == 827) return "spec";                      // C5_FRACTION_OF_NAPHTHA
  if (n < 834) return "real";
  // The property-curve factors: a value and no specification.
  for (int first : {888, 914, 958, 1002, 1046, 1090, 1134})
    if (n >= first && n < first + 4) return "real";
  return n % 2 == 0 ? "spec" : "real";  // each fixed constant: specification, then value
}

struct DatumKindsCase {
  const char* model;
  int rounds;  // calls of the defaults before the one recorded
  int last;    // statements 1 to last build values
  std::map<std::string, int> statements;  // statements of each datum kind
  std::set<int> specValues;               // the specification numbers given
  int fixing, computed;                   // specification statements giving 4, giving 1
  int scalarSpecs, loopSpecs;             // specification statements with one value, with one an element
  std::string (*kind)(int statement);     // each statement's kind
};

const DatumKindsCase kDatumKinds[] = {
    {"Quendry", 1, 292, {{"text", 2}, {"set", 8}, {"integer", 61}, {"real", 127}, {"spec", 94}}, {4}, 94, 0, 87, 7,
     quendryKind},
    // 352 specifications: 314 fixing, 38 computed with a start value.
    {"Stravane", 0, 1993, {{"text", 2}, {"set", 143}, {"integer", 89}, {"real", 1407}, {"spec", 352}}, {1, 4}, 314, 38,
     332, 20, stravaneKind},
    {"Morlith", 0, 1143, {{"text", 2}, {"set", 123}, {"spec", 156}, {"integer", 5}, {"real", 857}}, {4}, 156, 0, 144,
     12, morlithKind},
};

class DefaultsDatumKinds : public ::testing::TestWithParam<DatumKindsCase> {};

void PrintTo(const DatumKindsCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(DefaultsDatumKinds, EveryStatementBuildsOneKindOfDatum) {
  const auto& row = GetParam();
  auto model = dimensionedModel(row.model, row.rounds);
  const auto r = runDefaults(*model, 1, 0);
  std::map<int, std::map<std::string, int>> kinds;  // statement -> datum kind -> values built
  std::map<int, std::set<int>> specs;               // statement -> specification values
  for (const auto& line : withPrefix(r.lines, "Value ")) {
    const std::string kind = line.substr(6, line.find(' ', 6) - 6);
    const int n = statementOf(line);
    ++kinds[n][kind];
    if (kind == "spec") specs[n].insert(std::stoi(line.substr(11)));
  }
  ASSERT_EQ(kinds.size(), static_cast<std::size_t>(row.last));
  EXPECT_EQ(kinds.begin()->first, 1);
  EXPECT_EQ(kinds.rbegin()->first, row.last);
  std::map<std::string, int> count;
  int scalarSpecs = 0, loopSpecs = 0;
  for (const auto& [n, k] : kinds) {
    ASSERT_EQ(k.size(), 1u) << "statement " << n << " builds one kind of datum";
    const auto& [kind, values] = *k.begin();
    EXPECT_EQ(kind, row.kind(n)) << "statement " << n;
    ++count[kind];
    if (kind == "spec") (values == 1 ? scalarSpecs : loopSpecs) += 1;
    if (kind == "set") {
      EXPECT_EQ(values, 2) << "index-set statement " << n << " runs twice";
    }
  }
  EXPECT_EQ(count, row.statements);
  EXPECT_EQ(scalarSpecs, row.scalarSpecs);
  EXPECT_EQ(loopSpecs, row.loopSpecs);
  int fixing = 0, computed = 0;
  for (const auto& [n, values] : specs) {
    ASSERT_EQ(values.size(), 1u) << "statement " << n;
    EXPECT_EQ(row.specValues.count(*values.begin()), 1u) << "statement " << n << ": " << *values.begin();
    (*values.begin() == 4 ? fixing : computed) += 1;
  }
  EXPECT_EQ(fixing, row.fixing);
  EXPECT_EQ(computed, row.computed);
}

MODEL_TABLE(DefaultsDatumKinds, kDatumKinds);

// ---------------------------------------------------------------------------
// A specification loop fixes every element of its array under its one
// statement number, the elements in order, and no element is fixed elsewhere.

namespace {

struct SpecificationLoopsCase {
  const char* model;
  int rounds;  // calls of the defaults before the one recorded
  const std::vector<Loop>* loops;
};

const SpecificationLoopsCase kSpecificationLoops[] = {
    // On a fresh object the elements of WTOFF and T_WTOFF do not exist yet when
    // their loops first run: the recorded call is the second.
    {"Quendry", 1, &kQuendryLoops},
    {"Stravane", 0, &kStravaneLoops},
    {"Morlith", 0, &kMorlithLoops},
};

class DefaultsSpecificationLoops : public ::testing::TestWithParam<SpecificationLoopsCase> {};

void PrintTo(const SpecificationLoopsCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(DefaultsSpecificationLoops, FixEveryElementUnderOneStatementNumber) {
  const auto& row = GetParam();
  auto model = dimensionedModel(row.model, row.rounds);
  const auto assigns = withPrefix(runDefaults(*model, 1, 0).lines, "Assign ");
  std::map<int, std::vector<std::string>> byStatement;
  std::map<std::string, std::set<int>> statementsOfArray;
  std::map<std::string, int> elementsOfArray;
  for (const auto& line : assigns) {
    if (line.find(").SPEC spec ") != std::string::npos) byStatement[statementOf(line)].push_back(line);
    if (line.find(").SPEC spec 4") != std::string::npos) {
      const std::string array = line.substr(7, line.find('(') - 7);
      statementsOfArray[array].insert(statementOf(line));
      ++elementsOfArray[array];
    }
  }
  std::map<std::string, std::set<int>> expectedStatements;
  std::map<std::string, int> expectedElements;
  for (const auto& loop : *row.loops) {
    expectedStatements[loop.array].insert(loop.statement);
    expectedElements[loop.array] += loop.elements;
  }
  EXPECT_EQ(statementsOfArray, expectedStatements);
  EXPECT_EQ(elementsOfArray, expectedElements);
  ASSERT_EQ(byStatement.size(), row.loops->size());
  for (const auto& loop : *row.loops) {
    const auto& lines = byStatement[loop.statement];
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(loop.elements)) << loop.array;
    for (int k = 1; k <= loop.elements; ++k)
      EXPECT_EQ(lines[k - 1], std::string("Assign ") + loop.array + "(" + std::to_string(k) + ").SPEC spec 4 stmt=" +
                                  std::to_string(loop.statement));
  }
}

MODEL_TABLE(DefaultsSpecificationLoops, kSpecificationLoops);

// ---------------------------------------------------------------------------
// The host calls of each kind of statement, for a call with a = 5 and b = 7.

namespace {

using Sequences = std::vector<std::vector<std::string>>;

// Statements 1 and 2, alike in every model: the two globals, then the lines
// that follow them. `ba` is what every value carries before its statement
// number, here and in each model's sequences.
std::vector<std::string> globalsThen(const std::string& ba, std::initializer_list<std::string> then) {
  std::vector<std::string> lines = {"Value text \"Hours\"" + ba + "1",        "GlobalLink QX_TIMEUNIT",
                                    "Assign QX_TIMEUNIT text \"Hours\" stmt=1", "~Value stmt=1",
                                    "Value text \"Steady State\"" + ba + "2", "GlobalLink QX_RUNMODE",
                                    "Assign QX_RUNMODE text \"Steady State\" stmt=2", "~Value stmt=2"};
  lines.insert(lines.end(), then);
  return lines;
}

Sequences quendrySequences(const std::string& ba) {
  Sequences s;
  // The globals and the first index set, sized by ND.
  s.push_back(globalsThen(ba, {"v ND = 9", "IntSetValue 1 9", "Value set" + ba + "3",
                               "InitialiseInternalIndexSet QX_WTOFF_SET1 1..9 flag=0 stmt=3", "~Value stmt=3",
                               "~IntSetValue"}));
  // A set with its own range.
  s.push_back({"IntSetValue \"1\":8\"\"", "Value set" + ba + "5",
               "InitialiseInternalIndexSet QX_HVY_FRAC_SET1 1..8 flag=0 stmt=5", "~Value stmt=5", "~IntSetValue"});
  // The integer parameter, then a fixed scalar, both reached as members.
  const std::string sg = g17(0.9218);
  s.push_back({"Value integer 9" + ba + "11", "Assign ND integer 9 stmt=11", "~Value stmt=11",
               "Value spec 4" + ba + "12", "SPEC SG", "Assign SG.SPEC spec 4 stmt=12", "~Value stmt=12",
               "Value real " + sg + ba + "13", "Assign SG real " + sg + " stmt=13", "~Value stmt=13"});
  // A specification loop over 1 to ND.
  const std::string frac = g17(0.2);
  std::vector<std::string> loop = {"Value real " + frac + ba + "29",
                                   "Assign NON_RING_S_FRAC real " + frac + " stmt=29",
                                   "~Value stmt=29",
                                   "v ND = 9",
                                   "IntSetValue 1 9",
                                   "IntegerSetIter 1 9",
                                   "~IntSetValue"};
  for (int k = 1; k <= 9; ++k) {
    const std::string e = "WTOFF(" + std::to_string(k) + ")";
    loop.insert(loop.end(), {"Next 1", "Value spec 4" + ba + "30", "IntegerSetIter::v " + std::to_string(k),
                             "Find WTOFF " + std::to_string(k), "SPEC " + e, "Assign " + e + ".SPEC spec 4 stmt=30",
                             "~Value stmt=30"});
  }
  loop.insert(loop.end(), {"Next 0", "~IntegerSetIter"});
  s.push_back(loop);
  // An element assigned as the element itself.
  s.push_back({"Value integer 0" + ba + "32", "Find WTOFF 1", "Assign WTOFF(1) integer 0 stmt=32", "~Value stmt=32"});
  // The last statement, then the second pass over the sets, which ends the call.
  const std::string ccr = g17(0.609805569165234);
  s.push_back({"Value real " + ccr + ba + "292", "Find COMPONENT_CCR 35",
               "Assign COMPONENT_CCR(35) real " + ccr + " stmt=292", "~Value stmt=292", "v ND = 9", "IntSetValue 1 9",
               "Value set" + ba + "3", "InitialiseInternalIndexSet QX_WTOFF_SET1 1..9 flag=1 stmt=3", "~Value stmt=3",
               "~IntSetValue"});
  s.push_back({"InitialiseInternalIndexSet QX_COMPONENT_CCR_SET1 1..35 flag=1 stmt=10", "~Value stmt=10",
               "~IntSetValue"});
  return s;
}

Sequences stravaneSequences(const std::string& ba) {
  Sequences s;
  // The globals and the first index set.
  s.push_back(globalsThen(ba, {"IntSetValue \"1\":53\"\"", "Value set" + ba + "3",
                               "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=0 stmt=3", "~Value stmt=3",
                               "~IntSetValue"}));
  // A set with its own range.
  s.push_back({"IntSetValue \"1\":35\"\"", "Value set" + ba + "50",
               "InitialiseInternalIndexSet QX_KINETIC_LUMPS_SET1 1..35 flag=0 stmt=50", "~Value stmt=50",
               "~IntSetValue"});
  // The integer parameter, then a fixed scalar: specification through SPEC(), value on the variable.
  // Both blocks reach the parameter and every scalar through its operator*.
  s.push_back({"Value integer 5" + ba + "146", "operator* BENLUMPINDEX",
               "Assign BENLUMPINDEX integer 5 stmt=146", "~Value stmt=146",
               "Value spec 4" + ba + "147", "operator* FEED_MASS_RATE", "SPEC FEED_MASS_RATE",
               "Assign FEED_MASS_RATE.SPEC spec 4 stmt=147", "~Value stmt=147",
               "Value real 50" + ba + "148", "operator* FEED_MASS_RATE",
               "Assign FEED_MASS_RATE real 50 stmt=148", "~Value stmt=148"});
  // An element through VALUE(), then one of BASE_DELUMP_CUM assigned as the element itself.
  const std::string delump53 = g17(0.000000042442056);
  s.push_back({"Value real " + delump53 + ba + "473", "Find BASE_DELUMP 53",
               "Assign BASE_DELUMP(53).VALUE real " + delump53 + " stmt=473", "~Value stmt=473",
               "Value integer 0" + ba + "474", "Find BASE_DELUMP_CUM 1",
               "Assign BASE_DELUMP_CUM(1) integer 0 stmt=474", "~Value stmt=474"});
  // The end of the first block, the second pass over the sets, the second block.
  const std::string ron = g17(76.4286);
  s.push_back({"Value real " + ron + ba + "1000", "Find BASE_RON 42",
               "Assign BASE_RON(42).VALUE real " + ron + " stmt=1000", "~Value stmt=1000",
               "IntSetValue \"1\":53\"\"", "Value set" + ba + "3",
               "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=1 stmt=3", "~Value stmt=3",
               "~IntSetValue"});
  s.push_back({"InitialiseInternalIndexSet QX_REC_LUMP_VOLUME_CUM_SET1 1..53 flag=1 stmt=145",
               "~Value stmt=145", "~IntSetValue", "Value real " + ron + ba + "1001", "Find BASE_RON 43",
               "Assign BASE_RON(43).VALUE real " + ron + " stmt=1001", "~Value stmt=1001"});
  // A fixed scalar, a specification loop over 1 to 4, the first element value.
  std::vector<std::string> loop = {"Value spec 4" + ba + "1280", "operator* C5_FRACTION_OF_NAPHTHA",
                                   "SPEC C5_FRACTION_OF_NAPHTHA",
                                   "Assign C5_FRACTION_OF_NAPHTHA.SPEC spec 4 stmt=1280", "~Value stmt=1280",
                                   "Value real 0" + ba + "1281", "operator* C5_FRACTION_OF_NAPHTHA",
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
  s.push_back(loop);
  // A computed scalar: specification 1, then its start value; and the last statement.
  s.push_back({"Value spec 1" + ba + "1756", "operator* LN_KW", "SPEC LN_KW",
               "Assign LN_KW.SPEC spec 1 stmt=1756", "~Value stmt=1756",
               "Value real " + g17(11.2) + ba + "1757", "operator* LN_KW",
               "Assign LN_KW real " + g17(11.2) + " stmt=1757", "~Value stmt=1757"});
  s.push_back({"~Value stmt=1992", "Value real 1" + ba + "1993", "operator* HN_BEN_WT_X",
               "Assign HN_BEN_WT_X real 1 stmt=1993", "~Value stmt=1993"});
  return s;
}

Sequences morlithSequences(const std::string& ba) {
  Sequences s;
  // The globals and the first index set.
  s.push_back(globalsThen(ba, {"IntSetValue \"1\":53\"\"", "Value set" + ba + "3",
                               "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=0 stmt=3", "~Value stmt=3",
                               "~IntSetValue"}));
  // The two sets of a two-index array, the first index first.
  s.push_back({"IntSetValue \"1\":53\"\"", "Value set" + ba + "56",
               "InitialiseInternalIndexSet QX_MW_TWU_MW_SET1 1..53 flag=0 stmt=56", "~Value stmt=56",
               "~IntSetValue", "IntSetValue \"1\":20\"\"", "Value set" + ba + "57",
               "InitialiseInternalIndexSet QX_MW_TWU_MW_SET2 1..20 flag=0 stmt=57", "~Value stmt=57",
               "~IntSetValue"});
  // A fixed scalar: specification through SPEC(), value on the variable; the
  // first block reaches the scalar through its operator*.
  s.push_back({"Value spec 4" + ba + "126", "operator* FEED_MASS_RATE", "SPEC FEED_MASS_RATE",
               "Assign FEED_MASS_RATE.SPEC spec 4 stmt=126", "~Value stmt=126",
               "Value real 50" + ba + "127", "operator* FEED_MASS_RATE",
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
  s.push_back(loops);
  const std::string sulfur1 = g17(0.199386);
  s.push_back({"Next 0", "~IntegerSetIter", "Value real " + sulfur1 + ba + "133", "Find BASE_SULFUR 1",
               "Assign BASE_SULFUR(1).VALUE real " + sulfur1 + " stmt=133", "~Value stmt=133"});
  // An integer datum on an element.
  s.push_back({"Value integer 1900" + ba + "283", "Find BASE_BN 44",
               "Assign BASE_BN(44).VALUE integer 1900 stmt=283", "~Value stmt=283"});
  // A running sum: a value on the element's VALUE(), no specification.
  s.push_back({"Value real " + g17(0.967933) + ba + "721", "Find BASE_DELUMP_CUM 53",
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
  s.push_back(c5);
  // The end of the first block, the second pass over the sets, the second
  // block, which reaches its scalars as members.
  s.push_back({"Value spec 4" + ba + "1000", "operator* R_VISC38_C", "SPEC R_VISC38_C",
               "Assign R_VISC38_C.SPEC spec 4 stmt=1000", "~Value stmt=1000", "IntSetValue \"1\":53\"\"",
               "Value set" + ba + "3", "InitialiseInternalIndexSet QX_BASE_DELUMP_SET1 1..53 flag=1 stmt=3",
               "~Value stmt=3", "~IntSetValue"});
  s.push_back({"InitialiseInternalIndexSet QX_N_VBI100_CUM_SET1 1..53 flag=1 stmt=125", "~Value stmt=125",
               "~IntSetValue", "Value real 0" + ba + "1001", "Assign R_VISC38_C real 0 stmt=1001",
               "~Value stmt=1001", "Value real 1" + ba + "1002", "Assign VISC38_X1 real 1 stmt=1002",
               "~Value stmt=1002"});
  // The last statement ends the call.
  s.push_back({"Value spec 4" + ba + "1142", "SPEC HCO_CUT_PT", "Assign HCO_CUT_PT.SPEC spec 4 stmt=1142",
               "~Value stmt=1142", "Value real 950" + ba + "1143", "Assign HCO_CUT_PT real 950 stmt=1143",
               "~Value stmt=1143"});
  return s;
}

struct CallSequencesCase {
  const char* model;
  int rounds;  // calls of the defaults before the one recorded
  Sequences (*sequences)(const std::string& ba);
  // Each sequence where its first line first occurs, or anywhere.
  bool fromFirstLine;
  const char* lastCall;
  // The statements that reach their target through operator*, and from
  // where on the statements reach their scalars as members, never through
  // operator*: after the statement with this number (0: the whole call).
  int dereferences;
  int membersAfter;
};

const CallSequencesCase kCallSequences[] = {
    // Every target reached directly.
    {"Quendry", 1, quendrySequences, true, "~IntSetValue", 0, 0},
    // BENLUMPINDEX, 332 scalar specifications and 381 scalar values (294 fixed,
    // 38 computed, 49 factors), in both blocks.
    {"Stravane", 0, stravaneSequences, true, "~Value stmt=1993", 714, 1993},
    // The first block's scalar statements: 126 to 129, 827, 828 and 834 to 1000.
    {"Morlith", 0, morlithSequences, false, "~Value stmt=1143", 173, 1000},
};

class DefaultsCallSequences : public ::testing::TestWithParam<CallSequencesCase> {};

void PrintTo(const CallSequencesCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(DefaultsCallSequences, OfEachKindOfStatement) {
  const auto& row = GetParam();
  auto model = dimensionedModel(row.model, row.rounds);
  const auto calls = callsOf(runDefaults(*model, 5, 7).lines);
  for (const auto& sequence : row.sequences(" b=7 a=5 stmt=")) {
    if (row.fromFirstLine)
      expectRunFromFirst(calls, sequence);
    else
      expectRunAnywhere(calls, sequence);
  }
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), row.lastCall);
  // Every statement builds its value before it reaches its target: each
  // operator* comes right after the value it is for.
  std::size_t reachedFirst = 0;
  std::string first;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    if (calls[k].rfind("operator* ", 0) != 0 || (k > 0 && calls[k - 1].rfind("Value ", 0) == 0)) continue;
    if (reachedFirst++ == 0) first = (k > 0 ? calls[k - 1] : "(nothing)") + " then " + calls[k];
  }
  EXPECT_EQ(reachedFirst, 0u) << "targets reached before their values were built; the first: " << first;
  const auto dereferenced = [](const std::string& c) { return c.rfind("operator* ", 0) == 0; };
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), dereferenced), row.dereferences);
  const auto from = row.membersAfter == 0
                        ? calls.begin()
                        : std::find(calls.begin(), calls.end(), "~Value stmt=" + std::to_string(row.membersAfter));
  ASSERT_NE(from, calls.end());
  EXPECT_EQ(std::count_if(from, calls.end(), dereferenced), 0);
}

MODEL_TABLE(DefaultsCallSequences, kCallSequences);

// ---------------------------------------------------------------------------
// The state the defaults leave in the host's properties, after the host has
// applied them (SetDims, then the defaults, again where the second pass over
// the sets changed a range).

namespace {

// A property or element as the host finds it: NAME or NAME(k).
std::string elementName(const char* name, int index) {
  return index == 0 ? std::string(name) : std::string(name) + "(" + std::to_string(index) + ")";
}

// A scalar itself, an element's VALUE(), an element itself.
enum class Via { Variable, ValueOf, Element };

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

// An integer parameter's value and statement.
struct ParameterCase {
  const char* name;  // null: the model has none
  int value;
  int statement;
};

struct SpotValuesCase {
  const char* model;
  int rounds;  // rounds in which the host applies the defaults
  std::vector<ValueCase> values;
  ParameterCase parameter;
};

const SpotValuesCase kSpotValues[] = {
    // ND sizes two arrays: the host applies the defaults again.
    {"Quendry", 2, {
         {"SG", 0, 13, false, 0.9218, Via::Variable, 4, 12},
         {"SG_BIAS", 0, 15, false, 0.0, Via::Variable, 4, 14},
         {"CCR_MEAS", 0, 17, false, 20.0, Via::Variable, 4, 16},
         {"N_CONTENT", 0, 21, false, 2000.0, Via::Variable, 4, 20},
         {"NON_RING_S_FRAC", 0, 29, false, 0.2, Via::Variable, 4, 28},
         {"WTOFF", 1, 32, true, 0.0, Via::Element, 4, 30},
         {"WTOFF", 9, 40, true, 100.0, Via::Element, 4, 30},
         {"T_WTOFF", 1, 41, true, 900.0, Via::Element, 4, 31},
         {"T_WTOFF", 5, 45, true, 1150.0, Via::Element, 4, 31},
         {"HVY_CUT", 0, 51, false, 650.0, Via::Variable, 4, 50},
         {"RES_CUT", 0, 53, false, 950.0, Via::Variable, 4, 52},
         {"RES_CUT_BIAS", 0, 57, false, 0.0, Via::Variable, 4, 56},
         {"K_FACTOR", 1, 59, false, 10.0, Via::Element, 4, 58},
         {"K_FACTOR", 4, 62, false, 13.0, Via::Element, 4, 58},
         {"PAR_WT", 1, 64, false, 0.0, Via::Element, 4, 63},
         {"PAR_WT", 3, 66, false, 45.0, Via::Element, 4, 63},
         {"ARO_WT", 1, 69, false, 100.0, Via::Element, 4, 68},
         {"ARO_WT", 4, 72, false, 0.0, Via::Element, 4, 68},
         {"FP_C_LMP", 0, 74, false, 0.0, Via::Variable, 4, 73},
         {"FP_HP_LMP", 0, 94, false, 1.0, Via::Variable, 4, 93},
         {"FP_HAA2_LMP", 0, 102, false, 0.5, Via::Variable, 4, 101},
         {"FP_RDA4_LMP", 0, 140, false, 0.5, Via::Variable, 4, 139},
         {"ADJ_C_LMP_BIAS", 0, 142, false, 0.0, Via::Variable, 4, 141},
         {"ADJ_RDA4_LMP_BIAS", 0, 208, false, 0.0, Via::Variable, 4, 207},
         {"PS_CONTENT_BIAS", 0, 210, false, 0.0, Via::Variable, 4, 209},
         {"HEAVY_CONTENT_BIAS", 0, 216, false, 0.0, Via::Variable, 4, 215},
         {"CCR_CONTENT_BIAS", 0, 220, false, 0.0, Via::Variable, 4, 219},
         {"COMPONENT_SULFUR", 1, 222, true, 0.0, Via::Element, 4, 221},
         {"COMPONENT_SULFUR", 5, 226, false, 0.124039597354276, Via::Element, 4, 221},
         {"COMPONENT_SULFUR", 33, 254, false, 0.0524780489877391, Via::Element, 4, 221},
         {"COMPONENT_SULFUR", 35, 256, true, 0.0, Via::Element, 4, 221},
         {"COMPONENT_CCR", 1, 258, true, 0.0, Via::Element, 4, 257},
         {"COMPONENT_CCR", 8, 265, false, 0.56566194131776, Via::Element, 4, 257},
         {"COMPONENT_CCR", 16, 273, false, 0.340636502193163, Via::Element, 4, 257},
         {"COMPONENT_CCR", 35, 292, false, 0.609805569165234, Via::Element, 4, 257},
     }, {"ND", 9, 11}},
    {"Stravane", 1, {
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
     }, {"BENLUMPINDEX", 5, 146}},
    {"Morlith", 1, {
         {"FEED_MASS_RATE", 0, 127, false, 50.0, Via::Variable, 4, 126},
         {"PROD_MASS_RATE", 0, 129, false, 50.0, Via::Variable, 4, 128},
         {"BASE_SULFUR", 1, 133, false, 0.199386, Via::ValueOf, 4, 132},
         {"BASE_SULFUR", 42, 174, false, 1.974188, Via::ValueOf, 4, 132},
         {"BASE_SULFUR", 53, 185, false, 14.81208, Via::ValueOf, 4, 132},
         {"BASE_SULFUR_CUM", 1, 186, false, 0.0, Via::ValueOf, 0, 0},
         {"BASE_SULFUR_CUM", 53, 238, false, 0.52, Via::ValueOf, 0, 0},
         {"BASE_BN", 1, 240, true, 0, Via::ValueOf, 4, 239},
         {"BASE_BN", 3, 242, true, 0, Via::ValueOf, 4, 239},
         {"BASE_BN", 4, 243, false, 1.31, Via::ValueOf, 4, 239},
         {"BASE_BN", 43, 282, false, 1750.73, Via::ValueOf, 4, 239},
         {"BASE_BN", 44, 283, true, 1900, Via::ValueOf, 4, 239},
         {"BASE_BN", 52, 291, true, 3940, Via::ValueOf, 4, 239},
         {"BASE_BN", 53, 292, false, 5183.9, Via::ValueOf, 4, 239},
         {"BASE_BN_CUM", 48, 340, false, 0.47, Via::ValueOf, 0, 0},
         {"BASE_SG", 18, 364, false, 0.8039, Via::ValueOf, 4, 346},
         {"BASE_SG", 19, 365, false, 0.8411, Via::ValueOf, 4, 346},
         {"BASE_SG", 36, 382, false, 0.9118, Via::ValueOf, 4, 346},
         {"BASE_SG", 37, 383, false, 0.9119, Via::ValueOf, 4, 346},
         {"BASE_SG", 53, 399, false, 1.6561, Via::ValueOf, 4, 346},
         {"BASE_VISC38", 1, 401, false, -1.5107, Via::ValueOf, 4, 400},
         {"BASE_VISC38", 2, 402, false, -1.5152, Via::ValueOf, 4, 400},
         {"BASE_VISC38", 21, 421, false, 0.0197, Via::ValueOf, 4, 400},
         {"BASE_VISC50", 13, 467, false, -0.8697, Via::ValueOf, 4, 454},
         {"BASE_VISC50", 22, 476, false, 0.0022, Via::ValueOf, 4, 454},
         {"BASE_VISC50", 46, 500, false, 1.8471, Via::ValueOf, 4, 454},
         {"BASE_VISC60", 14, 522, false, -0.8697, Via::ValueOf, 4, 508},
         {"BASE_VISC60", 24, 532, false, 0.0357, Via::ValueOf, 4, 508},
         {"BASE_VISC100", 30, 592, false, 0.0495, Via::ValueOf, 4, 562},
         {"BASE_VISC100", 36, 598, false, 0.47, Via::ValueOf, 4, 562},
         {"BASE_VISC100", 53, 615, false, 2.3903, Via::ValueOf, 4, 562},
         {"BASE_DELUMP", 1, 616, false, 0.003402, Via::ValueOf, 4, 130},
         {"BASE_DELUMP", 40, 655, false, 0.010695, Via::ValueOf, 4, 130},
         {"BASE_DELUMP", 41, 656, false, 0.010569, Via::ValueOf, 4, 130},
         {"BASE_DELUMP", 42, 657, false, 0.010693, Via::ValueOf, 4, 130},
         {"BASE_DELUMP", 53, 668, false, 0.125752, Via::ValueOf, 4, 130},
         {"BASE_DELUMP_CUM", 1, 669, false, 0.003402, Via::ValueOf, 0, 0},
         {"BASE_DELUMP_CUM", 53, 721, false, 0.967933, Via::ValueOf, 0, 0},
         {"BASE_TEMP", 1, 722, false, 104.0, Via::ValueOf, 4, 131},
         {"BASE_TEMP", 53, 774, false, 1592.0, Via::ValueOf, 4, 131},
         {"KINETIC_LUMPS", 1, 776, false, 0.003, Via::ValueOf, 4, 775},
         {"KINETIC_LUMPS", 10, 785, false, 0.00003, Via::ValueOf, 4, 775},
         {"KINETIC_LUMPS", 29, 804, false, 0.160553, Via::ValueOf, 4, 775},
         {"KINETIC_LUMPS", 35, 810, false, 0.097699, Via::ValueOf, 4, 775},
         {"LIGHT_ENDS_FACTORS", 1, 812, false, 0.0, Via::ValueOf, 4, 811},
         {"LIGHT_ENDS_FACTORS", 4, 815, false, 0.37208, Via::ValueOf, 4, 811},
         {"LIGHT_ENDS_FACTORS", 15, 826, false, 0.011716, Via::ValueOf, 4, 811},
         {"C5_FRACTION_OF_NAPHTHA", 0, 828, false, 0.0, Via::Variable, 4, 827},
         {"C5_FRAC", 1, 830, false, 0.25, Via::ValueOf, 4, 829},
         {"C5_FRAC", 4, 833, false, 0.25, Via::ValueOf, 4, 829},
         {"LNTOHN_MULT", 0, 835, false, 2.0, Via::Variable, 4, 834},
         {"G_RUMP_BIAS", 0, 837, false, 0.0, Via::Variable, 4, 836},
         {"R_LUMP_BIAS", 0, 843, false, 0.0, Via::Variable, 4, 842},
         {"N_SUL_SUL_MULT", 0, 865, false, 0.214065, Via::Variable, 4, 864},
         {"L_SUL_SUL_MULT", 0, 871, false, 0.5, Via::Variable, 4, 870},
         {"H_SUL_CONV_MULT", 0, 875, false, 0.011363, Via::Variable, 4, 874},
         {"H_SUL_SUL_MULT", 0, 877, false, 0.655935, Via::Variable, 4, 876},
         {"R_SULFUR_BIAS", 0, 879, false, 0.0, Via::Variable, 4, 878},
         {"N_SULF_C", 0, 881, false, 1.0, Via::Variable, 4, 880},
         {"R_SULF_C", 0, 887, false, 1.0, Via::Variable, 4, 886},
         {"S_X1", 0, 888, false, 1.0, Via::Variable, 0, 0},
         {"S_X4", 0, 891, false, 1.0, Via::Variable, 0, 0},
         {"N_NIT_BIAS", 0, 893, false, 0.0, Via::Variable, 4, 892},
         {"N_NIT_NIT_MULT", 0, 895, false, 0.01, Via::Variable, 4, 894},
         {"L_NIT_NIT_MULT", 0, 899, false, 0.02, Via::Variable, 4, 898},
         {"H_NIT_NIT_MULT", 0, 903, false, 0.214, Via::Variable, 4, 902},
         {"R_NIT_BIAS", 0, 905, false, 0.0, Via::Variable, 4, 904},
         {"R_NIT_C", 0, 913, false, 1.0, Via::Variable, 4, 912},
         {"N_X1", 0, 914, false, 1.0, Via::Variable, 0, 0},
         {"N_X4", 0, 917, false, 1.0, Via::Variable, 0, 0},
         {"N_SG_BIAS", 0, 919, false, 0.0, Via::Variable, 4, 918},
         {"N_SG_SG_MULT", 0, 923, false, 0.17, Via::Variable, 4, 922},
         {"L_SG_SG_MULT", 0, 931, false, 0.16, Via::Variable, 4, 930},
         {"H_SG_SG_MULT", 0, 939, false, 0.4, Via::Variable, 4, 938},
         {"R_SG_CONV_MULT", 0, 945, false, 0.0021, Via::Variable, 4, 944},
         {"R_SG_SG_MULT", 0, 947, false, 1.23, Via::Variable, 4, 946},
         {"R_SG_SUL_MULT", 0, 949, false, 0.000267, Via::Variable, 4, 948},
         {"N_SG_C", 0, 951, false, 0.0, Via::Variable, 4, 950},
         {"R_SG_C", 0, 957, false, 0.0, Via::Variable, 4, 956},
         {"SG_X1", 0, 958, false, 1.0, Via::Variable, 0, 0},
         {"N_VISC38_BIAS", 0, 963, false, 0.0, Via::Variable, 4, 962},
         {"R_VISC38_SUL_MULT", 0, 993, false, 0.0, Via::Variable, 4, 992},
         {"H_VISC38_C", 0, 999, false, 0.0, Via::Variable, 4, 998},
         {"R_VISC38_C", 0, 1001, false, 0.0, Via::Variable, 4, 1000},
         {"VISC38_X1", 0, 1002, false, 1.0, Via::Variable, 0, 0},
         {"N_VISC50_BIAS", 0, 1007, false, 0.0, Via::Variable, 4, 1006},
         {"R_VISC50_C", 0, 1045, false, 0.0, Via::Variable, 4, 1044},
         {"VISC50_X4", 0, 1049, false, 1.0, Via::Variable, 0, 0},
         {"L_VISC60_CONV_MULT", 0, 1061, false, 0.0, Via::Variable, 4, 1060},
         {"VISC60_X1", 0, 1090, false, 1.0, Via::Variable, 0, 0},
         {"H_VISC100_SG_MULT", 0, 1115, false, 0.0, Via::Variable, 4, 1114},
         {"R_VISC100_C", 0, 1133, false, 0.0, Via::Variable, 4, 1132},
         {"VISC100_X4", 0, 1137, false, 1.0, Via::Variable, 0, 0},
     }, {nullptr, 0, 0}},
};

class DefaultsSpotValues : public ::testing::TestWithParam<SpotValuesCase> {};

void PrintTo(const SpotValuesCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(DefaultsSpotValues, WithTheirKindNumberTargetAndSpecification) {
  const auto& row = GetParam();
  std::ostringstream messages;
  host::Session session(row.model, messages);
  EXPECT_EQ(session.applyDefaults(), row.rounds);
  for (const auto& c : row.values) {
    const std::string name = elementName(c.name, c.index);
    SCOPED_TRACE(name);
    auto* v = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->fv(), c.value);
    EXPECT_EQ(v->LastAssign().kind, c.whole ? QX_Value::IntegerKind : QX_Value::RealKind);
    EXPECT_EQ(v->LastAssign().statement, c.statement);
    // VALUE() is the target of element values, except where the element itself is.
    EXPECT_EQ(v->VALUE()->IsAssigned(), c.via == Via::ValueOf);
    EXPECT_EQ(v->Specification().HasSpec(), c.spec != 0);
    if (c.spec != 0) {
      EXPECT_EQ(v->Specification().Spec(), c.spec);
      EXPECT_EQ(v->Specification().LastAssign().statement, c.specStatement);
    }
  }
  if (row.parameter.name) {
    auto* parameter = dynamic_cast<QX_INTEGERPARAMETER*>(session.find(row.parameter.name));
    ASSERT_NE(parameter, nullptr) << row.parameter.name;
    EXPECT_EQ(parameter->fv(), row.parameter.value);
    EXPECT_EQ(parameter->LastAssign().kind, QX_Value::IntegerKind);
    EXPECT_EQ(parameter->LastAssign().statement, row.parameter.statement);
  }
}

MODEL_TABLE(DefaultsSpotValues, kSpotValues);

// Which properties the defaults touch: scalars fixed (specification 4 and a
// value), computed with a start value (specification 1 and a value), with a
// value only, or left alone; arrays fixed on every element (the arrays of the
// specification loops), with values only, or left alone; two-index arrays
// left alone; the globals with their texts.

namespace {

struct TreatmentCase {
  const char* model;
  int rounds;  // rounds in which the host applies the defaults
  int fixed, computed, valueOnly, untouched;
  const std::vector<Loop>* fixedArrays;  // the arrays of the specification loops
  std::set<std::string> valueArrays;
  int untouchedArrays, untouchedTwoIndex;
  // Some of the scalars and elements left alone (NAME or NAME(k)); each
  // keeps the value a fresh variable holds.
  std::vector<std::string> untouchedNames;
};

const TreatmentCase kTreatments[] = {
    {"Quendry", 2, 87, 0, 0, 94, &kQuendryLoops, {}, 1, 0,
     {"ARO_CONTENT_BIAS", "API", "SG_CALC", "T50_K_FACTOR", "ADJ_HP_LMP_CALC", "CCR_RATIO", "HVY_FRAC(1)",
      "HVY_FRAC(8)"}},
    // 294 fixed scalars, 38 computed ones with a start value, 49 factors with
    // a value only, 186 scalars left alone; 20 arrays fixed on every element,
    // 3 with values only, 120 left alone.
    {"Stravane", 1, 294, 38, 49, 186, &kStravaneLoops, {"BASE_DELUMP_CUM", "BASE_SULFUR_CUM", "BASE_BN_CUM"}, 120, 0,
     {"G_RUMP", "X1", "DELTA", "LN_SULFUR_MEAS", "TOTAL_H_SULFUR_MEAS", "LN_API", "LN_CCR_PRED", "HN_MW",
      "L_RON_MEAS", "REC_SULFUR_MEAS", "LN_BEN_PRED", "H_AROMWT_PER_TOTAL"}},
    // 144 fixed scalars, 28 with a value only, 68 left alone; 12 arrays fixed
    // on every element, 3 with values only, 96 one-index and all six
    // two-index arrays left alone.
    {"Morlith", 1, 144, 0, 28, 68, &kMorlithLoops, {"BASE_DELUMP_CUM", "BASE_SULFUR_CUM", "BASE_BN_CUM"}, 96, 6,
     {"G_RUMP", "X1", "X4", "G_RUMP_CALC", "R_LUMP_CALC", "N_SULFUR_MEAS", "R_SULFUR_PRED", "N_NIT_MEAS",
      "R_SG_PRED", "N_VISC38_MEAS", "R_VISC100_PRED"}},
};

class DefaultsTreatment : public ::testing::TestWithParam<TreatmentCase> {};

void PrintTo(const TreatmentCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(DefaultsTreatment, OfEveryProperty) {
  const auto& row = GetParam();
  std::ostringstream messages;
  host::Session session(row.model, messages);
  ASSERT_EQ(session.applyDefaults(), row.rounds);
  int fixed = 0, computed = 0, valueOnly = 0, untouched = 0;
  int untouchedArrays = 0, untouchedTwoIndex = 0;
  std::set<std::string> fixedArrayNames, valueArrayNames;
  for (QX_Containable* p : session.properties()) {
    if (auto* array = dynamic_cast<QX_BASE_I*>(p)) {
      int specs = 0, values = 0;
      for (int k = 1; k <= array->ElementCount(); ++k) {
        QX_REALVARIABLE& e = testing_support::realOf(*array, k);
        specs += e.Specification().HasSpec() && e.Specification().Spec() == 4;
        values += e.IsAssigned();
      }
      const int n = array->ElementCount();
      if (specs == n && values == n)
        fixedArrayNames.insert(p->Name());
      else if (specs == 0 && values == n)
        valueArrayNames.insert(p->Name());
      else if (specs == 0 && values == 0)
        ++untouchedArrays;
      else
        ADD_FAILURE() << p->Name() << ": " << specs << " specifications, " << values << " values";
    } else if (auto* matrix = dynamic_cast<QX_BASE_II*>(p)) {
      bool touched = false;
      for (int i = 1; i <= 53; ++i)
        for (int j = 1; j <= 20; ++j) {
          auto* e = static_cast<QX_REALVARIABLE*>(matrix->Find(i, j));
          touched = touched || !e || e->IsAssigned() || e->Specification().HasSpec();
        }
      untouchedTwoIndex += !touched;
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
  EXPECT_EQ(fixed, row.fixed);
  EXPECT_EQ(computed, row.computed);
  EXPECT_EQ(valueOnly, row.valueOnly);
  EXPECT_EQ(untouched, row.untouched);
  std::set<std::string> loopArrays;
  for (const auto& loop : *row.fixedArrays) loopArrays.insert(loop.array);
  EXPECT_EQ(fixedArrayNames, loopArrays);
  EXPECT_EQ(valueArrayNames, row.valueArrays);
  EXPECT_EQ(untouchedArrays, row.untouchedArrays);
  EXPECT_EQ(untouchedTwoIndex, row.untouchedTwoIndex);

  for (const auto& name : row.untouchedNames) {
    auto* v = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
    ASSERT_NE(v, nullptr) << name;
    EXPECT_FALSE(v->IsAssigned()) << name;
    EXPECT_FALSE(v->Specification().HasSpec()) << name;
    EXPECT_EQ(v->fv(), QX_REALVARIABLE::kInitialValue) << name;
  }
  for (auto [name, text] : {std::pair{"QX_TIMEUNIT", "Hours"}, std::pair{"QX_RUNMODE", "Steady State"}}) {
    auto* global = dynamic_cast<QX_GlobalBase*>(session.find(name));
    ASSERT_NE(global, nullptr) << name;
    auto* value = dynamic_cast<QX_STRINGPARAMETER*>(global->ValueObject());
    ASSERT_NE(value, nullptr) << name;
    EXPECT_STREQ(value->Text(), text);
    EXPECT_EQ(value->LastAssign().kind, QX_Value::TextKind);
  }
}

MODEL_TABLE(DefaultsTreatment, kTreatments);

// The total of each array's defaults, added up from the model's element
// tables: a quick sum over each array. It cannot see two elements swapped;
// every element, in its place, is checked against the defaults written out
// (written_defaults_test.cpp).

namespace {

struct TotalsCase {
  const char* model;
  int rounds;  // rounds in which the host applies the defaults
  std::vector<std::pair<const char*, double>> totals;
  double tolerance;  // relative
};

const TotalsCase kTotals[] = {
    {"Quendry", 2,
     {{"WTOFF", 450.0}, {"T_WTOFF", 10300.0}, {"K_FACTOR", 46.0}, {"PAR_WT", 147.0}, {"ARO_WT", 200.0},
      {"COMPONENT_SULFUR", 1.0148082357091123}, {"COMPONENT_CCR", 6.70002495136945}},
     1e-12},
    {"Stravane", 1,
     {{"BASE_TEMP", 31840.0},          {"BASE_DELUMP", 0.720000064503},  {"BASE_DELUMP_CUM", 18.08937736},
      {"BASE_SULFUR", 116.659606249},  {"BASE_BN", 8570.0},              {"BASE_SG", 50.91746297},
      {"BASE_CCR", 17.0289},           {"BASE_AROM_SG", 52.7412},        {"BASE_NAPH_SG", 43.2739},
      {"BASE_OLE_SG", 43.4142},        {"BASE_AROM", 3653.88},           {"BASE_NAPH", 527.1},
      {"BASE_OLEF", 1837.69468463},    {"BASE_RON", 4402.2722},          {"BASE_MON", 3817.19},
      {"BASE_CI", 2816.58},            {"BASE_FPI", 7921937.9279},       {"BASE_PPI", 378.544},
      {"BASE_SULFUR_CUM", 13.78},      {"BASE_BN_CUM", 13.78},           {"KINETIC_LUMPS", 0.808245055},
      {"LIGHT_ENDS_FACTORS", 1.000044}, {"C5_FRAC", 1.0}},
     1e-11},
    // From the decimals of the base-case and lump tables.
    {"Morlith", 1,
     {{"BASE_SULFUR", 90.884467},   {"BASE_SULFUR_CUM", 13.78}, {"BASE_BN", 46968.47},    {"BASE_BN_CUM", 13.78},
      {"BASE_SG", 48.0254},         {"BASE_VISC38", 26.0604},   {"BASE_VISC50", 18.5338}, {"BASE_VISC60", 11.0496},
      {"BASE_VISC100", -14.0713},   {"BASE_DELUMP", 0.967934},  {"BASE_DELUMP_CUM", 11.901004},
      {"BASE_TEMP", 31840.0},       {"KINETIC_LUMPS", 0.999999}, {"LIGHT_ENDS_FACTORS", 1.000044},
      {"C5_FRAC", 1.0}},
     1e-12},
};

class DefaultsTotals : public ::testing::TestWithParam<TotalsCase> {};

void PrintTo(const TotalsCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(DefaultsTotals, OfTheArraysWithDefaults) {
  const auto& row = GetParam();
  std::ostringstream messages;
  host::Session session(row.model, messages);
  ASSERT_EQ(session.applyDefaults(), row.rounds);
  for (auto [name, total] : row.totals) {
    auto* array = dynamic_cast<QX_BASE_I*>(session.find(name));
    ASSERT_NE(array, nullptr) << name;
    double sum = 0.0;
    for (int k = 1; k <= array->ElementCount(); ++k) sum += testing_support::realOf(*array, k).fv();
    EXPECT_NEAR(sum, total, row.tolerance * std::abs(total)) << name;
  }
}

MODEL_TABLE(DefaultsTotals, kTotals);
