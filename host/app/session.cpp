#include "session.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "frame/init.h"
#include "quorra/quorra.h"

namespace host {

std::string formatReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (static_cast<unsigned char>(c) < 0x20) out += '?';
    else out += c;
  }
  return out;
}

// The host's message sink: each finished line of the plug-in's messages.
// While a caller captures them, the lines are collected instead.
class Session::Sink final : public MessageSink {
 public:
  explicit Sink(std::ostream& out) : out_(out) {}
  int PrintLine(const char* line) override {
    if (capture_) capture_->emplace_back(line ? line : "");
    else out_ << "message: " << (line ? line : "") << '\n';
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
      plugin_(Plugin::open(nameOrPath)) {
  if (auto initialise = plugin_->tarviInitialize()) {
    DLLInitializationData record{};
    record.version = 3;
    record.messageSink = sink_.get();
    record.optionsHandler = handler_.get();
    if (initialise(&record) != 1) throw PluginError("the plug-in refused the initialisation record");
  }
  model_ = plugin_->create();
}

void Session::captureMessages(std::vector<std::string>* lines) { sink_->capture(lines); }

Session::~Session() {
  model_.reset();  // the model goes before its library
}

int Session::applyDefaults() {
  model_->SetDims();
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
  for (int i = 0; i < model_->ContainedObjects(); ++i) list.push_back(model_->ContainedObject(i));
  return list;
}

QX_Containable* Session::find(const std::string& name) const {
  std::string base = name;
  int i = 0, j = 0;
  bool indexed = false;
  if (auto open = name.find('('); open != std::string::npos) {
    if (name.back() != ')') return nullptr;
    base = name.substr(0, open);
    std::string inside = name.substr(open + 1, name.size() - open - 2);
    auto comma = inside.find(',');
    auto parse = [](const std::string& text, int& out) {
      auto result = std::from_chars(text.data(), text.data() + text.size(), out);
      return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
    };
    if (comma == std::string::npos) {
      if (!parse(inside, i)) return nullptr;
    } else if (!parse(inside.substr(0, comma), i) || !parse(inside.substr(comma + 1), j)) {
      return nullptr;
    }
    indexed = true;
  }
  for (QX_Containable* property : properties()) {
    if (!property->Name() || base != property->Name()) continue;
    if (!indexed) return property;
    if (auto* one = dynamic_cast<QX_BASE_I*>(property)) return j == 0 ? one->Find(i) : nullptr;
    if (auto* two = dynamic_cast<QX_BASE_II*>(property)) return two->Find(i, j);
    return nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
namespace {

const char* kindOf(QX_Containable* property) {
  if (dynamic_cast<QX_GlobalBase*>(property)) return "global";
  if (dynamic_cast<QX_INTEGERPARAMETER*>(property)) return "integer";
  if (dynamic_cast<QX_REALVARIABLE*>(property)) return "real";
  if (dynamic_cast<QX_BASE_I*>(property)) return "array";
  if (dynamic_cast<QX_BASE_II*>(property)) return "array2";
  if (dynamic_cast<QX_Set*>(property)) return "set";
  return "other";
}

std::string rangeOf(QX_Containable* property) {
  auto text = [](const QX_Set* set) {
    if (!set) return std::string("(no set)");
    if (!set->HasRange()) return std::string("(no range)");
    return std::to_string(set->First()) + ".." + std::to_string(set->Last());
  };
  if (auto* set = dynamic_cast<QX_Set*>(property)) return text(set);
  if (auto* array = dynamic_cast<QX_BASE_II*>(property))
    return text(array->m_declaredSets[0]) + "," + text(array->m_declaredSets[1]);
  if (auto* array = dynamic_cast<QX_Matrix*>(property)) return text(array->m_declaredSets[0]);
  return "-";
}

void propertyLine(std::ostream& out, const std::string& name, const char* kind,
                  const std::string& range, const std::string& value, const char* datum,
                  const std::string& spec) {
  out << std::left << std::setw(28) << name << ' ' << std::setw(7) << kind << ' ' << std::setw(9)
      << range << ' ' << std::setw(22) << value << ' ' << std::setw(7) << datum << ' ' << spec << '\n';
}

void variableLine(std::ostream& out, QX_REALVARIABLE& variable) {
  const auto& spec = variable.Specification();
  propertyLine(out, zelvox::displayName(variable), "real", "-", formatReal(variable.fv()),
               zelvox::datumKindName(variable.LastAssign().kind),
               spec.HasSpec() ? std::to_string(spec.Spec()) : "-");
}

}  // namespace

void printProperties(Session& session, std::ostream& out) {
  propertyLine(out, "NAME", "KIND", "RANGE", "VALUE", "DATUM", "SPEC");
  for (QX_Containable* property : session.properties()) {
    const std::string name = zelvox::displayName(*property);
    if (auto* global = dynamic_cast<QX_GlobalBase*>(property)) {
      auto* value = dynamic_cast<QX_STRINGPARAMETER*>(global->ValueObject());
      propertyLine(out, name, "global", "-", value ? "\"" + std::string(value->Text()) + "\"" : "-",
                   value ? zelvox::datumKindName(value->LastAssign().kind) : "none", "-");
    } else if (auto* param = dynamic_cast<QX_INTEGERPARAMETER*>(property)) {
      propertyLine(out, name, "integer", "-", std::to_string(param->fv()),
                   zelvox::datumKindName(param->LastAssign().kind), "-");
    } else if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(property)) {
      variableLine(out, *variable);
    } else if (auto* array = dynamic_cast<QX_BASE_I*>(property)) {
      propertyLine(out, name, "array", rangeOf(property), "-", "-", "-");
      for (int k = array->FirstIndex(); k < array->FirstIndex() + array->ElementCount(); ++k)
        if (auto* element = dynamic_cast<QX_REALVARIABLE*>(array->Find(k))) variableLine(out, *element);
    } else {
      propertyLine(out, name, kindOf(property), rangeOf(property), "-", "-", "-");
    }
  }
}

void printSummary(Session& session, std::ostream& out) {
  auto& model = session.model();
  std::map<std::string, int> kinds;
  int variables = 0, fixed = 0;
  auto countVariable = [&](QX_REALVARIABLE& v) {
    ++variables;
    if (v.Specification().HasSpec() && v.Specification().Spec() == 4) ++fixed;
  };
  std::ostringstream ranges;
  const auto properties = session.properties();
  for (QX_Containable* property : properties) {
    ++kinds[kindOf(property)];
    if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(property)) countVariable(*variable);
    if (auto* array = dynamic_cast<QX_BASE_I*>(property)) {
      for (int k = array->FirstIndex(); k < array->FirstIndex() + array->ElementCount(); ++k)
        if (auto* element = dynamic_cast<QX_REALVARIABLE*>(array->Find(k))) countVariable(*element);
    }
    if (auto* set = dynamic_cast<QX_Set*>(property)) ranges << "  " << property->Name() << ' ' << rangeOf(set) << '\n';
  }
  const auto& statements = session.statements();
  out << "plug-in: " << session.plugin().path() << '\n';
  out << "type: " << printable(model.QX_DefaultDESCRIPTION()) << '\n';
  out << "properties: " << properties.size() << " (global " << kinds["global"] << ", integer "
      << kinds["integer"] << ", real " << kinds["real"] << ", array " << kinds["array"] + kinds["array2"]
      << ", set " << kinds["set"] << ")\n";
  out << "real variables with elements: " << variables << " (fixed " << fixed << ", other "
      << variables - fixed << ")\n";
  out << "statements: " << statements.size();
  if (!statements.empty()) out << " (" << statements.front() << " to " << statements.back() << ")";
  out << "; ExecuteAssignments returned " << session.assignmentResult() << '\n';
  out << "set ranges:\n" << ranges.str();
}

}  // namespace host
