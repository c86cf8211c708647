// The host reaches a model object's operations by their slots: the tables of
// the compiled classes, and of the objects that the built plug-ins make.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "plugin.h"
#include "slot_table.h"
#include "test_support.h"

namespace {

void expectRow(const slots::Row& r, const slots::TableOffsets& offsets) {
  SCOPED_TRACE(std::string(r.owner) + "::" + r.operation + ", table " + std::to_string(r.table) + " slot " +
               std::to_string(r.expected));
  EXPECT_EQ(r.slot, r.expected);
  EXPECT_EQ(r.subobject, offsets.of[r.table]) << "table " << r.table;
}

std::vector<long> firstSlots(long count) {
  std::vector<long> slots(static_cast<std::size_t>(count));
  std::iota(slots.begin(), slots.end(), 0L);
  return slots;
}

template <class Model>
void checkModel(const char* plugin, const char* name, const char* typeText) {
  SCOPED_TRACE(plugin);
  auto loaded = host::Plugin::open(plugin);
  host::ModelPtr object = loaded->create();
  auto* model = static_cast<Model*>(object.get());

  // Four tables, rising in the object in the host's order; the first three
  // of exactly 93, 22 and 4 operations (the fourth ends the group: its length
  // is the compiled one, checked below).
  const slots::TableOffsets offsets = slots::tableOffsets(model);
  EXPECT_EQ(offsets.of[0], 0);
  EXPECT_LT(offsets.of[0], offsets.of[1]);
  EXPECT_LT(offsets.of[1], offsets.of[2]);
  EXPECT_LT(offsets.of[2], offsets.of[3]);
  EXPECT_EQ(slots::tableLengths(model, offsets),
            (std::vector<long>{slots::tableLength[0], slots::tableLength[1], slots::tableLength[2]}));

  // Every slot of the four tables, each at its place and in its table.
  for (const slots::Row& r : slots::modelRows<Model>(name)) expectRow(r, offsets);

  // The plug-in's own operations answer at their slots when called as the host calls them.
  EXPECT_STREQ(slots::callSlot<const char*>(model, 75), typeText);
  std::string mixedCase(typeText);
  for (char& c : mixedCase) c = static_cast<char>(c ^ ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 0x20 : 0));
  EXPECT_TRUE(slots::callSlot<bool>(model, 76, static_cast<const char*>(mixedCase.c_str())));
  EXPECT_EQ((slots::callSlot<std::uint32_t>(model, 1)), 2u);
  EXPECT_EQ((slots::callSlot<std::uint32_t>(model, 2)), 1u);
}

// Every model of the list; its type text is "Model", a blank, its type, a tab and "V11".
TEST(InterfaceSlots, ModelClassesAndTheObjectsTheirPluginsMake) {
#define CHECK_MODEL(Class, name, type) checkModel<Class>(name, #Class, "Model " type "\tV11");
  MODEL_CLASSES(CHECK_MODEL)
#undef CHECK_MODEL
}

// The rows name each slot of each table once, and the compiler gives the
// tables those lengths: 93, 22, 4 and 2.
TEST(InterfaceSlots, TheRowsHoldEverySlotOfTheFourTables) {
  const std::vector<slots::Row> rows = slots::modelRows<QX_GENERICMODEL>("QX_GENERICMODEL");
  EXPECT_EQ(static_cast<long>(rows.size()), std::accumulate(std::begin(slots::tableLength),
                                                             std::end(slots::tableLength), 0L));
  for (slots::Table t : {slots::Primary, slots::Extensions, slots::Discontinuity, slots::Extensions2}) {
    SCOPED_TRACE("table " + std::to_string(t));
    EXPECT_EQ(slots::slotsNamed(rows, t), firstSlots(slots::tableLength[t]));
  }
  EXPECT_EQ(slots::compiledLengths(),
            std::vector<long>(std::begin(slots::tableLength), std::end(slots::tableLength)));
  // The generic model, before any model class: the same slots.
  for (const slots::Row& r : rows) {
    SCOPED_TRACE(std::string(r.operation) + ", table " + std::to_string(r.table) + " slot " +
                 std::to_string(r.expected));
    EXPECT_EQ(r.slot, r.expected);
  }
}

TEST(InterfaceSlots, PropertyAndArrayClasses) {
  const slots::TableOffsets primaryOnly{{0, 0, 0, 0}};
  for (const slots::Row& r : slots::propertyRows()) expectRow(r, primaryOnly);
}

// Slot 7 with bit 0 clear runs the destructor and keeps the block; with it
// set the block goes back to the host allocator.
TEST(InterfaceSlots, TheDeletingDestructorFreesOnlyWhenAsked) {
  testing_support::AllocationScope scope;
  void* block = MyAllocate(sizeof(QX_REALVARIABLE));
  ASSERT_NE(block, nullptr);
  auto* variable = ::new (block) QX_REALVARIABLE(true);
  EXPECT_EQ(slots::callSlot<void*>(variable, 7, 0u), block);
  EXPECT_EQ(scope.liveBlocks(), 1);
  // The block is still ours: build again in it and release it through the slot.
  variable = ::new (block) QX_REALVARIABLE(true);
  EXPECT_EQ(slots::callSlot<void*>(variable, 7, 1u), block);
  EXPECT_EQ(scope.liveBlocks(), 0);
}

}  // namespace
