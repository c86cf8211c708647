// Stravane's equations and conditions as the model's definition writes them,
// statement by statement, with the order in which one pass of each loop
// registers them. The tests read them with notation.h.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace written {

struct Entry {
  int group = 0;  // the statement
  int depth = 0;  // conditions: their depth; equations: 0
  std::string text;
  // Conditions: the equations whose rows are the condition's first equation
  // and the index it is emitted with (the last row of its then-branch).
  std::string first;
  std::string last;
};

inline std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [from, to] : pairs)
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  return text;
}

inline std::string eqn(int k) { return "QX_Eqn" + std::to_string(k); }
inline std::string cond(int n) { return "QX_If" + std::to_string(n); }

// Every equation and condition of statements 1 to 49 by name.
inline std::map<std::string, Entry> entries() {
  std::map<std::string, Entry> e;
  auto equation = [&](int k, int g, std::string text) { e[eqn(k)] = {g, 0, std::move(text), "", ""}; };
  auto condition = [&](int n, int g, int d, std::string text, int first, int last) {
    e[cond(n)] = {g, d, std::move(text), eqn(first), eqn(last)};
  };

  // Base-case cumulative curves.
  equation(1, 1, "BASE_DELUMP_CUM(1) = BASE_DELUMP(1)");
  equation(2, 2, "BASE_SULFUR_CUM(1) = BASE_SULFUR(1) * BASE_DELUMP(1)");
  equation(3, 3, "BASE_BN_CUM(1) = BASE_BN(1) * BASE_DELUMP(1)");
  equation(4, 4, "BASE_SG_INV(1) = 1.0 / BASE_SG(1)");
  equation(5, 5, "BASE_SG_INV_CUM(1) = BASE_SG_INV(1) * BASE_DELUMP(1)");
  equation(6, 6, "BASE_AROM_CUM(1) = BASE_AROM(1) * BASE_SG_INV(1) * BASE_DELUMP(1)");
  equation(7, 7, "BASE_NAPH_CUM(1) = BASE_NAPH(1) * BASE_SG_INV(1) * BASE_DELUMP(1)");
  equation(8, 8, "BASE_OLEF_CUM(1) = BASE_OLEF(1) * BASE_SG_INV(1) * BASE_DELUMP(1)");
  equation(9, 9, "BASE_SG_INV(i) = 1.0 / BASE_SG(i)");
  condition(1, 9, 1, "BASE_DELUMP(i) > 0.0", 10, 14);
  equation(10, 9, "BASE_DELUMP_CUM(i) = BASE_DELUMP_CUM(i-1) + BASE_DELUMP(i)");
  equation(11, 9, "BASE_SG_INV_CUM(i) = BASE_SG_INV_CUM(i-1) + BASE_SG_INV(i) * BASE_DELUMP(i)");
  equation(12, 9, "BASE_AROM_CUM(i) = BASE_AROM_CUM(i-1) + BASE_AROM(i) * BASE_SG_INV(i) * BASE_DELUMP(i)");
  equation(13, 9, "BASE_NAPH_CUM(i) = BASE_NAPH_CUM(i-1) + BASE_NAPH(i) * BASE_SG_INV(i) * BASE_DELUMP(i)");
  equation(14, 9, "BASE_OLEF_CUM(i) = BASE_OLEF_CUM(i-1) + BASE_OLEF(i) * BASE_SG_INV(i) * BASE_DELUMP(i)");
  equation(15, 9, "BASE_DELUMP_CUM(i) = 1e-06 + BASE_DELUMP_CUM(i-1)");
  equation(16, 9, "BASE_SG_INV_CUM(i) = BASE_SG_INV_CUM(i-1) + 1e-06 * BASE_SG_INV(i)");
  equation(17, 9, "BASE_AROM_CUM(i) = BASE_AROM_CUM(i-1) + 1e-06 * (BASE_AROM(i) * BASE_SG_INV(i))");
  equation(18, 9, "BASE_NAPH_CUM(i) = BASE_NAPH_CUM(i-1) + 1e-06 * (BASE_NAPH(i) * BASE_SG_INV(i))");
  equation(19, 9, "BASE_OLEF_CUM(i) = BASE_OLEF_CUM(i-1) + 1e-06 * (BASE_OLEF(i) * BASE_SG_INV(i))");
  condition(2, 9, 1, "BASE_SULFUR(i) > 0.0 and BASE_DELUMP(i) > 0.0", 20, 20);
  equation(20, 9, "BASE_SULFUR_CUM(i) = BASE_SULFUR_CUM(i-1) + BASE_SULFUR(i) * BASE_DELUMP(i)");
  equation(21, 9, "BASE_SULFUR_CUM(i) = BASE_SULFUR_CUM(i-1) + 1e-06 * BASE_SULFUR(i)");
  condition(3, 9, 1, "BASE_BN(i) > 0.0 and BASE_DELUMP(i) > 0.0", 22, 22);
  equation(22, 9, "BASE_BN_CUM(i) = BASE_BN_CUM(i-1) + BASE_BN(i) * BASE_DELUMP(i)");
  equation(23, 9, "BASE_BN_CUM(i) = BASE_BN_CUM(i-1) + 1e-06 * BASE_BN(i)");

  // Product lumps and the delumping curve.
  equation(24, 10, "G_RUMP = (1 - C5_FRACTION_OF_NAPHTHA) * (KINETIC_LUMPS(3) + KINETIC_LUMPS(4))");
  equation(25, 11,
           "L_LUMP = KINETIC_LUMPS(5) + KINETIC_LUMPS(6) + (KINETIC_LUMPS(7) + KINETIC_LUMPS(8) + "
           "(KINETIC_LUMPS(9) + KINETIC_LUMPS(10) + KINETIC_LUMPS(11)))");
  condition(4, 12, 1, "COKERRECRATIO > 1.0001", 26, 26);
  equation(26, 12, "REC_LUMP = H_SG_MEAS / COKERFEEDSG * (-1.0 + COKERRECRATIO) / COKERRECRATIO / PROD_YIELD_FRACTION");
  equation(27, 12, "-0.0001 + REC_LUMP = 0");
  equation(28, 13,
           "H_LUMP + (REC_LUMP - (KINETIC_LUMPS(12) + KINETIC_LUMPS(13) + (KINETIC_LUMPS(14) + KINETIC_LUMPS(15) + "
           "(KINETIC_LUMPS(16) + KINETIC_LUMPS(17) + (KINETIC_LUMPS(18) + KINETIC_LUMPS(19) + (KINETIC_LUMPS(20) + "
           "KINETIC_LUMPS(21) + (KINETIC_LUMPS(22) + KINETIC_LUMPS(23) + (KINETIC_LUMPS(24) + KINETIC_LUMPS(25) + "
           "(KINETIC_LUMPS(26) + KINETIC_LUMPS(27) + (KINETIC_LUMPS(28) + KINETIC_LUMPS(29) + (KINETIC_LUMPS(30) + "
           "KINETIC_LUMPS(31) + (KINETIC_LUMPS(32) + KINETIC_LUMPS(33) + (KINETIC_LUMPS(34) + "
           "KINETIC_LUMPS(35)))))))))))))) = 0");
  equation(29, 14, "X1 = 1 + 2 * DELTA");
  condition(5, 15, 1, "BASE_TEMP(i) < NAPHTHA_CUT_PT", 30, 30);
  equation(30, 15,
           "DELUMPCURVE(i) = BASE_DELUMP(i) * (X1 - DELTA * (-155.0 + BASE_TEMP(i)) / (-155.0 + NAPHTHA_CUT_PT))");
  condition(6, 15, 2, "BASE_TEMP(i) < 20.0 + NAPHTHA_CUT_PT", 30, 30);
  equation(31, 15,
           "DELUMPCURVE(i) = BASE_DELUMP(i) * (X1 - DELTA + 0.05 * ((X2 + (DELTA - X1)) * (BASE_TEMP(i) - "
           "NAPHTHA_CUT_PT)))");
  condition(7, 15, 3, "BASE_TEMP(i) < -20.0 + LCO_CUT_PT", 30, 30);
  equation(32, 15, "DELUMPCURVE(i) = BASE_DELUMP(i) * X2");
  condition(8, 15, 4, "BASE_TEMP(i) < LCO_CUT_PT", 30, 30);
  equation(33, 15,
           "DELUMPCURVE(i) = BASE_DELUMP(i) * (X2 + (X3 - X2) * (20.0 + BASE_TEMP(i) - LCO_CUT_PT) / (-530.0 + "
           "LCO_CUT_PT))");
  condition(9, 15, 5, "BASE_TEMP(i) < REC_CUT_PT", 30, 30);
  equation(34, 15, "DELUMPCURVE(i) = BASE_DELUMP(i) * X3");
  equation(35, 15, "DELUMPCURVE(i) = BASE_DELUMP(i) * X4");

  // Mass split into product cuts: the first grid point.
  equation(36, 16, "LN_LUMP_CUM(1) = DELUMPCURVE(1)");
  equation(37, 17, "HN_LUMP_CUM(1) = 0");
  equation(38, 18, "L_LUMP_CUM(1) = 0");
  equation(39, 19, "H_LUMP_CUM(1) = 0");
  equation(40, 20, "REC_LUMP_CUM(1) = 0");
  equation(41, 21, "LN_LUMP_NONCUM(1) = LN_LUMP_CUM(1)");
  equation(42, 22, "HN_LUMP_NONCUM(1) = HN_LUMP_CUM(1)");
  equation(43, 23, "L_LUMP_NONCUM(1) = L_LUMP_CUM(1)");
  equation(44, 24, "H_LUMP_NONCUM(1) = H_LUMP_CUM(1)");
  equation(45, 25, "REC_LUMP_NONCUM(1) = REC_LUMP_CUM(1)");
  // Points 2 to 53: LN.
  condition(10, 26, 1, "BASE_TEMP(i) <= LN_CUT_PT", 46, 46);
  equation(46, 26, "LN_LUMP_CUM(i) = LN_LUMP_CUM(i-1) + DELUMPCURVE(i)");
  condition(11, 26, 2, "BASE_TEMP(i-1) < LN_CUT_PT", 46, 46);
  equation(47, 26,
           "LN_LUMP_CUM(i) = LN_LUMP_CUM(i-1) + (LN_CUT_PT - BASE_TEMP(i-1)) / (BASE_TEMP(i) - BASE_TEMP(i-1)) * "
           "DELUMPCURVE(i)");
  equation(48, 26, "LN_LUMP_CUM(i) = LN_LUMP_CUM(i-1)");
  equation(49, 26, "LN_LUMP_NONCUM(i) + (LN_LUMP_CUM(i-1) - LN_LUMP_CUM(i)) = 0");
  // HN, L and H by one template.
  struct Cut {
    std::string cut, lo, hi, outer;
    int outerIf, firstEqn;
  };
  const Cut cuts[] = {
      {"HN", "LN_CUT_PT", "NAPHTHA_CUT_PT", "BASE_TEMP(i) <= NAPHTHA_CUT_PT and BASE_TEMP(i) > LN_CUT_PT", 12, 50},
      {"L", "NAPHTHA_CUT_PT", "LCO_CUT_PT", "BASE_TEMP(i) <= LCO_CUT_PT and BASE_TEMP(i) > NAPHTHA_CUT_PT", 15, 55},
      {"H", "LCO_CUT_PT", "REC_CUT_PT", "BASE_TEMP(i) > LCO_CUT_PT and BASE_TEMP(i) <= REC_CUT_PT", 18, 60}};
  for (const auto& c : cuts) {
    const std::vector<std::pair<std::string, std::string>> with = {{"{cut}", c.cut}, {"{lo}", c.lo}, {"{hi}", c.hi}};
    const int k = c.firstEqn;
    condition(c.outerIf, 26, 1, c.outer, k, k);
    condition(c.outerIf + 1, 26, 2, replaced("BASE_TEMP(i-1) < {lo}", with), k, k);
    condition(c.outerIf + 2, 26, 2, replaced("BASE_TEMP(i) > {hi} and BASE_TEMP(i-1) < {hi}", with), k, k);
    equation(k, 26,
             replaced("{cut}_LUMP_CUM(i) = {cut}_LUMP_CUM(i-1) + (BASE_TEMP(i) - {lo}) / (BASE_TEMP(i) - "
                      "BASE_TEMP(i-1)) * DELUMPCURVE(i)",
                      with));
    equation(k + 1, 26, replaced("{cut}_LUMP_CUM(i) = {cut}_LUMP_CUM(i-1) + DELUMPCURVE(i)", with));
    equation(k + 2, 26,
             replaced("{cut}_LUMP_CUM(i) = {cut}_LUMP_CUM(i-1) + ({hi} - BASE_TEMP(i-1)) / (BASE_TEMP(i) - "
                      "BASE_TEMP(i-1)) * DELUMPCURVE(i)",
                      with));
    equation(k + 3, 26, replaced("{cut}_LUMP_CUM(i) = {cut}_LUMP_CUM(i-1)", with));
    equation(k + 4, 26, replaced("{cut}_LUMP_NONCUM(i) + ({cut}_LUMP_CUM(i-1) - {cut}_LUMP_CUM(i)) = 0", with));
  }
  // REC.
  condition(21, 26, 1, "BASE_TEMP(i) > REC_CUT_PT", 65, 65);
  condition(22, 26, 2, "BASE_TEMP(i-1) < REC_CUT_PT", 65, 65);
  equation(65, 26,
           "REC_LUMP_CUM(i) = REC_LUMP_CUM(i-1) + (BASE_TEMP(i) - REC_CUT_PT) / (BASE_TEMP(i) - BASE_TEMP(i-1)) * "
           "DELUMPCURVE(i)");
  equation(66, 26, "REC_LUMP_CUM(i) = REC_LUMP_CUM(i-1) + DELUMPCURVE(i)");
  equation(67, 26, "REC_LUMP_CUM(i) = REC_LUMP_CUM(i-1)");
  equation(68, 26, "REC_LUMP_NONCUM(i) + (REC_LUMP_CUM(i-1) - REC_LUMP_CUM(i)) = 0");
  // Cut totals and biases.
  equation(69, 27, "G_RUMP_CALC = LN_LUMP_CUM(53) + HN_LUMP_CUM(53)");
  equation(70, 28, "LN_LUMP_CALC = LN_LUMP_CUM(53)");
  equation(71, 29, "HN_LUMP_CALC = HN_LUMP_CUM(53)");
  equation(72, 30, "L_LUMP_CALC = L_LUMP_CUM(53)");
  equation(73, 31, "H_LUMP_CALC = H_LUMP_CUM(53)");
  equation(74, 32, "REC_LUMP_CALC = REC_LUMP_CUM(53)");
  equation(75, 33, "G_RUMP_BIAS + (G_RUMP_CALC - G_RUMP) = 0");
  equation(76, 34, "L_LUMP_BIAS + (L_LUMP_CALC - L_LUMP) = 0");
  equation(77, 35, "H_LUMP_BIAS + (H_LUMP_CALC - H_LUMP) = 0");
  equation(78, 36, "REC_LUMP_BIAS + (REC_LUMP_CALC - REC_LUMP) = 0");

  // Measured sulfur, nitrogen and gravity correlations.
  const std::string sulfur =
      "{cut}_SULFUR_MEAS = COKERFEEDSULFUR * {cut}_SULF_C * ({cut}_SUL_BASE_MULT + {cut}_SUL_DRMT_MULT * (COKERFURNT - "
      "BASEFURNT) + ({cut}_SUL_DRMP_MULT * (COKERFURNP - BASEFURNP) + {cut}_SUL_CFR_MULT * (COKERRECRATIO - "
      "BASERECRATIO) + ({cut}_SUL_SG_MULT * (COKERFEEDSG - BASEFEEDSG) + {cut}_SUL_SUL_MULT * (COKERFEEDSULFUR - "
      "BASEFEEDSULFUR) + {cut}_SUL_CCR_MULT * (COKERFEEDCCR - BASEFEEDCCR))))";
  const std::string nitrogen =
      "{cut}_NIT_MEAS = COKERFEEDNIT * {cut}_NIT_C * ({cut}_NIT_BASE_MULT + {cut}_NIT_DRMT_MULT * (COKERFURNT - "
      "BASEFURNT) + ({cut}_NIT_DRMP_MULT * (COKERFURNP - BASEFURNP) + {cut}_NIT_CFR_MULT * (COKERRECRATIO - "
      "BASERECRATIO) + ({cut}_NIT_SG_MULT * (COKERFEEDSG - BASEFEEDSG) + {cut}_NIT_SUL_MULT * (COKERFEEDSULFUR - "
      "BASEFEEDSULFUR) + {cut}_NIT_NIT_MULT * (COKERFEEDNIT - BASEFEEDNIT))))";
  const std::string gravity =
      "{cut}_SG_MEAS = {k} + ({cut}_SG_C + {cut}_SG_DRMT_MULT * (COKERFURNT - BASEFURNT) + ({cut}_SG_DRMP_MULT * "
      "(COKERFURNP - BASEFURNP) + {cut}_SG_CFR_MULT * (COKERRECRATIO - BASERECRATIO) + ({cut}_SG_SG_MULT * "
      "(COKERFEEDSG - BASEFEEDSG) + {cut}_SG_CCR_MULT * (COKERFEEDCCR - BASEFEEDCCR))))";
  const std::pair<const char*, const char*> withIntercept[] = {
      {"LN", "0.6971"}, {"HN", "0.7861"}, {"L", "0.8654"}, {"H", "0.9465"}};
  for (int c = 0; c < 4; ++c) {
    const auto [cut, k] = withIntercept[c];
    equation(79 + c, 37 + c, replaced(sulfur, {{"{cut}", cut}}));
    equation(84 + c, 42 + c, replaced(nitrogen, {{"{cut}", cut}}));
    equation(88 + c, 46 + c, replaced(gravity, {{"{cut}", cut}, {"{k}", k}}));
  }
  equation(83, 41, "REC_SULFUR_MEAS = H_SULFUR_MEAS * REC_TO_H_SULFUR_RATIO");
  return e;
}

// The loops: statement, first element, last element, and the names one pass
// registers in order.
struct Loop {
  int group;
  int first;
  int last;
  std::vector<std::string> pass;
};

inline std::vector<Loop> loops() {
  std::vector<std::string> one = {eqn(9)};
  for (int k = 10; k <= 14; ++k) one.push_back(eqn(k));
  one.push_back(cond(1));
  for (int k = 15; k <= 19; ++k) one.push_back(eqn(k));
  for (const auto& name : {eqn(20), cond(2), eqn(21), eqn(22), cond(3), eqn(23)}) one.push_back(name);
  std::vector<std::string> two;
  for (int k = 30; k <= 34; ++k) {
    two.push_back(eqn(k));
    two.push_back(cond(k - 25));
  }
  two.push_back(eqn(35));
  std::vector<std::string> three = {eqn(46), cond(10), eqn(47), cond(11), eqn(48), eqn(49)};
  for (int c = 0; c < 3; ++c) {
    const int k = 50 + 5 * c, n = 12 + 3 * c;
    for (const auto& name : {eqn(k), cond(n + 1), eqn(k + 1), cond(n), eqn(k + 2), cond(n + 2), eqn(k + 3), eqn(k + 4)})
      three.push_back(name);
  }
  for (const auto& name : {eqn(65), cond(22), eqn(66), cond(21), eqn(67), eqn(68)}) three.push_back(name);
  return {{9, 2, 53, one}, {15, 1, 53, two}, {26, 2, 53, three}};
}

// Every registration of one JacPattern call, by name, in order.
inline std::vector<std::string> emissionOrder() {
  std::vector<std::string> order;
  const auto all = loops();
  auto loop = [&](int group) {
    for (const auto& l : all)
      if (l.group == group)
        for (int i = l.first; i <= l.last; ++i) order.insert(order.end(), l.pass.begin(), l.pass.end());
  };
  for (int k = 1; k <= 8; ++k) order.push_back(eqn(k));
  loop(9);
  for (const auto& name : {eqn(24), eqn(25), eqn(26), cond(4), eqn(27), eqn(28), eqn(29)}) order.push_back(name);
  loop(15);
  for (int k = 36; k <= 45; ++k) order.push_back(eqn(k));
  loop(26);
  for (int k = 69; k <= 91; ++k) order.push_back(eqn(k));
  return order;
}

}  // namespace written
