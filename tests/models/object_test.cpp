// What every model object does alike as the host sees it: its members built in
// declaration order and destroyed in reverse, each array tied to its own sets
// by SetDims and given the elements of their ranges, and the plug-in's exports
// with its property information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "declarations.h"
#include "elf_symbols.h"
#include "model_plugins.h"
#include "model_tables.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::idOf;
using testing_support::loadedPlugin;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

// ---------------------------------------------------------------------------
// Construction and destruction

struct MembersCase {
  const char* model;
  std::size_t members;  // every member, sets included
  std::vector<std::pair<int, char>> kinds;  // declarationKinds' runs
  // Members by their registered name at a position (from 0) among the member
  // destructions.
  std::vector<std::pair<int, const char*>> destroyedAt;
  // Members by their registered names, the first destroyed before the second.
  std::vector<std::pair<const char*, const char*>> destroyedBefore;
};

const MembersCase kMembers[] = {
    {"Quendry",
     200,
     {{2, 'G'}, {1, 'P'}, {14, 'R'}, {2, 'A'}, {2, 'R'}, {1, 'A'}, {6, 'R'}, {3, 'A'}, {159, 'R'}, {2, 'A'}},
     {{199, "QX_TIMEUNIT"}},
     {{"QX_WTOFF_SET1", "WTOFF"}, {"QX_COMPONENT_CCR_SET1", "COMPONENT_CCR"}, {"QX_RUNMODE", "QX_TIMEUNIT"}}},
    {"Stravane",
     856,
     {{2, 'G'},  {1, 'P'},  {2, 'R'},  {47, 'A'}, {1, 'A'},  {1, 'A'},  {1, 'R'},  {2, 'A'},  {1, 'A'},
      {20, 'R'}, {18, 'A'}, {14, 'R'}, {55, 'R'}, {5, 'A'},  {48, 'R'}, {4, 'A'},  {40, 'R'}, {4, 'A'},
      {52, 'R'}, {8, 'A'},  {52, 'R'}, {8, 'A'},  {52, 'R'}, {8, 'A'},  {4, 'R'},  {8, 'A'},  {32, 'R'},
      {6, 'A'},  {2, 'R'},  {2, 'A'},  {30, 'R'}, {6, 'A'},  {2, 'R'},  {2, 'A'},  {30, 'R'}, {6, 'A'},
      {2, 'R'},  {2, 'A'},  {78, 'R'}, {2, 'A'},  {3, 'R'},  {2, 'A'},  {48, 'R'}},
     {{854, "QX_RUNMODE"}, {855, "QX_TIMEUNIT"}},
     {}},
    {"Morlith",
     482,
     {{2, 'G'},  {2, 'R'},  {28, 'A'}, {1, 'R'},  {15, 'A'}, {6, 'M'},  {24, 'A'}, {17, 'R'},
      {16, 'A'}, {34, 'R'}, {4, 'A'},  {23, 'R'}, {4, 'A'},  {32, 'R'}, {4, 'A'},  {32, 'R'},
      {4, 'A'},  {32, 'R'}, {4, 'A'},  {32, 'R'}, {4, 'A'},  {32, 'R'}, {4, 'A'},  {3, 'R'}},
     {{0, "HCO_CUT_PT"}, {481, "QX_TIMEUNIT"}},
     {}},
};

class ModelMembers : public ::testing::TestWithParam<MembersCase> {};

void PrintTo(const MembersCase& c, std::ostream* out) { *out << c.model; }

// ---------------------------------------------------------------------------
// Dimensioning

struct SetDimsCase {
  const char* model;
  // Each array tied through the host's SetDim, or by the model itself in the
  // steps that SetDim takes: the array's declared sets cancelled and set, and
  // the array made its sets' dependent.
  bool throughSetDim;
  std::vector<std::pair<int, char>> arrays;  // runs of (count, indices) in declaration order
  std::vector<std::pair<int, const char*>> arraysAt;  // ordinal (from 1) and name
};

const SetDimsCase kSetDims[] = {
    {"Quendry",
     true,
     {{8, '1'}},
     {{1, "WTOFF"},
      {2, "T_WTOFF"},
      {3, "HVY_FRAC"},
      {4, "K_FACTOR"},
      {5, "PAR_WT"},
      {6, "ARO_WT"},
      {7, "COMPONENT_SULFUR"},
      {8, "COMPONENT_CCR"}}},
    {"Stravane", false, {{143, '1'}}, {{1, "BASE_DELUMP"}, {143, "REC_LUMP_VOLUME_CUM"}}},
    {"Morlith",
     true,
     {{49 - 6, '1'}, {6, '2'}, {68, '1'}},
     {{1, "BASE_DELUMP"},
      {26, "DELUMPVISC100"},
      {27, "KINETIC_LUMPS"},
      {31, "LIGHT_ENDS"},
      {32, "MW_TWU_TBR"},
      {44, "MW_TWU_MW01"},
      {49, "MW_TWU_MW"},
      {50, "DELUMPMW"},
      {54, "N_LUMP_MOLE"},
      {90, "R_SULFUR_CUM"},
      {93, "N_SULFUR_CUM"},
      {117, "N_VBI100_CUM"}}},
};

class ModelSetDims : public ::testing::TestWithParam<SetDimsCase> {};

void PrintTo(const SetDimsCase& c, std::ostream* out) { *out << c.model; }

struct ElementsCase {
  const char* model;
  bool assignmentsFirstToo;  // the same elements when the assignments come before SetDims
  int common;      // the elements of most one-index arrays
  int withCommon;  // the one-index arrays with that many
  std::vector<std::pair<const char*, int>> others;  // the other one-index arrays, with their elements
  int twoIndex;    // the two-index arrays, each of rows by columns
  int rows;
  int columns;
};

const ElementsCase kElements[] = {
    {"Quendry",
     true,
     4,
     3,
     {{"WTOFF", 9}, {"T_WTOFF", 9}, {"HVY_FRAC", 8}, {"COMPONENT_SULFUR", 35}, {"COMPONENT_CCR", 35}},
     0,
     0,
     0},
    {"Stravane",
     false,
     53,
     138,
     {{"KINETIC_LUMPS", 35}, {"LIGHT_ENDS_FACTORS", 15}, {"C5_FRAC", 4}, {"C5_COMP", 4}, {"LIGHT_ENDS", 15}},
     0,
     0,
     0},
    {"Morlith",
     true,
     53,
     106,
     {{"KINETIC_LUMPS", 35}, {"LIGHT_ENDS_FACTORS", 15}, {"C5_FRAC", 4}, {"C5_COMP", 4}, {"LIGHT_ENDS", 15}},
     6,
     53,
     20},
};

class ModelArrayElements : public ::testing::TestWithParam<ElementsCase> {};

void PrintTo(const ElementsCase& c, std::ostream* out) { *out << c.model; }

// ---------------------------------------------------------------------------
// Exports and property information (the type text: type_text_test.cpp)

struct ExportsCase {
  const char* model;
  bool initialisation;  // the frame's initialisation entries (frame_init)
  bool exportedData;    // the frame's exported data (frame_data)
  int compatibility;    // the level that _Compatibility holds
};

const ExportsCase kExports[] = {
    {"Quendry", true, true, 6},
    {"Stravane", false, true, 6},
    {"Morlith", true, true, 6},
};

class ModelExports : public ::testing::TestWithParam<ExportsCase> {};

void PrintTo(const ExportsCase& c, std::ostream* out) { *out << c.model; }

// Names of the frame and of the runtime that no plug-in exports unless its
// export list names them.
const char* const kHiddenNames[] = {"TarviInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler",
                                    "SuPrint",         "FindElement",              "FindElement2",
                                    "AsArrayBase",     "Square",                   "Sign",
                                    "CreateElement",   "ScriptText"};

// The model's plug-in of the build, as the build's table of plug-ins gives it.
const testing_support::ModelPlugin* pluginOf(const std::string& model) {
  for (const auto& plugin : testing_support::kModelPlugins)
    if (model == plugin.name) return &plugin;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TEST_P(ModelMembers, AreBuiltInDeclarationOrderAndDestroyedInReverse) {
  const auto& row = GetParam();
  Trace trace;
  auto model = loadedPlugin(row.model).create();
  const auto built = trace.take();
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front(), "ctor QX_GENERICMODEL #" + std::to_string(model->ObjectId()) + " flag=0 parent=#0");

  std::string kinds;
  std::vector<long long> ids;
  for (const auto& line : withPrefix(built, "ctor ")) {
    if (line.rfind("ctor QX_GENERICMODEL ", 0) == 0) continue;
    kinds += testing_support::kindOfConstructor(line);
    ids.push_back(idOf(line));
  }
  EXPECT_EQ(kinds, testing_support::declarationKinds(row.kinds));
  ASSERT_EQ(ids.size(), row.members);
  ASSERT_EQ(kinds.size(), ids.size());

  // Registration order is construction order with each array moved behind
  // its set or sets.
  std::vector<long long> registered;
  for (int i = 0; i < model->ContainedObjects(); ++i) registered.push_back(model->ContainedObject(i)->ObjectId());
  std::vector<long long> expected;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::size_t sets = kinds[i] == 'A' ? 1 : kinds[i] == 'M' ? 2 : 0;
    for (std::size_t k = 1; k <= sets && i + k < ids.size(); ++k) expected.push_back(ids[i + k]);
    expected.push_back(ids[i]);
    i += sets;
  }
  EXPECT_EQ(registered, expected);
  // One reference, taken after the registrations.
  EXPECT_EQ(built.back(), "AddRef #" + std::to_string(model->ObjectId()));

  std::vector<std::pair<std::string, long long>> byName;
  for (int i = 0; i < model->ContainedObjects(); ++i)
    byName.emplace_back(model->ContainedObject(i)->Name(), model->ContainedObject(i)->ObjectId());
  auto idNamed = [&](const std::string& name) {
    for (const auto& [n, id] : byName)
      if (n == name) return id;
    ADD_FAILURE() << "no member " << name;
    return -1LL;
  };

  const long long modelId = model->ObjectId();
  model.reset();
  const auto destroyed = withPrefix(trace.take(), "dtor ");
  ASSERT_EQ(destroyed.size(), row.members + 1);
  std::vector<long long> destroyedIds;
  for (std::size_t i = 0; i + 1 < destroyed.size(); ++i) destroyedIds.push_back(idOf(destroyed[i]));
  EXPECT_EQ(destroyedIds, std::vector<long long>(ids.rbegin(), ids.rend()));
  // The base part after every member.
  EXPECT_EQ(destroyed.back(), "dtor QX_GENERICMODEL #" + std::to_string(modelId));
  // Last of the members: the run mode, then the time unit.
  EXPECT_EQ(destroyed[row.members - 2].rfind("dtor QX_GlobalBase ", 0), 0u) << destroyed[row.members - 2];
  EXPECT_EQ(destroyed[row.members - 1].rfind("dtor QX_GlobalBase ", 0), 0u) << destroyed[row.members - 1];

  auto position = [&](const std::string& name) {
    return std::find(destroyedIds.begin(), destroyedIds.end(), idNamed(name)) - destroyedIds.begin();
  };
  for (auto [at, name] : row.destroyedAt) EXPECT_EQ(position(name), at) << name;
  for (auto [first, second] : row.destroyedBefore) EXPECT_LT(position(first), position(second)) << first;
}

// ---------------------------------------------------------------------------
// Dimensioning

TEST_P(ModelSetDims, TiesEachArrayToItsOwnSetsInDeclarationOrderThenCallsTheBaseOnce) {
  const auto& row = GetParam();
  auto model = loadedPlugin(row.model).create();

  // The arrays in registration order, each with the set or sets registered
  // just before it under its name.
  struct Array {
    QX_Matrix* array;
    std::vector<QX_INTEGERSET*> sets;
  };
  std::vector<Array> arrays;
  std::string indices;
  for (int i = 0; i < model->ContainedObjects(); ++i) {
    QX_Containable* p = model->ContainedObject(i);
    const int sets = dynamic_cast<QX_BASE_I*>(p) ? 1 : dynamic_cast<QX_BASE_II*>(p) ? 2 : 0;
    if (sets == 0) continue;
    ASSERT_GE(i, sets) << p->Name();
    Array a{dynamic_cast<QX_Matrix*>(p), {}};
    for (int k = 1; k <= sets; ++k) {
      QX_Containable* s = model->ContainedObject(i - sets + k - 1);
      a.sets.push_back(dynamic_cast<QX_INTEGERSET*>(s));
      ASSERT_NE(a.sets.back(), nullptr) << s->Name();
      EXPECT_EQ(std::string(s->Name()), std::string("QX_") + p->Name() + "_SET" + std::to_string(k));
    }
    indices += static_cast<char>('0' + sets);
    arrays.push_back(a);
  }
  std::string expectedIndices;
  for (auto [count, kind] : row.arrays) expectedIndices.append(static_cast<std::size_t>(count), kind);
  EXPECT_EQ(indices, expectedIndices);
  ASSERT_EQ(arrays.size(), expectedIndices.size());
  for (auto [ordinal, name] : row.arraysAt) EXPECT_STREQ(arrays[ordinal - 1].array->Name(), name) << ordinal;

  std::vector<std::string> expected;
  for (const auto& [array, sets] : arrays) {
    if (row.throughSetDim) {
      std::string line = std::string("SetDim ") + array->Name();
      for (auto* set : sets) line += std::string(" ") + set->Name();
      expected.push_back(line);
    }
    expected.push_back(std::string("CancelDependenceOnDeclaredSets ") + array->Name());
    for (auto* set : sets) expected.push_back(std::string("AddDependent ") + set->Name() + " " + array->Name());
  }
  expected.push_back("GENERICMODEL::SetDims");

  Trace trace;
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    model->SetDims();
    const auto lines = trace.take();
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(withPrefix(lines, "SetDim ").size(), row.throughSetDim ? arrays.size() : 0u);
    // The base's SetDims once, after the last binding.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "GENERICMODEL::SetDims");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GENERICMODEL::SetDims"), 1);
    for (const auto& [array, sets] : arrays) {
      EXPECT_EQ(array->m_declaredSets[0], sets[0]) << array->Name();
      EXPECT_EQ(array->m_declaredSets[1], sets.size() > 1 ? sets[1] : nullptr) << array->Name();
      for (auto* set : sets) {
        ASSERT_EQ(set->DependentCount(), 1) << set->Name();
        EXPECT_EQ(set->Dependent(0), array) << set->Name();
      }
    }
  }
}

// Bound before the sets have ranges (or, where the row says so, after): every
// array ends with the elements of its ranges.
TEST_P(ModelArrayElements, EveryArrayGetsTheElementsOfItsRanges) {
  const auto& row = GetParam();
  for (bool dimsFirst : {true, false}) {
    if (!dimsFirst && !row.assignmentsFirstToo) continue;
    SCOPED_TRACE(dimsFirst ? "SetDims first" : "ExecuteAssignments first");
    auto model = loadedPlugin(row.model).create();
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
    int common = 0, others = 0, twoIndex = 0;
    for (int i = 0; i < model->ContainedObjects(); ++i) {
      QX_Containable* p = model->ContainedObject(i);
      if (auto* a = dynamic_cast<QX_BASE_I*>(p)) {
        int expected = row.common;
        for (auto [name, count] : row.others) {
          if (std::string(p->Name()) != name) continue;
          expected = count;
          ++others;
        }
        common += expected == row.common;
        EXPECT_EQ(a->FirstIndex(), 1) << p->Name();
        EXPECT_EQ(a->ElementCount(), expected) << p->Name();
        EXPECT_NE(a->Find(expected), nullptr) << p->Name();
        EXPECT_EQ(a->Find(expected + 1), nullptr) << p->Name();
      } else if (auto* m = dynamic_cast<QX_BASE_II*>(p)) {
        ++twoIndex;
        EXPECT_EQ(m->FirstRow(), 1) << p->Name();
        EXPECT_EQ(m->RowCount(), row.rows) << p->Name();
        EXPECT_EQ(m->FirstColumn(), 1) << p->Name();
        EXPECT_EQ(m->ColumnCount(), row.columns) << p->Name();
        ASSERT_NE(m->Find(row.rows, row.columns), nullptr) << p->Name();
        EXPECT_EQ(m->Find(row.columns, row.rows), nullptr) << p->Name();
        EXPECT_EQ(m->Find(row.rows + 1, 1), nullptr) << p->Name();
        EXPECT_EQ(zelvox::displayName(*m->Find(row.rows, row.columns)),
                  std::string(p->Name()) + "(" + std::to_string(row.rows) + "," + std::to_string(row.columns) + ")");
      }
    }
    EXPECT_EQ(common, row.withCommon);
    EXPECT_EQ(others, static_cast<int>(row.others.size()));
    EXPECT_EQ(twoIndex, row.twoIndex);
  }
}

// ---------------------------------------------------------------------------
// Exports and property information

// Factory and PropertyInfo, and what the frame parts of the model's line of
// models/models.txt add: no more and no less.
TEST_P(ModelExports, TheEntryPointsAndTheExportedDataOnly) {
  const auto& row = GetParam();
  // The frame parts of the model's line of the model list give it the
  // initialisation exports (frame_init) and the exported data (frame_data).
  const testing_support::ModelPlugin* built = pluginOf(row.model);
  ASSERT_NE(built, nullptr) << "the build has no plug-in for " << row.model;
  EXPECT_EQ(built->initialisation, row.initialisation);
  EXPECT_EQ(built->exportedData, row.exportedData);

  std::set<std::string> exports = {"Factory", "PropertyInfo"};
  if (row.initialisation) exports.insert({"TarviInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler"});
  if (row.exportedData) exports.insert({"_Compatibility", "_JacData"});
  EXPECT_EQ(testing_support::exportedSymbols(built->path), exports);

  // The loader finds what is exported, and the frame's and the runtime's other
  // names nowhere.
  auto& plugin = loadedPlugin(row.model);
  for (const auto& name : exports) EXPECT_NE(plugin.symbol(name.c_str()), nullptr) << name;
  for (const char* name : kHiddenNames) {
    if (exports.count(name)) continue;
    EXPECT_EQ(plugin.symbol(name), nullptr) << name;
  }
  if (row.exportedData) {
    const void* compatibility = plugin.symbol("_Compatibility");
    ASSERT_NE(compatibility, nullptr);
    EXPECT_EQ(*static_cast<const int*>(compatibility), row.compatibility);
  }

  // The property information: one word, the same each time, 0.
  unsigned long long* word = plugin.propertyInfo();
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(plugin.propertyInfo(), word);
  EXPECT_EQ(*word, 0u);
}

MODEL_TABLE(ModelMembers, kMembers);
MODEL_TABLE(ModelSetDims, kSetDims);
MODEL_TABLE(ModelArrayElements, kElements);
MODEL_TABLE(ModelExports, kExports);
