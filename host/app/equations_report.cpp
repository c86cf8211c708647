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

bool sameBits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string treeText(const std::vector<zelvox::TreeToken>& tokens) {
  std::string text;
  for (const auto& token : tokens) {
    if (!text.empty()) text += ' ';
    switch (token.kind) {
      case zelvox::TreeToken::Op: text += "#" + std::to_string(token.code); break;
      case zelvox::TreeToken::Real: text += formatReal(token.real); break;
      case zelvox::TreeToken::Integer: text += std::to_string(token.integer); break;
      case zelvox::TreeToken::Variable: text += zelvox::displayName(*token.variable); break;
    }
  }
  return text;
}

}  // namespace

bool Session::setUpEquations(std::string& why) {
  auto& state = model_->HostState();
  groupBase_ = QX_ModelType::m_stLastGroup;  // the model's groups follow the last one handed out
  structureResult_ = model_->SetUpEquations();
  if (structureResult_ < 0) {
    why = "SetUpEquations failed with " + std::to_string(structureResult_);
    return false;
  }
  // The pattern buffer holds one entry per nonzero, with room to spare.
  pattern_.assign(state.nonzeros.size() * 2 + 64, 0);
  long long* p = pattern_.data();
  long long* q = pattern_.data();
  state.patternEnd = pattern_.data() + pattern_.size();
  counterBase_ = state.baseJacPattern.value_or(0);
  patternResult_ = model_->JacPattern(p, q, nullptr);
  state.patternEnd = nullptr;
  if (p > pattern_.data() + pattern_.size()) {
    why = "JacPattern went past the end of the pattern buffer";
    return false;
  }
  recorded_ = std::make_unique<RecordedEquations>(state, counterBase_);
  return true;
}

std::vector<double> Session::compiledResiduals(bool& computed) {
  const int rows = recorded_->rows();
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
  captureMessages(nullptr);
  computed = end == static_cast<int>(entries) && entries > 0;
  buffer.resize(entries);
  return buffer;
}

void Session::set(const std::string& assignment) {
  const auto equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0)
    throw PluginError("--set takes NAME=VALUE, not '" + assignment + "'");
  const std::string name = assignment.substr(0, equals);
  const std::string text = assignment.substr(equals + 1);
  QX_Containable* property = find(name);
  if (!property) throw PluginError("the model has no variable or parameter '" + name + "'");
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(property)) {
    double value = 0.0;
    auto result = std::from_chars(first, last, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != last)
      throw PluginError("'" + text + "' is not a number (for " + name + ")");
    variable->SetCurrentValue(value);
  } else if (auto* parameter = dynamic_cast<QX_INTEGERPARAMETER*>(property)) {
    int value = 0;
    auto result = std::from_chars(first, last, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != last)
      throw PluginError("'" + text + "' is not a whole number (for " + name + ")");
    parameter->SetCurrentValue(value);
  } else {
    throw PluginError("'" + name + "' is neither a real variable nor an integer parameter");
  }
}

void printEquations(Session& session, std::ostream& out) {
  const auto& state = session.model().HostState();
  const int groupBase = session.groupBase();
  const int base = session.counterBase();
  for (const auto& record : state.expressions) {
    if (record.condition) {
      out << record.name << " d" << record.depth << " f" << record.firstEquation - base << " e"
          << record.equationIndex - base << ": " << treeText(record.tokens) << '\n';
    } else {
      out << record.name << " g" << record.group - groupBase << " e" << record.equationIndex - base << ": "
          << treeText(record.tokens) << '\n';
    }
  }
}

void printResiduals(Session& session, std::ostream& out) {
  bool computed = false;
  const auto compiled = session.compiledResiduals(computed);
  const auto recorded = session.recorded().residuals();
  for (std::size_t row = 0; row < recorded.residuals.size(); ++row) {
    const auto* equation = recorded.active[row];
    out << row << ' ' << (equation ? equation->name : "?") << ' '
        << formatReal(computed ? compiled[row] : recorded.residuals[row]) << '\n';
  }
}

void printJacobian(Session& session, std::ostream& out, std::ostream& messages) {
  bool computed = false;
  std::vector<std::string> lines;
  auto entries = session.compiledJacobian(computed, &lines);
  if (!computed) entries = session.recorded().jacobian(&lines);
  for (const auto& line : lines) messages << "message: " << line << '\n';
  const auto& rows = session.recorded().entryRows();
  const auto& variables = session.recorded().entryVariables();
  for (std::size_t k = 0; k < entries.size(); ++k)
    out << rows[k] << ' ' << (variables[k] ? zelvox::displayName(*variables[k]) : "?") << ' '
        << formatReal(entries[k]) << '\n';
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
    const bool sameMessages = compiledMessages == treeMessages;
    out << "derivative messages: " << compiledMessages.size() << (sameMessages ? " (the same from both)" : " (differ)")
        << '\n';
    passed = passed && differ == 0 && sameMessages;
  } else {
    out << "derivatives: the model leaves them to the host (trees only)\n";
  }

  // Central differences of each row's residual, per variable of the row.
  const auto& derivatives = jacobianComputed ? compiledEntries : treeEntries;
  const auto& rows = recorded.entryRows();
  const auto& variables = recorded.entryVariables();
  std::map<std::pair<int, QX_VarParam*>, double> analytic;
  for (std::size_t k = 0; k < derivatives.size(); ++k) {
    const int row = rows[k];
    if (row < 0 || !variables[k] || !base.active[static_cast<std::size_t>(row)]) continue;
    // Only the entries of the equation that is active for the row.
    const auto* record = base.active[static_cast<std::size_t>(row)];
    const long long count = static_cast<long long>(std::count_if(record->tokens.begin(), record->tokens.end(), [](const auto& t) {
      return t.kind == zelvox::TreeToken::Variable;
    }));
    if (static_cast<long long>(k) < record->patternOffset || static_cast<long long>(k) >= record->patternOffset + count) continue;
    analytic[{row, variables[k]}] += derivatives[k];
  }
  int checked = 0, skipped = 0, outside = 0;
  double largest = 0.0;
  for (const auto& [key, value] : analytic) {
    const auto [row, variable] = key;
    auto* real = dynamic_cast<QX_REALVARIABLE*>(variable);
    const auto* record = base.active[static_cast<std::size_t>(row)];
    if (!real || !std::isfinite(value)) {
      ++skipped;
      continue;
    }
    const double x = real->fv();
    const double h = 1e-6 * std::max(1.0, std::fabs(x));
    real->SetCurrentValue(x + h);
    const auto up = recorded.residuals();
    real->SetCurrentValue(x - h);
    const auto down = recorded.residuals();
    real->SetCurrentValue(x);
    const auto r = static_cast<std::size_t>(row);
    if (up.active[r] != record || down.active[r] != record || !std::isfinite(up.residuals[r]) ||
        !std::isfinite(down.residuals[r])) {
      ++skipped;  // a branch changes or a value is not finite: not smooth here
      continue;
    }
    const double difference = (up.residuals[r] - down.residuals[r]) / (2.0 * h);
    const double error = std::fabs(difference - value);
    const double scale = std::max({1.0, std::fabs(value), std::fabs(difference)});
    largest = std::max(largest, error / scale);
    ++checked;
    if (error > 1e-5 * scale) {
      if (outside++ < 5)
        out << "  row " << row << ", " << zelvox::displayName(*variable) << ": analytic " << formatReal(value)
            << ", central difference " << formatReal(difference) << '\n';
    }
  }
  out << "derivatives against central differences: " << checked << " checked, " << skipped << " skipped, "
      << outside << " outside tolerance (largest relative error " << largest << ")\n";
  passed = passed && outside == 0;
  out << (passed ? "check passed" : "check FAILED") << '\n';
  return passed;
}

}  // namespace host
