// What one set-up of every model declares and registers, in totals: its
// groups after the last handed out, its rows and nonzeros, its equation and
// condition trees and their names, and what SetUpEquations and JacPattern
// answer from any base the host hands them. Each model's families, one by one,
// stay with that model's tests.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model_tables.h"
#include "session.h"
#include "trees.h"
#include "zelvox/inspect.h"

namespace {

struct Bases {
  std::optional<int> setUp;  // the base result of SetUpEquations, when the host sets one
  int pattern;               // the base result of JacPattern
};

struct TotalsRow {
  std::string model;
  std::vector<Bases> bases;
  int groups;
  int rows;
  long long nonzeros;  // one per variable occurrence of the equation trees
  int equationTrees;
  int equationNames;
  int conditionTrees;  // each closes two branches, in both operations
  int conditionNames;
  std::string firstEquation, lastEquation;  // on the first and the last row
};

const TotalsRow kRows[] = {
    {"Quendry", {{40, 1000}}, 94, 102, 532, 126, 105, 8 * 2 + 4, 6, "QX_Eqn1", "QX_Eqn105"},
    {"Stravane", {{std::nullopt, 0}, {std::nullopt, -3}}, 403, 6705, 52838, 12388, 632, 3196, 71, "QX_Eqn1",
     "QX_Eqn632"},
    {"Morlith", {{0, 0}, {1000, 1000}, {std::nullopt, -7}}, 195, 11616, 66988, 17359, 365, 3359, 46, "QX_Eqn1",
     "QX_Eqn365"},
};

void PrintTo(const TotalsRow& row, std::ostream* out) { *out << row.model; }

}  // namespace

class SetUpTotals : public ::testing::TestWithParam<TotalsRow> {};

TEST_P(SetUpTotals, OfOneCallAtAnyBase) {
  const TotalsRow& row = GetParam();
  for (const auto& b : row.bases) {
    const std::string at = "at the bases " + (b.setUp ? std::to_string(*b.setUp) : "-") + ", " + std::to_string(b.pattern);
    std::ostringstream messages;
    host::Session session(row.model, messages);
    session.applyDefaults();
    auto& state = session.model().HostState();
    if (b.setUp) state.baseSetUpEquations = *b.setUp;
    state.baseJacPattern = b.pattern;
    const int before = QX_ModelType::m_stLastGroup;
    std::string why;
    ASSERT_TRUE(session.setUpEquations(why)) << why;
    const auto fields = model_tables::fieldsOf(session.model(), row.model);

    // Groups after the last handed out, and the model's counts.
    EXPECT_EQ(fields.groupBase, before) << at;
    EXPECT_EQ(QX_ModelType::m_stLastGroup, before + row.groups) << at;
    EXPECT_EQ(state.groups.size(), static_cast<std::size_t>(row.groups)) << at;
    EXPECT_EQ(state.minGroup, before + 1) << at;
    EXPECT_EQ(state.maxGroup, before + row.groups) << at;
    EXPECT_EQ(fields.localEqnCount, row.rows) << at;
    EXPECT_EQ(fields.localNzCount, row.nonzeros) << at;

    // What the operations answer and hand the host.
    EXPECT_EQ(session.structureResult(), b.setUp.value_or(0) + row.rows) << at;
    EXPECT_EQ(state.localEqnCount, b.setUp.value_or(0) + row.rows) << at << ": the total handed to SetLocalEqnCount";
    EXPECT_EQ(session.patternResult(), b.pattern + row.rows) << at;
    int rows = 0;
    for (const auto& [group, info] : state.groups) rows += static_cast<int>(info.rows.size());
    EXPECT_EQ(rows, row.rows) << at;
    EXPECT_EQ(state.nonzeros.size(), static_cast<std::size_t>(row.nonzeros)) << at;
    EXPECT_EQ(state.patternEntries, row.nonzeros) << at;
    EXPECT_EQ(session.patternAdvance(), row.nonzeros) << at;
    EXPECT_EQ(state.marks.size(), static_cast<std::size_t>(2 * row.conditionTrees)) << at;
    EXPECT_EQ(state.patternMarks.size(), static_cast<std::size_t>(2 * row.conditionTrees)) << at;

    // The trees.
    int equations = 0, conditions = 0;
    long long variables = 0;
    std::set<std::string> equationNames, conditionNames;
    for (const auto& r : state.expressions) {
      if (r.condition) {
        ++conditions;
        conditionNames.insert(r.name);
      } else {
        ++equations;
        equationNames.insert(r.name);
        variables += testing_support::variablesIn(r);
      }
    }
    EXPECT_EQ(equations, row.equationTrees) << at;
    EXPECT_EQ(equationNames.size(), static_cast<std::size_t>(row.equationNames)) << at;
    EXPECT_EQ(conditions, row.conditionTrees) << at;
    EXPECT_EQ(conditionNames.size(), static_cast<std::size_t>(row.conditionNames)) << at;
    EXPECT_EQ(variables, row.nonzeros) << at;
    ASSERT_FALSE(state.expressions.empty()) << at;
    EXPECT_EQ(state.expressions.front().name, row.firstEquation) << at;
    EXPECT_EQ(state.expressions.front().equationIndex, b.pattern) << at;
    EXPECT_EQ(state.expressions.back().name, row.lastEquation) << at;
    EXPECT_EQ(state.expressions.back().equationIndex, b.pattern + row.rows - 1) << at;
  }
}

MODEL_TABLE(SetUpTotals, kRows);
