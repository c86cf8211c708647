// The Morlith model object as the host sees it: the registration of its 482
// properties, each one- or two-index array just after its set or sets. What
// every model does alike over its life, in its registrations, its
// dimensioning, its exports and with its type text is tested with the other
// models' (tests/models).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "morlith/morlith.h"
#include "test_support.h"

using testing_support::loadedPlugin;
using testing_support::Registration;
using testing_support::registrations;
using testing_support::Trace;

namespace {

// Registration positions (1-based, sets included) with their names.
const std::pair<int, const char*> kRegistrationSpots[] = {
    {1, "QX_TIMEUNIT"},
    {2, "QX_RUNMODE"},
    {3, "FEED_MASS_RATE"},
    {4, "PROD_MASS_RATE"},
    {5, "QX_BASE_DELUMP_SET1"},
    {6, "BASE_DELUMP"},
    {7, "QX_BASE_TEMP_SET1"},
    {8, "BASE_TEMP"},
    {10, "BASE_DELUMP_CUM"},
    {18, "DELUMPVOLUMECURVE"},
    {20, "BASE_SULFUR"},
    {36, "BASE_SG_INV_CUM"},
    {40, "DELUMPSG"},
    {56, "DELUMPVISC100"},
    {57, "QX_KINETIC_LUMPS_SET1"},
    {58, "KINETIC_LUMPS"},
    {60, "LIGHT_ENDS_FACTORS"},
    {61, "C5_FRACTION_OF_NAPHTHA"},
    {63, "C5_FRAC"},
    {65, "C5_COMP"},
    {67, "LIGHT_ENDS"},
    {69, "MW_TWU_TBR"},
    {91, "MW_TWU_FUNM"},
    {92, "QX_MW_TWU_MW01_SET1"},
    {93, "QX_MW_TWU_MW01_SET2"},
    {94, "MW_TWU_MW01"},
    {97, "MW_TWU_MW02"},
    {100, "MW_TWU_TERM1"},
    {103, "MW_TWU_FUN"},
    {106, "MW_TWU_DFUN"},
    {107, "QX_MW_TWU_MW_SET1"},
    {108, "QX_MW_TWU_MW_SET2"},
    {109, "MW_TWU_MW"},
    {111, "DELUMPMW"},
    {117, "DELUMPMOLECURVE"},
    {119, "N_LUMP_MOLE"},
    {125, "R_LUMP_MOLE"},
    {157, "R_MEANMOLEVOL_CUM"},
    {158, "G_RUMP"},
    {162, "LNTOHN_MULT"},
    {163, "X1"},
    {166, "X4"},
    {167, "G_RUMP_CALC"},
    {171, "G_RUMP_BIAS"},
    {174, "R_LUMP_BIAS"},
    {176, "N_LUMP_CUM"},
    {206, "R_LUMP_VOLUME_CUM"},
    {207, "VBCONV"},
    {214, "BASEFEEDNIT"},
    {215, "N_SULFUR_MEAS"},
    {229, "H_SUL_SUL_MULT"},
    {230, "R_SULFUR_MEAS"},
    {233, "N_SULF_C"},
    {236, "R_SULF_C"},
    {237, "S_X1"},
    {240, "S_X4"},
    {241, "QX_R_SULFUR_CUM_SET1"},
    {242, "R_SULFUR_CUM"},
    {248, "N_SULFUR_CUM"},
    {249, "N_NIT_MEAS"},
    {260, "H_NIT_NIT_MULT"},
    {261, "R_NIT_MEAS"},
    {267, "R_NIT_C"},
    {268, "N_X1"},
    {273, "R_NIT_CUM"},
    {279, "N_NIT_CUM"},
    {280, "N_SG_MEAS"},
    {303, "R_SG_SUL_MULT"},
    {304, "N_SG_C"},
    {308, "SG_X1"},
    {313, "R_INVSG_CUM"},
    {319, "N_INVSG_CUM"},
    {320, "N_VISC38_MEAS"},
    {343, "R_VISC38_SUL_MULT"},
    {347, "R_VISC38_C"},
    {351, "VISC38_X4"},
    {353, "R_VBI38_CUM"},
    {359, "N_VBI38_CUM"},
    {360, "N_VISC50_MEAS"},
    {387, "R_VISC50_C"},
    {400, "N_VISC60_MEAS"},
    {440, "N_VISC100_MEAS"},
    {463, "R_VISC100_SUL_MULT"},
    {479, "N_VBI100_CUM"},
    {480, "NAPHTHA_CUT_PT"},
    {481, "LCO_CUT_PT"},
    {482, "HCO_CUT_PT"},
};

}  // namespace

// ---------------------------------------------------------------------------
// Registration

TEST(MorlithRegistration, TheBaseThenEveryMemberSetsJustBeforeTheirArray) {
  Trace trace;
  auto model = loadedPlugin("Morlith").create();
  const auto lines = trace.take();
  const auto regs = registrations(lines);
  ASSERT_EQ(regs.size(), 482u);
  ASSERT_EQ(model->ContainedObjects(), 482);
  // 483 host calls: the base's Construct once, before the first registration.
  std::vector<std::string> calls;
  for (const auto& line : lines)
    if (line == "GENERICMODEL::Construct" || line.find("AddProperty ") != std::string::npos) calls.push_back(line);
  ASSERT_EQ(calls.size(), 483u);
  EXPECT_EQ(calls.front(), "GENERICMODEL::Construct");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GENERICMODEL::Construct"), 1);

  for (auto [position, name] : kRegistrationSpots) {
    EXPECT_EQ(regs[position - 1].name, name) << "registration " << position;
    EXPECT_STREQ(model->ContainedObject(position - 1)->Name(), name) << "registration " << position;
  }
  for (std::size_t i = 0; i < regs.size(); ++i)
    EXPECT_EQ(regs[i].via, i < 2 ? "GlobalBase::AddProperty" : "AddProperty") << regs[i].name;

  // The classes, and each array's set or sets right before it under its name.
  std::set<std::string> names;
  int globals = 0, reals = 0, arrays1 = 0, arrays2 = 0, sets = 0;
  for (int i = 0; i < 482; ++i) {
    QX_Containable* p = model->ContainedObject(i);
    names.insert(p->Name());
    const std::string name = p->Name();
    if (dynamic_cast<QX_GlobalBase*>(p)) {
      ++globals;
    } else if (dynamic_cast<QX_REALVARIABLE*>(p)) {
      ++reals;
    } else if (dynamic_cast<QX_INTEGERSET*>(p)) {
      ++sets;
    } else if (dynamic_cast<QX_BASE_I*>(p)) {
      ++arrays1;
      ASSERT_GE(i, 1);
      EXPECT_STREQ(model->ContainedObject(i - 1)->Name(), ("QX_" + name + "_SET1").c_str());
      EXPECT_NE(dynamic_cast<QX_INTEGERSET*>(model->ContainedObject(i - 1)), nullptr) << name;
    } else if (dynamic_cast<QX_BASE_II*>(p)) {
      ++arrays2;
      ASSERT_GE(i, 2);
      EXPECT_STREQ(model->ContainedObject(i - 2)->Name(), ("QX_" + name + "_SET1").c_str());
      EXPECT_STREQ(model->ContainedObject(i - 1)->Name(), ("QX_" + name + "_SET2").c_str());
    } else {
      ADD_FAILURE() << name << " is of no expected class";
    }
  }
  EXPECT_EQ(names.size(), 482u);
  EXPECT_EQ(globals, 2);
  EXPECT_EQ(reals, 240);
  EXPECT_EQ(arrays1, 111);
  EXPECT_EQ(arrays2, 6);
  EXPECT_EQ(sets, 123);
}

// ---------------------------------------------------------------------------
// The equation operations are the model's own (tests/morlith/equations_test.cpp);
// a negative result of the base ends each of them at once, as in every model
// (tests/models). The scripts: scripts_test.cpp.
