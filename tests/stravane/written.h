// Stravane's equations and conditions as the model's relations write them,
// statement by statement (1 to 403), with the order in which one pass of each
// loop registers them. Each is written in the prefix tokens of trees.h, read
// with i the pass's element and BENLUMPINDEX the benzene lump: L = R is the
// subtraction "#20 L R", E = 0 is E's own tree and X = 0 the identity "#1 X";
// the relations' whole-number constants are integers, "int:<n>".
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace written {

// Holds one written equation or condition. entries() keys each one by its name, eqn(k) or cond(n).
// group is the statement number that Loop::group and the emission order use.
struct Entry {
  int group = 0;  // the statement
  int depth = 0;  // conditions: their depth; equations: 0
  // The relation as prefix tokens. Loop texts index arrays by (i) or (i-1), and the ends of the
  // grid by (1) or (53).
  std::string text;
  // Conditions: the equations whose rows are the condition's first equation
  // and the index it is emitted with (the last row of its then-branch).
  std::string first;
  // Only condition entries fill first and last. The equation lambdas in entries() and
  // qualityEntries() leave both empty.
  std::string last;
};

// Applies the pairs in order, and each pair acts on the text left by the pairs before it. The
// search restarts just after the inserted text, so a replacement is never scanned again. For
// example, replaced("#20 {cut}_X {cut}_Y", {{"{cut}", "HN"}}) gives "#20 HN_X HN_Y". A pattern
// must not be empty: an empty pattern is found at every position, so the scan never reaches the
// end.
inline std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [from, to] : pairs)
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  return text;
}

// The names that every table in this file is keyed by: eqn(30) is "QX_Eqn30" and cond(5) is
// "QX_If5". k and n are the written numbers, not rows.
inline std::string eqn(int k) { return "QX_Eqn" + std::to_string(k); }
inline std::string cond(int n) { return "QX_If" + std::to_string(n); }

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The band templates of the grid curves, bands 1 to 6.
inline const std::vector<std::string>& bandTemplates() {
  // Index b - 1 holds band b. Bands 1, 5 and 6 tie D(i) to B(i) and a single factor. Bands 2 to 4
  // combine two neighbouring factors with BASE_TEMP(i). Only band 6 uses {F5}.
  static const std::vector<std::string> t = {
      "#20 {D}(i) #21 {B}(i) {F1}",
      "#20 {D}(i) #21 #19 {F1} #21 0.007142857142857143 #21 #20 {F2} {F1} #19 -150.0 BASE_TEMP(i) {B}(i)",
      "#20 {D}(i) #21 #19 {F2} #21 0.004 #21 #20 {F3} {F2} #19 -290.0 BASE_TEMP(i) {B}(i)",
      "#20 {D}(i) #21 #19 {F3} #21 0.004761904761904762 #21 #20 {F4} {F3} #19 -540.0 BASE_TEMP(i) {B}(i)",
      "#20 {D}(i) #21 {B}(i) {F4}",
      "#20 {D}(i) #21 {B}(i) {F5}"};
  return t;
}

// D, B, F1 to F5 of the sulfur, nitrogen, inverse gravity and carbon residue curves.
inline const std::vector<std::vector<std::string>>& residueCurves() {
  // Each row gives D, B and then F1 to F5, in the order band() reads them. The nitrogen,
  // inverse-gravity and carbon-residue rows name their X4 both as F4 and as F5, so bands 5 and 6
  // of those curves use the same factor.
  static const std::vector<std::vector<std::string>> t = {
      {"DELUMPSULFUR", "BASE_SULFUR", "S_X1", "S_X2", "S_X3", "S_X4", "S_X5"},
      {"DELUMPBN", "BASE_BN", "N_X1", "N_X2", "N_X3", "N_X4", "N_X4"},
      {"DELUMPINVSG", "BASE_SG_INV", "SG_X1", "SG_X2", "SG_X3", "SG_X4", "SG_X4"},
      {"DELUMPCCR", "BASE_CCR", "CCR_X1", "CCR_X2", "CCR_X3", "CCR_X4", "CCR_X4"}};
  return t;
}

// D, B, F1 to F4 of the composition and quality curves.
inline const std::vector<std::vector<std::string>>& compositionCurves() {
  // These rows hold only six names, so band() leaves {F5} in place for them. entries() therefore
  // builds composition bands only for bands 1 to 5.
  static const std::vector<std::vector<std::string>> t = {
      {"DELUMPAROM", "BASE_AROM", "AROM_X1", "AROM_X2", "AROM_X3", "AROM_X4"},
      {"DELUMPNAPH", "BASE_NAPH", "NAPH_X1", "NAPH_X2", "NAPH_X3", "NAPH_X4"},
      {"DELUMPOLEF", "BASE_OLEF", "OLEF_X1", "OLEF_X2", "OLEF_X3", "OLEF_X4"},
      {"DELUMPRON", "BASE_RON", "RON_X1", "RON_X2", "RON_X3", "RON_X4"},
      {"DELUMPMON", "BASE_MON", "MON_X1", "MON_X2", "MON_X3", "MON_X4"},
      {"DELUMPCI", "BASE_CI", "CI_X1", "CI_X2", "CI_X3", "CI_X4"},
      {"DELUMPFPI", "BASE_FPI", "FPI_X1", "FPI_X2", "FPI_X3", "FPI_X4"},
      {"DELUMPPPI", "BASE_PPI", "PPI_X1", "PPI_X2", "PPI_X3", "PPI_X4"}};
  return t;
}

// Fills band b's template from one curve row. p[0] is D, p[1] is B, p[2] to p[5] are F1 to F4, and
// p[6], when present, is F5. b must be 1 to 6 and p must hold at least six names. For example,
// band(1, residueCurves()[0]) gives "#20 DELUMPSULFUR(i) #21 BASE_SULFUR(i) S_X1".
inline std::string band(int b, const std::vector<std::string>& p) {
  Pairs with = {{"{D}", p[0]}, {"{B}", p[1]}, {"{F1}", p[2]}, {"{F2}", p[3]}, {"{F3}", p[4]}, {"{F4}", p[5]}};
  // Only seven-name rows supply F5.
  if (p.size() > 6) with.push_back({"{F5}", p[6]});
  return replaced(bandTemplates()[static_cast<std::size_t>(b - 1)], with);
}

// Cut sums of the grid curves at point 1 and in the loop: left side, curve, cut.
inline std::vector<std::vector<std::string>> residueSumsAtFirst() {
  // Index r gives equation 117 + r in statement 51 + r. Order matters: REC_INVSG_CUM comes last
  // here, but comes before the carbon-residue sums in residueSumsInLoop().
  return {{"LN_SULFUR_CUM", "DELUMPSULFUR", "LN"}, {"HN_SULFUR_CUM", "DELUMPSULFUR", "HN"},
          {"L_SULFUR_CUM", "DELUMPSULFUR", "L"},   {"H_SULFUR_CUM", "DELUMPSULFUR", "H"},
          {"REC_SULFUR_CUM", "DELUMPSULFUR", "REC"}, {"LN_NIT_CUM", "DELUMPBN", "LN"},
          {"HN_NIT_CUM", "DELUMPBN", "HN"},        {"L_NIT_CUM", "DELUMPBN", "L"},
          {"H_NIT_CUM", "DELUMPBN", "H"},          {"LN_INVSG_CUM", "DELUMPINVSG", "LN"},
          {"HN_INVSG_CUM", "DELUMPINVSG", "HN"},   {"L_INVSG_CUM", "DELUMPINVSG", "L"},
          {"H_INVSG_CUM", "DELUMPINVSG", "H"},     {"LN_CCR_CUM", "DELUMPCCR", "LN"},
          {"HN_CCR_CUM", "DELUMPCCR", "HN"},       {"L_CCR_CUM", "DELUMPCCR", "L"},
          {"H_CCR_CUM", "DELUMPCCR", "H"},         {"REC_INVSG_CUM", "DELUMPINVSG", "REC"}};
}
// The same 18 sums as at point 1, in the loop's own order. Index r gives equation 135 + r, and all
// of them belong to statement 69. loops() registers 135 to 152 in this order.
inline std::vector<std::vector<std::string>> residueSumsInLoop() {
  return {{"LN_SULFUR_CUM", "DELUMPSULFUR", "LN"}, {"HN_SULFUR_CUM", "DELUMPSULFUR", "HN"},
          {"L_SULFUR_CUM", "DELUMPSULFUR", "L"},   {"H_SULFUR_CUM", "DELUMPSULFUR", "H"},
          {"REC_SULFUR_CUM", "DELUMPSULFUR", "REC"}, {"LN_NIT_CUM", "DELUMPBN", "LN"},
          {"HN_NIT_CUM", "DELUMPBN", "HN"},        {"L_NIT_CUM", "DELUMPBN", "L"},
          {"H_NIT_CUM", "DELUMPBN", "H"},          {"LN_INVSG_CUM", "DELUMPINVSG", "LN"},
          {"HN_INVSG_CUM", "DELUMPINVSG", "HN"},   {"L_INVSG_CUM", "DELUMPINVSG", "L"},
          {"H_INVSG_CUM", "DELUMPINVSG", "H"},     {"REC_INVSG_CUM", "DELUMPINVSG", "REC"},
          {"LN_CCR_CUM", "DELUMPCCR", "LN"},       {"HN_CCR_CUM", "DELUMPCCR", "HN"},
          {"L_CCR_CUM", "DELUMPCCR", "L"},         {"H_CCR_CUM", "DELUMPCCR", "H"}};
}

// The composition and quality sums of the cuts: {array}, {curve}, {weight}.
inline std::vector<std::vector<std::string>> cutSums() {
  // Row r with cut c gives equation 280 + 4r + c at point 1 and equation 333 + 4r + c in loop 182.
  // The 11 rows therefore fill 280 to 323 and 333 to 376. Volume-based rows take LUMP_VOLUME as
  // their weight; the WT rows take LUMP_NONCUM.
  return {{"AROM_CUM", "DELUMPAROM", "LUMP_VOLUME"},     {"NAPH_CUM", "DELUMPNAPH", "LUMP_VOLUME"},
          {"OLEF_CUM", "DELUMPOLEF", "LUMP_VOLUME"},     {"AROM_CUMWT", "DELUMPAROMWT", "LUMP_NONCUM"},
          {"NAPH_CUMWT", "DELUMPNAPHWT", "LUMP_NONCUM"}, {"OLEF_CUMWT", "DELUMPOLEFWT", "LUMP_NONCUM"},
          {"RON_CUM", "DELUMPRON", "LUMP_VOLUME"},       {"MON_CUM", "DELUMPMON", "LUMP_VOLUME"},
          {"CI_CUM", "DELUMPCI", "LUMP_VOLUME"},         {"FPI_CUM", "DELUMPFPI", "LUMP_VOLUME"},
          {"PPI_CUM", "DELUMPPPI", "LUMP_VOLUME"}};
}

inline const std::vector<std::string>& fourCuts() {
  // Cut c of every per-cut loop in this file is index c here. The benzene rows use only the first
  // two cuts.
  static const std::vector<std::string> t = {"LN", "HN", "L", "H"};
  return t;
}

// The boiling-point walks: cut, walk array, level.
inline std::vector<std::vector<std::string>> walks() {
  // Walk w starts with equation 324 + w in statement 173 + w. It continues in loop 182 with
  // equations 377 + 3w to 379 + 3w and conditions 46 + 2w and 47 + 2w. Only the 0.5 level has a
  // REC walk, so the nine walks fill 324 to 332 and 377 to 403.
  return {{"LN", "TBP50_CUM", "0.5"}, {"HN", "TBP50_CUM", "0.5"}, {"L", "TBP50_CUM", "0.5"},
          {"H", "TBP50_CUM", "0.5"},  {"REC", "TBP50_CUM", "0.5"}, {"LN", "TBP10_CUM", "0.1"},
          {"HN", "TBP10_CUM", "0.1"}, {"L", "TBP10_CUM", "0.1"},  {"H", "TBP10_CUM", "0.1"}};
}


// The research octane number of the cut LN, part by part as written; the
// other cuts differ only in the prefix, written {cut}.
inline std::string researchOctane() {
  // c and t are pieces that are used several times; t contains c's text. The pieces are joined
  // with single spaces because tokens are separated by spaces.
  const std::string c = "#19 -273.15 LN_T50_MEAS", t = "#21 0.01 #19 -273.15 LN_T50_MEAS";
  const std::string a = "#19 #21 92.809 LN_NPAR_X #21 98.5995 #20 int:1 LN_NPAR_X";
  const std::string b = "#21 0.01 #21 #19 #21 70.97 LN_NPAR_X #21 39.8825 #20 int:1 LN_NPAR_X " + c;
  const std::string cc = "#21 #20 #21 int:132 #20 int:1 LN_NPAR_X #21 int:53 LN_NPAR_X #40 " + t;
  const std::string d = "#21 #20 #21 int:20 LN_NPAR_X #21 int:200 #20 int:1 LN_NPAR_X #24 " + t + " 3.0";
  const std::string e = "#21 #19 #21 int:10 LN_NPAR_X #21 int:75 #20 int:1 LN_NPAR_X #24 " + t + " 4.0";
  const std::string s1 = "#21 0.01 #21 #20 #20 #20 int:100 LN_OLEF_MEAS LN_NAPH_MEAS LN_AROM_MEAS #19 #19 #20 " + a +
                         " " + b + " " + cc + " #19 " + d + " " + e;
  const std::string s2 = "#21 0.01 #21 LN_OLEF_MEAS #19 #20 #20 #19 103.77 #21 0.093287 " + c + " #21 19.88 #40 " + t +
                         " #21 18.808 #24 " + t + " 3.0 #21 7.3667 #24 " + t + " 4.0";
  const std::string s3 = "#21 0.01 #21 LN_NAPH_MEAS #19 #20 #19 -77.536 #21 4.7159 " + c + " #21 int:418 #40 " + t +
                         " #21 int:100 #24 " + t + " 3.0";
  const std::string s4 = "#21 0.01 #21 LN_AROM_MEAS #19 #20 145.668 #21 0.54336 " + c + " #21 16.276 #40 " + t;
  // The replacement runs on the fully built text, so every LN_ name becomes {cut}_, including
  // LN_RON_MEAS and LN_RON_C. forCut can then put in any cut.
  return replaced("#20 LN_RON_MEAS #21 LN_RON_C #19 #19 " + s1 + " " + s2 + " #19 " + s3 + " " + s4,
                  {{"LN_", "{cut}_"}});
}

// Every equation and condition of statements 183 to 403 by name.
inline void qualityEntries(std::map<std::string, Entry>& e) {
  // Writes through the map by name. Writing an equation number a second time therefore replaces
  // the earlier text, and the rows for 540 and 556 below rely on this.
  auto equation = [&](int k, int g, std::string text) { e[eqn(k)] = {g, 0, std::move(text), "", ""}; };
  // Puts the cut into {cut} and prop into {prop}. Templates without {prop} pass an empty prop,
  // which then has nothing to replace.
  auto forCut = [](const std::string& text, const std::string& cut, const std::string& prop = "") {
    return replaced(text, {{"{cut}", cut}, {"{prop}", prop}});
  };
  const auto& cuts = fourCuts();

  // Predictions of composition and quality indices: blocks of four, one per
  // cut, each equation a statement of its own (g = k - 221).
  const std::string A = "#20 {cut}_{prop}_PRED #22 {cut}_{prop}_CUM(53) {cut}_LUMP_VOLUME_CUM(53)";
  const std::string B = "#19 {cut}_{prop}_BIAS #20 {cut}_{prop}_PRED {cut}_{prop}_MEAS";
  const std::string C = "#20 {cut}_{prop}_WT_PRED #22 {cut}_{prop}_CUMWT(53) {cut}_LUMP_CUM(53)";
  const std::string D = "#19 {cut}_{prop}_WT_BIAS #20 {cut}_{prop}_WT_PRED {cut}_{prop}_WT_MEAS";
  // Each block covers four consecutive equation numbers starting at first, one per cut, all from
  // one template and one property. For example, {412, &A, "NAPH"} makes equation 414 L_NAPH_PRED
  // for cut L, in statement 193.
  const struct {
    int first;
    const std::string* tmpl;
    const char* prop;
  } blocks[] = {{404, &A, "AROM"}, {408, &B, "AROM"}, {412, &A, "NAPH"}, {416, &B, "NAPH"}, {420, &A, "OLEF"},
                {424, &B, "OLEF"}, {428, &C, "AROM"}, {432, &D, "AROM"}, {436, &C, "NAPH"}, {440, &D, "NAPH"},
                {444, &C, "OLEF"}, {448, &D, "OLEF"}, {452, &A, "RON"},  {456, &A, "MON"},  {460, &A, "CI"},
                {464, &A, "FPI"},  {468, &A, "PPI"}};
  for (const auto& b : blocks)
    for (int c = 0; c < 4; ++c) equation(b.first + c, b.first + c - 221, forCut(*b.tmpl, cuts[c], b.prop));

  // Distillation points, API gravity, KW, CHRATIO, VISC38, MW: equation
  // numbers per cut LN, HN, L, H (and REC for the 50 % point), g = k - 221.
  const struct {
    // One equation number per cut in LN, HN, L, H order. A fifth number, if present, is for REC.
    std::vector<int> numbers;
    std::string text;
  } points[] = {
      {{472, 474, 476, 478, 480},
       "#20 {cut}_T50_PRED #24 #21 1.109508487739931 #19 273.15 #21 0.5555555555555556 #19 -32.0 {cut}_TBP50_CUM(53) "
       "0.9827044025157232"},
      {{473, 475, 477, 479, 481}, "#19 {cut}_T50_BIAS #20 {cut}_T50_PRED {cut}_T50_MEAS"},
      {{482, 483, 484, 485}, "#20 {cut}_API #19 -131.5 #22 141.5 {cut}_SG_PRED"},
      {{486, 487, 488, 489}, "#20 {cut}_KW #22 #24 #21 1.8 {cut}_T50_PRED 0.3333333333333333 {cut}_SG_PRED"},
      {{490, 492, 494, 496},
       "#20 {cut}_T10_PRED #24 #21 1.797268152408339 #19 273.15 #21 0.5555555555555556 #19 -32.0 {cut}_TBP10_CUM(53) "
       "0.9174311926605504"},
      {{491, 493, 495, 497}, "#19 {cut}_T10_BIAS #20 {cut}_T10_PRED {cut}_T10_MEAS"},
      {{498, 499, 500, 501},
       "#20 {cut}_CHRATIO #36 #20 #20 #19 #37 8.7743e-10 #20 #19 #21 0.007176 {cut}_T50_PRED #21 30.06242 "
       "{cut}_SG_PRED #21 0.00735 #21 {cut}_T50_PRED {cut}_SG_PRED #21 0.98445 #37 {cut}_T50_PRED #21 18.2753 #37 "
       "{cut}_SG_PRED"},
      {{502, 503, 504, 505},
       "#20 {cut}_VISC38 #36 #19 #20 #19 #19 #20 4.3971 #21 1.94733 {cut}_KW #21 0.12769 #40 {cut}_KW #21 0.00032629 "
       "#40 {cut}_API #21 0.0118246 #21 {cut}_KW {cut}_API #22 #20 #19 #19 #21 0.171617 #40 {cut}_KW #21 10.9943 "
       "{cut}_API #21 0.0950663 #40 {cut}_API #21 0.860218 #21 {cut}_KW {cut}_API #20 #19 50.3642 {cut}_API #21 "
       "4.78231 {cut}_KW"},
      {{506, 507, 508, 509},
       "#20 {cut}_MW #21 42.965 #21 #21 #36 #19 #20 #21 0.0002097 {cut}_T50_PRED #21 7.78712 {cut}_SG_PRED #21 "
       "0.00208476 #21 {cut}_T50_PRED {cut}_SG_PRED #24 {cut}_T50_PRED 1.26007 #24 {cut}_SG_PRED 4.98308"},
  };
  // Index 4 exists only for the 0.5-point row and its bias, and it takes cut REC. So 480 becomes
  // REC_T50_PRED and 481 becomes REC_T50_BIAS.
  for (const auto& p : points)
    for (std::size_t c = 0; c < p.numbers.size(); ++c)
      equation(p.numbers[c], p.numbers[c] - 221, forCut(p.text, c < 4 ? cuts[c] : "REC"));

  // Flash point, pour point, cetane index, octane numbers (g = k - 221).
  const std::string bias = "#19 {cut}_{prop}_BIAS #20 {cut}_{prop}_PRED {cut}_{prop}_MEAS";
  // Four numbers per quality, one per cut. prop is empty where the text has no {prop}, and it
  // names the property for the shared bias template.
  const struct {
    int numbers[4];
    std::string text;
    const char* prop;
  } qualities[] = {
      {{510, 513, 516, 519},
       "#20 1.0 #21 #19 273.15 #21 {cut}_FLASHPT_MEAS {cut}_FP_C #19 -0.024209 #19 #22 2.84947 {cut}_T10_MEAS #21 "
       "0.0034254 #37 {cut}_T10_MEAS",
       ""},
      {{511, 514, 517, 520}, "#20 {cut}_FLASHPT_PRED #19 -230.56 #22 2414.0 #19 6.1188 #38 {cut}_FPI_PRED", ""},
      {{512, 515, 518, 521}, bias, "FLASHPT"},
      {{522, 525, 528, 531},
       "#20 {cut}_POURPT_MEAS #21 {cut}_PT_C #19 -273.15 #21 130.47 #21 #21 #24 {cut}_SG_MEAS 2.970566 #24 {cut}_MW "
       "#20 0.61235 #21 0.47357 {cut}_SG_MEAS #24 {cut}_VISC38 #20 0.310331 #21 0.32834 {cut}_SG_MEAS",
       ""},
      {{523, 526, 529, 532},
       "#20 {cut}_POURPT_PRED #21 0.5555555555555556 #19 -32.0 #21 33.33333333333334 #37 {cut}_PPI_PRED", ""},
      {{524, 527, 530, 533}, bias, "POURPT"},
      {{534, 536, 538, 540},
       "#20 {cut}_CI_MEAS #21 {cut}_CI_C #19 #20 #19 #20 545.74 #21 1641.416 {cut}_SG_MEAS #21 774.74 #40 "
       "{cut}_SG_MEAS #21 0.554 #19 -273.15 {cut}_T50_MEAS #21 97.083 #21 #38 #19 -273.15 {cut}_T50_MEAS #38 #19 "
       "-273.15 {cut}_T50_MEAS",
       ""},
      {{535, 537, 539, 541}, bias, "CI"},
      {{542, 544, 546, 548}, researchOctane(), ""},
      {{543, 545, 547, 549}, bias, "RON"},
      {{550, 552, 554, 556},
       "#20 {cut}_MON_MEAS #21 {cut}_MON_C #20 #20 #19 22.5 #21 0.83 {cut}_RON_MEAS #21 20.0 {cut}_SG_MEAS #21 0.12 "
       "{cut}_OLEF_MEAS",
       ""},
      {{551, 553, 555, 557}, bias, "MON"},
  };
  for (const auto& q : qualities)
    for (int c = 0; c < 4; ++c) equation(q.numbers[c], q.numbers[c] - 221, forCut(q.text, cuts[c], q.prop));
  // The two rows that deviate from their templates, as written.
  equation(540, 319,
           "#20 H_CI_MEAS #21 H_CI_C #19 #20 #19 #20 545.74 #21 1641.416 H_SG_MEAS #21 774.74 #40 H_SG_PRED #21 "
           "0.554 #19 -273.15 H_T50_MEAS #21 97.083 #21 #38 #19 -273.15 H_T50_MEAS #38 #19 -273.15 H_T50_MEAS");
  // This call, and the call for 540 above it, replace entries the loop just made. 540 is cut H of
  // the CI row, with H_SG_PRED in one place where the template has H_SG_MEAS. 556 is cut H of the
  // MON row, with H_RON_C where the template has H_MON_C. Both calls must stay after the loop.
  equation(556, 335, "#20 H_MON_MEAS #21 H_RON_C #20 #20 #19 22.5 #21 0.83 H_RON_MEAS #21 20.0 H_SG_MEAS #21 0.12 "
                     "H_OLEF_MEAS");

  // Carbon residue chains with their two conditions, their biases, and benzene.
  for (int c = 0; c < 4; ++c) {
    // For cut c: equations 558 + 4c to 561 + 4c and conditions 64 + 2c and 65 + 2c. The first
    // three equations and both conditions form statement 337 + 2c; the bias forms the next
    // statement. For H (c = 3) this gives equations 570 to 573, conditions 70 and 71, and
    // statements 343 and 344.
    const int k = 558 + 4 * c, g = 337 + 2 * c, n = 64 + 2 * c;
    // Uses the identity form, so CCR_MEAS = 0 is this row. Condition n names this row as its whole
    // then-branch.
    equation(k, g, forCut("#1 {cut}_CCR_MEAS", cuts[c]));
    // Depth 1, and equation k is both its first and its last row.
    e[cond(n)] = {g, 1, forCut("#11 #22 11.9147 {cut}_CHRATIO 1.71", cuts[c]), eqn(k), eqn(k)};
    equation(k + 1, g, forCut("#19 -100.0 {cut}_CCR_MEAS", cuts[c]));
    // Depth 2, nested in condition n. Equation k + 1 is its only then-branch row, and k + 2 is
    // registered after both conditions.
    e[cond(n + 1)] = {g, 2, forCut("#10 #22 11.9147 {cut}_CHRATIO 0.5", cuts[c]), eqn(k + 1), eqn(k + 1)};
    equation(k + 2, g, forCut("#20 {cut}_CCR_MEAS #21 {cut}_CCR_C #20 148.7 #22 1036.102312 {cut}_CHRATIO", cuts[c]));
    // The bias takes the next statement number, g + 1.
    equation(k + 3, g + 1, forCut(bias, cuts[c], "CCR"));
  }
  // Benzene rows exist only for LN and HN. They are volume equations 574 to 577 and weight
  // equations 578 to 581, in statements 345 to 352.
  for (int c = 0; c < 2; ++c) {
    // Uses the aromatics curve and the cut's volume at element BENLUMPINDEX, together with the
    // cut's volume total at point 53.
    equation(574 + 2 * c, 345 + 2 * c,
             forCut("#20 {cut}_BEN_MEAS #22 #21 #21 {cut}_BEN_X DELUMPAROM(BENLUMPINDEX) "
                    "{cut}_LUMP_VOLUME(BENLUMPINDEX) {cut}_LUMP_VOLUME_CUM(53)",
                    cuts[c]));
    equation(575 + 2 * c, 346 + 2 * c, forCut(bias, cuts[c], "BEN"));
    equation(578 + 2 * c, 349 + 2 * c,
             forCut("#20 {cut}_BEN_WT_MEAS #22 #21 #21 {cut}_BEN_WT_X DELUMPAROMWT(BENLUMPINDEX) "
                    "{cut}_LUMP_NONCUM(BENLUMPINDEX) {cut}_LUMP_CUM(53)",
                    cuts[c]));
    equation(579 + 2 * c, 350 + 2 * c, forCut(bias, cuts[c], "BEN_WT"));
  }

  // Light ends, C5 components (g = k - 229) and shares: property p, cut c
  // give equation 601 + 4p + c.
  equation(582, 353, "#20 LIGHT_ENDS(1) KINETIC_LUMPS(1)");
  // j = 2 to 15 gives equations 583 to 596 in statements 354 to 367. Each relates LIGHT_ENDS(j) to
  // KINETIC_LUMPS(2) and LIGHT_ENDS_FACTORS(j), while 582 ties LIGHT_ENDS(1) to KINETIC_LUMPS(1)
  // alone.
  for (int j = 2; j <= 15; ++j)
    equation(581 + j, 352 + j,
             "#20 LIGHT_ENDS(" + std::to_string(j) + ") #21 KINETIC_LUMPS(2) LIGHT_ENDS_FACTORS(" +
                 std::to_string(j) + ")");
  // j = 1 to 4 gives equations 597 to 600 in statements 368 to 371.
  for (int j = 1; j <= 4; ++j)
    equation(596 + j, 367 + j,
             "#20 C5_COMP(" + std::to_string(j) +
                 ") #21 #21 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4) C5_FRAC(" + std::to_string(j) +
                 ")");
  // Property p for cut c is equation 601 + 4p + c in statement 372 + 4p + c, so the 32 rows fill
  // 601 to 632 and end at statement 403. For example, NAPH (p = 3) for HN (c = 1) is 614 in
  // statement 385.
  const struct {
    // Middle part of the left side, {cut}_<result>_PER_TOTAL.
    const char* result;
    const char* measured;
    // The cut's amount: either its LUMP_CALC total or its volume cumulative at point 53.
    const char* amount;
  } shares[] = {{"SULFUR", "SULFUR_MEAS", "LUMP_CALC"},     {"NIT", "NIT_MEAS", "LUMP_CALC"},
                {"OLE", "OLEF_MEAS", "LUMP_VOLUME_CUM(53)"},  {"NAPH", "NAPH_MEAS", "LUMP_VOLUME_CUM(53)"},
                {"AROM", "AROM_MEAS", "LUMP_VOLUME_CUM(53)"}, {"OLEWT", "OLEF_WT_MEAS", "LUMP_CALC"},
                {"NAPHWT", "NAPH_WT_MEAS", "LUMP_CALC"},      {"AROMWT", "AROM_WT_MEAS", "LUMP_CALC"}};
  for (int p = 0; p < 8; ++p)
    for (int c = 0; c < 4; ++c) {
      const int k = 601 + 4 * p + c;
      equation(k, k - 229,
               forCut(std::string("#20 {cut}_") + shares[p].result + "_PER_TOTAL #21 {cut}_" + shares[p].measured +
                          " {cut}_" + shares[p].amount,
                      cuts[c]));
    }
}

// Every equation and condition by name.
inline std::map<std::string, Entry> entries() {
  // Statements 1 to 182 are built here and qualityEntries adds 183 to 403. The two sets share no
  // equation or condition number, so neither overwrites the other.
  std::map<std::string, Entry> e;
  // k is the equation number and g its statement. As in qualityEntries, a later write to the same
  // number replaces the earlier entry.
  auto equation = [&](int k, int g, std::string text) { e[eqn(k)] = {g, 0, std::move(text), "", ""}; };
  // n is the condition number and d its nesting depth. first and last are equation numbers stored
  // as names. For example, condition(1, 9, 1, ..., 10, 14) says that condition 1's then-branch
  // runs from equation 10 to 14.
  auto condition = [&](int n, int g, int d, std::string text, int first, int last) {
    e[cond(n)] = {g, d, std::move(text), eqn(first), eqn(last)};
  };

  // Base-case cumulative curves.
  equation(1, 1, "#20 BASE_DELUMP_CUM(1) BASE_DELUMP(1)");
  // Statements 1 to 8 each hold one point-1 row of the base cumulative curves.
  equation(2, 2, "#20 BASE_SULFUR_CUM(1) #21 BASE_SULFUR(1) BASE_DELUMP(1)");
  equation(3, 3, "#20 BASE_BN_CUM(1) #21 BASE_BN(1) BASE_DELUMP(1)");
  equation(4, 4, "#20 BASE_SG_INV(1) #22 1.0 BASE_SG(1)");
  equation(5, 5, "#20 BASE_SG_INV_CUM(1) #21 BASE_SG_INV(1) BASE_DELUMP(1)");
  equation(6, 6, "#20 BASE_AROM_CUM(1) #21 #21 BASE_AROM(1) BASE_SG_INV(1) BASE_DELUMP(1)");
  equation(7, 7, "#20 BASE_NAPH_CUM(1) #21 #21 BASE_NAPH(1) BASE_SG_INV(1) BASE_DELUMP(1)");
  equation(8, 8, "#20 BASE_OLEF_CUM(1) #21 #21 BASE_OLEF(1) BASE_SG_INV(1) BASE_DELUMP(1)");
  // From here to equation 23 everything is statement 9, the loop over points 2 to 53. Equation 9
  // is the first name of each pass.
  equation(9, 9, "#20 BASE_SG_INV(i) #22 1.0 BASE_SG(i)");
  // The loop registers equations 10 to 14, then condition 1, then 15 to 19. So the condition comes
  // after its own then-branch.
  condition(1, 9, 1, "#9 BASE_DELUMP(i) 0.0", 10, 14);
  equation(10, 9, "#20 BASE_DELUMP_CUM(i) #19 BASE_DELUMP_CUM(i-1) BASE_DELUMP(i)");
  equation(11, 9, "#20 BASE_SG_INV_CUM(i) #19 BASE_SG_INV_CUM(i-1) #21 BASE_SG_INV(i) BASE_DELUMP(i)");
  equation(12, 9, "#20 BASE_AROM_CUM(i) #19 BASE_AROM_CUM(i-1) #21 #21 BASE_AROM(i) BASE_SG_INV(i) BASE_DELUMP(i)");
  equation(13, 9, "#20 BASE_NAPH_CUM(i) #19 BASE_NAPH_CUM(i-1) #21 #21 BASE_NAPH(i) BASE_SG_INV(i) BASE_DELUMP(i)");
  equation(14, 9, "#20 BASE_OLEF_CUM(i) #19 BASE_OLEF_CUM(i-1) #21 #21 BASE_OLEF(i) BASE_SG_INV(i) BASE_DELUMP(i)");
  equation(15, 9, "#20 BASE_DELUMP_CUM(i) #19 1e-06 BASE_DELUMP_CUM(i-1)");
  equation(16, 9, "#20 BASE_SG_INV_CUM(i) #19 BASE_SG_INV_CUM(i-1) #21 1e-06 BASE_SG_INV(i)");
  equation(17, 9, "#20 BASE_AROM_CUM(i) #19 BASE_AROM_CUM(i-1) #21 1e-06 #21 BASE_AROM(i) BASE_SG_INV(i)");
  equation(18, 9, "#20 BASE_NAPH_CUM(i) #19 BASE_NAPH_CUM(i-1) #21 1e-06 #21 BASE_NAPH(i) BASE_SG_INV(i)");
  equation(19, 9, "#20 BASE_OLEF_CUM(i) #19 BASE_OLEF_CUM(i-1) #21 1e-06 #21 BASE_OLEF(i) BASE_SG_INV(i)");
  // Conditions 2 and 3 each name a single row, 20 and 22. Equations 21 and 23 are registered after
  // them.
  condition(2, 9, 1, "#5 #9 BASE_SULFUR(i) 0.0 #9 BASE_DELUMP(i) 0.0", 20, 20);
  equation(20, 9, "#20 BASE_SULFUR_CUM(i) #19 BASE_SULFUR_CUM(i-1) #21 BASE_SULFUR(i) BASE_DELUMP(i)");
  equation(21, 9, "#20 BASE_SULFUR_CUM(i) #19 BASE_SULFUR_CUM(i-1) #21 1e-06 BASE_SULFUR(i)");
  condition(3, 9, 1, "#5 #9 BASE_BN(i) 0.0 #9 BASE_DELUMP(i) 0.0", 22, 22);
  equation(22, 9, "#20 BASE_BN_CUM(i) #19 BASE_BN_CUM(i-1) #21 BASE_BN(i) BASE_DELUMP(i)");
  equation(23, 9, "#20 BASE_BN_CUM(i) #19 BASE_BN_CUM(i-1) #21 1e-06 BASE_BN(i)");

  // Product lumps and the delumping curve.
  equation(24, 10, "#20 G_RUMP #21 #20 int:1 C5_FRACTION_OF_NAPHTHA #19 KINETIC_LUMPS(3) KINETIC_LUMPS(4)");
  equation(25, 11,
           "#20 L_LUMP #19 #19 KINETIC_LUMPS(5) KINETIC_LUMPS(6) #19 #19 KINETIC_LUMPS(7) KINETIC_LUMPS(8) #19 #19 "
           "KINETIC_LUMPS(9) KINETIC_LUMPS(10) KINETIC_LUMPS(11)");
  // Statement 12: condition 4 names only equation 26. Equation 27 follows it in the emission order
  // as the statement's other row.
  condition(4, 12, 1, "#9 COKERRECRATIO 1.0001", 26, 26);
  equation(26, 12, "#20 REC_LUMP #22 #22 #21 #22 H_SG_MEAS COKERFEEDSG #19 -1.0 COKERRECRATIO COKERRECRATIO "
                   "PROD_YIELD_FRACTION");
  equation(27, 12, "#19 -0.0001 REC_LUMP");
  equation(28, 13,
           "#19 H_LUMP #20 REC_LUMP #19 #19 KINETIC_LUMPS(12) KINETIC_LUMPS(13) #19 #19 KINETIC_LUMPS(14) "
           "KINETIC_LUMPS(15) #19 #19 KINETIC_LUMPS(16) KINETIC_LUMPS(17) #19 #19 KINETIC_LUMPS(18) "
           "KINETIC_LUMPS(19) #19 #19 KINETIC_LUMPS(20) KINETIC_LUMPS(21) #19 #19 KINETIC_LUMPS(22) "
           "KINETIC_LUMPS(23) #19 #19 KINETIC_LUMPS(24) KINETIC_LUMPS(25) #19 #19 KINETIC_LUMPS(26) "
           "KINETIC_LUMPS(27) #19 #19 KINETIC_LUMPS(28) KINETIC_LUMPS(29) #19 #19 KINETIC_LUMPS(30) "
           "KINETIC_LUMPS(31) #19 #19 KINETIC_LUMPS(32) KINETIC_LUMPS(33) #19 KINETIC_LUMPS(34) KINETIC_LUMPS(35)");
  equation(29, 14, "#20 X1 #19 int:1 #21 int:2 DELTA");
  // Statement 15 is a chain of five conditions at depths 1 to 5, and each one names equation 30 as
  // both first and last. Each pass registers equation 30 + m before condition 5 + m, for m = 0 to
  // 4, and then equation 35.
  condition(5, 15, 1, "#10 BASE_TEMP(i) NAPHTHA_CUT_PT", 30, 30);
  equation(30, 15,
           "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) #20 X1 #22 #21 DELTA #19 -155.0 BASE_TEMP(i) #19 -155.0 "
           "NAPHTHA_CUT_PT");
  condition(6, 15, 2, "#10 BASE_TEMP(i) #19 20.0 NAPHTHA_CUT_PT", 30, 30);
  equation(31, 15,
           "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) #19 #20 X1 DELTA #21 0.05 #21 #19 X2 #20 DELTA X1 #20 BASE_TEMP(i) "
           "NAPHTHA_CUT_PT");
  condition(7, 15, 3, "#10 BASE_TEMP(i) #19 -20.0 LCO_CUT_PT", 30, 30);
  equation(32, 15, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) X2");
  condition(8, 15, 4, "#10 BASE_TEMP(i) LCO_CUT_PT", 30, 30);
  equation(33, 15,
           "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) #19 X2 #22 #21 #20 X3 X2 #20 #19 20.0 BASE_TEMP(i) LCO_CUT_PT #19 "
           "-530.0 LCO_CUT_PT");
  condition(9, 15, 5, "#10 BASE_TEMP(i) REC_CUT_PT", 30, 30);
  equation(34, 15, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) X3");
  // Registered last in the pass, after condition 9.
  equation(35, 15, "#20 DELUMPCURVE(i) #21 BASE_DELUMP(i) X4");

  // Mass split into product cuts: the first grid point.
  equation(36, 16, "#20 LN_LUMP_CUM(1) DELUMPCURVE(1)");
  // At point 1 only LN takes DELUMPCURVE(1). The other cuts' cumulatives are identity rows, such
  // as HN_LUMP_CUM(1) = 0.
  equation(37, 17, "#1 HN_LUMP_CUM(1)");
  equation(38, 18, "#1 L_LUMP_CUM(1)");
  equation(39, 19, "#1 H_LUMP_CUM(1)");
  equation(40, 20, "#1 REC_LUMP_CUM(1)");
  equation(41, 21, "#20 LN_LUMP_NONCUM(1) LN_LUMP_CUM(1)");
  equation(42, 22, "#20 HN_LUMP_NONCUM(1) HN_LUMP_CUM(1)");
  equation(43, 23, "#20 L_LUMP_NONCUM(1) L_LUMP_CUM(1)");
  equation(44, 24, "#20 H_LUMP_NONCUM(1) H_LUMP_CUM(1)");
  equation(45, 25, "#20 REC_LUMP_NONCUM(1) REC_LUMP_CUM(1)");
  // Points 2 to 53: LN.
  condition(10, 26, 1, "#12 BASE_TEMP(i) LN_CUT_PT", 46, 46);
  // Points 2 to 53 of every cut belong to statement 26. LN registers 46, condition 10, 47,
  // condition 11, 48, 49, and both conditions name 46.
  equation(46, 26, "#20 LN_LUMP_CUM(i) #19 LN_LUMP_CUM(i-1) DELUMPCURVE(i)");
  condition(11, 26, 2, "#10 BASE_TEMP(i-1) LN_CUT_PT", 46, 46);
  equation(47, 26,
           "#20 LN_LUMP_CUM(i) #19 LN_LUMP_CUM(i-1) #21 #22 #20 LN_CUT_PT BASE_TEMP(i-1) #20 BASE_TEMP(i) "
           "BASE_TEMP(i-1) DELUMPCURVE(i)");
  equation(48, 26, "#20 LN_LUMP_CUM(i) LN_LUMP_CUM(i-1)");
  // The point's non-cumulative amount, written as one tree equal to zero.
  equation(49, 26, "#19 LN_LUMP_NONCUM(i) #20 LN_LUMP_CUM(i-1) LN_LUMP_CUM(i)");
  // HN, L and H by one template.
  struct Cut {
    // lo and hi are the cut points that bound the cut, and outer is the depth-1 test. outerIf is
    // that test's condition number, outerIf + 1 and + 2 are the depth-2 conditions, and firstEqn
    // is the first of five equations.
    std::string cut, lo, hi, outer;
    int outerIf, firstEqn;
  };
  // HN, L and H take equations 50 to 54, 55 to 59 and 60 to 64, and conditions 12 to 14, 15 to 17
  // and 18 to 20. This leaves equation 65 and conditions 21 and 22 for REC.
  const Cut cuts[] = {
      {"HN", "LN_CUT_PT", "NAPHTHA_CUT_PT", "#5 #12 BASE_TEMP(i) NAPHTHA_CUT_PT #9 BASE_TEMP(i) LN_CUT_PT", 12, 50},
      {"L", "NAPHTHA_CUT_PT", "LCO_CUT_PT", "#5 #12 BASE_TEMP(i) LCO_CUT_PT #9 BASE_TEMP(i) NAPHTHA_CUT_PT", 15, 55},
      {"H", "LCO_CUT_PT", "REC_CUT_PT", "#5 #9 BASE_TEMP(i) LCO_CUT_PT #12 BASE_TEMP(i) REC_CUT_PT", 18, 60}};
  for (const auto& c : cuts) {
    const std::vector<std::pair<std::string, std::string>> with = {{"{cut}", c.cut}, {"{lo}", c.lo}, {"{hi}", c.hi}};
    const int k = c.firstEqn;
    // All three conditions of a cut name equation k as both first and last.
    condition(c.outerIf, 26, 1, c.outer, k, k);
    condition(c.outerIf + 1, 26, 2, replaced("#10 BASE_TEMP(i-1) {lo}", with), k, k);
    condition(c.outerIf + 2, 26, 2, replaced("#5 #9 BASE_TEMP(i) {hi} #10 BASE_TEMP(i-1) {hi}", with), k, k);
    // k uses the span from {lo} to BASE_TEMP(i), and k + 2 the span from BASE_TEMP(i-1) to {hi};
    // both are set against BASE_TEMP(i) - BASE_TEMP(i-1). k + 1 takes the whole DELUMPCURVE(i),
    // and k + 3 keeps the previous cumulative.
    equation(k, 26,
             replaced("#20 {cut}_LUMP_CUM(i) #19 {cut}_LUMP_CUM(i-1) #21 #22 #20 BASE_TEMP(i) {lo} #20 BASE_TEMP(i) "
                      "BASE_TEMP(i-1) DELUMPCURVE(i)",
                      with));
    equation(k + 1, 26, replaced("#20 {cut}_LUMP_CUM(i) #19 {cut}_LUMP_CUM(i-1) DELUMPCURVE(i)", with));
    equation(k + 2, 26,
             replaced("#20 {cut}_LUMP_CUM(i) #19 {cut}_LUMP_CUM(i-1) #21 #22 #20 {hi} BASE_TEMP(i-1) #20 "
                      "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPCURVE(i)",
                      with));
    equation(k + 3, 26, replaced("#20 {cut}_LUMP_CUM(i) {cut}_LUMP_CUM(i-1)", with));
    equation(k + 4, 26, replaced("#19 {cut}_LUMP_NONCUM(i) #20 {cut}_LUMP_CUM(i-1) {cut}_LUMP_CUM(i)", with));
  }
  // REC.
  condition(21, 26, 1, "#9 BASE_TEMP(i) REC_CUT_PT", 65, 65);
  condition(22, 26, 2, "#10 BASE_TEMP(i-1) REC_CUT_PT", 65, 65);
  // REC has no upper cut point. 65 uses the span from REC_CUT_PT, 66 takes the whole curve, 67
  // keeps the cumulative and 68 gives the point's amount. Conditions 21 and 22 both name 65.
  equation(65, 26,
           "#20 REC_LUMP_CUM(i) #19 REC_LUMP_CUM(i-1) #21 #22 #20 BASE_TEMP(i) REC_CUT_PT #20 BASE_TEMP(i) "
           "BASE_TEMP(i-1) DELUMPCURVE(i)");
  equation(66, 26, "#20 REC_LUMP_CUM(i) #19 REC_LUMP_CUM(i-1) DELUMPCURVE(i)");
  equation(67, 26, "#20 REC_LUMP_CUM(i) REC_LUMP_CUM(i-1)");
  equation(68, 26, "#19 REC_LUMP_NONCUM(i) #20 REC_LUMP_CUM(i-1) REC_LUMP_CUM(i)");
  // Cut totals and biases.
  equation(69, 27, "#20 G_RUMP_CALC #19 LN_LUMP_CUM(53) HN_LUMP_CUM(53)");
  // Cut totals read the cumulative at 53, the last grid element of every loop.
  equation(70, 28, "#20 LN_LUMP_CALC LN_LUMP_CUM(53)");
  equation(71, 29, "#20 HN_LUMP_CALC HN_LUMP_CUM(53)");
  equation(72, 30, "#20 L_LUMP_CALC L_LUMP_CUM(53)");
  equation(73, 31, "#20 H_LUMP_CALC H_LUMP_CUM(53)");
  equation(74, 32, "#20 REC_LUMP_CALC REC_LUMP_CUM(53)");
  // Bias rows of statements 33 to 36, each one tree equal to zero.
  equation(75, 33, "#19 G_RUMP_BIAS #20 G_RUMP_CALC G_RUMP");
  equation(76, 34, "#19 L_LUMP_BIAS #20 L_LUMP_CALC L_LUMP");
  equation(77, 35, "#19 H_LUMP_BIAS #20 H_LUMP_CALC H_LUMP");
  equation(78, 36, "#19 REC_LUMP_BIAS #20 REC_LUMP_CALC REC_LUMP");

  // Measured sulfur, nitrogen and gravity correlations.
  const std::string sulfur =
      "#20 {cut}_SULFUR_MEAS #21 #21 COKERFEEDSULFUR {cut}_SULF_C #19 #19 {cut}_SUL_BASE_MULT #21 "
      "{cut}_SUL_DRMT_MULT #20 COKERFURNT BASEFURNT #19 #19 #21 {cut}_SUL_DRMP_MULT #20 COKERFURNP BASEFURNP #21 "
      "{cut}_SUL_CFR_MULT #20 COKERRECRATIO BASERECRATIO #19 #19 #21 {cut}_SUL_SG_MULT #20 COKERFEEDSG BASEFEEDSG "
      "#21 {cut}_SUL_SUL_MULT #20 COKERFEEDSULFUR BASEFEEDSULFUR #21 {cut}_SUL_CCR_MULT #20 COKERFEEDCCR BASEFEEDCCR";
  const std::string nitrogen =
      "#20 {cut}_NIT_MEAS #21 #21 COKERFEEDNIT {cut}_NIT_C #19 #19 {cut}_NIT_BASE_MULT #21 {cut}_NIT_DRMT_MULT #20 "
      "COKERFURNT BASEFURNT #19 #19 #21 {cut}_NIT_DRMP_MULT #20 COKERFURNP BASEFURNP #21 {cut}_NIT_CFR_MULT #20 "
      "COKERRECRATIO BASERECRATIO #19 #19 #21 {cut}_NIT_SG_MULT #20 COKERFEEDSG BASEFEEDSG #21 {cut}_NIT_SUL_MULT "
      "#20 COKERFEEDSULFUR BASEFEEDSULFUR #21 {cut}_NIT_NIT_MULT #20 COKERFEEDNIT BASEFEEDNIT";
  const std::string gravity =
      "#20 {cut}_SG_MEAS #19 {k} #19 #19 {cut}_SG_C #21 {cut}_SG_DRMT_MULT #20 COKERFURNT BASEFURNT #19 #19 #21 "
      "{cut}_SG_DRMP_MULT #20 COKERFURNP BASEFURNP #21 {cut}_SG_CFR_MULT #20 COKERRECRATIO BASERECRATIO #19 #21 "
      "{cut}_SG_SG_MULT #20 COKERFEEDSG BASEFEEDSG #21 {cut}_SG_CCR_MULT #20 COKERFEEDCCR BASEFEEDCCR";
  // Cut c gets sulfur equation 79 + c (statement 37 + c), nitrogen equation 84 + c (42 + c), and
  // gravity equation 88 + c (46 + c), with its intercept placed in {k}. Equation 83, statement 41,
  // sits between them as REC sulfur.
  const std::pair<const char*, const char*> withIntercept[] = {
      {"LN", "0.6971"}, {"HN", "0.7861"}, {"L", "0.8654"}, {"H", "0.9465"}};
  for (int c = 0; c < 4; ++c) {
    const auto [cut, k] = withIntercept[c];
    equation(79 + c, 37 + c, replaced(sulfur, {{"{cut}", cut}}));
    equation(84 + c, 42 + c, replaced(nitrogen, {{"{cut}", cut}}));
    equation(88 + c, 46 + c, replaced(gravity, {{"{cut}", cut}, {"{k}", k}}));
  }
  equation(83, 41, "#20 REC_SULFUR_MEAS #21 H_SULFUR_MEAS REC_TO_H_SULFUR_RATIO");

  // Delumped sulfur, nitrogen, gravity and carbon residue curves.
  for (int b = 1; b <= 6; ++b)
    for (int p = 0; p < 4; ++p) equation(92 + 4 * (b - 1) + p, 50, band(b, residueCurves()[static_cast<std::size_t>(p)]));
  // Band n + 1's condition tests BASE_TEMP(i) against residueLimits[n]. Band 6 has no condition
  // and is registered last, before 116.
  const char* residueLimits[] = {"150.0", "290.0", "540.0", "750.0", "REC_CUT_PT"};
  // Conditions 23 to 27, at depths 1 to 5, all start at equation 92 and end at the last curve of
  // their own band. For example, condition 25 (n = 2) ends at 103, the fourth curve of band 3.
  for (int n = 0; n < 5; ++n)
    condition(23 + n, 50, n + 1, std::string("#10 BASE_TEMP(i) ") + residueLimits[n], 92, 95 + 4 * n);
  equation(116, 50, "#20 DELUMPSG(i) #22 1.0 DELUMPINVSG(i)");
  const auto atFirst = residueSumsAtFirst();
  // Point-1 sums: statements 51 to 68, one per equation.
  for (std::size_t r = 0; r < atFirst.size(); ++r)
    equation(117 + static_cast<int>(r), 51 + static_cast<int>(r),
             replaced("#20 {S}(1) #21 {D}(1) {C}_LUMP_NONCUM(1)",
                      {{"{S}", atFirst[r][0]}, {"{D}", atFirst[r][1]}, {"{C}", atFirst[r][2]}}));
  const auto inLoop = residueSumsInLoop();
  // All 18 in-loop sums are in statement 69, registered in index order.
  for (std::size_t r = 0; r < inLoop.size(); ++r)
    equation(135 + static_cast<int>(r), 69,
             replaced("#20 {S}(i) #19 {S}(i-1) #21 {D}(i) {C}_LUMP_NONCUM(i)",
                      {{"{S}", inLoop[r][0]}, {"{D}", inLoop[r][1]}, {"{C}", inLoop[r][2]}}));

  // Sulfur, nitrogen, gravity and carbon residue predictions.
  const std::string byMass = "#20 {C}_{Q}_PRED #22 {C}_{Q}_CUM(53) {M}";
  const std::string byGravity = "#20 {C}_SG_PRED #22 {M} {C}_INVSG_CUM(53)";
  const std::string bias = "#19 {C}_{Q}_BIAS #20 {C}_{Q}_PRED {C}_{Q}_MEAS";
  // LN and HN use their cumulative at point 53 directly; L and H use their LUMP_CALC totals.
  const std::pair<std::string, std::string> masses[] = {
      {"LN", "LN_LUMP_CUM(53)"}, {"HN", "HN_LUMP_CUM(53)"}, {"L", "L_LUMP_CALC"}, {"H", "H_LUMP_CALC"}};
  // Writes equations k to k + 3 in statements g to g + 3, one per cut in LN, HN, L, H order. For
  // example, four(169, 85, byMass, "NIT") makes 171, L_NIT_PRED, in statement 87.
  auto four = [&](int k, int g, const std::string& text, const std::string& q) {
    for (int c = 0; c < 4; ++c) {
      const auto& [cut, mass] = masses[c];
      equation(k + c, g + c, replaced(text, {{"{C}", cut}, {"{Q}", q}, {"{M}", mass}}));
    }
  };
  four(153, 70, byMass, "SULFUR");
  four(157, 74, byMass, "CCR");
  // Condition 28 names only equation 161. Equation 162 is the other row of statement 78, and
  // emissionOrder places the condition between them.
  condition(28, 78, 1, "#9 REC_LUMP_CALC int:0", 161, 161);
  equation(161, 78, "#20 REC_SULFUR_PRED #22 REC_SULFUR_CUM(53) REC_LUMP_CALC");
  equation(162, 78, "#20 REC_SULFUR_PRED H_SULFUR_PRED");
  four(163, 79, bias, "SULFUR");
  equation(167, 83, "#19 REC_SULFUR_BIAS #20 REC_SULFUR_PRED REC_SULFUR_MEAS");
  equation(168, 84,
           "#20 TOTAL_H_SULFUR_MEAS #22 #19 #21 H_SULFUR_MEAS H_LUMP_CUM(53) #21 REC_SULFUR_MEAS REC_LUMP_CUM(53) "
           "#19 H_LUMP_CUM(53) REC_LUMP_CUM(53)");
  four(169, 85, byMass, "NIT");
  four(173, 89, bias, "NIT");
  // SG predictions 177 to 180 in statements 93 to 96; their biases follow as 181 to 184.
  four(177, 93, byGravity, "SG");
  four(181, 97, bias, "SG");

  // Volume curve and volume split into cuts.
  equation(185, 101, "#20 DELUMPVOLUMECURVEUNNORM(1) #22 DELUMPCURVE(1) DELUMPSG(1)");
  // Statements 101 and 102 hold point 1. Equations 187 and 188 form loop 103, and 189 forms loop
  // 104.
  equation(186, 102, "#20 DELUMPVOLUMECURVEUNNORMCUM(1) DELUMPVOLUMECURVEUNNORM(1)");
  equation(187, 103, "#20 DELUMPVOLUMECURVEUNNORM(i) #22 DELUMPCURVE(i) DELUMPSG(i)");
  equation(188, 103, "#20 DELUMPVOLUMECURVEUNNORMCUM(i) #19 DELUMPVOLUMECURVEUNNORM(i) "
                     "DELUMPVOLUMECURVEUNNORMCUM(i-1)");
  equation(189, 104, "#20 DELUMPVOLUMECURVE(i) #22 DELUMPVOLUMECURVEUNNORM(i) DELUMPVOLUMECURVEUNNORMCUM(53)");
  equation(190, 105, "#20 LN_LUMP_VOLUME_CUM(1) DELUMPVOLUMECURVE(1)");
  equation(191, 106, "#1 HN_LUMP_VOLUME_CUM(1)");
  equation(192, 107, "#1 L_LUMP_VOLUME_CUM(1)");
  equation(193, 108, "#1 H_LUMP_VOLUME_CUM(1)");
  equation(194, 109, "#1 REC_LUMP_VOLUME_CUM(1)");
  equation(195, 110, "#20 LN_LUMP_VOLUME(1) LN_LUMP_VOLUME_CUM(1)");
  equation(196, 111, "#20 HN_LUMP_VOLUME(1) HN_LUMP_VOLUME_CUM(1)");
  equation(197, 112, "#20 L_LUMP_VOLUME(1) L_LUMP_VOLUME_CUM(1)");
  equation(198, 113, "#20 H_LUMP_VOLUME(1) H_LUMP_VOLUME_CUM(1)");
  equation(199, 114, "#20 REC_LUMP_VOLUME(1) REC_LUMP_VOLUME_CUM(1)");
  // whole takes all of DELUMPVOLUMECURVE(i). below uses the span from BASE_TEMP(i-1) to {X}, and
  // above the span from {X} to BASE_TEMP(i). none keeps the cumulative, and volume gives the
  // point's non-cumulative volume.
  const std::map<std::string, std::string> amounts = {
      {"whole", "#20 {cut}_LUMP_VOLUME_CUM(i) #19 {cut}_LUMP_VOLUME_CUM(i-1) DELUMPVOLUMECURVE(i)"},
      {"below", "#20 {cut}_LUMP_VOLUME_CUM(i) #19 {cut}_LUMP_VOLUME_CUM(i-1) #21 #22 #20 {X} BASE_TEMP(i-1) #20 "
                "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"},
      {"above", "#20 {cut}_LUMP_VOLUME_CUM(i) #19 {cut}_LUMP_VOLUME_CUM(i-1) #21 #22 #20 BASE_TEMP(i) {X} #20 "
                "BASE_TEMP(i) BASE_TEMP(i-1) DELUMPVOLUMECURVE(i)"},
      {"none", "#20 {cut}_LUMP_VOLUME_CUM(i) {cut}_LUMP_VOLUME_CUM(i-1)"},
      {"volume", "#19 {cut}_LUMP_VOLUME(i) #20 {cut}_LUMP_VOLUME_CUM(i-1) {cut}_LUMP_VOLUME_CUM(i)"}};
  // Equations 200 to 222 of statement 115, where x fills {X} and stays empty for shapes without
  // it. REC has no below row, so it has four equations where HN, L and H have five.
  const struct {
    int k;
    const char* cut;
    const char* amount;
    const char* x;
  } split[] = {{200, "LN", "whole", ""},
               {201, "LN", "below", "LN_CUT_PT"},
               {202, "LN", "none", ""},
               {203, "LN", "volume", ""},
               {204, "HN", "above", "LN_CUT_PT"},
               {205, "HN", "whole", ""},
               {206, "HN", "below", "NAPHTHA_CUT_PT"},
               {207, "HN", "none", ""},
               {208, "HN", "volume", ""},
               {209, "L", "above", "NAPHTHA_CUT_PT"},
               {210, "L", "whole", ""},
               {211, "L", "below", "LCO_CUT_PT"},
               {212, "L", "none", ""},
               {213, "L", "volume", ""},
               {214, "H", "above", "LCO_CUT_PT"},
               {215, "H", "whole", ""},
               {216, "H", "below", "REC_CUT_PT"},
               {217, "H", "none", ""},
               {218, "H", "volume", ""},
               {219, "REC", "above", "REC_CUT_PT"},
               {220, "REC", "whole", ""},
               {221, "REC", "none", ""},
               {222, "REC", "volume", ""}};
  for (const auto& s : split) equation(s.k, 115, replaced(amounts.at(s.amount), {{"{cut}", s.cut}, {"{X}", s.x}}));
  // Conditions 29 to 41. For each cut, the depth-1 test comes first, then its depth-2 tests, all
  // naming the cut's first equation.
  const struct {
    int n, depth, first;
    const char* text;
  } splitConditions[] = {
      {29, 1, 200, "#12 BASE_TEMP(i) LN_CUT_PT"},
      {30, 2, 200, "#10 BASE_TEMP(i-1) LN_CUT_PT"},
      {31, 1, 204, "#5 #12 BASE_TEMP(i) NAPHTHA_CUT_PT #9 BASE_TEMP(i) LN_CUT_PT"},
      {32, 2, 204, "#10 BASE_TEMP(i-1) LN_CUT_PT"},
      {33, 2, 204, "#5 #9 BASE_TEMP(i) NAPHTHA_CUT_PT #10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"},
      {34, 1, 209, "#5 #12 BASE_TEMP(i) LCO_CUT_PT #9 BASE_TEMP(i) NAPHTHA_CUT_PT"},
      {35, 2, 209, "#10 BASE_TEMP(i-1) NAPHTHA_CUT_PT"},
      {36, 2, 209, "#5 #9 BASE_TEMP(i) LCO_CUT_PT #10 BASE_TEMP(i-1) LCO_CUT_PT"},
      {37, 1, 214, "#5 #12 BASE_TEMP(i) REC_CUT_PT #9 BASE_TEMP(i) LCO_CUT_PT"},
      {38, 2, 214, "#10 BASE_TEMP(i-1) LCO_CUT_PT"},
      {39, 2, 214, "#5 #9 BASE_TEMP(i) REC_CUT_PT #10 BASE_TEMP(i-1) REC_CUT_PT"},
      {40, 1, 219, "#9 BASE_TEMP(i) REC_CUT_PT"},
      {41, 2, 219, "#10 BASE_TEMP(i-1) REC_CUT_PT"}};
  // Each cut's statement takes one row: its first equation's.
  for (const auto& c : splitConditions) condition(c.n, 115, c.depth, c.text, c.first, c.first);

  // Measured aromatics, naphthenes and olefins.
  const std::string measured =
      "#20 {cut}_{prop}_MEAS #19 {k} #19 #19 {cut}_{prop}_C #21 {cut}_{prop}_DRMT_MULT #20 COKERFURNT BASEFURNT #19 "
      "#19 #21 {cut}_{prop}_DRMP_MULT #20 COKERFURNP BASEFURNP #21 {cut}_{prop}_CFR_MULT #20 COKERRECRATIO "
      "BASERECRATIO #19 #21 {cut}_{prop}_SG_MULT #20 COKERFEEDSG BASEFEEDSG #21 {cut}_{prop}_CCR_MULT #20 "
      "COKERFEEDCCR BASEFEEDCCR";
  // Three properties for four cuts give equations 223 to 234 in statements 116 to 127.
  const struct {
    const char* prop;
    const char* cut;
    const char* k;
  } intercepts[] = {{"AROM", "LN", "4.35"},  {"AROM", "HN", "21.7"}, {"AROM", "L", "39.0"}, {"AROM", "H", "59.0"},
                    {"NAPH", "LN", "11.73"}, {"NAPH", "HN", "19.6"}, {"NAPH", "L", "24.25"}, {"NAPH", "H", "16.25"},
                    {"OLEF", "LN", "58.43"}, {"OLEF", "HN", "30.2"}, {"OLEF", "L", "12.5"}, {"OLEF", "H", "8.5"}};
  for (int m = 0; m < 12; ++m)
    equation(223 + m, 116 + m,
             replaced(measured, {{"{cut}", intercepts[m].cut}, {"{prop}", intercepts[m].prop}, {"{k}", intercepts[m].k}}));

  // Delumped composition and quality-index curves.
  for (int b = 1; b <= 5; ++b)
    for (int p = 0; p < 8; ++p)
      equation(235 + 8 * (b - 1) + p, 128, band(b, compositionCurves()[static_cast<std::size_t>(p)]));
  // Replaces the band-3 PPI entry the loop just wrote (235 + 8 × 2 + 7 = 258). Its first two
  // factor names differ from the template's, so this call must stay after the loop.
  equation(258, 128, "#20 DELUMPPPI(i) #21 #19 PPI_X3 #21 0.004 #21 #20 PPI_X2 PPI_X2 #19 -290.0 BASE_TEMP(i) "
                     "BASE_PPI(i)");
  // Four limits for five bands: band 5 has no condition.
  const char* compositionLimits[] = {"150.0", "290.0", "540.0", "750.0"};
  // Conditions 42 to 45 all start at 235 and end at their band's last curve. For example,
  // condition 43 (n = 1) ends at 250.
  for (int n = 0; n < 4; ++n)
    condition(42 + n, 128, n + 1, std::string("#10 BASE_TEMP(i) ") + compositionLimits[n], 235, 242 + 8 * n);
  // Equations 275 to 279 close each pass of loop 128, after the bands.
  equation(275, 128, "#19 #19 DELUMPNAPH(i) DELUMPOLEF(i) #19 DELUMPPARF(i) #19 -100.0 DELUMPAROM(i)");
  // A component's weight curve uses its volume curve, its base gravity and DELUMPSG(i). It is
  // filled for aromatics, naphthenes and olefins.
  const std::string byWeight = "#20 {W}(i) #22 #21 100.0 #21 {D}(i) {S}(i) #21 100.0 DELUMPSG(i)";
  equation(276, 128, replaced(byWeight, {{"{W}", "DELUMPAROMWT"}, {"{D}", "DELUMPAROM"}, {"{S}", "BASE_AROM_SG"}}));
  equation(277, 128, replaced(byWeight, {{"{W}", "DELUMPNAPHWT"}, {"{D}", "DELUMPNAPH"}, {"{S}", "BASE_NAPH_SG"}}));
  equation(278, 128, replaced(byWeight, {{"{W}", "DELUMPOLEFWT"}, {"{D}", "DELUMPOLEF"}, {"{S}", "BASE_OLE_SG"}}));
  equation(279, 128, "#19 #19 DELUMPNAPHWT(i) DELUMPOLEFWT(i) #19 DELUMPPARFWT(i) #19 -100.0 DELUMPAROMWT(i)");

  // Cut cumulatives of composition and quality, and boiling points.
  const auto sums = cutSums();
  // For row r and cut c, k = 280 + 4r + c lies in statement k - 151. For example, RON_CUM (r = 6)
  // for L (c = 2) is 306 in statement 155, and its loop row is 359 in statement 182.
  for (std::size_t r = 0; r < sums.size(); ++r)
    for (std::size_t c = 0; c < 4; ++c) {
      const Pairs with = {{"{cut}", fourCuts()[c]}, {"{array}", sums[r][0]}, {"{curve}", sums[r][1]},
                          {"{weight}", sums[r][2]}};
      const int k = 280 + static_cast<int>(4 * r + c);
      equation(k, k - 151, replaced("#20 {cut}_{array}(1) #21 {curve}(1) {cut}_{weight}(1)", with));
      equation(333 + static_cast<int>(4 * r + c), 182,
               replaced("#20 {cut}_{array}(i) #19 {cut}_{array}(i-1) #21 {curve}(i) {cut}_{weight}(i)", with));
    }
  const auto walkRows = walks();
  for (std::size_t w = 0; w < walkRows.size(); ++w) {
    const Pairs with = {{"{cut}", walkRows[w][0]}, {"{walk}", walkRows[w][1]}, {"{q}", walkRows[w][2]}};
    // Walk starts follow the point-1 cut sums: 324 + w, in statement 173 + w.
    const int start = 324 + static_cast<int>(w);
    equation(start, start - 151, replaced("#20 {cut}_{walk}(1) BASE_TEMP(1)", with));
    // For example, the REC walk at 0.5 (w = 4) uses equations 389 to 391 and conditions 54 and 55.
    const int k = 377 + 3 * static_cast<int>(w), n = 46 + 2 * static_cast<int>(w);
    // Depth 1 tests the cut's volume cumulative at i, taken with its total at 53, against the
    // level {q}. Depth 2 makes the same test at i - 1. Both name k as first and last.
    condition(n, 182, 1, replaced("#12 #22 {cut}_LUMP_VOLUME_CUM(i) {cut}_LUMP_VOLUME_CUM(53) {q}", with), k, k);
    condition(n + 1, 182, 2, replaced("#12 #22 {cut}_LUMP_VOLUME_CUM(i-1) {cut}_LUMP_VOLUME_CUM(53) {q}", with), k, k);
    // k takes BASE_TEMP(i). k + 1 combines BASE_TEMP(i-1), BASE_TEMP(i), the cumulatives at i and
    // i - 1, and {q}. k + 2 keeps the previous value.
    equation(k, 182, replaced("#20 {cut}_{walk}(i) BASE_TEMP(i)", with));
    equation(k + 1, 182,
             replaced("#20 {cut}_{walk}(i) #19 BASE_TEMP(i-1) #21 #22 #20 BASE_TEMP(i) BASE_TEMP(i-1) #20 #22 "
                      "{cut}_LUMP_VOLUME_CUM(i) {cut}_LUMP_VOLUME_CUM(53) #22 {cut}_LUMP_VOLUME_CUM(i-1) "
                      "{cut}_LUMP_VOLUME_CUM(53) #20 {q} {cut}_LUMP_VOLUME_CUM(i-1)",
                      with));
    equation(k + 2, 182, replaced("#20 {cut}_{walk}(i) {cut}_{walk}(i-1)", with));
  }
  qualityEntries(e);
  return e;
}

// The loops: statement, first element, last element, and the names one pass
// registers in order.
struct Loop {
  // The statement number. It matches the group of every entry named in pass.
  int group;
  // Passes run once for each element from first to last, inclusive.
  int first;
  int last;
  // Names in the order one element registers them. Each condition comes after the last row it
  // names.
  std::vector<std::string> pass;
};

inline std::vector<Loop> loops() {
  // Loop 9's pass has 18 names: 9, then 10 to 14, condition 1, 15 to 19, then the sulfur and
  // nitrogen rows with conditions 2 and 3.
  std::vector<std::string> one = {eqn(9)};
  for (int k = 10; k <= 14; ++k) one.push_back(eqn(k));
  one.push_back(cond(1));
  for (int k = 15; k <= 19; ++k) one.push_back(eqn(k));
  for (const auto& name : {eqn(20), cond(2), eqn(21), eqn(22), cond(3), eqn(23)}) one.push_back(name);
  std::vector<std::string> two;
  // Equation k then condition k - 25, so equations 30 to 34 alternate with conditions 5 to 9.
  for (int k = 30; k <= 34; ++k) {
    two.push_back(eqn(k));
    two.push_back(cond(k - 25));
  }
  two.push_back(eqn(35));
  std::vector<std::string> three = {eqn(46), cond(10), eqn(47), cond(11), eqn(48), eqn(49)};
  // For HN, L and H, the depth-2 condition n + 1 comes before the depth-1 condition n. For
  // example, c = 1 gives 55, condition 16, 56, condition 15, 57, condition 17, 58, 59.
  for (int c = 0; c < 3; ++c) {
    const int k = 50 + 5 * c, n = 12 + 3 * c;
    for (const auto& name : {eqn(k), cond(n + 1), eqn(k + 1), cond(n), eqn(k + 2), cond(n + 2), eqn(k + 3), eqn(k + 4)})
      three.push_back(name);
  }
  for (const auto& name : {eqn(65), cond(22), eqn(66), cond(21), eqn(67), eqn(68)}) three.push_back(name);
  std::vector<std::string> residueBands;
  // Four curves per band across six bands, with condition 23 + b after each of the first five,
  // then 116: 30 names per pass.
  for (int b = 0; b < 6; ++b) {
    for (int p = 0; p < 4; ++p) residueBands.push_back(eqn(92 + 4 * b + p));
    if (b < 5) residueBands.push_back(cond(23 + b));
  }
  residueBands.push_back(eqn(116));
  std::vector<std::string> residueSums;
  for (int k = 135; k <= 152; ++k) residueSums.push_back(eqn(k));
  // In each cut the equations run in number order, with the cut's conditions between them. LN and
  // REC have two conditions; HN, L and H have three.
  const std::vector<std::string> split = {
      eqn(200), cond(29), eqn(201), cond(30), eqn(202), eqn(203),                       // LN
      eqn(204), cond(32), eqn(205), cond(31), eqn(206), cond(33), eqn(207), eqn(208),  // HN
      eqn(209), cond(35), eqn(210), cond(34), eqn(211), cond(36), eqn(212), eqn(213),  // L
      eqn(214), cond(38), eqn(215), cond(37), eqn(216), cond(39), eqn(217), eqn(218),  // H
      eqn(219), cond(41), eqn(220), cond(40), eqn(221), eqn(222)};                     // REC
  std::vector<std::string> compositionBands;
  // Eight curves per band across five bands, with conditions 42 to 45 after the first four, then
  // 275 to 279: 49 names per pass.
  for (int b = 0; b < 5; ++b) {
    for (int p = 0; p < 8; ++p) compositionBands.push_back(eqn(235 + 8 * b + p));
    if (b < 4) compositionBands.push_back(cond(42 + b));
  }
  for (int k = 275; k <= 279; ++k) compositionBands.push_back(eqn(k));
  std::vector<std::string> cutSumsAndWalks;
  // Loop 182 registers the 44 in-loop cut sums first. Then come the nine walks, each as k,
  // condition n, k + 1, condition n + 1, k + 2.
  for (int k = 333; k <= 376; ++k) cutSumsAndWalks.push_back(eqn(k));
  for (int w = 0; w < 9; ++w)
    for (const auto& name : {eqn(377 + 3 * w), cond(46 + 2 * w), eqn(378 + 3 * w), cond(47 + 2 * w), eqn(379 + 3 * w)})
      cutSumsAndWalks.push_back(name);
  // Loops whose texts use element i - 1 start at 2, and point 1 is written as separate statements.
  // Statements 15, 50, 104 and 128 have no i - 1 term and start at 1. Every loop ends at 53, the
  // point that the cut totals read.
  return {{9, 2, 53, one},               {15, 1, 53, two},                {26, 2, 53, three},
          {50, 1, 53, residueBands},    {69, 2, 53, residueSums},        {103, 2, 53, {eqn(187), eqn(188)}},
          {104, 1, 53, {eqn(189)}},     {115, 2, 53, split},             {128, 1, 53, compositionBands},
          {182, 2, 53, cutSumsAndWalks}};
}

// Every registration of one JacPattern call, by name, in order.
inline std::vector<std::string> emissionOrder() {
  // Walks statements 1 to 403 in order. Rows outside loops enter as single names, and each loop
  // enters as its pass repeated once per element.
  std::vector<std::string> order;
  const auto all = loops();
  // Appends a loop's pass once for each element. Loop 9 adds 52 passes of 18 names, 936 names in
  // all. A group with no Loop adds nothing.
  auto loop = [&](int group) {
    for (const auto& l : all)
      if (l.group == group)
        for (int i = l.first; i <= l.last; ++i) order.insert(order.end(), l.pass.begin(), l.pass.end());
  };
  // Point-1 statements 1 to 8 come before loop 9.
  for (int k = 1; k <= 8; ++k) order.push_back(eqn(k));
  loop(9);
  // Statements 10 to 14, with condition 4 after equation 26, the row it names.
  for (const auto& name : {eqn(24), eqn(25), eqn(26), cond(4), eqn(27), eqn(28), eqn(29)}) order.push_back(name);
  loop(15);
  for (int k = 36; k <= 45; ++k) order.push_back(eqn(k));
  loop(26);
  // Cut totals, biases and the measured sulfur, nitrogen and gravity rows.
  for (int k = 69; k <= 91; ++k) order.push_back(eqn(k));
  // For stretches whose registration order is their number order.
  auto run = [&](int first, int last) {
    for (int k = first; k <= last; ++k) order.push_back(eqn(k));
  };
  loop(50);
  run(117, 134);
  loop(69);
  run(153, 161);
  // Condition 28 follows 161, the row it names, and comes before 162.
  order.push_back(cond(28));
  run(162, 186);
  loop(103);
  loop(104);
  run(190, 199);
  loop(115);
  run(223, 234);
  loop(128);
  // Point-1 cut sums, then the walk starts.
  run(280, 332);
  loop(182);
  // Quality rows are in number order, which is also their statement order since g = k - 221.
  run(404, 557);
  // Carbon-residue chains: each condition comes right after its single row, and the bias comes
  // last.
  for (int c = 0; c < 4; ++c) {
    const int k = 558 + 4 * c, n = 64 + 2 * c;
    for (const auto& name : {eqn(k), cond(n), eqn(k + 1), cond(n + 1), eqn(k + 2), eqn(k + 3)}) order.push_back(name);
  }
  // Benzene, light ends, C5 components and shares, in number order.
  run(574, 632);
  return order;
}

}  // namespace written
