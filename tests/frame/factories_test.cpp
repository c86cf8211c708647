// The element factory of the two array templates, the value factory of the
// string global, destruction of what they make, and the lookup forwarders.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeinfo>

#include "frame/templates.h"
#include "probe.h"

namespace {

using frametest::AccountedTest;
using frametest::AllocRecorder;

// What a factory makes, and which host class it must be.
struct Factory {
  // Labels the failure messages, since one loop runs all three factories.
  const char* name;
  std::function<QX_Containable*()> make;
  // Compared with typeid of the made object, so the dynamic type must match exactly.
  const std::type_info& made;
  unsigned long long size;
};

// Each lambda builds its template on the stack and returns only the element it created. The
// element outlives the template, and the test must release it.
const Factory kFactories[] = {
    {"one-index array", [] { RealArray1 array; return static_cast<QX_Containable*>(array.CreateElement()); },
     typeid(QX_REALVARIABLE), sizeof(QX_REALVARIABLE)},
    {"two-index array", [] { RealArray2 array; return static_cast<QX_Containable*>(array.CreateElement()); },
     typeid(QX_REALVARIABLE), sizeof(QX_REALVARIABLE)},
    {"string global", [] { StringGlobal global; return static_cast<QX_Containable*>(global.CreateGlobalValue()); },
     typeid(QX_STRINGPARAMETER), sizeof(QX_STRINGPARAMETER)},
};

class FactoryTest : public AccountedTest {};

// Each factory must make exactly one host allocation, of the host class's exact size, at the
// object's own address. Releasing the object must then free that same block once.
TEST_F(FactoryTest, BuildsOneHostObjectInOneHostBlockAndDeletingItFreesThatBlock) {
  for (const auto& factory : kFactories) {
    AllocRecorder recorder;
    QX_Containable* made = factory.make();
    ASSERT_NE(made, nullptr) << factory.name;
    EXPECT_EQ(typeid(*made), factory.made) << factory.name;
    ASSERT_EQ(recorder.allocations.size(), 1u) << factory.name;
    EXPECT_EQ(recorder.allocations[0].first, static_cast<void*>(made)) << factory.name;
    EXPECT_EQ(recorder.allocations[0].second, factory.size) << factory.name;

    zelvox::release(made);  // through the deleting destructor, as the host releases it
    ASSERT_EQ(recorder.frees.size(), 1u) << factory.name;
    EXPECT_EQ(recorder.frees[0], static_cast<void*>(made)) << factory.name;
  }
}

// Fresh elements belong to no array yet, so ElementOf is null, and both start with the same fv
// value.
TEST_F(FactoryTest, BothArrayTemplatesMakeTheSameKindOfElement) {
  RealArray1 one;
  RealArray2 two;
  QX_Type* first = one.CreateElement();
  QX_Type* second = two.CreateElement();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(typeid(*first), typeid(*second));
  EXPECT_EQ(first->ElementOf(), nullptr);
  EXPECT_EQ(second->ElementOf(), nullptr);
  EXPECT_EQ(static_cast<QX_REALVARIABLE*>(first)->fv(), static_cast<QX_REALVARIABLE*>(second)->fv());
  zelvox::release(first);
  zelvox::release(second);
}

// The two parameters around the call read the object counter. A difference of 2 means only the
// template built inside make took a number, so the element whose allocation failed was never
// constructed. The failure count must rise by exactly one.
TEST_F(FactoryTest, AFailingHostAllocatorGivesNullAndConstructsNothing) {
  for (const auto& factory : kFactories) {
    QX_INTEGERPARAMETER before(true);
    const long long failures = zelvox::allocAccount().failures;
    zelvox::failAllocationAfter(0);
    QX_Containable* made = nullptr;
    EXPECT_NO_THROW(made = factory.make()) << factory.name;
    EXPECT_EQ(made, nullptr) << factory.name;
    // Host objects are numbered as they are built: only the template instance
    // that asked was built in between.
    QX_INTEGERPARAMETER after(true);
    EXPECT_EQ(after.ObjectId(), before.ObjectId() + 2) << factory.name;
    EXPECT_EQ(zelvox::allocAccount().failures, failures + 1) << factory.name;
  }
}

// The first constructor throws. Its block must be freed exactly once and the exception must still
// reach the caller.
TEST_F(FactoryTest, AConstructorThatRaisesHandsTheMemoryBackOnceAndTheExceptionOn) {
  for (const auto& factory : kFactories) {
    AllocRecorder recorder;
    zelvox::failConstructionAfter(0);
    EXPECT_THROW(factory.make(), zelvox::ConstructionFailure) << factory.name;
    ASSERT_EQ(recorder.allocations.size(), 1u) << factory.name;
    ASSERT_EQ(recorder.frees.size(), 1u) << factory.name;
    EXPECT_EQ(recorder.frees[0], recorder.allocations[0].first) << factory.name;
  }
}

TEST_F(FactoryTest, ArraysFillThemselvesThroughTheFactoryAndTheForwardersFindTheirElements) {
  QX_INTEGERSET rows;
  QX_INTEGERSET columns;
  RealArray1 one;
  RealArray2 two;
  // The dimensions are bound before the ranges are set, so setting the ranges below makes the
  // arrays create their elements.
  one.SetDim(rows);
  two.SetDim(rows, columns);
  std::set<void*> blocks;
  {
    // Scoped to the two SetRange calls: rows 2..4 give 3 elements, and 3 rows times columns 1..2
    // give 6, for 9 allocations in all.
    AllocRecorder recorder;
    rows.SetRange(QX_IntSetValue(2, 4), 0);
    columns.SetRange(QX_IntSetValue(1, 2), 0);
    // Three elements of the one-index array and 3 x 2 of the two-index one,
    // each a block of the host allocator of the size of a real variable.
    ASSERT_EQ(recorder.allocations.size(), 9u);
    for (const auto& allocation : recorder.allocations) {
      EXPECT_EQ(allocation.second, sizeof(QX_REALVARIABLE));
      blocks.insert(allocation.first);
    }
  }

  // Both forwarders must return the same pointer as a plain cast to the base class.
  QX_BASE_I* base1 = AsArrayBase(one);
  QX_BASE_II* base2 = AsArrayBase(two);
  EXPECT_EQ(base1, static_cast<QX_BASE_I*>(&one));
  EXPECT_EQ(base2, static_cast<QX_BASE_II*>(&two));

  struct Lookup1 {
    int k;
    bool found;
  };
  // With rows 2..4, the bounds 2 and 4 are found while 1 and 5 miss. Each found element knows its
  // array and its index, unlike a fresh one.
  for (const Lookup1 c : {Lookup1{1, false}, Lookup1{2, true}, Lookup1{4, true}, Lookup1{5, false}}) {
    QX_Type* element = FindElement(base1, c.k);
    EXPECT_EQ(element, one.Find(c.k)) << c.k;
    EXPECT_EQ(element != nullptr, c.found) << c.k;
    if (element) {
      EXPECT_EQ(typeid(*element), typeid(QX_REALVARIABLE));
      EXPECT_EQ(element->ElementOf(), &one);
      EXPECT_EQ(element->ElementIndex(0), c.k);
      EXPECT_EQ(blocks.count(element), 1u);
    }
  }

  struct Lookup2 {
    int i;
    int j;
    bool found;
  };
  // (3,3) misses on the column, which stops at 2, and (1,1) misses on the row.
  for (const Lookup2 c : {Lookup2{2, 1, true}, Lookup2{4, 2, true}, Lookup2{3, 3, false}, Lookup2{1, 1, false}}) {
    QX_Type* element = FindElement2(base2, c.i, c.j);
    EXPECT_EQ(element, two.Find(c.i, c.j)) << c.i << "," << c.j;
    EXPECT_EQ(element != nullptr, c.found) << c.i << "," << c.j;
    if (element) {
      EXPECT_EQ(typeid(*element), typeid(QX_REALVARIABLE));
      EXPECT_EQ(blocks.count(element), 1u);
    }
  }
}

}  // namespace
