// What every model plug-in's defaults do alike with the host: the base class
// gets a − 1 (a wrapping decrement) and b, every value built carries b then a
// as they came, every statement runs whatever the base returned, and the
// base's result is what the call returns.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "defaults_run.h"
#include "model_tables.h"
#include "test_support.h"

using testing_support::dimensionedModel;
using testing_support::foldRepeats;
using testing_support::runDefaults;
using testing_support::statementRuns;
using testing_support::withPrefix;

namespace {

struct DefaultsCase {
  const char* model;
  int rounds;  // calls of the defaults before the one recorded
  // The statements in the order they build values, repeats folded: the
  // statements, then the index sets' second pass where the model places it.
  std::vector<std::pair<int, int>> runs;
  std::size_t values;  // values built by one call; 0 where only "some" is pinned
};

const DefaultsCase kCases[] = {
    {"Quendry", 1, {{1, 292}, {3, 10}}, 0},
    {"Stravane", 0, {{1, 1000}, {3, 145}, {1001, 1993}}, 0},
    {"Morlith", 0, {{1, 1000}, {3, 125}, {1001, 1143}}, 1785},
};

// The arguments of a call and what the base class returns to it.
struct Call {
  int a, b, base;
};
const Call kCalls[] = {{5, 7, -12}, {0, 3, -1}, {1, 0, 0}, {2, 9, 17}, {7, 3, -5}, {0, 5, 0}, {INT_MIN, 2, 42}};

class ModelDefaults : public ::testing::TestWithParam<DefaultsCase> {};

void PrintTo(const DefaultsCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(ModelDefaults, ValuesCarryBThenAAndTheBaseGetsAMinusOneAndGivesTheResult) {
  const auto& row = GetParam();
  for (const auto& c : kCalls) {
    // a − 1 wraps in 32 bits; the values carry a's bits as they came.
    const auto decremented = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.a) - 1u);
    const std::string baseCall = "ModelType::ExecuteAssignments " + std::to_string(decremented) + " " +
                                 std::to_string(c.b) + " -> " + std::to_string(c.base);
    SCOPED_TRACE(baseCall);
    auto model = dimensionedModel(row.model, row.rounds);
    model->HostState().baseExecuteAssignments = c.base;  // whatever it is, every statement is made
    const auto run = runDefaults(*model, c.a, c.b);
    EXPECT_EQ(run.result, c.base);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front(), baseCall);
    const std::string words =
        " b=" + std::to_string(c.b) + " a=" + std::to_string(static_cast<std::uint32_t>(c.a)) + " stmt=";
    const auto values = withPrefix(run.lines, "Value ");
    EXPECT_FALSE(values.empty());
    if (row.values != 0) {
      EXPECT_EQ(values.size(), row.values);
    }
    for (const auto& line : values) ASSERT_NE(line.find(words), std::string::npos) << line;
    EXPECT_EQ(foldRepeats(run.statements), statementRuns(row.runs));
  }
}

MODEL_TABLE(ModelDefaults, kCases);
