/*
 * Checks a model's compiled equations against the host's recorded expression trees and prints
 * them. Session::setUpEquations must run first and succeed: it calls SetUpEquations, then
 * JacPattern into a host buffer, and only then creates the RecordedEquations that every other
 * function here reads. compiledResiduals and compiledJacobian call the model with NaN-filled
 * buffers and report whether it computed the values or left them to the host. The print functions
 * write one line per equation, row or entry. runCheck compares compiled values with tree values
 * bit for bit, then checks the declared structure and the derivatives against central differences.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>

#include "frame/init.h"
#include "quorra/quorra.h"
#include "session.h"

namespace host {

namespace {

// Any two NaNs count as equal whatever their bits; other values must match bit for bit, so 0.0 and
// -0.0 differ here although they compare equal.
bool sameBits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Joins the tokens in order with single spaces: an operator prints as '#' and its code, so an
// operator with code 3 followed by the integer 7 gives "#3 7".
std::string treeText(const std::vector<zelvox::TreeToken>& tokens) {
  std::string text;
  for (const auto& token : tokens) {
    if (!text.empty()) text += ' ';
    switch (token.kind) {
      case zelvox::TreeToken::Op: text += "#" + std::to_string(token.code); break;
      case zelvox::TreeToken::Real: text += formatReal(token.real); break;
      case zelvox::TreeToken::Integer: text += std::to_string(token.integer); break;
      case zelvox::TreeToken::Variable: text += printable(zelvox::displayName(*token.variable)); break;
    }
  }
  return text;
}

}  // namespace

bool Session::setUpEquations(std::string& why) {
  auto& state = model_->HostState();
  // Read before SetUpEquations hands out the model's groups, so group numbers can later be printed
  // relative to it.
  groupBase_ = QX_ModelType::m_stLastGroup;  // the model's groups follow the last one handed out
  structureResult_ = model_->SetUpEquations();
  if (structureResult_ < 0) {
    why = "SetUpEquations failed with " + std::to_string(structureResult_);
    return false;
  }
  // The pattern buffer holds one entry per nonzero, with room to spare.
  pattern_.assign(state.nonzeros.size() * 2 + 64, 0);
  // JacPattern advances p past each entry it writes; patternEnd tells it where the buffer ends and
  // is cleared once the call returns.
  long long* p = pattern_.data();
  long long* q = pattern_.data();
  state.patternEnd = pattern_.data() + pattern_.size();
  counterBase_ = state.baseJacPattern.value_or(0);
  patternResult_ = model_->JacPattern(p, q, nullptr);
  state.patternEnd = nullptr;
  // Checked after the call, so a write past the end is reported as a failure rather than trusted.
  if (p > pattern_.data() + pattern_.size()) {
    why = "JacPattern went past the end of the pattern buffer";
    return false;
  }
  // The number of pattern entries written, which checkStructure compares with the declared
  // nonzeros.
  patternAdvance_ = p - pattern_.data();
  recorded_ = std::make_unique<RecordedEquations>(state, counterBase_);
  return true;
}

std::vector<double> Session::compiledResiduals(bool& computed) {
  const int rows = recorded_->rows();
  // One slot more than there are rows, all NaN. The values count as computed only when the model's
  // returned end equals rows and rows is positive, so zero rows always count as not computed. The
  // extra slot is dropped before returning.
  std::vector<double> buffer(static_cast<std::size_t>(rows) + 1, std::nan(""));
  const int end = model_->Residuals(buffer.data(), 0, 0);
  computed = end == rows && rows > 0;
  buffer.resize(static_cast<std::size_t>(rows));
  return buffer;
}

std::vector<double> Session::compiledJacobian(bool& computed, std::vector<std::string>* messages) {
  const auto entries = static_cast<std::size_t>(recorded_->entries());
  std::vector<double> buffer(entries + 1, std::nan(""));
  // The plug-in's messages of this call are collected instead of printed.
  captureMessages(messages);
  const int end = model_->Jacobian(buffer.data(), 0, 0);
  // Ends the capture, so messages from later calls are no longer collected.
  captureMessages(nullptr);
  computed = end == static_cast<int>(entries) && entries > 0;
  buffer.resize(entries);
  return buffer;
}

void printEquations(Session& session, std::ostream& out) {
  const auto& state = session.model().HostState();
  const int groupBase = session.groupBase();
  const int base = session.counterBase();
  for (const auto& record : state.expressions) {
    // Conditional records print their depth and first equation; other records print their group.
    // Every index is printed relative to the bases taken in setUpEquations.
    if (record.condition) {
      out << printable(record.name) << " d" << record.depth << " f" << record.firstEquation - base << " e"
          << record.equationIndex - base << ": " << treeText(record.tokens) << '\n';
    } else {
      out << printable(record.name) << " g" << record.group - groupBase << " e" << record.equationIndex - base << ": "
          << treeText(record.tokens) << '\n';
    }
  }
}

void printResiduals(Session& session, std::ostream& out) {
  bool computed = false;
  const auto compiled = session.compiledResiduals(computed);
  const auto recorded = session.recorded().residuals();
  // Uses the compiled values when the model computed them, otherwise the tree values; "?" marks a
  // row with no active equation.
  for (std::size_t row = 0; row < recorded.residuals.size(); ++row) {
    const auto* equation = recorded.active[row];
    out << row << ' ' << (equation ? printable(equation->name) : "?") << ' '
        << formatReal(computed ? compiled[row] : recorded.residuals[row]) << '\n';
  }
}

void printJacobian(Session& session, std::ostream& out, std::ostream& messages) {
  bool computed = false;
  std::vector<std::string> lines;
  auto entries = session.compiledJacobian(computed, &lines);
  // When the model leaves the derivatives to the host, the tree values are used, and the same
  // message list is passed to the tree evaluation.
  if (!computed) entries = session.recorded().jacobian(&lines);
  for (const auto& line : lines) messages << messageLine(line) << '\n';
  const auto& rows = session.recorded().entryRows();
  const auto& variables = session.recorded().entryVariables();
  for (std::size_t k = 0; k < entries.size(); ++k)
    out << rows[k] << ' ' << (variables[k] ? printable(zelvox::displayName(*variables[k])) : "?") << ' '
        << formatReal(entries[k]) << '\n';
}

// The structure that SetUpEquations declared against the pattern that
// JacPattern recorded: the same variables in the same order, one entry per
// variable occurrence of the equation trees, and as many as the pattern holds.
static bool checkStructure(Session& session, std::ostream& out) {
  const auto& state = session.model().HostState();
  const auto& recorded = session.recorded();
  const auto& variables = recorded.entryVariables();
  const long long declared = static_cast<long long>(state.nonzeros.size());
  long long differ = 0;
  const std::size_t common = std::min(state.nonzeros.size(), variables.size());
  // Compares up to the shorter of the two lists. Every difference is counted, but only the first
  // five are printed.
  for (std::size_t k = 0; k < common; ++k)
    if (state.nonzeros[k] != variables[k] && differ++ < 5)
      out << "  nonzero " << k << ": declared " << printable(zelvox::displayName(*state.nonzeros[k])) << ", tree "
          << (variables[k] ? printable(zelvox::displayName(*variables[k])) : "?") << '\n';
  // Passes only when nothing differs and the declared count, the tree entries and the pattern
  // advance are all equal.
  const bool same = differ == 0 && declared == recorded.entries() && declared == session.patternAdvance();
  out << "nonzeros, declared against the trees' variables: " << declared << " declared, " << recorded.entries()
      << " in the trees, " << session.patternAdvance() << " in the pattern, " << differ << " differ\n";
  return same;
}

// Central differences of each row's residual per variable of its active
// equation, evaluating only the statements that name the variable. The
// difference is extrapolated (Richardson: steps h and h/2) so that curvature
// does not count against a correct derivative, and compared within the
// rounding error that the size of the row's terms puts on it; when rounding
// or curvature swamps one step, larger and smaller steps are tried.
bool checkDifferences(Session& session, const RecordedEquations::Evaluation& base,
                      const std::vector<double>& derivatives, std::ostream& out) {
  const auto& recorded = session.recorded();
  const auto& rows = recorded.entryRows();
  const auto& variables = recorded.entryVariables();
  const auto& statementOfRow = recorded.statementOfRow();
  // The analytic derivative of each row by each variable of its active equation.
  std::map<QX_VarParam*, std::map<int, double>> analytic;
  // An entry counts only when its index lies inside its active equation's span, from patternOffset
  // through as many entries as the tree has variable tokens. Several entries for the same variable
  // in one row are summed.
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
    analytic[variables[k]][row] += derivatives[k];
  }

  constexpr double kRelative = 1e-5;
  constexpr double kEpsilon = 2.220446049250313e-16;
  // One evaluation each for x+h, x-h, x+h/2 and x-h/2, all starting as copies of the base
  // evaluation.
  RecordedEquations::Evaluation scratch[4] = {base, base, base, base};
  int checked = 0, skipped = 0, outside = 0;
  double largest = 0.0;
  for (const auto& [variable, byRow] : analytic) {
    auto* real = dynamic_cast<QX_REALVARIABLE*>(variable);
    // Rows of a variable that is not real, or whose value is not finite, are counted as skipped
    // without evaluation.
    if (!real || !std::isfinite(real->fv())) {
      skipped += static_cast<int>(byRow.size());
      continue;
    }
    // Only statements that hold one of these rows are re-evaluated; a row without a statement maps
    // to -1, which is removed.
    std::vector<int> statements;
    for (const auto& entry : byRow) statements.push_back(statementOfRow[static_cast<std::size_t>(entry.first)]);
    std::sort(statements.begin(), statements.end());
    statements.erase(std::unique(statements.begin(), statements.end()), statements.end());
    std::erase(statements, -1);

    // Steps relative to the variable's size, then relative to the size of the
    // rows' terms against their derivatives, where rounding needs a wider step.
    const double x = real->fv();
    double termsPerSlope = 0.0;
    for (const auto& [row, value] : byRow)
      if (const auto* record = base.active[static_cast<std::size_t>(row)])
        termsPerSlope = std::max(termsPerSlope, RecordedEquations::magnitude(record->tokens) /
                                                    std::max(1.0, std::fabs(value)));
    // For example, x = 200 gives h0 = 6e-6 * 200 = 1.2e-3, and the wide step grows further when a
    // row's terms are large against its derivative.
    const double h0 = 6e-6 * std::max(1.0, std::fabs(x));
    const double wide = 6e-6 * std::max({1.0, std::fabs(x), termsPerSlope});
    std::map<int, int> verdict;          // per row: 0 open, 1 agrees, 2 not smooth here
    std::map<int, double> firstDifference;  // per row: the difference at the first step, for the report
    bool first = true;
    for (const double h : {h0, h0 * 0.1, h0 * 10.0, h0 * 0.01, h0 * 100.0, wide, wide * 10.0}) {
      const double steps[4] = {x + h, x - h, x + h / 2, x - h / 2};
      for (int s = 0; s < 4; ++s) {
        real->SetCurrentValue(steps[s]);
        recorded.residuals(statements, scratch[s]);
      }
      // Restores the variable before any comparison, so later variables see the base state.
      real->SetCurrentValue(x);
      bool open = false;
      for (const auto& [row, value] : byRow) {
        int& state = verdict[row];
        if (state != 0) continue;
        const auto r = static_cast<std::size_t>(row);
        const auto* record = base.active[r];
        bool smooth = std::isfinite(value);
        double terms = record ? RecordedEquations::magnitude(record->tokens) : 0.0;
        // A row is smooth only if all four evaluations kept the same active equation and gave
        // finite residuals.
        for (auto& e : scratch) smooth = smooth && e.active[r] == record && std::isfinite(e.residuals[r]);
        if (!smooth) {
          // A row that is not smooth at the first step is settled as skipped; at later steps it
          // stays open, so another step size may still settle it.
          if (first) state = 2;  // a branch changes or a value is not finite
          else open = true;
          continue;
        }
        for (auto& e : scratch) terms = std::max(terms, std::fabs(e.residuals[r]));
        const double full = (scratch[0].residuals[r] - scratch[1].residuals[r]) / (2.0 * h);
        const double half = (scratch[2].residuals[r] - scratch[3].residuals[r]) / h;
        // Richardson extrapolation cancels the h-squared error. For x cubed at x = 1 with h = 0.1:
        // full is 3.01, half is 3.0025, and (4 * 3.0025 - 3.01) / 3 gives exactly 3.
        const double difference = (4.0 * half - full) / 3.0;
        const double scale = std::max({1.0, std::fabs(value), std::fabs(difference)});
        // The cancellation error grows with the size of the terms and shrinks as h grows.
        const double rounding = 64.0 * kEpsilon * terms / h;
        const double error = std::fabs(difference - value);
        // A step is accepted only when its rounding stays below a thousandth of the scale and the
        // error is within the relative tolerance plus the rounding.
        if (rounding <= 1e-3 * scale && error <= kRelative * scale + rounding) {
          state = 1;
          largest = std::max(largest, error / scale);
        } else {
          open = true;
          // emplace keeps the difference from the first failing step; later failures do not
          // overwrite it.
          firstDifference.emplace(row, difference);
        }
      }
      first = false;
      // Stops trying step sizes once no row of this variable is left open.
      if (!open) break;
    }
    for (const auto& [row, state] : verdict) {
      if (state == 2) {
        ++skipped;
        continue;
      }
      ++checked;
      if (state == 1) continue;
      // Rows that stayed open after every step are counted as checked and as outside tolerance;
      // only five are printed.
      if (outside++ < 5)
        out << "  row " << row << ", " << printable(zelvox::displayName(*variable)) << ": analytic "
            << formatReal(byRow.at(row)) << ", central difference "
            << formatReal(firstDifference[row]) << '\n';
    }
  }
  out << "derivatives against central differences: " << checked << " checked, " << skipped << " skipped, "
      << outside << " outside tolerance (largest relative error " << largest << ")\n";
  return outside == 0;
}

bool runCheck(Session& session, std::ostream& out) {
  const auto& recorded = session.recorded();
  bool passed = true;
  bool residualsComputed = false, jacobianComputed = false;
  const auto compiledRows = session.compiledResiduals(residualsComputed);
  std::vector<std::string> compiledMessages, treeMessages;
  const auto compiledEntries = session.compiledJacobian(jacobianComputed, &compiledMessages);
  // Every value is computed before anything is printed. The tree Jacobian collects its messages
  // separately, so they can be compared with the compiled ones.
  const auto base = recorded.residuals();
  const auto treeEntries = recorded.jacobian(&treeMessages);

  out << "rows: " << recorded.rows() << ", pattern entries: " << recorded.entries() << '\n';
  if (residualsComputed) {
    int differ = 0;
    for (std::size_t r = 0; r < compiledRows.size(); ++r)
      if (!sameBits(compiledRows[r], base.residuals[r])) {
        if (differ++ < 5)
          out << "  row " << r << ": compiled " << formatReal(compiledRows[r]) << ", tree "
              << formatReal(base.residuals[r]) << '\n';
      }
    out << "residuals, compiled against trees: " << compiledRows.size() << " compared, " << differ << " differ\n";
    passed = passed && differ == 0;
  } else {
    out << "residuals: the model leaves them to the host (trees only)\n";
  }
  if (jacobianComputed) {
    int differ = 0;
    for (std::size_t k = 0; k < compiledEntries.size(); ++k)
      if (!sameBits(compiledEntries[k], treeEntries[k])) {
        if (differ++ < 5)
          out << "  entry " << k << ": compiled " << formatReal(compiledEntries[k]) << ", tree "
              << formatReal(treeEntries[k]) << '\n';
      }
    out << "derivatives, compiled against trees: " << compiledEntries.size() << " compared, " << differ
        << " differ\n";
    // The messages must match exactly, in the same order and the same number.
    const bool sameMessages = compiledMessages == treeMessages;
    out << "derivative messages: " << compiledMessages.size() << (sameMessages ? " (the same from both)" : " (differ)")
        << '\n';
    passed = passed && differ == 0 && sameMessages;
  } else {
    out << "derivatives: the model leaves them to the host (trees only)\n";
  }

  // passed sits on the right of &&, so the structure and difference checks still run and print
  // after an earlier failure.
  passed = checkStructure(session, out) && passed;
  // Checks the derivatives the model computed when there are any, otherwise those from the trees.
  passed = checkDifferences(session, base, jacobianComputed ? compiledEntries : treeEntries, out) && passed;
  out << (passed ? "check passed" : "check FAILED") << '\n';
  return passed;
}

}  // namespace host
