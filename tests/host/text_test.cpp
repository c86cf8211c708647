// Texts from a plug-in or a user, made fit for the terminal, and the check's
// lists of them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "text.h"

TEST(Printable, ControlCharactersAndMalformedBytesAreShownEscaped) {
  struct Case {
    std::string text;
    host::Lines lines;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text", host::Lines::One, "plain text"},
      {"a\tb\nc", host::Lines::One, "a\\tb\\nc"},
      {"a\tb\nc\n", host::Lines::Many, "a\\tb\nc\n"},
      {"\x1b[31mred\x1b[0m", host::Lines::One, "?[31mred?[0m"},
      {"over\rwrite", host::Lines::Many, "over?write"},
      {std::string("nul\0byte", 8), host::Lines::One, "nul?byte"},
      {"bell\x07 delete\x7f", host::Lines::One, "bell? delete?"},
      // Well-formed UTF-8 stays; a C1 control character, a stray or cut
      // byte, an overlong form and a surrogate do not.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", host::Lines::One, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
      {"\xc2\x9b" "2J \xc2\x85", host::Lines::One, "?2J ?"},
      {"\x9b" "2J", host::Lines::One, "?2J"},
      {"cut \xe2\x82", host::Lines::One, "cut ??"},
      {"\xc0\xaf \xe0\x80\xaf", host::Lines::One, "?? ???"},
      {"\xed\xa0\x80", host::Lines::One, "???"},
      {"\xf4\x90\x80\x80 \xf5\x80", host::Lines::One, "???? ??"},
      {"\xc2\xa0\xef\xbf\xbd", host::Lines::One, "\xc2\xa0\xef\xbf\xbd"},
      // Format characters and the line and paragraph separators, which change
      // how the text around them shows (U+202E turns it around), show as one
      // '?' each; their neighbours in the tables stay.
      {"abc\xe2\x80\xae" "fed", host::Lines::One, "abc?fed"},
      {"a\xe2\x80\xa8" "b\xe2\x80\xa9" "c", host::Lines::One, "a?b?c"},
      {"zero\xe2\x80\x8bwidth \xef\xbb\xbf \xc2\xad", host::Lines::One, "zero?width ? ?"},
      {"\xf3\xa0\x80\x81\xf3\xa0\x81\xbf \xf0\x9d\x85\xb3", host::Lines::One, "?? ?"},
      {"\xe2\x80\x8a\xe2\x80\xaf\xe2\x81\xa5 \xc2\xac", host::Lines::One,
       "\xe2\x80\x8a\xe2\x80\xaf\xe2\x81\xa5 \xc2\xac"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::printable(c.text, c.lines), c.shown) << c.text;
  EXPECT_EQ(host::messageLine("a\nb\x1b"), "message: a\\nb?");
}

// The check's comparison of the messages that the model's own derivatives and
// the trees' derivatives gave: where they differ, both lists show.
TEST(CheckMessages, DifferingListsAreBothShown) {
  struct Case {
    std::vector<std::string> compiled, trees;
    bool same;
    std::string shown;
  };
  const std::vector<std::string> six = {"m1", "m2", "m3", "m4", "m5", "m6"};
  const Case cases[] = {
      {{}, {}, true, "derivative messages: 0 (the same from both)\n"},
      {{"log of -1"}, {"log of -1"}, true, "derivative messages: 1 (the same from both)\n"},
      {{"log of -1"}, {}, false,
       "derivative messages: 1 (differ)\n  compiled: 1\n    log of -1\n  trees: 0\n"},
      {{"a"}, {"b\x1b[2J"}, false, "derivative messages: 1 (differ)\n  compiled: 1\n    a\n  trees: 1\n    b?[2J\n"},
      {six, {"m1"}, false,
       "derivative messages: 6 (differ)\n  compiled: 6\n    m1\n    m2\n    m3\n    m4\n    m5\n  trees: 1\n    m1\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(host::compareMessages(c.compiled, c.trees, out), c.same) << c.shown;
    EXPECT_EQ(out.str(), c.shown);
  }
}
