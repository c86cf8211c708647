// The host's check of every model at settings that move its rows and
// branches: the compiled residuals and derivatives against the recorded
// trees bit for bit, the declared nonzeros against the trees' variables, and
// the derivatives against central differences, all agree.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "model_tables.h"
#include "session.h"

namespace {

struct CheckRow {
  std::string model;
  std::vector<std::vector<std::string>> points;  // NAME=VALUE settings after the set-up
  std::string structure;  // the line of the nonzeros against the trees' variables, from its counts
};

const CheckRow kRows[] = {
    {"Quendry",
     {{},
      {"SG=0.85", "T50R=1609.67", "SG_CALC=0.85", "CCR_RATIO=1.3", "HVY_RATIO=0.9", "RES_RATIO=1.1"},
      {"T50_K_FACTOR=11.2", "PAR_RATIO=0.7", "S_RATIO=1.4", "NAP_RATIO=2.0", "CCR_RATIO=0.4"},
      {"RES_CUT=1120", "T50_K_FACTOR=12.9", "COMPONENT_CCR(20)=1.7"}},
     "532 declared, 532 in the trees, 532 in the pattern, 0 differ"},
    {"Stravane", {{}}, "52838 declared, 52838 in the trees, 52838 in the pattern, 0 differ"},
    {"Morlith",
     {{},
      // Operating data and the property-curve factors away from their defaults.
      {"X1=1.3", "X2=0.9", "X3=1.1", "X4=0.7", "VBCONV=5.5", "VBFEEDSG=1.01"},
      // Cut points that move the branches of the splits, and a pseudo-component without mass.
      {"NAPHTHA_CUT_PT=338", "LCO_CUT_PT=640", "HCO_CUT_PT=1000", "BASE_DELUMP(5)=0"},
      {"LCO_CUT_PT=662", "DELUMPSG(20)=0.93", "DELUMPMW(20)=310.0"},
      {"NAPHTHA_CUT_PT=300", "HCO_CUT_PT=1010", "MEANMW_CUM(53)=0.004", "N_LUMP_MOLE(4)=0.02"},
      {"BASE_TEMP(30)=700", "G_RUMP_CALC=0.3", "R_INVSG_CUM(53)=0.7", "KINETIC_LUMPS(2)=0.027",
       "C5_FRACTION_OF_NAPHTHA=0.1"}},
     "66988 declared, 66988 in the trees, 66988 in the pattern, 0 differ"},
};

std::string shown(const std::vector<std::string>& settings) {
  std::string text = settings.empty() ? "the defaults" : "";
  for (const auto& s : settings) text += (text.empty() ? "" : " ") + s;
  return text;
}

void PrintTo(const CheckRow& row, std::ostream* out) { *out << row.model; }

}  // namespace

class ModelCheck : public ::testing::TestWithParam<CheckRow> {};

TEST_P(ModelCheck, PassesAtEachPoint) {
  const CheckRow& row = GetParam();
  for (const auto& settings : row.points) {
    std::ostringstream messages;
    host::Session session(row.model, messages);
    session.applyDefaults();
    std::string why;
    ASSERT_TRUE(session.setUpEquations(why)) << why;
    for (const auto& s : settings) session.set(s);
    std::ostringstream report;
    EXPECT_TRUE(host::runCheck(session, report)) << shown(settings) << "\n" << report.str();
    EXPECT_NE(report.str().find("nonzeros, declared against the trees' variables: " + row.structure + "\n"),
              std::string::npos)
        << shown(settings) << "\n" << report.str();
  }
}

MODEL_TABLE(ModelCheck, kRows);
