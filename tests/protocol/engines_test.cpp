// The declaration, assignment and script engines on a small model of the
// tests' own: what no single plug-in shows (a parent container as owner, a
// table of more than 1000 statements, a model that dimensions its arrays itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/assignments.h"
#include "protocol/model.h"
#include "test_support.h"
#include "zelvox/inspect.h"
#include "deleting_destructor.h"

using testing_support::Trace;
using testing_support::withPrefix;

#define FIXTURE_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) PARAM(P) REAL(A) ARRAY1(X, 1, 3) REAL(B) ARRAY1_BY(Y, P)

class FixtureModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  FixtureModel(QX_Container* parent, protocol::DimStyle style)
      : QX_GENERICMODEL(false, parent), parentOverride(parent), style_(style) {
    protocol::construct(*this, parentOverride);
  }
  void SetDims() override { protocol::setDims(*this, style_); }
  int Run(int a, int b) { return protocol::executeAssignments<FixtureModel>(*this, a, b, table); }

  PROTOCOL_VISIT_MEMBERS(FIXTURE_MEMBERS)
  PROTOCOL_DECLARE_MEMBERS(FIXTURE_MEMBERS)
  QX_Container* parentOverride;
  std::vector<protocol::Statement<FixtureModel>> table;

 private:
  protocol::DimStyle style_;
};

using F = protocol::Statements<FixtureModel>;

namespace {

// A container that only collects registrations.
class Parent final : public QX_Container {};

// Builds the fixture's table so that it runs up to statement number `statements`, counting on 1
// and 2 being the globals and 3 and 4 the sets of X and Y. The four fixed entries are 5 (P = 2), 6
// (X's spec loop), 7 (X(2).VALUE = 2.5) and 8 (Y(2) = 7). Any count of 8 or less gives just these
// four.
std::vector<protocol::Statement<FixtureModel>> tableOf(int statements) {
  // Statements 1 and 2 are the globals, 3 and 4 the sets: the table starts at 5.
  std::vector<protocol::Statement<FixtureModel>> table;
  table.push_back(F::paramValue(&FixtureModel::P, 2));
  table.push_back(F::specLoop(&FixtureModel::X, PROTOCOL_RANGE_TEXT(1, 3), 4));
  table.push_back(F::element(&FixtureModel::X, 2, protocol::real(2.5), protocol::ElementTarget::ValueOf));
  table.push_back(F::element(&FixtureModel::Y, 2, protocol::integer(7)));
  // The +4 counts the global and set statements ahead of the table. For 12 statements the loop
  // pushes four values of A, as 4.0 to 7.0 from the table's size at each push, as statements 9 to
  // 12.
  while (static_cast<int>(table.size()) + 4 < statements)
    table.push_back(F::value(&FixtureModel::A, protocol::real(static_cast<double>(table.size()))));
  return table;
}

// Statement numbers in order of appearance, repeats of one statement folded.
std::vector<int> statementRuns(const std::vector<int>& log) {
  std::vector<int> runs;
  for (int n : log)
    if (runs.empty() || runs.back() != n) runs.push_back(n);
  return runs;
}

// Inclusive on both ends; gives an empty vector when first is past last.
std::vector<int> numbers(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

}  // namespace

// With a parent container the registrations go to the parent and none to the model. The parent's
// order puts a set just before its array: index 4 is QX_X_SET1 and index 5 is X, after the two
// globals, P and A.
TEST(ProtocolEngines, ParentContainerOwnsEveryRegistration) {
  Parent parent;
  Trace trace;
  FixtureModel model(&parent, protocol::DimStyle::HostSetDim);
  const auto regs = withPrefix(trace.take(), "");
  int registrations = 0;
  // The trailing space keeps an id such as #1 from matching inside #12.
  const std::string owner = "owner=#" + std::to_string(parent.ObjectId()) + " ";
  for (const auto& line : regs) {
    if (line.find("AddProperty") == std::string::npos) continue;
    ++registrations;
    EXPECT_NE(line.find(owner), std::string::npos) << line;
  }
  EXPECT_EQ(registrations, 9);  // 2 globals, P, A, set and X, B, set and Y
  EXPECT_EQ(parent.ContainedObjects(), 9);
  EXPECT_EQ(model.ContainedObjects(), 0);
  EXPECT_STREQ(parent.ContainedObject(4)->Name(), "QX_X_SET1");
  EXPECT_STREQ(parent.ContainedObject(5)->Name(), "X");
}

struct CutCase {
  int statements;
  std::vector<int> expected;
};

// The second pass over the set statements 3 and 4 comes right after statement 1000 when the table
// reaches that far, else after the last statement. With 12 statements the runs are 1 to 12 then 3,
// 4. With 1001 statements it is 1 to 1000, then 3, 4, then 1001.
TEST(ProtocolEngines, SecondSetPassFollowsStatement1000OrTheLast) {
  auto join = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const CutCase cases[] = {
      {12, join(numbers(1, 12), numbers(3, 4))},
      {1000, join(numbers(1, 1000), numbers(3, 4))},
      {1001, join(join(numbers(1, 1000), numbers(3, 4)), {1001})},
      {1500, join(join(numbers(1, 1000), numbers(3, 4)), numbers(1001, 1500))},
  };
  for (const auto& c : cases) {
    // A model without a parent, so the construction trace is of no interest here; only Run is
    // logged.
    FixtureModel model(nullptr, protocol::DimStyle::HostSetDim);
    model.table = tableOf(c.statements);
    model.SetDims();
    // The log is on only around Run, so construction and SetDims add no statement numbers.
    zelvox::statementLogEnable(true);
    model.Run(1, 0);
    zelvox::statementLogEnable(false);
    EXPECT_EQ(statementRuns(zelvox::statementLogTake()), c.expected) << c.statements << " statements";
  }
}

// On the first Run, Y's set statement 4 runs while P still reads 0, so Y has no element 2 when
// statement 8 runs. The set pass after the last statement then gives Y its elements, and a second
// Run reaches Y(2).
TEST(ProtocolEngines, ElementStatementsReachTheirTargetOrNothing) {
  FixtureModel model(nullptr, protocol::DimStyle::HostSetDim);
  model.table = tableOf(8);
  model.SetDims();
  Trace trace;
  model.Run(1, 0);  // Y is sized by P, which reads 0 until its statement ran
  auto assigns = withPrefix(trace.take(), "Assign ");
  // Statement 7 targets VALUE() of X(2), so the host records the assignment on .VALUE rather than
  // on the element.
  EXPECT_NE(std::find(assigns.begin(), assigns.end(), "Assign X(2).VALUE real 2.5 stmt=7"), assigns.end());
  for (const auto& line : assigns) EXPECT_EQ(line.find("Assign Y("), std::string::npos) << line;
  // After the trailing set pass Y(2) exists, so Find(2) is not null, yet it has received no
  // assignment.
  EXPECT_EQ(static_cast<QX_REALVARIABLE*>(model.Y.Find(2))->IsAssigned(), false);

  // Now P is 2 before Y's set statement runs, so statement 8 finds Y(2).
  model.Run(1, 0);
  assigns = withPrefix(trace.take(), "Assign ");
  EXPECT_NE(std::find(assigns.begin(), assigns.end(), "Assign Y(2) integer 7 stmt=8"), assigns.end());
}

// Both styles bind each array to its set and end with the base class's SetDims. Only HostSetDim
// also emits the host's SetDim for each array.
TEST(ProtocolEngines, OwnDimensioningStepsBindWithoutTheHostsSetDim) {
  for (auto style : {protocol::DimStyle::HostSetDim, protocol::DimStyle::OwnSteps}) {
    FixtureModel model(nullptr, style);
    Trace trace;
    model.SetDims();
    model.SetDims();  // a second call repeats the binding
    const auto lines = trace.take();
    std::vector<std::string> steps;
    // Keeps only the binding steps, in their order, from the whole trace.
    for (const auto& line : lines)
      if (line.rfind("SetDim ", 0) == 0 || line.rfind("Cancel", 0) == 0 || line.rfind("AddDependent", 0) == 0 ||
          line == "GENERICMODEL::SetDims")
        steps.push_back(line);
    std::vector<std::string> once;
    if (style == protocol::DimStyle::HostSetDim) once.push_back("SetDim X QX_X_SET1");
    once.insert(once.end(), {"CancelDependenceOnDeclaredSets X", "AddDependent QX_X_SET1 X"});
    if (style == protocol::DimStyle::HostSetDim) once.push_back("SetDim Y QX_Y_SET1");
    once.insert(once.end(), {"CancelDependenceOnDeclaredSets Y", "AddDependent QX_Y_SET1 Y", "GENERICMODEL::SetDims"});
    // The second SetDims must repeat the first call's steps exactly, with no step dropped or
    // added.
    std::vector<std::string> twice(once);
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(steps, twice);
    // The dependence is cancelled before it is added again, so two SetDims still leave QX_X_SET1
    // with one dependent.
    EXPECT_EQ(model.X.m_declaredSets[0], &model.QX_X_SET1);
    EXPECT_EQ(model.QX_X_SET1.DependentCount(), 1);
    model.table = tableOf(8);
    model.Run(1, 0);
    // In both styles the set's range 1..3 reaches X after Run, so X ends with three elements.
    EXPECT_EQ(model.X.ElementCount(), 3) << "the set's range reaches the array either way";
  }
}

// ---------------------------------------------------------------------------
// The steps a defaults table is written with, each against the statements it
// stands for, field by field.

namespace {

using FM = FixtureModel;
using Written = std::vector<protocol::Statement<FM>>;

// Runs the steps on a defaults table of exactly N statements and copies the result out.
// statements() throws when the table is not full, so N must equal the number of statements the
// steps write.
template <std::size_t N, class Steps>
Written written(Steps steps) {
  protocol::DefaultsTable<FM, N> table;
  steps(table);
  const auto& statements = table.statements();
  return Written(statements.begin(), statements.end());
}

// Writes every field as text, so a failing comparison shows which field differs. Member pointers
// the fixture doesn't name print as "?".
std::string describe(const protocol::Statement<FM>& s) {
  std::string text = "op " + std::to_string(s.op);
  if (s.param) text += s.param == &FM::P ? " param P" : " param ?";
  if (s.scalar) text += s.scalar == &FM::A ? " scalar A" : s.scalar == &FM::B ? " scalar B" : " scalar ?";
  if (s.array) text += s.array == &FM::X ? " array X" : s.array == &FM::Y ? " array Y" : " array ?";
  if (s.array2) text += " array2";
  text += " index " + std::to_string(s.index) + " column " + std::to_string(s.column);
  // Only the member that matches the datum's kind is printed; the other is ignored.
  text += s.datum.kind == protocol::Datum::Integer ? " integer " + std::to_string(s.datum.integer)
                                                   : " real " + std::to_string(s.datum.real);
  text += " spec " + std::to_string(s.spec);
  if (s.rangeText) text += std::string(" range ") + s.rangeText;
  if (s.rangeParam) text += s.rangeParam == &FM::P ? " sized by P" : " sized by ?";
  text += s.target == protocol::ElementTarget::ValueOf ? " VALUE()" : " element";
  return text;
}

std::vector<std::string> describe(const Written& statements) {
  std::vector<std::string> lines;
  for (const auto& s : statements) lines.push_back(describe(s));
  return lines;
}

}  // namespace

// Each defaults step is checked against the plain statements it should expand to. fixed is spec 4
// then a value, and computed is spec 1 then a value. fixAll is a spec loop with 4, values gives
// one element per datum and targets VALUE() unless told otherwise, and fixedArray is fixAll
// followed by values.
TEST(ProtocolDefaultsTable, EachStepWritesTheStatementsItStandsFor) {
  using protocol::ElementTarget;
  using protocol::integer;
  using protocol::real;
  constexpr const char* kRange = PROTOCOL_RANGE_TEXT(1, 3);
  // Static storage lets the lambdas that capture nothing still name kData.
  static constexpr protocol::Datum kData[3] = {real(0.5), integer(2), real(7.25)};
  struct Case {
    const char* step;
    Written written;
    Written expected;
  };
  const Case cases[] = {
      {"paramValue", written<1>([](auto& t) { t.paramValue(&FM::P, 2); }), {F::paramValue(&FM::P, 2)}},
      {"fixed", written<2>([](auto& t) { t.fixed(&FM::A, real(1.5)); }),
       {F::spec(&FM::A, 4), F::value(&FM::A, real(1.5))}},
      {"computed", written<2>([](auto& t) { t.computed(&FM::B, integer(300)); }),
       {F::spec(&FM::B, 1), F::value(&FM::B, integer(300))}},
      {"valueOnly", written<1>([](auto& t) { t.valueOnly(&FM::A, real(1.0)); }), {F::value(&FM::A, real(1.0))}},
      {"fixAll over a range", written<1>([&](auto& t) { t.fixAll(&FM::X, kRange); }),
       {F::specLoop(&FM::X, kRange, 4)}},
      {"fixAll over 1 to a parameter", written<1>([](auto& t) { t.fixAll(&FM::Y, &FM::P); }),
       {F::specLoop(&FM::Y, &FM::P, 4)}},
      {"values on VALUE()", written<3>([](auto& t) { t.values(&FM::X, kData, 3); }),
       {F::element(&FM::X, 1, kData[0], ElementTarget::ValueOf), F::element(&FM::X, 2, kData[1], ElementTarget::ValueOf),
        F::element(&FM::X, 3, kData[2], ElementTarget::ValueOf)}},
      {"values on the elements", written<2>([](auto& t) { t.values(&FM::Y, kData, 2, ElementTarget::Element); }),
       {F::element(&FM::Y, 1, kData[0]), F::element(&FM::Y, 2, kData[1])}},
      {"fixedArray", written<4>([&](auto& t) { t.fixedArray(&FM::X, kRange, kData, 3); }),
       {F::specLoop(&FM::X, kRange, 4), F::element(&FM::X, 1, kData[0], ElementTarget::ValueOf),
        F::element(&FM::X, 2, kData[1], ElementTarget::ValueOf), F::element(&FM::X, 3, kData[2], ElementTarget::ValueOf)}},
      {"fixedArray on the elements",
       written<3>([&](auto& t) { t.fixedArray(&FM::X, kRange, kData, 2, ElementTarget::Element); }),
       {F::specLoop(&FM::X, kRange, 4), F::element(&FM::X, 1, kData[0]), F::element(&FM::X, 2, kData[1])}},
  };
  // Comparing descriptions rather than the structs themselves compares every field, and a failure
  // prints the step's name.
  for (const Case& c : cases) EXPECT_EQ(describe(c.written), describe(c.expected)) << c.step;
}

// A table of size 2 refuses to hand out its statements after one step, and refuses a third step
// once full; both refusals throw a const char*.
TEST(ProtocolDefaultsTable, TakesExactlyItsSize) {
  protocol::DefaultsTable<FM, 2> table;
  table.valueOnly(&FM::A, protocol::real(1.0));
  EXPECT_THROW(table.statements(), const char*) << "one statement short";
  table.valueOnly(&FM::B, protocol::real(2.0));
  EXPECT_EQ(table.statements().size(), 2u);
  EXPECT_THROW(table.valueOnly(&FM::A, protocol::real(3.0)), const char*) << "one statement over";
}

// ---------------------------------------------------------------------------
// The two-index kind: a model whose list holds a two-index array between a
// scalar and a one-index array.

#define MATRIX_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(A) ARRAY2(M, 1, 2, 4, 6) ARRAY1(X, 1, 3) REAL(B)

// A model with no parent, whose Run passes a reach for each of the two blocks of statements. The
// first block always dereferences; the second is set by the caller.
class MatrixModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  explicit MatrixModel(protocol::DimStyle style) : QX_GENERICMODEL(false, nullptr), style_(style) {
    protocol::construct(*this, nullptr);
  }
  void SetDims() override { protocol::setDims(*this, style_); }
  int Run(int a, int b, protocol::ScalarReach secondBlock = protocol::ScalarReach::Dereferenced) {
    return protocol::executeAssignments<MatrixModel>(*this, a, b, table,
                                                     {protocol::ScalarReach::Dereferenced, secondBlock});
  }

  PROTOCOL_VISIT_MEMBERS(MATRIX_MEMBERS)
  PROTOCOL_DECLARE_MEMBERS(MATRIX_MEMBERS)
  std::vector<protocol::Statement<MatrixModel>> table;

 private:
  protocol::DimStyle style_;
};

using MS = protocol::Statements<MatrixModel>;

// Members are built in declaration order, with each array before its sets, yet each set is
// registered before its array. Destruction then runs in the exact reverse of construction.
TEST(ProtocolEnginesTwoIndex, MembersAreDeclaredArrayFirstAndRegisteredSetsFirst) {
  Trace trace;
  MatrixModel model(protocol::DimStyle::HostSetDim);
  const auto lines = trace.take();
  std::vector<std::string> built, registered;
  for (const auto& line : lines) {
    // Takes the type name between "ctor " and the next space.
    if (line.rfind("ctor ", 0) == 0) built.push_back(line.substr(5, line.find(' ', 5) - 5));
    if (line.find("AddProperty ") != std::string::npos) {
      // 12 is the length of "AddProperty ", so the name starts there and ends at the next space.
      const std::size_t at = line.find("AddProperty ") + 12;
      registered.push_back(line.substr(at, line.find(' ', at) - at));
    }
  }
  const std::vector<std::string> expectedBuilt = {
      "QX_GENERICMODEL", "QX_GlobalBase", "QX_GlobalBase", "QX_REALVARIABLE", "QX_BASE_II", "QX_INTEGERSET",
      "QX_INTEGERSET",   "QX_BASE_I",     "QX_INTEGERSET", "QX_REALVARIABLE"};
  EXPECT_EQ(built, expectedBuilt);
  const std::vector<std::string> expectedRegistered = {"QX_TIMEUNIT", "QX_RUNMODE", "A",        "QX_M_SET1", "QX_M_SET2",
                                                       "M",           "QX_X_SET1",  "X",        "B"};
  EXPECT_EQ(registered, expectedRegistered);
  // The first set is the member declared right after the array.
  EXPECT_EQ(model.QX_M_SET1.ObjectId(), model.M.ObjectId() + 1);
  EXPECT_EQ(model.QX_M_SET2.ObjectId(), model.M.ObjectId() + 2);

  // Destruction runs backwards: the second set, the first, then the array.
  trace.take();
  {
    MatrixModel other(protocol::DimStyle::HostSetDim);
    // Clears the second model's construction lines, so only its destructor lines remain once the
    // scope closes.
    trace.take();
  }
  std::vector<std::string> destroyed;
  for (const auto& line : withPrefix(trace.take(), "dtor ")) destroyed.push_back(line.substr(5, line.find(' ', 5) - 5));
  std::vector<std::string> reversed(expectedBuilt.rbegin(), expectedBuilt.rend());
  EXPECT_EQ(destroyed, reversed);
}

// In every case SetDims binds M to both its sets at once, whichever style is used and whether the
// ranges arrived before or after. The cases differ only in when M gets its elements.
TEST(ProtocolEnginesTwoIndex, OneBindingWithBothSetsEitherWayAndRangesLaterOrEarlier) {
  struct Case {
    protocol::DimStyle style;
    bool rangesFirst;  // the defaults run before SetDims
  };
  const Case cases[] = {{protocol::DimStyle::HostSetDim, false},
                        {protocol::DimStyle::HostSetDim, true},
                        {protocol::DimStyle::OwnSteps, false},
                        {protocol::DimStyle::OwnSteps, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style == protocol::DimStyle::HostSetDim ? "host" : "own") +
                 (c.rangesFirst ? ", ranges first" : ", bindings first"));
    MatrixModel model(c.style);
    // Running the defaults first gives the sets their ranges before any binding exists.
    if (c.rangesFirst) model.Run(1, 0);
    Trace trace;
    model.SetDims();
    std::vector<std::string> steps;
    for (const auto& line : trace.take())
      if (line.rfind("SetDim ", 0) == 0 || line.rfind("Cancel", 0) == 0 || line.rfind("AddDependent", 0) == 0 ||
          line == "GENERICMODEL::SetDims")
        steps.push_back(line);
    std::vector<std::string> expected;
    if (c.style == protocol::DimStyle::HostSetDim) expected.push_back("SetDim M QX_M_SET1 QX_M_SET2");
    expected.insert(expected.end(), {"CancelDependenceOnDeclaredSets M", "AddDependent QX_M_SET1 M",
                                     "AddDependent QX_M_SET2 M"});
    if (c.style == protocol::DimStyle::HostSetDim) expected.push_back("SetDim X QX_X_SET1");
    expected.insert(expected.end(),
                    {"CancelDependenceOnDeclaredSets X", "AddDependent QX_X_SET1 X", "GENERICMODEL::SetDims"});
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(model.M.m_declaredSets[0], &model.QX_M_SET1);
    EXPECT_EQ(model.M.m_declaredSets[1], &model.QX_M_SET2);
    // Bindings first: the sets have no range yet, so M is empty until Run hands them one.
    if (!c.rangesFirst) {
      EXPECT_EQ(model.M.RowCount(), 0);  // no range yet, no elements
      model.Run(1, 0);
    } else if (c.style == protocol::DimStyle::OwnSteps) {
      // Bound without the host's SetDim after the ranges came: the elements
      // come with the next range the sets receive.
      EXPECT_EQ(model.M.RowCount(), 0);
      model.Run(1, 0);
    }
    // Every path ends with rows 1..2 and columns 4..6. (2,6) lies inside that range, and (2,3)
    // lies outside it, so Find returns null for it.
    EXPECT_EQ(model.M.FirstRow(), 1);
    EXPECT_EQ(model.M.RowCount(), 2);
    EXPECT_EQ(model.M.FirstColumn(), 4);
    EXPECT_EQ(model.M.ColumnCount(), 3);
    EXPECT_NE(model.M.Find(2, 6), nullptr);
    EXPECT_EQ(model.M.Find(2, 3), nullptr);
  }
}

// The set statements are numbered 3 and 4 for M's first and second set, then 5 for X's set. They
// run twice, with flag 0 and then flag 1, and with an empty table the second pass follows
// statement 5 directly.
TEST(ProtocolEnginesTwoIndex, IndexSetStatementsNumberTheFirstSetBeforeTheSecond) {
  MatrixModel model(protocol::DimStyle::HostSetDim);
  model.SetDims();
  Trace trace;
  model.Run(1, 0);
  const auto sets = withPrefix(trace.take(), "InitialiseInternalIndexSet ");
  const std::vector<std::string> expected = {
      "InitialiseInternalIndexSet QX_M_SET1 1..2 flag=0 stmt=3", "InitialiseInternalIndexSet QX_M_SET2 4..6 flag=0 stmt=4",
      "InitialiseInternalIndexSet QX_X_SET1 1..3 flag=0 stmt=5", "InitialiseInternalIndexSet QX_M_SET1 1..2 flag=1 stmt=3",
      "InitialiseInternalIndexSet QX_M_SET2 4..6 flag=1 stmt=4", "InitialiseInternalIndexSet QX_X_SET1 1..3 flag=1 stmt=5"};
  EXPECT_EQ(sets, expected);
}

// The table's only statement is number 6, after the five set statements. An index outside M's rows
// 1..2 or columns 4..6 gives no Assign line, but the value is still built and destroyed.
TEST(ProtocolEnginesTwoIndex, ElementStatementsReachTheirTargetOrNothing) {
  struct Case {
    int i, j;
    protocol::ElementTarget target;
    protocol::Datum datum;
    const char* assigned;  // the host's record of the assignment; null: no element, nothing assigned
  };
  const Case cases[] = {
      {1, 4, protocol::ElementTarget::Element, protocol::real(0.5), "Assign M(1,4) real 0.5 stmt=6"},
      {2, 6, protocol::ElementTarget::ValueOf, protocol::integer(9), "Assign M(2,6).VALUE integer 9 stmt=6"},
      {2, 5, protocol::ElementTarget::ValueOf, protocol::real(-3.25), "Assign M(2,5).VALUE real -3.25 stmt=6"},
      {3, 4, protocol::ElementTarget::Element, protocol::real(1.0), nullptr},   // row outside 1..2
      {1, 7, protocol::ElementTarget::ValueOf, protocol::real(1.0), nullptr},   // column outside 4..6
      {0, 0, protocol::ElementTarget::Element, protocol::real(1.0), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
    MatrixModel model(protocol::DimStyle::HostSetDim);
    model.table = {MS::element2(&MatrixModel::M, c.i, c.j, c.datum, c.target)};
    model.SetDims();
    Trace trace;
    model.Run(1, 0);
    const auto lines = trace.take();
    const auto assigns = withPrefix(lines, "Assign M(");
    // The value is built before the element is looked up, and destroyed after.
    const auto value = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind("Value ", 0) == 0 && l.find("stmt=6") != std::string::npos; });
    const auto find = std::find(lines.begin(), lines.end(), "Find M " + std::to_string(c.i) + " " + std::to_string(c.j));
    ASSERT_NE(value, lines.end());
    ASSERT_NE(find, lines.end());
    // The value must appear in the trace before the Find, and its destruction after it.
    EXPECT_LT(value, find);
    EXPECT_NE(std::find(find, lines.end(), "~Value stmt=6"), lines.end());
    if (c.assigned) {
      EXPECT_EQ(assigns, std::vector<std::string>{c.assigned});
      auto* element = static_cast<QX_REALVARIABLE*>(model.M.Find(c.i, c.j));
      ASSERT_NE(element, nullptr);
      // The element takes the datum as a real, whether it was given as an integer or a real. Its
      // VALUE() is marked assigned only when the statement targeted it.
      EXPECT_EQ(element->fv(), c.datum.kind == protocol::Datum::Integer ? c.datum.integer : c.datum.real);
      EXPECT_EQ(element->VALUE()->IsAssigned(), c.target == protocol::ElementTarget::ValueOf);
    } else {
      EXPECT_TRUE(assigns.empty());
    }
  }
}

// 994 values of A fill statements 6 to 999, so B's spec is statement 1000, the last of the first
// block. B's value is statement 1001, after the second set pass.
TEST(ProtocolEnginesTwoIndex, ScalarsOfEitherBlockReachTheSameVariable) {
  for (auto reach : {protocol::ScalarReach::Dereferenced, protocol::ScalarReach::Member}) {
    MatrixModel model(protocol::DimStyle::HostSetDim);
    // Statements 6 to 1001: the seam falls between the last two.
    for (int n = 6; n <= 999; ++n) model.table.push_back(MS::value(&MatrixModel::A, protocol::real(n)));
    model.table.push_back(MS::spec(&MatrixModel::B, 4));
    model.table.push_back(MS::value(&MatrixModel::B, protocol::real(12.5)));
    model.SetDims();
    Trace trace;
    model.Run(1, 0, reach);
    const auto lines = trace.take();
    const auto spec = std::find(lines.begin(), lines.end(), "Assign B.SPEC spec 4 stmt=1000");
    const auto secondPass = std::find(lines.begin(), lines.end(), "InitialiseInternalIndexSet QX_M_SET1 1..2 flag=1 stmt=3");
    const auto value = std::find(lines.begin(), lines.end(), "Assign B real 12.5 stmt=1001");
    ASSERT_NE(spec, lines.end());
    ASSERT_NE(secondPass, lines.end());
    ASSERT_NE(value, lines.end());
    EXPECT_LT(spec, secondPass);
    EXPECT_LT(secondPass, value);
    // The first block reaches B through its operator*; the second as the
    // block's reach says, after it has built the value.
    EXPECT_EQ(*std::prev(spec), "SPEC B");
    EXPECT_EQ(*std::prev(spec, 2), "operator* B");
    const bool dereferenced = reach == protocol::ScalarReach::Dereferenced;
    // In the second block Dereferenced builds the value, then dereferences B, then assigns. Member
    // goes from the built value straight to the Assign.
    EXPECT_EQ(*std::prev(value) == "operator* B", dereferenced);
    EXPECT_EQ(std::prev(value, dereferenced ? 2 : 1)->rfind("Value real 12.5 ", 0), 0u) << "the value built first";
    // After the second pass only statement 1001 touches B, so operator* appears there once or not
    // at all.
    EXPECT_EQ(std::count(secondPass, lines.end(), "operator* B"), dereferenced ? 1 : 0);
    // The last of the 994 writes, statement 999, leaves A at 999.
    EXPECT_EQ(model.A.fv(), 999.0);
    EXPECT_EQ(model.B.fv(), 12.5);
    EXPECT_EQ(model.B.Specification().Spec(), 4);
  }
}
