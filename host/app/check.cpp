// The check of a model: its compiled residuals and derivatives against the
// recorded trees, its declared structure against the pattern, and its
// derivatives against central differences.
#include "check.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <unordered_map>

#include "quorra/quorra.h"
#include "session.h"
#include "text.h"

namespace host {

namespace {

bool sameBits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The structure that SetUpEquations declared against the pattern that
// JacPattern recorded: the same variables in the same order, one entry per
// variable occurrence of the equation trees, and as many as the pattern holds.
bool checkStructure(Session& session, std::ostream& out) {
  const auto& state = session.model().HostState();
  const auto& recorded = session.recorded();
  const auto& variables = recorded.entryVariables();
  const long long declared = static_cast<long long>(state.nonzeros.size());
  long long differ = 0;
  const std::size_t common = std::min(state.nonzeros.size(), variables.size());
  for (std::size_t k = 0; k < common; ++k)
    if (state.nonzeros[k] != variables[k] && differ++ < 5)
      out << "  nonzero " << k << ": declared " << printable(zelvox::displayName(*state.nonzeros[k])) << ", tree "
          << (variables[k] ? printable(zelvox::displayName(*variables[k])) : "?") << '\n';
  const bool same = differ == 0 && declared == recorded.entries() && declared == session.patternAdvance();
  out << "nonzeros, declared against the trees' variables: " << declared << " declared, " << recorded.entries()
      << " in the trees, " << session.patternAdvance() << " in the pattern, " << differ << " differ\n";
  return same;
}

// ---------------------------------------------------------------------------
// Derivatives against central differences.
//
// Each row's derivative by each variable of its active equation (the sum of
// the entries of the variable's occurrences) is judged from differences of
// the row's residual, re-evaluating only the statements that name the
// variable. A step h gives central differences over h, h/2 and h/4, each
// with the rounding that the evaluations' own error bounds put on it; two
// rounds of extrapolation (Richardson) take the curvature out, and the last
// two extrapolations differ by more than the curvature leaves in the final
// one. The final extrapolation's bound is that rounding plus that change. A
// step tells something only where the row keeps its branch and the sides of
// its kinks (Abs, Max, Min) at all six points and every value is finite.
// The verdict of a pair:
//   agrees      at some step the bound is at most kInformative of the
//               values compared and the difference lies within kRelative
//               and the bound of the analytic value, or all three
//               differences equal the analytic value;
//   disagrees   the two smallest steps that locate the derivative find it
//               outside, and agree with each other: the differences settle
//               on another value. A step locates the derivative where its
//               bound is at most kInformative of the difference itself; and,
//               unless it reaches zero, where all three differences are
//               exactly zero with little rounding, or where the analytic
//               value is not finite and the difference and its bound are;
//   undecided   neither: rounding or curvature swamps every step, the row
//               changes branch or side under every step, the differences
//               overflow, or they do not settle;
//   non-finite  the row's residual, or the variable's value, is not finite
//               at the point: there is no derivative to judge.
// A function of a variable is most often singular at zero, and its
// differences across zero can be exactly constant or finite where its
// derivative is neither: there, only differences that settle within a
// small part of themselves tell against the analytic value.
constexpr double kRelative = 1e-5;     // tolerance, relative to the larger of 1 and the values compared
constexpr double kInformative = 5e-4;  // the largest bound, relative alike, at which a step tells
constexpr double kStep = 6e-6;         // the first step, relative to the variable's size

enum class Verdict { Open, Agrees, Disagrees, Undecided, NotFinite };

// One step's extrapolated difference outside tolerance, with its bound.
struct Estimate {
  double step;
  double difference;
  double bound;
};

// A row's derivative by the variable under test.
struct Pair {
  int row;
  double analytic;
  Verdict verdict = Verdict::Open;
  std::vector<Estimate> outside;
};

double scaleOf(double analytic, double difference) {
  return std::max({1.0, std::fabs(difference), std::isfinite(analytic) ? std::fabs(analytic) : 0.0});
}

// The steps tried for a variable of value x, in order: relative to the
// larger of 1 and |x| and ten and a hundred times smaller and larger; for a
// small nonzero x the same relative to |x| itself; then wider steps, for rows
// whose rounding swamps the others.
std::vector<double> stepsFor(double x) {
  const double size = std::max(1.0, std::fabs(x));
  std::vector<double> steps;
  for (const double s : {1.0, 0.1, 10.0, 0.01, 100.0}) steps.push_back(kStep * size * s);
  if (x != 0.0 && std::fabs(x) < 1.0)
    for (const double s : {1.0, 0.1, 10.0, 0.01, 100.0}) steps.push_back(kStep * std::fabs(x) * s);
  for (double s = 1e3; s <= 1e7; s *= 10.0) steps.push_back(kStep * size * s);
  return steps;
}

// The analytic derivative of each row by each variable of its active
// equation (the sum of the entries of the variable's occurrences), the
// variables in the order of their first entry.
using RowDerivatives = std::vector<std::pair<QX_VarParam*, std::map<int, double>>>;

RowDerivatives collectDerivatives(const RecordedEquations& recorded, const RecordedEquations::Evaluation& base,
                                  const std::vector<double>& derivatives) {
  const auto& rows = recorded.entryRows();
  const auto& variables = recorded.entryVariables();
  RowDerivatives analytic;
  std::unordered_map<QX_VarParam*, std::size_t> indexOf;
  for (std::size_t k = 0; k < derivatives.size(); ++k) {
    const int row = rows[k];
    if (row < 0 || !variables[k]) continue;
    const auto* record = base.active[static_cast<std::size_t>(row)];
    if (!record) continue;
    const long long count = static_cast<long long>(std::count_if(
        record->tokens.begin(), record->tokens.end(),
        [](const auto& t) { return t.kind == zelvox::TreeToken::Variable; }));
    const auto at = static_cast<long long>(k);
    if (at < record->patternOffset || at >= record->patternOffset + count) continue;
    const auto [known, added] = indexOf.emplace(variables[k], analytic.size());
    if (added) analytic.emplace_back(variables[k], std::map<int, double>{});
    analytic[known->second].second[row] += derivatives[k];
  }
  return analytic;
}

// The judge of one variable's derivatives: the rows' residuals at six points
// about its value for a step, and each open pair's verdict from them.
class StepJudge {
 public:
  StepJudge(const RecordedEquations& recorded, const RecordedEquations::Evaluation& base,
            RecordedEquations::Evaluation (&scratch)[6], QX_REALVARIABLE* real, std::vector<Pair>& pairs,
            double& largest)
      : recorded_(recorded), base_(base), scratch_(scratch), real_(real), pairs_(pairs), largest_(largest),
        x_(real ? real->CurrentValue() : 0.0) {}

  bool anyOpen() const { return std::any_of(pairs_.begin(), pairs_.end(), open); }

  // Evaluates the open pairs' rows at x ± h, x ± h/2 and x ± h/4, and judges
  // each open pair from them.
  void tryStep(double h) {
    const double points[6] = {x_ + h, x_ - h, x_ + h / 2, x_ - h / 2, x_ + h / 4, x_ - h / 4};
    if (points[4] == points[5]) return;  // below the spacing of doubles at x
    const auto& statementOfRow = recorded_.statementOfRow();
    std::vector<int> statements;
    for (const auto& p : pairs_)
      if (open(p)) statements.push_back(statementOfRow[static_cast<std::size_t>(p.row)]);
    std::sort(statements.begin(), statements.end());
    statements.erase(std::unique(statements.begin(), statements.end()), statements.end());
    std::erase(statements, -1);
    for (int s = 0; s < 6; ++s) {
      for (const auto& p : pairs_) scratch_[s].active[static_cast<std::size_t>(p.row)] = nullptr;  // unless given again
      real_->SetCurrentValue(points[s]);
      recorded_.residuals(statements, scratch_[s]);
    }
    real_->SetCurrentValue(x_);
    for (auto& p : pairs_)
      if (open(p)) judge(p, h, points);
  }

 private:
  static bool open(const Pair& p) { return p.verdict == Verdict::Open; }

  // One pair at one step: agrees, or a located estimate outside, or nothing.
  void judge(Pair& p, double h, const double (&points)[6]) {
    const auto r = static_cast<std::size_t>(p.row);
    for (const auto& e : scratch_)
      if (e.active[r] != base_.active[r] || e.sides[r] != base_.sides[r] || !std::isfinite(e.residuals[r]) ||
          !std::isfinite(e.rounding[r]))
        return;  // another branch, side or sign, or no finite value, within the step
    // The differences over h, h/2 and h/4 with their rounding, and their
    // extrapolations; the last two extrapolations differ by more than the
    // curvature leaves in the final one.
    double d[3], rd[3];
    for (int k = 0; k < 3; ++k) {
      const auto& plus = scratch_[2 * k];
      const auto& minus = scratch_[2 * k + 1];
      const double width = points[2 * k] - points[2 * k + 1];
      d[k] = (plus.residuals[r] - minus.residuals[r]) / width;
      rd[k] = (plus.rounding[r] + minus.rounding[r]) / width + 2.0 * DBL_EPSILON * std::fabs(d[k]);
    }
    if (d[0] == p.analytic && d[1] == p.analytic && d[2] == p.analytic) {
      p.verdict = Verdict::Agrees;  // equal values agree, whatever the bound
      return;
    }
    const double first = (4.0 * d[1] - d[0]) / 3.0, second = (4.0 * d[2] - d[1]) / 3.0;
    const double difference = (16.0 * second - first) / 15.0;
    const double rounding = (64.0 * rd[2] + 20.0 * rd[1] + rd[0]) / 45.0 + 2.0 * DBL_EPSILON * std::fabs(difference);
    const double bound = rounding + std::fabs(second - first);
    const bool zero = d[0] == 0.0 && d[1] == 0.0 && d[2] == 0.0;
    const double scale = scaleOf(p.analytic, difference);
    const double error = std::fabs(difference - p.analytic);
    if (!std::isfinite(difference) || !std::isfinite(bound)) return;
    if (bound <= kInformative * scale && error <= kRelative * scale + bound) {
      p.verdict = Verdict::Agrees;
      largest_ = std::max(largest_, error / scale);
      return;
    }
    // Evidence against the analytic value: a step that locates the derivative.
    const bool settled = bound <= kInformative * std::fabs(difference);
    const bool reachesZero = x_ != 0.0 && h >= std::fabs(x_);
    const bool located =
        settled || (!reachesZero && (!std::isfinite(p.analytic) || (zero && rounding <= kInformative * scale)));
    if (located && !(error <= kRelative * scale + bound)) p.outside.push_back({h, difference, bound});
  }

  const RecordedEquations& recorded_;
  const RecordedEquations::Evaluation& base_;
  RecordedEquations::Evaluation (&scratch_)[6];
  QX_REALVARIABLE* real_;
  std::vector<Pair>& pairs_;
  double& largest_;
  double x_;
};

// Steps wide enough that a row's rounding no longer swamps them (the
// differences' rounding, about 7 times the row's over the step, a few
// millionths of the derivative), widest first, a few of them at least ten
// times apart, beyond the widest of the usual steps.
std::vector<double> wideSteps(const std::vector<Pair>& pairs, const RecordedEquations::Evaluation& base, double x) {
  std::vector<double> wide;
  for (const auto& p : pairs)
    if (p.verdict == Verdict::Open && std::isfinite(base.rounding[static_cast<std::size_t>(p.row)]))
      wide.push_back(3e6 * base.rounding[static_cast<std::size_t>(p.row)] / scaleOf(p.analytic, 0.0));
  std::sort(wide.rbegin(), wide.rend());
  std::vector<double> steps;
  double last = std::numeric_limits<double>::infinity();
  for (const double h : wide) {
    if (steps.size() == 4) break;
    if (!(h * 10.0 <= last) || h <= kStep * std::max(1.0, std::fabs(x)) * 1e7) continue;
    last = h;
    steps.push_back(h);
  }
  return steps;
}

// A pair left open after every step: the two smallest steps that located the
// derivative outside, where they agree with each other, show the differences
// settled on another value; otherwise nothing is decided.
void settle(Pair& p) {
  if (p.verdict != Verdict::Open) return;
  std::sort(p.outside.begin(), p.outside.end(), [](const Estimate& a, const Estimate& b) { return a.step < b.step; });
  p.verdict = Verdict::Undecided;
  if (p.outside.size() < 2) return;
  const Estimate& a = p.outside[0];
  const Estimate& b = p.outside[1];
  const double scale = std::max(std::fabs(a.difference), std::fabs(b.difference));
  if (std::fabs(a.difference - b.difference) <= kRelative * scale + a.bound + b.bound) p.verdict = Verdict::Disagrees;
}

}  // namespace

bool checkDifferences(Session& session, const RecordedEquations::Evaluation& base,
                      const std::vector<double>& derivatives, std::ostream& out) {
  const auto& recorded = session.recorded();
  RecordedEquations::Evaluation scratch[6] = {base, base, base, base, base, base};
  int agree = 0, disagree = 0, undecided = 0, notFinite = 0;
  double largest = 0.0;
  std::vector<Pair> pairs;
  for (const auto& [variable, byRow] : collectDerivatives(recorded, base, derivatives)) {
    auto* real = dynamic_cast<QX_REALVARIABLE*>(variable);
    pairs.clear();
    for (const auto& [row, value] : byRow) {
      pairs.push_back({row, value, Verdict::Open, {}});
      if (!real) pairs.back().verdict = Verdict::Undecided;  // nothing the host can vary
      else if (!std::isfinite(real->CurrentValue()) || !std::isfinite(base.residuals[static_cast<std::size_t>(row)]))
        pairs.back().verdict = Verdict::NotFinite;
    }
    const double x = real ? real->CurrentValue() : 0.0;
    StepJudge judge(recorded, base, scratch, real, pairs, largest);
    for (const double h : stepsFor(x)) {
      if (!judge.anyOpen()) break;
      judge.tryStep(h);
    }
    for (const double h : wideSteps(pairs, base, x)) {
      if (!judge.anyOpen()) break;
      judge.tryStep(h);
    }
    for (auto& p : pairs) {
      settle(p);
      switch (p.verdict) {
        case Verdict::Agrees: ++agree; break;
        case Verdict::Undecided: ++undecided; break;
        case Verdict::NotFinite: ++notFinite; break;
        default:
          if (disagree++ < 5)
            out << "  row " << p.row << ", " << printable(zelvox::displayName(*variable)) << ": analytic "
                << formatReal(p.analytic) << ", central difference " << formatReal(p.outside[0].difference) << '\n';
      }
    }
  }
  out << "derivatives against central differences: " << agree << " agree, " << disagree << " disagree, "
      << undecided << " undecided, " << notFinite << " non-finite (largest relative error " << largest << ")\n";
  return disagree == 0;
}

namespace {

// The model's own values against the trees', bit for bit (NaN matches NaN):
// the first five that differ, then a line with the counts; true when none do.
bool compareValues(const char* what, const char* item, const std::vector<double>& compiled,
                   const std::vector<double>& trees, std::ostream& out) {
  int differ = 0;
  for (std::size_t k = 0; k < compiled.size(); ++k)
    if (!sameBits(compiled[k], trees[k]) && differ++ < 5)
      out << "  " << item << " " << k << ": compiled " << formatReal(compiled[k]) << ", tree " << formatReal(trees[k])
          << '\n';
  out << what << ", compiled against trees: " << compiled.size() << " compared, " << differ << " differ\n";
  return differ == 0;
}

}  // namespace

bool compareMessages(const std::vector<std::string>& compiled, const std::vector<std::string>& trees,
                     std::ostream& out) {
  const bool same = compiled == trees;
  out << "derivative messages: " << compiled.size() << (same ? " (the same from both)" : " (differ)") << '\n';
  if (same) return true;
  // Both lists, the first five of each, so that the difference shows.
  auto list = [&](const char* from, const std::vector<std::string>& messages) {
    out << "  " << from << ": " << messages.size() << '\n';
    for (std::size_t k = 0; k < messages.size() && k < 5; ++k) out << "    " << printable(messages[k]) << '\n';
  };
  list("compiled", compiled);
  list("trees", trees);
  return false;
}

bool runCheck(Session& session, std::ostream& out) {
  const auto& recorded = session.recorded();
  bool passed = true;
  bool residualsComputed = false, jacobianComputed = false;
  const auto compiledRows = session.compiledResiduals(residualsComputed);
  std::vector<std::string> compiledMessages, treeMessages;
  const auto compiledEntries = session.compiledJacobian(jacobianComputed, &compiledMessages);
  const auto base = recorded.residuals();
  const auto treeEntries = recorded.jacobian(&treeMessages);

  out << "rows: " << recorded.rows() << ", pattern entries: " << recorded.entries() << '\n';
  if (residualsComputed) {
    passed = compareValues("residuals", "row", compiledRows, base.residuals, out) && passed;
  } else {
    out << "residuals: the model leaves them to the host (trees only)\n";
  }
  if (jacobianComputed) {
    const bool same = compareValues("derivatives", "entry", compiledEntries, treeEntries, out);
    const bool sameMessages = compareMessages(compiledMessages, treeMessages, out);
    passed = passed && same && sameMessages;
  } else {
    out << "derivatives: the model leaves them to the host (trees only)\n";
  }

  passed = checkStructure(session, out) && passed;
  passed = checkDifferences(session, base, jacobianComputed ? compiledEntries : treeEntries, out) && passed;
  out << (passed ? "check passed" : "check FAILED") << '\n';
  return passed;
}

}  // namespace host
