// Stravane's statements 183 to 403 as the host receives them: the cut
// predictions, distillation points and characterisation, flash and pour
// points, cetane index and octane numbers, carbon residue and benzene, light
// ends, C5 split and shares, beyond what the tests of the whole model show:
// the families' nodes by kind; what is kept exactly as written; the benzene
// index between calls and outside the grid; and values through the host's
// evaluator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "output_capture.h"
#include "stravane_fixture.h"
#include "trees.h"
#include "zelvox/inspect.h"

using stravane_test::Stravane;
using testing_support::registration;

namespace {

const char* const kCuts[] = {"LN", "HN", "L", "H"};

std::string eqn(int k) { return "QX_Eqn" + std::to_string(k); }

std::vector<zelvox::ExpressionRecord> fromEquation404(const zelvox::ModelState& state) {
  const auto first = std::find_if(state.expressions.begin(), state.expressions.end(),
                                  [](const auto& r) { return r.name == "QX_Eqn404"; });
  return {first, state.expressions.end()};
}

std::vector<std::string> variablesOf(const zelvox::ExpressionRecord& r) {
  std::vector<std::string> names;
  for (const auto& t : r.tokens)
    if (t.kind == zelvox::TreeToken::Variable) names.push_back(zelvox::displayName(*t.variable));
  return names;
}

struct Nodes {
  int operators = 0, reals = 0, integers = 0, variables = 0;
  bool operator==(const Nodes&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Nodes& n) {
  return out << n.operators << " operators, " << n.reals << " reals, " << n.integers << " integers, " << n.variables
             << " variables";
}
void add(Nodes& n, const zelvox::ExpressionRecord& r) {
  for (const auto& t : r.tokens) {
    switch (t.kind) {
      case zelvox::TreeToken::Op: ++n.operators; break;
      case zelvox::TreeToken::Real: ++n.reals; break;
      case zelvox::TreeToken::Integer: ++n.integers; break;
      case zelvox::TreeToken::Variable: ++n.variables; break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The nodes of each family's trees by kind, every equation and condition once.
TEST(StravaneQualities, FamiliesTheirNodesByKind) {
  Stravane s;
  const auto& state = s.model().HostState();
  const int g = s.session.groupBase();
  const struct {
    const char* family;
    int firstGroup, lastGroup;
    Nodes equations, conditions;
  } families[] = {
      // Five nodes per equation: the root, one more operator, three variables.
      {"composition and quality-index predictions", 183, 250, {136, 0, 0, 204}, {}},
      {"distillation points, API, KW, CHRATIO, VISC38, MW", 251, 288, {328, 153, 0, 173}, {}},
      {"flash point, pour point, cetane index, octane numbers", 289, 336, {644, 304, 56, 292}, {}},
      {"carbon residue and benzene", 337, 352, {56, 12, 0, 64}, {16, 16, 0, 8}},
      {"light ends, C5 split and shares", 353, 403, {109, 0, 0, 160}, {}},
  };
  const auto records = fromEquation404(state);
  ASSERT_EQ(records.size(), 237u);  // 229 equations, 8 conditions, none in a loop
  for (const auto& f : families) {
    Nodes equationNodes, conditionNodes;
    int statement = 0;
    for (const auto& r : records) {
      if (!r.condition) statement = r.group - g;  // a condition belongs to the equation before it
      if (statement >= f.firstGroup && statement <= f.lastGroup) add(r.condition ? conditionNodes : equationNodes, r);
    }
    EXPECT_EQ(equationNodes, f.equations) << f.family;
    EXPECT_EQ(conditionNodes, f.conditions) << f.family;
  }
}

// The research octane number: 185 nodes each, operator by operator.
TEST(StravaneQualities, ResearchOctaneNodes) {
  Stravane s;
  const auto& state = s.model().HostState();
  for (int c = 0; c < 4; ++c) {
    const std::string name = eqn(542 + 2 * c), cut = kCuts[c];
    const auto& r = registration(state, name);
    EXPECT_EQ(r.tokens.size(), 185u) << name;
    std::map<int, int> operators;
    Nodes nodes;
    add(nodes, r);
    for (const auto& t : r.tokens)
      if (t.kind == zelvox::TreeToken::Op) ++operators[t.code];
    EXPECT_EQ(nodes, (Nodes{94, 46, 14, 31})) << name;
    EXPECT_EQ(operators, (std::map<int, int>{{19, 27}, {20, 16}, {21, 42}, {24, 5}, {40, 4}})) << name;
    const auto variables = variablesOf(r);
    EXPECT_EQ(std::count(variables.begin(), variables.end(), cut + "_NPAR_X"), 10) << name;
    EXPECT_EQ(std::count(variables.begin(), variables.end(), cut + "_T50_MEAS"), 13) << name;
  }
}

// ---------------------------------------------------------------------------
// Kept as written: two rows that deviate from their families, and constants
// that are not the doubles nearest the fractions they stand for.

TEST(StravaneQualities, DeviationsAndConstantsKeptAsWritten) {
  Stravane s;
  const auto& state = s.model().HostState();
  // QX_Eqn540 squares H's predicted gravity; its linear term keeps the measured one.
  EXPECT_EQ(variablesOf(registration(state, "QX_Eqn540")),
            (std::vector<std::string>{"H_CI_MEAS", "H_CI_C", "H_SG_MEAS", "H_SG_PRED", "H_T50_MEAS", "H_T50_MEAS",
                                      "H_T50_MEAS"}));
  for (const char* other : {"QX_Eqn534", "QX_Eqn536", "QX_Eqn538"}) {
    const auto v = variablesOf(registration(state, other));
    EXPECT_EQ(v[2], v[3]) << other << ": both gravities are the measured one";
  }
  // QX_Eqn556 scales H's motor octane number by H_RON_C; H_MON_C is in no tree.
  EXPECT_EQ(variablesOf(registration(state, "QX_Eqn556")),
            (std::vector<std::string>{"H_MON_MEAS", "H_RON_C", "H_RON_MEAS", "H_SG_MEAS", "H_OLEF_MEAS"}));
  for (const auto& r : state.expressions)
    for (const auto& v : variablesOf(r)) EXPECT_NE(v, "H_MON_C") << r.name;

  // Each constant is in its trees bit for bit: 1.109508487739931 and
  // 1.797268152408339 are 1 / 0.9013 and 1 / 0.5564 to sixteen digits, not the
  // doubles nearest them, and 33.33333333333334 lies one unit above 100 / 3.
  const struct {
    const char* equation;
    double constant;
  } constants[] = {
      {"QX_Eqn472", 1.109508487739931},  {"QX_Eqn472", 0.9827044025157232}, {"QX_Eqn490", 1.797268152408339},
      {"QX_Eqn490", 0.9174311926605504}, {"QX_Eqn523", 33.33333333333334},  {"QX_Eqn523", 0.5555555555555556},
      {"QX_Eqn486", 0.3333333333333333}, {"QX_Eqn560", 1036.102312},
  };
  for (const auto& c : constants) {
    const auto& r = registration(state, c.equation);
    const bool found = std::any_of(r.tokens.begin(), r.tokens.end(), [&](const auto& t) {
      return t.kind == zelvox::TreeToken::Real && std::memcmp(&t.real, &c.constant, sizeof c.constant) == 0;
    });
    EXPECT_TRUE(found) << c.equation << " holds " << host::formatReal(c.constant);
  }
  const double nearest[] = {1.0 / 0.9013, 1.0 / 0.5564, 100.0 / 3.0};
  for (const char* name : {"QX_Eqn472", "QX_Eqn490", "QX_Eqn523"})
    for (const auto& t : registration(state, name).tokens)
      for (double n : nearest) EXPECT_FALSE(t.kind == zelvox::TreeToken::Real && t.real == n) << name;

  // The cetane index squares its logarithm as two log10 subtrees and its gravity as one sqr node.
  for (const char* name : {"QX_Eqn534", "QX_Eqn536", "QX_Eqn538", "QX_Eqn540"}) {
    const auto& tokens = registration(state, name).tokens;
    EXPECT_EQ(std::count_if(tokens.begin(), tokens.end(),
                            [](const auto& t) { return t.kind == zelvox::TreeToken::Op && t.code == 38; }),
              2)
        << name;
    EXPECT_EQ(std::count_if(tokens.begin(), tokens.end(),
                            [](const auto& t) { return t.kind == zelvox::TreeToken::Op && t.code == 40; }),
              1)
        << name;
  }
}

// ---------------------------------------------------------------------------
// BENLUMPINDEX is read when the trees and the nonzeros are emitted: a new value
// between two calls moves the benzene elements and nothing else.

TEST(StravaneQualities, TheBenzeneIndexMovesOnlyTheBenzeneElements) {
  Stravane s;
  const auto& state = s.model().HostState();
  auto snapshot = [&] {
    std::vector<std::string> lines;
    for (const auto& r : state.expressions)
      lines.push_back(r.name + " " + testing_support::treeText(r));
    for (const auto* v : state.nonzeros) lines.push_back("nz " + zelvox::displayName(*v));
    return lines;
  };
  const auto at5 = snapshot();
  s.session.set("BENLUMPINDEX=7");
  s.setUpEquations();
  const auto at7 = snapshot();
  ASSERT_EQ(at5.size(), at7.size());
  std::vector<std::pair<std::string, std::string>> changed;
  for (std::size_t n = 0; n < at5.size(); ++n)
    if (at5[n] != at7[n]) changed.emplace_back(at5[n], at7[n]);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"QX_Eqn574 #20 LN_BEN_MEAS #22 #21 #21 LN_BEN_X DELUMPAROM(5) LN_LUMP_VOLUME(5) LN_LUMP_VOLUME_CUM(53)",
       "QX_Eqn574 #20 LN_BEN_MEAS #22 #21 #21 LN_BEN_X DELUMPAROM(7) LN_LUMP_VOLUME(7) LN_LUMP_VOLUME_CUM(53)"},
      {"QX_Eqn576 #20 HN_BEN_MEAS #22 #21 #21 HN_BEN_X DELUMPAROM(5) HN_LUMP_VOLUME(5) HN_LUMP_VOLUME_CUM(53)",
       "QX_Eqn576 #20 HN_BEN_MEAS #22 #21 #21 HN_BEN_X DELUMPAROM(7) HN_LUMP_VOLUME(7) HN_LUMP_VOLUME_CUM(53)"},
      {"QX_Eqn578 #20 LN_BEN_WT_MEAS #22 #21 #21 LN_BEN_WT_X DELUMPAROMWT(5) LN_LUMP_NONCUM(5) LN_LUMP_CUM(53)",
       "QX_Eqn578 #20 LN_BEN_WT_MEAS #22 #21 #21 LN_BEN_WT_X DELUMPAROMWT(7) LN_LUMP_NONCUM(7) LN_LUMP_CUM(53)"},
      {"QX_Eqn580 #20 HN_BEN_WT_MEAS #22 #21 #21 HN_BEN_WT_X DELUMPAROMWT(5) HN_LUMP_NONCUM(5) HN_LUMP_CUM(53)",
       "QX_Eqn580 #20 HN_BEN_WT_MEAS #22 #21 #21 HN_BEN_WT_X DELUMPAROMWT(7) HN_LUMP_NONCUM(7) HN_LUMP_CUM(53)"},
      {"nz DELUMPAROM(5)", "nz DELUMPAROM(7)"},     {"nz LN_LUMP_VOLUME(5)", "nz LN_LUMP_VOLUME(7)"},
      {"nz DELUMPAROM(5)", "nz DELUMPAROM(7)"},     {"nz HN_LUMP_VOLUME(5)", "nz HN_LUMP_VOLUME(7)"},
      {"nz DELUMPAROMWT(5)", "nz DELUMPAROMWT(7)"}, {"nz LN_LUMP_NONCUM(5)", "nz LN_LUMP_NONCUM(7)"},
      {"nz DELUMPAROMWT(5)", "nz DELUMPAROMWT(7)"}, {"nz HN_LUMP_NONCUM(5)", "nz HN_LUMP_NONCUM(7)"},
  };
  EXPECT_EQ(changed, expected);
}

// ---------------------------------------------------------------------------
// Values through the host's evaluator.

namespace {

// The residuals of the active rows by equation name, at the current values.
std::map<std::string, double> residualsByName(Stravane& s) {
  const auto evaluation = s.session.recorded().residuals();
  std::map<std::string, double> byName;
  for (std::size_t r = 0; r < evaluation.residuals.size(); ++r)
    if (evaluation.active[r]) byName[evaluation.active[r]->name] = evaluation.residuals[r];
  return byName;
}

std::string assignment(const std::string& name, double value) { return name + "=" + host::formatReal(value); }

}  // namespace

// TBP 50 % and 10 % points in degrees Fahrenheit give the predicted points in
// kelvin: each predicted point set to the figure leaves a residual within 0.001.
TEST(StravaneQualities, PredictedPointsFromTheTbpPoints) {
  const struct {
    double tbp, t50, t10;
  } points[] = {{300.0, 421.013, 438.702}, {500.0, 529.709, 543.609}};
  const struct {
    const char* cut;
    const char* t50;
    const char* t10;  // none for REC
  } rows[] = {{"LN", "QX_Eqn472", "QX_Eqn490"}, {"HN", "QX_Eqn474", "QX_Eqn492"}, {"L", "QX_Eqn476", "QX_Eqn494"},
              {"H", "QX_Eqn478", "QX_Eqn496"},  {"REC", "QX_Eqn480", nullptr}};
  Stravane s;
  for (const auto& p : points) {
    for (const auto& row : rows) {
      const std::string cut = row.cut;
      s.session.set(assignment(cut + "_TBP50_CUM(53)", p.tbp));
      s.session.set(assignment(cut + "_T50_PRED", p.t50));
      if (row.t10) {
        s.session.set(assignment(cut + "_TBP10_CUM(53)", p.tbp));
        s.session.set(assignment(cut + "_T10_PRED", p.t10));
      }
    }
    const auto residuals = residualsByName(s);
    for (const auto& row : rows) {
      EXPECT_NEAR(residuals.at(row.t50), 0.0, 0.001) << row.t50 << " at " << p.tbp;
      if (row.t10) {
        EXPECT_NEAR(residuals.at(row.t10), 0.0, 0.001) << row.t10 << " at " << p.tbp;
      }
    }
  }
}

// The carbon residue's three ranges, at their edges: the active branch and the
// measured value it gives (the value that makes its residual zero).
TEST(StravaneQualities, CarbonResidueByRangesOfTheAtomicRatio) {
  // The ratio at which 11.9147 / ratio is exactly 1.71 in double arithmetic, and the next double above it.
  double edge = 11.9147 / 1.71;
  while (11.9147 / edge > 1.71) edge = std::nextafter(edge, 100.0);
  while (11.9147 / edge < 1.71) edge = std::nextafter(edge, 0.0);
  ASSERT_EQ(11.9147 / edge, 1.71);
  const double above = std::nextafter(edge, 100.0);
  ASSERT_LT(11.9147 / above, 1.71);
  ASSERT_EQ(11.9147 / 23.8294, 0.5);

  const struct {
    double ratio, constant;
    int branch;  // 0: H/C >= 1.71, 1: H/C < 0.5, 2: the line between
    double measured, tolerance;
  } cases[] = {
      {6.0, 1.0, 0, 0.0, 0.0},            // the default start value lies in the first range
      {edge, 1.0, 0, 0.0, 0.0},           // exactly 1.71: the first range
      {above, 2.0, 2, -0.0032, 1e-6},     // just below 1.71: 148.7 - 86.96 * 1.71, times the constant
      {23.8294, 1.0, 2, 105.22, 1e-9},    // exactly 0.5 is not below it
      {23.8294, 2.0, 2, 210.44, 1e-9},
      {30.0, 3.0, 1, 100.0, 0.0},         // below 0.5: 100 whatever the constant
  };
  Stravane s;
  for (int c = 0; c < 4; ++c) {
    const std::string cut = kCuts[c];
    for (const auto& k : cases) {
      s.session.set(assignment(cut + "_CHRATIO", k.ratio));
      s.session.set(assignment(cut + "_CCR_C", k.constant));
      s.session.set(assignment(cut + "_CCR_MEAS", 50.0));
      const auto residuals = residualsByName(s);
      const std::string active = eqn(558 + 4 * c + k.branch);
      ASSERT_TRUE(residuals.count(active)) << active << " at ratio " << k.ratio;
      for (int other = 0; other < 3; ++other)
        if (other != k.branch) {
          EXPECT_FALSE(residuals.count(eqn(558 + 4 * c + other))) << cut << " " << k.ratio;
        }
      // Every branch is linear in the measured value with the factor 1: the
      // value that zeroes the residual is the current value less the residual.
      EXPECT_NEAR(50.0 - residuals.at(active), k.measured, k.tolerance) << active << " at ratio " << k.ratio;
    }
  }
}

// Light ends at the default factors, and the C5 split at the default fraction
// 0 and at a fraction of a half.
TEST(StravaneQualities, LightEndsAndC5Components) {
  Stravane s;
  for (int j = 1; j <= 15; ++j) s.session.set(assignment("LIGHT_ENDS(" + std::to_string(j) + ")", 0.0));
  for (int j = 1; j <= 4; ++j) s.session.set(assignment("C5_COMP(" + std::to_string(j) + ")", 1.0));
  auto residuals = residualsByName(s);
  // With the light ends at 0, each residual is minus the light end's value.
  EXPECT_DOUBLE_EQ(-residuals.at("QX_Eqn582"), 0.01);  // lump 1, with no factor
  double lightEnds = 0.0;
  for (int j = 2; j <= 15; ++j) lightEnds -= residuals.at(eqn(581 + j));
  EXPECT_NEAR(lightEnds, 0.1000044, 1e-12);
  // With the C5 components at 1, each residual is 1 less the component's value: 0 at the defaults.
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(1.0 - residuals.at(eqn(596 + j)), 0.0) << j;

  s.session.set("C5_FRACTION_OF_NAPHTHA=0.5");
  residuals = residualsByName(s);
  for (int j = 1; j <= 4; ++j)  // half of lumps 3 and 4 (0.1458), a quarter each
    EXPECT_NEAR(1.0 - residuals.at(eqn(596 + j)), 0.5 * 0.1458 * 0.25, 1e-12) << j;
}

// BENLUMPINDEX outside the grid: SetUpEquations and JacPattern say so on
// standard output (Stravane has no message sink of the host's) and answer -1.
// Each stops where it first reads the index, in the first benzene row
// (QX_Eqn574, group groupBase + 345), and looks up no element with it;
// JacPattern leaves no tree and keeps the model's count.
TEST(StravaneQualities, TheBenzeneIndexOutsideTheGridFailsTheOperations) {
  for (const int value : {0, 54, -1, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(value);
    Stravane s;
    const long long nonzerosBefore = s.model().localNzCount;
    auto& state = s.model().HostState();
    s.session.set("BENLUMPINDEX=" + std::to_string(value));
    const std::string says = "Error: BENLUMPINDEX is " + std::to_string(value) +
                             ", outside the elements 1..53 of the arrays it subscripts\n";
    host::OutputCapture structure;
    testing_support::Trace trace;
    EXPECT_EQ(s.host().SetUpEquations(), -1);
    const auto lines = trace.take();
    EXPECT_EQ(structure.finish(), says);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"operator* BENLUMPINDEX", "v BENLUMPINDEX = " + std::to_string(value)}))
        << "the index's first read is the last call";
    const auto groups = testing_support::withPrefix(lines, "SetGroupLimits ");
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), "SetGroupLimits " + std::to_string(s.model().groupBase + 345));

    std::vector<long long> pattern(static_cast<std::size_t>(nonzerosBefore) + 64);
    long long* p = pattern.data();
    long long* q = pattern.data();
    host::OutputCapture trees;
    trace.take();
    EXPECT_EQ(s.host().JacPattern(p, q, nullptr), -1);
    const auto patternLines = trace.take();
    EXPECT_EQ(trees.finish(), says);
    EXPECT_EQ(testing_support::withPrefix(patternLines, "operator* BENLUMPINDEX").size(), 1u) << "read once";
    EXPECT_EQ(testing_support::withPrefix(patternLines, "fv BENLUMPINDEX = " + std::to_string(value)).size(), 1u);
    EXPECT_TRUE(state.expressions.empty()) << "no tree registered";
    EXPECT_EQ(p, pattern.data());
    EXPECT_EQ(s.model().localNzCount, nonzerosBefore);
  }
}
