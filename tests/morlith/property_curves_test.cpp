// Morlith's delumped property curves (group 57): structure, trees, branch
// choice at the breakpoints, residuals at the solved case and derivative
// entries against their written forms and against central differences.
#include <gtest/gtest.h>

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
using testing_support::Trace;
using testing_support::treeText;
using testing_support::writtenTree;
using testing_support::withPrefix;

namespace {

constexpr int kGroup = 57;

// The seven properties in row order: delumped array, base-case array, node-value prefix.
struct Property {
  const char* delumped;
  const char* base;
  const char* node;
};
constexpr Property kProperties[] = {
    {"DELUMPSULFUR", "BASE_SULFUR", "S_X"},          {"DELUMPBN", "BASE_BN", "N_X"},
    {"DELUMPINVSG", "BASE_SG_INV", "SG_X"},          {"DELUMPVISC38", "BASE_VISC38", "VISC38_X"},
    {"DELUMPVISC50", "BASE_VISC50", "VISC50_X"},     {"DELUMPVISC60", "BASE_VISC60", "VISC60_X"},
    {"DELUMPVISC100", "BASE_VISC100", "VISC100_X"},
};

// The five branches: first equation, lower and upper node value, slope and
// offset of the interpolating ones (0 for the two plain ones).
struct Branch {
  int firstEquation;
  int lower;
  int upper;
  const char* slope;
  const char* offset;
};
constexpr Branch kBranches[] = {
    {88, 1, 0, nullptr, nullptr},
    {95, 1, 2, "0.0035714285714285713", "-220"},
    {102, 2, 3, "0.0033333333333333335", "-500"},
    {109, 3, 4, "0.005", "-800"},
    {116, 4, 0, nullptr, nullptr},
};

std::string eqn(int k) { return "QX_Eqn" + std::to_string(k); }

// The tree of a property's equation in a branch, in the prefix tokens the
// family's definition writes for the sulfur row, with the row's own names.
std::string branchTree(const Branch& b, const Property& p) {
  const std::string d = std::string(p.delumped) + "(i)", base = std::string(p.base) + "(i)";
  const std::string lower = p.node + std::to_string(b.lower);
  if (!b.slope) return "#20 " + d + " #21 " + base + " " + lower;
  const std::string upper = p.node + std::to_string(b.upper);
  return "#20 " + d + " #21 #19 " + lower + " #21 " + b.slope + " #21 #20 " + upper + " " + lower + " #19 " + b.offset +
         " BASE_TEMP(i) " + base;
}

// The positions before and after one SetConditionalNZCount of the trace.
struct NzCount {
  int before;
  int after;
};
NzCount parseNzCount(const std::string& line) {
  NzCount c{};
  std::sscanf(line.c_str(), "SetConditionalNZCount %d -> %d", &c.before, &c.after);
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Structure.

TEST(MorlithPropertyCurves, RowsNonzerosAndBranchEnds) {
  MorlithGroups m;
  const auto& state = m.state();
  EXPECT_EQ(state.groups.at(m.group(kGroup)).rows.size(), 424u);
  long long nonzeros = 0, marks = 0;
  for (int g : state.nonzeroGroups) nonzeros += g == m.group(kGroup);
  for (const auto& mark : state.marks) marks += mark.group == m.group(kGroup);
  EXPECT_EQ(nonzeros, 9010);
  EXPECT_EQ(marks, 424);
  for (int k = 88; k <= 123; ++k) EXPECT_EQ(m.registrations(eqn(k)), 53) << k;
  for (int n = 20; n <= 23; ++n) EXPECT_EQ(m.registrations("QX_If" + std::to_string(n)), 53) << n;
  // The family's 424 rows follow one another, 8 a pass.
  const int first = m.row(m.registration("QX_Eqn88"));
  for (int i = 1; i <= 53; ++i) {
    for (const auto& b : kBranches)
      for (int r = 0; r < 7; ++r)
        EXPECT_EQ(m.row(m.registration(eqn(b.firstEquation + r), i - 1)), first + 8 * (i - 1) + r) << i;
    EXPECT_EQ(m.row(m.registration("QX_Eqn123", i - 1)), first + 8 * (i - 1) + 7) << i;
  }
}

TEST(MorlithPropertyCurves, ConditionsOfTheChain) {
  MorlithGroups m;
  for (int i : {1, 30, 53}) {
    const int first = m.row(m.registration("QX_Eqn88", i - 1));
    const struct {
      int number;
      int depth;
      const char* tree;
    } conditions[] = {{20, 1, "#10 BASE_TEMP(i) 220"},
                      {21, 2, "#10 BASE_TEMP(i) 500"},
                      {22, 3, "#10 BASE_TEMP(i) 800"},
                      {23, 4, "#10 BASE_TEMP(i) 1000"}};
    for (const auto& c : conditions) {
      const auto& r = m.registration("QX_If" + std::to_string(c.number), i - 1);
      EXPECT_EQ(r.depth, c.depth) << c.number;
      EXPECT_EQ(r.firstEquation - m.session.counterBase(), first) << c.number;
      EXPECT_EQ(r.equationIndex - m.session.counterBase(), first + 6) << c.number;
      EXPECT_EQ(treeText(r), writtenTree(c.tree, i)) << c.number << " at i = " << i;
    }
  }
}

// One pass: 181 operators (57 subtractions, 77 products, 42 sums, 1 quotient,
// 4 comparisons), 174 variables and 47 real constants, no integer.
TEST(MorlithPropertyCurves, NodesOfOnePass) {
  MorlithGroups m;
  const std::set<std::string> chain = {"QX_If20", "QX_If21", "QX_If22", "QX_If23"};
  std::map<int, int> ops;
  int variables = 0, reals = 0, integers = 0;
  for (const auto& r : m.state().expressions) {
    if (r.condition ? chain.count(r.name) == 0 : r.group != m.group(kGroup)) continue;
    for (const auto& t : r.tokens)
      if (t.kind == zelvox::TreeToken::Op) ++ops[t.code];
    const auto tokens = testing_support::tokenCounts(r);
    variables += tokens.variables;
    reals += tokens.reals;
    integers += tokens.integers;
  }
  const std::map<int, int> expected = {{20, 57 * 53}, {21, 77 * 53}, {19, 42 * 53}, {22, 53}, {10, 4 * 53}};
  EXPECT_EQ(ops, expected);
  EXPECT_EQ(variables, 174 * 53);
  EXPECT_EQ(reals, 47 * 53);
  EXPECT_EQ(integers, 0);
}

// ---------------------------------------------------------------------------
// Trees.

TEST(MorlithPropertyCurves, TreesOfEveryBranchAndRow) {
  MorlithGroups m;
  for (int i : {1, 8, 53}) {
    for (const auto& b : kBranches)
      for (int r = 0; r < 7; ++r)
        EXPECT_EQ(treeText(m.registration(eqn(b.firstEquation + r), i - 1)),
                  writtenTree(branchTree(b, kProperties[r]), i))
            << eqn(b.firstEquation + r) << " at i = " << i;
    EXPECT_EQ(treeText(m.registration("QX_Eqn123", i - 1)),
              writtenTree("#20 DELUMPSG(i) #22 1.0 DELUMPINVSG(i)", i));
  }
  // The sulfur rows exactly as written out, token by token.
  const char* sulfur[] = {
      "#20 DELUMPSULFUR(i) #21 BASE_SULFUR(i) S_X1",
      "#20 DELUMPSULFUR(i) #21 #19 S_X1 #21 0.0035714285714285713 #21 #20 S_X2 S_X1 #19 -220 BASE_TEMP(i) BASE_SULFUR(i)",
      "#20 DELUMPSULFUR(i) #21 #19 S_X2 #21 0.0033333333333333335 #21 #20 S_X3 S_X2 #19 -500 BASE_TEMP(i) BASE_SULFUR(i)",
      "#20 DELUMPSULFUR(i) #21 #19 S_X3 #21 0.005 #21 #20 S_X4 S_X3 #19 -800 BASE_TEMP(i) BASE_SULFUR(i)",
      "#20 DELUMPSULFUR(i) #21 BASE_SULFUR(i) S_X4",
  };
  for (int b = 0; b < 5; ++b)
    EXPECT_EQ(treeText(m.registration(eqn(kBranches[b].firstEquation), 22)), writtenTree(sulfur[b], 23));
}

// ---------------------------------------------------------------------------
// Residuals and branches.

// The default grid puts pseudo-components 1-7 in the first branch, 8-22 in
// the second, 23-39 (500 exactly at 23) in the third, 40-46 in the fourth and
// 47-53 in the fifth. A pass writes the 2 entries of QX_Eqn123 and those of
// its branch: 21 in the plain branches, 42 in the interpolating ones; the
// host fills the rest of the pass's 170 pattern entries.
TEST(MorlithPropertyCurves, EntriesWrittenPerPass) {
  MorlithGroups m;
  std::vector<double> buffer(static_cast<std::size_t>(m.session.recorded().entries()), 0.0);
  Trace trace;
  m.host().Jacobian(buffer.data(), m.group(kGroup), 0);
  const auto calls = withPrefix(trace.take(), "SetConditionalNZCount");
  ASSERT_EQ(calls.size(), 424u);
  for (int i = 1; i <= 53; ++i) {
    const int expected = i <= 7 || i >= 47 ? 23 : 44;
    int filled = 0;
    for (int k = 0; k < 8; ++k) {
      const auto c = parseNzCount(calls[static_cast<std::size_t>(8 * (i - 1) + k)]);
      filled += c.after - c.before;
    }
    EXPECT_EQ(170 - filled, expected) << "pass " << i;
  }
}

TEST(MorlithPropertyCurves, ResidualsOfGroupAlone) {
  MorlithGroups m;
  const auto rows = m.residuals(kGroup);
  const int first = m.row(m.registration("QX_Eqn88"));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    EXPECT_EQ(!std::isnan(rows[static_cast<std::size_t>(r)]), r >= first && r < first + 424) << r;
}

// A boiling point on a breakpoint takes the interval above it, where the
// multiplier is exactly the breakpoint's node value; one that is not a
// number takes the last.
TEST(MorlithPropertyCurves, BranchAtTheBreakpoints) {
  const struct {
    double temperature;
    int branch;     // 1 to 5
    int exactNode;  // the node value the multiplier equals exactly, 0: none
  } cases[] = {
      {std::nextafter(220.0, 0.0), 1, 1},  {220.0, 2, 1}, {std::nextafter(500.0, 0.0), 2, 0}, {500.0, 3, 2},
      {std::nextafter(800.0, 0.0), 3, 0},  {800.0, 4, 3}, {std::nextafter(1000.0, 0.0), 4, 0}, {1000.0, 5, 4},
      {std::numeric_limits<double>::quiet_NaN(), 5, 4},
  };
  constexpr int i = 10;
  for (const auto& c : cases) {
    MorlithGroups m;
    m.set("BASE_TEMP(10)", c.temperature);
    const double nodes[] = {0.0, 1.1, 1.3, 0.7, 0.4};
    for (int k = 1; k <= 4; ++k) m.set("S_X" + std::to_string(k), nodes[k]);
    const double base = m.value("BASE_SULFUR(10)");
    if (c.exactNode) m.set("DELUMPSULFUR(10)", base * nodes[c.exactNode]);
    const auto jacobian = m.jacobian(kGroup);
    for (int b = 1; b <= 5; ++b) {
      // The entry of DELUMPSULFUR(i) is 1.0 in the active branch; the host reads 0.0 in the others.
      EXPECT_EQ(m.entries(jacobian, eqn(kBranches[b - 1].firstEquation), i - 1).at(0), b == c.branch ? 1.0 : 0.0)
          << c.temperature << " branch " << b;
    }
    if (c.exactNode) {
      const auto rows = m.residuals(kGroup);
      EXPECT_EQ(rows[static_cast<std::size_t>(m.row(m.registration("QX_Eqn88", i - 1)))], 0.0) << c.temperature;
    }
  }
}

// The solved case: the node values of sulfur, and the delumped sulfur of
// pseudo-components 8 (second branch), 23 (500 exactly: third, multiplier
// S_X2) and 53 (fifth); the specific gravity of pseudo-component 1.
TEST(MorlithPropertyCurves, SolvedCase) {
  MorlithGroups m;
  m.set("S_X1", 1.012866847751898);
  m.set("S_X2", 1.057902213756286);
  m.set("S_X3", 0.9299582659328792);
  m.set("S_X4", 0.3062588743651296);
  const struct {
    int i;
    double base;
    double delumped;
  } cases[] = {{8, 0.435261, 0.4415615133922831}, {23, 1.078557, 1.141007837962339}, {53, 14.81208, 4.536330947806248}};
  for (const auto& c : cases) {
    EXPECT_EQ(m.value("BASE_SULFUR(" + std::to_string(c.i) + ")"), c.base);
    m.set("DELUMPSULFUR(" + std::to_string(c.i) + ")", c.delumped);
  }
  m.set("DELUMPSG(1)", 0.6623717238131563);
  m.set("DELUMPINVSG(1)", 1.509726282159476);
  const auto rows = m.residuals(kGroup);
  for (const auto& c : cases) {
    const double r = rows[static_cast<std::size_t>(m.row(m.registration("QX_Eqn88", c.i - 1)))];
    EXPECT_LE(std::fabs(r), 4 * std::numeric_limits<double>::epsilon() * c.delumped) << c.i;
  }
  EXPECT_LE(std::fabs(rows[static_cast<std::size_t>(m.row(m.registration("QX_Eqn123")))]),
            2 * std::numeric_limits<double>::epsilon());
}

TEST(MorlithPropertyCurves, ZeroInverseGravity) {
  MorlithGroups m;
  m.set("DELUMPINVSG(5)", 0.0);
  const auto rows = m.residuals(kGroup);
  EXPECT_EQ(rows[static_cast<std::size_t>(m.row(m.registration("QX_Eqn123", 4)))],
            -std::numeric_limits<double>::infinity());
  const auto entries = m.entries(m.jacobian(kGroup), "QX_Eqn123", 4);
  EXPECT_EQ(entries.at(0), 1.0);
  EXPECT_EQ(entries.at(1), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(m.messages.str().empty());
}

// ---------------------------------------------------------------------------
// Derivatives.

// The entries of every row of each branch, in the forms the derivative rules
// give: plain branches 1.0, X * -1.0, BASE * -1.0; interpolating ones, with
// m = (BASE * -1.0) * c and d = t + T: 1.0, BASE * -1.0, d * m, (d * m) * -1.0,
// (Xb - Xa) * m, (Xa + (c * ((Xb - Xa) * d))) * -1.0.
TEST(MorlithPropertyCurves, EntriesAsTheRulesGiveThem) {
  const struct {
    int i;
    int branch;
  } passes[] = {{3, 1}, {15, 2}, {30, 3}, {43, 4}, {50, 5}};
  const double slopes[] = {0.0, 0.0035714285714285713, 0.0033333333333333335, 0.005, 0.0};
  const double offsets[] = {0.0, -220.0, -500.0, -800.0, 0.0};
  MorlithGroups m;
  for (int r = 0; r < 7; ++r)
    for (int k = 1; k <= 4; ++k) m.set(kProperties[r].node + std::to_string(k), 0.5 + 0.13 * k + 0.07 * r);
  const auto jacobian = m.jacobian(kGroup);
  for (const auto& p : passes) {
    const Branch& b = kBranches[p.branch - 1];
    const std::string at = "(" + std::to_string(p.i) + ")";
    for (int r = 0; r < 7; ++r) {
      const double base = m.value(kProperties[r].base + at);
      const double lower = m.value(kProperties[r].node + std::to_string(b.lower));
      std::vector<double> expected;
      if (!b.slope) {
        expected = {1.0, lower * -1.0, base * -1.0};
      } else {
        const double upper = m.value(kProperties[r].node + std::to_string(b.upper));
        const double c = slopes[p.branch - 1];
        const double d = offsets[p.branch - 1] + m.value("BASE_TEMP" + at);
        const double mm = (base * -1.0) * c;
        expected = {1.0, base * -1.0, d * mm, (d * mm) * -1.0, (upper - lower) * mm,
                    (lower + (c * ((upper - lower) * d))) * -1.0};
      }
      EXPECT_EQ(m.entries(jacobian, eqn(b.firstEquation + r), p.i - 1), expected)
          << eqn(b.firstEquation + r) << " at i = " << p.i;
    }
    const double inverse = m.value("DELUMPINVSG" + at);
    EXPECT_EQ(m.entries(jacobian, "QX_Eqn123", p.i - 1), (std::vector<double>{1.0, (-(1.0 / (inverse * inverse))) * -1.0}));
  }
}

// Compiled residuals and entries against the trees, and the entries against
// central differences, with every branch active somewhere on the grid.
TEST(MorlithPropertyCurves, CheckInEveryBranch) {
  MorlithGroups m;
  for (int r = 0; r < 7; ++r)
    for (int k = 1; k <= 4; ++k) m.set(kProperties[r].node + std::to_string(k), 0.9 + 0.05 * k - 0.02 * r);
  m.set("DELUMPINVSG(7)", 1.3);
  m.check();
}
