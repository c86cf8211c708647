// Quendry's script table and the script objects over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

using testing_support::Trace;
using testing_support::withPrefix;

namespace {

// The script objects the plug-in handed to the host, read from the record.
const QX_Script* scriptsFrom(const std::string& line) {
  const std::string pointer = line.substr(std::strlen("QX_Script::Script "));
  return reinterpret_cast<const QX_Script*>(std::stoull(pointer, nullptr, 16));
}

bool isBase64(const std::u16string& text) {
  for (char16_t c : text)
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
          c == u'/'))
      return false;
  return true;
}

}  // namespace

TEST(QuendryScripts, FirstCallsOnTwoThreadsBuildTheObjectsOnce) {
  auto plugin = testing_support::freshPlugin("Quendry");
  auto first = plugin->create();
  auto second = plugin->create();
  Trace trace;
  std::latch start(2);
  const char16_t* answers[2] = {nullptr, nullptr};
  QX_ModelType* models[2] = {first.get(), second.get()};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      answers[i] = models[i]->ScriptText(u"Quendry", 7);
    });
  for (auto& t : threads) t.join();
  const auto lines = trace.take();

  const auto built = withPrefix(lines, "QX_Script ");
  EXPECT_EQ(built, (std::vector<std::string>{"QX_Script 0 -1", "QX_Script 2 25600", "QX_Script -1 0"}));
  const auto lookups = withPrefix(lines, "QX_Script::Script ");
  ASSERT_EQ(lookups.size(), 2u);
  EXPECT_EQ(scriptsFrom(lookups[0]), scriptsFrom(lookups[1])) << "both objects pass the same script objects";
  EXPECT_NE(lookups[0].find(" 7"), std::string::npos) << "n is passed on unchanged";
  ASSERT_NE(answers[0], nullptr);
  EXPECT_EQ(answers[0], answers[1]);
  const std::u16string body(answers[0]);
  EXPECT_EQ(body.size(), 25600u);
  EXPECT_TRUE(isBase64(body));
}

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
