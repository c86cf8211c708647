// Quendry's script table and the script objects over it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support.h"

using testing_support::Trace;
using testing_support::withPrefix;

namespace {

// The script objects the plug-in handed to the host, read from the record.
const QX_Script* scriptsFrom(const std::string& line) {
  const std::string pointer = line.substr(std::strlen("QX_Script::Script "));
  return reinterpret_cast<const QX_Script*>(std::stoull(pointer, nullptr, 16));
}

}  // namespace

TEST(QuendryScripts, TableHoldsTheLibraryAndModelScripts) {
  auto plugin = testing_support::freshPlugin("Quendry");
  auto model = plugin->create();
  Trace trace;
  ASSERT_NE(model->ScriptText(u"Fennix.vantorl", 0), nullptr);
  const auto lookups = withPrefix(trace.take(), "QX_Script::Script ");
  ASSERT_EQ(lookups.size(), 1u);
  const QX_Script* scripts = scriptsFrom(lookups[0]);
  EXPECT_EQ(scripts[0].FirstEntry(), 0);
  EXPECT_EQ(scripts[0].Length(), -1);
  EXPECT_EQ(scripts[1].FirstEntry(), 2);
  EXPECT_EQ(scripts[1].Length(), 25600);
  EXPECT_EQ(scripts[2].FirstEntry(), -1);
  EXPECT_EQ(scripts[2].Length(), 0);

  const char** table = scripts[0].Table();
  EXPECT_STREQ(table[0], "Fennix.vantorl Quorra.vantorl");
  EXPECT_EQ(table[1], nullptr);
  ASSERT_NE(table[2], nullptr);
  const std::string header = table[2];
  ASSERT_EQ(header.rfind("Quendry ", 0), 0u) << header;
  EXPECT_EQ(header.find_first_not_of("0123456789", 8), std::string::npos) << header;
  EXPECT_GT(header.size(), 8u);
  for (int entry = 3; entry <= 102; ++entry) {
    ASSERT_NE(table[entry], nullptr) << entry;
    EXPECT_EQ(std::strlen(table[entry]), 256u) << entry;
  }
  EXPECT_EQ(table[103], nullptr);
  EXPECT_EQ(table[104], nullptr);
}

TEST(QuendryScripts, AnswersAreTheHostsWhateverTheName) {
  auto plugin = testing_support::freshPlugin("Quendry");
  auto model = plugin->create();
  const char16_t* library = model->ScriptText(u"fennix.vantorl", 0);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(std::u16string(library), u"Fennix.vantorl Quorra.vantorl");
  EXPECT_EQ(model->ScriptText(u"init", 0), nullptr);
  EXPECT_EQ(model->ScriptText(u"", 0), nullptr);
}
