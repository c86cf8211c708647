// The guard over the tables of this folder: every table over the models that
// GoogleTest has registered (each value-parameterised suite) has a row for
// every model of the list, so that a model added to the list cannot pass by
// having none, and a table cannot escape by being left off a list of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model_tables.h"

namespace {

// The model a row's name begins with: the model alone, or the model, an
// underscore and the row's own name; "" for none of the list.
std::string modelOfRow(const std::string& row, const std::vector<std::string>& models) {
  for (const auto& model : models)
    if (row == model || row.rfind(model + "_", 0) == 0) return model;
  return "";
}

}  // namespace

TEST(ModelTables, EveryTableHasARowForEveryModel) {
  const auto models = model_tables::modelList();
  ASSERT_FALSE(models.empty());
  // Suite "EveryModel/Table", test "Case/Row": the rows of each table.
  std::map<std::string, std::vector<std::string>> rows;
  const auto& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const auto& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const auto& test = *suite.GetTestInfo(t);
      if (!test.value_param()) continue;
      const std::string name = test.name();
      rows[suite.name()].push_back(name.substr(name.rfind('/') + 1));
    }
  }
  ASSERT_FALSE(rows.empty()) << "no table over the models is registered";
  for (const auto& [table, names] : rows) {
    for (const auto& row : names)
      EXPECT_NE(modelOfRow(row, models), "") << table << ": the row " << row << " names no model of the list";
    for (const auto& model : models)
      EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                              [&](const std::string& row) { return modelOfRow(row, models) == model; }))
          << table << " has no row for " << model;
  }
}
