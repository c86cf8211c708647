// The check of a model's defaults against their table (written_defaults.h).
#include "written_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "quorra/quorra.h"
#include "session.h"
#include "text.h"
#include "zelvox/zelvox.h"

namespace written_defaults {

namespace {

// Turns a datum kind into the word the failure messages use; any other kind, 0 included, reads as
// "none".
const char* datumName(int kind) {
  switch (kind) {
    case QX_Value::RealKind:
      return "real";
    case QX_Value::IntegerKind:
      return "integer";
    case QX_Value::TextKind:
      return "text";
    case QX_Value::SpecKind:
      return "specification";
    case QX_Value::SetKind:
      return "set";
    default:
      return "none";
  }
}

// Datum::None maps to 0, which the checks below read as "no value expected", so kind 0 means the
// variable must stay unassigned.
int kindOf(Datum d) { return d == Datum::Real ? QX_Value::RealKind : d == Datum::Integer ? QX_Value::IntegerKind : 0; }

// An integer kind prints the double cut to a whole number (3.0 gives "3"); a real prints through
// host::formatReal. Kind 0 gives "no value" with no statement.
std::string describe(double value, int kind, int statement) {
  if (kind == 0) return "no value";
  const std::string number = kind == QX_Value::IntegerKind ? std::to_string(static_cast<long long>(value))
                                                            : host::formatReal(value);
  return "value " + number + " (" + datumName(kind) + ", statement " + std::to_string(statement) + ")";
}

// A specification of 0 means none, matching Spec's own rule, so the statement is left out.
std::string describeSpec(int value, int statement) {
  if (value == 0) return "no specification";
  return "specification " + std::to_string(value) + " (statement " + std::to_string(statement) + ")";
}

// The same double, the sign of a zero included.
bool same(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// A real variable (a scalar or an element) against its value and specification.
void expectVariable(const std::string& label, QX_REALVARIABLE& v, const Value& value, const Spec& spec,
                    bool throughValue) {
  // LastAssign carries the kind and statement of the variable's latest assignment; the value
  // itself is read through fv().
  const auto& last = v.LastAssign();
  const int kind = kindOf(value.datum);
  // With no value expected, the variable must be unassigned; otherwise kind, value and statement
  // must all agree. Through same, an expected -0.0 against a found 0.0 fails.
  const bool valueMatches =
      kind == 0 ? !v.IsAssigned() : last.kind == kind && same(v.fv(), value.value) && last.statement == value.statement;
  if (!valueMatches)
    ADD_FAILURE() << label << ": " << describe(value.value, kind, value.statement) << " expected, found "
                  << describe(v.fv(), last.kind, last.statement);
  // Checked only when a value was expected and is present; whether VALUE() holds the assignment
  // tells which of the two targets the model wrote.
  if (kind != 0 && v.IsAssigned() && v.VALUE()->IsAssigned() != throughValue)
    ADD_FAILURE() << label << ": the value assigned to " << (throughValue ? "its VALUE()" : "the variable itself")
                  << " expected, found it assigned to " << (throughValue ? "the variable itself" : "its VALUE()");
  const auto& s = v.Specification();
  // No specification reads as 0, so describeSpec reports "no specification" for what was found.
  const int found = s.HasSpec() ? s.Spec() : 0;
  const bool specMatches =
      spec.value == 0 ? !s.HasSpec() : found == spec.value && s.LastAssign().statement == spec.statement;
  // The datum of the specification is checked only once the specification matched, so one wrong
  // property gives at most one specification failure.
  if (!specMatches)
    ADD_FAILURE() << label << ": " << describeSpec(spec.value, spec.statement) << " expected, found "
                  << describeSpec(found, s.LastAssign().statement);
  else if (spec.value != 0 && s.LastAssign().kind != QX_Value::SpecKind)
    ADD_FAILURE() << label << ": the specification as a specification datum expected, found it as "
                  << datumName(s.LastAssign().kind);
}

// Two bounds as text, e.g. 1 and 5 give "1 to 5".
std::string range(int first, int last) { return std::to_string(first) + " to " + std::to_string(last); }

// The set the table gives an array's index (1 or 2), by its name.
std::string setName(const Property& array, int index) {
  // For an array named FLOW and index 2 this gives "QX_FLOW_SET2".
  return std::string("QX_") + array.name + "_SET" + std::to_string(index);
}

// The array's declared set for an index is the registered set of that name.
void expectDeclaredSet(const Property& p, QX_Matrix& array, int index,
                       const std::map<std::string, QX_Containable*>& registered) {
  const std::string name = setName(p, index);
  const auto it = registered.find(name);
  // m_declaredSets is counted from 0, so index 1 or 2 reads slot 0 or 1.
  QX_Set* declared = array.m_declaredSets[index - 1];
  // The declared set must be the very object registered under that name, not merely share its
  // name; a name missing from the registrations fails too.
  if (it == registered.end() || declared != it->second)
    ADD_FAILURE() << p.name << ": declared set " << index << " " << name << " expected, found "
                  << (declared ? (declared->Name() ? declared->Name() : "a set without a name") : "none");
}

// The host calls of the last round of the defaults: from its call of the
// base's ExecuteAssignments on.
std::vector<std::string> lastRound(const std::vector<std::string>& record) {
  // The trailing space keeps the prefix match to this exact function name and not to a longer name
  // that starts the same.
  const std::string base = "ModelType::ExecuteAssignments ";
  // Searching from the end finds the last such call, so earlier rounds of the defaults are
  // ignored.
  const auto last = std::find_if(record.rbegin(), record.rend(),
                                 [&](const std::string& line) { return line.rfind(base, 0) == 0; });
  if (last == record.rend()) {
    ADD_FAILURE() << "the record: a call of the base's ExecuteAssignments expected, found none";
    return {};
  }
  // last.base() points one past the found line in forward order; std::prev steps back onto it, so
  // the round starts with the base's call itself.
  return {std::prev(last.base()), record.end()};
}

// The index-set calls of one round: every set of the table in statement order,
// with pass flag 0, then all of them again with flag 1.
void expectIndexSetCalls(const std::vector<const Property*>& sets, const std::vector<std::string>& round) {
  std::vector<const Property*> ordered = sets;
  // A stable sort keeps table order among sets that share a statement number.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Property* a, const Property* b) { return a->value.statement < b->value.statement; });
  std::vector<std::string> expected;
  // Every set at flag 0, then every set at flag 1: sets A at statement 3 and B at statement 1 give
  // B flag=0, A flag=0, B flag=1, A flag=1.
  for (int pass = 0; pass <= 1; ++pass)
    for (const Property* s : ordered)
      expected.push_back("InitialiseInternalIndexSet " + std::string(s->name) + " " + std::to_string(s->first) +
                         ".." + std::to_string(s->last) + " flag=" + std::to_string(pass) +
                         " stmt=" + std::to_string(s->value.statement));
  std::vector<std::string> found;
  for (const auto& line : round)
    if (line.rfind("InitialiseInternalIndexSet ", 0) == 0) found.push_back(line);
  // A difference in count is reported once, and the calls both lists share are still compared one
  // by one.
  if (found.size() != expected.size())
    ADD_FAILURE() << "index set calls: " << expected.size() << " expected, found " << found.size();
  for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
    if (found[i] != expected[i])
      ADD_FAILURE() << "index set call " << i + 1 << ": " << expected[i] << " expected, found " << found[i];
}

// The Assign calls of one round: each target (an element assigned through
// its VALUE() counts as the element) once, and as many calls as the table
// has values and specifications.
void expectAssignCalls(std::size_t expected, const std::vector<std::string>& round) {
  std::map<std::string, int> times;
  std::size_t made = 0;
  for (const auto& line : round) {
    if (line.rfind("Assign ", 0) != 0) continue;
    ++made;
    // The target is the text after "Assign " (7 characters) up to the next space, or to the end of
    // the line when no space follows.
    std::string target = line.substr(7, line.find(' ', 7) - 7);
    // Only a trailing ".VALUE" is removed, so "X(3).VALUE" counts as "X(3)" and an element
    // assigned both ways shows as two calls to one target.
    if (const auto via = target.rfind(".VALUE"); via != std::string::npos && via + 6 == target.size())
      target.erase(via);
    ++times[target];
  }
  // Each distinct target must be assigned exactly once; the total is checked apart from this, so a
  // missing call and a repeated one are both seen.
  for (const auto& [target, n] : times)
    if (n != 1) ADD_FAILURE() << target << ": assigned once expected, found " << n << " Assign calls";
  if (made != expected) ADD_FAILURE() << "Assign calls: " << expected << " expected, found " << made;
}

// The Assign calls the table implies: a value and a specification each one,
// for every element of an array.
std::size_t assignCallsOf(const Property& p) {
  // Each of value and specification adds 0 or 1.
  const std::size_t value = p.value.datum != Datum::None ? 1 : 0, spec = p.spec.value != 0 ? 1 : 0;
  switch (p.shape) {
    case Shape::Global:
    case Shape::Parameter:
      // A global and the integer parameter each expect exactly one call, whatever their value
      // fields hold.
      return 1;
    case Shape::Scalar:
      return value + spec;
    case Shape::Array:
      // Every element takes one call for its value when the table gives values, and one for the
      // shared specification: elements 1 to 5 with both give 5 × 2 = 10. Sets and matrices expect
      // none.
      return static_cast<std::size_t>(p.last - p.first + 1) * ((p.elements ? 1 : 0) + spec);
    default:
      return 0;
  }
}

}  // namespace

void expectDefaults(host::Session& session, const std::vector<std::string>& record, const Property* table,
                    std::size_t count) {
  // byName keeps the first entry of a duplicated name and reports the others.
  std::map<std::string, const Property*> byName;
  std::vector<const Property*> sets;
  std::size_t assignCalls = 0;
  for (const Property& p : std::span(table, count)) {
    if (!byName.emplace(p.name, &p).second) ADD_FAILURE() << p.name << ": twice in the table";
    if (p.shape == Shape::Set) sets.push_back(&p);
    assignCalls += assignCallsOf(p);
  }
  // Every registration by name, for expectDeclaredSet to look up; a property without a name is
  // kept under the empty name.
  std::map<std::string, QX_Containable*> registered;
  for (QX_Containable* property : session.properties())
    registered.emplace(property->Name() ? property->Name() : "", property);
  std::set<std::string> seen;
  // Each registered property is matched by name to its table entry and checked by the shape the
  // table gives; one the table lacks is reported and skipped.
  for (QX_Containable* property : session.properties()) {
    const std::string name = property->Name() ? property->Name() : "";
    const auto it = byName.find(name);
    if (it == byName.end()) {
      ADD_FAILURE() << name << ": registered, but not in the table";
      continue;
    }
    // seen collects the matched names for the reverse check after this loop.
    seen.insert(name);
    const Property& p = *it->second;
    switch (p.shape) {
      case Shape::Global: {
        // A global must be a QX_GlobalBase whose value object is a string parameter; either cast
        // failing gives the same failure.
        auto* global = dynamic_cast<QX_GlobalBase*>(property);
        auto* text = global ? dynamic_cast<QX_STRINGPARAMETER*>(global->ValueObject()) : nullptr;
        if (!text) {
          ADD_FAILURE() << name << ": a string global with a value expected";
          break;
        }
        // The text, its datum and the statement kept in value.statement must all agree.
        if (std::string(text->Text()) != p.text || text->LastAssign().kind != QX_Value::TextKind ||
            text->LastAssign().statement != p.value.statement)
          ADD_FAILURE() << name << ": text \"" << p.text << "\" (statement " << p.value.statement
                        << ") expected, found \"" << text->Text() << "\" (" << datumName(text->LastAssign().kind)
                        << ", statement " << text->LastAssign().statement << ")";
        break;
      }
      case Shape::Parameter: {
        auto* parameter = dynamic_cast<QX_INTEGERPARAMETER*>(property);
        if (!parameter) {
          ADD_FAILURE() << name << ": an integer parameter expected";
          break;
        }
        const auto& last = parameter->LastAssign();
        // kindOf gives IntegerKind here, since parameter() builds its value with integer().
        if (last.kind != kindOf(p.value.datum) || parameter->fv() != p.value.value ||
            last.statement != p.value.statement)
          ADD_FAILURE() << name << ": " << describe(p.value.value, kindOf(p.value.datum), p.value.statement)
                        << " expected, found " << describe(parameter->fv(), last.kind, last.statement);
        break;
      }
      case Shape::Scalar: {
        auto* v = dynamic_cast<QX_REALVARIABLE*>(property);
        if (!v) {
          ADD_FAILURE() << name << ": a real variable expected";
          break;
        }
        expectVariable(name, *v, p.value, p.spec, false);
        break;
      }
      case Shape::Set: {
        auto* s = dynamic_cast<QX_Set*>(property);
        if (!s) {
          ADD_FAILURE() << name << ": an index set expected";
          break;
        }
        // The range must be present and equal the table's bounds.
        if (!s->HasRange() || s->First() != p.first || s->Last() != p.last)
          ADD_FAILURE() << name << ": range " << range(p.first, p.last) << " expected, found "
                        << (s->HasRange() ? range(s->First(), s->Last()) : "none");
        // The flag of the last range given must be 1, so the second pass is the one that set it.
        if (s->LastPassFlag() != 1)
          ADD_FAILURE() << name << ": the range of the second pass (flag 1) expected, found flag "
                        << s->LastPassFlag();
        break;
      }
      case Shape::Array: {
        auto* a = dynamic_cast<QX_BASE_I*>(property);
        if (!a) {
          ADD_FAILURE() << name << ": a one-index array expected";
          break;
        }
        // A one-index array has only its first declared set to check.
        expectDeclaredSet(p, *a, 1, registered);
        const int count = p.last - p.first + 1;
        // On wrong bounds the elements are not visited, so Find is never asked for indices the
        // array lacks.
        if (a->FirstIndex() != p.first || a->ElementCount() != count) {
          ADD_FAILURE() << name << ": elements " << range(p.first, p.last) << " expected, found "
                        << range(a->FirstIndex(), a->FirstIndex() + a->ElementCount() - 1);
          break;
        }
        for (int k = p.first; k <= p.last; ++k) {
          const std::string label = name + "(" + std::to_string(k) + ")";
          auto* e = dynamic_cast<QX_REALVARIABLE*>(a->Find(k));
          if (!e) {
            ADD_FAILURE() << label << ": no element";
            continue;
          }
          // Elements are read from elements[k - first]; with no element values each element must
          // stay unassigned, while the specification is the same for all of them.
          expectVariable(label, *e, p.elements ? p.elements[k - p.first] : kNoValue, p.spec,
                         p.target == ElementTarget::ValueOf);
        }
        break;
      }
      case Shape::Matrix: {
        auto* m = dynamic_cast<QX_BASE_II*>(property);
        if (!m) {
          ADD_FAILURE() << name << ": a two-index array expected";
          break;
        }
        expectDeclaredSet(p, *m, 1, registered);
        expectDeclaredSet(p, *m, 2, registered);
        // Rows take first to last and columns first2 to last2.
        if (m->FirstRow() != p.first || m->RowCount() != p.last - p.first + 1 || m->FirstColumn() != p.first2 ||
            m->ColumnCount() != p.last2 - p.first2 + 1) {
          ADD_FAILURE() << name << ": elements " << range(p.first, p.last) << " by " << range(p.first2, p.last2)
                        << " expected, found " << range(m->FirstRow(), m->FirstRow() + m->RowCount() - 1) << " by "
                        << range(m->FirstColumn(), m->FirstColumn() + m->ColumnCount() - 1);
          break;
        }
        for (int i = p.first; i <= p.last; ++i)
          for (int j = p.first2; j <= p.last2; ++j) {
            const std::string label = name + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
            auto* e = dynamic_cast<QX_REALVARIABLE*>(m->Find(i, j));
            if (!e) {
              ADD_FAILURE() << label << ": no element";
              continue;
            }
            // Matrix elements must carry neither a value nor a specification.
            expectVariable(label, *e, kNoValue, kNoSpec, false);
          }
        break;
      }
    }
  }
  // Reverse check: every table entry must have met a registration of its name.
  for (const Property& p : std::span(table, count))
    if (!seen.count(p.name)) ADD_FAILURE() << p.name << ": in the table, but not registered";

  // With no base call the round is empty, and each expected index-set and Assign call is then
  // reported as a difference in count.
  const auto round = lastRound(record);
  expectIndexSetCalls(sets, round);
  expectAssignCalls(assignCalls, round);
}

}  // namespace written_defaults
