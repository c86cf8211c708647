// Running a model's defaults (ExecuteAssignments) with the host-call record and
// the statement log on, and reading what the run did.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plugin.h"
#include "test_support.h"
#include "zelvox/inspect.h"
#include "zelvox/zelvox.h"

namespace testing_support {

// A model object of the plug-in with its arrays dimensioned, after `rounds`
// calls of ExecuteAssignments(1, 0).
inline host::ModelPtr dimensionedModel(const std::string& model, int rounds = 0) {
  auto object = loadedPlugin(model).create();
  object->SetDims();
  for (int i = 0; i < rounds; ++i) object->ExecuteAssignments(1, 0);
  return object;
}

// One call of the defaults as the host saw it.
struct DefaultsRun {
  std::vector<std::string> lines;  // the host-call record
  std::vector<int> statements;     // statement numbers of the values built, in order
  int result = 0;
};

inline DefaultsRun runDefaults(QX_ModelType& model, int a, int b) {
  DefaultsRun run;
  Trace trace;
  zelvox::statementLogEnable(true);
  run.result = model.ExecuteAssignments(a, b);
  zelvox::statementLogEnable(false);
  run.statements = zelvox::statementLogTake();
  run.lines = trace.take();
  return run;
}

// Statement numbers with the repeats of one statement folded into one.
inline std::vector<int> foldRepeats(const std::vector<int>& statements) {
  std::vector<int> runs;
  for (int n : statements)
    if (runs.empty() || runs.back() != n) runs.push_back(n);
  return runs;
}

// The statement numbers of consecutive ranges, first to last of each.
inline std::vector<int> statementRuns(const std::vector<std::pair<int, int>>& ranges) {
  std::vector<int> runs;
  for (auto [first, last] : ranges)
    for (int n = first; n <= last; ++n) runs.push_back(n);
  return runs;
}

// A real variable, or an element of a one-index array of them (index from 1).
inline QX_REALVARIABLE& realOf(QX_Containable& p, int index) {
  if (index == 0) return dynamic_cast<QX_REALVARIABLE&>(p);
  auto* element = static_cast<QX_REALVARIABLE*>(dynamic_cast<QX_BASE_I&>(p).Find(index));
  if (!element) throw std::runtime_error(std::string("no element of ") + p.Name());
  return *element;
}

}  // namespace testing_support
