// What every model plug-in does alike with its type text: one constant
// description for all its objects, and ContainerDerivesFrom that knows its own
// text in any case of letters and asks the base class about any other.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "plugin.h"
#include "model_tables.h"
#include "test_support.h"
#include "zelvox/inspect.h"

using testing_support::Trace;

namespace {

// One name handed to ContainerDerivesFrom, with what the model must answer for it on its own.
struct DerivesCase {
  const char* name;
  bool own;  // the model's own type text: true without asking the base
};

// One model's row: the description every one of its objects returns, and the names tried against
// ContainerDerivesFrom.
struct TypeTextCase {
  const char* model;
  const char* description;
  std::vector<DerivesCase> derives;
};

// Each row tries the model's own text in several letter cases, near misses (a space for the tab, a
// trailing or leading space, V1 for V11, another model's text) and the empty name; only Quendry's
// row also passes a null pointer.
const TypeTextCase kCases[] = {
    {"Quendry",
     "Model QUENDRY\tV11",
     {{"Model QUENDRY\tV11", true},
      {"model quendry\tv11", true},
      {"MODEL QUENDRY\tV11", true},
      {"Model QUENDRY V11", false},
      {"Model STRAVANE\tV11", false},
      {"Model QUENDRY\tV11 ", false},
      {"Model QUENDRY\tV1", false},
      {"", false},
      {nullptr, false}}},
    {"Stravane",
     "Model STRAVANE\tV11",
     {{"Model STRAVANE\tV11", true},
      {"model stravane\tv11", true},
      {"MODEL STRAVANE\tV11", true},
      {"Model STRAVANE V11", false},
      {"Model QUENDRY\tV11", false},
      {"Model MORLITH\tV11", false},
      {"Model STRAVANE\tV1", false},
      {"Model STRAVANE\tV11 ", false},
      {"", false}}},
    {"Morlith",
     "Model MORLITH\tV11",
     {{"Model MORLITH\tV11", true},
      {"model morlith\tv11", true},
      {"MODEL MORLITH\tV11", true},
      {"mOdEl MoRlItH\tV11", true},
      {"Model MORLITH V11", false},
      {"Model STRAVANE\tV11", false},
      {" Model MORLITH\tV11", false},
      {"Model MORLITH\tV11 ", false},
      {"Model MORLITH\tV1", false},
      {"", false}}},
};

class ModelTypeText : public ::testing::TestWithParam<TypeTextCase> {
 protected:
  host::Plugin& plugin() { return testing_support::loadedPlugin(GetParam().model); }
};

// Names each row by its model, so the row's test names end with the model, as the guard in
// tables_guard_test.cpp requires.
void PrintTo(const TypeTextCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

// Two objects and repeated calls must return the same pointer, not just equal text.
TEST_P(ModelTypeText, DescriptionIsOneConstantText) {
  auto& loaded = plugin();
  auto first = loaded.create();
  auto second = loaded.create();
  const char* text = first->QX_DefaultDESCRIPTION();
  EXPECT_STREQ(text, GetParam().description);
  EXPECT_EQ(first->QX_DefaultDESCRIPTION(), text);
  EXPECT_EQ(second->QX_DefaultDESCRIPTION(), text);
}

// Each name is tried with the base answering false, then true, so the result must be own or base.
// trace.take() empties the trace, which keeps each check to one call. The model's own text leaves
// no line; any other name leaves exactly one line naming the base call and the name.
TEST_P(ModelTypeText, ContainerDerivesFromAsksTheBaseOnlyForAnotherType) {
  auto model = plugin().create();
  Trace trace;
  for (const auto& c : GetParam().derives) {
    const std::string shown = c.name ? c.name : "(null)";
    for (bool base : {false, true}) {
      model->HostState().baseContainerDerivesFrom = base;
      EXPECT_EQ(model->ContainerDerivesFrom(c.name), c.own || base) << shown << " base " << base;
      const auto lines = trace.take();
      if (c.own)
        EXPECT_TRUE(lines.empty()) << shown;
      else
        EXPECT_EQ(lines, std::vector<std::string>{"GENERICMODEL::ContainerDerivesFrom " + shown}) << shown;
    }
  }
}

MODEL_TABLE(ModelTypeText, kCases);
