// What the tables over the model plug-ins share: a row's test name, the
// model list (which the guard, tables_guard_test.cpp, holds every table of
// this folder to), and a model object's own fields read through its class
// (the classes of the model list, model_classes.h).
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "model_classes.h"

namespace model_tables {

// A table's rows are named by their model.
template <class Row>
std::string modelOf(const ::testing::TestParamInfo<Row>& info) {
  return info.param.model;
}

// The names of the models of the list.
inline std::vector<std::string> modelList() {
  std::vector<std::string> names;
#define MODEL_TABLES_NAME(Class, name, type) names.emplace_back(name);
  MODEL_CLASSES(MODEL_TABLES_NAME)
#undef MODEL_TABLES_NAME
  return names;
}

// The fields the equation walks and the registration keep in every model
// class, as references into the object, and the size of its class.
struct ModelFields {
  unsigned long long blockSize;
  int& groupBase;
  long long& localEqnCount;
  long long& localNzCount;
  QX_Container*& parentOverride;
};

// The fields of an object of the named model's plug-in.
inline ModelFields fieldsOf(QX_ModelType& object, const std::string& model) {
#define MODEL_ROWS_FIELDS(Class, name, type)                                                           \
  if (model == name) {                                                                                 \
    auto& m = static_cast<Class&>(object);                                                             \
    return {sizeof(Class), m.groupBase, m.localEqnCount, m.localNzCount, m.parentOverride};            \
  }
  MODEL_CLASSES(MODEL_ROWS_FIELDS)
#undef MODEL_ROWS_FIELDS
  throw std::invalid_argument("no model class " + model);
}

}  // namespace model_tables

// A table over the models: the parameterised test `Suite` over `rows` (an
// array of rows, each with its `model`), one test a row, named by its model.
#define MODEL_TABLE(Suite, rows)                                                \
  INSTANTIATE_TEST_SUITE_P(EveryModel, Suite, ::testing::ValuesIn(rows),        \
                           ::model_tables::modelOf<std::decay_t<decltype(*std::begin(rows))>>)
