// What every model plug-in registers alike: each property once, with the model
// as its owner, no direction and no flag, and a description for the time unit
// alone; the run mode and the time unit first, as the two global values.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"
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

std::string caseName(const ::testing::TestParamInfo<RegistrationCase>& info) { return info.param.model; }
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

INSTANTIATE_TEST_SUITE_P(EveryModel, ModelRegistration, ::testing::ValuesIn(kCases), caseName);
