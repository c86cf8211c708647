// An element that the host does not have (its array's set lacks the index,
// or has no range at all), on a small model of the tests' own: each of the
// four operations stops there, says which element of which array through
// SuPrint, and answers -1; JacPattern leaves the host none of its trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages.h"
#include "protocol/families.h"
#include "protocol/model.h"
#include "protocol/members.h"
#include "test_support.h"
#include "zelvox/inspect.h"
#include "deleting_destructor.h"

using protocol_test::Messages;
using testing_support::kGuard;

#define GAP_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) REAL(A) ARRAY1(Y, 1, 3) ARRAY1(Z, 1, 1) ARRAY2(W, 1, 2, 1, 2)

class GapModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  GapModel() : QX_GENERICMODEL(false, nullptr) { protocol::construct(*this, nullptr); }
  void SetDims() override { protocol::setDims(*this, protocol::DimStyle::HostSetDim); }
  int SetUpEquations() override;
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override;
  int Residuals(double* buffer, int group, int position) override;
  int Jacobian(double* buffer, int group, int position) override;

  PROTOCOL_VISIT_MEMBERS(GAP_MEMBERS)
  PROTOCOL_DECLARE_MEMBERS(GAP_MEMBERS)
  PROTOCOL_EQUATION_FIELDS
};

#define GAP_FAMILIES(FAMILY, END) FAMILY(all_statements, 1, 1, 1) END(5, 6, 2)
PROTOCOL_DECLARE_FAMILIES(GapModel, GAP_FAMILIES)

namespace {

using namespace expr;
constexpr Scalar<&GapModel::A> A{};
constexpr Array<&GapModel::Y> Y{};
constexpr Array<&GapModel::Z> Z{};
constexpr Array2<&GapModel::W> W{};

// Y's elements in a loop, W's in a product, Z's in a condition only.
constexpr auto kList = list(eq(A - 2.0), loop<1, 3>(eq(Y[i] - A)), eq(A - W(1, 2) * W(2, 1)),
                            when(A > Z[1], eq(A - Y[3]), eq(ident(A))));

}  // namespace

PROTOCOL_FAMILY(GapModel, all_statements, kList)
PROTOCOL_EQUATION_OPERATIONS(GapModel)

namespace {

// The ranges that the index sets receive (first > last: none).
struct Ranges {
  int yLast = 3;
  int zLast = 1;
  int wColumnsLast = 2;
};

struct Fixture {
  GapModel model;
  QX_ModelType& host = model;
  std::vector<long long> pattern = std::vector<long long>(64, -7);
  std::vector<double> buffer = std::vector<double>(64);

  explicit Fixture(const Ranges& ranges) {
    model.SetDims();
    give(model.QX_Y_SET1, ranges.yLast);
    give(model.QX_Z_SET1, ranges.zLast);
    give(model.QX_W_SET1, 2);
    give(model.QX_W_SET2, ranges.wColumnsLast);
    model.A.SetCurrentValue(2.0);
  }
  void give(QX_INTEGERSET& set, int last) {
    if (last < 1) return;
    QX_IntSetValue range(1, last);
    QX_Value value(range, 0, 1, 1);
    model.InitialiseInternalIndexSet(set, &value, 0);
  }
  // JacPattern; `advance` is how far it moved the first cursor.
  int jacPattern(long long& advance) {
    long long* p = pattern.data();
    long long* q = pattern.data();
    const int result = host.JacPattern(p, q, nullptr);
    advance = p - pattern.data();
    return result;
  }
};

struct Case {
  const char* label;
  Ranges ranges;
  const char* says;   // what the failing operations say; null: nothing fails
  bool setUpFails;    // SetUpEquations reads no condition operand
};

const Case kCases[] = {
    {"every element there", {}, nullptr, false},
    {"Y without its third element", {2, 1, 2}, "the array Y has no element 3", true},
    {"Y's set without a range", {0, 1, 2}, "the array Y has no element 1", true},
    {"W without its second column", {3, 1, 1}, "the array W has no element (1,2)", true},
    {"Z, read in a condition only, without a range", {3, 0, 2}, "the array Z has no element 1", false},
};

}  // namespace

TEST(MissingElements, EachOperationStopsThereSaysWhichAndAnswersMinusOne) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    Fixture f(c.ranges);
    Messages messages;
    const std::vector<std::string> says = c.says ? std::vector<std::string>{c.says} : std::vector<std::string>{};

    const int rows = f.host.SetUpEquations();
    EXPECT_EQ(rows, c.setUpFails ? -1 : 6);
    EXPECT_EQ(messages.take(), c.setUpFails ? says : std::vector<std::string>{});
    if (!c.setUpFails) {
      EXPECT_EQ(f.model.HostState().nonzeros.size(), 13u) << "every nonzero declared";
    }

    f.model.localNzCount = 99;
    long long advance = -1;
    const int pattern = f.jacPattern(advance);
    EXPECT_EQ(messages.take(), says);
    const auto& expressions = f.model.HostState().expressions;
    if (c.says) {
      EXPECT_EQ(pattern, -1);
      EXPECT_TRUE(expressions.empty()) << "no tree of the call is left";
      EXPECT_EQ(advance, 0) << "the cursor back where the base left it";
      EXPECT_EQ(f.model.localNzCount, 99) << "kept";
    } else {
      EXPECT_EQ(pattern, 6);
      EXPECT_EQ(expressions.size(), 8u);  // six equations, the condition, the else-branch
      EXPECT_EQ(advance, 13);
      EXPECT_EQ(f.model.localNzCount, 13);
    }
    // Every recorded tree is whole: each operation has its operands.
    for (const auto& record : expressions) {
      int open = 1;
      for (const auto& token : record.tokens)
        open += token.kind == zelvox::TreeToken::Op ? zelvox::operations::operands(token.code) - 1 : -1;
      EXPECT_EQ(open, 0) << record.name;
    }

    EXPECT_EQ(f.host.Residuals(f.buffer.data(), 0, 0), c.says ? -1 : 6);
    EXPECT_EQ(messages.take(), says);
    EXPECT_EQ(f.host.Jacobian(f.buffer.data(), 0, 0), c.says ? -1 : 13);
    EXPECT_EQ(messages.take(), says);
  }
}

// A group whose elements are all there is evaluated as usual, whatever an
// element of another group lacks.
TEST(MissingElements, AGroupWhoseElementsAreThereIsEvaluated) {
  Fixture f({3, 1, 1});  // W without its second column: group 3 only
  Messages messages;
  EXPECT_EQ(f.host.SetUpEquations(), -1);
  EXPECT_EQ(messages.take(), std::vector<std::string>{"the array W has no element (1,2)"});
  const int groupBase = f.model.groupBase;
  f.buffer.assign(f.buffer.size(), kGuard);
  f.host.Residuals(f.buffer.data(), groupBase + 2, 0);
  EXPECT_TRUE(messages.lines.empty());
  for (int row = 0; row < 6; ++row)  // the loop's three rows follow the first group's one
    EXPECT_EQ(f.buffer[static_cast<std::size_t>(row)] != kGuard, row >= 1 && row <= 3) << row;
  EXPECT_EQ(f.host.Residuals(f.buffer.data(), groupBase + 3, 0), -1);
  EXPECT_EQ(messages.take(), std::vector<std::string>{"the array W has no element (1,2)"});
}
