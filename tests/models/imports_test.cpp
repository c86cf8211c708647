// What each model plug-in imports of the runtime libraries: every host
// operation that its model calls is a function of theirs, bound by name when
// the plug-in is loaded (tests/models/host_imports.txt lists them), and
// nothing of the runtime's internals (its own namespace) is bound at all.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "elf_symbols.h"
#include "model_tables.h"
#include "test_support.h"

namespace {

struct ImportRow {
  std::string model;
};

std::ostream& operator<<(std::ostream& out, const ImportRow& row) { return out << row.model; }

// The symbols that host_imports.txt lists for `model`.
std::set<std::string> listedFor(const std::string& model) {
  std::ifstream in(HOST_IMPORTS_FILE);
  if (!in) throw std::runtime_error("cannot read " + std::string(HOST_IMPORTS_FILE));
  std::set<std::string> listed;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string symbol, name;
    words >> symbol;
    while (words >> name)
      if (name == model) listed.insert(symbol);
  }
  return listed;
}

class PluginImports : public ::testing::TestWithParam<ImportRow> {};

TEST_P(PluginImports, EveryHostOperationByNameAndNothingOfTheRuntimesOwn) {
  const std::string& model = GetParam().model;
  const std::set<std::string> imported = testing_support::importedSymbols(testing_support::pluginPath(model));
  const std::set<std::string> listed = listedFor(model);
  EXPECT_GE(listed.size(), 7u) << "the list names the plug-in";
  for (const auto& symbol : listed) EXPECT_TRUE(imported.count(symbol)) << model << " does not import " << symbol;
  for (const auto& symbol : imported) {
    const bool internal = symbol.rfind("_ZN6zelvox", 0) == 0 || symbol.rfind("_ZNK6zelvox", 0) == 0 ||
                          symbol.rfind("_ZZN6zelvox", 0) == 0 || symbol.find("Trace") != std::string::npos;
    EXPECT_FALSE(internal) << model << " imports the runtime's own " << symbol;
  }
}

const ImportRow kRows[] = {{"Quendry"}, {"Stravane"}, {"Morlith"}};
MODEL_TABLE(PluginImports, kRows);

}  // namespace
