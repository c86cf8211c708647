#include "session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ostream>
#include <set>
#include <string_view>

#include "containment.h"
#include "output_capture.h"
#include "quorra/quorra.h"
#include "text.h"
#include "unwritten.h"
#include "zelvox/initialization.h"

namespace host {

namespace {

// The reason an operation failed: its result, and what the plug-in said
// meanwhile (through the host's message sink or on standard output).
std::string failure(const char* operation, int result, const std::vector<std::string>& lines,
                    const std::string& output) {
  std::string said;
  auto add = [&](const std::string& line) {
    if (!line.empty()) said += (said.empty() ? "" : "; ") + line;
  };
  for (const auto& line : lines) add(line);
  for (std::size_t at = 0; at < output.size();) {
    const auto end = std::min(output.find('\n', at), output.size());
    add(output.substr(at, end - at));
    at = end + 1;
  }
  return std::string("the model's ") + operation + " failed (" + std::to_string(result) + ")" +
         (said.empty() ? ", with no message" : ": " + said);
}

// Whether the model computed Residuals (Jacobian) itself, from what it
// answered: the start plus the rows (entries) it declared when it did; the
// start, with nothing written, when it leaves them to the host. A negative
// answer is the model's failure, with its messages; any other is an error
// naming both numbers.
bool computedBy(const char* operation, const char* what, int end, long long declared,
                const std::vector<double>& buffer, const std::vector<std::string>& lines) {
  if (end < 0) throw PluginError(failure(operation, end, lines, ""));
  if (declared > 0 && end == declared) return true;
  const bool wrote = std::any_of(buffer.begin(), buffer.end(), [](double v) { return !isUnwritten(v); });
  if (end == 0 && !wrote) return false;
  if (end == 0)
    throw PluginError(std::string("the model's ") + operation + " wrote " + what +
                      " but answered 0, its start, not " + std::to_string(declared) + ", the " + what +
                      " it declared");
  throw PluginError(std::string("the model's ") + operation + " answered " + std::to_string(end) + ", not " +
                    std::to_string(declared) + " (its start 0 and the " + std::to_string(declared) + " " + what +
                    " it declared) or 0 (its start, leaving them to the host)");
}

}  // namespace

// The host's message sink: each finished line of the plug-in's messages.
// While a caller captures them, the lines are collected instead.
class Session::Sink final : public MessageSink {
 public:
  explicit Sink(std::ostream& out) : out_(out) {}
  int PrintLine(const char* line) override {
    if (capture_) capture_->emplace_back(line ? line : "");
    else out_ << messageLine(line ? line : "") << '\n';
    return 0;
  }
  int EndMessage(int code) override { return code; }
  void capture(std::vector<std::string>* lines) { capture_ = lines; }

 private:
  std::ostream& out_;
  std::vector<std::string>* capture_ = nullptr;
};

// The host's options handler: this host has no options to offer.
class Session::Handler final : public VantorOptionsHandler {
 public:
  int HandleOption(int, void*, void*, void*) override { return -1; }
};

Session::Session(const std::string& nameOrPath, std::ostream& messages)
    : sink_(std::make_unique<Sink>(messages)), handler_(std::make_unique<Handler>()),
      plugin_((enterStep(Step::Loading), Plugin::open(nameOrPath))) {
  if (auto initialise = plugin_->tarviInitialize()) {
    enterStep(Step::TarviInitialize);
    DLLInitializationData record{};
    record.version = 3;
    record.messageSink = sink_.get();
    record.optionsHandler = handler_.get();
    int accepted = 0;
    // What the plug-in throws is read here, while its library is loaded.
    try {
      accepted = initialise(&record);
    } catch (const std::exception& error) {
      throw PluginError(std::string("the plug-in's TarviInitialize failed: ") + error.what());
    } catch (...) {
      throw PluginError("the plug-in's TarviInitialize failed with an exception that is not a standard one");
    }
    if (accepted != 1) throw PluginError("the plug-in refused the initialisation record");
  }
  enterStep(Step::Factory);
  model_ = plugin_->create();
}

void Session::captureMessages(std::vector<std::string>* lines) { sink_->capture(lines); }

void Session::printMessages(const std::vector<std::string>& lines) {
  for (const auto& line : lines) sink_->PrintLine(line.c_str());
}

void Session::releaseModel() {
  enterStep(Step::Releasing);
  QX_ModelType* model = model_.release();
  if (!model) return;
  try {
    model->Release();
  } catch (const std::exception& error) {
    throw PluginError(std::string("releasing the model failed: ") + error.what());
  } catch (...) {
    throw PluginError("releasing the model failed with an exception that is not a standard one");
  }
}

Session::~Session() {
  // The model goes before its library. On the way out of an error that is
  // already reported, what its release throws is not reported again.
  try {
    releaseModel();
  } catch (...) {
  }
}

int Session::applyDefaults() {
  enterStep(Step::SetDims);
  model_->SetDims();
  enterStep(Step::ExecuteAssignments);
  int rounds = 0;
  bool again = true;
  while (again && rounds < 2) {
    ++rounds;
    zelvox::statementLogEnable(true);
    assignmentResult_ = model_->ExecuteAssignments(1, 0);
    zelvox::statementLogEnable(false);
    auto log = zelvox::statementLogTake();
    std::set<int> distinct(log.begin(), log.end());
    statements_.assign(distinct.begin(), distinct.end());
    again = false;
    for (QX_Containable* property : properties())
      if (auto* set = dynamic_cast<QX_Set*>(property); set && set->SecondPassChangedRange()) again = true;
  }
  return rounds;
}

std::vector<QX_Containable*> Session::properties() const {
  std::vector<QX_Containable*> list;
  for (int i = 0; i < model_->ContainedObjects(); ++i) {
    QX_Containable* property = model_->ContainedObject(i);
    if (!property) throw PluginError("the model's ContainedObject(" + std::to_string(i) + ") is null");
    list.push_back(property);
  }
  return list;
}

namespace {

// One index as the host writes it: decimal digits with no leading zero, after
// a minus sign for a negative index ("-0", "00" and "+1" are not indices).
bool parseIndex(std::string_view text, int& out) {
  const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
  if (digits.empty() || (digits.front() == '0' && text.size() > 1)) return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// NAME, NAME(k) or NAME(i,j) split into the name and its indices; false when
// the parentheses or an index are not well formed.
bool splitElementName(const std::string& name, std::string& base, std::vector<int>& indices) {
  base = name;
  indices.clear();
  const auto open = name.find('(');
  if (open == std::string::npos) return true;
  if (name.back() != ')') return false;
  base = name.substr(0, open);
  std::string_view list = std::string_view(name).substr(open + 1, name.size() - open - 2);
  for (;;) {
    const auto comma = list.find(',');
    int index = 0;
    if (!parseIndex(list.substr(0, comma), index)) return false;
    indices.push_back(index);
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

bool sameName(const char* registered, const std::string& name, bool anyCase) {
  if (!registered) return false;
  if (!anyCase) return name == registered;
  const std::string_view other(registered);
  return other.size() == name.size() &&
         std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

QX_Containable* Session::find(const std::string& name, bool anyCase) const {
  std::string base;
  std::vector<int> indices;
  if (!splitElementName(name, base, indices)) return nullptr;
  for (QX_Containable* property : properties()) {
    if (!sameName(property->Name(), base, anyCase)) continue;
    if (indices.empty()) return property;
    // As many indices as the array has, each within its range.
    if (auto* one = dynamic_cast<QX_BASE_I*>(property)) return indices.size() == 1 ? one->ElementAt(indices[0]) : nullptr;
    if (auto* two = dynamic_cast<QX_BASE_II*>(property))
      return indices.size() == 2 ? two->ElementAt(indices[0], indices[1]) : nullptr;
    return nullptr;
  }
  return nullptr;
}

namespace {

// A value for one real variable or integer parameter, checked and ready.
struct Assignment {
  QX_REALVARIABLE* real = nullptr;
  QX_INTEGERPARAMETER* integer = nullptr;
  double realValue = 0.0;
  int integerValue = 0;
  void apply() const {
    if (real) real->SetCurrentValue(realValue);
    else integer->SetCurrentValue(integerValue);
  }
};

// The value `text` for `property` (found by `name`); throws PluginError when
// it is not one.
Assignment valueFor(QX_Containable* property, const std::string& name, const std::string& text,
                    Session::Values values) {
  if (!property) throw PluginError("the model has no variable or parameter '" + name + "'");
  // A number may carry a plus sign, one, before its digits.
  const bool plus = text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-';
  const char* first = text.data() + (plus ? 1 : 0);
  const char* last = text.data() + text.size();
  Assignment assignment;
  if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(property)) {
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    if (text.empty() || result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
      throw PluginError("'" + text + "' is not a number (for " + name + ")");
    if (result.ec == std::errc::result_out_of_range) {
      // The text is a number, too large or too small for a double. strtod
      // (in the C locale this program keeps) gives what it rounds to: an
      // underflow is a tiny or zero value, an overflow is out of range.
      value = std::strtod(text.c_str(), nullptr);
      if (std::isinf(value)) throw PluginError("'" + text + "' is out of range (for " + name + ")");
    }
    if (values == Session::Values::Finite && !std::isfinite(value))
      throw PluginError("'" + text + "' is not a finite number (for " + name + ")");
    assignment.real = variable;
    assignment.realValue = value;
  } else if (auto* parameter = dynamic_cast<QX_INTEGERPARAMETER*>(property)) {
    int value = 0;
    const auto result = std::from_chars(first, last, value);
    if (text.empty() || result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
      throw PluginError("'" + text + "' is not a whole number (for " + name + ")");
    if (result.ec == std::errc::result_out_of_range)
      throw PluginError("'" + text + "' is out of range (for " + name + ")");
    assignment.integer = parameter;
    assignment.integerValue = value;
  } else {
    throw PluginError("'" + name + "' is neither a real variable nor an integer parameter");
  }
  return assignment;
}

// The host's own properties that a script may give a text.
constexpr const char* kHostProperties[] = {"ComponentList", "UserNotes"};

}  // namespace

void Session::set(const std::string& assignment, Values values) {
  const auto equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0)
    throw PluginError("--set takes NAME=VALUE, not '" + assignment + "'");
  const std::string name = assignment.substr(0, equals);
  QX_Containable* property = find(name);
  // An array named with well-formed indices, but as many as it does not
  // have, says so.
  std::string base;
  std::vector<int> indices;
  if (!property && splitElementName(name, base, indices) && !indices.empty()) {
    if (QX_Containable* array = find(base)) {
      const std::size_t takes = dynamic_cast<QX_BASE_II*>(array) ? 2 : dynamic_cast<QX_BASE_I*>(array) ? 1 : 0;
      if (takes != 0 && takes != indices.size())
        throw PluginError("the array " + base + " takes " + std::to_string(takes) +
                          (takes == 1 ? " index" : " indices") + ", not " + std::to_string(indices.size()) + " ('" +
                          name + "')");
    }
  }
  valueFor(property, name, assignment.substr(equals + 1), values).apply();
}

void Session::runScript(const std::string& name) {
  enterStep(Step::Script);
  const std::u16string wide(name.begin(), name.end());
  const char16_t* text = model_->ScriptText(wide.c_str(), 0);
  if (!text) throw PluginError("the model has no script '" + name + "'");
  const std::string body = narrow(text);

  std::vector<Assignment> assignments;
  auto hostProperties = hostProperties_;
  std::size_t at = 0;
  for (int number = 1; at < body.size(); ++number) {
    const auto end = std::min(body.find('\n', at), body.size());
    const std::string line = body.substr(at, end - at);
    at = end + 1;
    auto refuse = [&](const std::string& why) {
      throw PluginError("script '" + name + "' line " + std::to_string(number) + " '" + line + "': " + why);
    };
    if (line == "DisableIncrementalUpdate" || line == "EnableIncrementalUpdate") continue;
    constexpr std::string_view kHead = "Me.", kValue = ".value = ";
    const auto value = line.find(kValue);
    if (line.rfind(kHead, 0) != 0 || value == std::string::npos || value <= kHead.size())
      refuse("not a line of the form Me.<name>.value = <value>");
    const std::string target = line.substr(kHead.size(), value - kHead.size());
    const std::string valueText = line.substr(value + kValue.size());
    const auto* host = std::find_if(std::begin(kHostProperties), std::end(kHostProperties),
                                    [&](const char* p) { return sameName(p, target, true); });
    if (host != std::end(kHostProperties)) {
      if (valueText.size() < 2 || valueText.front() != '"' || valueText.back() != '"' ||
          valueText.find('"', 1) != valueText.size() - 1)
        refuse("the value of " + std::string(*host) + " is a text in double quotes");
      const std::string content = valueText.substr(1, valueText.size() - 2);
      auto known = std::find_if(hostProperties.begin(), hostProperties.end(),
                                [&](const auto& entry) { return entry.first == *host; });
      if (known != hostProperties.end()) known->second = content;
      else hostProperties.emplace_back(*host, content);
      continue;
    }
    try {
      assignments.push_back(valueFor(find(target, true), target, valueText, Values::Finite));
    } catch (const PluginError& error) {
      refuse(error.what());
    }
  }
  for (const auto& assignment : assignments) assignment.apply();
  hostProperties_ = std::move(hostProperties);
}

namespace {

// While it lives, the plug-in's messages are collected in `lines`; on every
// way out, an exception's too, the sink prints them again.
class CapturedMessages {
 public:
  CapturedMessages(Session& session, std::vector<std::string>* lines) : session_(session) {
    session_.captureMessages(lines);
  }
  ~CapturedMessages() { session_.captureMessages(nullptr); }
  CapturedMessages(const CapturedMessages&) = delete;
  CapturedMessages& operator=(const CapturedMessages&) = delete;

 private:
  Session& session_;
};

}  // namespace

bool Session::setUpEquations(std::string& why) {
  auto& state = model_->HostState();
  groupBase_ = QX_ModelType::m_stLastGroup;  // the model's groups follow the last one handed out
  // The plug-in's messages of these two calls are held until the calls have
  // answered: they are part of the reason when one fails.
  std::vector<std::string> lines;
  const CapturedMessages captured(*this, &lines);
  OutputCapture output;
  enterStep(Step::SetUpEquations);
  structureResult_ = model_->SetUpEquations();
  if (structureResult_ >= 0) {
    // The pattern buffer holds one entry per nonzero, with room to spare.
    pattern_.assign(state.nonzeros.size() * 2 + 64, 0);
    long long* p = pattern_.data();
    long long* q = pattern_.data();
    state.patternEnd = pattern_.data() + pattern_.size();
    counterBase_ = state.baseJacPattern.value_or(0);
    enterStep(Step::JacPattern);
    patternResult_ = model_->JacPattern(p, q, nullptr);
    state.patternEnd = nullptr;
    patternAdvance_ = p - pattern_.data();
  }
  if (structureResult_ < 0 || patternResult_ < 0) {
    // What the plug-in wrote is the failure's reason.
    const std::string written = output.finish();
    why = structureResult_ < 0 ? failure("SetUpEquations", structureResult_, lines, written)
                               : failure("JacPattern", patternResult_, lines, written);
    return false;
  }
  // Calls that succeeded: their messages go where they would have gone.
  captureMessages(nullptr);
  printMessages(lines);
  output.passOn();
  if (patternAdvance_ > static_cast<long long>(pattern_.size())) {
    why = "JacPattern went past the end of the pattern buffer";
    return false;
  }
  recorded_ = std::make_unique<RecordedEquations>(state, counterBase_);
  // Each operation answers where its rows end: after the rows it declared.
  const int structureBase = state.baseSetUpEquations.value_or(0);
  const long long rows = recorded_->rows();
  if (structureResult_ != structureBase + rows) {
    why = "the model's SetUpEquations answered " + std::to_string(structureResult_) + ", not " +
          std::to_string(structureBase + rows) + " (the rows before its own and the " + std::to_string(rows) +
          " rows it declared)";
    return false;
  }
  if (patternResult_ != counterBase_ + rows) {
    why = "the model's JacPattern answered " + std::to_string(patternResult_) + ", not " +
          std::to_string(counterBase_ + rows) + " (the rows before its own and the " + std::to_string(rows) +
          " rows it registered)";
    return false;
  }
  return true;
}

std::vector<double> Session::compiledResiduals(bool& computed) {
  const int rows = recorded_->rows();
  std::vector<double> buffer(static_cast<std::size_t>(rows) + 1, unwritten());
  // The plug-in's messages of this call are held until it has answered: they
  // are part of the reason when it fails.
  std::vector<std::string> lines;
  int end;
  {
    const CapturedMessages captured(*this, &lines);
    const StepScope step(Step::Residuals);
    end = model_->Residuals(buffer.data(), 0, 0);
  }
  computed = computedBy("Residuals", "rows", end, rows, buffer, lines);
  printMessages(lines);
  buffer.resize(static_cast<std::size_t>(rows));
  return buffer;
}

std::vector<double> Session::compiledJacobian(bool& computed, std::vector<std::string>* messages) {
  const auto entries = static_cast<std::size_t>(recorded_->entries());
  std::vector<double> buffer(entries + 1, unwritten());
  // The plug-in's messages of this call are collected instead of printed.
  std::vector<std::string> own;
  std::vector<std::string>& lines = messages ? *messages : own;
  const std::size_t before = lines.size();
  int end;
  {
    const CapturedMessages captured(*this, &lines);
    const StepScope step(Step::Jacobian);
    end = model_->Jacobian(buffer.data(), 0, 0);
  }
  computed = computedBy("Jacobian", "entries", end, static_cast<long long>(entries), buffer,
                        std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()));
  if (!messages) printMessages(own);
  buffer.resize(entries);
  return buffer;
}

}  // namespace host
