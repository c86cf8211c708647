// The guard over the tables of this folder: each has a row for every model
// of the list, so that a model added to the list cannot pass by having none.
#include <gtest/gtest.h>

#include <algorithm>

#include "model_tables.h"

TEST(ModelTables, EveryTableHasARowForEveryModel) {
  const auto models = model_tables::modelList();
  ASSERT_FALSE(models.empty());
  ASSERT_GE(model_tables::tables().size(), 9u) << "the tables registered themselves";
  for (const auto& [table, rows] : model_tables::tables())
    for (const auto& model : models)
      EXPECT_NE(std::find(rows.begin(), rows.end(), model), rows.end()) << table << " has no row for " << model;
}
