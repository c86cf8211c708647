// The reports of the command-line host: what a model declares, the equations
// it registered, and its residuals and derivatives at the current values.
#include "reports.h"

#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

#include "quorra/quorra.h"
#include "session.h"
#include "text.h"

namespace host {

namespace {

// Tokens are joined by spaces in prefix order, with an operation shown as # followed by its code.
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

// The first cast that succeeds wins, so a type that matches several checks gets the earliest
// label.
const char* kindOf(QX_Containable* property) {
  if (dynamic_cast<QX_GlobalBase*>(property)) return "global";
  if (dynamic_cast<QX_INTEGERPARAMETER*>(property)) return "integer";
  if (dynamic_cast<QX_REALVARIABLE*>(property)) return "real";
  if (dynamic_cast<QX_BASE_I*>(property)) return "array";
  if (dynamic_cast<QX_BASE_II*>(property)) return "array2";
  if (dynamic_cast<QX_Set*>(property)) return "set";
  return "other";
}

// Sets show First..Last, two-index arrays show both declared sets separated by a comma, and a
// QX_Matrix shows its first declared set.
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

// std::left stays set on the stream, while each setw applies only to the next field; a longer
// field is not cut but pushes the later columns right.
void propertyLine(std::ostream& out, const std::string& name, const char* kind,
                  const std::string& range, const std::string& value, const char* datum,
                  const std::string& spec) {
  out << std::left << std::setw(28) << printable(name) << ' ' << std::setw(7) << kind << ' ' << std::setw(9)
      << range << ' ' << std::setw(22) << printable(value) << ' ' << std::setw(7) << datum << ' ' << spec << '\n';
}

// The real elements of a two-index array, row by row.
template <class Visit>
void forEachElement(QX_BASE_II& array, Visit visit) {
  // Indices run from the first row and column over their counts; elements that are not real
  // variables are skipped.
  for (int i = array.FirstRow(); i < array.FirstRow() + array.RowCount(); ++i)
    for (int j = array.FirstColumn(); j < array.FirstColumn() + array.ColumnCount(); ++j)
      if (auto* element = dynamic_cast<QX_REALVARIABLE*>(array.ElementAt(i, j))) visit(*element);
}

// The specification is printed as its number, or "-" when there is none.
void variableLine(std::ostream& out, QX_REALVARIABLE& variable) {
  const auto& spec = variable.Specification();
  propertyLine(out, zelvox::displayName(variable), "real", "-", formatReal(variable.CurrentValue()),
               zelvox::datumKindName(variable.LastAssign().kind),
               spec.HasSpec() ? std::to_string(spec.Spec()) : "-");
}

}  // namespace

// A header line comes first; arrays print their own line and then one line per real element, and
// the texts that scripts gave the host's properties come last with the datum "script".
void printProperties(Session& session, std::ostream& out) {
  propertyLine(out, "NAME", "KIND", "RANGE", "VALUE", "DATUM", "SPEC");
  for (QX_Containable* property : session.properties()) {
    const std::string name = zelvox::displayName(*property);
    if (auto* global = dynamic_cast<QX_GlobalBase*>(property)) {
      // A global shows its value only when its value object is a string parameter; otherwise the
      // value is "-" and the datum is "none".
      auto* value = dynamic_cast<QX_STRINGPARAMETER*>(global->ValueObject());
      propertyLine(out, name, "global", "-", value ? "\"" + std::string(value->Text()) + "\"" : "-",
                   value ? zelvox::datumKindName(value->LastAssign().kind) : "none", "-");
    } else if (auto* param = dynamic_cast<QX_INTEGERPARAMETER*>(property)) {
      propertyLine(out, name, "integer", "-", std::to_string(param->CurrentValue()),
                   zelvox::datumKindName(param->LastAssign().kind), "-");
    } else if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(property)) {
      variableLine(out, *variable);
    } else if (auto* array = dynamic_cast<QX_BASE_I*>(property)) {
      propertyLine(out, name, "array", rangeOf(property), "-", "-", "-");
      for (int k = array->FirstIndex(); k < array->FirstIndex() + array->ElementCount(); ++k)
        if (auto* element = dynamic_cast<QX_REALVARIABLE*>(array->ElementAt(k))) variableLine(out, *element);
    } else if (auto* array2 = dynamic_cast<QX_BASE_II*>(property)) {
      propertyLine(out, name, "array2", rangeOf(property), "-", "-", "-");
      forEachElement(*array2, [&](QX_REALVARIABLE& element) { variableLine(out, element); });
    } else {
      propertyLine(out, name, kindOf(property), rangeOf(property), "-", "-", "-");
    }
  }
  for (const auto& [name, text] : session.hostProperties())
    propertyLine(out, name, "host", "-", "\"" + text + "\"", "script", "-");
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
    // operator[] starts each kind at zero, so the lookups below print 0 for kinds that do not
    // occur.
    ++kinds[kindOf(property)];
    // Real variables are counted whether they are scalars or elements of either kind of array.
    if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(property)) countVariable(*variable);
    if (auto* array = dynamic_cast<QX_BASE_I*>(property)) {
      for (int k = array->FirstIndex(); k < array->FirstIndex() + array->ElementCount(); ++k)
        if (auto* element = dynamic_cast<QX_REALVARIABLE*>(array->ElementAt(k))) countVariable(*element);
    }
    if (auto* array = dynamic_cast<QX_BASE_II*>(property)) forEachElement(*array, countVariable);
    if (auto* set = dynamic_cast<QX_Set*>(property))
      ranges << "  " << printable(zelvox::displayName(*property)) << ' ' << rangeOf(set) << '\n';
  }
  const auto& statements = session.statements();
  const char* type = model.QX_DefaultDESCRIPTION();
  // A null type text aborts before anything is printed.
  if (!type) throw PluginError("the model's type text is null");
  out << "plug-in: " << printable(session.plugin().path()) << '\n';
  out << "type: " << printable(type) << '\n';
  out << "properties: " << properties.size() << " (global " << kinds["global"] << ", integer "
      << kinds["integer"] << ", real " << kinds["real"] << ", array " << kinds["array"] + kinds["array2"]
      << ", set " << kinds["set"] << ")\n";
  out << "real variables with elements: " << variables << " (fixed " << fixed << ", other "
      << variables - fixed << ")\n";
  out << "statements: " << statements.size();
  // The statements are distinct and sorted, so front and back are the lowest and highest.
  if (!statements.empty()) out << " (" << statements.front() << " to " << statements.back() << ")";
  out << "; ExecuteAssignments returned " << session.assignmentResult() << '\n';
  out << "set ranges:\n" << ranges.str();
}

// Rows and groups print relative to the session's bases; a condition shows its depth and first
// equation instead of a group.
void printEquations(Session& session, std::ostream& out) {
  const auto& state = session.model().HostState();
  const int groupBase = session.groupBase();
  const int base = session.counterBase();
  for (const auto& record : state.expressions) {
    if (record.condition) {
      out << printable(record.name) << " d" << record.depth << " f" << record.firstEquation - base << " e"
          << record.equationIndex - base << ": " << treeText(record.tokens) << '\n';
    } else {
      out << printable(record.name) << " g" << record.group - groupBase << " e" << record.equationIndex - base << ": "
          << treeText(record.tokens) << '\n';
    }
  }
}

// Values come from the plug-in when it computed them and from the recorded trees otherwise, but
// the names always come from the recorded active equations, with "?" for a row that no active
// equation gives.
void printResiduals(Session& session, std::ostream& out) {
  bool computed = false;
  const auto compiled = session.compiledResiduals(computed);
  const auto recorded = session.recorded().residuals();
  for (std::size_t row = 0; row < recorded.residuals.size(); ++row) {
    const auto* equation = recorded.active[row];
    out << row << ' ' << (equation ? printable(equation->name) : "?") << ' '
        << formatReal(computed ? compiled[row] : recorded.residuals[row]) << '\n';
  }
}

// The recorded derivatives are used only when the plug-in left them to the host; messages from
// either source are gathered in lines.
void printJacobian(Session& session, std::ostream& out, std::ostream& messages) {
  bool computed = false;
  std::vector<std::string> lines;
  auto entries = session.compiledJacobian(computed, &lines);
  if (!computed) entries = session.recorded().jacobian(&lines);
  for (const auto& line : lines) messages << messageLine(line) << '\n';
  const auto& rows = session.recorded().entryRows();
  const auto& variables = session.recorded().entryVariables();
  // Both sources give one entry per recorded pattern entry, so k indexes entryRows and
  // entryVariables directly.
  for (std::size_t k = 0; k < entries.size(); ++k)
    out << rows[k] << ' ' << (variables[k] ? printable(zelvox::displayName(*variables[k])) : "?") << ' '
        << formatReal(entries[k]) << '\n';
}

}  // namespace host
