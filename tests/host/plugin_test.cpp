// Creating a model object through a plug-in's Factory, as the host does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "session.h"
#include "zelvox/alloc.h"

// A Factory that returns no model object because the host allocator could
// not give it a block is reported as out of memory, whichever block failed.
TEST(PluginFactory, OutOfMemoryIsReportedAsSuch) {
  const long long live = zelvox::allocAccount().liveBlocks;
  int refused = 0;
  for (long long n = 0;; ++n) {
    zelvox::failAllocationAfter(n);
    std::ostringstream messages;
    try {
      host::Session session(QUENDRY_PATH, messages);
      zelvox::failAllocationAfter(-1);
      EXPECT_GT(n, 0) << "the model object takes at least one block";
      break;
    } catch (const host::PluginError& error) {
      zelvox::failAllocationAfter(-1);
      ++refused;
      EXPECT_EQ(std::string(error.what()), "the plug-in's Factory ran out of memory (the host allocator could not give a "
                                           "block): " QUENDRY_PATH)
          << "allocation " << n;
    }
    ASSERT_LT(n, 100000) << "the model object was never created";
  }
  EXPECT_GT(refused, 0);
  EXPECT_EQ(zelvox::allocAccount().liveBlocks, live) << "every block of the model objects went again";
}
