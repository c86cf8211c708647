// What the tables over the model plug-ins share: a row's test name, and a
// model object's own fields read through its class (the classes of the model
// list, model_classes.h).
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model_classes.h"

namespace model_tables {

// A table's rows are named by their model.
template <class Row>
std::string modelOf(const ::testing::TestParamInfo<Row>& info) {
  return info.param.model;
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
