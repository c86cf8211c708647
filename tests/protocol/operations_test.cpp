// Every operation of the operation table, each on one small tree: built by
// the language, recorded as the host prints it, evaluated by the host's
// evaluator and by the compiled walks, value and derivatives.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "recorded_equations.h"
#include "protocol/families.h"
#include "protocol/members.h"
#include "protocol/model.h"
#include "zelvox/inspect.h"
#include "deleting_destructor.h"

#define OPS_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(A) REAL(B) REAL(C)

class OpsModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  OpsModel() : QX_GENERICMODEL(false, nullptr) { protocol::construct(*this, nullptr); }
  int SetUpEquations() override;
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override;
  int Residuals(double* buffer, int group, int position) override;
  int Jacobian(double* buffer, int group, int position) override;
  void derivativeMessage(const char*) {}

  PROTOCOL_VISIT_MEMBERS(OPS_MEMBERS)
  PROTOCOL_DECLARE_MEMBERS(OPS_MEMBERS)
  PROTOCOL_EQUATION_FIELDS
};

#define OPS_FAMILIES(FAMILY, END) FAMILY(every_operation, 1, 1, 1) END(23, 31, 9)
PROTOCOL_DECLARE_FAMILIES(OpsModel, OPS_FAMILIES)

namespace {

using namespace expr;
constexpr Scalar<&OpsModel::A> A{};
constexpr Scalar<&OpsModel::B> B{};
constexpr Scalar<&OpsModel::C> C{};

// One group per operation: an equation C - op(A, B), or for a condition
// C - 1 when it holds and C - 2 when not.
constexpr auto kList = list(
    eq(C - ident(A)),
    when(A && B, eq(C - 1.0), eq(C - 2.0)),
    when(A || B, eq(C - 1.0), eq(C - 2.0)),
    when(A > B, eq(C - 1.0), eq(C - 2.0)),
    when(A < B, eq(C - 1.0), eq(C - 2.0)),
    when(A >= B, eq(C - 1.0), eq(C - 2.0)),
    when(A <= B, eq(C - 1.0), eq(C - 2.0)),
    eq(C - (A + B)), eq(C - (A - B)), eq(C - A * B), eq(C - A / B), eq(C - power(A, B)),
    eq(C - sqrt(A)), eq(C - exp(A)), eq(C - log(A)), eq(C - log10(A)), eq(C - abs(A)), eq(C - square(A)),
    eq(C - max(A, B)), eq(C - min(A, B)),
    // The same comparisons at a tie decide by their own rule.
    when(A >= A, eq(C - 1.0), eq(C - 2.0)),
    when(B > B, eq(C - 1.0), eq(C - 2.0)));

}  // namespace

PROTOCOL_FAMILY(OpsModel, every_operation, kList)
PROTOCOL_EQUATION_OPERATIONS(OpsModel)

namespace {

constexpr double kA = 2.5, kB = 0.5, kC = 4.0;

struct Case {
  int code;
  int group;
  double value;  // op(a, b), written out here
  double byA;    // d op / d a, 0 for a condition
  double byB;    // d op / d b, 0 where b does not occur
};

const Case kCases[] = {
    {1, 1, 2.5, 1.0, 0.0},
    {5, 2, 1.0, 0.0, 0.0},
    {6, 3, 1.0, 0.0, 0.0},
    {9, 4, 1.0, 0.0, 0.0},
    {10, 5, 0.0, 0.0, 0.0},
    {11, 6, 1.0, 0.0, 0.0},
    {12, 7, 0.0, 0.0, 0.0},
    {19, 8, 3.0, 1.0, 1.0},
    {20, 9, 2.0, 1.0, -1.0},
    {21, 10, 1.25, 0.5, 2.5},
    {22, 11, 5.0, 2.0, -10.0},
    {24, 12, 1.5811388300841898, 0.31622776601683794, 1.4487828558124876},
    {35, 13, 1.5811388300841898, 0.31622776601683794, 0.0},
    {36, 14, 12.182493960703473, 12.182493960703473, 0.0},
    {37, 15, 0.9162907318741551, 0.4, 0.0},
    {38, 16, 0.3979400086720376, 0.17371779276130074, 0.0},
    {39, 17, 2.5, 1.0, 0.0},
    {40, 18, 6.25, 5.0, 0.0},
    {98, 19, 2.5, 1.0, 0.0},
    {99, 20, 0.5, 0.0, 1.0},
    {11, 21, 1.0, 0.0, 0.0},
    {9, 22, 0.0, 0.0, 0.0},
};

struct Recorded {
  OpsModel model;
  std::vector<long long> pattern = std::vector<long long>(256);
  std::unique_ptr<host::RecordedEquations> equations;
  std::vector<double> compiledRows, compiledEntries;

  Recorded() {
    model.A.SetCurrentValue(kA);
    model.B.SetCurrentValue(kB);
    model.C.SetCurrentValue(kC);
    QX_ModelType& host = model;
    host.SetUpEquations();
    long long* p = pattern.data();
    long long* q = pattern.data();
    host.JacPattern(p, q, nullptr);
    equations = std::make_unique<host::RecordedEquations>(model.HostState(), 0);
    compiledRows.assign(static_cast<std::size_t>(equations->rows()), 0.0);
    compiledEntries.assign(static_cast<std::size_t>(equations->entries()), 0.0);
    host.Residuals(compiledRows.data(), 0, 0);
    host.Jacobian(compiledEntries.data(), 0, 0);
  }
  // The records of a group: its equations, and its condition if it has one.
  std::vector<const zelvox::ExpressionRecord*> group(int g) const {
    std::vector<const zelvox::ExpressionRecord*> records;
    int current = 0;
    for (const auto& r : model.HostState().expressions) {
      if (!r.condition) current = r.group - model.groupBase;
      if (current == g || (r.condition && current == g)) records.push_back(&r);
    }
    return records;
  }
};

TEST(OperationTable, EveryCodeIsCoveredByTheCases) {
  std::set<int> table, covered;
#define OPS_TEST_CODE(Name, code, operands, kind, value, fa, fb) table.insert(code);
  ZELVOX_OPERATIONS(OPS_TEST_CODE)
#undef OPS_TEST_CODE
  for (const auto& c : kCases) covered.insert(c.code);
  EXPECT_EQ(table, covered) << "a new operation needs its case here";
}

TEST(OperationTable, EachCodeIsRecordedEvaluatedAndDifferentiatedAlike) {
  Recorded r;
  const auto fromTrees = r.equations->residuals();
  const auto treeEntries = r.equations->jacobian(nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " in group " + std::to_string(c.group));
    const auto records = r.group(c.group);
    ASSERT_FALSE(records.empty());
    const bool condition = zelvox::operations::isCondition(c.code);
    const zelvox::ExpressionRecord* equation = nullptr;
    for (const auto* record : records) {
      if (record->condition) {
        ASSERT_TRUE(condition);
        ASSERT_EQ(record->tokens.front().kind, zelvox::TreeToken::Op);
        EXPECT_EQ(record->tokens.front().code, c.code) << "the condition's root";
        EXPECT_EQ(host::RecordedEquations::value(record->tokens), c.value);
      }
    }
    // The row of the group as the host evaluates it, the active equation.
    const int row = [&] {
      for (const auto* record : records)
        if (!record->condition) return record->equationIndex;
      return -1;
    }();
    ASSERT_GE(row, 0);
    equation = fromTrees.active[static_cast<std::size_t>(row)];
    ASSERT_NE(equation, nullptr);
    const double residual = fromTrees.residuals[static_cast<std::size_t>(row)];
    EXPECT_EQ(r.compiledRows[static_cast<std::size_t>(row)], residual) << "compiled against the tree";
    if (condition) {
      EXPECT_EQ(residual, kC - (c.value != 0.0 ? 1.0 : 2.0)) << "the branch the condition chose";
      continue;
    }
    // C - op(...): the subtraction, C, then the operation.
    ASSERT_GE(equation->tokens.size(), 3u);
    EXPECT_EQ(equation->tokens[2].code, c.code);
    EXPECT_DOUBLE_EQ(residual, kC - c.value);
    // Entries: C first, then A and B in the order they occur.
    std::vector<double> entries;
    for (long long k = equation->patternOffset; k < r.equations->entries(); ++k) {
      if (r.equations->entryRows()[static_cast<std::size_t>(k)] != row) break;
      EXPECT_EQ(r.compiledEntries[static_cast<std::size_t>(k)], treeEntries[static_cast<std::size_t>(k)])
          << "entry " << k << ": compiled against the tree";
      entries.push_back(treeEntries[static_cast<std::size_t>(k)]);
    }
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], 1.0) << "C";
    EXPECT_DOUBLE_EQ(entries[1], -c.byA) << "A";
    if (entries.size() > 2) EXPECT_DOUBLE_EQ(entries[2], -c.byB) << "B";
    else EXPECT_EQ(c.byB, 0.0) << "B occurs, so it needs an entry";
  }
}

}  // namespace

// In C - max(A, B) and C - min(A, B) the outer factor is -1: the operand that
// max or min does not select gets 0.0 times it, -0.0, from the host's evaluator
// and the compiled walk alike (the factors themselves, at every edge, are
// tests/runtime/operation_rules_test.cpp's).
TEST(OperationTable, MaxAndMinPassTheUnselectedOperandZeroTimesTheOuterFactor) {
  Recorded r;
  const auto treeEntries = r.equations->jacobian(nullptr);
  const struct {
    int group;
    std::size_t entry;  // within the row: C, A, B
  } rows[] = {{19, 2}, {20, 1}};
  for (const auto& row : rows) {
    const auto records = r.group(row.group);
    ASSERT_FALSE(records.empty());
    const auto at = static_cast<std::size_t>(records.front()->patternOffset) + row.entry;
    EXPECT_EQ(treeEntries[at], 0.0) << row.group;
    EXPECT_TRUE(std::signbit(treeEntries[at])) << "tree, group " << row.group;
    EXPECT_TRUE(std::signbit(r.compiledEntries[at])) << "compiled, group " << row.group;
  }
}
