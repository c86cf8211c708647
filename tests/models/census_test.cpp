// The census of host calls: how often one call of each of a model's
// operations calls each host operation, counted from the host-call record,
// as one table over the model plug-ins. Every count of every operation is
// pinned: a call added, dropped or made through another host operation
// (a value read inline, a loop value kept from one operand to the next, a
// scalar taken without its operator*) changes a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model_tables.h"
#include "model_session.h"
#include "reports.h"
#include "test_support.h"
#include "zelvox/zelvox.h"

using testing_support::Trace;

namespace {

using Census = std::map<std::string, long long>;

// The host operation that a recorded line stands for. Lines of one
// operation share their first word; the integer parameter's reads and
// operator* are told from the real variable's by the name they read.
std::string operationOf(const std::string& line, const std::set<std::string>& parameters) {
  const std::string word = line.substr(0, line.find(' '));
  const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
  const std::string name = rest.substr(0, rest.find(' '));
  if (word == "operator*")
    return parameters.count(name) ? "QX_INTEGERPARAMETER::operator*" : "QX_REALVARIABLE::operator*";
  if (word == "fv") return parameters.count(name) ? "QX_INTEGERPARAMETER::fv" : "QX_REALVARIABLE::fv";
  if (word == "v") return "QX_INTEGERPARAMETER::v";
  if (word == "Find") {
    const auto blanks = std::count(rest.begin(), rest.end(), ' ');
    return blanks == 1 ? "QX_BASE_I::Find" : "QX_BASE_II::Find";
  }
  if (word == "Assign") return "QX_VarParamProp::Assign";
  if (word == "Real" || word == "GetCurrentValue") return "QX_VarParamProp::" + word;
  if (word == "Next") return "QX_SetIter::Next";
  if (word == "AddTerm") {
    if (name == "real") return "AddTerm double";
    if (name == "integer") return "AddTerm int";
    return "AddTerm variable";
  }
  if (word == "Value") return "QX_Value " + name;
  return word;
}

Census censusOf(const std::vector<std::string>& lines, const std::set<std::string>& parameters) {
  Census census;
  for (const auto& line : lines) ++census[operationOf(line, parameters)];
  return census;
}

std::string describe(const Census& census) {
  std::ostringstream out;
  for (const auto& [operation, calls] : census) out << "      {\"" << operation << "\", " << calls << "},\n";
  return out.str();
}

// One call of each operation, from a model object with its defaults applied,
// every operation after the one before it as the host calls them.
struct Calls {
  Census assignments, setUp, pattern, residuals, jacobian;
};

Calls callsOf(const std::string& model) {
  testing_support::ModelSession<QX_ModelType> s(model, false);
  std::set<std::string> parameters;
  for (QX_Containable* property : s.session.properties())
    if (dynamic_cast<QX_INTEGERPARAMETER*>(property)) parameters.insert(property->Name());
  Calls calls;
  Trace trace;
  s.host().ExecuteAssignments(1, 0);
  calls.assignments = censusOf(trace.take(), parameters);
  s.host().SetUpEquations();
  calls.setUp = censusOf(trace.take(), parameters);
  std::vector<long long> pattern(1 << 18);
  long long* p = pattern.data();
  long long* q = pattern.data();
  s.host().JacPattern(p, q, nullptr);
  calls.pattern = censusOf(trace.take(), parameters);
  std::vector<double> buffer(1 << 18);
  s.host().Residuals(buffer.data(), 0, 0);
  calls.residuals = censusOf(trace.take(), parameters);
  s.host().Jacobian(buffer.data(), 0, 0);
  calls.jacobian = censusOf(trace.take(), parameters);
  return calls;
}

struct CensusRow {
  const char* model;
  Census assignments, setUp, pattern, residuals, jacobian;
};

std::ostream& operator<<(std::ostream& out, const CensusRow& row) { return out << row.model; }

const CensusRow kRows[] = {
    {"Quendry",
     // ExecuteAssignments
     {
       // Every target reached directly: no operator* at all.
       {"GlobalLink", 2},
       {"InitialiseInternalIndexSet", 16},
       {"IntSetValue", 23},
       {"IntegerSetIter", 7},
       {"IntegerSetIter::v", 100},
       {"ModelType::ExecuteAssignments", 1},
       {"QX_BASE_I::Find", 200},
       {"QX_INTEGERPARAMETER::v", 6},
       {"QX_SetIter::Next", 107},
       {"QX_Value integer", 61},
       {"QX_Value real", 127},
       {"QX_Value set", 16},
       {"QX_Value spec", 187},
       {"QX_Value text", 2},
       {"QX_VarParamProp::Assign", 377},
       {"SPEC", 187},
       {"~IntSetValue", 23},
       {"~IntegerSetIter", 7},
       {"~Value", 393},
     },
     // SetUpEquations
     {
       {"AddConditional", 40},
       {"AddNonZero", 532},
       {"IntSetValue", 1},
       {"IntegerSetIter", 1},
       // The loop's values read with v() at each operand that uses them.
       {"IntegerSetIter::v", 80},
       {"ModelType::SetUpEquations", 1},
       {"QX_BASE_I::Find", 162},
       {"QX_REALVARIABLE::operator*", 370},
       {"QX_SetIter::Next", 9},
       {"SetGroupLimits", 126},
       {"SetLocalEqnCount", 1},
       {"~IntSetValue", 1},
       {"~IntegerSetIter", 1},
     },
     // JacPattern
     {
       {"AddCondExpress", 20},
       {"AddConditional", 40},
       {"AddEquation", 126},
       {"AddOp", 444},
       {"AddTerm double", 8},
       {"AddTerm variable", 572},
       {"EndCondExpress", 20},
       {"IntSetValue", 1},
       {"IntegerSetIter", 1},
       {"IntegerSetIter::fv", 96},
       {"ModelType::JacPattern", 1},
       {"QX_BASE_I::Find", 182},
       {"QX_REALVARIABLE::operator*", 390},
       {"QX_SetIter::Next", 9},
       {"ResetExpressions", 1},
       {"~IntSetValue", 1},
       {"~IntegerSetIter", 1},
     },
     // Residuals
     {
       {"IntSetValue", 1},
       {"IntegerSetIter", 1},
       {"IntegerSetIter::fv", 8},
       {"ModelType::Residuals", 1},
       {"QX_BASE_I::Find", 70},
       {"QX_REALVARIABLE::fv", 430},
       {"QX_REALVARIABLE::operator*", 360},
       {"QX_SetIter::Next", 9},
       {"~IntSetValue", 1},
       {"~IntegerSetIter", 1},
     },
     // Jacobian
     {
       {"IntSetValue", 1},
       {"IntegerSetIter", 1},
       {"IntegerSetIter::fv", 8},
       {"ModelType::Jacobian", 1},
       // Both conditions of the heavy fractions' loop at the start of each pass: T_WTOFF(i) < RES_CUT
       // read in the 7 passes whose T_WTOFF(i-1) lies above RES_CUT too (one Find, one operator*,
       // two value reads each).
       {"QX_BASE_I::Find", 141},
       {"QX_REALVARIABLE::fv", 280},
       {"QX_REALVARIABLE::operator*", 198},
       {"QX_SetIter::Next", 9},
       {"SetConditionalNZCount", 40},
       {"~IntSetValue", 1},
       {"~IntegerSetIter", 1},
     }},
    {"Stravane",
     // ExecuteAssignments
     {
       {"GlobalLink", 2},
       {"InitialiseInternalIndexSet", 286},
       {"IntSetValue", 306},
       {"IntegerSetIter", 20},
       {"IntegerSetIter::v", 955},
       {"ModelType::ExecuteAssignments", 1},
       {"QX_BASE_I::Find", 2069},
       {"QX_INTEGERPARAMETER::operator*", 1},
       {"QX_REALVARIABLE::operator*", 713},
       {"QX_SetIter::Next", 975},
       {"QX_Value integer", 89},
       {"QX_Value real", 1407},
       {"QX_Value set", 286},
       {"QX_Value spec", 1287},
       {"QX_Value text", 2},
       {"QX_VarParamProp::Assign", 2785},
       {"SPEC", 1287},
       {"~IntSetValue", 306},
       {"~IntegerSetIter", 20},
       {"~Value", 3071},
     },
     // SetUpEquations
     {
       {"AddConditional", 6392},
       {"AddNonZero", 52838},
       {"IntSetValue", 10},
       {"IntegerSetIter", 10},
       // The loops' values read afresh at each operand that uses them, with v(); BENLUMPINDEX
       // at each of its 8 occurrences, through its operator*, and nowhere else.
       {"IntegerSetIter::v", 41127},
       {"ModelType::SetUpEquations", 1},
       {"QX_BASE_I::Find", 42632},
       {"QX_INTEGERPARAMETER::operator*", 8},
       {"QX_INTEGERPARAMETER::v", 8},
       {"QX_REALVARIABLE::operator*", 10206},
       {"QX_SetIter::Next", 534},
       {"SetGroupLimits", 12388},
       {"SetLocalEqnCount", 1},
       {"~IntSetValue", 10},
       {"~IntegerSetIter", 10},
     },
     // JacPattern
     {
       {"AddCondExpress", 3196},
       {"AddConditional", 6392},
       {"AddEquation", 12388},
       {"AddOp", 52233},
       {"AddTerm double", 7673},
       {"AddTerm int", 60},
       {"AddTerm variable", 59992},
       {"EndCondExpress", 3196},
       {"IntSetValue", 10},
       {"IntegerSetIter", 10},
       // The same with fv(): the loops' values at each operand, BENLUMPINDEX at its 8 occurrences;
       // 12,510 scalar operands through their operator*, 47,482 elements.
       {"IntegerSetIter::fv", 45041},
       {"ModelType::JacPattern", 1},
       {"QX_BASE_I::Find", 47482},
       {"QX_INTEGERPARAMETER::fv", 8},
       {"QX_INTEGERPARAMETER::operator*", 8},
       {"QX_REALVARIABLE::operator*", 12510},
       {"QX_SetIter::Next", 534},
       {"ResetExpressions", 1},
       {"~IntSetValue", 10},
       {"~IntegerSetIter", 10},
     },
     // Residuals
     {},
     // Jacobian
     {}},
    {"Morlith",
     // ExecuteAssignments
     {
       {"GlobalLink", 2},
       {"InitialiseInternalIndexSet", 246},
       {"IntSetValue", 258},
       {"IntegerSetIter", 12},
       {"IntegerSetIter::v", 531},
       {"ModelType::ExecuteAssignments", 1},
       {"QX_BASE_I::Find", 1221},
       {"QX_REALVARIABLE::operator*", 173},
       {"QX_SetIter::Next", 543},
       {"QX_Value integer", 5},
       {"QX_Value real", 857},
       {"QX_Value set", 246},
       {"QX_Value spec", 675},
       {"QX_Value text", 2},
       {"QX_VarParamProp::Assign", 1539},
       {"SPEC", 675},
       {"~IntSetValue", 258},
       {"~IntegerSetIter", 12},
       {"~Value", 1785},
     },
     // SetUpEquations
     {
       {"AddConditional", 6718},
       {"AddNonZero", 66988},
       {"IntSetValue", 66},
       {"IntegerSetIter", 66},
       // Loop values read with v() at each operand of SetUpEquations.
       {"IntegerSetIter::v", 88343},
       {"ModelType::SetUpEquations", 1},
       {"QX_BASE_I::Find", 31076},
       {"QX_BASE_II::Find", 29627},
       {"QX_REALVARIABLE::operator*", 6285},
       {"QX_SetIter::Next", 1755},
       {"SetGroupLimits", 17359},
       {"SetLocalEqnCount", 1},
       {"~IntSetValue", 66},
       {"~IntegerSetIter", 66},
     },
     // JacPattern
     {
       {"AddCondExpress", 3359},
       {"AddConditional", 6718},
       {"AddEquation", 17359},
       {"AddOp", 80918},
       {"AddTerm double", 22378},
       {"AddTerm int", 1},
       // The first Newton step's converged branch carries MW_TWU_MW0(i) into MW_TWU_MW(i,1):
       // one element and one loop read in each of its 53 passes (74,584 terms, 34,103 one-index
       // elements, 95,451 loop reads, the pass's choice of the running sum's first equation
       // reading the loop value as well); 8,787 scalars through their operator*.
       {"AddTerm variable", 74584},
       {"EndCondExpress", 3359},
       {"IntSetValue", 66},
       {"IntegerSetIter", 66},
       {"IntegerSetIter::fv", 95451},
       {"ModelType::JacPattern", 1},
       {"QX_BASE_I::Find", 34103},
       {"QX_BASE_II::Find", 31694},
       {"QX_REALVARIABLE::operator*", 8787},
       {"QX_SetIter::Next", 1755},
       {"ResetExpressions", 1},
       {"~IntSetValue", 66},
       {"~IntegerSetIter", 66},
     },
     // Residuals
     {
       // Asked of group 0 too, before anything else.
       {"ContainsGroup", 1},
       {"IntSetValue", 66},
       {"IntegerSetIter", 66},
       {"IntegerSetIter::fv", 1689},
       {"ModelType::Residuals", 1},
       {"QX_BASE_I::Find", 20402},
       {"QX_BASE_II::Find", 28567},
       {"QX_REALVARIABLE::fv", 51964},
       {"QX_REALVARIABLE::operator*", 2995},
       {"QX_SetIter::Next", 1755},
       {"~IntSetValue", 66},
       {"~IntegerSetIter", 66},
     },
     // Jacobian
     {
       {"ContainsGroup", 1},
       {"IntSetValue", 66},
       {"IntegerSetIter", 66},
       {"IntegerSetIter::fv", 1689},
       {"ModelType::Jacobian", 1},
       {"QX_BASE_I::Find", 32569},
       {"QX_BASE_II::Find", 55173},
       {"QX_REALVARIABLE::fv", 46869},
       {"QX_REALVARIABLE::operator*", 4002},
       {"QX_SetIter::Next", 1755},
       {"SetConditionalNZCount", 6718},
       {"~IntSetValue", 66},
       {"~IntegerSetIter", 66},
     }},
};

class HostCallCensus : public ::testing::TestWithParam<CensusRow> {};

TEST_P(HostCallCensus, OneCallOfEachOperation) {
  const CensusRow& row = GetParam();
  const Calls calls = callsOf(row.model);
  EXPECT_EQ(calls.assignments, row.assignments) << "ExecuteAssignments:\n" << describe(calls.assignments);
  EXPECT_EQ(calls.setUp, row.setUp) << "SetUpEquations:\n" << describe(calls.setUp);
  EXPECT_EQ(calls.pattern, row.pattern) << "JacPattern:\n" << describe(calls.pattern);
  EXPECT_EQ(calls.residuals, row.residuals) << "Residuals:\n" << describe(calls.residuals);
  EXPECT_EQ(calls.jacobian, row.jacobian) << "Jacobian:\n" << describe(calls.jacobian);
}

MODEL_TABLE(HostCallCensus, kRows);

// What the host reads for itself (a variable or element found by its name,
// the properties and the summary it reports) is none of the model's calls:
// with the recorder on, none of it is recorded.
TEST_P(HostCallCensus, TheHostsOwnLookupsAndReportsAreNotRecorded) {
  testing_support::ModelSession<QX_ModelType> s(GetParam().model, true);
  std::vector<std::string> names;
  for (QX_Containable* property : s.session.properties()) {
    const std::string name = property->Name();
    if (auto* one = dynamic_cast<QX_BASE_I*>(property)) {
      names.push_back(name + "(" + std::to_string(one->FirstIndex()) + ")");
    } else if (auto* two = dynamic_cast<QX_BASE_II*>(property)) {
      names.push_back(name + "(" + std::to_string(two->FirstRow()) + "," + std::to_string(two->FirstColumn()) + ")");
    }
  }
  ASSERT_FALSE(names.empty());
  std::ostringstream out;
  Trace trace;
  for (const auto& name : names) EXPECT_NE(s.session.find(name), nullptr) << name;
  host::printProperties(s.session, out);
  host::printSummary(s.session, out);
  const auto lines = trace.take();
  EXPECT_TRUE(lines.empty()) << lines.size() << " calls recorded, the first: " << lines.front();
}

}  // namespace
