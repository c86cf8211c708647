// Morlith's Twu molecular weight (group 58): one loop over the 53
// pseudo-components with a loop over the steps 2 to 20 inside it, on
// two-index variables; the choice of the running sum's first row; structure,
// trees, the solved case worked forward here, the branch boundaries, the
// derivative rules it meets and central differences in every branch region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "morlith_session.h"
#include "test_support.h"
#include "trees.h"

using morlith_families::MorlithGroups;
using testing_support::AllocationScope;
using testing_support::Trace;
using testing_support::treeText;
using testing_support::writtenTree;
using testing_support::withPrefix;

namespace {

constexpr int kGroup = 58;
constexpr int kRowsPerPass = 135;

std::string eqn(int k) { return "QX_Eqn" + std::to_string(k); }
std::string at(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }
std::string at(const char* name, int i, int j) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}

// The first row of pass i, from the model's first row.
int passStart(MorlithGroups& m, int i) { return m.row(m.registration("QX_Eqn124", i - 1)); }

// Registrations of each equation per call: both branches of every condition
// and every step.
int registrationsOf(int k) {
  if (k >= 145 && k <= 152) return 53 * 19;
  if (k == 155) return 1;
  if (k == 156) return 52;
  return 53;
}

// ---------------------------------------------------------------------------
// One pseudo-component worked forward from its boiling point and gravity,
// the equations solved for the variable each one determines.
struct Pass {
  double tbr, xt, ftb, tbr2, mw0, sqtbr, spgr, tbtc, alpha, sgpar, delg, funm;
  double mw01[21], mw02[21], term1[21], fun[21], dfun[21], mw[21];
  double delumpmw, overmw, meanmw;
};

Pass forward(double baseTemp, double sg, double curve, double previousSum, bool first) {
  Pass p{};
  p.tbr = 459.67 + baseTemp;
  p.xt = 1.0 - 0.0005 * std::fabs(-2400.0 + 2.0 * p.tbr);
  p.ftb = 0.361925 * (p.xt * p.xt * p.xt) - 0.155926 * (p.xt * p.xt) - 0.153607 * std::pow(p.xt, 6.0);
  p.tbr2 = p.tbr * (1.0 + 0.5 * (p.ftb + std::fabs(p.ftb)));
  p.mw0 = p.tbr2 > 2000.0 ? 4.698970004 : std::log(p.tbr2 / (10.44 - 0.0052 * p.tbr2));
  p.sqtbr = std::sqrt(p.tbr2);
  p.spgr = std::min(1.0020161567089139 * sg, 1.394);
  const double t2 = p.tbr2;
  p.tbtc = 0.533272 + 0.000191017 * t2 + 7.79681e-08 * t2 * t2 - 2.84376e-11 * t2 * t2 * t2 +
           95.9468 * std::pow(100.0 / t2, 13.0);
  p.alpha = std::max(1.0 - p.tbtc, 0.0001);
  p.sgpar = 0.843593 - 0.128624 * p.alpha - (3.36159 + 13749.5 * std::pow(p.alpha, 9.0)) * std::pow(p.alpha, 3.0);
  p.delg = std::exp(5.0 * (p.sgpar - p.spgr)) - 1.0;
  const double f = p.delg * std::fabs(0.012342 - 0.328086 / p.sqtbr) + p.delg * (-0.0175691 + 0.193168 / p.sqtbr);
  const double q = (1.0 + 2.0 * f) / (1.0 - 2.0 * f);
  p.funm = q * q;
  for (int k = 1; k <= 20; ++k) {
    const double t = k == 1 ? p.mw0 : p.mw[k - 1];
    p.mw01[k] = t;
    p.mw02[k] = t * t;
    p.term1[k] = std::exp(5.71419 + 2.71579 * t - 0.28659 * p.mw02[k] - 39.8544 / t - 0.122488 / p.mw02[k]);
    p.fun[k] = p.term1[k] - 24.7522 * t + 35.3155 * p.mw02[k] - p.tbr2;
    const bool keeps = std::fabs(p.fun[k]) < 0.0001 || (k > 1 && std::fabs(p.fun[k - 1]) < 0.0001);
    if (keeps) {
      p.dfun[k] = 0.0;
      p.mw[k] = t;
    } else {
      p.dfun[k] = -24.7522 + p.term1[k] * (2.71579 - 0.57318 * t + 39.8544 / p.mw02[k] + 0.061244 / p.mw02[k] / t) +
                  70.631 * t;
      p.mw[k] = t - p.fun[k] / p.dfun[k];
    }
  }
  p.delumpmw = std::exp(p.funm * p.mw[20]);
  p.overmw = curve / p.delumpmw;
  p.meanmw = first ? p.overmw : previousSum + p.overmw;
  return p;
}

// Puts a worked pass into the model's variables.
void assign(MorlithGroups& m, int i, const Pass& p) {
  const std::pair<const char*, double> scalars[] = {
      {"MW_TWU_TBR", p.tbr},     {"MW_TWU_XT", p.xt},       {"MW_TWU_FTB", p.ftb},     {"MW_TWU_TBR2", p.tbr2},
      {"MW_TWU_MW0", p.mw0},     {"MW_TWU_SQTBR", p.sqtbr}, {"MW_TWU_SPGR", p.spgr},   {"MW_TWU_TBTC", p.tbtc},
      {"MW_TWU_ALPHA", p.alpha}, {"MW_TWU_SGPAR", p.sgpar}, {"MW_TWU_DELG", p.delg},   {"MW_TWU_FUNM", p.funm},
      {"DELUMPMW", p.delumpmw},  {"DELUMPOVERMW", p.overmw}, {"MEANMW_CUM", p.meanmw},
  };
  for (const auto& [name, value] : scalars) m.set(at(name, i), value);
  for (int k = 1; k <= 20; ++k) {
    m.set(at("MW_TWU_MW01", i, k), p.mw01[k]);
    m.set(at("MW_TWU_MW02", i, k), p.mw02[k]);
    m.set(at("MW_TWU_TERM1", i, k), p.term1[k]);
    m.set(at("MW_TWU_FUN", i, k), p.fun[k]);
    m.set(at("MW_TWU_DFUN", i, k), p.dfun[k]);
    m.set(at("MW_TWU_MW", i, k), p.mw[k]);
  }
}

// Agreement to about 1e-12 of the larger of the value and its scale (a
// difference of large terms carries their rounding).
void expectNear(double actual, double expected, double scale, const std::string& what) {
  EXPECT_LE(std::fabs(actual - expected), 1e-12 * std::max(std::fabs(expected), scale))
      << what << ": " << actual << " against " << expected;
}

}  // namespace

// ---------------------------------------------------------------------------
// Structure.

TEST(MorlithTwu, RowsNonzerosBranchEndsAndRegistrations) {
  MorlithGroups m;
  const auto& state = m.state();
  EXPECT_EQ(state.groups.at(m.group(kGroup)).rows.size(), 7155u);
  long long nonzeros = 0, marks = 0, registrations = 0;
  for (int g : state.nonzeroGroups) nonzeros += g == m.group(kGroup);
  for (const auto& mark : state.marks) marks += mark.group == m.group(kGroup);
  for (const auto& r : state.expressions) registrations += !r.condition && r.group == m.group(kGroup);
  EXPECT_EQ(nonzeros, 33813);
  EXPECT_EQ(marks, 2226);
  EXPECT_EQ(registrations, 9328);
  for (int k = 124; k <= 156; ++k) EXPECT_EQ(m.registrations(eqn(k)), registrationsOf(k)) << k;
  EXPECT_EQ(m.registrations("QX_If24"), 53);
  EXPECT_EQ(m.registrations("QX_If25"), 53);
  EXPECT_EQ(m.registrations("QX_If26"), 1007);
  // The family follows the property curves; a pass's pattern entries: 637 in
  // the first (its running sum has one term less), 638 in the others.
  EXPECT_EQ(passStart(m, 1) - m.row(m.registration("QX_Eqn88")), 424);
  for (int i = 1; i < 53; ++i) {
    const long long entries =
        m.registration("QX_Eqn124", i).patternOffset - m.registration("QX_Eqn124", i - 1).patternOffset;
    EXPECT_EQ(entries, i == 1 ? 637 : 638) << i;
  }
}

// Rows of a pass: 0-3 the boiling point, 4 the start, 5-15, 16-17 step 1,
// step j at 6j+6 to 6j+11, then 132-134.
TEST(MorlithTwu, RowsOfEachPass) {
  MorlithGroups m;
  for (int i = 1; i <= 53; ++i) {
    const int start = passStart(m, i);
    EXPECT_EQ(start, passStart(m, 1) + kRowsPerPass * (i - 1));
    const std::pair<int, int> outer[] = {{124, 0},  {125, 1},  {126, 2},  {127, 3},  {128, 4},  {129, 4},
                                         {130, 5},  {131, 6},  {132, 7},  {133, 8},  {134, 9},  {135, 10},
                                         {136, 11}, {137, 12}, {138, 13}, {139, 14}, {140, 15}, {141, 16},
                                         {142, 17}, {143, 16}, {144, 17}, {153, 132}, {154, 133}};
    for (const auto& [k, row] : outer) EXPECT_EQ(m.row(m.registration(eqn(k), i - 1)) - start, row) << k << " i " << i;
    const auto& last = i == 1 ? m.registration("QX_Eqn155") : m.registration("QX_Eqn156", i - 2);
    EXPECT_EQ(m.row(last) - start, 134) << i;
    for (int j = 2; j <= 20; ++j) {
      const int n = 19 * (i - 1) + (j - 2);
      const std::pair<int, int> step[] = {{145, 6}, {146, 7},  {147, 8},  {148, 9},
                                          {149, 10}, {150, 11}, {151, 10}, {152, 11}};
      for (const auto& [k, offset] : step)
        EXPECT_EQ(m.row(m.registration(eqn(k), n)) - start, 6 * j + offset) << k << " i " << i << " j " << j;
      const auto& c = m.registration("QX_If26", n);
      EXPECT_EQ(c.firstEquation - m.session.counterBase() - start, 6 * j + 10);
      EXPECT_EQ(c.equationIndex - m.session.counterBase() - start, 6 * j + 11);
      EXPECT_EQ(c.depth, 1);
    }
  }
}

// Node totals of the family's trees in one call. The equation trees hold
// 33,813 variables: the residual of QX_Eqn142 names MW_TWU_MW0(i) besides
// MW_TWU_MW(i,1), in each of the 53 passes.
TEST(MorlithTwu, NodesOfTheTrees) {
  MorlithGroups m;
  const std::set<std::string> conditions = {"QX_If24", "QX_If25", "QX_If26"};
  long long ops[2] = {0, 0}, reals[2] = {0, 0}, variables[2] = {0, 0}, integers = 0;
  for (const auto& r : m.state().expressions) {
    if (r.condition ? conditions.count(r.name) == 0 : r.group != m.group(kGroup)) continue;
    const int kind = r.condition ? 1 : 0;
    for (const auto& t : r.tokens) {
      ops[kind] += t.kind == zelvox::TreeToken::Op;
      reals[kind] += t.kind == zelvox::TreeToken::Real;
      variables[kind] += t.kind == zelvox::TreeToken::Variable;
      integers += t.kind == zelvox::TreeToken::Integer;
    }
  }
  EXPECT_EQ(ops[0], 43247);
  EXPECT_EQ(reals[0], 16165);
  EXPECT_EQ(variables[0], 33813);
  EXPECT_EQ(ops[1], 5194);
  EXPECT_EQ(reals[1], 2120);
  EXPECT_EQ(variables[1], 2120);
  EXPECT_EQ(integers, 0);
}

// The choice of the running sum's first row is made on the loop value: no
// condition, no branch end and no counter reset between QX_Eqn154 and it, in
// the structure walk or the tree walk.
TEST(MorlithTwu, TheFirstPassChoiceEmitsNothingOfItsOwn) {
  MorlithGroups m(false);
  Trace trace;
  m.setUpEquations();
  const auto lines = trace.take();
  int choices = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("AddEquation QX_Eqn154 ", 0) != 0) continue;
    std::size_t n = k + 1;
    while (n < lines.size() && lines[n].rfind("AddEquation ", 0) != 0) {
      EXPECT_EQ(lines[n].find("Cond"), std::string::npos) << lines[n];
      ++n;
    }
    ASSERT_LT(n, lines.size());
    EXPECT_TRUE(lines[n].rfind(choices == 0 ? "AddEquation QX_Eqn155 " : "AddEquation QX_Eqn156 ", 0) == 0)
        << lines[n];
    ++choices;
  }
  EXPECT_EQ(choices, 53);
  // In the structure walk every pass ends with the three rows after the
  // steps and no branch end among them: the pass's 42 branch ends come first.
  // A pass declares 176 equations: the last three follow the steps.
  std::vector<int> marksPerPass(54, 0);
  int equations = 0, pass = 0;
  bool inGroup = false;
  for (const auto& line : lines) {
    if (line.rfind("ModelType::JacPattern", 0) == 0) break;  // the structure walk is over
    if (line.rfind("SetGroupLimits ", 0) == 0) {
      inGroup = std::stoi(line.substr(15)) == m.group(kGroup);
      if (!inGroup) continue;
      if (equations % 176 == 0) ++pass;
      ++equations;
    } else if (inGroup && line == "AddConditional") {
      ++marksPerPass[static_cast<std::size_t>(pass)];
      if (equations % 176 > 173 || equations % 176 == 0) ADD_FAILURE() << "a branch end after the steps, pass " << pass;
    }
  }
  EXPECT_EQ(equations, 9328);
  for (int i = 1; i <= 53; ++i) EXPECT_EQ(marksPerPass[static_cast<std::size_t>(i)], 42) << i;
}

// Every walk builds the steps' set value and iterator anew in each of the 53
// passes and leaves none behind.
TEST(MorlithTwu, TheStepLoopIsBuiltInEveryPass) {
  MorlithGroups m(false);
  std::vector<double> buffer;
  const struct {
    const char* walk;
    int steps;  // step-loop iterators built
  } walks[] = {{"set-up and pattern", 106}, {"residuals", 53}, {"jacobian", 53}};
  for (const auto& w : walks) {
    const std::string walk = w.walk;
    if (walk != "set-up and pattern")
      buffer.assign(static_cast<std::size_t>(m.session.recorded().entries() + m.session.recorded().rows()), 0.0);
    AllocationScope allocations;
    Trace trace;
    if (walk == "set-up and pattern") m.setUpEquations();
    else if (walk == "residuals") m.host().Residuals(buffer.data(), m.group(kGroup), 0);
    else m.host().Jacobian(buffer.data(), m.group(kGroup), 0);
    const auto lines = trace.take();
    EXPECT_EQ(withPrefix(lines, "IntSetValue \"2\":20\"\"").size(), static_cast<std::size_t>(w.steps)) << walk;
    EXPECT_EQ(withPrefix(lines, "IntegerSetIter 2 20").size(), static_cast<std::size_t>(w.steps)) << walk;
    EXPECT_EQ(withPrefix(lines, "IntSetValue ").size(), withPrefix(lines, "~IntSetValue").size()) << walk;
    EXPECT_EQ(withPrefix(lines, "IntegerSetIter ").size(), withPrefix(lines, "~IntegerSetIter").size()) << walk;
    EXPECT_EQ(allocations.liveBlocks(), 0) << walk;
  }
  Trace trace;
  m.host().Jacobian(buffer.data(), m.group(kGroup), 0);
  EXPECT_EQ(withPrefix(trace.take(), "SetConditionalNZCount").size(), 53u * 42u);
}

// ---------------------------------------------------------------------------
// Trees.

TEST(MorlithTwu, Trees) {
  MorlithGroups m;
  const struct {
    const char* name;
    const char* tree;
  } outer[] = {
      {"QX_Eqn124", "#20 MW_TWU_TBR(i) #19 459.67 BASE_TEMP(i)"},
      {"QX_Eqn125", "#19 MW_TWU_XT(i) #19 -1 #21 0.0005 #39 #19 -2400 #21 2 MW_TWU_TBR(i)"},
      {"QX_Eqn126",
       "#19 MW_TWU_FTB(i) #20 #21 0.153607 #24 MW_TWU_XT(i) 6 #19 #21 -0.155926 #21 MW_TWU_XT(i) MW_TWU_XT(i) #21 0.361925 "
       "#21 #21 MW_TWU_XT(i) MW_TWU_XT(i) MW_TWU_XT(i)"},
      {"QX_Eqn127", "#20 MW_TWU_TBR2(i) #21 MW_TWU_TBR(i) #19 1 #21 0.5 #19 MW_TWU_FTB(i) #39 MW_TWU_FTB(i)"},
      {"QX_If24", "#9 MW_TWU_TBR2(i) 2000"},
      {"QX_Eqn128", "#19 -4.698970004 MW_TWU_MW0(i)"},
      {"QX_Eqn129", "#20 MW_TWU_MW0(i) #37 #22 MW_TWU_TBR2(i) #20 10.44 #21 0.0052 MW_TWU_TBR2(i)"},
      {"QX_Eqn131", "#20 MW_TWU_SPGR(i) #99 #21 1.0020161567089139 DELUMPSG(i) 1.394"},
      {"QX_Eqn132",
       "#20 MW_TWU_TBTC(i) #19 #20 #19 0.533272 #19 #21 0.000191017 MW_TWU_TBR2(i) #21 7.79681e-08 #21 MW_TWU_TBR2(i) "
       "MW_TWU_TBR2(i) #21 2.84376e-11 #21 #21 MW_TWU_TBR2(i) MW_TWU_TBR2(i) MW_TWU_TBR2(i) #21 95.9468 #24 #22 100 "
       "MW_TWU_TBR2(i) 13"},
      {"QX_Eqn133", "#20 MW_TWU_ALPHA(i) #98 #20 1 MW_TWU_TBTC(i) 0.0001"},
      {"QX_Eqn134",
       "#19 #19 #21 #19 3.36159 #21 13749.5 #24 MW_TWU_ALPHA(i) 9 #24 MW_TWU_ALPHA(i) 3 MW_TWU_SGPAR(i) #19 -0.843593 "
       "#21 0.128624 MW_TWU_ALPHA(i)"},
      {"QX_Eqn136",
       "#20 MW_TWU_FUNM(i) #40 #22 #19 1 #21 2 #19 #21 MW_TWU_DELG(i) #39 #20 0.012342 #22 0.328086 MW_TWU_SQTBR(i) #21 "
       "MW_TWU_DELG(i) #19 -0.0175691 #22 0.193168 MW_TWU_SQTBR(i) #20 1 #21 2 #19 #21 MW_TWU_DELG(i) #39 #20 0.012342 "
       "#22 0.328086 MW_TWU_SQTBR(i) #21 MW_TWU_DELG(i) #19 -0.0175691 #22 0.193168 MW_TWU_SQTBR(i)"},
      {"QX_Eqn137", "#20 MW_TWU_MW01(i,1) MW_TWU_MW0(i)"},
      {"QX_If25", "#10 #39 MW_TWU_FUN(i,1) 0.0001"},
      {"QX_Eqn141", "#1 MW_TWU_DFUN(i,1)"},
      {"QX_Eqn142", "#20 MW_TWU_MW(i,1) MW_TWU_MW0(i)"},
      {"QX_Eqn143",
       "#20 MW_TWU_DFUN(i,1) #19 -24.7522 #19 #21 MW_TWU_TERM1(i,1) #19 #19 #20 2.71579 #21 0.57318 MW_TWU_MW01(i,1) "
       "#22 39.8544 MW_TWU_MW02(i,1) #22 #22 0.061244 MW_TWU_MW02(i,1) MW_TWU_MW01(i,1) #21 70.631 MW_TWU_MW01(i,1)"},
      {"QX_Eqn144", "#19 MW_TWU_MW(i,1) #20 #22 MW_TWU_FUN(i,1) MW_TWU_DFUN(i,1) MW_TWU_MW01(i,1)"},
      {"QX_Eqn153", "#20 DELUMPMW(i) #36 #21 MW_TWU_FUNM(i) MW_TWU_MW(i,20)"},
      {"QX_Eqn154", "#20 DELUMPOVERMW(i) #22 DELUMPCURVE(i) DELUMPMW(i)"},
  };
  const struct {
    const char* name;
    const char* tree;
  } steps[] = {
      {"QX_Eqn145", "#20 MW_TWU_MW01(i,j) MW_TWU_MW(i,j-1)"},
      {"QX_Eqn146", "#20 MW_TWU_MW02(i,j) #21 MW_TWU_MW01(i,j) MW_TWU_MW01(i,j)"},
      {"QX_Eqn147",
       "#20 MW_TWU_TERM1(i,j) #36 #20 #20 #20 #19 5.71419 #21 2.71579 MW_TWU_MW01(i,j) #21 0.28659 MW_TWU_MW02(i,j) #22 "
       "39.8544 MW_TWU_MW01(i,j) #22 0.122488 MW_TWU_MW02(i,j)"},
      {"QX_Eqn148",
       "#19 MW_TWU_FUN(i,j) #20 MW_TWU_TBR2(i) #19 #20 MW_TWU_TERM1(i,j) #21 24.7522 MW_TWU_MW01(i,j) #21 35.3155 "
       "MW_TWU_MW02(i,j)"},
      {"QX_If26", "#6 #10 #39 MW_TWU_FUN(i,j) 0.0001 #10 #39 MW_TWU_FUN(i,j-1) 0.0001"},
      {"QX_Eqn149", "#1 MW_TWU_DFUN(i,j)"},
      {"QX_Eqn150", "#20 MW_TWU_MW(i,j) MW_TWU_MW(i,j-1)"},
      {"QX_Eqn151",
       "#20 MW_TWU_DFUN(i,j) #19 -24.7522 #19 #21 MW_TWU_TERM1(i,j) #19 #19 #20 2.71579 #21 0.57318 MW_TWU_MW01(i,j) "
       "#22 39.8544 MW_TWU_MW02(i,j) #22 #22 0.061244 MW_TWU_MW02(i,j) MW_TWU_MW01(i,j) #21 70.631 MW_TWU_MW01(i,j)"},
      {"QX_Eqn152", "#19 MW_TWU_MW(i,j) #20 #22 MW_TWU_FUN(i,j) MW_TWU_DFUN(i,j) MW_TWU_MW01(i,j)"},
  };
  for (int i : {1, 2, 53}) {
    for (const auto& e : outer)
      EXPECT_EQ(treeText(m.registration(e.name, i - 1)), writtenTree(e.tree, i)) << e.name << " i " << i;
    for (int j : {2, 3, 20})
      for (const auto& e : steps)
        EXPECT_EQ(treeText(m.registration(e.name, 19 * (i - 1) + j - 2)), writtenTree(e.tree, {i, j}))
            << e.name << " i " << i << " j " << j;
  }
  EXPECT_EQ(treeText(m.registration("QX_Eqn155")), writtenTree("#20 MEANMW_CUM(1) DELUMPOVERMW(1)", 1));
  for (int i : {2, 53})
    EXPECT_EQ(treeText(m.registration("QX_Eqn156", i - 2)),
              writtenTree("#20 MEANMW_CUM(i) #19 MEANMW_CUM(i-1) DELUMPOVERMW(i)", i));
}

// ---------------------------------------------------------------------------
// Values.

// The solved case: pseudo-component 1 (104 F, gravity 0.6623717238131563)
// and 53 (1592 F, above 2000 R, so the constant start), worked forward here:
// the figures of the case along the way, and every residual of the pass
// vanishes when the model holds them.
TEST(MorlithTwu, SolvedCase) {
  MorlithGroups m;
  EXPECT_EQ(m.value("BASE_TEMP(1)"), 104.0);
  EXPECT_EQ(m.value("BASE_TEMP(53)"), 1592.0);
  const Pass p1 = forward(104.0, 0.6623717238131563, m.value("DELUMPCURVE(1)"), 0.0, true);
  expectNear(p1.tbr2, 563.67, 0.0, "TBR2(1)");
  expectNear(p1.mw0, 4.318377859394473, 0.0, "MW0(1)");
  const double fun1[] = {5.513674232906965, 0.02016675428535564, -2.165797468478559e-06};
  for (int k = 1; k <= 3; ++k) expectNear(p1.fun[k], fun1[k - 1], p1.tbr2, "FUN(1," + std::to_string(k) + ")");
  EXPECT_NE(p1.dfun[2], 0.0);
  for (int k = 3; k <= 20; ++k) {
    expectNear(p1.mw[k], 4.301184761457557, 0.0, "MW(1," + std::to_string(k) + ")");
    EXPECT_EQ(p1.dfun[k], 0.0) << k;
  }
  expectNear(p1.funm, 1.008144426735885, 0.0, "FUNM(1)");
  expectNear(p1.delumpmw, 76.41778412769685, 0.0, "DELUMPMW(1)");

  const Pass p53 = forward(1592.0, m.value("DELUMPSG(53)"), m.value("DELUMPCURVE(53)"), m.value("MEANMW_CUM(52)"), false);
  expectNear(p53.tbr2, 2051.67, 0.0, "TBR2(53)");
  EXPECT_EQ(p53.mw0, 4.698970004);
  expectNear(p53.tbtc, 1.007778146919169, 0.0, "TBTC(53)");
  EXPECT_EQ(p53.alpha, 0.0001);
  const double fun53[] = {-1349.319946938347, 199.8498055568434, 10.13104898806478, 0.02794425080492147,
                          -1.547989540995332e-06};
  for (int k = 1; k <= 5; ++k) expectNear(p53.fun[k], fun53[k - 1], p53.tbr2, "FUN(53," + std::to_string(k) + ")");
  for (int k = 5; k <= 20; ++k) expectNear(p53.mw[k], 7.842160790915418, 0.0, "MW(53," + std::to_string(k) + ")");

  m.set("DELUMPSG(1)", 0.6623717238131563);
  assign(m, 1, p1);
  assign(m, 53, p53);
  const auto rows = m.residuals(kGroup);
  for (int i : {1, 53})
    for (int r = 0; r < kRowsPerPass; ++r)
      EXPECT_LE(std::fabs(rows[static_cast<std::size_t>(passStart(m, i) + r)]), 1e-10) << "pass " << i << " row " << r;
  // Step 3 of pseudo-component 1 and step 5 of 53 keep their start; the steps before them are Newton steps.
  EXPECT_EQ(m.activeAt(passStart(m, 1) + 4), "QX_Eqn129");
  EXPECT_EQ(m.activeAt(passStart(m, 53) + 4), "QX_Eqn128");
  EXPECT_EQ(m.activeAt(passStart(m, 1) + 6 * 2 + 11), "QX_Eqn152");
  EXPECT_EQ(m.activeAt(passStart(m, 1) + 6 * 3 + 11), "QX_Eqn150");
  EXPECT_EQ(m.activeAt(passStart(m, 53) + 6 * 4 + 11), "QX_Eqn152");
  EXPECT_EQ(m.activeAt(passStart(m, 53) + 6 * 5 + 11), "QX_Eqn150");
  m.check();
}

// A first step whose start already meets the tolerance keeps it: its result
// is the start value, so the molecular weight is exp(FUNM * start), not
// exp(0) = 1.
TEST(MorlithTwu, AConvergedFirstStepKeepsItsStart) {
  MorlithGroups m;
  constexpr int i = 7;
  m.set(at("MW_TWU_FUN", i, 1), 2e-5);
  m.set(at("MW_TWU_MW0", i), 4.3);
  m.set(at("MW_TWU_MW", i, 1), 4.3);
  m.set(at("MW_TWU_DFUN", i, 1), 0.0);
  const auto rows = m.residuals(kGroup);
  EXPECT_EQ(m.activeAt(passStart(m, i) + 17), "QX_Eqn142");
  EXPECT_EQ(rows[static_cast<std::size_t>(passStart(m, i) + 16)], 0.0);
  EXPECT_EQ(rows[static_cast<std::size_t>(passStart(m, i) + 17)], 0.0);
  m.set(at("MW_TWU_MW", i, 1), 4.5);
  EXPECT_EQ(m.residuals(kGroup)[static_cast<std::size_t>(passStart(m, i) + 17)], 4.5 - 4.3);
  const auto entries = m.entries(m.jacobian(kGroup), "QX_Eqn142", i - 1);
  EXPECT_EQ(entries, (std::vector<double>{1.0, -1.0}));
}

// The strict tests at their boundaries, in residuals: the branch a pass takes
// shows in the row's value.
TEST(MorlithTwu, BranchBoundaries) {
  constexpr int i = 12;
  const struct {
    const char* label;
    double tbr2;      // MW_TWU_TBR2(i)
    double fun1;      // MW_TWU_FUN(i,1)
    double fun4;      // MW_TWU_FUN(i,4)
    double fun5;      // MW_TWU_FUN(i,5)
    const char* start;  // the row of the start value
    const char* step1;  // the second row of step 1
    const char* step5;  // the second row of step 5
  } cases[] = {
      {"2000 exactly takes the logarithm", 2000.0, 0.5, 0.5, 0.5, "QX_Eqn129", "QX_Eqn144", "QX_Eqn152"},
      {"just above 2000 the constant", std::nextafter(2000.0, 3000.0), 0.5, 0.5, 0.5, "QX_Eqn128", "QX_Eqn144",
       "QX_Eqn152"},
      {"a mismatch of 1e-4 exactly is a Newton step", 1500.0, 0.0001, 0.0001, -0.0001, "QX_Eqn129", "QX_Eqn144",
       "QX_Eqn152"},
      {"just below 1e-4 the start is kept", 1500.0, std::nextafter(0.0001, 0.0), 0.5,
       -std::nextafter(0.0001, 0.0), "QX_Eqn129", "QX_Eqn142", "QX_Eqn150"},
      {"the step before within the tolerance", 1500.0, 0.5, -5e-5, 0.5, "QX_Eqn129", "QX_Eqn144", "QX_Eqn150"},
      {"NaN mismatches take the Newton steps", 1500.0, std::nan(""), std::nan(""), std::nan(""), "QX_Eqn129",
       "QX_Eqn144", "QX_Eqn152"},
  };
  for (const auto& c : cases) {
    MorlithGroups m;
    m.set(at("MW_TWU_TBR2", i), c.tbr2);
    m.set(at("MW_TWU_FUN", i, 1), c.fun1);
    m.set(at("MW_TWU_FUN", i, 4), c.fun4);
    m.set(at("MW_TWU_FUN", i, 5), c.fun5);
    m.set(at("MW_TWU_MW0", i), 3.0);
    m.set(at("MW_TWU_DFUN", i, 1), 0.25);
    m.set(at("MW_TWU_DFUN", i, 5), 0.25);
    const auto rows = m.residuals(kGroup);
    const int start = passStart(m, i);
    const double t = c.tbr2;
    const double startRow = std::string(c.start) == "QX_Eqn128" ? -4.698970004 + 3.0 : 3.0 - std::log(t / (10.44 - 0.0052 * t));
    EXPECT_EQ(rows[static_cast<std::size_t>(start + 4)], startRow) << c.label;
    // The converged branches write DFUN itself; the Newton branches DFUN less the slope.
    const bool keeps1 = std::string(c.step1) == "QX_Eqn142";
    const bool keeps5 = std::string(c.step5) == "QX_Eqn150";
    EXPECT_EQ(rows[static_cast<std::size_t>(start + 16)] == 0.25, keeps1) << c.label;
    EXPECT_EQ(rows[static_cast<std::size_t>(start + 6 * 5 + 10)] == 0.25, keeps5) << c.label;
    EXPECT_EQ(m.activeAt(start + 4), c.start) << c.label;
    EXPECT_EQ(m.activeAt(start + 17), c.step1) << c.label;
    EXPECT_EQ(m.activeAt(start + 6 * 5 + 11), c.step5) << c.label;
  }
}

// ---------------------------------------------------------------------------
// Derivatives.

// The absolute value of QX_Eqn125 at 1200 R: Sign(0) is 1, so the entry of
// MW_TWU_TBR is +0.001 (2 * 0.0005); either side its sign follows.
TEST(MorlithTwu, AbsoluteValueAtItsKink) {
  const struct {
    double tbr;
    double entry;
  } cases[] = {{1200.0, 0.001}, {1300.0, 0.001}, {1100.0, -0.001}};
  for (const auto& c : cases) {
    MorlithGroups m;
    m.set("MW_TWU_TBR(4)", c.tbr);
    const auto entries = m.entries(m.jacobian(kGroup), "QX_Eqn125", 3);
    EXPECT_EQ(entries, (std::vector<double>{1.0, c.entry})) << c.tbr;
  }
}

// min and max give their first operand the factor 1 at a tie and 0 on NaN.
TEST(MorlithTwu, MinimumAndMaximumEntries) {
  constexpr double c = 1.0020161567089139;
  // A gravity whose scaled value is 1.394 exactly.
  double tie = 1.394 / c;
  for (int k = 0; k < 8 && tie * c != 1.394; ++k) tie = std::nextafter(tie, tie * c < 1.394 ? 2.0 : 0.0);
  ASSERT_EQ(tie * c, 1.394);
  const struct {
    double sg;
    double entry;  // of DELUMPSG(i) in QX_Eqn131
  } minimum[] = {{1.0, -c}, {tie, -c}, {std::nextafter(tie, 2.0), 0.0}, {std::nan(""), 0.0}};
  for (const auto& x : minimum) {
    MorlithGroups m;
    m.set("DELUMPSG(9)", x.sg);
    const auto entries = m.entries(m.jacobian(kGroup), "QX_Eqn131", 8);
    EXPECT_EQ(entries, (std::vector<double>{1.0, x.entry})) << x.sg;
  }
  // 1 - TBTC is a multiple of 2^-53 near 1 and so never equals 0.0001
  // exactly: the two doubles of TBTC around the floor.
  double below = 1.0 - 0.0001;
  while (1.0 - below < 0.0001) below = std::nextafter(below, 0.0);
  const double above = std::nextafter(below, 1.0);
  ASSERT_GT(1.0 - below, 0.0001);
  ASSERT_LT(1.0 - above, 0.0001);
  const struct {
    double tbtc;
    double entry;  // of MW_TWU_TBTC(i) in QX_Eqn133
  } maximum[] = {{0.5, 1.0}, {below, 1.0}, {above, 0.0}, {std::nan(""), 0.0}};
  for (const auto& x : maximum) {
    MorlithGroups m;
    m.set("MW_TWU_TBTC(9)", x.tbtc);
    const auto entries = m.entries(m.jacobian(kGroup), "QX_Eqn133", 8);
    EXPECT_EQ(entries, (std::vector<double>{1.0, x.entry})) << x.tbtc;
  }
}

// A zero base of the powers gives the entry 0 and, its power being zero too,
// no message.
TEST(MorlithTwu, ZeroBaseOfThePowers) {
  MorlithGroups m;
  m.set("MW_TWU_ALPHA(6)", 0.0);
  m.set("MW_TWU_XT(6)", -0.0);
  const auto jacobian = m.jacobian(kGroup);
  const auto alpha = m.entries(jacobian, "QX_Eqn134", 5);
  ASSERT_EQ(alpha.size(), 4u);
  EXPECT_EQ(alpha[0], 0.0);  // inside ^ 9.0
  EXPECT_EQ(alpha[1], 0.0);  // inside ^ 3.0
  EXPECT_EQ(alpha[2], 1.0);
  EXPECT_EQ(alpha[3], 0.128624);
  EXPECT_EQ(m.entries(jacobian, "QX_Eqn126", 5).at(1), 0.0);
  EXPECT_TRUE(m.messages.str().empty()) << m.messages.str();
}

// Compiled residuals and entries against the trees, and the entries against
// central differences, in every branch region of the three conditions.
TEST(MorlithTwu, CheckInEveryBranchRegion) {
  MorlithGroups m;
  // Pass 2: the constant start, a converged first step, steps kept through
  // the step before; pass 3: the logarithm, Newton steps, a step kept on its
  // own mismatch; pass 4: Newton steps throughout.
  m.set(at("MW_TWU_TBR2", 2), 2100.0);
  m.set(at("MW_TWU_FUN", 2, 1), 3e-5);
  m.set(at("MW_TWU_TBR2", 3), 1500.0);
  m.set(at("MW_TWU_FUN", 3, 1), 0.7);
  m.set(at("MW_TWU_FUN", 3, 6), -4e-5);
  m.set(at("MW_TWU_TBR2", 4), 900.0);
  for (int i = 2; i <= 4; ++i)
    for (int k = 1; k <= 20; ++k) {
      m.set(at("MW_TWU_MW01", i, k), 4.0 + 0.01 * k);
      m.set(at("MW_TWU_MW02", i, k), 16.5 + 0.02 * k);
      m.set(at("MW_TWU_DFUN", i, k), 120.0 + k);
    }
  for (int i = 2; i <= 4; ++i) m.set(at("MW_TWU_SQTBR", i), 30.0 + i);
  const struct {
    int i;
    int row;
    const char* name;
  } regions[] = {{2, 4, "QX_Eqn128"},  {2, 17, "QX_Eqn142"}, {2, 6 * 2 + 11, "QX_Eqn150"},
                 {2, 6 * 3 + 11, "QX_Eqn152"}, {3, 4, "QX_Eqn129"}, {3, 17, "QX_Eqn144"},
                 {3, 6 * 6 + 11, "QX_Eqn150"}, {3, 6 * 7 + 11, "QX_Eqn150"}, {3, 6 * 8 + 11, "QX_Eqn152"},
                 {4, 4, "QX_Eqn129"},  {4, 17, "QX_Eqn144"}, {4, 6 * 20 + 11, "QX_Eqn152"}};
  for (const auto& r : regions) EXPECT_EQ(m.activeAt(passStart(m, r.i) + r.row), r.name) << r.i << " " << r.row;
  m.check();
}
