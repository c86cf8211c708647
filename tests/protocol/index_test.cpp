// An element index read from an integer parameter, on a small model of the
// tests' own: each occurrence reads the parameter and looks its element up
// again; a value outside the arrays' elements stops the operation, with a
// message, at the occurrence that read it, before any lookup with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
using testing_support::Trace;
using testing_support::withPrefix;

#define INDEX_MEMBERS(GLOBAL, PARAM, REAL, ARRAY1, ARRAY1_BY, ARRAY2) \
  GLOBAL(QX_TIMEUNIT) GLOBAL(QX_RUNMODE) PARAM(K) REAL(A) ARRAY1(Y, 1, 53)

class IndexModel final : public QX_GENERICMODEL {
 public:
  PROTOCOL_DELETING_DESTRUCTOR
  IndexModel() : QX_GENERICMODEL(false, nullptr) { protocol::construct(*this, nullptr); }
  void SetDims() override { protocol::setDims(*this, protocol::DimStyle::HostSetDim); }
  int SetUpEquations() override;
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override;
  int Residuals(double* buffer, int group, int position) override;
  int Jacobian(double* buffer, int group, int position) override;

  PROTOCOL_VISIT_MEMBERS(INDEX_MEMBERS)
  PROTOCOL_DECLARE_MEMBERS(INDEX_MEMBERS)
  PROTOCOL_EQUATION_FIELDS
};

#define INDEX_FAMILIES(FAMILY, END) FAMILY(all_statements, 1, 1, 1) END(4, 6, 1)
PROTOCOL_DECLARE_FAMILIES(IndexModel, INDEX_FAMILIES)

namespace {

constexpr expr::Scalar<&IndexModel::A> A{};
constexpr expr::Array<&IndexModel::Y> Y{};
constexpr expr::ParamIndex<&IndexModel::K, 1, 53> K{};
using expr::eq;
using expr::i;

// Statement 2 reads K only inside a choice on the loop value.
constexpr auto kList = expr::list(
    eq(A - 2.0),
    expr::loop<1, 3>(expr::seq(eq(Y[i] - A), expr::choose(i == 2, eq(Y[K] + Y[i]), eq(Y[i] + Y[K])))),
    eq(A - Y[K] * Y[K]));

}  // namespace

PROTOCOL_FAMILY(IndexModel, all_statements, kList)
PROTOCOL_EQUATION_OPERATIONS(IndexModel)

namespace {

struct Fixture {
  IndexModel model;
  QX_ModelType& host = model;
  std::vector<long long> pattern = std::vector<long long>(64);
  std::vector<double> buffer = std::vector<double>(64);

  explicit Fixture(int k) {
    model.SetDims();
    QX_IntSetValue range(1, 53);
    QX_Value value(range, 0, 1, 1);
    model.InitialiseInternalIndexSet(model.QX_Y_SET1, &value, 0);
    model.K.SetCurrentValue(k);
  }
  int jacPattern() {
    long long* p = pattern.data();
    long long* q = pattern.data();
    return host.JacPattern(p, q, nullptr);
  }
};

std::string names(const zelvox::ModelState& state) {
  std::string text;
  for (const auto& r : state.expressions) {
    text += text.empty() ? "" : " ";
    text += r.name + ":";
    for (const auto& t : r.tokens)
      if (t.kind == zelvox::TreeToken::Variable) text += " " + zelvox::displayName(*t.variable);
  }
  return text;
}

}  // namespace

// Each occurrence checks the value it has just read before it looks its
// element up: a value outside stops the operation there, with no lookup of
// that element. Statement 1 and the loop's first row come before the first
// occurrence of K, in the first pass's second row.
TEST(IndexParameters, AValueOutsideTheElementsStopsEachOperationAtTheOccurrenceThatReadsIt) {
  for (int k : {0, 54, -1, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE("K = " + std::to_string(k));
    const std::vector<std::string> says = {"K is " + std::to_string(k) +
                                           ", outside the elements 1..53 of the arrays it subscripts"};
    const std::string lookup = "Find Y " + std::to_string(k);
    Fixture f(k);
    Messages messages;
    {
      Trace trace;
      EXPECT_EQ(f.host.SetUpEquations(), -1);
      const auto lines = trace.take();
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                (std::vector<std::string>{"operator* K", "v K = " + std::to_string(k), "~IntegerSetIter"}))
          << "read through its operator*, then nothing but the loop's end";
      EXPECT_EQ(withPrefix(lines, "operator* K").size(), 1u) << "K read once, where it first occurs";
      EXPECT_EQ(withPrefix(lines, "SetGroupLimits").size(), 3u)
          << "statement 1, the first pass's first row, and the row whose K stops it";
      EXPECT_EQ(withPrefix(lines, lookup).size(), 0u) << "no lookup with the value outside";
    }
    EXPECT_EQ(messages.lines, says);
    EXPECT_EQ(messages.codes, std::vector<int>{-1}) << "an error";
    messages.take();

    f.model.localNzCount = 99;
    {
      Trace trace;
      EXPECT_EQ(f.jacPattern(), -1);
      const auto lines = trace.take();
      ASSERT_GE(lines.size(), 4u);
      EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                (std::vector<std::string>{"operator* K", "fv K = " + std::to_string(k), "~IntegerSetIter",
                                          "ResetExpressions"}))
          << "the call's trees dropped once it stopped";
      EXPECT_EQ(withPrefix(lines, "operator* K").size(), 1u);
      EXPECT_EQ(withPrefix(lines, lookup).size(), 0u);
    }
    EXPECT_EQ(messages.take(), says);
    EXPECT_TRUE(f.model.HostState().expressions.empty());
    EXPECT_EQ(f.model.localNzCount, 99) << "kept";

    for (bool derivatives : {false, true}) {
      Trace trace;
      EXPECT_EQ(derivatives ? f.host.Jacobian(f.buffer.data(), 0, 0) : f.host.Residuals(f.buffer.data(), 0, 0), -1);
      EXPECT_EQ(withPrefix(trace.take(), lookup).size(), 0u) << derivatives;
      EXPECT_EQ(messages.take(), says) << derivatives;
    }
  }
}

// A negative result of the base comes back at once, whatever the parameter holds.
TEST(IndexParameters, ANegativeBaseResultOfSetUpEquationsComesFirst) {
  Fixture f(54);
  Messages messages;
  f.model.HostState().baseSetUpEquations = -4;
  EXPECT_EQ(f.host.SetUpEquations(), -4);
  EXPECT_TRUE(messages.lines.empty());
}

TEST(IndexParameters, EveryValueInsideSelectsThatElementAtEachOccurrence) {
  const struct {
    int k;
    std::size_t lookups;  // Find Y(k) in one JacPattern: one per occurrence
  } cases[] = {{1, 7}, {2, 7}, {3, 7}, {4, 5}, {17, 5}, {52, 5}, {53, 5}};
  for (const auto& c : cases) {
    Fixture f(c.k);
    const std::string y = "Y(" + std::to_string(c.k) + ")";
    const std::string read = "fv K = " + std::to_string(c.k);
    {
      Trace trace;
      f.host.SetUpEquations();
      const auto lines = trace.take();
      // K is read afresh, through its operator* and with v(), at each of its
      // five occurrences and nowhere else.
      EXPECT_EQ(withPrefix(lines, "v K = " + std::to_string(c.k)).size(), 5u) << c.k;
      EXPECT_EQ(withPrefix(lines, "operator* K").size(), 5u) << c.k;
    }
    Trace trace;
    EXPECT_EQ(f.jacPattern(), 8);
    const auto lines = trace.take();
    EXPECT_EQ(withPrefix(lines, "Find Y " + std::to_string(c.k)).size(), c.lookups) << c.k;
    EXPECT_EQ(withPrefix(lines, read).size(), 5u) << c.k;
    EXPECT_EQ(withPrefix(lines, "operator* K").size(), 5u) << c.k;
    for (std::size_t at = 1; at < lines.size(); ++at) {
      if (lines[at] == read) {
        EXPECT_EQ(lines[at - 1], "operator* K") << "each read through operator*";
      }
    }
    EXPECT_EQ(names(f.model.HostState()), "QX_Eqn1: A QX_Eqn2: Y(1) A QX_Eqn4: Y(1) " + y + " QX_Eqn2: Y(2) A QX_Eqn3: " +
                                              y + " Y(2) QX_Eqn2: Y(3) A QX_Eqn4: Y(3) " + y + " QX_Eqn5: A " + y +
                                              " " + y);
    std::vector<std::string> nonzeros;
    for (auto* v : f.model.HostState().nonzeros) nonzeros.push_back(zelvox::displayName(*v));
    EXPECT_EQ(nonzeros, (std::vector<std::string>{"A", "Y(1)", "A", "Y(1)", y, "Y(2)", "A", y, "Y(2)", "Y(3)", "A",
                                                  "Y(3)", y, "A", y, y}));
  }
  // A new value reaches the trees at the next call.
  Fixture f(5);
  f.host.SetUpEquations();
  f.jacPattern();
  f.model.K.SetCurrentValue(7);
  f.jacPattern();
  EXPECT_EQ(names(f.model.HostState()).substr(names(f.model.HostState()).rfind("QX_Eqn5")), "QX_Eqn5: A Y(7) Y(7)");
}
