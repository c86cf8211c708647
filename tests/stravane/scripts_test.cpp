// Stravane's script table and the script objects that ScriptText hands the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "stravane_fixture.h"
#include "test_support.h"

using testing_support::freshPlugin;
using testing_support::isBase64;
using testing_support::scriptsOf;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

std::size_t length(const char16_t* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

TEST(StravaneScripts, TheFirstRequestBuildsThreeScriptObjectsOverTheTable) {
  auto plugin = freshPlugin("Stravane");
  auto model = plugin->create();
  Trace trace;
  const char16_t* text = model->ScriptText(u"Stravane", 3);
  const auto first = trace.take();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0], "QX_Script 0 -1");
  EXPECT_EQ(first[1], "QX_Script 2 166648");
  EXPECT_EQ(first[2], "QX_Script -1 0");
  const QX_Script* scripts = scriptsOf(first[3]);
  ASSERT_NE(scripts, nullptr);
  EXPECT_EQ(first[3].substr(first[3].rfind(' ')), " 3");  // n passed on unchanged

  // The model script's body: 166,648 characters of base64 text.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(length(text), 166648u);

  // The table behind the objects: 656 entries.
  EXPECT_EQ(scripts[0].FirstEntry(), 0);
  EXPECT_EQ(scripts[0].Length(), -1);
  EXPECT_EQ(scripts[1].FirstEntry(), 2);
  EXPECT_EQ(scripts[1].Length(), 166648);
  EXPECT_EQ(scripts[2].FirstEntry(), -1);
  EXPECT_EQ(scripts[2].Length(), 0);
  const char** table = scripts[0].Table();
  EXPECT_EQ(scripts[1].Table(), table);
  EXPECT_STREQ(table[0], "Fennix.vantorl Quorra.vantorl");
  EXPECT_EQ(table[1], nullptr);
  ASSERT_NE(table[2], nullptr);
  const std::string modelLine = table[2];
  ASSERT_GT(modelLine.size(), 9u);
  EXPECT_EQ(modelLine.substr(0, 9), "Stravane ");
  EXPECT_EQ(modelLine.find_first_not_of("0123456789", 9), std::string::npos) << modelLine;
  std::size_t total = 0;
  for (int entry = 3; entry <= 653; ++entry) {
    ASSERT_NE(table[entry], nullptr) << entry;
    EXPECT_EQ(std::strlen(table[entry]), entry < 653 ? 256u : 248u) << entry;
    EXPECT_TRUE(isBase64(table[entry])) << entry;
    total += std::strlen(table[entry]);
  }
  EXPECT_EQ(total, 166648u);
  EXPECT_EQ(table[654], nullptr);
  EXPECT_EQ(table[655], nullptr);
  // The body as the host returns it is the entries run together, unchanged.
  std::string body;
  for (int entry = 3; entry <= 653; ++entry) body += table[entry];
  EXPECT_EQ(std::u16string(text), std::u16string(body.begin(), body.end()));

  // Later requests reuse the objects, also from another model object.
  auto other = plugin->create();
  EXPECT_EQ(other->ScriptText(u"Stravane", 0), text);
  EXPECT_EQ(model->ScriptText(u"stravane", 0), text);
  const auto later = withPrefix(trace.take(), "QX_Script");
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(scriptsOf(later[0]), scripts);
  EXPECT_EQ(scriptsOf(later[1]), scripts);

  // The library script answers with its header line.
  const char16_t* library = model->ScriptText(u"Fennix.vantorl", 0);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(std::u16string(library), u"Fennix.vantorl Quorra.vantorl");
}
