// The values of Morlith's "init" script solve the model: a host that starts
// from them begins converged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "session.h"

namespace {

struct Started {
  std::ostringstream messages;
  host::Session session{"Morlith", messages};
  Started() {
    session.applyDefaults();
    session.runScript("init");
    std::string why;
    if (!session.setUpEquations(why)) throw std::runtime_error(why);
  }
  double value(const std::string& name) {
    auto* variable = dynamic_cast<QX_REALVARIABLE*>(session.find(name));
    if (!variable) throw std::runtime_error("no variable " + name);
    return variable->fv();
  }
};

Started& started() {
  static Started instance;
  return instance;
}

}  // namespace

TEST(MorlithInitSolution, EveryRowVanishesAtTheScriptsValues) {
  auto& s = started();
  bool computed = false;
  const auto residuals = s.session.compiledResiduals(computed);
  ASSERT_TRUE(computed);
  ASSERT_EQ(residuals.size(), 11616u);
  const auto evaluation = s.session.recorded().residuals();
  int outside = 0;
  for (std::size_t row = 0; row < residuals.size(); ++row) {
    const auto* record = evaluation.active[row];
    ASSERT_NE(record, nullptr) << row;
    // Within 1e-9 of zero, relative to the row's largest term where that is large.
    const double magnitude = host::RecordedEquations::magnitude(record->tokens);
    const double allowed = 1e-9 * std::max(1.0, magnitude);
    if (!(std::fabs(residuals[row]) <= allowed) && outside++ < 10)
      ADD_FAILURE() << "row " << row << " " << record->name << ": " << residuals[row] << " (magnitude " << magnitude
                    << ")";
  }
  EXPECT_EQ(outside, 0);
}

TEST(MorlithInitSolution, TheScriptNamesTheElementsTheEquationsName) {
  auto& s = started();
  std::set<std::string> named;
  for (const auto& record : s.session.model().HostState().expressions)
    if (!record.condition)
      for (const auto& token : record.tokens)
        if (token.kind == zelvox::TreeToken::Variable) named.insert(zelvox::displayName(*token.variable));
  EXPECT_EQ(named.size(), 12284u);
  // The script's elements, by their registered names.
  std::set<std::string> listed;
  std::string text;
  for (const char16_t* c = s.session.model().ScriptText(u"init", 0); *c; ++c) text += static_cast<char>(*c);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto value = line.find(".value = ");
    if (value == std::string::npos) continue;
    std::string name = line.substr(3, value - 3);
    if (name == "ComponentList" || name == "UserNotes") continue;
    auto* element = s.session.find(name, true);
    ASSERT_NE(element, nullptr) << line;
    listed.insert(zelvox::displayName(*element));
  }
  EXPECT_EQ(listed, named);
}

// Figures of the solved case that depend on the inputs only (the boiling
// temperatures through the reference paraffin's Newton steps): ours agree.
TEST(MorlithInitSolution, TheReferenceParaffinAsTheInputsGiveIt) {
  auto& s = started();
  struct Figure {
    const char* name;
    double value;
  };
  const Figure figures[] = {
      {"MW_TWU_TBR2(1)", 563.67},
      {"MW_TWU_MW0(1)", 4.318377859394473},
      {"MW_TWU_FUN(1,1)", 5.513674232906965},
      {"MW_TWU_FUN(1,2)", 0.02016675428535564},
      {"MW_TWU_FUN(1,3)", -2.165797468478559e-06},
      {"MW_TWU_MW(1,3)", 4.301184761457557},
      {"MW_TWU_MW(1,20)", 4.301184761457557},
      {"MW_TWU_DFUN(1,3)", 0.0},
      {"MW_TWU_DFUN(1,20)", 0.0},
      {"MW_TWU_TBR2(53)", 2051.67},
      {"MW_TWU_MW0(53)", 4.698970004},
      {"MW_TWU_TBTC(53)", 1.007778146919169},
      {"MW_TWU_ALPHA(53)", 0.0001},
      {"MW_TWU_FUN(53,1)", -1349.319946938347},
      {"MW_TWU_FUN(53,2)", 199.8498055568434},
      {"MW_TWU_FUN(53,3)", 10.13104898806478},
      {"MW_TWU_FUN(53,4)", 0.02794425080492147},
      {"MW_TWU_FUN(53,5)", -1.547989540995332e-06},
      {"MW_TWU_MW(53,5)", 7.842160790915418},
      {"MW_TWU_MW(53,20)", 7.842160790915418},
  };
  for (const auto& figure : figures) {
    const double ours = s.value(figure.name);
    // A small figure (a step's mismatch near its tolerance) to a few units of
    // its last digits; the others to 1e-13.
    const double allowed = std::fabs(figure.value) < 1e-3 ? 1e-16 : 1e-13 * std::fabs(figure.value);
    EXPECT_LE(std::fabs(ours - figure.value), allowed) << figure.name << " " << ours;
  }
}
