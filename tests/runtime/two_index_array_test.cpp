// The two-index array of the system model library: bound to two sets in one
// call, its elements made through the array's CreateElement once both sets
// have a range (whichever comes first, the binding or the ranges), found by
// (row, column), and nothing found outside the ranges.
#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "frame/templates.h"
#include "zelvox/alloc.h"
#include "zelvox/inspect.h"
#include "zelvox/trace.h"

namespace {

// The account of live host blocks since construction.
class Blocks {
 public:
  // Records the host's live-block count at construction, so live() gives only the blocks made
  // since: a start of 40 and 46 live later gives 6.
  Blocks() : start_(zelvox::allocAccount().liveBlocks) {}
  long long live() const { return zelvox::allocAccount().liveBlocks - start_; }

 private:
  long long start_;
};

// Every element of the array, row by row, as the host's display names.
std::vector<std::string> elementNames(const QX_BASE_II& array) {
  // Walks rows FirstRow to FirstRow + RowCount - 1 and, inside, the columns the same way; rows
  // 2..3 and columns 1..3 give six names in row order. It dereferences Find, so every in-range
  // pair must already have an element.
  std::vector<std::string> names;
  for (int i = array.FirstRow(); i < array.FirstRow() + array.RowCount(); ++i)
    for (int j = array.FirstColumn(); j < array.FirstColumn() + array.ColumnCount(); ++j)
      names.push_back(zelvox::displayName(*array.Find(i, j)));
  return names;
}

// An order has a name for the trace and the three steps, applied first to last.
struct Order {
  const char* name;
  enum Step { Bind, Rows, Columns } steps[3];
};

// The array gets its elements whatever the order of binding and ranges.
TEST(TwoIndexArray, ElementsAppearOnceBoundAndBothSetsHaveRanges) {
  // Five orders of binding, row range and column range, so elements must appear whichever step
  // comes last.
  const Order orders[] = {
      {"bind, rows, columns", {Order::Bind, Order::Rows, Order::Columns}},
      {"bind, columns, rows", {Order::Bind, Order::Columns, Order::Rows}},
      {"rows, bind, columns", {Order::Rows, Order::Bind, Order::Columns}},
      {"rows, columns, bind", {Order::Rows, Order::Columns, Order::Bind}},
      {"columns, rows, bind", {Order::Columns, Order::Rows, Order::Bind}},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    // Made before the inner block, so the check after it sees whether destroying the array and
    // sets gave back every element's block.
    Blocks blocks;
    {
      QX_INTEGERSET rows, columns;
      RealArray2 array;
      // The names R, C and M are what displayName builds on, giving element names such as
      // "M(2,1)".
      rows.AddProperty(nullptr, "R", nullptr, QX_DIRECTION_NONE, false);
      columns.AddProperty(nullptr, "C", nullptr, QX_DIRECTION_NONE, false);
      array.AddProperty(nullptr, "M", nullptr, QX_DIRECTION_NONE, false);
      int done = 0;
      for (auto step : order.steps) {
        // Until all three steps are done, at least one count is zero, so there are no elements and
        // Find returns null.
        EXPECT_EQ(array.RowCount() * array.ColumnCount(), 0) << "before step " << done;
        EXPECT_EQ(array.Find(2, 3), nullptr);
        if (step == Order::Bind) array.SetDim(rows, columns);
        // Rows 2..3 and columns 1..3 give RowCount 2 and ColumnCount 3, so 2 × 3 = 6 elements.
        if (step == Order::Rows) rows.SetRange(QX_IntSetValue(2, 3), 0);
        if (step == Order::Columns) columns.SetRange(QX_IntSetValue(1, 3), 0);
        ++done;
      }
      EXPECT_EQ(array.m_declaredSets[0], &rows);
      EXPECT_EQ(array.m_declaredSets[1], &columns);
      EXPECT_EQ(array.FirstRow(), 2);
      EXPECT_EQ(array.RowCount(), 2);
      EXPECT_EQ(array.FirstColumn(), 1);
      EXPECT_EQ(array.ColumnCount(), 3);
      const std::vector<std::string> expected = {"M(2,1)", "M(2,2)", "M(2,3)", "M(3,1)", "M(3,2)", "M(3,3)"};
      EXPECT_EQ(elementNames(array), expected);
      EXPECT_EQ(blocks.live(), 6);  // one host block per element
    }
    EXPECT_EQ(blocks.live(), 0);
  }
}

// Both sets get their ranges after the binding: rows 1..53 and columns 1..20.
TEST(TwoIndexArray, FindOutsideEitherRangeFindsNothing) {
  QX_INTEGERSET rows, columns;
  RealArray2 array;
  array.SetDim(rows, columns);
  rows.SetRange(QX_IntSetValue(1, 53), 0);
  columns.SetRange(QX_IntSetValue(1, 20), 0);
  struct Case {
    int i, j;
    bool found;
  };
  // The first five cases are the four corners and an inner pair. The rest lie one past each edge,
  // are negative, are far out, or are at INT_MAX and INT_MIN, where an index minus the first index
  // could overflow.
  const Case cases[] = {
      {1, 1, true},       {53, 20, true},      {53, 1, true},      {1, 20, true},     {27, 11, true},
      {0, 1, false},      {1, 0, false},       {54, 1, false},     {1, 21, false},    {54, 21, false},
      {-1, 5, false},     {5, -1, false},      {2, 1061, false},   {1061, 1, false},  {INT_MAX, 1, false},
      {1, INT_MAX, false}, {INT_MIN, 1, false}, {1, INT_MIN, false}, {INT_MAX, INT_MAX, false}};
  std::set<QX_Type*> distinct;
  for (const auto& c : cases) {
    QX_Type* element = array.Find(c.i, c.j);
    EXPECT_EQ(element != nullptr, c.found) << c.i << "," << c.j;
    // FindElement2 on the array's base view must agree with Find, null included.
    EXPECT_EQ(FindElement2(AsArrayBase(array), c.i, c.j), element) << c.i << "," << c.j;
    if (!element) continue;
    distinct.insert(element);
    // A found element knows its array and its own (row, column), so element (53, 20) answers 53
    // and 20.
    EXPECT_EQ(element->ElementOf(), &array);
    EXPECT_EQ(element->ElementIndex(0), c.i);
    EXPECT_EQ(element->ElementIndex(1), c.j);
  }
  // The five found cases name five different pairs, so they must be five different elements.
  EXPECT_EQ(distinct.size(), 5u);
}

// A set whose range changes keeps the elements that stay in range, with their
// values; new index pairs get new elements, the others are freed.
TEST(TwoIndexArray, ARangeThatChangesKeepsTheElementsThatStay) {
  struct Case {
    const char* name;
    int rowFirst, rowLast, columnFirst, columnLast;
    long long live;  // elements after the change
  };
  const Case cases[] = {
      {"same ranges again", 1, 3, 1, 4, 12},
      {"more rows", 1, 5, 1, 4, 20},
      {"fewer columns", 1, 3, 2, 3, 6},
      {"shifted both", 2, 4, 3, 6, 12},
      {"disjoint", 7, 8, 9, 9, 2},
      {"empty rows", 3, 2, 1, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Blocks blocks;
    {
      QX_INTEGERSET rows, columns;
      RealArray2 array;
      array.SetDim(rows, columns);
      rows.SetRange(QX_IntSetValue(1, 3), 0);
      columns.SetRange(QX_IntSetValue(1, 4), 0);
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) static_cast<QX_REALVARIABLE*>(array.Find(i, j))->SetCurrentValue(10.0 * i + j);
      // Indexed directly by row 1..3 and column 1..4, so it is sized 4 × 5 and index 0 goes
      // unused.
      std::vector<std::vector<QX_Type*>> before(4, std::vector<QX_Type*>(5, nullptr));
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) before[i][j] = array.Find(i, j);

      rows.SetRange(QX_IntSetValue(c.rowFirst, c.rowLast), 1);
      columns.SetRange(QX_IntSetValue(c.columnFirst, c.columnLast), 1);
      // Each case checks the new rows × columns product: "more rows" 5 × 4 = 20, "fewer columns" 3
      // × 2 = 6, "disjoint" 2 × 1 = 2, and "empty rows" (3..2) has no rows, so 0.
      EXPECT_EQ(blocks.live(), c.live);
      for (int i = c.rowFirst; i <= c.rowLast; ++i)
        for (int j = c.columnFirst; j <= c.columnLast; ++j) {
          auto* element = static_cast<QX_REALVARIABLE*>(array.Find(i, j));
          ASSERT_NE(element, nullptr) << i << "," << j;
          EXPECT_EQ(element->ElementIndex(0), i);
          EXPECT_EQ(element->ElementIndex(1), j);
          // A pair inside the old 1..3 × 1..4 must be the same object with its old value, e.g.
          // (2,3) still holds 23. Any other pair is a fresh element at the initial value.
          const bool stayed = i >= 1 && i <= 3 && j >= 1 && j <= 4;
          if (stayed) {
            EXPECT_EQ(element, before[i][j]) << i << "," << j;
            EXPECT_EQ(element->fv(), 10.0 * i + j) << i << "," << j;
          } else {
            EXPECT_EQ(element->fv(), QX_REALVARIABLE::kInitialValue) << i << "," << j;
          }
        }
      // One past the new last row, or the new last column, finds nothing.
      EXPECT_EQ(array.Find(c.rowLast + 1, c.columnFirst), nullptr);
      EXPECT_EQ(array.Find(c.rowFirst, c.columnLast + 1), nullptr);
    }
    EXPECT_EQ(blocks.live(), 0);
  }
}

// An element factory that fails part way leaves the array as it was, with no
// block left behind, and the failure reaches the caller.
TEST(TwoIndexArray, AFailingElementFactoryLeavesTheArrayAsItWas) {
  enum class Failure { Allocation, Construction };
  struct Case {
    Failure failure;
    long long after;  // elements made before the failing one
  };
  const Case cases[] = {{Failure::Allocation, 0}, {Failure::Allocation, 4}, {Failure::Construction, 0},
                        {Failure::Construction, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.failure == Failure::Allocation ? "allocation" : "construction") + " after " +
                 std::to_string(c.after));
    Blocks blocks;
    {
      QX_INTEGERSET rows, columns;
      RealArray2 array;
      array.SetDim(rows, columns);
      rows.SetRange(QX_IntSetValue(1, 2), 0);
      columns.SetRange(QX_IntSetValue(1, 2), 0);
      // The element at (2,2) is kept with 7.5, to show after the failure that it was neither
      // replaced nor reset.
      QX_Type* kept = array.Find(2, 2);
      static_cast<QX_REALVARIABLE*>(kept)->SetCurrentValue(7.5);
      // Rows 1 to 4: two rows stay, eight elements are new.
      if (c.failure == Failure::Allocation) {
        zelvox::failAllocationAfter(c.after);
        // Growing rows to 1..6 needs eight new elements (rows 3..6 × 2 columns). The counter lets
        // c.after of them through, and the next one throws.
        EXPECT_THROW(rows.SetRange(QX_IntSetValue(1, 6), 0), std::bad_alloc);
        // Set back to -1 right after the throwing call, so the rest of the case runs without the
        // injected failure.
        zelvox::failAllocationAfter(-1);
      } else {
        zelvox::failConstructionAfter(c.after);
        EXPECT_THROW(rows.SetRange(QX_IntSetValue(1, 6), 0), zelvox::ConstructionFailure);
        zelvox::failConstructionAfter(-1);
      }
      EXPECT_EQ(array.RowCount(), 2);
      EXPECT_EQ(array.ColumnCount(), 2);
      EXPECT_EQ(array.Find(2, 2), kept);
      EXPECT_EQ(static_cast<QX_REALVARIABLE*>(kept)->fv(), 7.5);
      EXPECT_EQ(array.Find(3, 1), nullptr);
      // Only the original 2 × 2 elements remain, so any element made before the failure has been
      // freed.
      EXPECT_EQ(blocks.live(), 4);
    }
    EXPECT_EQ(blocks.live(), 0);
  }
}

TEST(TwoIndexArray, SetDimIsOneCallWithBothSetsAndABindingAgainReplacesTheSets) {
  QX_INTEGERSET rows, columns, other;
  RealArray2 array;
  rows.AddProperty(nullptr, "R", nullptr, QX_DIRECTION_NONE, false);
  columns.AddProperty(nullptr, "C", nullptr, QX_DIRECTION_NONE, false);
  other.AddProperty(nullptr, "O", nullptr, QX_DIRECTION_NONE, false);
  array.AddProperty(nullptr, "M", nullptr, QX_DIRECTION_NONE, false);
  rows.SetRange(QX_IntSetValue(1, 2), 0);
  columns.SetRange(QX_IntSetValue(1, 2), 0);
  other.SetRange(QX_IntSetValue(1, 5), 0);
  zelvox::traceEnable(true);
  // Discards the lines traced so far, so the next take holds only the two bindings.
  zelvox::traceTake();
  array.SetDim(rows, columns);
  array.SetDim(other, columns);
  const auto lines = zelvox::traceTake();
  zelvox::traceEnable(false);
  std::vector<std::string> calls;
  // Constructor and destructor lines are dropped; the order of the other calls is kept.
  for (const auto& line : lines)
    if (line.rfind("ctor ", 0) != 0 && line.rfind("dtor ", 0) != 0) calls.push_back(line);
  // Each SetDim first cancels the dependence on the sets it had, then makes the array a dependent
  // of the row set and then the column set.
  const std::vector<std::string> expected = {
      "SetDim M R C", "CancelDependenceOnDeclaredSets M", "AddDependent R M", "AddDependent C M",
      "SetDim M O C", "CancelDependenceOnDeclaredSets M", "AddDependent O M", "AddDependent C M"};
  EXPECT_EQ(calls, expected);
  // The rows now come from the other set's range 1..5.
  EXPECT_EQ(array.RowCount(), 5);
  EXPECT_EQ(array.ColumnCount(), 2);
  // The set it no longer uses changes nothing.
  rows.SetRange(QX_IntSetValue(1, 9), 0);
  EXPECT_EQ(array.RowCount(), 5);
}

}  // namespace
