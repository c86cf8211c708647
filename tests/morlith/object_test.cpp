// The Morlith model object as the host sees it: construction and destruction,
// registration of its 482 properties, dimensioning of its one- and two-index
// arrays, the exports, and the operations that stay the base's. What every
// model does alike over its life, in its registrations and with its type text
// is tested with the other models' (tests/models).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "morlith/morlith.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::loadedPlugin;
using testing_support::Registration;
using testing_support::registrations;
using testing_support::idOf;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {


// The member kinds in declaration order, as the 24 stretches of one kind:
// G a string global, R a real variable, A a one-index array (built before its
// set S), M a two-index array (built before its two sets).
std::string declarationKinds() {
  const std::pair<int, char> stretches[] = {
      {2, 'G'},  {2, 'R'},  {28, 'A'}, {1, 'R'},  {15, 'A'}, {6, 'M'},  {24, 'A'}, {17, 'R'},
      {16, 'A'}, {34, 'R'}, {4, 'A'},  {23, 'R'}, {4, 'A'},  {32, 'R'}, {4, 'A'},  {32, 'R'},
      {4, 'A'},  {32, 'R'}, {4, 'A'},  {32, 'R'}, {4, 'A'},  {32, 'R'}, {4, 'A'},  {3, 'R'}};
  std::string kinds;
  for (auto [count, kind] : stretches)
    for (int i = 0; i < count; ++i) kinds += kind == 'A' ? "AS" : kind == 'M' ? "MSS" : std::string(1, kind);
  return kinds;
}

char kindOfConstructor(const std::string& line) {
  if (line.rfind("ctor QX_GlobalBase ", 0) == 0) return 'G';
  if (line.rfind("ctor QX_REALVARIABLE ", 0) == 0) return 'R';
  if (line.rfind("ctor QX_BASE_I ", 0) == 0) return 'A';
  if (line.rfind("ctor QX_BASE_II ", 0) == 0) return 'M';
  if (line.rfind("ctor QX_INTEGERSET ", 0) == 0) return 'S';
  return '?';
}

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
// Construction and destruction

TEST(MorlithLifetime, MembersAreBuiltInDeclarationOrderAndDestroyedInReverse) {
  Trace trace;
  auto model = loadedPlugin("Morlith").create();
  const auto built = trace.take();
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front(), "ctor QX_GENERICMODEL #" + std::to_string(model->ObjectId()) + " flag=0 parent=#0");

  std::string kinds;
  std::vector<long long> ids;
  for (const auto& line : withPrefix(built, "ctor ")) {
    if (line.rfind("ctor QX_GENERICMODEL ", 0) == 0) continue;
    kinds += kindOfConstructor(line);
    ids.push_back(idOf(line));
  }
  EXPECT_EQ(kinds, declarationKinds());
  ASSERT_EQ(ids.size(), 482u);
  // Registration order is construction order with each array moved behind its set or sets.
  std::vector<long long> registered;
  for (int i = 0; i < model->ContainedObjects(); ++i) registered.push_back(model->ContainedObject(i)->ObjectId());
  std::vector<long long> expected;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const char kind = kinds[i];
    if (kind == 'A') {
      expected.insert(expected.end(), {ids[i + 1], ids[i]});
      ++i;
    } else if (kind == 'M') {
      expected.insert(expected.end(), {ids[i + 1], ids[i + 2], ids[i]});
      i += 2;
    } else {
      expected.push_back(ids[i]);
    }
  }
  EXPECT_EQ(registered, expected);
  // One reference, taken after the registrations.
  EXPECT_EQ(built.back(), "AddRef #" + std::to_string(model->ObjectId()));

  const long long modelId = model->ObjectId();
  const long long timeUnit = model->ContainedObject(0)->ObjectId();
  const long long lastCutPoint = model->ContainedObject(481)->ObjectId();
  model.reset();
  const auto destroyed = withPrefix(trace.take(), "dtor ");
  ASSERT_EQ(destroyed.size(), 483u);
  std::vector<long long> destroyedIds;
  for (std::size_t i = 0; i + 1 < destroyed.size(); ++i) destroyedIds.push_back(idOf(destroyed[i]));
  EXPECT_EQ(destroyedIds, std::vector<long long>(ids.rbegin(), ids.rend()));
  EXPECT_EQ(destroyedIds.front(), lastCutPoint);
  EXPECT_EQ(destroyedIds.back(), timeUnit);
  EXPECT_EQ(destroyed.back(), "dtor QX_GENERICMODEL #" + std::to_string(modelId));
}

// ---------------------------------------------------------------------------
// Dimensioning

// The arrays in declaration order as runs of (count, kind): 1 a one-index
// array, 2 a two-index array.
std::string arrayKinds() {
  const std::pair<int, char> runs[] = {{49 - 6, '1'}, {6, '2'}, {68, '1'}};
  std::string kinds;
  for (auto [count, kind] : runs) kinds.append(static_cast<std::size_t>(count), kind);
  return kinds;
}

TEST(MorlithSetDims, OneBindingPerArrayInDeclarationOrderThenTheBase) {
  auto model = loadedPlugin("Morlith").create();
  Trace trace;
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    model->SetDims();
    const auto lines = trace.take();
    const auto bindings = withPrefix(lines, "SetDim ");
    ASSERT_EQ(bindings.size(), 117u);
    std::string kinds;
    std::vector<std::string> arrays;
    for (const auto& line : bindings) {
      std::vector<std::string> words;
      for (std::size_t at = 7; at <= line.size();) {
        const std::size_t blank = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, blank - at));
        at = blank + 1;
      }
      ASSERT_GE(words.size(), 2u) << line;
      kinds += static_cast<char>('0' + words.size() - 1);
      arrays.push_back(words[0]);
      EXPECT_EQ(words[1], "QX_" + words[0] + "_SET1") << line;
      if (words.size() == 3) {
        EXPECT_EQ(words[2], "QX_" + words[0] + "_SET2") << line;
      }
    }
    EXPECT_EQ(kinds, arrayKinds());
    const std::pair<int, const char*> spots[] = {{1, "BASE_DELUMP"},   {26, "DELUMPVISC100"}, {27, "KINETIC_LUMPS"},
                                                 {31, "LIGHT_ENDS"},   {32, "MW_TWU_TBR"},    {44, "MW_TWU_MW01"},
                                                 {49, "MW_TWU_MW"},    {50, "DELUMPMW"},      {54, "N_LUMP_MOLE"},
                                                 {90, "R_SULFUR_CUM"}, {93, "N_SULFUR_CUM"},  {117, "N_VBI100_CUM"}};
    for (auto [ordinal, name] : spots) EXPECT_EQ(arrays[ordinal - 1], name) << ordinal;
    // The base's SetDims once, after the last binding.
    EXPECT_EQ(lines.back(), "GENERICMODEL::SetDims");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GENERICMODEL::SetDims"), 1);
  }
  EXPECT_EQ(dynamic_cast<QX_MORLITH&>(*model).MW_TWU_MW.m_declaredSets[0],
            &dynamic_cast<QX_MORLITH&>(*model).QX_MW_TWU_MW_SET1);
  EXPECT_EQ(dynamic_cast<QX_MORLITH&>(*model).MW_TWU_MW.m_declaredSets[1],
            &dynamic_cast<QX_MORLITH&>(*model).QX_MW_TWU_MW_SET2);
}

// Bound before the sets have ranges or after: every array ends with the
// elements of its ranges.
TEST(MorlithSetDims, ArraysGetTheirElementsWhicheverComesFirst) {
  for (bool dimsFirst : {true, false}) {
    SCOPED_TRACE(dimsFirst ? "SetDims first" : "ExecuteAssignments first");
    auto model = loadedPlugin("Morlith").create();
    if (dimsFirst) {
      model->SetDims();
      int withElements = 0;
      for (int i = 0; i < model->ContainedObjects(); ++i) {
        QX_Containable* p = model->ContainedObject(i);
        if (auto* a = dynamic_cast<QX_BASE_I*>(p)) withElements += a->ElementCount() != 0;
        if (auto* a = dynamic_cast<QX_BASE_II*>(p)) withElements += a->RowCount() != 0;
      }
      EXPECT_EQ(withElements, 0);
      model->ExecuteAssignments(1, 0);
    } else {
      model->ExecuteAssignments(1, 0);
      model->SetDims();
    }
    const std::pair<const char*, int> shortArrays[] = {
        {"KINETIC_LUMPS", 35}, {"LIGHT_ENDS_FACTORS", 15}, {"C5_FRAC", 4}, {"C5_COMP", 4}, {"LIGHT_ENDS", 15}};
    int grid = 0, twoIndex = 0;
    for (int i = 0; i < model->ContainedObjects(); ++i) {
      QX_Containable* p = model->ContainedObject(i);
      if (auto* a = dynamic_cast<QX_BASE_I*>(p)) {
        int expected = 53;
        for (auto [name, count] : shortArrays)
          if (std::string(p->Name()) == name) expected = count;
        grid += expected == 53;
        EXPECT_EQ(a->FirstIndex(), 1) << p->Name();
        EXPECT_EQ(a->ElementCount(), expected) << p->Name();
        EXPECT_NE(a->Find(expected), nullptr) << p->Name();
        EXPECT_EQ(a->Find(expected + 1), nullptr) << p->Name();
      } else if (auto* m = dynamic_cast<QX_BASE_II*>(p)) {
        ++twoIndex;
        EXPECT_EQ(m->FirstRow(), 1) << p->Name();
        EXPECT_EQ(m->RowCount(), 53) << p->Name();
        EXPECT_EQ(m->FirstColumn(), 1) << p->Name();
        EXPECT_EQ(m->ColumnCount(), 20) << p->Name();
        EXPECT_NE(m->Find(53, 20), nullptr) << p->Name();
        EXPECT_EQ(m->Find(20, 53), nullptr) << p->Name();
        EXPECT_EQ(m->Find(54, 1), nullptr) << p->Name();
        EXPECT_EQ(zelvox::displayName(*m->Find(53, 20)), std::string(p->Name()) + "(53,20)");
      }
    }
    EXPECT_EQ(grid, 106);
    EXPECT_EQ(twoIndex, 6);
  }
}

// ---------------------------------------------------------------------------
// Property information, exports (the type text: tests/models)

TEST(MorlithExports, TheEntryPointsAndTheExportedDataOnly) {
  auto& plugin = loadedPlugin("Morlith");
  for (const char* present : {"Factory", "PropertyInfo", "TarviInitialize", "GetDLLInitializationData",
                              "RegisterDummyOptionsHandler", "_Compatibility", "_JacData"})
    EXPECT_NE(plugin.symbol(present), nullptr) << present;
  for (const char* absent : {"SuPrint", "FindElement", "FindElement2", "AsArrayBase", "Square", "Sign",
                             "CreateElement", "ScriptText"})
    EXPECT_EQ(plugin.symbol(absent), nullptr) << absent;
  EXPECT_EQ(*static_cast<const int*>(plugin.symbol("_Compatibility")), 6);
  unsigned long long* word = plugin.propertyInfo();
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(plugin.propertyInfo(), word);
  EXPECT_EQ(*word, 0u);
}

// ---------------------------------------------------------------------------
// The equation operations are the model's own (tests/morlith/equations_test.cpp);
// a negative result of the base ends each of them at once, as in every model
// (tests/models). The scripts: scripts_test.cpp.
