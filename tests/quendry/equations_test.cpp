// Quendry's equations as the host receives them: names, groups, trees and
// conditions, and the structure behind them. A negative base result and the
// group walk, as every model has them: tests/models.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "quendry_fixture.h"
#include "session.h"
#include "test_support.h"
#include "trees.h"

using quendry_test::Quendry;
using testing_support::Trace;

namespace {


// Sums and products of three or more terms nest in pairs to the right.
std::string chain(const std::string& op, const std::vector<std::string>& terms) {
  // Trees are prefix strings, each operator token before its two operands; with two terms the
  // result is just "op a b", for example chain("#21", {"FP_HN_LMP", "HVY_RATIO"}) gives "#21
  // FP_HN_LMP HVY_RATIO".
  if (terms.size() == 2) return op + " " + terms[0] + " " + terms[1];
  // Three terms pair the first two, so chain("#19", {a, b, c}) gives "#19 #19 a b c".
  if (terms.size() == 3) return op + " " + op + " " + terms[0] + " " + terms[1] + " " + terms[2];
  // Longer lists take the first two terms as a pair and recurse on the rest, so {a, b, c, d} gives
  // "#19 #19 a b #19 c d".
  std::vector<std::string> rest(terms.begin() + 2, terms.end());
  return op + " " + op + " " + terms[0] + " " + terms[1] + " " + chain(op, rest);
}

// The output variable of one lump's equation, for example "HP" gives "ADJ_HP_LMP_CALC".
std::string calc(const std::string& lump) { return "ADJ_" + lump + "_LMP_CALC"; }

// The tree for one interval j of the K_FACTOR table, which holds the content against the weights
// at the interval's two ends.
std::string interpolation(const std::string& content, const std::string& weight, int j) {
  // For weight "PAR_WT" and j = 2 these are PAR_WT(2) and PAR_WT(3); w0 and k0 each appear twice
  // in the tree, which is why such a row counts eight nonzeros.
  const std::string w0 = weight + "(" + std::to_string(j) + ")", w1 = weight + "(" + std::to_string(j + 1) + ")";
  const std::string k0 = "K_FACTOR(" + std::to_string(j) + ")", k1 = "K_FACTOR(" + std::to_string(j + 1) + ")";
  return "#20 " + content + " #19 " + w0 + " #22 #21 #20 " + w1 + " " + w0 + " #20 T50_K_FACTOR " + k0 + " #20 " +
         k1 + " " + k0;
}

// Every registration, written out from the model's relations, group by
// group: its name, place (groups and rows counted from the model's first) and
// tree.
std::vector<testing_support::WrittenRegistration> expectedRegistrations() {
  // Order matters: the test compares this list with the recorded expressions index by index.
  std::vector<testing_support::WrittenRegistration> lines;
  // Equations carry group and row, with rows counted from 0, so QX_Eqn1 is "g1 e0".
  auto eqLine = [&](int k, int g, int e, const std::string& tree) {
    lines.push_back({"QX_Eqn" + std::to_string(k), "g" + std::to_string(g) + " e" + std::to_string(e), tree});
  };
  // Conditions carry d, f and e; the chain's conditions give f and e as the first and last row
  // they span.
  auto ifLine = [&](int n, int d, int f, int e, const std::string& tree) {
    lines.push_back({"QX_If" + std::to_string(n),
                     "d" + std::to_string(d) + " f" + std::to_string(f) + " e" + std::to_string(e), tree});
  };
  // Groups 1 to 7 each hold one equation in rows 0 to 6.
  eqLine(1, 1, 0, "#20 API #19 -131.5 #22 141.5 SG");
  eqLine(2, 2, 1, "#19 SG_CALC #20 SG_BIAS SG");
  eqLine(3, 3, 2, "#19 CCR_CALC #20 CCR_BIAS CCR_MEAS");
  eqLine(4, 4, 3, "#19 S_CALC #20 S_BIAS S_CONTENT");
  eqLine(5, 5, 4, "#20 PARAFFIN_S_CONTENT #21 S_CALC NON_RING_S_FRAC");
  eqLine(6, 6, 5, "#20 T50R #19 459.67 T_WTOFF(5)");
  eqLine(7, 7, 6, "#20 T50_K_FACTOR #22 #24 T50R 0.3333333333333333 SG_CALC");
  // Eight passes, i = 2 to 9, all in group 8, with pass i on row i + 5 (rows 7 to 14). a and b are
  // the subscripts of the interval's two ends, so pass 2 links HVY_FRAC(1) to WTOFF(1) and
  // WTOFF(2).
  for (int i = 2; i <= 9; ++i) {
    const std::string a = "(" + std::to_string(i - 1) + ")", b = "(" + std::to_string(i) + ")";
    const int e = i + 5;
    eqLine(8, 8, e, "#19 HVY_FRAC" + a + " #20 WTOFF" + a + " WTOFF" + b);
    // Each pass records the same five names in this order, so QX_Eqn8, QX_Eqn9, QX_Eqn10, QX_If1
    // and QX_If2 each appear eight times.
    ifLine(2, 2, e, e, "#10 T_WTOFF" + b + " RES_CUT");
    eqLine(9, 8, e, "#20 HVY_FRAC" + a + " #22 #21 #20 WTOFF" + b + " WTOFF" + a + " #20 RES_CUT T_WTOFF" + a +
                        " #20 T_WTOFF" + b + " T_WTOFF" + a);
    ifLine(1, 1, e, e, "#10 T_WTOFF" + a + " RES_CUT");
    eqLine(10, 8, e, "#1 HVY_FRAC" + a);
  }
  // Group 9 sums the eight HVY_FRAC elements the loop produced.
  eqLine(11, 9, 15, "#20 HVY_CUT_WTOFF " + chain("#19", {"HVY_FRAC(1)", "HVY_FRAC(2)", "HVY_FRAC(3)", "HVY_FRAC(4)",
                                                          "HVY_FRAC(5)", "HVY_FRAC(6)", "HVY_FRAC(7)", "HVY_FRAC(8)"}));
  eqLine(12, 10, 16, "#19 RES_CUT_WTOFF #19 -100.0 HVY_CUT_WTOFF");
  // Group 11 spans rows 17 and 18; each branch is one pair of equations followed by its condition.
  eqLine(13, 11, 17, "#19 -100.0 PAR_CONTENT");
  eqLine(14, 11, 18, "#1 ARO_CONTENT");
  // The condition on the last table entry, K_FACTOR(4), comes first, and the only one written with
  // #9.
  ifLine(3, 1, 17, 18, "#9 T50_K_FACTOR K_FACTOR(4)");
  eqLine(15, 11, 17, "#1 PAR_CONTENT");
  eqLine(16, 11, 18, "#19 -100.0 ARO_CONTENT");
  ifLine(4, 2, 17, 18, "#10 T50_K_FACTOR K_FACTOR(1)");
  // Intervals 1 to 3 between neighbouring K_FACTOR entries, one per remaining branch.
  eqLine(17, 11, 17, interpolation("PAR_CONTENT", "PAR_WT", 1));
  eqLine(18, 11, 18, interpolation("ARO_CONTENT", "ARO_WT", 1));
  ifLine(5, 3, 17, 18, "#10 T50_K_FACTOR K_FACTOR(2)");
  eqLine(19, 11, 17, interpolation("PAR_CONTENT", "PAR_WT", 2));
  eqLine(20, 11, 18, interpolation("ARO_CONTENT", "ARO_WT", 2));
  ifLine(6, 4, 17, 18, "#10 T50_K_FACTOR K_FACTOR(3)");
  eqLine(21, 11, 17, interpolation("PAR_CONTENT", "PAR_WT", 3));
  eqLine(22, 11, 18, interpolation("ARO_CONTENT", "ARO_WT", 3));
  // The last hand-placed equation: QX_Eqn23 in group 12, row 19.
  eqLine(23, 12, 19, "#19 #19 ARO_CONTENT NAP_CONTENT #19 -100.0 PAR_CONTENT");
  // From here on equation k has group k - 11 and row k - 4.
  int k = 24;
  // Each call takes the next equation number, so the order of the calls below fixes every number;
  // the first light lump, C, becomes QX_Eqn24.
  auto next = [&](const std::string& tree) {
    eqLine(k, k - 11, k - 4, tree);
    ++k;
  };
  // Ten light lumps, QX_Eqn24 to QX_Eqn33, each a single product.
  const std::vector<std::string> light = {"C", "G", "GS", "LP", "LPS", "LN", "LAA1", "LAA2", "LASA1", "LDA1"};
  for (const auto& l : light) next("#20 " + calc(l) + " FP_" + l + "_LMP");
  // own holds the lump's further factors; a lump with none, such as HAA1, gets the two-term form
  // of chain.
  struct Lump {
    std::string code;
    std::vector<std::string> own;  // factors after FP and R
  };
  // A power term with base CCR_RATIO and exponent COMPONENT_CCR(n).
  auto pw = [](int n) { return "#24 CCR_RATIO COMPONENT_CCR(" + std::to_string(n) + ")"; };
  // Eleven heavy lumps become QX_Eqn34 to QX_Eqn44; QX_Eqn38 is HAA2, whose fourth and fifth
  // factors are CCR_RATIO and pw(16).
  const std::vector<Lump> heavy = {{"HP", {"PAR_RATIO"}},       {"HPS", {"PAR_RATIO", "S_RATIO"}},
                                   {"HN", {"NAP_RATIO"}},       {"HAA1", {}},
                                   {"HAA2", {pw(16)}},          {"HAA3", {pw(17)}},
                                   {"HASA1", {"S_RATIO"}},      {"HASA2", {pw(19), "S_RATIO"}},
                                   {"HASA3", {pw(20), "S_RATIO"}}, {"HDA2", {pw(21)}},
                                   {"HDA3", {pw(22)}}};
  // Thirteen residue lumps become QX_Eqn45 to QX_Eqn57.
  const std::vector<Lump> resid = {{"RP", {"PAR_RATIO"}},       {"RPS", {"PAR_RATIO", "S_RATIO"}},
                                   {"RN", {"NAP_RATIO"}},       {"RAA1", {}},
                                   {"RAA2", {pw(27)}},          {"RAA3", {pw(28)}},
                                   {"RAA4", {pw(29)}},          {"RASA1", {"S_RATIO"}},
                                   {"RASA2", {pw(31), "S_RATIO"}}, {"RASA3", {pw(32), "S_RATIO"}},
                                   {"RASA4", {pw(33), "S_RATIO"}}, {"RDA3", {pw(34)}},
                                   {"RDA4", {pw(35)}}};
  // The families are told apart by address, so heavy lumps take HVY_RATIO and residue lumps
  // RES_RATIO.
  for (const auto* family : {&heavy, &resid})
    for (const auto& lump : *family) {
      // For HPS the factors are FP_HPS_LMP, HVY_RATIO, PAR_RATIO and S_RATIO, giving "#21 #21
      // FP_HPS_LMP HVY_RATIO #21 PAR_RATIO S_RATIO".
      std::vector<std::string> factors = {"FP_" + lump.code + "_LMP", family == &heavy ? "HVY_RATIO" : "RES_RATIO"};
      factors.insert(factors.end(), lump.own.begin(), lump.own.end());
      next("#20 " + calc(lump.code) + " " + chain("#21", factors));
    }
  // All 34 lumps in light, heavy, residue order give the bias equations QX_Eqn58 to QX_Eqn91.
  std::vector<std::string> all(light);
  for (const auto* family : {&heavy, &resid})
    for (const auto& lump : *family) all.push_back(lump.code);
  for (const auto& l : all) next("#19 ADJ_" + l + "_LMP #20 ADJ_" + l + "_LMP_BIAS " + calc(l));
  // Each pair gives one product of a lump's output with its component entry, for example {"HPS",
  // 13} gives "#21 ADJ_HPS_LMP_CALC COMPONENT_SULFUR(13)".
  auto weighted = [](const std::string& component, std::vector<std::pair<std::string, int>> terms) {
    std::vector<std::string> out;
    for (const auto& [lump, n] : terms)
      out.push_back("#21 " + calc(lump) + " " + component + "(" + std::to_string(n) + ")");
    return out;
  };
  auto calcs = [](std::vector<std::string> lumps) {
    for (auto& l : lumps) l = calc(l);
    return lumps;
  };
  // From here each content sum is followed by its bias equation, QX_Eqn92 to QX_Eqn105.
  next("#20 PS_CONTENT_CALC " + chain("#19", weighted("COMPONENT_SULFUR", {{"HPS", 13}, {"HASA1", 18}, {"HASA2", 19},
                                                                              {"HASA3", 20}, {"RPS", 24}, {"RASA1", 30},
                                                                              {"RASA2", 31}, {"RASA3", 32}, {"RASA4", 33}})));
  next("#19 PS_CONTENT_BIAS #20 PS_CONTENT_CALC PARAFFIN_S_CONTENT");
  next("#20 CCR_CONTENT_CALC " +
       chain("#19", weighted("COMPONENT_CCR", {{"HAA2", 16}, {"HAA3", 17}, {"HASA2", 19}, {"HASA3", 20}, {"HDA2", 21},
                                               {"HDA3", 22}, {"RAA2", 27}, {"RAA3", 28}, {"RAA4", 29}, {"RASA2", 31},
                                               {"RASA3", 32}, {"RASA4", 33}, {"RDA3", 34}, {"RDA4", 35}})));
  next("#19 CCR_CONTENT_BIAS #20 CCR_CONTENT_CALC CCR_CALC");
  next("#20 PAR_CONTENT_CALC " + chain("#19", calcs({"HP", "HPS", "RP", "RPS"})));
  next("#19 PAR_CONTENT_BIAS #20 PAR_CONTENT_CALC PAR_CONTENT");
  // With only two terms the sum is written out, just as chain would give it.
  next("#20 NAP_CONTENT_CALC #19 ADJ_HN_LMP_CALC ADJ_RN_LMP_CALC");
  next("#19 NAP_CONTENT_BIAS #20 NAP_CONTENT_CALC NAP_CONTENT");
  next("#20 ARO_CONTENT_CALC " + chain("#19", calcs({"HAA1", "HAA2", "HAA3", "HASA1", "HASA2", "HASA3", "HDA2", "HDA3",
                                                      "RAA1", "RAA2", "RAA3", "RAA4", "RASA1", "RASA2", "RASA3", "RASA4",
                                                      "RDA3", "RDA4"})));
  next("#19 ARO_CONTENT_BIAS #20 ARO_CONTENT_CALC ARO_CONTENT");
  next("#20 HEAVY_CONTENT_CALC " + chain("#19", calcs({"HP", "HPS", "HN", "HAA1", "HAA2", "HAA3", "HASA1", "HASA2",
                                                        "HASA3", "HDA2", "HDA3"})));
  next("#19 HEAVY_CONTENT_BIAS #20 HEAVY_CONTENT_CALC HVY_CUT_WTOFF");
  next("#20 RESID_CONTENT_CALC " + chain("#19", calcs({"RP", "RPS", "RN", "RAA1", "RAA2", "RAA3", "RAA4", "RASA1",
                                                        "RASA2", "RASA3", "RASA4", "RDA3", "RDA4"})));
  next("#19 RESID_CONTENT_BIAS #20 RESID_CONTENT_CALC RES_CUT_WTOFF");
  // That makes 105 equations and 6 conditions; the last equation, QX_Eqn105, falls in group 94,
  // row 101.
  return lines;
}

}  // namespace

// The sizes are asserted before the loop, so it never indexes past either list. registrationText
// renders each record relative to the session's group and counter bases so that it compares with
// the written lines.
TEST(QuendryEquations, EveryRegistrationMatchesTheModelsDefinition) {
  Quendry q;
  const auto& records = q.model().HostState().expressions;
  const auto expected = expectedRegistrations();
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(testing_support::registrationText(records[k], q.session.groupBase(), q.session.counterBase()),
              testing_support::registrationText(expected[k]))
        << "registration " << k;
}

// The totals of one set-up, as every model has them: tests/models. Here the
// groups of the loop and of the else-if chain, and the variables of the
// conditions, which take no pattern entries.
TEST(QuendryEquations, CountsOfTheLoopTheChainAndTheConditions) {
  // The static group counter is read before set-up, so before + 8 names this object's eighth
  // group.
  Quendry q(false);
  const int before = QX_ModelType::m_stLastGroup;
  std::string why;
  ASSERT_TRUE(q.session.setUpEquations(why)) << why;
  const auto& state = q.model().HostState();
  // The loop has 8 passes of two conditions on two variables each, which is 32, and the chain has
  // four conditions on two, which is 8; together they make 40.
  int variablesInConditions = 0;
  for (const auto& record : state.expressions)
    if (record.condition) variablesInConditions += testing_support::variablesIn(record);
  EXPECT_EQ(variablesInConditions, 40) << "conditions name variables but take no pattern entries";
  // In group 8 each pass has 3 + 7 + 1 = 11 nonzeros, 88 in all. In group 11 the first two
  // branches give 1 each per row (4) and the three interpolating branches give 8 per row (48),
  // making 52.
  EXPECT_EQ(state.groups.at(before + 8).rows.size(), 8u);
  EXPECT_EQ(state.groups.at(before + 11).rows.size(), 2u);
  EXPECT_EQ(state.groups.at(before + 11).nonzeros, 52);
  EXPECT_EQ(state.groups.at(before + 8).nonzeros, 88);
}

// Each object takes 94 groups, so the second starts 94 above the first, and its first record lies
// in group base + 95 of the first.
TEST(QuendryEquations, SecondObjectNumbersItsGroupsAboveTheFirst) {
  Quendry first;
  Quendry second;
  EXPECT_EQ(second.model().groupBase, first.model().groupBase + 94);
  const auto& records = second.model().HostState().expressions;
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().group, first.model().groupBase + 95);
  // Setting the first up again takes groups above both.
  first.setUpEquations();
  EXPECT_EQ(first.model().groupBase, second.model().groupBase + 94);
}

TEST(QuendryEquations, StructureOfTheLoopBodyAndTheElseIfChain) {
  Quendry q(false);
  Trace trace;
  q.host().SetUpEquations();
  const int g = q.model().groupBase;
  // Each AddNonZero adds a "+" to the group entry before it, so "G8+++" is one group-8 row with
  // three nonzeros.
  std::vector<std::string> calls;  // SetGroupLimits as "G<n>", AddNonZero counted, AddConditional as "A"
  for (const auto& line : trace.take()) {
    // 15 is the length of "SetGroupLimits "; subtracting g turns the absolute group into the
    // object's own.
    if (line.rfind("SetGroupLimits ", 0) == 0) calls.push_back("G" + std::to_string(std::stoi(line.substr(15)) - g));
    else if (line.rfind("AddNonZero ", 0) == 0) calls.back() += "+";
    else if (line == "AddConditional") calls.push_back("A");
  }
  // Group 8, first pass: QX_Eqn8 (3 nonzeros), A, QX_Eqn9 (7), A, A, QX_Eqn10 (1), A.
  const std::vector<std::string> pass = {"G8+++", "A", "G8+++++++", "A", "A", "G8+", "A"};
  // The first "G8+++" is QX_Eqn8 of pass 2; the eight passes must follow it without gaps, seven
  // calls each.
  auto at = std::find(calls.begin(), calls.end(), "G8+++");
  ASSERT_NE(at, calls.end());
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(std::vector<std::string>(at + 7 * i, at + 7 * (i + 1)), pass) << "pass " << i + 2;
  // Group 11: two rows per branch, each branch closed, then four closings.
  const std::vector<std::string> chain = {"G11+", "G11+", "A", "G11+", "G11+", "A",
                                          "G11++++++++", "G11++++++++", "A",
                                          "G11++++++++", "G11++++++++", "A",
                                          "G11++++++++", "G11++++++++", "A", "A", "A", "A"};
  // The chain's 18 calls must run without gaps from the first group-11 row.
  auto start = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("G11", 0) == 0; });
  ASSERT_NE(start, calls.end());
  EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(chain.size())), chain);
  // Four conditionals in each of the eight passes, plus the chain's eight.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A"), 8 * 4 + 8);
  // JacPattern marks its branches at the same places.
  q.setUpEquations();
  const auto& state = q.model().HostState();
  ASSERT_EQ(state.patternMarks.size(), state.marks.size());
  for (std::size_t k = 0; k < state.marks.size(); ++k) {
    EXPECT_EQ(state.patternMarks[k].group, state.marks[k].group) << k;
    EXPECT_EQ(state.patternMarks[k].nonzeroOffset, state.marks[k].nonzeroOffset) << k;
  }
}
