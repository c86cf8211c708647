// The plug-in's lines on standard error as modelhost passes them on: marked,
// a line each, whatever pieces they come in; the last one kept back as a
// failure's reason; long lines cut without splitting a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_lines.h"

namespace {

// One action a case performs on the PluginLines object under test. A case's steps run in order
// against the same object.
struct Step {
  // PassOn writes only finished lines. PassOnAll also writes an unfinished one. PassOnAsTheLoaders
  // does the same as PassOnAll, but under the loader's mark. TakeLast returns the last line
  // instead of writing it.
  enum Kind { Add, PassOn, PassOnAll, PassOnAsTheLoaders, TakeLast } kind;
  // Stays empty for every kind but Add.
  std::string text = {};  // what Add reads
};

TEST(PluginLines, AreMarkedWholeAndTheLastIsTheReason) {
  // 4096 bytes is the longest line kept whole: the expected outputs show one byte more turns the
  // rest into a count.
  const std::string x4096(4096, 'x'), mark = "modelhost: the plug-in: ";
  // "é" is two bytes, "€" three: cut inside, each goes whole.
  const std::string cutInTwo = std::string(4095, 'x') + "\xc3\xa9" + "tail";
  // The 4097th byte falls inside "€", so the whole character goes: 4094 x's stay, and 3 + 4
  // ("tail") = 7 bytes are counted. The two-byte case likewise gives 2 + 4 = 6.
  const std::string cutInThree = std::string(4094, 'x') + "\xe2\x82\xac" + "tail";
  // Cases are brace-initialized by position, so a case that gives no `last` expects an empty
  // reason.
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::string written;  // what went out, in order
    std::string last = "";  // what TakeLast gave, when a step took it
  } cases[] = {
      {"a line is held back until another follows", {{Step::Add, "one\n"}}, ""},
      {"then it goes, marked", {{Step::Add, "one\ntwo\n"}}, mark + "one\n"},
      {"pieces of any size make one line", {{Step::Add, "o"}, {Step::Add, "ne\ntw"}, {Step::Add, "o\nthree"}},
       mark + "one\n"},
      {"the host writes: finished lines go, an unfinished one stays",
       {{Step::Add, "one\ntwo"}, {Step::PassOn}}, mark + "one\n"},
      {"the work ends: everything goes", {{Step::Add, "one\ntwo"}, {Step::PassOnAll}}, mark + "one\n" + mark + "two\n"},
      {"blank lines are left out", {{Step::Add, "\n  \t\r\none\n\n"}, {Step::PassOnAll}}, mark + "one\n"},
      {"the loader's lines", {{Step::Add, "cannot open\n"}, {Step::PassOnAsTheLoaders}},
       "modelhost: the loader: cannot open\n"},
      {"control characters are shown as such", {{Step::Add, "a\tb\x01" "c\n"}, {Step::PassOnAll}},
       mark + "a\\tb?c\n"},
      {"the reason is the last line, trimmed, the others first",
       {{Step::Add, "a note\n  the reason \r\n"}, {Step::TakeLast}}, mark + "a note\n", "the reason"},
      {"an unfinished last line is the reason", {{Step::Add, "a note\nthe reason"}, {Step::TakeLast}},
       mark + "a note\n", "the reason"},
      {"no line, no reason", {{Step::Add, "\n \n"}, {Step::TakeLast}}, "", ""},
      {"a reason taken is not passed on again", {{Step::Add, "why\n"}, {Step::TakeLast}, {Step::PassOnAll}}, "",
       "why"},
      {"a long line keeps its start and counts the rest", {{Step::Add, x4096 + "yyy\n"}, {Step::PassOnAll}},
       mark + x4096 + " ... (3 more bytes left out)\n"},
      {"counted across pieces", {{Step::Add, x4096}, {Step::Add, "yy"}, {Step::Add, "y\n"}, {Step::TakeLast}}, "",
       x4096 + " ... (3 more bytes left out)"},
      {"a character cut in two goes whole", {{Step::Add, cutInTwo + "\n"}, {Step::PassOnAll}},
       mark + std::string(4095, 'x') + " ... (6 more bytes left out)\n"},
      {"so does one of three bytes", {{Step::Add, cutInThree + "\n"}, {Step::PassOnAll}},
       mark + std::string(4094, 'x') + " ... (7 more bytes left out)\n"},
      {"a line of exactly the longest is whole", {{Step::Add, x4096 + "\n"}, {Step::PassOnAll}},
       mark + x4096 + "\n"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, like the PluginLines object, so nothing held back carries over between
    // cases.
    std::string written, last;
    // The sink appends every write, so the check sees the output as one string however many writes
    // made it.
    host::PluginLines lines([&](const char* data, std::size_t size) { written.append(data, size); });
    for (const auto& step : c.steps) {
      switch (step.kind) {
        case Step::Add: lines.add(step.text.data(), step.text.size()); break;
        // false leaves an unfinished tail held back; true writes it too.
        case Step::PassOn: lines.passOn("the plug-in", false); break;
        case Step::PassOnAll: lines.passOn("the plug-in", true); break;
        case Step::PassOnAsTheLoaders: lines.passOn("the loader", true); break;
        // A later TakeLast would overwrite an earlier one's result.
        case Step::TakeLast: last = lines.takeLast(); break;
      }
    }
    // Streaming c.what names the failing case, since all cases share one test.
    EXPECT_EQ(written, c.written) << c.what;
    EXPECT_EQ(last, c.last) << c.what;
  }
}

}  // namespace
