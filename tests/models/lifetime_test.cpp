// What every model plug-in does alike over its object's life: a factory that
// gets no block, a member constructor that raises, the deleting destructor
// without its free bit, and the release that gives every block back.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "model_tables.h"
#include "plugin.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::AllocationScope;
using testing_support::idOf;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

using FactoryFn = QX_ModelType* (*)();

FactoryFn factoryOf(const char* model) {
  return reinterpret_cast<FactoryFn>(testing_support::loadedPlugin(model).symbol("Factory"));
}

bool isBase(const std::string& line) { return line.find(" QX_GENERICMODEL ") != std::string::npos; }

bool isReal(const std::string& line) { return line.rfind("ctor QX_REALVARIABLE ", 0) == 0; }

// ---------------------------------------------------------------------------
// One row per model

struct ModelCase {
  const char* model;
  long long minLiveBlocks;  // held once the assignments have built the elements
};

const ModelCase kModels[] = {
    {"Quendry", 2},
    {"Stravane", 1001},
    {"Morlith", 1 + 5691 + 6360 + 2},  // the object, 12,051 elements and two global values
};

class ModelLifetime : public ::testing::TestWithParam<ModelCase> {
 protected:
  host::Plugin& plugin() { return testing_support::loadedPlugin(GetParam().model); }
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.model; }

// ---------------------------------------------------------------------------
// One row per failing member constructor

struct FailingMember {
  const char* model;
  long long after;  // real variables built before the failing one
  const char* name;  // the failing one
};

const FailingMember kFailingMembers[] = {
    {"Quendry", 10, "S_CALC"},
    {"Stravane", 10, "X2"},
    {"Morlith", 0, "FEED_MASS_RATE"},
    {"Morlith", 2, "C5_FRACTION_OF_NAPHTHA"},
    {"Morlith", 3, "G_RUMP"},
    {"Morlith", 239, "HCO_CUT_PT"},
};

class ModelConstructionFailure : public ::testing::TestWithParam<FailingMember> {};

std::string failingName(const ::testing::TestParamInfo<FailingMember>& info) {
  return std::string(info.param.model) + "_" + info.param.name;
}
void PrintTo(const FailingMember& c, std::ostream* out) { *out << c.model << " " << c.name; }

// The name of the real variable built after `after` others, read from a model
// built whole.
std::string realBuiltAfter(const char* model, long long after) {
  Trace trace;
  auto whole = testing_support::loadedPlugin(model).create();
  const auto lines = trace.take();
  std::map<long long, std::string> nameOf;
  for (const auto& r : testing_support::registrations(lines)) nameOf[r.id] = r.name;
  long long reals = 0;
  for (const auto& line : withPrefix(lines, "ctor "))
    if (isReal(line) && reals++ == after) return nameOf[idOf(line)];
  return "(none)";
}

}  // namespace

TEST_P(ModelLifetime, FactoryGivesNullAndCallsNothingWhenTheAllocatorFails) {
  const auto call = testing_support::callFactoryWithFailingAllocator(plugin());
  EXPECT_EQ(call.model, nullptr);
  EXPECT_TRUE(call.hostCalls.empty());
  EXPECT_EQ(call.failures, 1);
  EXPECT_EQ(call.liveBlocks, 0);
}

// A member constructor that raises: the members built so far are destroyed in
// reverse, then the base; the block goes back; the exception reaches the host.
TEST_P(ModelConstructionFailure, UnwindsTheBuiltMembersAndFreesTheBlock) {
  const auto& c = GetParam();
  ASSERT_EQ(realBuiltAfter(c.model, c.after), c.name) << "the row names the failing member";
  const FactoryFn factory = factoryOf(c.model);
  ASSERT_NE(factory, nullptr);
  AllocationScope scope;
  Trace trace;
  zelvox::failConstructionAfter(c.after);
  EXPECT_THROW(factory(), zelvox::ConstructionFailure);
  zelvox::failConstructionAfter(-1);
  const auto lines = trace.take();

  std::vector<long long> built, destroyed, builtMembers, destroyedMembers;
  long long reals = 0;
  for (const auto& line : withPrefix(lines, "ctor ")) {
    built.push_back(idOf(line));
    if (!isBase(line)) builtMembers.push_back(idOf(line));
    reals += isReal(line);
  }
  const auto destructions = withPrefix(lines, "dtor ");
  for (const auto& line : destructions) {
    destroyed.push_back(idOf(line));
    if (!isBase(line)) destroyedMembers.push_back(idOf(line));
  }
  EXPECT_EQ(reals, c.after);
  ASSERT_GE(built.size(), 2u);
  EXPECT_EQ(destroyedMembers, std::vector<long long>(builtMembers.rbegin(), builtMembers.rend()));
  EXPECT_EQ(destroyed, std::vector<long long>(built.rbegin(), built.rend()));
  ASSERT_FALSE(destructions.empty());
  EXPECT_EQ(destructions.back().rfind("dtor QX_GENERICMODEL ", 0), 0u) << destructions.back();
  EXPECT_EQ(withPrefix(lines, "dtor QX_GENERICMODEL").size(), 1u);
  EXPECT_TRUE(withPrefix(lines, "AddRef").empty());
  EXPECT_TRUE(withPrefix(lines, "AddProperty").empty());
  EXPECT_EQ(scope.liveBlocks(), 0);
  EXPECT_EQ(scope.liveBytes(), 0);
}

TEST_P(ModelLifetime, TheDeletingDestructorFreesOnlyWhenAsked) {
  // The object's block, as the host allocator hands it to the factory.
  struct BlockWatch : zelvox::AllocObserver {
    std::vector<void*> blocks;
    void onAllocate(void* block, unsigned long long) override { blocks.push_back(block); }
    void onFree(void*) override {}
  } watch;
  const FactoryFn factory = factoryOf(GetParam().model);
  ASSERT_NE(factory, nullptr);
  AllocationScope scope;
  zelvox::setAllocObserver(&watch);
  QX_ModelType* model = factory();
  zelvox::setAllocObserver(nullptr);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(scope.liveBlocks(), 1);  // the object's block
  ASSERT_EQ(watch.blocks.size(), 1u);
  void* const block = watch.blocks.front();
  EXPECT_EQ(static_cast<void*>(model), block);

  Trace trace;
  EXPECT_EQ(model->DeletingDestructor(0), block);
  EXPECT_EQ(withPrefix(trace.take(), "dtor QX_GENERICMODEL").size(), 1u);
  EXPECT_EQ(scope.liveBlocks(), 1) << "the members are gone, the block is not";
  MyFree(block);
  EXPECT_EQ(scope.liveBlocks(), 0);
}

TEST_P(ModelLifetime, NothingLeaksOnceTheHostReleasesTheModel) {
  AllocationScope scope;
  {
    auto model = plugin().create();
    model->SetDims();
    for (int run = 1; run <= 2; ++run) {
      model->ExecuteAssignments(1, 0);  // elements and global values on the host allocator
      EXPECT_GE(scope.liveBlocks(), GetParam().minLiveBlocks) << "run " << run;
    }
  }
  EXPECT_EQ(scope.liveBlocks(), 0);
  EXPECT_EQ(scope.liveBytes(), 0);
}

MODEL_TABLE(ModelLifetime, kModels);
INSTANTIATE_TEST_SUITE_P(EveryModel, ModelConstructionFailure, ::testing::ValuesIn(kFailingMembers), failingName);
