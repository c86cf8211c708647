// Quendry's defaults beside what every model's defaults do alike (the tables
// in tests/models/defaults_test.cpp, and every property and element against
// the defaults written out in tests/models/written_defaults_test.cpp): the
// elements sized by ND, which a fresh object has none of when their
// statements first run, and HVY_FRAC, which the defaults leave alone, with its
// literal range.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "defaults_run.h"
#include "quendry_fixture.h"
#include "session.h"
#include "test_support.h"

using testing_support::dimensionedModel;

namespace {

QX_REALVARIABLE& element(RealArray1& array, int k) {
  auto* e = static_cast<QX_REALVARIABLE*>(array.Find(k));
  if (!e) throw std::runtime_error("missing element");
  return *e;
}

}  // namespace

TEST(QuendryDefaults, ElementsMissingWhenTheirStatementsRunAreLeftAlone) {
  auto model = dimensionedModel("Quendry", 1);
  auto& q = static_cast<QX_QUENDRY&>(*model);
  // The first round ran the WTOFF statements while the range was still 1 to 0.
  for (int k = 1; k <= 9; ++k) {
    EXPECT_FALSE(element(q.WTOFF, k).IsAssigned()) << k;
    EXPECT_FALSE(element(q.WTOFF, k).Specification().HasSpec()) << k;
  }
  // Arrays with literal ranges had their elements from the start.
  EXPECT_DOUBLE_EQ(element(q.K_FACTOR, 4).fv(), 13.0);
  model->ExecuteAssignments(1, 0);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_TRUE(element(q.WTOFF, k).IsAssigned()) << k;
    EXPECT_EQ(element(q.WTOFF, k).Specification().Spec(), 4) << k;
  }
}

TEST(QuendryDefaults, TheComputedArrayHasItsEightElementsOnly) {
  std::ostringstream messages;
  host::Session session("Quendry", messages);
  session.applyDefaults();
  auto* hvy = dynamic_cast<QX_BASE_I*>(session.find("HVY_FRAC"));
  ASSERT_NE(hvy, nullptr);
  EXPECT_EQ(hvy->ElementCount(), 8);
  EXPECT_EQ(session.find("HVY_FRAC(9)"), nullptr);
}
