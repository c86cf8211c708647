// The Stravane model object built directly, as only a test can build it: with
// a parent container, and with its registration flag off. What every model
// does alike over its life, in its registrations, its dimensioning, its
// exports, its equation operations and with its type text is tested with the
// other models' (tests/models).
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "stravane/stravane.h"
#include "stravane_fixture.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::registrations;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

// A block of the host allocator the size of the model object, filled with a
// pattern, for a constructor that must not rely on a cleared block.
void* patternedBlock() {
  void* block = MyAllocate(sizeof(QX_STRAVANE));
  if (!block) throw std::bad_alloc();
  std::memset(block, 0xA5, sizeof(QX_STRAVANE));
  return block;
}

}  // namespace

// ---------------------------------------------------------------------------
// Registration

TEST(StravaneRegistration, WithAParentEveryPropertyNamesTheParentAsOwner) {
  auto* parent = new QX_Container();
  void* block = patternedBlock();
  Trace trace;
  auto* model = ::new (block) QX_STRAVANE(true, parent);
  const auto lines = trace.take();
  EXPECT_EQ(lines.front(), "ctor QX_GENERICMODEL #" + std::to_string(model->ObjectId()) +
                               " flag=0 parent=#" + std::to_string(parent->ObjectId()));
  const auto regs = registrations(lines);
  ASSERT_EQ(regs.size(), 856u);
  for (const auto& r : regs) EXPECT_EQ(r.owner, parent->ObjectId()) << r.name;
  EXPECT_EQ(parent->ContainedObjects(), 856);
  EXPECT_EQ(model->ContainedObjects(), 0);
  EXPECT_EQ(model->parentOverride, parent);
  EXPECT_EQ(model->QX_TIMEUNIT.Owner(), parent);
  EXPECT_EQ(model->H_AROMWT_PER_TOTAL.Owner(), parent);
  model->DeletingDestructor(1);
  zelvox::release(parent);
}

TEST(StravaneRegistration, TheConstructorWithTheFlagFalseRegistersNothing) {
  void* block = patternedBlock();
  Trace trace;
  auto* model = ::new (block) QX_STRAVANE(false, nullptr);
  const auto lines = trace.take();
  EXPECT_EQ(lines.front(), "ctor QX_GENERICMODEL #" + std::to_string(model->ObjectId()) + " flag=0 parent=#0");
  EXPECT_EQ(withPrefix(lines, "ctor ").size(), 1u + 856u);  // the base and every member are built
  EXPECT_TRUE(withPrefix(lines, "GENERICMODEL::Construct").empty());
  EXPECT_TRUE(withPrefix(lines, "AddProperty ").empty());
  EXPECT_TRUE(withPrefix(lines, "GlobalBase::AddProperty ").empty());
  EXPECT_EQ(model->ContainedObjects(), 0);
  EXPECT_EQ(model->QX_TIMEUNIT.Name(), nullptr);
  EXPECT_EQ(model->BENLUMPINDEX.Name(), nullptr);
  EXPECT_EQ(model->QX_BASE_DELUMP_SET1.Name(), nullptr);
  EXPECT_EQ(model->H_AROMWT_PER_TOTAL.Name(), nullptr);
  EXPECT_EQ(model->parentOverride, nullptr);
  model->DeletingDestructor(1);
}

// ---------------------------------------------------------------------------
// Construction and destruction

// The constructor with its registration flag off starts the trailer fields at 0
// too, whatever the block held. Through the factory: tests/models.
TEST(StravaneLifetime, TrailerFieldsStartAtZeroInAnUnclearedBlock) {
  void* block = patternedBlock();
  auto* model = ::new (block) QX_STRAVANE(false, nullptr);
  EXPECT_EQ(model->groupBase, 0);
  EXPECT_EQ(model->localEqnCount, 0);
  EXPECT_EQ(model->localNzCount, 0);
  EXPECT_EQ(model->parentOverride, nullptr);
  model->DeletingDestructor(1);
}
