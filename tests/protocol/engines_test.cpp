// The declaration, assignment and script engines on a small model of the
// tests' own: what no single plug-in shows (a parent container as owner, a
// table of more than 1000 statements, a model that dimensions its arrays itself).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/assignments.h"
#include "protocol/model.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::Trace;
using testing_support::withPrefix;

#define FIXTURE_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) PARAM(P) REAL(A) ARRAY1(X, 1, 3) REAL(B) ARRAY1_BY(Y, P)

class FixtureModel final : public QX_GENERICMODEL {
 public:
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

std::vector<protocol::Statement<FixtureModel>> tableOf(int statements) {
  // Statements 1 and 2 are the globals, 3 and 4 the sets: the table starts at 5.
  std::vector<protocol::Statement<FixtureModel>> table;
  table.push_back(F::paramValue(&FixtureModel::P, 2));
  table.push_back(F::specLoop(&FixtureModel::X, PROTOCOL_RANGE_TEXT(1, 3), 4));
  table.push_back(F::element(&FixtureModel::X, 2, protocol::real(2.5), protocol::ElementTarget::ValueOf));
  table.push_back(F::element(&FixtureModel::Y, 2, protocol::integer(7)));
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

std::vector<int> numbers(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

}  // namespace

TEST(ProtocolEngines, ParentContainerOwnsEveryRegistration) {
  Parent parent;
  Trace trace;
  FixtureModel model(&parent, protocol::DimStyle::HostSetDim);
  const auto regs = withPrefix(trace.take(), "");
  int registrations = 0;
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
    FixtureModel model(nullptr, protocol::DimStyle::HostSetDim);
    model.table = tableOf(c.statements);
    model.SetDims();
    zelvox::statementLogEnable(true);
    model.Run(1, 0);
    zelvox::statementLogEnable(false);
    EXPECT_EQ(statementRuns(zelvox::statementLogTake()), c.expected) << c.statements << " statements";
  }
}

TEST(ProtocolEngines, ElementStatementsReachTheirTargetOrNothing) {
  FixtureModel model(nullptr, protocol::DimStyle::HostSetDim);
  model.table = tableOf(8);
  model.SetDims();
  Trace trace;
  model.Run(1, 0);  // Y is sized by P, which reads 0 until its statement ran
  auto assigns = withPrefix(trace.take(), "Assign ");
  EXPECT_NE(std::find(assigns.begin(), assigns.end(), "Assign X(2).VALUE real 2.5 stmt=7"), assigns.end());
  for (const auto& line : assigns) EXPECT_EQ(line.find("Assign Y("), std::string::npos) << line;
  EXPECT_EQ(static_cast<QX_REALVARIABLE*>(model.Y.Find(2))->IsAssigned(), false);

  model.Run(1, 0);
  assigns = withPrefix(trace.take(), "Assign ");
  EXPECT_NE(std::find(assigns.begin(), assigns.end(), "Assign Y(2) integer 7 stmt=8"), assigns.end());
}

TEST(ProtocolEngines, OwnDimensioningStepsBindWithoutTheHostsSetDim) {
  for (auto style : {protocol::DimStyle::HostSetDim, protocol::DimStyle::OwnSteps}) {
    FixtureModel model(nullptr, style);
    Trace trace;
    model.SetDims();
    model.SetDims();  // a second call repeats the binding
    const auto lines = trace.take();
    std::vector<std::string> steps;
    for (const auto& line : lines)
      if (line.rfind("SetDim ", 0) == 0 || line.rfind("Cancel", 0) == 0 || line.rfind("AddDependent", 0) == 0 ||
          line == "GENERICMODEL::SetDims")
        steps.push_back(line);
    std::vector<std::string> once;
    if (style == protocol::DimStyle::HostSetDim) once.push_back("SetDim X QX_X_SET1");
    once.insert(once.end(), {"CancelDependenceOnDeclaredSets X", "AddDependent QX_X_SET1 X"});
    if (style == protocol::DimStyle::HostSetDim) once.push_back("SetDim Y QX_Y_SET1");
    once.insert(once.end(), {"CancelDependenceOnDeclaredSets Y", "AddDependent QX_Y_SET1 Y", "GENERICMODEL::SetDims"});
    std::vector<std::string> twice(once);
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(steps, twice);
    EXPECT_EQ(model.X.m_declaredSets[0], &model.QX_X_SET1);
    EXPECT_EQ(model.QX_X_SET1.DependentCount(), 1);
    model.table = tableOf(8);
    model.Run(1, 0);
    EXPECT_EQ(model.X.ElementCount(), 3) << "the set's range reaches the array either way";
  }
}
