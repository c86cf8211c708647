// A plug-in exports exactly the names of its export list: the frame's global
// allocation functions and everything else stay hidden. The model plug-ins'
// exports are tested with the models (tests/models/object_test.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "elf_symbols.h"
#include "probe.h"

namespace {

TEST(PluginExportsTest, TheProbePluginExportsTheFrameEntriesAndItsHooksOnly) {
  const std::set<std::string> expected = {
      "TarviInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler",
      "frameProbeNewObject", "frameProbeDeleteObject", "frameProbeNewArray", "frameProbeDeleteArray",
      "frameProbeAllocate", "frameProbeRelease", "frameProbeSuPrint"};
  EXPECT_EQ(testing_support::exportedSymbols(FRAME_PROBE_PATH), expected);
}

TEST(PluginExportsTest, TheReaderSeesTheRuntimeLibrariesOwnExports) {
  // The same reader on the runtime library, which exports its allocator and
  // imports the C library's: defined names only, so that the answer above
  // cannot come from a blind or an indiscriminate reader.
  const std::set<std::string> names = testing_support::exportedSymbols(ZELVOX_LIBRARY_PATH);
  EXPECT_EQ(names.count("_Z10MyAllocatey"), 1u);
  EXPECT_EQ(names.count("_Z6MyFreePv"), 1u);
  EXPECT_EQ(names.count("malloc"), 0u);
}

}  // namespace
