// Morlith's script table, the script objects that ScriptText hands the host,
// and the lines of its "init" script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "quorra/quorra.h"
#include "script_text.h"
#include "session.h"
#include "test_support.h"

using testing_support::freshPlugin;
using testing_support::isBase64;
using testing_support::scriptsOf;
using testing_support::Trace;

namespace {

// Copies each UTF-16 unit into one char, up to the terminating zero, so the result matches the
// script text only where every unit is below 256.
std::string narrow(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

// One value line taken apart: "Me.<name>[(i[,j])].value = <text>".
struct Line {
  std::string name;
  std::vector<int> indices;
  std::string text;
  // Upper-cases the name and appends the indices, so name "Base_SG" with indices {34} gives
  // "BASE_SG(34)", and {2,5} gives "BASE_SG(2,5)"; this is the form the session's find lookups and
  // the expected element set below use.
  std::string element() const {  // NAME, NAME(k) or NAME(i,j) in the registered case
    std::string out;
    for (char c : name) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t k = 0; k < indices.size(); ++k) out += (k ? "," : "(") + std::to_string(indices[k]);
    return indices.empty() ? out : out + ")";
  }
};

// Splits a line such as "Me.Base_BN(1).value = 0." into name "Base_BN", indices {1} and text "0.";
// a bad line records a test failure, but parsing goes on.
Line parse(const std::string& line) {
  Line out;
  const auto value = line.find(".value = ");
  EXPECT_EQ(line.rfind("Me.", 0), 0u) << line;
  EXPECT_NE(value, std::string::npos) << line;
  // The target runs from just after the three characters of "Me." up to ".value = ", and the text
  // starts nine characters past that separator.
  std::string target = line.substr(3, value - 3);
  out.text = line.substr(value + 9);
  if (const auto open = target.find('('); open != std::string::npos) {
    // Drops the '(' and the target's last character, which is taken to be the closing ')'.
    std::string list = target.substr(open + 1, target.size() - open - 2);
    target.resize(open);
    std::istringstream in(list);
    for (std::string index; std::getline(in, index, ',');) {
      // Each index must be a non-empty run of digits without a leading zero, so "01" or "" in a
      // list fails the test.
      EXPECT_TRUE(!index.empty() && index[0] != '0' &&
                  index.find_first_not_of("0123456789") == std::string::npos)
          << line;
      out.indices.push_back(std::stoi(index));
    }
  }
  out.name = target;
  return out;
}

// The session and the init script's body lines, once for the tests here.
struct Script {
  std::ostringstream messages;
  host::Session session{"Morlith", messages};
  std::vector<std::string> body;  // without their line feeds
  std::vector<Line> values;       // the value lines, in order
  // Defaults are applied before the script is asked for, so the value lines carry the default
  // values; the first and last body lines are the two commands and are left out of values, so
  // values[k] is body[k + 1].
  Script() {
    session.applyDefaults();
    const std::string text = narrow(session.model().ScriptText(u"init", 0));
    // The script must end with a line feed, so every line, the last one included, is terminated.
    EXPECT_EQ(text.back(), '\n');
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) body.push_back(line);
    for (std::size_t k = 1; k + 1 < body.size(); ++k) values.push_back(parse(body[k]));
  }
};

// The instance is built on the first call and then shared, so the script is generated once for all
// the tests that read it.
Script& script() {
  static Script instance;
  return instance;
}

// The names the script writes in a case of their own; the others are lower case
// but for the letters VBI.
const std::set<std::string> kMixedCase = {
    "Base_BN", "Base_BN_cum", "Base_delump", "Base_delump_cum", "Base_SG", "Base_SG_INV", "Base_SG_INV_cum",
    "Base_sulfur", "Base_sulfur_cum", "Base_temp", "Base_visc38", "Base_visc50", "Base_visc60", "Base_visc100",
    "BaseConv", "BaseFeedSG", "BaseFeedSulfur", "C5_Comp", "C5_Frac", "C5_Fraction_Of_Naphtha", "DelumpBN",
    "DelumpCurve", "DelumpINVSG", "DelumpMoleCurve", "DelumpMW", "DelumpOverMW", "DelumpSG", "DelumpSulfur",
    "DelumpVisc38", "DelumpVisc50", "DelumpVisc60", "DelumpVisc100", "DelumpVolumeCurve",
    "DelumpVolumeCurveUnnorm", "DelumpVolumeCurveUnnormCum", "Kinetic_lumps", "Light_Ends", "Light_Ends_Factors",
    "VBConv", "VBFeedNit", "VBFeedSG", "VBFeedSulfur", "Visc38_x1", "Visc38_x2", "Visc38_x3", "Visc38_x4",
    "Visc50_x1", "Visc50_x2", "Visc50_x3", "Visc50_x4", "Visc60_x1", "Visc60_x2", "Visc60_x3", "Visc60_x4",
    "Visc100_x1", "Visc100_x2", "Visc100_x3", "Visc100_x4", "X1", "X2", "X3", "X4"};

}  // namespace

// The "init" script heads the table (the library and model scripts after it
// are tested with every model's): its header, its body of command and value
// lines, each ended by one line feed, and its null; its object's length counts
// the body's characters, and the answer is the body run together.
TEST(MorlithScripts, TheInitScriptHeadsTheTable) {
  // A fresh plugin and model keep earlier calls out of the trace, which must hold exactly the five
  // calls ScriptText makes; the fifth carries the script array.
  auto plugin = freshPlugin("Morlith");
  auto model = plugin->create();
  Trace trace;
  const char16_t* text = model->ScriptText(u"init", 7);
  const auto first = trace.take();
  ASSERT_EQ(first.size(), 5u);
  const QX_Script* scripts = scriptsOf(first[4]);
  ASSERT_NE(scripts, nullptr);
  const char** table = scripts[0].Table();
  EXPECT_STREQ(table[0], "init");
  EXPECT_STREQ(table[1], "DisableIncrementalUpdate\n");
  long long initChars = 0;
  // Entries 1 to 12288 are the body lines, entry 0 is the script's name and entry 12289 is the
  // null that ends the table.
  for (int entry = 1; entry <= 12288; ++entry) {
    ASSERT_NE(table[entry], nullptr) << entry;
    const std::size_t length = std::strlen(table[entry]);
    EXPECT_EQ(table[entry][length - 1], '\n') << entry;
    EXPECT_EQ(std::strchr(table[entry], '\r'), nullptr) << entry;
    // The first line feed being the last character proves that each entry is exactly one line.
    EXPECT_EQ(std::strchr(table[entry], '\n'), table[entry] + length - 1) << entry;
    initChars += static_cast<long long>(length);
  }
  EXPECT_STREQ(table[12288], "EnableIncrementalUpdate\n");
  EXPECT_EQ(table[12289], nullptr);
  // The first traced call reports the script's index and the summed length of all body entries.
  EXPECT_EQ(first[0], "QX_Script 0 " + std::to_string(initChars));
  ASSERT_NE(text, nullptr);
  std::string body;
  for (int entry = 1; entry <= 12288; ++entry) body += table[entry];
  // The returned text must equal the body entries joined in table order.
  EXPECT_EQ(narrow(text), body);
}

TEST(MorlithInitScript, TheLinesTheirFormsAndTheirPlaces) {
  const auto& s = script();
  // 12288 lines are the two commands plus 12286 value lines, which the forms count below splits as
  // 236 + 5690 + 6360.
  ASSERT_EQ(s.body.size(), 12288u);
  EXPECT_EQ(s.body.front(), "DisableIncrementalUpdate");
  EXPECT_EQ(s.body.back(), "EnableIncrementalUpdate");
  EXPECT_EQ(s.body[1], "Me.Base_BN(1).value = 0.");
  EXPECT_EQ(s.body[12286].rfind("Me.X4.value = ", 0), 0u) << s.body[12286];

  std::map<std::size_t, int> forms;
  for (const auto& line : s.values) ++forms[line.indices.size()];
  // Counts value lines by how many indices they have: scalars, one-index elements and two-index
  // elements.
  EXPECT_EQ(forms, (std::map<std::size_t, int>{{0, 236}, {1, 5690}, {2, 6360}}));

  // Places the rules give.
  auto at = [&](const std::string& text) {
    // Returns the position of the first body line that starts with the given text, or -1 if none
    // does.
    for (std::size_t k = 0; k < s.body.size(); ++k)
      if (s.body[k].rfind(text, 0) == 0) return static_cast<long>(k);
    return -1L;
  };
  // Each pair must sit on consecutive lines; the pairs fix neighbours where names share a prefix
  // or differ in a digit run, where a two-index name wraps from (1,20) to (2,1), and where the two
  // quoted-text lines fall among the values.
  const std::pair<const char*, const char*> adjacent[] = {
      {"Me.mw_twu_mw02(53,20).value = ", "Me.mw_twu_mw(1,1).value = "},
      {"Me.mw_twu_mw0(53).value = ", "Me.mw_twu_mw01(1,1).value = "},
      {"Me.C5_Fraction_Of_Naphtha.value = ", "Me.ComponentList.value = \"Default\""},
      {"Me.ComponentList.value = \"Default\"", "Me.DelumpBN(1).value = "},
      {"Me.sg_x4.value = ", "Me.UserNotes.value = \"\""},
      {"Me.UserNotes.value = \"\"", "Me.VBConv.value = "},
      {"Me.Base_SG(53).value = ", "Me.Base_SG_INV(1).value = "},
      {"Me.Base_visc60(53).value = ", "Me.Base_visc100(1).value = "},
      {"Me.Base_visc100(53).value = ", "Me.BaseConv.value = "},
      {"Me.h_VBI60_cum(53).value = ", "Me.h_VBI100_cum(1).value = "},
      {"Me.mw_twu_tbr2(53).value = ", "Me.mw_twu_tbr(1).value = "},
      {"Me.mw_twu_fun(53,20).value = ", "Me.mw_twu_funm(1).value = "},
      {"Me.C5_Frac(4).value = ", "Me.C5_Fraction_Of_Naphtha.value = "},
      {"Me.mw_twu_mw01(1,20).value = ", "Me.mw_twu_mw01(2,1).value = "},
      {"Me.Light_Ends(15).value = ", "Me.Light_Ends_Factors(2).value = "},
  };
  // The first line must exist, and the second must be found exactly one line after it.
  for (const auto& [before, after] : adjacent) {
    const long k = at(before);
    ASSERT_GE(k, 0) << before;
    EXPECT_EQ(at(after), k + 1) << before << " / " << after;
  }
  for (const char* ordered : {"Me.n_x4.value", "Me.naphtha_cut_pt.value", "Me.s_x4.value", "Me.sg_x1.value"})
    ASSERT_GE(at(ordered), 0) << ordered;
  // These names are checked only for relative order, not adjacency.
  EXPECT_LT(at("Me.n_x4.value"), at("Me.naphtha_cut_pt.value"));
  EXPECT_LT(at("Me.s_x4.value"), at("Me.sg_x1.value"));

  // The names in order (case ignored, digit runs as numbers, the prefix
  // rule), each name's elements by ascending index.
  for (std::size_t k = 1; k < s.values.size(); ++k) {
    // Because values[k] is body[k + 1], the messages show body[k] for a and body[k + 1] for b.
    const auto& a = s.values[k - 1];
    const auto& b = s.values[k];
    // Indices of the same name compare as vectors, lexicographically, so (1,20) sorts before
    // (2,1).
    if (a.name == b.name) EXPECT_LT(a.indices, b.indices) << s.body[k] << " / " << s.body[k + 1];
    else EXPECT_TRUE(script_text::nameBefore(a.name, b.name)) << s.body[k] << " / " << s.body[k + 1];
  }
}

TEST(MorlithInitScript, NamesAreWrittenInTheirFormsAndEveryReadElementHasOneLine) {
  auto& s = script();
  // The name forms: 62 in a case of their own, the 289 others lower case but VBI.
  std::set<std::string> names;
  // ComponentList and UserNotes hold quoted text and are left out; the remaining 351 names are the
  // 62 mixed-case ones plus the 289 others.
  for (const auto& line : s.values) names.insert(line.name);
  names.erase("ComponentList");
  names.erase("UserNotes");
  EXPECT_EQ(names.size(), 351u);
  int lowerCase = 0, vbi = 0;
  for (const auto& name : names) {
    if (kMixedCase.count(name)) continue;
    ++lowerCase;
    std::string expected;
    for (char c : name) expected += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the first "vbi" in a name is raised to "VBI"; 16 names contain it.
    if (const auto at = expected.find("vbi"); at != std::string::npos) {
      expected.replace(at, 3, "VBI");
      ++vbi;
    }
    EXPECT_EQ(name, expected);
  }
  EXPECT_EQ(lowerCase, 289);
  EXPECT_EQ(vbi, 16);
  for (const auto& name : kMixedCase) EXPECT_TRUE(names.count(name)) << name;

  // Each element once; the elements are the model's variable elements but
  // the six scalars and LIGHT_ENDS_FACTORS(1) that no equation reads.
  std::set<std::string> listed;
  // Each element may be listed once and must resolve to a real variable in the session.
  for (const auto& line : s.values) {
    if (line.name == "ComponentList" || line.name == "UserNotes") continue;
    EXPECT_TRUE(listed.insert(line.element()).second) << line.element();
    EXPECT_NE(dynamic_cast<QX_REALVARIABLE*>(s.session.find(line.element())), nullptr) << line.element();
  }
  std::set<std::string> expected;
  const std::set<std::string> unread = {"BASEFEEDNIT", "FEED_MASS_RATE", "LNTOHN_MULT", "PROD_MASS_RATE",
                                        "R_NIT_C",     "R_SULF_C",       "LIGHT_ENDS_FACTORS(1)"};
  // Scalars add their name, one-index arrays add FirstIndex through FirstIndex + ElementCount - 1,
  // and two-index arrays add the full 53 by 20 grid.
  for (QX_Containable* property : s.session.properties()) {
    const std::string name = property->Name();
    if (dynamic_cast<QX_REALVARIABLE*>(property)) expected.insert(name);
    if (auto* array = dynamic_cast<QX_BASE_I*>(property))
      for (int k = array->FirstIndex(); k < array->FirstIndex() + array->ElementCount(); ++k)
        expected.insert(name + "(" + std::to_string(k) + ")");
    if (dynamic_cast<QX_BASE_II*>(property))
      for (int i = 1; i <= 53; ++i)
        for (int j = 1; j <= 20; ++j) expected.insert(name + "(" + std::to_string(i) + "," + std::to_string(j) + ")");
  }
  EXPECT_EQ(expected.size(), 12291u);
  // erase returning 1 proves each unread element is among the 12291, and the script must not list
  // it; 12291 - 7 = 12284 is the 12286 value lines less the two text lines.
  for (const auto& name : unread) {
    EXPECT_EQ(expected.erase(name), 1u) << name;
    EXPECT_EQ(listed.count(name), 0u) << name;
  }
  EXPECT_EQ(listed, expected);
  // Light_Ends_Factors has 14 lines, and index 1, which no equation reads, must not be among them.
  int lightEnds = 0;
  for (const auto& line : s.values)
    if (line.name == "Light_Ends_Factors") {
      ++lightEnds;
      EXPECT_GE(line.indices.at(0), 2);
    }
  EXPECT_EQ(lightEnds, 14);
}

TEST(MorlithInitScript, FixedInputsHoldTheirDefaultsAndEveryValueTextKeepsTheRule) {
  auto& s = script();
  // Each of these lines must appear verbatim: "0." for zero, a trailing point on whole numbers,
  // and exponents like "e-003".
  const std::set<std::string> spots = {
      "Me.Base_SG(34).value = 0.9028000000000001", "Me.Base_visc38(14).value = -0.6649000000000001",
      "Me.Kinetic_lumps(1).value = 3.e-003",        "Me.Kinetic_lumps(35).value = 9.769899999999999e-002",
      "Me.Base_temp(53).value = 1592.",             "Me.VBConv.value = 4.",
      "Me.naphtha_cut_pt.value = 350.",             "Me.Base_BN(1).value = 0."};
  for (const auto& spot : spots) EXPECT_NE(std::find(s.body.begin(), s.body.end(), spot), s.body.end()) << spot;

  int fixed = 0;
  for (std::size_t k = 0; k < s.values.size(); ++k) {
    const auto& line = s.values[k];
    if (line.name == "ComponentList" || line.name == "UserNotes") continue;
    // The value text: "0.", or at most 16 significant digits, no sign but a
    // leading minus, a point always, an exponent "e-XXX" only below 0.1.
    const std::string& text = line.text;
    // The mantissa is the text before 'e', or all of it when there is none; its digits are
    // stripped of leading zeros, so "9.769899999999999e-002" leaves 16 digits and passes.
    const std::string mantissa = text.substr(0, text.find('e'));
    const std::string digits = [&] {
      std::string d;
      for (char c : mantissa) if (std::isdigit(static_cast<unsigned char>(c))) d += c;
      // For an all-zero mantissa such as "0.", find_first_not_of gives npos, and the min turns it
      // into the size, leaving an empty digit string.
      return d.substr(std::min(d.find_first_not_of('0'), d.size()));
    }();
    EXPECT_LE(digits.size(), 16u) << text;
    EXPECT_NE(text.find('.'), std::string::npos) << text;
    EXPECT_EQ(text.find('+'), std::string::npos) << text;
    const double value = std::stod(text);
    // An exponent must be "e-" followed by three digits, which makes the text end five characters
    // after 'e', and only values below 0.1 in magnitude may use it; "3.e-003" reads as 0.003.
    if (const auto e = text.find('e'); e != std::string::npos) {
      EXPECT_EQ(text.substr(e, 2), "e-") << text;
      EXPECT_EQ(text.size() - e, 5u) << text;
      EXPECT_LT(std::fabs(value), 0.1) << text;
    } else {
      EXPECT_TRUE(value == 0.0 || std::fabs(value) >= 0.1) << text;
    }
    auto* variable = dynamic_cast<QX_REALVARIABLE*>(s.session.find(line.element()));
    ASSERT_NE(variable, nullptr) << line.element();
    const auto& spec = variable->Specification();
    // Variables whose specification is 4 must show their fixed value within a relative 5.6e-16;
    // the message prints body[k + 1], the line of values[k].
    if (spec.HasSpec() && spec.Spec() == 4) {
      ++fixed;
      EXPECT_LE(std::fabs(value - variable->fv()), 5.6e-16 * std::fabs(variable->fv())) << s.body[k + 1];
    }
  }
  // 668 value lines belong to such fixed variables.
  EXPECT_EQ(fixed, 668);
}
