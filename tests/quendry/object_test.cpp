// The Quendry model object as the host sees it: the registration of its
// members. What every model does alike over its life, in its registrations,
// its dimensioning, its exports and with its type text is tested with the
// other models' (tests/models).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quendry_fixture.h"
#include "test_support.h"

using testing_support::loadedPlugin;
using testing_support::Trace;

using testing_support::registrations;

namespace {

// The member names in declaration order, each array's set just before it.
std::vector<std::string> expectedRegistrationOrder() {
  // The same 34 lumps in the same order as in the equation tests.
  const char* lumps[] = {"C",    "G",    "GS",    "LP",    "LPS",   "LN",    "LAA1", "LAA2", "LASA1",
                         "LDA1", "HP",   "HPS",   "HN",    "HAA1",  "HAA2",  "HAA3", "HASA1", "HASA2",
                         "HASA3", "HDA2", "HDA3", "RP",    "RPS",   "RN",    "RAA1", "RAA2", "RAA3",
                         "RAA4", "RASA1", "RASA2", "RASA3", "RASA4", "RDA3", "RDA4"};
  // 40 fixed members; each array such as WTOFF is preceded by its set, registered as
  // QX_WTOFF_SET1.
  std::vector<std::string> names = {"QX_TIMEUNIT", "QX_RUNMODE", "ND", "API", "SG", "SG_CALC", "SG_BIAS",
                                    "CCR_MEAS", "CCR_BIAS", "CCR_CALC", "N_CONTENT", "BN_CONTENT",
                                    "S_CONTENT", "S_CALC", "S_BIAS", "NON_RING_S_FRAC",
                                    "PARAFFIN_S_CONTENT", "QX_WTOFF_SET1", "WTOFF", "QX_T_WTOFF_SET1",
                                    "T_WTOFF", "T50R", "T50_K_FACTOR", "QX_HVY_FRAC_SET1", "HVY_FRAC",
                                    "HVY_CUT", "RES_CUT", "HVY_CUT_BIAS", "RES_CUT_BIAS", "HVY_CUT_WTOFF",
                                    "RES_CUT_WTOFF", "QX_K_FACTOR_SET1", "K_FACTOR", "QX_PAR_WT_SET1",
                                    "PAR_WT", "QX_ARO_WT_SET1", "ARO_WT", "PAR_CONTENT", "NAP_CONTENT",
                                    "ARO_CONTENT"};
  // Four rounds over the 34 lumps, which gives 136 names; the first round writes FP_x_LMP, the
  // empty suffix writes ADJ_x_LMP, and the others ADJ_x_LMP_CALC and ADJ_x_LMP_BIAS.
  for (const char* suffix : {"_LMP", "", "_CALC", "_BIAS"}) {
    for (const char* lump : lumps) {
      // *suffix == 0 picks out the empty suffix.
      if (*suffix == 0) names.push_back(std::string("ADJ_") + lump + "_LMP");
      else if (std::strcmp(suffix, "_LMP") == 0) names.push_back(std::string("FP_") + lump + "_LMP");
      else names.push_back(std::string("ADJ_") + lump + "_LMP" + suffix);
    }
  }
  // The 24 members after the lumps; 40 + 136 + 24 gives the 200 the test expects.
  for (const char* name : {"S_RATIO", "PAR_RATIO", "NAP_RATIO", "HVY_RATIO", "RES_RATIO", "CCR_RATIO",
                           "PS_CONTENT_CALC", "PAR_CONTENT_CALC", "NAP_CONTENT_CALC", "ARO_CONTENT_CALC",
                           "HEAVY_CONTENT_CALC", "RESID_CONTENT_CALC", "CCR_CONTENT_CALC", "PS_CONTENT_BIAS",
                           "PAR_CONTENT_BIAS", "NAP_CONTENT_BIAS", "ARO_CONTENT_BIAS", "HEAVY_CONTENT_BIAS",
                           "RESID_CONTENT_BIAS", "CCR_CONTENT_BIAS", "QX_COMPONENT_SULFUR_SET1",
                           "COMPONENT_SULFUR", "QX_COMPONENT_CCR_SET1", "COMPONENT_CCR"})
    names.push_back(name);
  return names;
}

}  // namespace

// The trace is taken only around create, so it holds just this object's registrations.
TEST(QuendryRegistration, EveryMemberInDeclarationOrder) {
  Trace trace;
  auto model = loadedPlugin("Quendry").create();
  const auto regs = registrations(trace.take());
  std::vector<std::string> names;
  for (const auto& r : regs) names.push_back(r.name);
  EXPECT_EQ(names, expectedRegistrationOrder());
  // The count is checked against both the trace and ContainedObjects, which must each give 200.
  ASSERT_EQ(regs.size(), 200u);
  EXPECT_EQ(model->ContainedObjects(), 200);
}
