// The equation language and its walks on a small list of the tests' own:
// what Quendry's list does not show (an explicit condition number, integer
// terms, the functions of one operand, max and min, and/or, >=).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "recorded_equations.h"
#include "protocol/members.h"
#include "protocol/model.h"
#include "protocol/families.h"
#include "session.h"
#include "test_support.h"
#include "trees.h"
#include "deleting_destructor.h"

using testing_support::treeText;
using testing_support::writtenTree;

// Three scalars and one array X indexed 1..3, enough for loops, a reference to the previous
// element and every operation the list uses.
#define WALK_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(A) REAL(B) REAL(C) ARRAY1(X, 1, 3)

class WalkModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  WalkModel() : QX_GENERICMODEL(false, nullptr) { protocol::construct(*this, nullptr); }
  void SetDims() override { protocol::setDims(*this, protocol::DimStyle::HostSetDim); }
  int SetUpEquations() override;
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override;
  int Residuals(double* buffer, int group, int position) override;
  int Jacobian(double* buffer, int group, int position) override;

  PROTOCOL_VISIT_MEMBERS(WALK_MEMBERS)
  PROTOCOL_DECLARE_MEMBERS(WALK_MEMBERS)
  PROTOCOL_EQUATION_FIELDS
  std::vector<std::string> messages;
  // Collects the messages the compiled Jacobian walk reports, so the second test can compare them
  // with those of the walk over the recorded trees.
  void derivativeMessage(const char* message) { messages.emplace_back(message); }
};

#define WALK_FAMILIES(FAMILY, END) FAMILY(all_statements, 1, 1, 1) END(8, 12, 8)
PROTOCOL_DECLARE_FAMILIES(WalkModel, WALK_FAMILIES)

namespace {

constexpr expr::Scalar<&WalkModel::A> A{};
constexpr expr::Scalar<&WalkModel::B> B{};
constexpr expr::Scalar<&WalkModel::C> C{};
constexpr expr::Array<&WalkModel::X> X{};
using expr::eq;
using expr::i;
using expr::when;

// Seven statements, one group each, eleven equation rows in all; the explicit number 5 names the
// first condition QX_If5, and the later conditions follow as QX_If6 and QX_If7.
constexpr auto kList = expr::list(
    eq(A - expr::sqrt(B)),
    eq(expr::log10(B) - 1),
    when<5>(A > 0.0, eq(expr::ident(B)), eq(B - 2)),
    when((A < B) && (B <= 3.0), eq(expr::max(A, 1.0) - expr::min(B, 2.0)), eq(expr::exp(A) + expr::log(B))),
    expr::loop<1, 3>(eq(X[i] * C - expr::abs(A) * expr::square(B))),
    when((A > 5.0) || (C > 0.0), eq(C - expr::power(A, 2.5)), eq(expr::ident(C))),
    expr::loop<1, 3>(expr::choose(i == 1, eq(X[i] - A), eq(X[i] - X[i - 1] * 2.0))));

}  // namespace

PROTOCOL_FAMILY(WalkModel, all_statements, kList)
PROTOCOL_EQUATION_OPERATIONS(WalkModel)

namespace {

struct Fixture {
  WalkModel model;
  std::vector<long long> pattern = std::vector<long long>(200);
  int counterBase = 0;
  std::unique_ptr<host::RecordedEquations> recorded;

  Fixture() {
    model.SetDims();
    for (int k = 1; k <= 3; ++k) {
      QX_IntSetValue range(1, 3);
      QX_Value value(range, 0, 1, 1);
      model.InitialiseInternalIndexSet(model.QX_X_SET1, &value, 0);
    }
    set(2.0, 1.5, 0.5);
  }
  // X(k) gets 0.75 * k, that is 0.75, 1.5 and 2.25, whatever the scalars are.
  void set(double a, double b, double c) {
    model.A.SetCurrentValue(a);
    model.B.SetCurrentValue(b);
    model.C.SetCurrentValue(c);
    for (int k = 1; k <= 3; ++k) static_cast<QX_REALVARIABLE*>(model.X.Find(k))->SetCurrentValue(k * 0.75);
  }
  // The order matters: JacPattern records the trees and pattern offsets that RecordedEquations
  // then reads from HostState, so the record must come after both calls.
  void setUp() {
    QX_ModelType& host = model;
    host.SetUpEquations();
    long long* p = pattern.data();
    long long* q = pattern.data();
    host.JacPattern(p, q, nullptr);
    recorded = std::make_unique<host::RecordedEquations>(model.HostState(), counterBase);
  }
};

}  // namespace

// Trees are written in prefix order, so "#20 A #35 B" is A - sqrt(B); a condition's record (d)
// sits between its then-branch and else-branch, which share one group, as QX_Eqn3 and QX_Eqn4 do
// in group 3.
TEST(EquationWalks, NamesGroupsAndTreesAsWritten) {
  Fixture f;
  f.setUp();
  const int g = f.model.groupBase;
  std::vector<std::string> got;
  for (const auto& r : f.model.HostState().expressions)
    got.push_back(r.name + (r.condition ? " d" + std::to_string(r.depth) : " g" + std::to_string(r.group - g)) + ": " +
                  treeText(r));
  // Each record's name with its depth (d) or local group (g), and its tree.
  const struct {
    const char* record;
    const char* tree;
  } written[] = {
      {"QX_Eqn1 g1", "#20 A #35 B"},
      {"QX_Eqn2 g2", "#20 #38 B int:1"},
      {"QX_Eqn3 g3", "#1 B"},
      {"QX_If5 d1", "#9 A 0.0"},
      {"QX_Eqn4 g3", "#20 B int:2"},
      {"QX_Eqn5 g4", "#20 #98 A 1.0 #99 B 2.0"},
      {"QX_If6 d1", "#5 #10 A B #12 B 3.0"},
      {"QX_Eqn6 g4", "#19 #36 A #37 B"},
      {"QX_Eqn7 g5", "#20 #21 X(1) C #21 #39 A #40 B"},
      {"QX_Eqn7 g5", "#20 #21 X(2) C #21 #39 A #40 B"},
      {"QX_Eqn7 g5", "#20 #21 X(3) C #21 #39 A #40 B"},
      {"QX_Eqn8 g6", "#20 C #24 A 2.5"},
      {"QX_If7 d1", "#6 #9 A 5.0 #9 C 0.0"},
      {"QX_Eqn9 g6", "#1 C"},
      {"QX_Eqn10 g7", "#20 X(1) A"},
      {"QX_Eqn11 g7", "#20 X(2) #21 X(1) 2.0"},
      {"QX_Eqn11 g7", "#20 X(3) #21 X(2) 2.0"},
  };
  std::vector<std::string> expected;
  for (const auto& w : written) expected.push_back(std::string(w.record) + ": " + writtenTree(w.tree));
  EXPECT_EQ(got, expected);
  // The last group is the seventh past groupBase, one group per statement of the list.
  EXPECT_EQ(QX_ModelType::m_stLastGroup, g + 7);
  EXPECT_EQ(f.model.localEqnCount, 1 + 1 + 1 + 1 + 3 + 1 + 3);
  // The choice on the loop value emits no branch mark: the marks are the
  // conditions' two each.
  EXPECT_EQ(f.model.HostState().marks.size(), 2u * 3);
}

// Each point builds a fresh Fixture, so a condition can change branch from one point to the next;
// the -1 fill shows any row or entry left unwritten.
TEST(EquationWalks, ResidualsAndEntriesAgreeWithTheRecordedTreesAndDifferences) {
  struct Point {
    double a, b, c;
  };
  const Point points[] = {{2.0, 1.5, 0.5}, {0.5, 2.5, -1.0}, {-0.7, 3.5, 2.0}, {6.0, 0.25, -0.5}, {-2.0, 1.0, 1.0}};
  for (const auto& point : points) {
    Fixture f;
    f.set(point.a, point.b, point.c);
    f.setUp();
    QX_ModelType& host = f.model;
    std::vector<double> rows(12, -1.0), entries(64, -1.0);
    ASSERT_EQ(host.Residuals(rows.data(), 0, 0), 11);
    const int end = host.Jacobian(entries.data(), 0, 0);
    ASSERT_EQ(end, static_cast<int>(f.recorded->entries()));
    const auto fromTrees = f.recorded->residuals();
    std::vector<std::string> treeMessages;
    const auto treeEntries = f.recorded->jacobian(&treeMessages);
    for (int r = 0; r < 11; ++r) {
      // NaN never equals itself, so a NaN row must be NaN on both sides; at a = -0.7, c = 2.0 the
      // branch C - power(A, 2.5) is active and gives one.
      if (std::isnan(fromTrees.residuals[r])) {
        EXPECT_TRUE(std::isnan(rows[r])) << "row " << r;
      } else {
        EXPECT_EQ(rows[r], fromTrees.residuals[r]) << "row " << r;
      }
    }
    for (int k = 0; k < end; ++k) {
      if (std::isnan(treeEntries[k])) {
        EXPECT_TRUE(std::isnan(entries[k])) << "entry " << k;
      } else {
        EXPECT_EQ(entries[k], treeEntries[k]) << "entry " << k;
      }
    }
    EXPECT_EQ(f.model.messages, treeMessages);

    // Central differences per row and variable where the active branch holds.
    const auto& entryRows = f.recorded->entryRows();
    const auto& entryVariables = f.recorded->entryVariables();
    std::map<std::pair<int, QX_VarParam*>, double> analytic;
    // Only entries inside the active equation's own span, from patternOffset for variablesIn
    // entries, count; summing covers a variable that has more than one entry in a row.
    for (int k = 0; k < end; ++k) {
      const auto* active = fromTrees.active[static_cast<std::size_t>(entryRows[k])];
      const long long count = testing_support::variablesIn(*active);
      if (k >= active->patternOffset && k < active->patternOffset + count)
        analytic[{entryRows[k], entryVariables[k]}] += entries[k];
    }
    for (const auto& [key, value] : analytic) {
      auto* v = dynamic_cast<QX_REALVARIABLE*>(key.second);
      // The step is relative above magnitude 1: x = 6.0 gives h = 6e-6, x = 0.25 gives h = 1e-6.
      const double x = v->fv(), h = 1e-6 * std::max(1.0, std::fabs(x));
      v->SetCurrentValue(x + h);
      const auto up = f.recorded->residuals();
      v->SetCurrentValue(x - h);
      const auto down = f.recorded->residuals();
      v->SetCurrentValue(x);
      const auto r = static_cast<std::size_t>(key.first);
      // A step that flips a condition changes the active equation, and the difference would then
      // mix two branches, so that pair is skipped.
      if (up.active[r] != fromTrees.active[r] || down.active[r] != fromTrees.active[r]) continue;
      if (!std::isfinite(up.residuals[r]) || !std::isfinite(down.residuals[r])) continue;
      const double difference = (up.residuals[r] - down.residuals[r]) / (2 * h);
      // The tolerance is relative too, at least 1e-5 for small derivatives.
      EXPECT_NEAR(difference, value, 1e-5 * std::max(1.0, std::fabs(value)))
          << "row " << key.first << " " << zelvox::displayName(*key.second) << " at a=" << point.a;
    }
  }
}

// QX_Eqn5 is max(A, 1.0) - min(B, 2.0), active in every case since A < B and B <= 3; its entries
// come A first, then B.
TEST(EquationWalks, FunctionFactorsAtTheirEdges) {
  struct Case {
    double a, b;
    std::vector<double> row4;  // entries of QX_Eqn5 when active: A, B
  } cases[] = {
      {1.0, 1.5, {1.0, -1.0}},  // max at a tie counts the first operand; min picks B below 2
      {0.5, 2.0, {0.0, -1.0}},  // min at a tie counts the first operand
      {0.9, 2.5, {0.0, -0.0}},  // B above 2: min picks the constant
  };
  for (const auto& c : cases) {
    Fixture f;
    f.set(c.a, c.b, 0.5);
    f.setUp();
    QX_ModelType& host = f.model;
    // Only group groupBase + 4 is evaluated, so the -7.0 fill marks every entry that group does
    // not write.
    std::vector<double> entries(64, -7.0);
    host.Jacobian(entries.data(), f.model.groupBase + 4, 0);
    // The pattern offset of QX_Eqn5's record; -1 when no record has that name, which the assertion
    // below then catches.
    const long long at = [&] {
      for (const auto& r : f.model.HostState().expressions)
        if (r.name == "QX_Eqn5") return r.patternOffset;
      return -1LL;
    }();
    ASSERT_GE(at, 0);
    EXPECT_EQ(entries[at], c.row4[0]) << c.a << " " << c.b;
    EXPECT_EQ(entries[at + 1], c.row4[1]) << c.a << " " << c.b;
  }
}
