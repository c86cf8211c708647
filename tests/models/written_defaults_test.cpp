// Every default of every model against its table written out independently
// of the model's own tables (<model>_written_defaults.cpp, the form of
// written_defaults.h), as one table over the model plug-ins: every registered
// property, every element and every range as the host holds them once it has
// applied the defaults, and the host calls of the last round.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <sstream>

#include "model_tables.h"
#include "morlith_written_defaults.h"
#include "quendry_written_defaults.h"
#include "session.h"
#include "stravane_written_defaults.h"
#include "test_support.h"
#include "written_defaults.h"

namespace {

struct WrittenDefaultsCase {
  const char* model;
  // Rounds of the defaults the host makes: Quendry's second index-set pass
  // gives WTOFF and T_WTOFF the range 1 to ND, so it applies them once more.
  int rounds;
  const written_defaults::Property* table;
  const std::size_t* count;
};

const WrittenDefaultsCase kCases[] = {
    {"Quendry", 2, quendry_expected::kDefaults, &quendry_expected::kDefaultCount},
    {"Stravane", 1, stravane_expected::kDefaults, &stravane_expected::kDefaultCount},
    {"Morlith", 1, morlith_expected::kDefaults, &morlith_expected::kDefaultCount},
};

class WrittenDefaults : public ::testing::TestWithParam<WrittenDefaultsCase> {};

void PrintTo(const WrittenDefaultsCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(WrittenDefaults, EveryPropertyAndElementAsWrittenOut) {
  const auto& row = GetParam();
  std::ostringstream messages;
  host::Session session(row.model, messages);
  testing_support::Trace trace;
  EXPECT_EQ(session.applyDefaults(), row.rounds);
  written_defaults::expectDefaults(session, trace.take(), row.table, *row.count);
  EXPECT_EQ(messages.str(), "");
}

MODEL_TABLE(WrittenDefaults, kCases);
