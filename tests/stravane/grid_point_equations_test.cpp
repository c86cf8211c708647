// Stravane's statements as the host receives them, beyond what the tests of
// every registration, family and loop pass show: the order of one pass of
// each loop with conditions, and values through the host's evaluator (the
// trees kept as written although they look odd are written out token by token
// with the others, in equations_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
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
using stravane_test::rowOf;
using stravane_test::rowsByName;
using testing_support::Trace;
using testing_support::numberOf;
using testing_support::registration;
using written::cond;
using written::eqn;

namespace {

// Every pattern entry of one JacPattern call fits.
constexpr std::size_t kPatternRoom = 60000;

// One JacPattern call as the host receives it: E<k> an equation, C<n> a
// condition, A the end of a branch.
std::vector<std::string> patternCalls(Stravane& s) {
  Trace trace;
  std::vector<long long> pattern(kPatternRoom);
  long long* p = pattern.data();
  long long* q = pattern.data();
  s.host().JacPattern(p, q, nullptr);
  std::vector<std::string> calls;
  for (const auto& line : trace.take()) {
    if (line.rfind("AddEquation ", 0) == 0) calls.push_back("E" + std::to_string(numberOf(line.substr(12))));
    else if (line.rfind("AddCondExpress ", 0) == 0)
      calls.push_back("C" + std::to_string(numberOf(line.substr(line.find("QX_If")))));
    else if (line == "AddConditional") calls.push_back("A");
  }
  return calls;
}

// The calls of the first pass that starts with expected.front(), as long as expected.
std::vector<std::string> firstPass(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  auto at = std::find(calls.begin(), calls.end(), expected.front());
  if (calls.end() - at < static_cast<long>(expected.size())) return {};
  return {at, at + static_cast<long>(expected.size())};
}

}  // namespace

// One pass of each loop with conditions, as JacPattern registers it.
TEST(StravaneGridEquations, BranchEndsAndConditionsOfOnePassInOrder) {
  Stravane s;
  const auto calls = patternCalls(s);
  const std::vector<std::vector<std::string>> passes = {
      // Loop 2: each equation's branch ends before the next condition.
      {"E30", "A", "C5", "E31", "A", "C6", "E32", "A", "C7", "E33", "A", "C8", "E34", "A", "C9", "E35", "A", "A", "A",
       "A", "A", "E30"},
      // Loop 3: a condition nested in a then-branch comes before its outer one.
      {"E46", "A", "C10", "E47", "A", "C11", "E48", "A", "A", "E49",                         // LN
       "E50", "A", "C13", "E51", "A", "A", "C12", "E52", "A", "C14", "E53", "A", "A", "E54",  // HN
       "E55", "A", "C16", "E56", "A", "A", "C15", "E57", "A", "C17", "E58", "A", "A", "E59",  // L
       "E60", "A", "C19", "E61", "A", "A", "C18", "E62", "A", "C20", "E63", "A", "A", "E64",  // H
       "E65", "A", "C22", "E66", "A", "A", "C21", "E67", "A", "E68", "E46"},                 // REC
      // Loop 4: five bands of four equations, each followed by its condition; the last band; five closings.
      {"E92", "E93", "E94", "E95", "A", "C23", "E96", "E97", "E98", "E99", "A", "C24", "E100", "E101", "E102",
       "E103", "A", "C25", "E104", "E105", "E106", "E107", "A", "C26", "E108", "E109", "E110", "E111", "A", "C27",
       "E112", "E113", "E114", "E115", "A", "A", "A", "A", "A", "E116", "E92"},
      // Loop 8: a condition nested in a then-branch comes before its outer one.
      {"E200", "A", "C29", "E201", "A", "C30", "E202", "A", "A", "E203",                      // LN
       "E204", "A", "C32", "E205", "A", "A", "C31", "E206", "A", "C33", "E207", "A", "A", "E208",  // HN
       "E209", "A", "C35", "E210", "A", "A", "C34", "E211", "A", "C36", "E212", "A", "A", "E213",  // L
       "E214", "A", "C38", "E215", "A", "A", "C37", "E216", "A", "C39", "E217", "A", "A", "E218",  // H
       "E219", "A", "C41", "E220", "A", "A", "C40", "E221", "A", "E222", "E200"},                 // REC
      // Loop 9: five bands of eight, four conditions, four closings, the five rows after the chain.
      {"E266", "A", "C45", "E267", "E268", "E269", "E270", "E271", "E272", "E273", "E274", "A", "A", "A", "A",
       "E275", "E276", "E277", "E278", "E279", "E235"},
      // Loop 10: the 44 sums, then each walk ends with two closings.
      {"E376", "E377", "A", "C46", "E378", "A", "C47", "E379", "A", "A", "E380", "A", "C48", "E381", "A", "C49",
       "E382", "A", "A", "E383"},
  };
  for (const auto& pass : passes) EXPECT_EQ(firstPass(calls, pass), pass) << pass.front();
  // The conditions of one pass of loop 8, in the order they are registered.
  std::vector<int> order;
  auto at = std::find(calls.begin(), calls.end(), "E200");
  for (; at != calls.end() && *at != "E223" && order.size() < 13; ++at)
    if ((*at)[0] == 'C') order.push_back(std::stoi(at->substr(1)));
  EXPECT_EQ(order, (std::vector<int>{29, 30, 32, 31, 33, 35, 34, 36, 38, 37, 39, 41, 40}));
  // Per pass of loop 10, 36 closings; per pass of loops 8 and 3, 26.
  const auto count = [&](const std::string& from, const std::string& to) {
    auto begin = std::find(calls.begin(), calls.end(), from);
    auto end = std::find(begin + 1, calls.end(), to);
    return std::count(begin, end, "A");
  };
  EXPECT_EQ(count("E333", "E333"), 36);
  EXPECT_EQ(count("E200", "E200"), 26);
  EXPECT_EQ(count("E46", "E46"), 26);
}

// The conditions of one statement share its first equation; each is emitted
// with the last row of its then-branch.
TEST(StravaneGridEquations, ConditionsOfAStatementShareItsFirstEquation) {
  Stravane s;
  const auto& state = s.model().HostState();
  const auto rows = rowsByName(state, s.session.counterBase());
  const int base = s.session.counterBase();
  const struct {
    std::vector<int> conditions;
    int first;  // the statement's first equation
    int pass;
  } cases[] = {{{46, 47}, 377, 0},  {{46, 47}, 377, 51}, {{62, 63}, 401, 7},     {{23, 24, 25, 26, 27}, 92, 52},
               {{31, 32, 33}, 204, 13}, {{42, 43, 44, 45}, 235, 0}, {{28}, 161, 0}};
  for (const auto& c : cases)
    for (int n : c.conditions) {
      const auto& r = registration(state, cond(n), c.pass);
      EXPECT_EQ(r.firstEquation - base, rows.at(eqn(c.first)).at(static_cast<std::size_t>(c.pass))) << n;
    }
}

// ---------------------------------------------------------------------------
// Values through the host's evaluator. For a row L = R the evaluator gives
// L - R, so R is L's current value less the residual.

namespace {

std::string at(const std::string& name, int k) { return name + "(" + std::to_string(k) + ")"; }

// Gives each row of the statements firstGroup..lastGroup, in order, the
// value that its active equation gives the variable it determines: its first
// variable, the paraffins in the rows of the rest to 100.
void settle(Stravane& s, int firstGroup, int lastGroup) {
  const auto& recorded = s.session.recorded();
  auto e = recorded.residuals();
  const auto& statementOfRow = recorded.statementOfRow();
  const int g = s.session.groupBase();
  std::set<int> statements;
  for (std::size_t r = 0; r < e.active.size(); ++r)
    if (e.active[r] && e.active[r]->group - g >= firstGroup && e.active[r]->group - g <= lastGroup)
      statements.insert(statementOfRow[r]);
  for (int statement : statements) {
    for (int sweep = 0;; ++sweep) {
      ASSERT_LT(sweep, 100) << "statement " << statement << " does not settle";
      recorded.residuals({statement}, e);
      double worst = 0.0;
      for (std::size_t r = 0; r < e.active.size(); ++r) {
        if (statementOfRow[r] != statement || !e.active[r]) continue;
        const auto& name = e.active[r]->name;
        const int which = name == "QX_Eqn275" || name == "QX_Eqn279" ? 2 : 0;
        int k = 0;
        for (const auto& t : e.active[r]->tokens)
          if (t.kind == zelvox::TreeToken::Variable && k++ == which) {
            auto* v = dynamic_cast<QX_REALVARIABLE*>(t.variable);
            ASSERT_NE(v, nullptr);
            v->SetCurrentValue(v->fv() - e.residuals[r]);
            worst = std::max(worst, std::abs(e.residuals[r]) / std::max(1.0, std::abs(v->fv())));
            break;
          }
      }
      if (worst < 1e-15) break;
    }
  }
}

// A piecewise-linear factor over the band limits 150, 290, 540, 750 and, where
// given, `top` with f[4] from there on.
double factorAt(double t, const std::vector<double>& f, double top) {
  if (t < 150.0) return f[0];
  if (t < 290.0) return f[0] + (f[1] - f[0]) * (t - 150.0) / 140.0;
  if (t < 540.0) return f[1] + (f[2] - f[1]) * (t - 290.0) / 250.0;
  if (t < 750.0) return f[2] + (f[3] - f[2]) * (t - 540.0) / 210.0;
  return t < top ? f[3] : f[4];
}

struct Curve {
  const char* delumped;
  const char* base;
  const char* factors;  // the factor names without their number
  int firstEquation;    // its band-1 row
  std::vector<double> values;  // the factors, F1 to F4 (and F5)
};

// The grid curves with distinct factors: sulfur with a fifth, the others with
// their fourth above the recycle cut point.
std::vector<Curve> residueCurves() {
  return {{"DELUMPSULFUR", "BASE_SULFUR", "S_X", 92, {2.0, 3.0, 5.0, 7.0, 11.0}},
          {"DELUMPBN", "BASE_BN", "N_X", 93, {13.0, 17.0, 19.0, 23.0, 23.0}},
          {"DELUMPINVSG", "BASE_SG_INV", "SG_X", 94, {0.5, 0.25, 0.125, 0.0625, 0.0625}},
          {"DELUMPCCR", "BASE_CCR", "CCR_X", 95, {1.5, 2.5, 3.5, 4.5, 4.5}}};
}
std::vector<Curve> compositionCurves() {
  return {{"DELUMPAROM", "BASE_AROM", "AROM_X", 235, {1.1, 1.2, 1.3, 1.4, 1.4}},
          {"DELUMPNAPH", "BASE_NAPH", "NAPH_X", 236, {0.9, 0.8, 0.7, 0.6, 0.6}},
          {"DELUMPOLEF", "BASE_OLEF", "OLEF_X", 237, {2.0, 1.0, 3.0, 0.5, 0.5}},
          {"DELUMPRON", "BASE_RON", "RON_X", 238, {1.01, 1.02, 1.03, 1.04, 1.04}},
          {"DELUMPMON", "BASE_MON", "MON_X", 239, {0.99, 0.98, 0.97, 0.96, 0.96}},
          {"DELUMPCI", "BASE_CI", "CI_X", 240, {1.5, 0.5, 1.25, 0.75, 0.75}},
          {"DELUMPFPI", "BASE_FPI", "FPI_X", 241, {3.0, 2.0, 4.0, 5.0, 5.0}},
          {"DELUMPPPI", "BASE_PPI", "PPI_X", 242, {1.3, 1.7, 1.9, 2.3, 2.3}}};
}

void setFactors(Stravane& s, const std::vector<Curve>& curves, int count) {
  for (const auto& c : curves)
    for (int k = 0; k < count; ++k)
      s.variable(std::string(c.factors) + std::to_string(k + 1)).SetCurrentValue(c.values[static_cast<std::size_t>(k)]);
}

}  // namespace

// With every factor at its start value 1.0, each delumped curve is its base-case curve.
TEST(StravaneGridValues, WithEveryFactorOneTheDelumpedCurvesAreTheBaseCurves) {
  Stravane s;
  std::vector<Curve> curves = residueCurves();
  const auto composition = compositionCurves();
  curves.insert(curves.end(), composition.begin(), composition.end());
  // Left sides at 0.0: the residual is then exactly the right side's negative.
  for (const auto& c : curves)
    for (int point = 1; point <= 53; ++point) s.variable(at(c.delumped, point)).SetCurrentValue(0.0);
  const auto e = evaluate(s);
  for (const auto& c : curves) {
    for (int k = 1; k <= 4; ++k) ASSERT_EQ(s.variable(std::string(c.factors) + std::to_string(k)).fv(), 1.0);
    for (int point = 1; point <= 53; ++point)
      EXPECT_DOUBLE_EQ(rightSide(s, e, eqn(c.firstEquation), point - 1, at(c.delumped, point)),
                       s.variable(at(c.base, point)).fv())
          << c.delumped << " at " << point;
  }
}

// The band of each grid point at the default grid, and the factor the band gives.
TEST(StravaneGridValues, BandsOfTheGridPointsAndTheirFactors) {
  Stravane s;
  const auto residue = residueCurves();
  const auto composition = compositionCurves();
  setFactors(s, residue, 4);
  s.variable("S_X5").SetCurrentValue(11.0);
  setFactors(s, composition, 4);
  const auto e = evaluate(s);
  const struct {
    int first, last, band;
  } residueBands[] = {{1, 3, 1}, {4, 11, 2}, {12, 25, 3}, {26, 36, 4}, {37, 40, 5}, {41, 53, 6}},
    compositionBands[] = {{1, 3, 1}, {4, 11, 2}, {12, 25, 3}, {26, 36, 4}, {37, 53, 5}};
  const double recCut = s.variable("REC_CUT_PT").fv();
  ASSERT_EQ(recCut, 820.0);
  for (const auto& b : residueBands)
    for (int point = b.first; point <= b.last; ++point)
      for (const auto& c : residue) {
        const std::string first = eqn(c.firstEquation);
        EXPECT_EQ(active(e, first, point - 1), eqn(c.firstEquation + 4 * (b.band - 1))) << c.delumped << point;
        const double t = s.variable(at("BASE_TEMP", point)).fv();
        EXPECT_NEAR(rightSide(s, e, first, point - 1, at(c.delumped, point)),
                    s.variable(at(c.base, point)).fv() * factorAt(t, c.values, recCut),
                    1e-12 * std::abs(s.variable(at(c.base, point)).fv()) * 23.0)
            << c.delumped << " at " << point;
      }
  for (const auto& b : compositionBands)
    for (int point = b.first; point <= b.last; ++point)
      for (const auto& c : composition) {
        const std::string first = eqn(c.firstEquation);
        EXPECT_EQ(active(e, first, point - 1), eqn(c.firstEquation + 8 * (b.band - 1))) << c.delumped << point;
        const double t = s.variable(at("BASE_TEMP", point)).fv();
        // The pour-point index keeps PPI_X3 from 290 to 540.
        const bool pourPointBand3 = std::string(c.delumped) == "DELUMPPPI" && b.band == 3;
        const double factor = pourPointBand3 ? c.values[2] : factorAt(t, c.values, 1e300);
        EXPECT_NEAR(rightSide(s, e, first, point - 1, at(c.delumped, point)), s.variable(at(c.base, point)).fv() * factor,
                    1e-12 * std::abs(s.variable(at(c.base, point)).fv()) * 5.0)
            << c.delumped << " at " << point;
      }
}

// A boiling point on a band limit takes the higher band; S_X5 never applies below 750.
TEST(StravaneGridValues, ABoilingPointOnALimitTakesTheHigherBand) {
  const struct {
    int point;
    double temperature;
    double recCut;
    int residueBand, compositionBand;
  } cases[] = {{4, 150.0, 820.0, 2, 2},   {12, 290.0, 820.0, 3, 3}, {26, 540.0, 820.0, 4, 4},
               {37, 750.0, 820.0, 5, 5},  {41, 820.0, 820.0, 6, 5}, {40, 806.0, 806.0, 6, 5},
               {37, 752.0, 700.0, 6, 5},  {36, 734.0, 700.0, 4, 4}, {37, 750.0, 750.0, 6, 5}};
  for (const auto& c : cases) {
    Stravane s;
    setFactors(s, residueCurves(), 4);
    s.variable("S_X5").SetCurrentValue(11.0);
    setFactors(s, compositionCurves(), 4);
    s.variable(at("BASE_TEMP", c.point)).SetCurrentValue(c.temperature);
    s.variable("REC_CUT_PT").SetCurrentValue(c.recCut);
    const auto e = evaluate(s);
    const int pass = c.point - 1;
    EXPECT_EQ(active(e, "QX_Eqn92", pass), eqn(92 + 4 * (c.residueBand - 1))) << c.temperature << " " << c.recCut;
    EXPECT_EQ(active(e, "QX_Eqn235", pass), eqn(235 + 8 * (c.compositionBand - 1))) << c.temperature;
  }
  // At 290 the pour-point index steps to PPI_X3 while the others go on from their second factor.
  Stravane s;
  setFactors(s, compositionCurves(), 4);
  s.variable("BASE_TEMP(12)").SetCurrentValue(290.0);
  const auto e = evaluate(s);
  EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn235", 11, "DELUMPAROM(12)"), s.variable("BASE_AROM(12)").fv() * 1.2);
  EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn242", 11, "DELUMPPPI(12)"), s.variable("BASE_PPI(12)").fv() * 1.9);
}

// The volume curve and its split, from the model's own trees: each point's
// mass over its gravity, normalised; the cuts' shares of each point.
TEST(StravaneGridValues, TheVolumeSplitSharesEveryPointAndSumsToOne) {
  Stravane s;
  // What the first families determine: the delumping curve at its base
  // masses and the reciprocal base gravities.
  for (int point = 1; point <= 53; ++point) {
    s.variable(at("DELUMPCURVE", point)).SetCurrentValue(s.variable(at("BASE_DELUMP", point)).fv());
    s.variable(at("BASE_SG_INV", point)).SetCurrentValue(1.0 / s.variable(at("BASE_SG", point)).fv());
  }
  settle(s, 50, 50);
  settle(s, 101, 115);
  double total = 0.0;
  for (int point = 1; point <= 53; ++point)
    total += s.variable(at("BASE_DELUMP", point)).fv() / s.variable(at("BASE_SG", point)).fv();
  const char* cuts[] = {"LN", "HN", "L", "H", "REC"};
  double volumes = 0.0, cumulatives = 0.0;
  for (int point = 1; point <= 53; ++point) {
    const double volume = s.variable(at("DELUMPVOLUMECURVE", point)).fv();
    EXPECT_NEAR(volume, s.variable(at("BASE_DELUMP", point)).fv() / s.variable(at("BASE_SG", point)).fv() / total,
                1e-15)
        << point;
    double shares = 0.0;
    for (const char* cut : cuts) shares += s.variable(at(std::string(cut) + "_LUMP_VOLUME", point)).fv();
    EXPECT_NEAR(shares, volume, 1e-15) << point;
    volumes += volume;
  }
  for (const char* cut : cuts) cumulatives += s.variable(at(std::string(cut) + "_LUMP_VOLUME_CUM", 53)).fv();
  EXPECT_NEAR(volumes, 1.0, 1e-14);
  EXPECT_NEAR(cumulatives, 1.0, 1e-14);
  // A point on a cut point goes to the cut below; one with a cut point inside its range is shared.
  const struct {
    int point;
    const char* cut;
    double share;
  } shares[] = {{8, "LN", 1.0},          {9, "LN", 0.0},         {9, "HN", 1.0},       {15, "HN", 2.0 / 3.0},
                {15, "L", 1.0 / 3.0},     {32, "L", 1.0 / 3.0},   {32, "H", 2.0 / 3.0}, {41, "H", 7.0 / 9.0},
                {41, "REC", 2.0 / 9.0},   {42, "REC", 1.0},       {1, "LN", 1.0},       {1, "HN", 0.0}};
  for (const auto& c : shares)
    EXPECT_NEAR(s.variable(at(std::string(c.cut) + "_LUMP_VOLUME", c.point)).fv(),
                c.share * s.variable(at("DELUMPVOLUMECURVE", c.point)).fv(), 1e-15)
        << c.cut << " at " << c.point;
}

// At the default operating data every difference is zero and every constant
// 0.0: each measured value is its intercept.
TEST(StravaneGridValues, MeasuredAromaticsNaphthenesAndOlefinsAtTheDefaults) {
  Stravane s;
  const auto e = evaluate(s);
  const struct {
    int equation;
    const char* measured;
    double value;
  } cases[] = {{223, "LN_AROM_MEAS", 4.35},  {224, "HN_AROM_MEAS", 21.7}, {225, "L_AROM_MEAS", 39.0},
               {226, "H_AROM_MEAS", 59.0},   {227, "LN_NAPH_MEAS", 11.73}, {228, "HN_NAPH_MEAS", 19.6},
               {229, "L_NAPH_MEAS", 24.25},  {230, "H_NAPH_MEAS", 16.25}, {231, "LN_OLEF_MEAS", 58.43},
               {232, "HN_OLEF_MEAS", 30.2},  {233, "L_OLEF_MEAS", 12.5},  {234, "H_OLEF_MEAS", 8.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rightSide(s, e, eqn(c.equation), 0, c.measured), c.value) << c.measured;
}

// Predictions by mass and gravity, REC's guarded sulfur, the combined H and REC sulfur, a bias.
TEST(StravaneGridValues, PredictionsAndTheRecycleSulfurGuard) {
  const struct {
    double recMass;
    const char* branch;
    double predicted;  // REC's sum 0.5 over its mass, or H's prediction 2.75
  } guard[] = {{0.0, "QX_Eqn162", 2.75}, {-0.001, "QX_Eqn162", 2.75}, {1e-300, "QX_Eqn161", 0.5 / 1e-300},
               {0.2, "QX_Eqn161", 2.5}};
  for (const auto& c : guard) {
    Stravane s;
    s.variable("REC_LUMP_CALC").SetCurrentValue(c.recMass);
    s.variable("REC_SULFUR_CUM(53)").SetCurrentValue(0.5);
    s.variable("H_SULFUR_PRED").SetCurrentValue(2.75);
    const auto e = evaluate(s);
    EXPECT_EQ(active(e, "QX_Eqn161", 0), c.branch) << c.recMass;
    EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn161", 0, "REC_SULFUR_PRED"), c.predicted) << c.recMass;
  }
  Stravane s;
  const struct {
    const char* name;
    double value;
  } values[] = {{"LN_SULFUR_CUM(53)", 0.3}, {"LN_LUMP_CUM(53)", 0.12}, {"L_CCR_CUM(53)", 0.6},
                {"L_LUMP_CALC", 0.2},       {"L_LUMP_CUM(53)", 0.3},  {"H_LUMP_CALC", 0.2},
                {"H_INVSG_CUM(53)", 0.25},  {"H_SULFUR_MEAS", 2.0},   {"REC_SULFUR_MEAS", 3.0},
                {"H_LUMP_CUM(53)", 0.3},    {"REC_LUMP_CUM(53)", 0.1}, {"LN_SULFUR_PRED", 2.5},
                {"LN_SULFUR_MEAS", 2.625},  {"LN_SULFUR_BIAS", 0.0}};
  for (const auto& v : values) s.variable(v.name).SetCurrentValue(v.value);
  const auto e = evaluate(s);
  EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn153", 0, "LN_SULFUR_PRED"), 0.3 / 0.12);
  EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn159", 0, "L_CCR_PRED"), 3.0) << "over L_LUMP_CALC";
  EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn180", 0, "H_SG_PRED"), 0.8);
  EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn168", 0, "TOTAL_H_SULFUR_MEAS"), 2.25);
  EXPECT_DOUBLE_EQ(rightSide(s, e, "QX_Eqn163", 0, "LN_SULFUR_BIAS"), 0.125) << "measured less predicted";
}

// The boiling-point walk: the grid temperature while the normalised
// cumulative is at or below the level (a tie included), the interpolation at
// the first point beyond, then the element before.
TEST(StravaneGridValues, TheBoilingPointWalk) {
  Stravane s;
  // LN's cumulative volume, a quarter of the whole product at point 53's half:
  // the normalised value is exactly 0.1 at point 3 and exactly 0.5 at point 10.
  const double cumulative[] = {0.01, 0.03, 0.05, 0.07, 0.1, 0.15, 0.18, 0.2, 0.22, 0.25, 0.3};
  for (int point = 1; point <= 53; ++point)
    s.variable(at("LN_LUMP_VOLUME_CUM", point))
        .SetCurrentValue(point <= 11 ? cumulative[point - 1] : point == 53 ? 0.5 : 0.3 + 0.2 * (point - 11) / 42.0);
  ASSERT_EQ(s.variable("LN_LUMP_VOLUME_CUM(53)").fv(), 0.5);
  s.variable("LN_TBP50_CUM(11)").SetCurrentValue(123.0);
  const auto e = evaluate(s);
  auto temperature = [&](int point) { return s.variable(at("BASE_TEMP", point)).fv(); };
  const struct {
    int point;
    const char* row;
    const char* walk;
    const char* branch;
    double value;
  } cases[] = {
      {2, "QX_Eqn377", "LN_TBP50_CUM", "QX_Eqn377", temperature(2)},
      {10, "QX_Eqn377", "LN_TBP50_CUM", "QX_Eqn377", temperature(10)},  // a tie: the outer branch
      // The last factor is 0.5 less the cumulative itself (0.25), not less the normalised 0.5.
      {11, "QX_Eqn377", "LN_TBP50_CUM", "QX_Eqn378", temperature(10) + (temperature(11) - temperature(10)) / 0.1 * 0.25},
      {12, "QX_Eqn377", "LN_TBP50_CUM", "QX_Eqn379", 123.0},
      {3, "QX_Eqn392", "LN_TBP10_CUM", "QX_Eqn392", temperature(3)},  // a tie at 0.1
      {4, "QX_Eqn392", "LN_TBP10_CUM", "QX_Eqn393", temperature(3) + (temperature(4) - temperature(3)) / (0.14 - 0.1) * 0.05},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(active(e, c.row, c.point - 2), c.branch) << c.walk << " at " << c.point;
    EXPECT_NEAR(rightSide(s, e, c.row, c.point - 2, at(c.walk, c.point)), c.value, 1e-9) << c.walk << " at " << c.point;
  }
}
