// What every model plug-in does alike with its equation operations, once as a
// table over the plug-ins: a negative result of the base class ends
// SetUpEquations, Residuals and Jacobian at once with nothing declared or
// written (a model without Residuals and Jacobian of its own answers 0 and
// asks nothing, whatever the base would answer), and JacPattern counts its
// rows on from whatever the base answered; the model's groups follow the last
// group handed out, and Residuals and Jacobian walk all groups or one, writing
// only that group's rows and entries and stepping over the others. What a
// group of one model holds (values of its equations, its slice of the whole)
// stays with that model's tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_tables.h"
#include "model_session.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using model_tables::fieldsOf;
using model_tables::ModelFields;
using testing_support::kGuard;
using testing_support::Trace;
using testing_support::withPrefix;
using testing_support::written;

namespace {

constexpr int kAll = -2;  // as many as the whole model has (rows, entries or groups)

// One call of Residuals and Jacobian on a model set up as the host sets it up.
struct WalkCase {
  const char* label;
  int group;       // relative to groupBase; 0 for all groups
  int hostGroup;   // 0, or the host's own group (relative) that raises the group limits first
  int firstRow;    // first row written, from the start (-1: none)
  int rows;        // rows written
  int firstEntry;  // first entry written (-1: none)
  int entries;     // entries written
  int skips;       // groups stepped over (AddEqnsInGroup, AddNZsandProcsInGroup)
};

struct ModelCase {
  const char* model;
  int groups;          // groups SetUpEquations hands out
  int rows;            // rows of one set-up
  long long nonzeros;  // nonzeros of one set-up, the entries JacPattern appends
  // Residuals and Jacobian are the model's own. Without them the model's
  // equations are only the recorded trees: both answer 0 at once, ask nothing
  // (not even the base) and write nothing, whatever the group.
  bool evaluates;
  // Residuals and Jacobian ask ContainsGroup of group 0 too, before anything
  // else; otherwise only of another group.
  bool asksGroupZero;
  std::vector<WalkCase> walk;
};

const ModelCase kCases[] = {
    {"Quendry",
     94,
     102,
     532,
     true,
     false,
     {{"all groups", 0, 0, 0, kAll, 0, kAll, 0},
      {"first group", 1, 0, 0, 1, 0, 2, 0},
      {"the loop", 8, 0, 7, 8, 19, 88, 7},
      {"the chain", 11, 0, 17, 2, 118, 52, 10},
      {"last group", 94, 0, 101, 1, 529, 3, 93},
      {"above the limits", 1000, 0, -1, 0, -1, 0, 0},
      {"below the limits", -5, 0, -1, 0, -1, 0, 0},
      {"inside the limits, not the model's", 150, 200, -1, 0, -1, 0, kAll}}},
    {"Stravane",
     403,
     6705,
     52838,
     false,
     false,
     {{"all groups", 0, 0, -1, 0, -1, 0, 0},
      {"first group", 1, 0, -1, 0, -1, 0, 0},
      {"last group", 403, 0, -1, 0, -1, 0, 0},
      {"above the limits", 1000, 0, -1, 0, -1, 0, 0},
      {"below the limits", -5, 0, -1, 0, -1, 0, 0},
      {"inside the limits, not the model's", 500, 600, -1, 0, -1, 0, 0}}},
    {"Morlith",
     195,
     11616,
     66988,
     true,
     true,
     {{"all groups", 0, 0, 0, kAll, 0, kAll, 0},
      {"first group", 1, 0, 0, 1, 0, 2, 0},
      {"the base-case loop", 6, 0, 5, 260, 13, 1456, 5},
      {"the curve", 11, 0, 269, 53, 1507, 1908, 10},
      {"the split", 20, 0, 330, 416, 3428, 3848, 19},
      {"the sulfur balance", 32, 0, 757, 1, 7317, 10, 31},
      {"the last group of statements 1 to 56", 56, 0, 781, 1, 7557, 11, 55},
      {"above the limits", 1000, 0, -1, 0, -1, 0, 0},
      {"below the limits", -5, 0, -1, 0, -1, 0, 0},
      {"inside the limits, not the model's", 300, 400, -1, 0, -1, 0, kAll}}},
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.model; }

// How far the model object has come when the base answers negative.
enum class Stage { Created, DefaultsApplied, SetUp };

const char* stageName(Stage stage) {
  switch (stage) {
    case Stage::Created: return "created";
    case Stage::DefaultsApplied: return "defaults applied";
    case Stage::SetUp: return "set up";
  }
  return "?";
}

using Session = testing_support::ModelSession<QX_ModelType>;

// A model object at a stage: straight from the plug-in's factory, or driven
// by the host up to its defaults or up to its equations.
class Subject {
 public:
  Subject(const char* model, Stage stage) {
    if (stage == Stage::Created)
      created_ = testing_support::loadedPlugin(model).create();
    else
      session_ = std::make_unique<Session>(model, stage == Stage::SetUp);
  }
  QX_ModelType& model() { return created_ ? *created_ : session_->host(); }

 private:
  host::ModelPtr created_;
  std::unique_ptr<Session> session_;
};

constexpr Stage kStages[] = {Stage::Created, Stage::DefaultsApplied, Stage::SetUp};
constexpr int kStart = 5;  // the position the host asks for; the base hands it back

class EquationProtocol : public ::testing::TestWithParam<ModelCase> {};

}  // namespace

// ---------------------------------------------------------------------------
// A negative result of the base.

TEST_P(EquationProtocol, ANegativeBaseResultEndsSetUpEquations) {
  const auto& c = GetParam();
  for (Stage stage : kStages) {
    for (int base : {-3, -7, -1}) {
      SCOPED_TRACE(std::string(stageName(stage)) + ", base " + std::to_string(base));
      Subject subject(c.model, stage);
      auto& model = subject.model();
      auto& state = model.HostState();
      const ModelFields fields = fieldsOf(model, c.model);
      const auto nonzeros = state.nonzeros.size(), expressions = state.expressions.size();
      const auto groups = state.groups.size();
      const int lastGroup = QX_ModelType::m_stLastGroup;
      state.baseSetUpEquations = base;
      // As the object stands, then with fields that a failed call must not touch.
      for (bool marked : {false, true}) {
        if (marked) {
          fields.groupBase = 12345;
          fields.localEqnCount = 888;
          fields.localNzCount = 777;
        }
        const int groupBase = fields.groupBase;
        const long long eqnCount = fields.localEqnCount, nzCount = fields.localNzCount;
        Trace trace;
        EXPECT_EQ(model.SetUpEquations(), base);
        const auto lines = trace.take();
        EXPECT_EQ(lines, std::vector<std::string>{"ModelType::SetUpEquations -> " + std::to_string(base)})
            << "only the base is asked";
        EXPECT_TRUE(withPrefix(lines, "SetGroupLimits").empty()) << "no group is handed out";
        EXPECT_TRUE(withPrefix(lines, "AddNonZero").empty()) << "no nonzero is declared";
        EXPECT_EQ(fields.groupBase, groupBase) << "nothing is written after a failed base";
        EXPECT_EQ(fields.localEqnCount, eqnCount);
        EXPECT_EQ(fields.localNzCount, nzCount);
        EXPECT_EQ(QX_ModelType::m_stLastGroup, lastGroup);
        EXPECT_EQ(state.nonzeros.size(), nonzeros);
        EXPECT_EQ(state.expressions.size(), expressions);
        EXPECT_EQ(state.groups.size(), groups);
        if (stage != Stage::SetUp && !marked) {
          EXPECT_EQ(fields.groupBase, 0);
          EXPECT_EQ(fields.localEqnCount, 0);
          EXPECT_EQ(fields.localNzCount, 0);
          EXPECT_TRUE(state.nonzeros.empty());
          EXPECT_TRUE(state.expressions.empty());
        }
      }
    }
  }
}

TEST_P(EquationProtocol, ANegativeBaseResultEndsResidualsAndJacobianWithNothingWritten) {
  const auto& c = GetParam();
  // A model without Residuals and Jacobian of its own does not ask the base,
  // so whatever the base would answer, it answers 0.
  const std::vector<int> bases = c.evaluates ? std::vector<int>{-3, -1} : std::vector<int>{-3, -1, 0, 9};
  for (Stage stage : kStages) {
    for (int base : bases) {
      SCOPED_TRACE(std::string(stageName(stage)) + ", base " + std::to_string(base));
      Subject subject(c.model, stage);
      auto& model = subject.model();
      model.HostState().baseResiduals = base;
      model.HostState().baseJacobian = base;
      const ModelFields fields = fieldsOf(model, c.model);
      const int groupBase = fields.groupBase;
      const long long eqnCount = fields.localEqnCount, nzCount = fields.localNzCount;
      const auto nonzeros = model.HostState().nonzeros.size(), expressions = model.HostState().expressions.size();
      std::vector<double> buffer(static_cast<std::size_t>(c.nonzeros) + 16, kGuard);
      const int expected = c.evaluates ? base : 0;
      auto baseCall = [&](const char* operation, int group, int position) {
        if (!c.evaluates) return std::vector<std::string>{};
        return std::vector<std::string>{std::string("ModelType::") + operation + " " + std::to_string(group) + " " +
                                        std::to_string(position) + " -> " + std::to_string(base)};
      };
      // Groups and positions of every kind, groups outside the model's and
      // positions below 0 too: nothing is looked at before the base's answer.
      const std::pair<int, int> requests[] = {{0, 0},  {0, 1},        {0, 17}, {1, 0},           {5, 3},
                                              {-1, 2}, {100000, -4}, {groupBase + 3, 0}, {groupBase + 20, 0}};
      for (auto [group, position] : requests) {
        Trace trace;
        EXPECT_EQ(model.Residuals(buffer.data(), group, position), expected) << group << " " << position;
        EXPECT_EQ(trace.take(), baseCall("Residuals", group, position)) << "only the base is asked";
        EXPECT_EQ(model.Jacobian(buffer.data(), group, position), expected) << group << " " << position;
        EXPECT_EQ(trace.take(), baseCall("Jacobian", group, position)) << "only the base is asked";
      }
      // Nor is the buffer, which may then be none.
      {
        Trace trace;
        EXPECT_EQ(model.Residuals(nullptr, 0, 0), expected);
        EXPECT_EQ(model.Jacobian(nullptr, 0, 0), expected);
        auto calls = baseCall("Residuals", 0, 0);
        const auto jacobian = baseCall("Jacobian", 0, 0);
        calls.insert(calls.end(), jacobian.begin(), jacobian.end());
        EXPECT_EQ(trace.take(), calls);
      }
      for (std::size_t at = 0; at < buffer.size(); ++at) EXPECT_EQ(buffer[at], kGuard) << "position " << at;
      EXPECT_EQ(fields.groupBase, groupBase);
      EXPECT_EQ(fields.localEqnCount, eqnCount);
      EXPECT_EQ(fields.localNzCount, nzCount);
      EXPECT_EQ(model.HostState().nonzeros.size(), nonzeros);
      EXPECT_EQ(model.HostState().expressions.size(), expressions);
    }
  }
}

TEST_P(EquationProtocol, JacPatternCountsItsRowsOnFromANegativeBaseResult) {
  const auto& c = GetParam();
  // The model as the host left it: defaults applied, or equations set up once.
  for (Stage stage : {Stage::DefaultsApplied, Stage::SetUp}) {
    for (int base : {-7, -3}) {
      SCOPED_TRACE(std::string(stageName(stage)) + ", base " + std::to_string(base));
      Session s(c.model, stage == Stage::SetUp);
      auto& model = s.host();
      auto& state = model.HostState();
      // A failed set-up spoils nothing for the next.
      state.baseSetUpEquations = -3;
      EXPECT_EQ(model.SetUpEquations(), -3);
      state.baseSetUpEquations.reset();
      model.SetUpEquations();
      state.baseJacPattern = base;
      std::vector<long long> pattern(static_cast<std::size_t>(c.nonzeros) * 2 + 64);
      long long* p = pattern.data();
      long long* q = pattern.data();
      EXPECT_EQ(model.JacPattern(p, q, nullptr), base + c.rows);
      EXPECT_EQ(p - pattern.data(), c.nonzeros);
      ASSERT_FALSE(state.expressions.empty());
      EXPECT_EQ(state.expressions.front().equationIndex, base);
      EXPECT_EQ(state.expressions.back().equationIndex, base + c.rows - 1);
    }
  }
}

// ---------------------------------------------------------------------------
// The groups and the walk over them.

TEST_P(EquationProtocol, FirstEquationInTheFirstGroupAfterTheLastHandedOut) {
  const auto& c = GetParam();
  Session s(c.model, false);
  const int before = QX_ModelType::m_stLastGroup;
  s.setUpEquations();
  const auto& state = s.host().HostState();
  EXPECT_EQ(fieldsOf(s.host(), c.model).groupBase, before);
  ASSERT_FALSE(state.expressions.empty());
  const auto& first = state.expressions.front();
  EXPECT_EQ(first.name, "QX_Eqn1");
  EXPECT_EQ(first.group, before + 1);
  EXPECT_EQ(first.equationIndex, 0);
  EXPECT_EQ(QX_ModelType::m_stLastGroup, before + c.groups);
  EXPECT_EQ(state.localEqnCount, c.rows) << "the total handed to SetLocalEqnCount";
}

// A model object that a parent container holds (parentOverride) declares the
// same equations as one that none holds.
TEST_P(EquationProtocol, SetUpEquationsDeclaresTheSameWithAParent) {
  const auto& c = GetParam();
  const int last = QX_ModelType::m_stLastGroup;
  auto declared = [&](bool parent) {
    Session s(c.model, false);
    QX_ModelType::m_stLastGroup = last;  // the same groups handed out before each
    QX_Container container;
    QX_Container*& parentOverride = fieldsOf(s.host(), c.model).parentOverride;
    if (parent) parentOverride = &container;
    Trace trace;
    const int result = s.host().SetUpEquations();
    std::vector<std::string> calls = trace.take();
    parentOverride = nullptr;
    calls.push_back("result " + std::to_string(result));
    return calls;
  };
  const auto alone = declared(false);
  EXPECT_EQ(declared(true), alone);
  EXPECT_EQ(alone.back(), "result " + std::to_string(c.rows));
}

TEST_P(EquationProtocol, GroupWalkResultsAndWhatIsWritten) {
  const auto& c = GetParam();
  for (const auto& w : c.walk) {
    SCOPED_TRACE(w.label);
    Session s(c.model, true);
    auto& model = s.host();
    const ModelFields fields = fieldsOf(model, c.model);
    const int groupBase = fields.groupBase;
    EXPECT_EQ(fields.localEqnCount, c.rows);
    EXPECT_EQ(fields.localNzCount, c.nonzeros);
    int modelGroups = 0;
    for (const auto& [g, info] : model.HostState().groups) modelGroups += g > groupBase;
    EXPECT_EQ(modelGroups, c.groups);
    if (w.hostGroup != 0) model.SetGroupLimits(groupBase + w.hostGroup);
    const int group = w.group == 0 ? 0 : groupBase + w.group;
    const int rowCount = w.rows == kAll ? c.rows : w.rows;
    const int entryCount = w.entries == kAll ? static_cast<int>(c.nonzeros) : w.entries;
    const int skips = w.skips == kAll ? c.groups : w.skips;
    std::vector<double> rows(static_cast<std::size_t>(kStart + c.rows + 32), kGuard);
    std::vector<double> entries(static_cast<std::size_t>(kStart + c.nonzeros + 32), kGuard);
    Trace trace;
    const int r = model.Residuals(rows.data(), group, kStart);
    const auto residualCalls = trace.take();
    const int j = model.Jacobian(entries.data(), group, kStart);
    const auto jacobianCalls = trace.take();
    // A skipped group moves the position past its rows (entries): the whole
    // model, skipped, is the end.
    EXPECT_EQ(r, c.evaluates ? kStart + c.rows : 0);
    EXPECT_EQ(j, c.evaluates ? kStart + static_cast<int>(c.nonzeros) : 0);
    EXPECT_EQ(static_cast<int>(withPrefix(residualCalls, "AddEqnsInGroup").size()), skips);
    EXPECT_EQ(static_cast<int>(withPrefix(jacobianCalls, "AddNZsandProcsInGroup").size()), skips);
    // Whether the host holds the group is asked once, right after the base call.
    const bool asks = c.evaluates && (group != 0 || c.asksGroupZero);
    for (const auto* calls : {&residualCalls, &jacobianCalls}) {
      EXPECT_EQ(withPrefix(*calls, "ContainsGroup ").size(), asks ? 1u : 0u);
      if (asks) {
        ASSERT_GE(calls->size(), 2u);
        EXPECT_EQ((*calls)[1].rfind("ContainsGroup " + std::to_string(group) + " -> ", 0), 0u) << (*calls)[1];
      }
    }
    if (!c.evaluates) {
      EXPECT_TRUE(residualCalls.empty());
      EXPECT_TRUE(jacobianCalls.empty());
    }
    for (int at = 0; at < static_cast<int>(rows.size()); ++at) {
      const bool inside = w.firstRow >= 0 && at >= kStart + w.firstRow && at < kStart + w.firstRow + rowCount;
      EXPECT_EQ(written(rows[static_cast<std::size_t>(at)]), inside) << "row position " << at;
    }
    for (int at = 0; at < static_cast<int>(entries.size()); ++at) {
      const bool inside =
          w.firstEntry >= 0 && at >= kStart + w.firstEntry && at < kStart + w.firstEntry + entryCount;
      EXPECT_EQ(written(entries[static_cast<std::size_t>(at)]), inside) << "entry position " << at;
    }
  }
}

MODEL_TABLE(EquationProtocol, kCases);
