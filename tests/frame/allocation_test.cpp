// The global allocation and release functions of a plug-in forward to the host
// allocator, and stay inside the plug-in: the process keeps its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "probe.h"

namespace {

using frametest::AccountedTest;
using frametest::AllocRecorder;
using frametest::ProbePlugin;

// Keeps the compiler from dropping an allocation whose result is not used.
void escape(const void* p) { asm volatile("" : : "g"(p) : "memory"); }

// The fixture constructs it before SetUp runs, so each test starts with a freshly loaded probe
// plug-in.
class PluginAllocationTest : public AccountedTest {
 protected:
  std::unique_ptr<ProbePlugin> plugin = ProbePlugin::loadFresh();
};

// With an 8-byte long long, the host sees 24 bytes for the object and 96 for four of them. The
// expected array size leaves no room for any extra header before the elements.
TEST_F(PluginAllocationTest, NewAndDeleteInsideThePluginUseTheHostAllocator) {
  AllocRecorder recorder;
  void* object = plugin->newObject();
  void* objects = plugin->newArray(4);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(recorder.allocations.size(), 2u);
  EXPECT_EQ(recorder.allocations[0].first, object);
  EXPECT_EQ(recorder.allocations[0].second, 3 * sizeof(long long));
  EXPECT_EQ(recorder.allocations[1].first, objects);
  EXPECT_EQ(recorder.allocations[1].second, 4 * 3 * sizeof(long long));

  // Released in the opposite order, so the expected frees {objects, object} also show that each
  // delete reaches the host at once.
  plugin->deleteArray(objects);
  plugin->deleteObject(object);
  EXPECT_EQ(recorder.frees, (std::vector<void*>{objects, object}));
}

// Only this process's own new, make_unique and vector allocations happen here. escape keeps them
// from being removed, so empty records show they bypass the host allocator.
TEST_F(PluginAllocationTest, TheProcessOwnAllocationsDoNotReachTheHostAllocator) {
  AllocRecorder recorder;
  const auto before = zelvox::allocAccount();
  {
    auto* number = new long long(5);
    escape(number);
    auto text = std::make_unique<std::string>(200, 'x');
    escape(text->data());
    std::vector<int> numbers(1000, 7);
    escape(numbers.data());
    delete number;
  }
  const auto after = zelvox::allocAccount();
  EXPECT_TRUE(recorder.allocations.empty());
  EXPECT_TRUE(recorder.frees.empty());
  EXPECT_EQ(after.allocations, before.allocations);
  // Frees and null frees are summed, so neither kind may move.
  EXPECT_EQ(after.frees + after.nullFrees, before.frees + before.nullFrees);
}

TEST_F(PluginAllocationTest, AFailingHostAllocatorGivesNullWithoutAnException) {
  zelvox::failAllocationAfter(0);
  // Preset to a non-null value, so the check below sees a null actually returned.
  void* block = reinterpret_cast<void*>(1);
  EXPECT_NO_THROW(block = plugin->allocate(64));
  EXPECT_EQ(block, nullptr);

  // Unlike the single failure set above, every allocation now fails.
  zelvox::failAllAllocations(true);
  EXPECT_EQ(plugin->newObject(), nullptr);
}

// Passing null must still reach the host, counted as a null free.
TEST_F(PluginAllocationTest, ReleasingNullPassesNullToTheHostAllocator) {
  AllocRecorder recorder;
  const long long nullFrees = zelvox::allocAccount().nullFrees;
  plugin->release(nullptr);
  EXPECT_EQ(recorder.frees, std::vector<void*>{nullptr});
  EXPECT_EQ(zelvox::allocAccount().nullFrees, nullFrees + 1);
}

}  // namespace
