// Quendry's scripts by name: only the library's and the model's (the table
// and its objects are tested with every model's).
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

TEST(QuendryScripts, AnswersAreTheHostsWhateverTheName) {
  auto plugin = testing_support::freshPlugin("Quendry");
  auto model = plugin->create();
  const char16_t* library = model->ScriptText(u"fennix.vantorl", 0);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(std::u16string(library), u"Fennix.vantorl Quorra.vantorl");
  EXPECT_EQ(model->ScriptText(u"init", 0), nullptr);
  EXPECT_EQ(model->ScriptText(u"", 0), nullptr);
}
