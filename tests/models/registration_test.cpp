// What every model plug-in registers alike: each property once, with the model
// as its owner, no direction and no flag, and a description for the time unit
// alone; the run mode and the time unit first, as the two global values. A new
// object's own fields, read through its class, start at 0.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "model_tables.h"
#include "test_support.h"
#include "zelvox/alloc.h"
#include "zelvox/inspect.h"

using testing_support::Trace;

namespace {

constexpr const char* kTimeUnitDescription = "The time unit the model uses, do not change";

struct RegistrationCase {
  const char* model;
  std::size_t properties;  // the properties the object registers with itself
};

const RegistrationCase kCases[] = {{"Quendry", 200}, {"Stravane", 856}, {"Morlith", 482}};

class ModelRegistration : public ::testing::TestWithParam<RegistrationCase> {};

void PrintTo(const RegistrationCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(ModelRegistration, OnlyTheTimeUnitIsDescribedAndEveryOwnerIsTheModel) {
  Trace trace;
  auto model = testing_support::loadedPlugin(GetParam().model).create();
  const auto lines = trace.take();
  const auto regs = testing_support::registrations(lines);
  ASSERT_EQ(regs.size(), GetParam().properties);
  int globals = 0;
  for (const auto& r : regs) {
    EXPECT_EQ(r.owner, model->ObjectId()) << r.name;
    EXPECT_EQ(r.direction, 0) << r.name;
    EXPECT_EQ(r.flag, 0) << r.name;
    EXPECT_EQ(r.description, r.name == "QX_TIMEUNIT" ? kTimeUnitDescription : "(null)") << r.name;
    globals += r.via == "GlobalBase::AddProperty";
  }
  EXPECT_EQ(globals, 2);
  EXPECT_EQ(regs[0].via, "GlobalBase::AddProperty");
  EXPECT_EQ(regs[1].via, "GlobalBase::AddProperty");

  // The base is built before anything registers.
  std::size_t construct = lines.size(), firstRegistration = lines.size();
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i] == "GENERICMODEL::Construct") construct = i;
    if (lines[i].find("AddProperty") != std::string::npos) firstRegistration = i;
  }
  ASSERT_LT(construct, lines.size());
  EXPECT_LT(construct, firstRegistration);

  ASSERT_EQ(model->ContainedObjects(), static_cast<int>(GetParam().properties));
  for (int i = 0; i < model->ContainedObjects(); ++i) {
    const QX_Containable* p = model->ContainedObject(i);
    EXPECT_EQ(p->Owner(), model.get()) << p->Name();
    EXPECT_EQ(p->DirectionValue(), 0) << p->Name();
    EXPECT_FALSE(p->Flag()) << p->Name();
    if (i == 0)
      EXPECT_STREQ(p->Description(), kTimeUnitDescription);
    else
      EXPECT_EQ(p->Description(), nullptr) << p->Name();
  }
}

// The constructor starts the trailer fields at 0 whatever the block held (the
// factory does not clear it); the object owns what it registers and holds the
// factory's one reference.
TEST_P(ModelRegistration, TrailerFieldsStartAtZeroInAnUnclearedBlockAndTheModelOwnsItsProperties) {
  const auto& row = GetParam();
  auto* factory = reinterpret_cast<QX_ModelType* (*)()>(testing_support::loadedPlugin(row.model).symbol("Factory"));
  ASSERT_NE(factory, nullptr);
  // Every block the host allocator hands out during the factory call is
  // patterned; the object's block is the one of the object's size.
  struct Patterner : zelvox::AllocObserver {
    std::vector<unsigned long long> sizes;
    void onAllocate(void* b, unsigned long long size) override {
      std::memset(b, 0x5A, size);
      sizes.push_back(size);
    }
    void onFree(void*) override {}
  } patterner;
  zelvox::setAllocObserver(&patterner);
  QX_ModelType* made = factory();
  zelvox::setAllocObserver(nullptr);
  ASSERT_NE(made, nullptr);
  const model_tables::ModelFields fields = model_tables::fieldsOf(*made, row.model);
  EXPECT_EQ(patterner.sizes, std::vector<unsigned long long>{fields.blockSize});
  EXPECT_EQ(fields.groupBase, 0);
  EXPECT_EQ(fields.localEqnCount, 0);
  EXPECT_EQ(fields.localNzCount, 0);
  EXPECT_EQ(fields.parentOverride, nullptr);
  ASSERT_EQ(made->ContainedObjects(), static_cast<int>(row.properties));
  for (int i = 0; i < made->ContainedObjects(); ++i)
    EXPECT_EQ(made->ContainedObject(i)->Owner(), made) << made->ContainedObject(i)->Name();
  made->AddRef();
  EXPECT_EQ(made->Release(), 1u);  // the factory's reference remains
  made->Release();
}

MODEL_TABLE(ModelRegistration, kCases);
