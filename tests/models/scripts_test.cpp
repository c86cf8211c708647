// What every model plug-in does alike with its script objects: the first
// ScriptText call builds them over the model's table, which ends with the
// library script and the model's script with its base64 block, and later calls
// reuse them; the first calls, on two threads at once, build them once and
// hand the host the same objects; they go when the plug-in is unloaded, in
// reverse; and the model's block is the same text in every load. What a
// model's own scripts before those hold is tested with the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cctype>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model_tables.h"
#include "plugin.h"
#include "test_support.h"

using testing_support::freshPlugin;
using testing_support::isBase64;
using testing_support::scriptsOf;
using testing_support::Trace;
using testing_support::withPrefix;

namespace {

// One script object as the host records its construction and destruction:
// its header's entry and its body length (-1 for a script without a body, the
// end object (-1, 0)). A length left open is one the model's own tests count
// from its table; here it only has to be a number.
struct ScriptObject {
  int firstEntry;
  std::optional<long long> length;
};

struct ScriptsCase {
  const char* model;
  std::vector<ScriptObject> objects;  // in table order, the end object last
  const char* asked;                  // the script the two first calls ask for
  std::size_t askedObject;            // its object among `objects`
  bool askedIsBase64;                 // its body is base64 text
  const char* block;                  // the model's block, by its name
  std::size_t libraryObject;          // the library script's object among `objects`
  std::size_t blockObject;            // the model script's
};

const ScriptsCase kCases[] = {
    {"Quendry", {{0, -1}, {2, 25600}, {-1, 0}}, "Quendry", 1, true, "Quendry", 0, 1},
    {"Stravane", {{0, -1}, {2, 166648}, {-1, 0}}, "Stravane", 1, true, "Stravane", 0, 1},
    {"Morlith", {{0, std::nullopt}, {12290, -1}, {12292, 810304}, {-1, 0}}, "init", 0, false, "Morlith", 1, 2},
};

// The n that the first calls pass, which the host's lookup gets unchanged.
constexpr int kN = 7;

std::u16string wide(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// Checks one construction or destruction line ("<prefix>FIRST LENGTH")
// against an object; returns the length the line gives, -2 if unreadable.
long long expectObjectLine(const std::string& line, const std::string& prefix, const ScriptObject& object) {
  const std::string start = prefix + std::to_string(object.firstEntry) + " ";
  if (object.length) {
    EXPECT_EQ(line, start + std::to_string(*object.length));
    return *object.length;
  }
  EXPECT_EQ(line.rfind(start, 0), 0u) << line;
  const std::string length = line.substr(std::min(start.size(), line.size()));
  const bool number = !length.empty() && length.find_first_not_of("0123456789") == std::string::npos;
  EXPECT_TRUE(number) << line;
  return number ? std::stoll(length) : -2;
}

class ModelScripts : public ::testing::TestWithParam<ScriptsCase> {};

void PrintTo(const ScriptsCase& c, std::ostream* out) { *out << c.model; }

}  // namespace

TEST_P(ModelScripts, TheFirstRequestBuildsTheObjectsOverTheTableAndLaterOnesReuseThem) {
  const auto& c = GetParam();
  auto plugin = freshPlugin(c.model);
  auto model = plugin->create();
  Trace trace;
  const char16_t* text = model->ScriptText(wide(c.asked).c_str(), 3);
  const auto first = trace.take();

  // One construction per object, in table order, then the lookup with n unchanged.
  ASSERT_EQ(first.size(), c.objects.size() + 1);
  for (std::size_t k = 0; k < c.objects.size(); ++k) expectObjectLine(first[k], "QX_Script ", c.objects[k]);
  const QX_Script* scripts = scriptsOf(first.back());
  ASSERT_NE(scripts, nullptr) << first.back();
  EXPECT_EQ(first.back().substr(first.back().rfind(' ')), " 3");
  const char** table = scripts[0].Table();
  for (std::size_t k = 0; k < c.objects.size(); ++k) {
    EXPECT_EQ(scripts[k].FirstEntry(), c.objects[k].firstEntry) << k;
    if (c.objects[k].length) {
      EXPECT_EQ(scripts[k].Length(), *c.objects[k].length) << k;
    }
    if (k + 1 < c.objects.size()) {
      EXPECT_EQ(scripts[k].Table(), table) << k;
    }
  }

  // The library script: its header alone, then its null.
  const int library = c.objects[c.libraryObject].firstEntry;
  EXPECT_STREQ(table[library], "Fennix.vantorl Quorra.vantorl");
  EXPECT_EQ(table[library + 1], nullptr);
  // The model's script: "<Model> <bytes>", its block in lines of 256
  // characters of base64 (the last the rest), its null, and the table's.
  const int header = c.objects[c.blockObject].firstEntry;
  const long long blockChars = *c.objects[c.blockObject].length;
  ASSERT_NE(table[header], nullptr);
  const std::string modelLine = table[header];
  const std::string prefix = std::string(c.model) + " ";
  ASSERT_GT(modelLine.size(), prefix.size());
  EXPECT_EQ(modelLine.substr(0, prefix.size()), prefix);
  EXPECT_EQ(modelLine.find_first_not_of("0123456789", prefix.size()), std::string::npos) << modelLine;
  const int lines = static_cast<int>((blockChars + 255) / 256);
  long long total = 0;
  for (int line = 0; line < lines; ++line) {
    const char* entry = table[header + 1 + line];
    ASSERT_NE(entry, nullptr) << line;
    EXPECT_EQ(static_cast<long long>(std::strlen(entry)), line + 1 < lines ? 256 : blockChars - 256LL * (lines - 1))
        << line;
    EXPECT_TRUE(isBase64(entry)) << line;
    total += static_cast<long long>(std::strlen(entry));
  }
  EXPECT_EQ(total, blockChars);
  EXPECT_EQ(table[header + 1 + lines], nullptr);
  EXPECT_EQ(table[header + 2 + lines], nullptr);

  // The asked script's answer is its body lines run together, unchanged.
  ASSERT_NE(text, nullptr);
  std::string body;
  for (int entry = c.objects[c.askedObject].firstEntry + 1; table[entry]; ++entry) body += table[entry];
  EXPECT_EQ(std::u16string(text), std::u16string(body.begin(), body.end()));

  // Later requests reuse the objects, also through another model object, and
  // find a script whatever the case of its name.
  auto other = plugin->create();
  EXPECT_EQ(other->ScriptText(wide(c.asked).c_str(), 0), text);
  const char16_t* block = model->ScriptText(wide(c.block).c_str(), 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(static_cast<long long>(std::char_traits<char16_t>::length(block)), blockChars);
  std::string lowered = c.block;
  for (auto& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(model->ScriptText(wide(lowered.c_str()).c_str(), 0), block);
  const char16_t* libraryText = model->ScriptText(u"Fennix.vantorl", 0);
  ASSERT_NE(libraryText, nullptr);
  EXPECT_EQ(std::u16string(libraryText), u"Fennix.vantorl Quorra.vantorl");
  EXPECT_EQ(model->ScriptText(u"nothing", 0), nullptr);
  const auto later = withPrefix(trace.take(), "QX_Script");
  ASSERT_EQ(later.size(), 5u);
  for (const auto& line : later) EXPECT_EQ(scriptsOf(line), scripts) << line;
}

TEST_P(ModelScripts, FirstCallsOnTwoThreadsBuildTheObjectsOnce) {
  const auto& c = GetParam();
  auto plugin = freshPlugin(c.model);
  auto first = plugin->create();
  auto second = plugin->create();
  const std::u16string asked = wide(c.asked);
  Trace trace;
  std::barrier start(2);
  const char16_t* answers[2] = {nullptr, nullptr};
  QX_ModelType* models[2] = {first.get(), second.get()};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      answers[i] = models[i]->ScriptText(asked.c_str(), kN);
    });
  for (auto& t : threads) t.join();
  const auto lines = trace.take();

  // One construction per object, in table order.
  const auto built = withPrefix(lines, "QX_Script ");
  ASSERT_EQ(built.size(), c.objects.size());
  std::vector<long long> lengths;
  for (std::size_t k = 0; k < built.size(); ++k)
    lengths.push_back(expectObjectLine(built[k], "QX_Script ", c.objects[k]));

  // Both calls pass the host the same objects, and n unchanged.
  const auto lookups = withPrefix(lines, "QX_Script::Script ");
  ASSERT_EQ(lookups.size(), 2u);
  EXPECT_NE(scriptsOf(lookups[0]), nullptr) << lookups[0];
  EXPECT_EQ(scriptsOf(lookups[0]), scriptsOf(lookups[1])) << "both objects pass the same script objects";
  for (const auto& lookup : lookups) EXPECT_EQ(lookup.substr(lookup.rfind(' ')), " " + std::to_string(kN)) << lookup;

  // Both get the one answer: the asked script's body, of its object's length.
  ASSERT_NE(answers[0], nullptr);
  EXPECT_EQ(answers[0], answers[1]);
  const std::u16string body(answers[0]);
  EXPECT_EQ(static_cast<long long>(body.size()), lengths.at(c.askedObject));
  if (c.askedIsBase64) {
    EXPECT_TRUE(isBase64(body.c_str()));
  }
}

TEST_P(ModelScripts, TheObjectsGoAtUnloadInReverseAndTheBlockIsTheSameInEveryLoad) {
  const auto& c = GetParam();
  const std::u16string block = wide(c.block);
  std::u16string firstLoad;
  {
    auto plugin = freshPlugin(c.model);
    auto model = plugin->create();
    const char16_t* text = model->ScriptText(block.c_str(), 0);
    ASSERT_NE(text, nullptr);
    firstLoad = text;
    model.reset();
    Trace trace;
    plugin.reset();  // unload
    const auto gone = withPrefix(trace.take(), "~QX_Script ");
    ASSERT_EQ(gone.size(), c.objects.size());
    for (std::size_t k = 0; k < gone.size(); ++k)
      expectObjectLine(gone[k], "~QX_Script ", c.objects[c.objects.size() - 1 - k]);
  }
  {
    // A plug-in whose ScriptText is never called builds and destroys nothing.
    auto plugin = freshPlugin(c.model);
    auto model = plugin->create();
    model.reset();
    Trace trace;
    plugin.reset();
    EXPECT_TRUE(withPrefix(trace.take(), "~QX_Script").empty());
  }
  auto plugin = freshPlugin(c.model);
  auto model = plugin->create();
  const char16_t* text = model->ScriptText(block.c_str(), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), firstLoad);
}

MODEL_TABLE(ModelScripts, kCases);
