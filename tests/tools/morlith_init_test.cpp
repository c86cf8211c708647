// The lines of Morlith's "init" script as morlith_init_values writes them, and
// the committed header that the plug-in compiles from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "elements.h"
#include "session.h"

namespace {

// Morlith through the stand-in host, at its defaults.
struct Morlith {
  std::ostringstream messages;
  host::Session session{"Morlith", messages};
  Morlith() { session.applyDefaults(); }
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where two texts part: the number of the first line that differs and that
// line of each; empty when they are the same.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string x, y;
  for (int n = 1;; ++n) {
    const bool more = static_cast<bool>(std::getline(left, x)), moreToo = static_cast<bool>(std::getline(right, y));
    if (!more && !moreToo) return a == b ? "" : "the texts differ in their last line feed";
    if (more != moreToo || x != y)
      return "line " + std::to_string(n) + ":\n  " + (more ? x : "(no line)") + "\n  " + (moreToo ? y : "(no line)");
  }
}

}  // namespace

// A value line names the element as the host's reader takes it: "Me.", the
// script's name, the indices in parentheses separated by commas, the mark
// ".value = " and the value's text.
TEST(MorlithInitLines, AValueLineForEachKindOfElement) {
  Morlith morlith;
  struct Case {
    std::string set;  // the value, set through the host
    std::string name;  // the element, as the script names it
    std::vector<int> indices;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"VBCONV=0.37208", "VBConv", {}, "Me.VBConv.value = 0.37208\n"},
      {"BASE_BN(4)=1900", "Base_BN", {4}, "Me.Base_BN(4).value = 1900.\n"},
      {"MW_TWU_MW(53,20)=-0.003", "mw_twu_mw", {53, 20}, "Me.mw_twu_mw(53,20).value = -3.e-003\n"},
      {"H_VBI38_CUM(12)=0", "h_VBI38_cum", {12}, "Me.h_VBI38_cum(12).value = 0.\n"},
      // The host's own properties, with a text.
      {"", "ComponentList", {}, "Me.ComponentList.value = \"Default\"\n"},
      {"", "UserNotes", {}, "Me.UserNotes.value = \"\"\n"},
  };
  for (const auto& c : cases)
    if (!c.set.empty()) morlith.session.set(c.set);
  const auto elements = morlith_init::scriptElements(morlith.session);
  for (const auto& c : cases) {
    const auto element = std::find_if(elements.begin(), elements.end(), [&](const morlith_init::Element& e) {
      return e.name == c.name && e.indices == c.indices;
    });
    ASSERT_NE(element, elements.end()) << "no line for " << c.line;
    EXPECT_EQ(morlith_init::valueLine(*element), c.line);
  }
}

// The committed header is the tool's writing at the values it holds: the host
// reads its lines as the model's "init" script, and the tool writes them back,
// with everything around them, byte for byte. Only the note on how the values
// were found is taken as it stands (a run of the solver, which takes a
// minute, would give it).
TEST(MorlithInitLines, TheCommittedHeaderIsTheToolsWritingOfItsValues) {
  Morlith morlith;
  morlith.session.runScript("init");
  const auto elements = morlith_init::scriptElements(morlith.session);
  const std::string committed = slurp(MORLITH_INIT_VALUES_PATH);
  ASSERT_FALSE(committed.empty()) << "cannot read " << MORLITH_INIT_VALUES_PATH;
  const std::string bare = morlith_init::headerText("", elements);
  const std::string pragma = "#pragma once\n";
  const auto opening = bare.find(pragma), noted = committed.find(pragma);
  ASSERT_NE(opening, std::string::npos);
  ASSERT_NE(noted, std::string::npos) << "the committed header has no " << pragma;
  ASSERT_GE(noted, opening);
  EXPECT_EQ(firstDifference(committed.substr(0, opening), bare.substr(0, opening)), "") << "the opening comment";
  const std::string note = committed.substr(opening, noted - opening);
  std::istringstream noteLines(note);
  for (std::string line; std::getline(noteLines, line);) EXPECT_EQ(line.rfind("// ", 0), 0u) << "not a comment: " << line;
  EXPECT_EQ(firstDifference(morlith_init::headerText(note, elements), committed), "");
}
