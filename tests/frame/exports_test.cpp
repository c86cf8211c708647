// A plug-in exports exactly the names of its export list: the frame's global
// allocation functions and everything else stay hidden.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model_plugins.h"
#include "probe.h"

namespace {

// Every model plug-in: Factory and PropertyInfo, and what the frame parts of
// its line of models/models.txt add.
TEST(PluginExportsTest, EveryModelExportsExactlyItsPublicNames) {
  for (const testing_support::ModelPlugin& plugin : testing_support::kModelPlugins) {
    std::set<std::string> expected = {"Factory", "PropertyInfo"};
    if (plugin.initialisation) expected.insert({"TarviInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler"});
    if (plugin.exportedData) expected.insert({"_Compatibility", "_JacData"});
    EXPECT_EQ(frametest::dynamicExports(plugin.path), expected) << plugin.name;
  }
}

// The three models of this system, whatever their lines of the model list
// say: Quendry and Morlith carry the initialisation exports, every one the
// exported data.
TEST(PluginExportsTest, QuendryStravaneAndMorlithCarryTheirExports) {
  struct Expected {
    const char* name;
    bool initialisation;
  };
  for (const Expected& e : {Expected{"Quendry", true}, Expected{"Stravane", false}, Expected{"Morlith", true}}) {
    const testing_support::ModelPlugin* found = nullptr;
    for (const testing_support::ModelPlugin& plugin : testing_support::kModelPlugins)
      if (std::string(plugin.name) == e.name) found = &plugin;
    ASSERT_NE(found, nullptr) << e.name;
    EXPECT_EQ(found->initialisation, e.initialisation) << e.name;
    EXPECT_TRUE(found->exportedData) << e.name;
  }
}

TEST(PluginExportsTest, TheProbePluginExportsTheFrameEntriesAndItsHooksOnly) {
  const std::set<std::string> expected = {
      "TarviInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler",
      "frameProbeNewObject", "frameProbeDeleteObject", "frameProbeNewArray", "frameProbeDeleteArray",
      "frameProbeAllocate", "frameProbeRelease", "frameProbeSuPrint"};
  EXPECT_EQ(frametest::dynamicExports(FRAME_PROBE_PATH), expected);
}

TEST(PluginExportsTest, TheReaderSeesTheRuntimeLibrariesOwnExports) {
  // The same reader on the runtime library, which exports its allocator and
  // imports the C library's: defined names only, so that the answers above
  // cannot come from a blind or an indiscriminate reader.
  const std::set<std::string> names = frametest::dynamicExports(ZELVOX_LIBRARY_PATH);
  EXPECT_EQ(names.count("_Z10MyAllocatey"), 1u);
  EXPECT_EQ(names.count("_Z6MyFreePv"), 1u);
  EXPECT_EQ(names.count("malloc"), 0u);
}

}  // namespace
