// Every default of Stravane, as the host holds it once it has applied the
// defaults, against the table written out independently of the model's own
// tables (expected_defaults.cpp): each scalar's value, datum, statement and
// specification; each array's index set and range and each element's value,
// datum, statement and specification; and the other way round, no property
// or element assigned that the table does not have, and no assignment made
// twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "expected_defaults.h"
#include "session.h"
#include "test_support.h"

using namespace stravane_expected;
using testing_support::g17;

namespace {

const char* datumName(int kind) {
  switch (kind) {
    case QX_Value::RealKind:
      return "real";
    case QX_Value::IntegerKind:
      return "whole";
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

int kindOf(Datum d) { return d == Datum::Whole ? QX_Value::IntegerKind : QX_Value::RealKind; }

// One line per difference: what, which field, expected and found.
template <class T>
void expectSame(const std::string& what, const char* field, const T& expected, const T& found) {
  if (!(expected == found))
    ADD_FAILURE() << what << ": " << field << " " << expected << " expected, " << found << " found";
}

void expectValue(const std::string& what, double expected, double found) {
  if (expected != found || std::signbit(expected) != std::signbit(found))
    ADD_FAILURE() << what << ": value " << g17(expected) << " expected, " << g17(found) << " found";
}

// What the defaults must leave in a real variable or array element.
struct Want {
  int statement;      // of the value; 0: no value
  int specification;  // 0: none
  int specificationStatement;
  Datum datum;
  double value;
  bool throughValue;  // assigned through VALUE(), not to the variable itself
};

void expectVariable(const std::string& what, QX_REALVARIABLE& v, const Want& want) {
  const QX_AssignRecord& last = v.LastAssign();
  const QX_SPECIFICATION& spec = v.Specification();
  if (want.statement == 0) {
    if (v.IsAssigned())
      ADD_FAILURE() << what << ": no value expected, " << datumName(last.kind) << " value " << g17(v.CurrentValue())
                    << " found from statement " << last.statement;
  } else {
    expectSame(what, "datum", std::string(datumName(kindOf(want.datum))), std::string(datumName(last.kind)));
    expectValue(what, want.value, v.CurrentValue());
    expectSame(what, "value statement", want.statement, last.statement);
    expectSame(what, "assigned through VALUE()", want.throughValue, v.VALUE()->IsAssigned());
  }
  if (want.specification == 0) {
    if (spec.HasSpec())
      ADD_FAILURE() << what << ": no specification expected, " << spec.Spec() << " found from statement "
                    << spec.LastAssign().statement;
    return;
  }
  if (!spec.HasSpec()) {
    ADD_FAILURE() << what << ": specification " << want.specification << " expected, none found";
    return;
  }
  expectSame(what, "specification", want.specification, spec.Spec());
  expectSame(what, "specification datum", std::string("specification"), std::string(datumName(spec.LastAssign().kind)));
  expectSame(what, "specification statement", want.specificationStatement, spec.LastAssign().statement);
}

std::string setName(const char* array) { return std::string("QX_") + array + "_SET1"; }

}  // namespace

TEST(StravaneDefaultsTable, EveryPropertyAndElementHoldsItsDefaultAndNothingElseIsAssigned) {
  std::ostringstream messages;
  host::Session session("Stravane", messages);
  testing_support::Trace trace;
  ASSERT_EQ(session.applyDefaults(), 1);  // the ranges are constants: one round
  const auto record = trace.take();
  const auto byName = testing_support::registered(session.model());
  std::set<std::string> inTable;
  auto find = [&](const std::string& name) -> QX_Containable* {
    inTable.insert(name);
    auto it = byName.find(name);
    if (it == byName.end()) ADD_FAILURE() << name << ": in the table but not registered";
    return it == byName.end() ? nullptr : it->second;
  };
  std::size_t assignments = 0;  // Assign calls the table implies

  // The two texts and the integer parameter.
  for (const Text& t : kTexts) {
    auto* global = dynamic_cast<QX_GlobalBase*>(find(t.name));
    auto* value = global ? dynamic_cast<QX_STRINGPARAMETER*>(global->ValueObject()) : nullptr;
    if (!value) {
      ADD_FAILURE() << t.name << ": no text value";
      continue;
    }
    expectSame(t.name, "text", std::string(t.text), std::string(value->Text()));
    expectSame(t.name, "datum", std::string("text"), std::string(datumName(value->LastAssign().kind)));
    expectSame(t.name, "statement", t.statement, value->LastAssign().statement);
    ++assignments;
  }
  if (auto* p = dynamic_cast<QX_INTEGERPARAMETER*>(find(kParameter.name))) {
    expectSame(kParameter.name, "value", kParameter.value, p->CurrentValue());
    expectSame(kParameter.name, "datum", std::string("whole"), std::string(datumName(p->LastAssign().kind)));
    expectSame(kParameter.name, "statement", kParameter.statement, p->LastAssign().statement);
  } else {
    ADD_FAILURE() << kParameter.name << ": not an integer parameter";
  }
  ++assignments;

  // Every scalar of the table.
  for (const Scalar& s : kScalars) {
    auto* v = dynamic_cast<QX_REALVARIABLE*>(find(s.name));
    if (!v) {
      ADD_FAILURE() << s.name << ": not a real variable";
      continue;
    }
    expectVariable(s.name, *v, {s.statement, s.specification, s.statement - 1, s.datum, s.value, false});
    assignments += s.specification ? 2 : 1;
  }

  // Every array: its index set and range, and every element.
  std::vector<std::string> setCalls;  // the host-call lines the sets should make, pass by pass
  for (int pass = 0; pass <= 1; ++pass)
    for (const Array& a : kArrays)
      setCalls.push_back("InitialiseInternalIndexSet " + setName(a.name) + " 1.." + std::to_string(a.last) +
                         " flag=" + std::to_string(pass) + " stmt=" + std::to_string(a.setStatement));
  for (const Array& a : kArrays) {
    auto* array = dynamic_cast<QX_BASE_I*>(find(a.name));
    auto* set = dynamic_cast<QX_Set*>(find(setName(a.name)));
    if (!array || !set) {
      ADD_FAILURE() << a.name << ": not an array with its index set";
      continue;
    }
    const std::string range = "1.." + std::to_string(a.last);
    const std::string found =
        set->HasRange() ? std::to_string(set->First()) + ".." + std::to_string(set->Last()) : "none";
    expectSame(setName(a.name), "range", range, found);
    expectSame(setName(a.name), "last pass flag", 1, set->LastPassFlag());
    expectSame(std::string(a.name), "declared index set", set, array->m_declaredSets[0]);
    const std::string elements =
        std::to_string(array->FirstIndex()) + ".." + std::to_string(array->FirstIndex() + array->ElementCount() - 1);
    expectSame(std::string(a.name), "elements", range, elements);
    for (int k = 1; k <= a.last; ++k) {
      const std::string what = std::string(a.name) + "(" + std::to_string(k) + ")";
      auto* e = dynamic_cast<QX_REALVARIABLE*>(array->Find(k));
      if (!e) {
        ADD_FAILURE() << what << ": no element";
        continue;
      }
      Want want{0, a.specificationLoop ? 4 : 0, a.specificationLoop, Datum::Real, 0.0, a.target == Target::Value};
      if (a.values) {
        want.statement = a.firstValue + k - 1;
        want.datum = a.values[k - 1].datum;
        want.value = a.values[k - 1].value;
      }
      expectVariable(what, *e, want);
      assignments += (a.values ? 1 : 0) + (a.specificationLoop ? 1 : 0);
    }
  }

  // The other way round: every registered property is in the table, or a
  // real variable left alone.
  for (const auto& [name, property] : byName) {
    if (inTable.count(name)) continue;
    if (auto* v = dynamic_cast<QX_REALVARIABLE*>(property))
      expectVariable(name + " (without a default)", *v, {0, 0, 0, Datum::Real, 0.0, false});
    else
      ADD_FAILURE() << name << ": registered but not in the table";
  }

  // The host-call record: the sets initialised in both passes with their
  // statements and ranges, and no target assigned twice.
  std::vector<std::string> sets;
  std::map<std::string, int> targets;
  for (const auto& line : record) {
    if (line.rfind("InitialiseInternalIndexSet ", 0) == 0) sets.push_back(line);
    if (line.rfind("Assign ", 0) == 0) ++targets[line.substr(7, line.find(' ', 7) - 7)];
  }
  if (sets.size() != setCalls.size())
    ADD_FAILURE() << "index set calls: " << setCalls.size() << " expected, " << sets.size() << " made";
  for (std::size_t i = 0; i < std::min(sets.size(), setCalls.size()); ++i)
    if (sets[i] != setCalls[i])
      ADD_FAILURE() << "index set call " << i + 1 << ": " << setCalls[i] << " expected, " << sets[i] << " found";
  std::size_t made = 0;
  for (const auto& [target, times] : targets) {
    made += static_cast<std::size_t>(times);
    if (times != 1) ADD_FAILURE() << target << ": assigned " << times << " times";
  }
  if (made != assignments) ADD_FAILURE() << "Assign calls: " << assignments << " expected, " << made << " made";
}
