// The Stravane model object as the host sees it: registration of its 856
// properties and the constructor with its registration flag off. What every
// model does alike over its life, in its registrations, its dimensioning, its
// exports, its equation operations and with its type text is tested with the
// other models' (tests/models).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stravane/stravane.h"
#include "stravane_fixture.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::loadedPlugin;
using testing_support::Trace;
using testing_support::withPrefix;

using testing_support::Registration;
using testing_support::registrations;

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

TEST(StravaneRegistration, AllMembersInDeclarationOrderEachSetJustBeforeItsArray) {
  Trace trace;
  auto model = loadedPlugin("Stravane").create();
  const auto lines = trace.take();
  const auto regs = registrations(lines);
  ASSERT_EQ(regs.size(), 856u);
  ASSERT_EQ(model->ContainedObjects(), 856);

  // Registration positions (1-based) with their names.
  const std::pair<int, const char*> spots[] = {
      {1, "QX_TIMEUNIT"},         {2, "QX_RUNMODE"},           {3, "BENLUMPINDEX"},
      {4, "FEED_MASS_RATE"},      {5, "PROD_MASS_RATE"},       {6, "QX_BASE_DELUMP_SET1"},
      {7, "BASE_DELUMP"},         {8, "QX_BASE_TEMP_SET1"},    {9, "BASE_TEMP"},
      {11, "BASE_DELUMP_CUM"},    {98, "QX_DELUMPPARFWT_SET1"}, {99, "DELUMPPARFWT"},
      {100, "QX_KINETIC_LUMPS_SET1"}, {101, "KINETIC_LUMPS"},  {103, "LIGHT_ENDS_FACTORS"},
      {104, "C5_FRACTION_OF_NAPHTHA"}, {106, "C5_FRAC"},       {108, "C5_COMP"},
      {110, "LIGHT_ENDS"},        {111, "G_RUMP"},             {116, "DELTA"},
      {117, "X1"},                {120, "X4"},                 {121, "G_RUMP_CALC"},
      {126, "HN_LUMP_CALC"},      {130, "REC_LUMP_BIAS"},      {132, "LN_LUMP_CUM"},
      {134, "HN_LUMP_CUM"},       {140, "REC_LUMP_CUM"},       {142, "LN_LUMP_NONCUM"},
      {150, "REC_LUMP_NONCUM"},   {152, "LN_LUMP_VOLUME"},     {158, "H_LUMP_VOLUME"},
      {160, "LN_LUMP_VOLUME_CUM"}, {166, "H_LUMP_VOLUME_CUM"}, {167, "COKERFURNT"},
      {174, "BASEFURNT"},         {180, "BASEFEEDNIT"},        {181, "LN_SULFUR_MEAS"},
      {190, "LN_SUL_BASE_MULT"},  {191, "HN_SULFUR_MEAS"},     {220, "H_SUL_BASE_MULT"},
      {221, "REC_SULFUR_MEAS"},   {226, "PROD_YIELD_FRACTION"}, {227, "LN_SULF_C"},
      {231, "S_X1"},              {235, "S_X5"},               {236, "QX_H_SULFUR_CUM_SET1"},
      {237, "H_SULFUR_CUM"},      {243, "LN_SULFUR_CUM"},      {245, "REC_SULFUR_CUM"},
      {246, "LN_NIT_MEAS"},       {255, "LN_NIT_BASE_MULT"},   {285, "H_NIT_BASE_MULT"},
      {286, "LN_NIT_C"},          {290, "N_X1"},               {293, "N_X4"},
      {295, "H_NIT_CUM"},         {301, "LN_NIT_CUM"},         {302, "LN_SG_MEAS"},
      {309, "LN_SG_CCR_MULT"},    {310, "HN_SG_MEAS"},         {333, "H_SG_CCR_MULT"},
      {334, "LN_SG_C"},           {338, "SG_X1"},              {343, "H_INVSG_CUM"},
      {349, "LN_INVSG_CUM"},      {350, "LN_AROM_MEAS"},       {360, "LN_AROM_CCR_MULT"},
      {361, "HN_AROM_MEAS"},      {393, "H_AROM_CCR_MULT"},    {394, "LN_AROM_C"},
      {398, "AROM_X1"},           {401, "AROM_X4"},            {403, "LN_AROM_CUM"},
      {405, "HN_AROM_CUM"},       {409, "H_AROM_CUM"},         {411, "LN_AROM_CUMWT"},
      {417, "H_AROM_CUMWT"},      {418, "LN_NAPH_MEAS"},       {469, "NAPH_X4"},
      {471, "LN_NAPH_CUM"},       {485, "H_NAPH_CUMWT"},       {486, "LN_OLEF_MEAS"},
      {537, "OLEF_X4"},           {553, "H_OLEF_CUMWT"},       {554, "LN_CUT_PT"},
      {555, "NAPHTHA_CUT_PT"},    {556, "LCO_CUT_PT"},         {557, "REC_CUT_PT"},
      {559, "LN_CCR_CUM"},        {571, "LN_TBP50_CUM"},       {573, "LN_TBP10_CUM"},
      {574, "LN_API"},            {577, "LN_T50_MEAS"},        {583, "LN_CHRATIO"},
      {598, "LN_POURPT_BIAS"},    {599, "LN_CCR_PRED"},        {600, "LN_CCR_MEAS"},
      {601, "LN_CCR_BIAS"},       {602, "LN_MW"},              {603, "LN_NPAR_X"},
      {604, "LN_FPI_PRED"},       {605, "LN_PPI_PRED"},        {607, "HN_CCR_CUM"},
      {617, "HN_PPI_CUM"},        {618, "HN_FPI_PRED"},        {619, "HN_PPI_PRED"},
      {621, "HN_TBP50_CUM"},      {623, "HN_TBP10_CUM"},       {624, "HN_API"},
      {648, "HN_POURPT_BIAS"},    {649, "HN_MW"},              {650, "HN_NPAR_X"},
      {651, "HN_CCR_PRED"},       {652, "HN_CCR_MEAS"},        {653, "HN_CCR_BIAS"},
      {655, "L_CCR_CUM"},         {666, "L_FPI_PRED"},         {672, "L_API"},
      {701, "L_CCR_BIAS"},        {703, "H_CCR_CUM"},          {714, "H_FPI_PRED"},
      {717, "H_TBP50_CUM"},       {720, "H_API"},              {749, "H_CCR_BIAS"},
      {750, "CCR_X1"},            {773, "PPI_X4"},             {774, "LN_CCR_C"},
      {775, "HN_CCR_C"},          {778, "LN_RON_C"},           {797, "H_PT_C"},
      {798, "QX_REC_INVSG_CUM_SET1"}, {799, "REC_INVSG_CUM"},   {801, "REC_TBP50_CUM"},
      {802, "REC_T50_PRED"},      {803, "REC_T50_MEAS"},       {804, "REC_T50_BIAS"},
      {806, "REC_LUMP_VOLUME"},   {808, "REC_LUMP_VOLUME_CUM"}, {809, "LN_BEN_PRED"},
      {810, "LN_BEN_MEAS"},       {811, "LN_BEN_BIAS"},        {812, "LN_BEN_X"},
      {813, "HN_BEN_PRED"},       {817, "LN_BEN_WT_PRED"},     {824, "HN_BEN_WT_X"},
      {825, "LN_SULFUR_PER_TOTAL"}, {826, "HN_SULFUR_PER_TOTAL"}, {827, "L_SULFUR_PER_TOTAL"},
      {828, "H_SULFUR_PER_TOTAL"}, {829, "LN_NIT_PER_TOTAL"},  {853, "LN_AROMWT_PER_TOTAL"},
      {856, "H_AROMWT_PER_TOTAL"}};
  for (auto [position, name] : spots) {
    EXPECT_EQ(regs[position - 1].name, name) << "registration " << position;
    EXPECT_STREQ(model->ContainedObject(position - 1)->Name(), name) << "registration " << position;
  }

  // Every name once; each set registered right before its array, under the array's name.
  std::set<std::string> names;
  int arrays = 0, sets = 0, reals = 0;
  for (int i = 0; i < 856; ++i) {
    QX_Containable* p = model->ContainedObject(i);
    names.insert(p->Name());
    if (dynamic_cast<QX_BASE_I*>(p)) {
      ++arrays;
      ASSERT_GT(i, 0);
      QX_Containable* set = model->ContainedObject(i - 1);
      EXPECT_NE(dynamic_cast<QX_INTEGERSET*>(set), nullptr) << p->Name();
      EXPECT_EQ(std::string(set->Name()), std::string("QX_") + p->Name() + "_SET1");
    } else if (dynamic_cast<QX_INTEGERSET*>(p)) {
      ++sets;
      EXPECT_NE(dynamic_cast<QX_BASE_I*>(model->ContainedObject(i + 1)), nullptr) << p->Name();
    } else if (dynamic_cast<QX_REALVARIABLE*>(p)) {
      ++reals;
    }
  }
  EXPECT_EQ(names.size(), 856u);
  EXPECT_EQ(arrays, 143);
  EXPECT_EQ(sets, 143);
  EXPECT_EQ(reals, 567);
  EXPECT_NE(dynamic_cast<QX_GlobalBase*>(model->ContainedObject(0)), nullptr);
  EXPECT_NE(dynamic_cast<QX_GlobalBase*>(model->ContainedObject(1)), nullptr);
  EXPECT_NE(dynamic_cast<QX_INTEGERPARAMETER*>(model->ContainedObject(2)), nullptr);

  // The two globals through the global's registration, the others through the property's.
  for (std::size_t i = 0; i < regs.size(); ++i)
    EXPECT_EQ(regs[i].via, i < 2 ? "GlobalBase::AddProperty" : "AddProperty") << regs[i].name;
  // The base's Construct once, before the first registration.
  const auto construct = std::find(lines.begin(), lines.end(), "GENERICMODEL::Construct");
  ASSERT_NE(construct, lines.end());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "GENERICMODEL::Construct"), 1);
  const auto firstRegistration = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("GlobalBase::AddProperty ", 0) == 0;
  });
  EXPECT_LT(construct, firstRegistration);
}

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
