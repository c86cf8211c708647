// Stravane's equations as the host receives them: every registration against
// the equations as written, the structure per family and per loop pass, the
// protocol of the two walks, values through the host's evaluator, and an
// exception raised inside a loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stravane_fixture.h"
#include "records.h"
#include "test_support.h"
#include "trees.h"
#include "written.h"
#include "zelvox/inspect.h"

using stravane_test::Stravane;
using stravane_test::active;
using stravane_test::evaluate;
using stravane_test::rightSide;
using stravane_test::rowsByName;
using testing_support::AllocationScope;
using testing_support::Trace;
using testing_support::withPrefix;
using testing_support::groupsOf;
using testing_support::numberOf;
using testing_support::registration;
using testing_support::treeText;
using testing_support::variablesIn;
using testing_support::writtenTree;

namespace {

// What one call registers: rows, nonzeros (the variable occurrences of every
// pass) and groups; and room for the pattern entries of one JacPattern.
constexpr int kRows = 6705;
constexpr int kNonzeros = 52838;
constexpr int kGroups = 403;
constexpr std::size_t kPatternRoom = 60000;

}  // namespace

// ---------------------------------------------------------------------------
// Every registration, in order, against the equations as written.

TEST(StravaneEquations, EveryRegistrationIsTheEquationAsWritten) {
  Stravane s;
  const auto& state = s.model().HostState();
  const int g = s.session.groupBase(), base = s.session.counterBase();
  const auto order = written::emissionOrder();
  const auto entries = written::entries();
  std::map<int, int> loopFirst;
  for (const auto& l : written::loops()) loopFirst[l.group] = l.first;
  const auto rows = rowsByName(state, base);

  ASSERT_EQ(state.expressions.size(), order.size());
  std::map<std::string, int> seen;
  for (std::size_t r = 0; r < order.size(); ++r) {
    const auto& record = state.expressions[r];
    ASSERT_EQ(record.name, order[r]) << "registration " << r;
    const auto& entry = entries.at(record.name);
    const int occurrence = seen[record.name]++;
    const bool inLoop = loopFirst.count(entry.group) != 0;
    const testing_support::Subscripts at(inLoop ? loopFirst[entry.group] + occurrence : 0, 0, {{"BENLUMPINDEX", 5}});
    EXPECT_EQ(treeText(record), writtenTree(entry.text, at)) << record.name << " at i = " << at.i;
    if (record.condition) {
      EXPECT_EQ(record.depth, entry.depth) << record.name;
      EXPECT_EQ(record.firstEquation - base, rows.at(entry.first).at(static_cast<std::size_t>(occurrence)))
          << record.name << " at i = " << at.i;
      EXPECT_EQ(record.equationIndex - base, rows.at(entry.last).at(static_cast<std::size_t>(occurrence)))
          << record.name << " at i = " << at.i;
    } else {
      EXPECT_EQ(record.group, g + entry.group) << record.name;
    }
  }
}

// The equations of an else-branch take the rows of the then-branch, pass by pass.
TEST(StravaneEquations, ElseBranchesShareTheRowsOfTheirThenBranches) {
  Stravane s;
  const auto rows = rowsByName(s.model().HostState(), s.session.counterBase());
  const std::pair<int, int> shared[] = {{15, 10}, {16, 11}, {17, 12}, {18, 13}, {19, 14}, {21, 20}, {23, 22},
                                        {27, 26}, {31, 30}, {32, 30}, {33, 30}, {34, 30}, {35, 30}, {47, 46},
                                        {48, 46}, {51, 50}, {52, 50}, {53, 50}, {56, 55}, {57, 55}, {58, 55},
                                        {61, 60}, {62, 60}, {63, 60}, {66, 65}, {67, 65}, {96, 92}, {113, 93},
                                        {115, 95}, {162, 161}, {201, 200}, {202, 200}, {205, 204}, {206, 204},
                                        {207, 204}, {210, 209}, {211, 209}, {212, 209}, {215, 214}, {216, 214},
                                        {217, 214}, {220, 219}, {221, 219}, {243, 235}, {258, 242}, {274, 242},
                                        {378, 377}, {379, 377}, {402, 401}, {403, 401}, {559, 558},
                                        {560, 558}, {563, 562}, {564, 562}, {567, 566}, {568, 566},
                                        {571, 570}, {572, 570}};
  for (const auto& [other, first] : shared)
    EXPECT_EQ(rows.at(written::eqn(other)), rows.at(written::eqn(first))) << other << " and " << first;
  // The rows of one call run without gaps from the base.
  std::set<int> all;
  for (const auto& [name, list] : rows) all.insert(list.begin(), list.end());
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(*all.begin(), 0);
  EXPECT_EQ(*all.rbegin(), kRows - 1);
}

// Trees written out token by token, for the shapes that matter most and
// those kept as written for a reason that later statements and counts
// depend on.
TEST(StravaneEquations, TreesTokenByToken) {
  Stravane s;
  const auto& state = s.model().HostState();
  // Lumps 12 to 35 in pairs nested to the right: each pair opens one more addition around the rest.
  std::string lumps = "#19 #19 KINETIC_LUMPS(12) KINETIC_LUMPS(13)";
  std::string tail = "#19 KINETIC_LUMPS(34) KINETIC_LUMPS(35)";
  for (int k = 32; k >= 14; k -= 2)
    tail = "#19 #19 KINETIC_LUMPS(" + std::to_string(k) + ") KINETIC_LUMPS(" + std::to_string(k + 1) + ") " + tail;
  lumps += " " + tail;
  const struct {
    const char* name;
    int registration;  // which pass
    std::string tree;
  } cases[] = {
      {"QX_Eqn26", 0,
       "#20 REC_LUMP #22 #22 #21 #22 H_SG_MEAS COKERFEEDSG #19 -1.0 COKERRECRATIO COKERRECRATIO "
       "PROD_YIELD_FRACTION"},
      {"QX_Eqn27", 0, "#19 -0.0001 REC_LUMP"},
      {"QX_Eqn28", 0, "#19 H_LUMP #20 REC_LUMP " + lumps},
      {"QX_Eqn24", 0, "#20 G_RUMP #21 #20 int:1 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4)"},
      {"QX_Eqn29", 0, "#20 X1 #19 int:1 #21 int:2 DELTA"},
      {"QX_Eqn37", 0, "#1 HN_LUMP_CUM(1)"},
      // Pass i = 5 of loop 3: seven occurrences, BASE_TEMP(4) twice.
      {"QX_Eqn47", 3,
       "#20 LN_LUMP_CUM(5) #19 LN_LUMP_CUM(4) #21 #22 #20 LN_CUT_PT BASE_TEMP(4) #20 BASE_TEMP(5) BASE_TEMP(4) "
       "DELUMPCURVE(5)"},
      {"QX_If12", 3, "#5 #12 BASE_TEMP(5) NAPHTHA_CUT_PT #9 BASE_TEMP(5) LN_CUT_PT"},
      {"QX_If18", 3, "#5 #9 BASE_TEMP(5) LCO_CUT_PT #12 BASE_TEMP(5) REC_CUT_PT"},
      {"QX_If7", 0, "#10 BASE_TEMP(1) #19 -20.0 LCO_CUT_PT"},
      {"QX_Eqn15", 51, "#20 BASE_DELUMP_CUM(53) #19 1e-06 BASE_DELUMP_CUM(52)"},
      {"QX_Eqn88", 0,
       "#20 LN_SG_MEAS #19 0.6971 #19 #19 LN_SG_C #21 LN_SG_DRMT_MULT #20 COKERFURNT BASEFURNT #19 #19 #21 "
       "LN_SG_DRMP_MULT #20 COKERFURNP BASEFURNP #21 LN_SG_CFR_MULT #20 COKERRECRATIO BASERECRATIO #19 #21 "
       "LN_SG_SG_MULT #20 COKERFEEDSG BASEFEEDSG #21 LN_SG_CCR_MULT #20 COKERFEEDCCR BASEFEEDCCR"},
      // PPI_X2 less itself: the factor is PPI_X3 from 290 to 540; the
      // occurrences stay, PPI_X2 twice (pass 12: point 12).
      {"QX_Eqn258", 11,
       "#20 DELUMPPPI(12) #21 #19 PPI_X3 #21 0.004 #21 #20 PPI_X2 PPI_X2 #19 -290.0 BASE_TEMP(12) "
       "BASE_PPI(12)"},
      // The integer 0, not a real.
      {"QX_If28", 0, "#9 REC_LUMP_CALC int:0"},
      // The volume split tests H's upper bound first (pass 4: point 5).
      {"QX_If37", 3, "#5 #12 BASE_TEMP(5) REC_CUT_PT #9 BASE_TEMP(5) LCO_CUT_PT"},
      // The walk's interpolation: nine occurrences; its last factor is not normalised.
      {"QX_Eqn378", 0,
       "#20 LN_TBP50_CUM(2) #19 BASE_TEMP(1) #21 #22 #20 BASE_TEMP(2) BASE_TEMP(1) #20 #22 LN_LUMP_VOLUME_CUM(2) "
       "LN_LUMP_VOLUME_CUM(53) #22 LN_LUMP_VOLUME_CUM(1) LN_LUMP_VOLUME_CUM(53) #20 0.5 LN_LUMP_VOLUME_CUM(1)"},
      {"QX_If56", 50, "#12 #22 LN_LUMP_VOLUME_CUM(52) LN_LUMP_VOLUME_CUM(53) 0.1"},
      // Nitrogen has no fifth factor: its band above the recycle cut point names N_X4.
      {"QX_Eqn113", 52, "#20 DELUMPBN(53) #21 BASE_BN(53) N_X4"},
      // At point 1 the REC inverse-gravity sum comes last; in the loop right after H's.
      {"QX_Eqn134", 0, "#20 REC_INVSG_CUM(1) #21 DELUMPINVSG(1) REC_LUMP_NONCUM(1)"},
      {"QX_Eqn148", 0, "#20 REC_INVSG_CUM(2) #19 REC_INVSG_CUM(1) #21 DELUMPINVSG(2) REC_LUMP_NONCUM(2)"},
      // Whole-valued intercepts are real terms.
      {"QX_Eqn225", 0,
       "#20 L_AROM_MEAS #19 39.0 #19 #19 L_AROM_C #21 L_AROM_DRMT_MULT #20 COKERFURNT BASEFURNT #19 #19 #21 "
       "L_AROM_DRMP_MULT #20 COKERFURNP BASEFURNP #21 L_AROM_CFR_MULT #20 COKERRECRATIO BASERECRATIO #19 #21 "
       "L_AROM_SG_MULT #20 COKERFEEDSG BASEFEEDSG #21 L_AROM_CCR_MULT #20 COKERFEEDCCR BASEFEEDCCR"},
      // Two separate constants 100.0 in the weight form.
      {"QX_Eqn276", 0,
       "#20 DELUMPAROMWT(1) #22 #21 100.0 #21 DELUMPAROM(1) BASE_AROM_SG(1) #21 100.0 DELUMPSG(1)"},
      // L's prediction names its computed total, LN's its running mass.
      {"QX_Eqn155", 0, "#20 L_SULFUR_PRED #22 L_SULFUR_CUM(53) L_LUMP_CALC"},
      {"QX_Eqn177", 0, "#20 LN_SG_PRED #22 LN_LUMP_CUM(53) LN_INVSG_CUM(53)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(treeText(registration(state, c.name, c.registration)), writtenTree(c.tree)) << c.name;
}

// ---------------------------------------------------------------------------
// Structure per family and per loop pass.

TEST(StravaneEquations, FamiliesTheirNamesRowsOccurrencesAndNonzeros) {
  Stravane s;
  const auto& state = s.model().HostState();
  const int g = s.session.groupBase();
  const struct {
    const char* family;
    int firstGroup, lastGroup, firstEqn, lastEqn, firstIf, lastIf;  // 0, 0: no conditions
    int staticRows, rowsPerCall, occurrences, nonzerosPerCall;
  } families[] = {
      {"base-case cumulative curves", 1, 9, 1, 23, 1, 3, 16, 424, 80, 2885},
      {"product lumps and delumping curve", 10, 15, 24, 35, 4, 9, 6, 58, 79, 1743},
      {"mass split into product cuts", 16, 36, 36, 78, 10, 22, 30, 540, 137, 5033},
      {"measured sulfur, nitrogen and gravity", 37, 49, 79, 91, 0, 0, 13, 13, 247, 247},
      {"sulfur, nitrogen, gravity and carbon residue curves", 50, 69, 92, 152, 23, 27, 41, 1219, 236, 9628},
      {"their predictions", 70, 100, 153, 184, 28, 28, 31, 31, 99, 99},
      {"volume curve and split", 101, 115, 185, 222, 29, 41, 25, 689, 126, 5484},
      {"measured aromatics, naphthenes and olefins", 116, 127, 223, 234, 0, 0, 12, 12, 204, 204},
      {"composition and quality curves", 128, 128, 235, 279, 42, 45, 13, 689, 212, 11236},
      {"cut cumulatives and boiling points", 129, 182, 280, 403, 46, 63, 106, 2809, 443, 15386},
      {"composition and quality-index predictions", 183, 250, 404, 471, 0, 0, 68, 68, 204, 204},
      {"distillation points, API, KW, CHRATIO, VISC38, MW", 251, 288, 472, 509, 0, 0, 38, 38, 173, 173},
      {"flash point, pour point, cetane index, octane numbers", 289, 336, 510, 557, 0, 0, 48, 48, 292, 292},
      {"carbon residue and benzene", 337, 352, 558, 581, 64, 71, 16, 16, 64, 64},
      {"light ends, C5 split and shares", 353, 403, 582, 632, 0, 0, 51, 51, 160, 160},
  };
  const auto statements = groupsOf(state, g);
  for (const auto& f : families) {
    std::set<int> equations, conditions;
    std::set<std::string> counted;
    int occurrences = 0, staticRows = 0, rows = 0;
    long long nonzeros = 0;
    for (std::size_t r = 0; r < state.expressions.size(); ++r) {
      if (statements[r] < f.firstGroup || statements[r] > f.lastGroup) continue;
      const auto& record = state.expressions[r];
      (record.condition ? conditions : equations).insert(numberOf(record.name));
      if (!record.condition && counted.insert(record.name).second) occurrences += variablesIn(record);
    }
    for (int group = f.firstGroup; group <= f.lastGroup; ++group) {
      const auto& info = state.groups.at(g + group);
      const auto& first = *std::find_if(state.expressions.begin(), state.expressions.end(),
                                        [&](const auto& r) { return !r.condition && r.group == g + group; });
      const auto passes = std::count_if(state.expressions.begin(), state.expressions.end(),
                                        [&](const auto& r) { return r.name == first.name; });
      rows += static_cast<int>(info.rows.size());
      staticRows += static_cast<int>(info.rows.size() / static_cast<std::size_t>(passes));
      nonzeros += info.nonzeros;
    }
    EXPECT_EQ(*equations.begin(), f.firstEqn) << f.family;
    EXPECT_EQ(*equations.rbegin(), f.lastEqn) << f.family;
    EXPECT_EQ(static_cast<int>(equations.size()), f.lastEqn - f.firstEqn + 1) << f.family;
    if (f.firstIf == 0) {
      EXPECT_TRUE(conditions.empty()) << f.family;
    } else {
      ASSERT_FALSE(conditions.empty()) << f.family;
      EXPECT_EQ(*conditions.begin(), f.firstIf) << f.family;
      EXPECT_EQ(*conditions.rbegin(), f.lastIf) << f.family;
      EXPECT_EQ(static_cast<int>(conditions.size()), f.lastIf - f.firstIf + 1) << f.family;
    }
    EXPECT_EQ(staticRows, f.staticRows) << f.family;
    EXPECT_EQ(rows, f.rowsPerCall) << f.family;
    EXPECT_EQ(occurrences, f.occurrences) << f.family;
    EXPECT_EQ(nonzeros, f.nonzerosPerCall) << f.family;
  }
  // The whole: rows, nonzeros, and the pattern entries of the trees.
  EXPECT_EQ(s.model().localEqnCount, kRows);
  EXPECT_EQ(s.model().localNzCount, kNonzeros);
  EXPECT_EQ(state.nonzeros.size(), static_cast<std::size_t>(kNonzeros));
  EXPECT_EQ(state.patternEntries, kNonzeros);
  EXPECT_EQ(s.session.structureResult(), kRows);
  EXPECT_EQ(s.session.patternResult(), kRows);
  EXPECT_EQ(state.minGroup, g + 1);
  EXPECT_EQ(state.maxGroup, g + kGroups);
}

TEST(StravaneEquations, LoopPassesTheirEquationsRowsBranchEndsAndConditions) {
  Stravane s(false);
  Trace trace;
  s.setUpEquations();
  const auto& state = s.model().HostState();
  const int g = s.model().groupBase;
  const struct {
    int group, passes, equations, rows, branchEnds, conditions, nonzeros;
  } loops[] = {{9, 52, 15, 8, 6, 3, 55},      {15, 53, 6, 1, 10, 5, 32},   {26, 52, 23, 10, 26, 13, 96},
               {50, 53, 25, 5, 10, 5, 110},   {69, 52, 18, 18, 0, 0, 72},   {103, 52, 2, 2, 0, 0, 6},
               {104, 53, 1, 1, 0, 0, 3},      {115, 52, 23, 10, 26, 13, 96}, {128, 53, 45, 13, 8, 4, 212},
               {182, 52, 71, 53, 36, 18, 293}};
  const auto statements = groupsOf(state, g);
  for (const auto& l : loops) {
    int equations = 0, conditions = 0;
    for (std::size_t r = 0; r < state.expressions.size(); ++r)
      if (statements[r] == l.group) ++(state.expressions[r].condition ? conditions : equations);
    const auto branchEnds = std::count_if(state.marks.begin(), state.marks.end(),
                                          [&](const auto& m) { return m.group == g + l.group; });
    const auto& info = state.groups.at(g + l.group);
    EXPECT_EQ(equations, l.equations * l.passes) << "statement " << l.group;
    EXPECT_EQ(static_cast<int>(info.rows.size()), l.rows * l.passes) << "statement " << l.group;
    EXPECT_EQ(branchEnds, l.branchEnds * l.passes) << "statement " << l.group;
    EXPECT_EQ(conditions, l.conditions * l.passes) << "statement " << l.group;
    EXPECT_EQ(info.nonzeros, static_cast<long long>(l.nonzeros) * l.passes) << "statement " << l.group;
  }
  // Each loop builds its set value and iterator from its own range, whatever
  // the arrays' sets hold, and releases both: in SetUpEquations, then in JacPattern.
  const auto lines = trace.take();
  const std::string from1 = "IntSetValue \"1\":53\"\"", from2 = "IntSetValue \"2\":53\"\"";
  const std::vector<std::string> walk = {from2, from1, from2, from1, from2, from2, from1, from2, from1, from2};
  std::vector<std::string> both(walk);
  both.insert(both.end(), walk.begin(), walk.end());
  EXPECT_EQ(withPrefix(lines, "IntSetValue "), both);
  EXPECT_EQ(withPrefix(lines, "~IntSetValue").size(), 20u);
  EXPECT_EQ(withPrefix(lines, "IntegerSetIter ").size(), 20u);
  EXPECT_EQ(withPrefix(lines, "~IntegerSetIter").size(), 20u);
}

// ---------------------------------------------------------------------------
// Protocol.

TEST(StravaneEquations, TwoCallsGiveTheSameStream) {
  Stravane s;
  std::vector<long long> pattern(kPatternRoom);
  auto call = [&] {
    Trace trace;
    long long* p = pattern.data();
    long long* q = pattern.data();
    s.host().JacPattern(p, q, nullptr);
    return trace.take();
  };
  const auto first = call();
  const auto second = call();
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  EXPECT_EQ(s.model().HostState().expressions.size(), written::emissionOrder().size()) << "one set of trees";
  // SetUpEquations again: the same calls, in the groups after the last one handed out.
  auto structure = [&] {
    Trace trace;
    s.host().SetUpEquations();
    return trace.take();
  };
  const auto a = structure();
  const int groupBase = s.model().groupBase;
  const auto b = structure();
  EXPECT_EQ(s.model().groupBase, groupBase + kGroups);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].rfind("SetGroupLimits ", 0) == 0)
      EXPECT_EQ(std::stoi(b[k].substr(15)), std::stoi(a[k].substr(15)) + kGroups) << k;
    else
      EXPECT_EQ(a[k], b[k]) << k;
  }
}

TEST(StravaneEquations, LocalNzCountCountsOnlyTheModelsOwnEntries) {
  Stravane s;
  auto& state = s.model().HostState();
  for (long long appended : {0LL, 5LL, 64LL}) {
    state.baseJacPatternEntries = appended;
    std::vector<long long> pattern(kPatternRoom, -1);
    long long* p = pattern.data();
    long long* q = pattern.data();
    s.host().JacPattern(p, q, nullptr);
    EXPECT_EQ(p - pattern.data(), appended + kNonzeros) << appended;
    EXPECT_EQ(s.model().localNzCount, kNonzeros) << appended;
  }
}

// ---------------------------------------------------------------------------
// Values through the host's evaluator.

TEST(StravaneValues, MeasuredSulfurNitrogenAndGravityAtTheDefaults) {
  Stravane s;
  const auto e = evaluate(s);
  const struct {
    const char* equation;
    const char* variable;
    double value;
  } cases[] = {
      {"QX_Eqn79", "LN_SULFUR_MEAS", 0.5810046705}, {"QX_Eqn80", "HN_SULFUR_MEAS", 1.1989951835},
      {"QX_Eqn81", "L_SULFUR_MEAS", 1.898995338},   {"QX_Eqn82", "H_SULFUR_MEAS", 2.5019942995},
      {"QX_Eqn84", "LN_NIT_MEAS", 1.0},             {"QX_Eqn85", "HN_NIT_MEAS", 2.0},
      {"QX_Eqn86", "L_NIT_MEAS", 10.999984},        {"QX_Eqn87", "H_NIT_MEAS", 25.0},
      {"QX_Eqn88", "LN_SG_MEAS", 0.6971},           {"QX_Eqn89", "HN_SG_MEAS", 0.7861},
      {"QX_Eqn90", "L_SG_MEAS", 0.8654},            {"QX_Eqn91", "H_SG_MEAS", 0.9465},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(rightSide(s, e, c.equation, 0, c.variable), c.value, 1e-12 * c.value) << c.variable;
  // REC sulfur follows H sulfur.
  s.variable("H_SULFUR_MEAS").SetCurrentValue(2.5019942995);
  EXPECT_NEAR(rightSide(s, evaluate(s), "QX_Eqn83", 0, "REC_SULFUR_MEAS"), 2.5019942995, 1e-15);
}

TEST(StravaneValues, RecycleLumpByTheRecycleRatio) {
  const struct {
    double ratio;
    const char* branch;
    double recycle;  // with H_SG_MEAS 0.9465 and the other defaults
  } cases[] = {
      {1.13, "QX_Eqn26", 0.9465 / 1.0501 * 0.13 / 1.13 / 0.8},
      {1.0001, "QX_Eqn27", 0.0001},  // the comparison is strict
      {1.0, "QX_Eqn27", 0.0001},
  };
  for (const auto& c : cases) {
    Stravane s;
    s.variable("COKERRECRATIO").SetCurrentValue(c.ratio);
    s.variable("H_SG_MEAS").SetCurrentValue(0.9465);
    const auto e = evaluate(s);
    EXPECT_EQ(active(e, "QX_Eqn26", 0), c.branch) << c.ratio;
    // Both branches determine REC_LUMP (QX_Eqn27 is -0.0001 + REC_LUMP = 0).
    EXPECT_NEAR(rightSide(s, e, "QX_Eqn26", 0, "REC_LUMP"), c.recycle, 1e-14) << c.ratio;
  }
}

TEST(StravaneValues, BaseSumsFallBackWhereAPointHasNoMass) {
  Stravane s;
  // Every branch holds at the defaults.
  auto e = evaluate(s);
  for (int pass = 0; pass < 52; ++pass) {
    EXPECT_EQ(active(e, "QX_Eqn10", pass), "QX_Eqn10") << pass;
    EXPECT_EQ(active(e, "QX_Eqn20", pass), "QX_Eqn20") << pass;
    EXPECT_EQ(active(e, "QX_Eqn22", pass), "QX_Eqn22") << pass;
  }
  // No mass at point 7 (pass 5): all three fall back.
  s.variable("BASE_DELUMP(7)").SetCurrentValue(0.0);
  e = evaluate(s);
  for (const auto& [then, fallBack] : std::vector<std::pair<std::string, std::string>>{
           {"QX_Eqn10", "QX_Eqn15"}, {"QX_Eqn11", "QX_Eqn16"}, {"QX_Eqn20", "QX_Eqn21"}, {"QX_Eqn22", "QX_Eqn23"}}) {
    EXPECT_EQ(active(e, then, 5), fallBack);
    EXPECT_EQ(active(e, then, 4), then);
  }
  EXPECT_NEAR(rightSide(s, e, "QX_Eqn10", 5, "BASE_DELUMP_CUM(7)"), s.variable("BASE_DELUMP_CUM(6)").fv() + 1e-06,
              1e-15);
  EXPECT_NEAR(rightSide(s, e, "QX_Eqn20", 5, "BASE_SULFUR_CUM(7)"),
              s.variable("BASE_SULFUR_CUM(6)").fv() + 1e-06 * s.variable("BASE_SULFUR(7)").fv(), 1e-15);
  // No sulfur at point 7 with its mass back: only the sulfur sum falls back.
  s.variable("BASE_DELUMP(7)").SetCurrentValue(0.01);
  s.variable("BASE_SULFUR(7)").SetCurrentValue(0.0);
  e = evaluate(s);
  EXPECT_EQ(active(e, "QX_Eqn10", 5), "QX_Eqn10");
  EXPECT_EQ(active(e, "QX_Eqn20", 5), "QX_Eqn21");
  EXPECT_EQ(active(e, "QX_Eqn22", 5), "QX_Eqn22");
}

// The bands of the delumping curve and the split of the grid points among
// the cuts, at the default grid and cut points.
TEST(StravaneValues, BandsAndCutsOfTheGridPoints) {
  Stravane s;
  auto e = evaluate(s);
  const struct {
    int first, last;
    const char* band;
  } bands[] = {{1, 14, "QX_Eqn30"},  {15, 15, "QX_Eqn31"}, {16, 30, "QX_Eqn32"},
               {31, 31, "QX_Eqn33"}, {32, 40, "QX_Eqn34"}, {41, 53, "QX_Eqn35"}};
  for (const auto& b : bands)
    for (int point = b.first; point <= b.last; ++point) EXPECT_EQ(active(e, "QX_Eqn30", point - 1), b.band) << point;

  // A cut's share of point i: its running sum's increment over the point's mass.
  const struct {
    int point;
    const char* cut;
    const char* row;  // the cut's conditional row
    const char* branch;
    double share;
  } shares[] = {
      {8, "LN", "QX_Eqn46", "QX_Eqn46", 1.0},         {9, "LN", "QX_Eqn46", "QX_Eqn48", 0.0},
      {9, "HN", "QX_Eqn50", "QX_Eqn51", 1.0},         {8, "HN", "QX_Eqn50", "QX_Eqn53", 0.0},
      {15, "HN", "QX_Eqn50", "QX_Eqn52", 2.0 / 3.0},  {15, "L", "QX_Eqn55", "QX_Eqn55", 1.0 / 3.0},
      {32, "L", "QX_Eqn55", "QX_Eqn57", 1.0 / 3.0},   {32, "H", "QX_Eqn60", "QX_Eqn60", 2.0 / 3.0},
      {41, "H", "QX_Eqn60", "QX_Eqn62", 7.0 / 9.0},   {41, "REC", "QX_Eqn65", "QX_Eqn65", 2.0 / 9.0},
      {42, "REC", "QX_Eqn65", "QX_Eqn66", 1.0},       {40, "REC", "QX_Eqn65", "QX_Eqn67", 0.0},
      {20, "L", "QX_Eqn55", "QX_Eqn56", 1.0},         {2, "H", "QX_Eqn60", "QX_Eqn63", 0.0},
  };
  for (const auto& c : shares) {
    const std::string point = "(" + std::to_string(c.point) + ")", before = "(" + std::to_string(c.point - 1) + ")";
    s.variable("DELUMPCURVE" + point).SetCurrentValue(0.9);
    e = evaluate(s);
    EXPECT_EQ(active(e, c.row, c.point - 2), c.branch) << c.cut << point;
    const double increment = rightSide(s, e, c.row, c.point - 2, std::string(c.cut) + "_LUMP_CUM" + point) -
                             s.variable(std::string(c.cut) + "_LUMP_CUM" + before).fv();
    EXPECT_NEAR(increment, c.share * 0.9, 1e-12) << c.cut << point;
  }
}

// ---------------------------------------------------------------------------
// An exception raised by a host call inside a loop passes out of the
// operation; the loop's set value and iterator are released, nothing leaks,
// what was registered before stays, localNzCount keeps its value.

namespace {

bool registrationCall(const std::string& line) {
  static const char* kCalls[] = {"SetGroupLimits ", "AddNonZero ", "AddEquation ", "AddOp ",
                                 "AddTerm ",        "AddCondExpress ", "EndCondExpress "};
  if (line == "AddConditional") return true;
  for (const char* call : kCalls)
    if (line.rfind(call, 0) == 0) return true;
  return false;
}

// The number of registration calls before the iterator of the k-th loop is built.
long long callsBeforeLoop(const std::vector<std::string>& lines, int loop) {
  long long calls = 0;
  int loops = 0;
  for (const auto& line : lines) {
    if (line.rfind("IntegerSetIter ", 0) == 0 && ++loops == loop) break;
    if (registrationCall(line)) ++calls;
  }
  return calls;
}

}  // namespace

TEST(StravaneEquations, AnExceptionInsideALoopReleasesTheLoopAndPassesOut) {
  const struct {
    const char* operation;
    int loop;        // 1 to 3
    long long into;  // registration calls into the loop
  } cases[] = {{"SetUpEquations", 1, 0},  {"SetUpEquations", 3, 500}, {"JacPattern", 1, 3},
               {"JacPattern", 2, 100}, {"JacPattern", 3, 4000}};
  for (const auto& c : cases) {
    Stravane s;
    const bool structure = std::string(c.operation) == "SetUpEquations";
    std::vector<long long> pattern(kPatternRoom);
    auto run = [&] {
      long long* p = pattern.data();
      long long* q = pattern.data();
      return structure ? s.host().SetUpEquations() : s.host().JacPattern(p, q, nullptr);
    };
    std::vector<std::string> clean;
    {
      Trace trace;
      run();
      clean = trace.take();
    }
    const long long at = callsBeforeLoop(clean, c.loop) + c.into;
    s.model().localNzCount = 4242;
    const auto records = s.model().HostState().expressions.size();
    AllocationScope allocations;
    Trace trace;
    zelvox::failRegistrationAfter(at);
    EXPECT_THROW(run(), zelvox::RegistrationFailure) << c.operation << " loop " << c.loop;
    zelvox::failRegistrationAfter(-1);
    const auto lines = trace.take();
    EXPECT_EQ(allocations.liveBlocks(), 0) << c.operation;
    // The failure came inside the loop: its iterator was built and then released.
    EXPECT_EQ(static_cast<int>(withPrefix(lines, "IntegerSetIter ").size()), c.loop) << c.operation;
    EXPECT_EQ(withPrefix(lines, "~IntegerSetIter").size(), withPrefix(lines, "IntegerSetIter ").size()) << c.operation;
    EXPECT_EQ(withPrefix(lines, "~IntSetValue").size(), withPrefix(lines, "IntSetValue ").size()) << c.operation;
    EXPECT_EQ(lines.back(), "~IntegerSetIter") << c.operation;
    if (!structure) {
      EXPECT_EQ(s.model().localNzCount, 4242) << "kept";
      EXPECT_GT(s.model().HostState().expressions.size(), 0u) << "what was registered before stays";
      EXPECT_LT(s.model().HostState().expressions.size(), records);
    } else {
      EXPECT_EQ(s.model().localEqnCount, 0);
    }
  }
}
