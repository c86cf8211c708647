// The Stravane model object as the host sees it: construction and destruction,
// registration of its 856 properties, dimensioning, the exports and the two
// equation operations that return at once. What every model does alike over
// its life, in its registrations and with its type text is tested with the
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
using testing_support::idOf;
using testing_support::Trace;
using testing_support::withPrefix;

using testing_support::Registration;
using testing_support::registrations;

namespace {



// The member kinds in declaration order, as runs of (count, kind): G a string
// global, P the integer parameter, R a real variable, A an array followed by
// its index set.
std::string declarationKinds() {
  const std::pair<int, char> runs[] = {
      {2, 'G'},  {1, 'P'},  {2, 'R'},  {47, 'A'}, {1, 'A'},  {1, 'A'},  {1, 'R'},  {2, 'A'},  {1, 'A'},
      {20, 'R'}, {18, 'A'}, {14, 'R'}, {55, 'R'}, {5, 'A'},  {48, 'R'}, {4, 'A'},  {40, 'R'}, {4, 'A'},
      {52, 'R'}, {8, 'A'},  {52, 'R'}, {8, 'A'},  {52, 'R'}, {8, 'A'},  {4, 'R'},  {8, 'A'},  {32, 'R'},
      {6, 'A'},  {2, 'R'},  {2, 'A'},  {30, 'R'}, {6, 'A'},  {2, 'R'},  {2, 'A'},  {30, 'R'}, {6, 'A'},
      {2, 'R'},  {2, 'A'},  {78, 'R'}, {2, 'A'},  {3, 'R'},  {2, 'A'},  {48, 'R'}};
  std::string kinds;
  for (auto [count, kind] : runs)
    for (int i = 0; i < count; ++i) kinds += kind == 'A' ? "AS" : std::string(1, kind);
  return kinds;
}

char kindOfConstructor(const std::string& line) {
  if (line.rfind("ctor QX_GlobalBase ", 0) == 0) return 'G';
  if (line.rfind("ctor QX_INTEGERPARAMETER ", 0) == 0) return 'P';
  if (line.rfind("ctor QX_REALVARIABLE ", 0) == 0) return 'R';
  if (line.rfind("ctor QX_BASE_I ", 0) == 0) return 'A';
  if (line.rfind("ctor QX_INTEGERSET ", 0) == 0) return 'S';
  return '?';
}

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

TEST(StravaneLifetime, MembersAreBuiltInDeclarationOrderAndDestroyedInReverse) {
  Trace trace;
  auto model = loadedPlugin("Stravane").create();
  const auto built = trace.take();
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front().rfind("ctor QX_GENERICMODEL #", 0), 0u) << built.front();

  std::string kinds;
  std::vector<long long> ids;
  for (const auto& line : withPrefix(built, "ctor ")) {
    if (line.rfind("ctor QX_GENERICMODEL ", 0) == 0) continue;
    kinds += kindOfConstructor(line);
    ids.push_back(idOf(line));
  }
  EXPECT_EQ(kinds, declarationKinds());

  // Construction order is registration order with each set and its array swapped.
  ASSERT_EQ(ids.size(), 856u);
  std::vector<long long> registered;
  for (int i = 0; i < model->ContainedObjects(); ++i) registered.push_back(model->ContainedObject(i)->ObjectId());
  for (std::size_t i = 0; i + 1 < registered.size(); ++i)
    if (dynamic_cast<QX_INTEGERSET*>(model->ContainedObject(static_cast<int>(i)))) {
      std::swap(registered[i], registered[i + 1]);
      ++i;
    }
  EXPECT_EQ(ids, registered);
  // One reference, taken after the registrations.
  EXPECT_EQ(built.back(), "AddRef #" + std::to_string(model->ObjectId()));

  const long long modelId = model->ObjectId();
  model.reset();
  const auto destroyed = withPrefix(trace.take(), "dtor ");
  ASSERT_EQ(destroyed.size(), 857u);
  std::vector<long long> destroyedIds;
  for (std::size_t i = 0; i + 1 < destroyed.size(); ++i) destroyedIds.push_back(idOf(destroyed[i]));
  EXPECT_EQ(destroyedIds, std::vector<long long>(ids.rbegin(), ids.rend()));
  EXPECT_EQ(destroyed.back(), "dtor QX_GENERICMODEL #" + std::to_string(modelId));
  // Last of the members: the run mode, then the time unit.
  EXPECT_EQ(destroyed[854].rfind("dtor QX_GlobalBase ", 0), 0u);
  EXPECT_EQ(destroyed[855].rfind("dtor QX_GlobalBase ", 0), 0u);
}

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

// ---------------------------------------------------------------------------
// Dimensioning

TEST(StravaneSetDims, EachArrayIsBoundToItsSetInThreeStepsThenTheBaseOnce) {
  auto model = loadedPlugin("Stravane").create();
  std::vector<std::pair<QX_BASE_I*, QX_INTEGERSET*>> arrays;
  for (int i = 1; i < model->ContainedObjects(); ++i)
    if (auto* array = dynamic_cast<QX_BASE_I*>(model->ContainedObject(i)))
      arrays.emplace_back(array, dynamic_cast<QX_INTEGERSET*>(model->ContainedObject(i - 1)));
  ASSERT_EQ(arrays.size(), 143u);

  std::vector<std::string> expected;
  for (auto [array, set] : arrays) {
    expected.push_back(std::string("CancelDependenceOnDeclaredSets ") + array->Name());
    expected.push_back(std::string("AddDependent ") + set->Name() + " " + array->Name());
  }
  expected.push_back("GENERICMODEL::SetDims");

  Trace trace;
  for (int call = 1; call <= 2; ++call) {
    model->SetDims();
    const auto lines = trace.take();
    EXPECT_EQ(lines, expected) << "call " << call;
    EXPECT_TRUE(withPrefix(lines, "SetDim ").empty());
    for (auto [array, set] : arrays) {
      EXPECT_EQ(array->m_declaredSets[0], set) << array->Name();
      EXPECT_EQ(array->m_declaredSets[1], nullptr) << array->Name();
      ASSERT_EQ(set->DependentCount(), 1) << set->Name();
      EXPECT_EQ(set->Dependent(0), array) << set->Name();
    }
  }
  EXPECT_EQ(arrays.front().first->Name(), std::string("BASE_DELUMP"));
  EXPECT_EQ(arrays.back().first->Name(), std::string("REC_LUMP_VOLUME_CUM"));
}

TEST(StravaneSetDims, TheAssignedRangesGiveEveryArrayItsElements) {
  auto model = loadedPlugin("Stravane").create();
  model->SetDims();
  model->ExecuteAssignments(1, 0);
  const std::pair<const char*, int> shortArrays[] = {
      {"KINETIC_LUMPS", 35}, {"LIGHT_ENDS_FACTORS", 15}, {"C5_FRAC", 4}, {"C5_COMP", 4}, {"LIGHT_ENDS", 15}};
  int over53 = 0;
  for (int i = 0; i < model->ContainedObjects(); ++i) {
    auto* array = dynamic_cast<QX_BASE_I*>(model->ContainedObject(i));
    if (!array) continue;
    int expected = 53;
    for (auto [name, count] : shortArrays)
      if (std::string(array->Name()) == name) expected = count;
    if (expected == 53) ++over53;
    EXPECT_EQ(array->FirstIndex(), 1) << array->Name();
    EXPECT_EQ(array->ElementCount(), expected) << array->Name();
  }
  EXPECT_EQ(over53, 138);
}

// ---------------------------------------------------------------------------
// Property information, exports (the type text: tests/models)

TEST(StravaneExports, FactoryAndPropertyInfoOnly) {
  auto& plugin = loadedPlugin("Stravane");
  EXPECT_NE(plugin.symbol("Factory"), nullptr);
  EXPECT_NE(plugin.symbol("PropertyInfo"), nullptr);
  for (const char* absent : {"TarviInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler", "SuPrint",
                             "FindElement", "AsArrayBase", "Square", "Sign"})
    EXPECT_EQ(plugin.symbol(absent), nullptr) << absent;
  unsigned long long* word = plugin.propertyInfo();
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(plugin.propertyInfo(), word);
  EXPECT_EQ(*word, 0u);
}

// ---------------------------------------------------------------------------
// Residuals and Jacobian: 0 at once, no call, the buffer untouched

TEST(StravaneEquations, ResidualsAndJacobianReturnZeroAndTouchNothing) {
  auto model = loadedPlugin("Stravane").create();
  const std::pair<int, int> requests[] = {{0, 0}, {0, 17}, {1, 0}, {5, 3}, {-1, 2}, {100000, -4}};
  double buffer[16];
  for (double& b : buffer) b = -7.25;
  double untouched[16];
  std::memcpy(untouched, buffer, sizeof buffer);
  Trace trace;
  for (int baseResult : {-5, 0, 9}) {  // whatever the base would answer, it is not asked
    model->HostState().baseResiduals = baseResult;
    model->HostState().baseJacobian = baseResult;
    for (auto [group, position] : requests) {
      EXPECT_EQ(model->Residuals(buffer, group, position), 0) << group << " " << position;
      EXPECT_EQ(model->Jacobian(buffer, group, position), 0) << group << " " << position;
    }
  }
  EXPECT_EQ(model->Residuals(nullptr, 0, 0), 0);
  EXPECT_EQ(model->Jacobian(nullptr, 0, 0), 0);
  EXPECT_TRUE(trace.take().empty());
  EXPECT_EQ(std::memcmp(buffer, untouched, sizeof buffer), 0);
}
