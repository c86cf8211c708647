// What every model plug-in registers alike: each property once, with the model
// as its owner, no direction and no flag, and a description for the time unit
// alone; the run mode and the time unit first, as the two global values; each
// model's names at their places. A new object's own fields, read through its
// class, start at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model_tables.h"
#include "test_support.h"
#include "zelvox/alloc.h"
#include "zelvox/inspect.h"

using testing_support::Trace;

namespace {

// The one description any property carries; every other registration is compared with the text
// "(null)" in the trace and with nullptr through the model.
constexpr const char* kTimeUnitDescription = "The time unit the model uses, do not change";

// Registered names at their positions (from 1, sets included).
using Names = std::vector<std::pair<int, std::string>>;

// Quendry: every name, in declaration order, each array's set just before it.
Names quendryNames() {
  // The 34 lump names; each of the four suffix passes below adds one name per lump, so the lumps
  // give 4 × 34 = 136 of Quendry's names.
  const char* lumps[] = {"C",    "G",    "GS",    "LP",    "LPS",   "LN",    "LAA1", "LAA2", "LASA1",
                         "LDA1", "HP",   "HPS",   "HN",    "HAA1",  "HAA2",  "HAA3", "HASA1", "HASA2",
                         "HASA3", "HDA2", "HDA3", "RP",    "RPS",   "RN",    "RAA1", "RAA2", "RAA3",
                         "RAA4", "RASA1", "RASA2", "RASA3", "RASA4", "RDA3", "RDA4"};
  // The 40 names before the lump blocks, from the two globals at positions 1 and 2 to ARO_CONTENT
  // at 40; each array follows its set, as QX_WTOFF_SET1 at 18 and WTOFF at 19.
  std::vector<std::string> names = {"QX_TIMEUNIT", "QX_RUNMODE", "ND", "API", "SG", "SG_CALC", "SG_BIAS",
                                    "CCR_MEAS", "CCR_BIAS", "CCR_CALC", "N_CONTENT", "BN_CONTENT",
                                    "S_CONTENT", "S_CALC", "S_BIAS", "NON_RING_S_FRAC",
                                    "PARAFFIN_S_CONTENT", "QX_WTOFF_SET1", "WTOFF", "QX_T_WTOFF_SET1",
                                    "T_WTOFF", "T50R", "T50_K_FACTOR", "QX_HVY_FRAC_SET1", "HVY_FRAC",
                                    "HVY_CUT", "RES_CUT", "HVY_CUT_BIAS", "RES_CUT_BIAS", "HVY_CUT_WTOFF",
                                    "RES_CUT_WTOFF", "QX_K_FACTOR_SET1", "K_FACTOR", "QX_PAR_WT_SET1",
                                    "PAR_WT", "QX_ARO_WT_SET1", "ARO_WT", "PAR_CONTENT", "NAP_CONTENT",
                                    "ARO_CONTENT"};
  // The order of the suffixes sets the order of the blocks, and within a block the lumps keep
  // their order: FP_C_LMP lands at 41, and the second block starts with ADJ_C_LMP at 41 + 34 = 75.
  for (const char* suffix : {"_LMP", "", "_CALC", "_BIAS"}) {
    for (const char* lump : lumps) {
      // The empty suffix is recognised by its first character. For lump C, this branch gives
      // ADJ_C_LMP, the "_LMP" pass gives FP_C_LMP, and the other two passes give ADJ_C_LMP_CALC
      // and ADJ_C_LMP_BIAS.
      if (*suffix == 0) names.push_back(std::string("ADJ_") + lump + "_LMP");
      else if (std::strcmp(suffix, "_LMP") == 0) names.push_back(std::string("FP_") + lump + "_LMP");
      else names.push_back(std::string("ADJ_") + lump + "_LMP" + suffix);
    }
  }
  // The closing 24 names bring the list to 40 + 136 + 24 = 200, so COMPONENT_CCR lands at position
  // 200, Quendry's property count in the table below.
  for (const char* name : {"S_RATIO", "PAR_RATIO", "NAP_RATIO", "HVY_RATIO", "RES_RATIO", "CCR_RATIO",
                           "PS_CONTENT_CALC", "PAR_CONTENT_CALC", "NAP_CONTENT_CALC", "ARO_CONTENT_CALC",
                           "HEAVY_CONTENT_CALC", "RESID_CONTENT_CALC", "CCR_CONTENT_CALC", "PS_CONTENT_BIAS",
                           "PAR_CONTENT_BIAS", "NAP_CONTENT_BIAS", "ARO_CONTENT_BIAS", "HEAVY_CONTENT_BIAS",
                           "RESID_CONTENT_BIAS", "CCR_CONTENT_BIAS", "QX_COMPONENT_SULFUR_SET1",
                           "COMPONENT_SULFUR", "QX_COMPONENT_CCR_SET1", "COMPONENT_CCR"})
    names.push_back(name);
  // Quendry's list is complete, so every position is checked; the Stravane and Morlith lists name
  // only chosen positions.
  Names at;
  // Name k of the vector gets position k + 1, because positions count from 1.
  for (std::size_t k = 0; k < names.size(); ++k) at.emplace_back(static_cast<int>(k) + 1, names[k]);
  return at;
}

// Sparse: positions not listed go unchecked by name. The last entry, 856, is also Stravane's
// property count, so the final registration is pinned down.
Names stravaneNames() {
  return {
      {1, "QX_TIMEUNIT"}, {2, "QX_RUNMODE"}, {3, "BENLUMPINDEX"}, {4, "FEED_MASS_RATE"}, {5, "PROD_MASS_RATE"},
      {6, "QX_BASE_DELUMP_SET1"}, {7, "BASE_DELUMP"}, {8, "QX_BASE_TEMP_SET1"}, {9, "BASE_TEMP"},
      {11, "BASE_DELUMP_CUM"}, {98, "QX_DELUMPPARFWT_SET1"}, {99, "DELUMPPARFWT"}, {100, "QX_KINETIC_LUMPS_SET1"},
      {101, "KINETIC_LUMPS"}, {103, "LIGHT_ENDS_FACTORS"}, {104, "C5_FRACTION_OF_NAPHTHA"}, {106, "C5_FRAC"},
      {108, "C5_COMP"}, {110, "LIGHT_ENDS"}, {111, "G_RUMP"}, {116, "DELTA"}, {117, "X1"}, {120, "X4"},
      {121, "G_RUMP_CALC"}, {126, "HN_LUMP_CALC"}, {130, "REC_LUMP_BIAS"}, {132, "LN_LUMP_CUM"}, {134, "HN_LUMP_CUM"},
      {140, "REC_LUMP_CUM"}, {142, "LN_LUMP_NONCUM"}, {150, "REC_LUMP_NONCUM"}, {152, "LN_LUMP_VOLUME"},
      {158, "H_LUMP_VOLUME"}, {160, "LN_LUMP_VOLUME_CUM"}, {166, "H_LUMP_VOLUME_CUM"}, {167, "COKERFURNT"},
      {174, "BASEFURNT"}, {180, "BASEFEEDNIT"}, {181, "LN_SULFUR_MEAS"}, {190, "LN_SUL_BASE_MULT"},
      {191, "HN_SULFUR_MEAS"}, {220, "H_SUL_BASE_MULT"}, {221, "REC_SULFUR_MEAS"}, {226, "PROD_YIELD_FRACTION"},
      {227, "LN_SULF_C"}, {231, "S_X1"}, {235, "S_X5"}, {236, "QX_H_SULFUR_CUM_SET1"}, {237, "H_SULFUR_CUM"},
      {243, "LN_SULFUR_CUM"}, {245, "REC_SULFUR_CUM"}, {246, "LN_NIT_MEAS"}, {255, "LN_NIT_BASE_MULT"},
      {285, "H_NIT_BASE_MULT"}, {286, "LN_NIT_C"}, {290, "N_X1"}, {293, "N_X4"}, {295, "H_NIT_CUM"},
      {301, "LN_NIT_CUM"}, {302, "LN_SG_MEAS"}, {309, "LN_SG_CCR_MULT"}, {310, "HN_SG_MEAS"}, {333, "H_SG_CCR_MULT"},
      {334, "LN_SG_C"}, {338, "SG_X1"}, {343, "H_INVSG_CUM"}, {349, "LN_INVSG_CUM"}, {350, "LN_AROM_MEAS"},
      {360, "LN_AROM_CCR_MULT"}, {361, "HN_AROM_MEAS"}, {393, "H_AROM_CCR_MULT"}, {394, "LN_AROM_C"},
      {398, "AROM_X1"}, {401, "AROM_X4"}, {403, "LN_AROM_CUM"}, {405, "HN_AROM_CUM"}, {409, "H_AROM_CUM"},
      {411, "LN_AROM_CUMWT"}, {417, "H_AROM_CUMWT"}, {418, "LN_NAPH_MEAS"}, {469, "NAPH_X4"}, {471, "LN_NAPH_CUM"},
      {485, "H_NAPH_CUMWT"}, {486, "LN_OLEF_MEAS"}, {537, "OLEF_X4"}, {553, "H_OLEF_CUMWT"}, {554, "LN_CUT_PT"},
      {555, "NAPHTHA_CUT_PT"}, {556, "LCO_CUT_PT"}, {557, "REC_CUT_PT"}, {559, "LN_CCR_CUM"}, {571, "LN_TBP50_CUM"},
      {573, "LN_TBP10_CUM"}, {574, "LN_API"}, {577, "LN_T50_MEAS"}, {583, "LN_CHRATIO"}, {598, "LN_POURPT_BIAS"},
      {599, "LN_CCR_PRED"}, {600, "LN_CCR_MEAS"}, {601, "LN_CCR_BIAS"}, {602, "LN_MW"}, {603, "LN_NPAR_X"},
      {604, "LN_FPI_PRED"}, {605, "LN_PPI_PRED"}, {607, "HN_CCR_CUM"}, {617, "HN_PPI_CUM"}, {618, "HN_FPI_PRED"},
      {619, "HN_PPI_PRED"}, {621, "HN_TBP50_CUM"}, {623, "HN_TBP10_CUM"}, {624, "HN_API"}, {648, "HN_POURPT_BIAS"},
      {649, "HN_MW"}, {650, "HN_NPAR_X"}, {651, "HN_CCR_PRED"}, {652, "HN_CCR_MEAS"}, {653, "HN_CCR_BIAS"},
      {655, "L_CCR_CUM"}, {666, "L_FPI_PRED"}, {672, "L_API"}, {701, "L_CCR_BIAS"}, {703, "H_CCR_CUM"},
      {714, "H_FPI_PRED"}, {717, "H_TBP50_CUM"}, {720, "H_API"}, {749, "H_CCR_BIAS"}, {750, "CCR_X1"},
      {773, "PPI_X4"}, {774, "LN_CCR_C"}, {775, "HN_CCR_C"}, {778, "LN_RON_C"}, {797, "H_PT_C"},
      {798, "QX_REC_INVSG_CUM_SET1"}, {799, "REC_INVSG_CUM"}, {801, "REC_TBP50_CUM"}, {802, "REC_T50_PRED"},
      {803, "REC_T50_MEAS"}, {804, "REC_T50_BIAS"}, {806, "REC_LUMP_VOLUME"}, {808, "REC_LUMP_VOLUME_CUM"},
      {809, "LN_BEN_PRED"}, {810, "LN_BEN_MEAS"}, {811, "LN_BEN_BIAS"}, {812, "LN_BEN_X"}, {813, "HN_BEN_PRED"},
      {817, "LN_BEN_WT_PRED"}, {824, "HN_BEN_WT_X"}, {825, "LN_SULFUR_PER_TOTAL"}, {826, "HN_SULFUR_PER_TOTAL"},
      {827, "L_SULFUR_PER_TOTAL"}, {828, "H_SULFUR_PER_TOTAL"}, {829, "LN_NIT_PER_TOTAL"},
      {853, "LN_AROMWT_PER_TOTAL"}, {856, "H_AROMWT_PER_TOTAL"},
  };
}

// Sparse like Stravane's list; it ends at 482, Morlith's property count, with HCO_CUT_PT.
Names morlithNames() {
  return {
      {1, "QX_TIMEUNIT"}, {2, "QX_RUNMODE"}, {3, "FEED_MASS_RATE"}, {4, "PROD_MASS_RATE"}, {5, "QX_BASE_DELUMP_SET1"},
      {6, "BASE_DELUMP"}, {7, "QX_BASE_TEMP_SET1"}, {8, "BASE_TEMP"}, {10, "BASE_DELUMP_CUM"},
      {18, "DELUMPVOLUMECURVE"}, {20, "BASE_SULFUR"}, {36, "BASE_SG_INV_CUM"}, {40, "DELUMPSG"},
      {56, "DELUMPVISC100"}, {57, "QX_KINETIC_LUMPS_SET1"}, {58, "KINETIC_LUMPS"}, {60, "LIGHT_ENDS_FACTORS"},
      {61, "C5_FRACTION_OF_NAPHTHA"}, {63, "C5_FRAC"}, {65, "C5_COMP"}, {67, "LIGHT_ENDS"}, {69, "MW_TWU_TBR"},
      {91, "MW_TWU_FUNM"}, {92, "QX_MW_TWU_MW01_SET1"}, {93, "QX_MW_TWU_MW01_SET2"}, {94, "MW_TWU_MW01"},
      {97, "MW_TWU_MW02"}, {100, "MW_TWU_TERM1"}, {103, "MW_TWU_FUN"}, {106, "MW_TWU_DFUN"},
      {107, "QX_MW_TWU_MW_SET1"}, {108, "QX_MW_TWU_MW_SET2"}, {109, "MW_TWU_MW"}, {111, "DELUMPMW"},
      {117, "DELUMPMOLECURVE"}, {119, "N_LUMP_MOLE"}, {125, "R_LUMP_MOLE"}, {157, "R_MEANMOLEVOL_CUM"},
      {158, "G_RUMP"}, {162, "LNTOHN_MULT"}, {163, "X1"}, {166, "X4"}, {167, "G_RUMP_CALC"}, {171, "G_RUMP_BIAS"},
      {174, "R_LUMP_BIAS"}, {176, "N_LUMP_CUM"}, {206, "R_LUMP_VOLUME_CUM"}, {207, "VBCONV"}, {214, "BASEFEEDNIT"},
      {215, "N_SULFUR_MEAS"}, {229, "H_SUL_SUL_MULT"}, {230, "R_SULFUR_MEAS"}, {233, "N_SULF_C"}, {236, "R_SULF_C"},
      {237, "S_X1"}, {240, "S_X4"}, {241, "QX_R_SULFUR_CUM_SET1"}, {242, "R_SULFUR_CUM"}, {248, "N_SULFUR_CUM"},
      {249, "N_NIT_MEAS"}, {260, "H_NIT_NIT_MULT"}, {261, "R_NIT_MEAS"}, {267, "R_NIT_C"}, {268, "N_X1"},
      {273, "R_NIT_CUM"}, {279, "N_NIT_CUM"}, {280, "N_SG_MEAS"}, {303, "R_SG_SUL_MULT"}, {304, "N_SG_C"},
      {308, "SG_X1"}, {313, "R_INVSG_CUM"}, {319, "N_INVSG_CUM"}, {320, "N_VISC38_MEAS"}, {343, "R_VISC38_SUL_MULT"},
      {347, "R_VISC38_C"}, {351, "VISC38_X4"}, {353, "R_VBI38_CUM"}, {359, "N_VBI38_CUM"}, {360, "N_VISC50_MEAS"},
      {387, "R_VISC50_C"}, {400, "N_VISC60_MEAS"}, {440, "N_VISC100_MEAS"}, {463, "R_VISC100_SUL_MULT"},
      {479, "N_VBI100_CUM"}, {480, "NAPHTHA_CUT_PT"}, {481, "LCO_CUT_PT"}, {482, "HCO_CUT_PT"},
  };
}

// One row per model plug-in; names is a function, so each test builds its list only when it runs.
struct RegistrationCase {
  const char* model;
  std::size_t properties;  // the properties the object registers with itself
  Names (*names)();
};

const RegistrationCase kCases[] = {
    {"Quendry", 200, quendryNames}, {"Stravane", 856, stravaneNames}, {"Morlith", 482, morlithNames}};

// Each row runs all three tests below.
class ModelRegistration : public ::testing::TestWithParam<RegistrationCase> {};

// Puts the model's name in the test output for each row.
void PrintTo(const RegistrationCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(ModelRegistration, OnlyTheTimeUnitIsDescribedAndEveryOwnerIsTheModel) {
  // The Trace collects the lines logged while the model is created, and registrations reads the
  // property registrations out of them.
  Trace trace;
  auto model = testing_support::loadedPlugin(GetParam().model).create();
  const auto lines = trace.take();
  const auto regs = testing_support::registrations(lines);
  ASSERT_EQ(regs.size(), GetParam().properties);
  // Counts the registrations made through GlobalBase::AddProperty. Requiring exactly two, at
  // indices 0 and 1, puts the two global values ahead of every other property.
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
  // Scans backward, so the last write leaves the smallest index: construct ends at the first
  // Construct line and firstRegistration at the first line mentioning AddProperty. Either stays at
  // lines.size() if no line matches.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i] == "GENERICMODEL::Construct") construct = i;
    if (lines[i].find("AddProperty") != std::string::npos) firstRegistration = i;
  }
  // Without a Construct line the ordering check below would compare two unset markers, so the test
  // stops here.
  ASSERT_LT(construct, lines.size());
  EXPECT_LT(construct, firstRegistration);
  // The base is built exactly once per creation.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "GENERICMODEL::Construct"), 1);

  // Repeats the registration checks through the object the model holds; index 0 is the time unit,
  // so only it has a description.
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

// Every name once, each at its place, as registered and as the model holds it.
TEST_P(ModelRegistration, EveryNameOnceAtItsPlace) {
  const auto& row = GetParam();
  Trace trace;
  auto model = testing_support::loadedPlugin(row.model).create();
  const auto regs = testing_support::registrations(trace.take());
  ASSERT_EQ(regs.size(), row.properties);
  ASSERT_EQ(model->ContainedObjects(), static_cast<int>(row.properties));
  // Table positions count from 1, so each is shifted down by 1 before indexing both the trace's
  // registrations and the model's contained objects.
  for (const auto& [position, name] : row.names()) {
    // Bounds are asserted before indexing, so a bad table entry stops the test instead of reading
    // past the end of regs.
    ASSERT_GE(position, 1);
    ASSERT_LE(static_cast<std::size_t>(position), row.properties);
    EXPECT_EQ(regs[static_cast<std::size_t>(position) - 1].name, name) << "registration " << position;
    EXPECT_EQ(model->ContainedObject(position - 1)->Name(), name) << "registration " << position;
  }
  // The size of regs already equals the property count, so a set of the same size means no name
  // repeats.
  std::set<std::string> names;
  for (const auto& r : regs) names.insert(r.name);
  EXPECT_EQ(names.size(), row.properties) << "every name once";
}

// The constructor starts the trailer fields at 0 whatever the block held (the
// factory does not clear it); the object owns what it registers and holds the
// factory's one reference.
TEST_P(ModelRegistration, TrailerFieldsStartAtZeroInAnUnclearedBlockAndTheModelOwnsItsProperties) {
  const auto& row = GetParam();
  // Calls the exported Factory directly rather than through create(), so the test holds the raw
  // object and manages the reference count itself.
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
  // The observer is set only around the factory call and is cleared before any assertion can
  // return early, so no later allocation is patterned.
  zelvox::setAllocObserver(&patterner);
  QX_ModelType* made = factory();
  zelvox::setAllocObserver(nullptr);
  ASSERT_NE(made, nullptr);
  const model_tables::ModelFields fields = model_tables::fieldsOf(*made, row.model);
  // Exactly one allocation, of the object's own block size, shows that the patterned block is the
  // one whose fields are read below.
  EXPECT_EQ(patterner.sizes, std::vector<unsigned long long>{fields.blockSize});
  // Each trailer field reads zero even though its bytes started patterned, so the constructor set
  // it.
  EXPECT_EQ(fields.groupBase, 0);
  EXPECT_EQ(fields.localEqnCount, 0);
  EXPECT_EQ(fields.localNzCount, 0);
  EXPECT_EQ(fields.parentOverride, nullptr);
  // Every registered property must name the object just made as its owner, not some other
  // instance.
  ASSERT_EQ(made->ContainedObjects(), static_cast<int>(row.properties));
  for (int i = 0; i < made->ContainedObjects(); ++i)
    EXPECT_EQ(made->ContainedObject(i)->Owner(), made) << made->ContainedObject(i)->Name();
  // AddRef followed by a Release that returns 1 shows that the count stood at 1 after the factory
  // returned; the last Release gives up that factory reference.
  made->AddRef();
  EXPECT_EQ(made->Release(), 1u);  // the factory's reference remains
  made->Release();
}

MODEL_TABLE(ModelRegistration, kCases);
