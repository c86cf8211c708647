// SuPrint: conversions, errors reported inside the text, line ends, wrapping,
// lines left open across calls, standard output, and the conversion buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "probe.h"

namespace {

using frametest::AccountedTest;
using frametest::AllocRecorder;
using frametest::captureStdout;
using frametest::ProbePlugin;
using frametest::SuPrintFunction;

// Records what the frame sends: lines and end codes separately, and both together in events so
// that tests can check whether a line came before or after EndMessage. EndMessage returns answer,
// which becomes SuPrint's result.
class RecordingSink final : public MessageSink {
 public:
  int PrintLine(const char* line) override {
    lines.emplace_back(line);
    events.push_back(std::string("line ") + line);
    return 0;
  }
  int EndMessage(int code) override {
    ends.push_back(code);
    events.push_back("end " + std::to_string(code));
    return answer;
  }
  // Keeps answer, so a test that sets it sees it in every later call.
  void clear() {
    lines.clear();
    events.clear();
    ends.clear();
  }

  std::vector<std::string> lines;
  std::vector<std::string> events;
  std::vector<int> ends;
  int answer = 0;
};

// Concatenates with no separator, so checks built on it ignore where lines were wrapped.
std::string joined(const std::vector<std::string>& lines) {
  return std::accumulate(lines.begin(), lines.end(), std::string());
}

// Each marker replaces the conversion that failed; after it the format follows as written from
// that percent sign on, and no later argument is read.
const std::string kCheckFormat = "BAD FORMATTING (check format string)>>>";
const std::string kWidthDigits = "BAD FORMATTING (width digits expected)>>>";
const std::string kWidthTooLarge = "BAD FORMATTING (width exceeds 512 characters)>>>";
const std::string kPrecisionDigits = "BAD FORMATTING (precision digits expected)>>>";
const std::string kBadType = "BAD FORMATTING (unrecognized type specifier)>>>";
const std::string kTooMany = "BAD FORMATTING (too many format specifiers)>>>";

// Values passed by address.
const int kFortyTwo = 42;
const int kZero = 0;
const int kFive = 5;
const int kMinusSeven = -7;
const int kTwoFiftyFive = 255;
const int kEight = 8;
// Little-endian bytes FF FF 01 00 02 00 00 00: 16 bits read -1, 32 bits
// 0x1FFFF, 64 bits 0x20001FFFF.
const std::uint64_t kPattern = 0x000000020001FFFFull;
const std::int64_t kMinusSeven64 = -7;
const std::int16_t kMinusTwo16 = -2;
const double kPi = 3.14159;
const double kTwoAndAHalf = 2.5;
const double kTenth = 0.1;
const double kLarge = 1234.5;
const double kSmall = 0.00001234;
const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char kLetter = 'Q';
const char kNul = '\0';
const char16_t kWideLetter = u'A';
const char16_t kWideNul = u'\0';

// A shared plug-in copy whose conversion buffer already exists, so that a
// test shows every block it leaves behind; each test starts with an empty line.
class SuPrintTest : public AccountedTest {
 protected:
  // The copy is released into a raw static pointer so that it outlives each test; the warm-up %d
  // makes its conversion buffer (60 bytes, as the growth test shows) exist before any test takes
  // its baseline.
  static void SetUpTestSuite() {
    shared_ = ProbePlugin::loadFresh().release();
    RecordingSink warmUp;
    shared_->useSink(&warmUp);
    shared_->suPrint(0, "%d", &kFortyTwo);
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  // An empty call into a throwaway sink finishes any line a previous test left open with %&, so
  // each test starts with an empty line; the live-block baseline is taken after it, and the test's
  // own sink is set last.
  void SetUp() override {
    RecordingSink drain;
    shared_->useSink(&drain);
    shared_->suPrint(0, "");
    AccountedTest::SetUp();
    shared_->useSink(&sink);
  }

  SuPrintFunction suPrint() const { return shared_->suPrint; }
  // A null sink makes lines go to standard output.
  void toStandardOutput() const { shared_->useSink(nullptr); }

  RecordingSink sink;

 private:
  static ProbePlugin* shared_;
};
ProbePlugin* SuPrintTest::shared_ = nullptr;

// One SuPrint call and the lines it must produce.
struct Case {
  const char* name;
  std::function<void(SuPrintFunction)> call;
  std::vector<std::string> lines;
};

// Runs each case as one call with a recording sink: exactly the expected
// lines, then one EndMessage with the code, and nothing on standard output.
void runCases(RecordingSink& sink, SuPrintFunction suPrint, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Cleared per case, so the checks below see this case alone.
    sink.clear();
    const std::string out = captureStdout([&] { c.call(suPrint); });
    EXPECT_EQ(sink.lines, c.lines) << c.name;
    ASSERT_FALSE(sink.events.empty()) << c.name;
    // Every case passes code 0, so the last event must be its own EndMessage.
    EXPECT_EQ(sink.events.back(), "end 0") << c.name;
    EXPECT_EQ(sink.ends.size(), 1u) << c.name;
    // With a sink set, nothing may reach descriptor 1.
    EXPECT_EQ(out, "") << c.name;
  }
}

// Arguments are passed by address and the size prefix sets how many bytes are read: h reads 16,
// none, l and L read 32, I64 reads 64. From kPattern, %hd reads FF FF, which is -1; %d reads
// 0x1FFFF, which is 131071; %I64d reads 0x20001FFFF, which is 8590065663. Unsigned forms of -7
// wrap: 2^32 - 7 is 4294967289 and 2^64 - 7 is 18446744073709551609. %.0d of 5 converts, while the
// same form of zero fails in ReportsFailedConversionsAndGoesOnUnconverted.
TEST_F(SuPrintTest, ConvertsIntegersReadingTheWidthTheSizeGives) {
  runCases(sink, suPrint(), {
      {"%d of 42", [](SuPrintFunction f) { f(0, "%d", &kFortyTwo); }, {"42"}},
      {"%i", [](SuPrintFunction f) { f(0, "%i", &kFortyTwo); }, {"42"}},
      {"text around", [](SuPrintFunction f) { f(0, "[%d] items", &kFortyTwo); }, {"[42] items"}},
      {"%hd reads 16 bits", [](SuPrintFunction f) { f(0, "%hd", &kPattern); }, {"-1"}},
      {"%hu", [](SuPrintFunction f) { f(0, "%hu", &kPattern); }, {"65535"}},
      {"%hd of a 16-bit variable", [](SuPrintFunction f) { f(0, "%hd", &kMinusTwo16); }, {"-2"}},
      {"%5hx of a 16-bit variable", [](SuPrintFunction f) { f(0, "%5hx", &kMinusTwo16); }, {" fffe"}},
      {"%hx", [](SuPrintFunction f) { f(0, "%hx", &kPattern); }, {"ffff"}},
      {"%d reads 32 bits", [](SuPrintFunction f) { f(0, "%d", &kPattern); }, {"131071"}},
      {"%ld reads 32 bits", [](SuPrintFunction f) { f(0, "%ld", &kPattern); }, {"131071"}},
      {"%Ld reads 32 bits", [](SuPrintFunction f) { f(0, "%Ld", &kPattern); }, {"131071"}},
      {"%lx", [](SuPrintFunction f) { f(0, "%lx", &kPattern); }, {"1ffff"}},
      {"%I64d reads 64 bits", [](SuPrintFunction f) { f(0, "%I64d", &kPattern); }, {"8590065663"}},
      {"%I64x", [](SuPrintFunction f) { f(0, "%I64x", &kPattern); }, {"20001ffff"}},
      {"%I64d negative", [](SuPrintFunction f) { f(0, "%I64d", &kMinusSeven64); }, {"-7"}},
      {"%I64u negative", [](SuPrintFunction f) { f(0, "%I64u", &kMinusSeven64); }, {"18446744073709551609"}},
      {"%u negative", [](SuPrintFunction f) { f(0, "%u", &kMinusSeven); }, {"4294967289"}},
      {"%x negative", [](SuPrintFunction f) { f(0, "%x", &kMinusSeven); }, {"fffffff9"}},
      {"%o negative", [](SuPrintFunction f) { f(0, "%o", &kMinusSeven); }, {"37777777771"}},
      {"%X", [](SuPrintFunction f) { f(0, "%X", &kTwoFiftyFive); }, {"FF"}},
      {"%#x", [](SuPrintFunction f) { f(0, "%#x", &kTwoFiftyFive); }, {"0xff"}},
      {"%#o", [](SuPrintFunction f) { f(0, "%#o", &kEight); }, {"010"}},
      {"%-5d", [](SuPrintFunction f) { f(0, "%-5d|", &kFortyTwo); }, {"42   |"}},
      {"%05d", [](SuPrintFunction f) { f(0, "%05d", &kFortyTwo); }, {"00042"}},
      {"%+d", [](SuPrintFunction f) { f(0, "%+d", &kFortyTwo); }, {"+42"}},
      {"% d", [](SuPrintFunction f) { f(0, "% d", &kFortyTwo); }, {" 42"}},
      {"%.3d", [](SuPrintFunction f) { f(0, "%.3d", &kFive); }, {"005"}},
      {"%.0d of 5", [](SuPrintFunction f) { f(0, "%.0d", &kFive); }, {"5"}},
      {"two in a row", [](SuPrintFunction f) { f(0, "%d-%hd", &kFortyTwo, &kPattern); }, {"42--1"}},
  });
}

TEST_F(SuPrintTest, ConvertsRealsCharactersStringsAndPointers) {
  // Formatted with the C library's %p so that the expected text follows the platform's own form
  // for pointers.
  static char pointerText[32];
  std::snprintf(pointerText, sizeof pointerText, "%p", static_cast<const void*>(&kFortyTwo));
  // Reals are read as a double whatever the size prefix, %lc and %Lc read a 16-bit character, and
  // a NUL character adds nothing but keeps its padding: %3c of NUL gives two blanks. A line end
  // inside %s text ends the line, whereas a backslash and n inside it stay as they are, and %%
  // consumes no argument.
  runCases(sink, suPrint(), {
      {"%5.1f", [](SuPrintFunction f) { f(0, "%5.1f", &kPi); }, {"  3.1"}},
      {"%e", [](SuPrintFunction f) { f(0, "%e", &kLarge); }, {"1.234500e+03"}},
      {"%G", [](SuPrintFunction f) { f(0, "%G", &kSmall); }, {"1.234E-05"}},
      {"%lf", [](SuPrintFunction f) { f(0, "%lf", &kTwoAndAHalf); }, {"2.500000"}},
      {"%Lf reads a double", [](SuPrintFunction f) { f(0, "%Lf", &kTwoAndAHalf); }, {"2.500000"}},
      {"%I64g", [](SuPrintFunction f) { f(0, "%I64g", &kTwoAndAHalf); }, {"2.5"}},
      {"%hE", [](SuPrintFunction f) { f(0, "%hE", &kTwoAndAHalf); }, {"2.500000E+00"}},
      {"%c", [](SuPrintFunction f) { f(0, "%c", &kLetter); }, {"Q"}},
      {"%3c", [](SuPrintFunction f) { f(0, "%3c", &kLetter); }, {"  Q"}},
      {"%-3c", [](SuPrintFunction f) { f(0, "%-3c|", &kLetter); }, {"Q  |"}},
      {"%hc", [](SuPrintFunction f) { f(0, "%hc", &kLetter); }, {"Q"}},
      {"%c of NUL", [](SuPrintFunction f) { f(0, "%c", &kNul); }, {""}},
      {"%3c of NUL", [](SuPrintFunction f) { f(0, "%3c", &kNul); }, {"  "}},
      {"NUL inside text", [](SuPrintFunction f) { f(0, "a%cb", &kNul); }, {"ab"}},
      {"%lc", [](SuPrintFunction f) { f(0, "%lc", &kWideLetter); }, {"A"}},
      {"%3Lc", [](SuPrintFunction f) { f(0, "%3Lc", &kWideLetter); }, {"  A"}},
      {"%lc of NUL", [](SuPrintFunction f) { f(0, "x%lcy", &kWideNul); }, {"xy"}},
      {"%s", [](SuPrintFunction f) { f(0, "%s", "text"); }, {"text"}},
      {"%-6s", [](SuPrintFunction f) { f(0, "%-6s|", "text"); }, {"text  |"}},
      {"%.2s", [](SuPrintFunction f) { f(0, "%.2s", "text"); }, {"te"}},
      {"%hs", [](SuPrintFunction f) { f(0, "%hs", "text"); }, {"text"}},
      {"%I64s", [](SuPrintFunction f) { f(0, "%I64s", "text"); }, {"text"}},
      {"%s empty", [](SuPrintFunction f) { f(0, "[%s]", ""); }, {"[]"}},
      {"%s empty alone", [](SuPrintFunction f) { f(0, "%s", ""); }, {""}},
      {"%5s empty", [](SuPrintFunction f) { f(0, "%5s", ""); }, {"     "}},
      {"%.0s empty", [](SuPrintFunction f) { f(0, "%.0s", ""); }, {""}},
      {"%s with a line end", [](SuPrintFunction f) { f(0, "%s", "one\ntwo"); }, {"one", "two"}},
      {"%s with backslash-n", [](SuPrintFunction f) { f(0, "%s", "one\\ntwo"); }, {"one\\ntwo"}},
      {"%ls", [](SuPrintFunction f) { f(0, "%ls", u"wide"); }, {"wide"}},
      {"%Ls", [](SuPrintFunction f) { f(0, "%Ls", u"wide"); }, {"wide"}},
      {"%6ls", [](SuPrintFunction f) { f(0, "%6ls", u"wide"); }, {"  wide"}},
      {"%-6ls", [](SuPrintFunction f) { f(0, "%-6ls|", u"wide"); }, {"wide  |"}},
      {"%.2ls", [](SuPrintFunction f) { f(0, "%.2ls", u"wide"); }, {"wi"}},
      {"%ls empty", [](SuPrintFunction f) { f(0, "[%ls]", u""); }, {"[]"}},
      {"%p", [](SuPrintFunction f) { f(0, "%p", &kFortyTwo); }, {pointerText}},
      {"%%", [](SuPrintFunction f) { f(0, "100%%"); }, {"100%"}},
      {"%% takes no argument", [](SuPrintFunction f) { f(0, "%%d %d", &kFortyTwo); }, {"%d 42"}},
  });
}

// A failure puts its marker where the conversion would go and copies the rest of the format
// unchanged, so %% stays doubled and later conversions stay unread, as in x%.0dy%d; backslash-n
// still ends a line there. Widths go up to 512, a width of * is refused, a point needs digits
// after it, and ll or I6 are not sizes. %.0s of non-empty text, %.0d of zero and 16-bit text the C
// library cannot convert are reported as failures too.
TEST_F(SuPrintTest, ReportsFailedConversionsAndGoesOnUnconverted) {
  runCases(sink, suPrint(), {
      {"%.0s of text", [](SuPrintFunction f) { f(0, "%.0s", "abc"); }, {kCheckFormat + "%.0s"}},
      {"%.0ls of text", [](SuPrintFunction f) { f(0, "%.0ls", u"abc"); }, {kCheckFormat + "%.0ls"}},
      {"%.0d of zero", [](SuPrintFunction f) { f(0, "%.0d", &kZero); }, {kCheckFormat + "%.0d"}},
      {"the rest follows as written",
       [](SuPrintFunction f) { f(0, "x%.0dy%d", &kZero, &kFortyTwo); }, {"x" + kCheckFormat + "%.0dy%d"}},
      {"* width", [](SuPrintFunction f) { f(0, "%*d", &kFortyTwo); }, {kWidthDigits + "%*d"}},
      {"* width after flags", [](SuPrintFunction f) { f(0, "a%-*d", &kFortyTwo); }, {"a" + kWidthDigits + "%-*d"}},
      {"width 600", [](SuPrintFunction f) { f(0, "%600d", &kFortyTwo); }, {kWidthTooLarge + "%600d"}},
      {"width 513", [](SuPrintFunction f) { f(0, "%513d", &kFortyTwo); }, {kWidthTooLarge + "%513d"}},
      {"a width beyond any integer",
       [](SuPrintFunction f) { f(0, "%99999999999999999999d", &kFortyTwo); },
       {kWidthTooLarge + "%99999999999999999999d"}},
      {"point without digits", [](SuPrintFunction f) { f(0, "%.d", &kFortyTwo); }, {kPrecisionDigits + "%.d"}},
      {"width and point", [](SuPrintFunction f) { f(0, "%5.f", &kPi); }, {kPrecisionDigits + "%5.f"}},
      {"point at the end", [](SuPrintFunction f) { f(0, "%5."); }, {kPrecisionDigits + "%5."}},
      {"bad type", [](SuPrintFunction f) { f(0, "%y", &kFortyTwo); }, {kBadType + "%y"}},
      {"doubled l", [](SuPrintFunction f) { f(0, "%lld", &kFortyTwo); }, {kBadType + "%lld"}},
      {"I6 is no size", [](SuPrintFunction f) { f(0, "%I6d", &kFortyTwo); }, {kBadType + "%I6d"}},
      {"lone percent at the end", [](SuPrintFunction f) { f(0, "abc%"); }, {"abc" + kBadType + "%"}},
      {"flags at the end", [](SuPrintFunction f) { f(0, "%-"); }, {kBadType + "%-"}},
      {"a doubled percent after an error stays doubled",
       [](SuPrintFunction f) { f(0, "%*d %% %d", &kFortyTwo, &kFortyTwo); }, {kWidthDigits + "%*d %% %d"}},
      {"backslash-n still ends lines after an error",
       [](SuPrintFunction f) { f(0, "%y\\n%d", &kFortyTwo); }, {kBadType + "%y", "%d"}},
      {"16-bit text the C library cannot convert", [](SuPrintFunction f) { f(0, "%ls", u"caf\u00e9"); },
       {kCheckFormat + "%ls"}},
  });
}

// Both the line-end character and the two characters backslash and n end a line, and a final one
// adds no empty line: abc\n gives one line, a\n\nb gives three. A backslash not followed by n
// stays, and an empty format still gives one empty line.
TEST_F(SuPrintTest, EndsLinesAtLineEndsOfEitherKind) {
  runCases(sink, suPrint(), {
      {"empty format", [](SuPrintFunction f) { f(0, ""); }, {""}},
      {"line-end character", [](SuPrintFunction f) { f(0, "abc\n"); }, {"abc"}},
      {"backslash and n", [](SuPrintFunction f) { f(0, "abc\\n"); }, {"abc"}},
      {"a line end alone", [](SuPrintFunction f) { f(0, "\\n"); }, {""}},
      {"mixed", [](SuPrintFunction f) { f(0, "a\\nb\nc"); }, {"a", "b", "c"}},
      {"an empty line between", [](SuPrintFunction f) { f(0, "a\\n\\nb"); }, {"a", "", "b"}},
      {"a backslash alone", [](SuPrintFunction f) { f(0, "a\\b\\"); }, {"a\\b\\"}},
  });
}

// Lines are cut at 256 characters, at the last break inside them, and the break character starts
// the next line: 200 a, a blank and 100 b give 200 a, then the blank and 100 b. In blankBeforeDash
// the blank at index 10 wins over the dash at 111, leaving 10 a; the remaining 302 characters have
// a blank only at index 0, which never serves, so they split at the dash into 101 and 201. Blanks
// inside quotes or after an unclosed quote do not break; letters and digits never do, so 300 of
// them are cut hard at 256.
TEST_F(SuPrintTest, WrapsFullLinesAtTheLastBreakOutsideQuotes) {
  const std::string a200(200, 'a');
  const std::string b100(100, 'b');
  const std::string quoted = std::string(100, 'a') + " \"" + std::string(50, 'b') + " " + std::string(150, 'c') + "\"";
  const std::string unclosed = std::string(50, 'x') + "-\"" + std::string(100, 'y') + " " + std::string(148, 'z');
  const std::string leadingBlank = " " + std::string(299, 'a');
  const std::string blankBeforeDash = std::string(10, 'a') + " " + b100 + "-" + std::string(200, 'c');
  const std::string dot = std::string(100, 'a') + "." + std::string(200, 'b');
  struct Wrap {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Wrap cases[] = {
      {"300 letters", std::string(300, 'a'), {std::string(256, 'a'), std::string(44, 'a')}},
      {"300 digits", std::string(300, '7'), {std::string(256, '7'), std::string(44, '7')}},
      {"200 letters, a blank, 100 letters", a200 + " " + b100, {a200, " " + b100}},
      {"a blank inside quotes is no break", quoted, {std::string(100, 'a'), quoted.substr(100)}},
      {"inside an open quote nothing breaks", unclosed, {std::string(50, 'x'), unclosed.substr(50)}},
      {"a blank at index 0 never serves", leadingBlank, {leadingBlank.substr(0, 256), std::string(44, 'a')}},
      {"the blank wins over a later break character", blankBeforeDash,
       {std::string(10, 'a'), " " + b100, "-" + std::string(200, 'c')}},
      {"other characters break", dot, {std::string(100, 'a'), "." + std::string(200, 'b')}},
      {"exactly 256 and a line end", std::string(256, 'a') + "\n", {std::string(256, 'a')}},
      {"exactly 256 and backslash-n", std::string(256, 'a') + "\\n", {std::string(256, 'a')}},
      {"257", std::string(257, 'a'), {std::string(256, 'a'), "a"}},
  };
  for (const Wrap& c : cases) {
    sink.clear();
    suPrint()(0, c.text.c_str());
    EXPECT_EQ(sink.lines, c.lines) << c.name;
    // Whatever the break, no line may exceed 256 characters.
    for (const auto& line : sink.lines) EXPECT_LE(line.size(), 256u) << c.name;
  }
}

// Converted text is wrapped after conversion, so 600 converted characters come out as 256, 256 and
// 88.
TEST_F(SuPrintTest, ConvertedTextWrapsLikeAnyOther) {
  const std::u16string wide(600, u'w');
  suPrint()(0, "%ls", wide.c_str());
  EXPECT_EQ(sink.lines, (std::vector<std::string>{std::string(256, 'w'), std::string(256, 'w'), std::string(88, 'w')}));

  sink.clear();
  const std::string narrow(300, 'n');
  suPrint()(0, "%s", narrow.c_str());
  EXPECT_EQ(sink.lines, (std::vector<std::string>{std::string(256, 'n'), std::string(44, 'n')}));
}

// Only the characters within the precision are converted: a character the C library cannot convert
// at index 599 is harmless under %.550ls but makes plain %ls fail.
TEST_F(SuPrintTest, LongSixteenBitTextKeepsPrecisionAndFailsOnWhatCannotBeConverted) {
  std::u16string wide(600, u'w');
  suPrint()(0, "%.550ls", wide.c_str());
  EXPECT_EQ(joined(sink.lines), std::string(550, 'w'));

  wide[599] = u'\u00e9';
  sink.clear();
  suPrint()(0, "%.550ls", wide.c_str());
  EXPECT_EQ(joined(sink.lines), std::string(550, 'w')) << "the character beyond the precision is never converted";

  sink.clear();
  suPrint()(0, "%ls", wide.c_str());
  EXPECT_EQ(sink.lines, std::vector<std::string>{kCheckFormat + "%ls"});
}

// 16-bit text of every length around the 512 characters that are converted
// in one go, each character told apart from its neighbours so that a piece
// dropped, repeated or taken from the wrong place shows; widths (in
// characters, here one byte each) and precisions on either side of it.
TEST_F(SuPrintTest, SixteenBitTextAtAndPastEachPieceKeepsEveryCharacterWidthAndPrecision) {
  // There are 62 kinds and 7 is prime to 62, so within each run of 62 positions every character
  // differs, and the i / 62 term shifts each later run by one: position 0 is a, position 62 is b.
  const std::string kinds = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  auto narrow = [&](std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kinds[(i * 7 + i / kinds.size()) % kinds.size()];
    return text;
  };
  // Each byte is widened to one 16-bit character; all kinds are ASCII, so widths and lengths count
  // the same in both forms.
  auto wide = [&](std::size_t length) {
    const std::string text = narrow(length);
    return std::u16string(text.begin(), text.end());
  };
  struct Wide {
    const char* format;
    std::size_t length;  // of the 16-bit text
    std::string expected;
  };
  // Width pads only when the text is shorter: %512ls of 511 adds one blank, %-512.100ls adds 412
  // after 100 characters, and %3.513ls of 1025 gives 513 unpadded.
  const Wide cases[] = {
      {"%ls", 511, narrow(511)},
      {"%ls", 512, narrow(512)},
      {"%ls", 513, narrow(513)},
      {"%ls", 1024, narrow(1024)},
      {"%ls", 1025, narrow(1025)},
      {"%ls", 1537, narrow(1537)},
      {"%512ls", 511, " " + narrow(511)},
      {"%-512ls|", 511, narrow(511) + " |"},
      {"%512ls", 512, narrow(512)},
      {"%512ls", 513, narrow(513)},
      {"%-512ls|", 1025, narrow(1025) + "|"},
      {"%.511ls", 600, narrow(511)},
      {"%.512ls", 600, narrow(512)},
      {"%.513ls", 600, narrow(513)},
      {"%.1000ls", 1025, narrow(1000)},
      {"%.1024ls", 1025, narrow(1024)},
      {"%.1025ls", 1025, narrow(1025)},
      {"%.2000ls", 1025, narrow(1025)},
      {"%512.511ls", 600, " " + narrow(511)},
      {"%-512.100ls|", 600, narrow(100) + std::string(412, ' ') + "|"},
      {"%3.513ls", 1025, narrow(513)},
  };
  for (const Wide& c : cases) {
    sink.clear();
    const std::u16string text = wide(c.length);
    suPrint()(0, c.format, text.c_str());
    const std::string got = joined(sink.lines);
    // The length is checked apart and the contents with a plain comparison, so a mismatch does not
    // print kilobytes of text; the index of the first differing character shows which piece went
    // wrong.
    EXPECT_EQ(got.size(), c.expected.size()) << c.format << " of " << c.length << " characters";
    EXPECT_TRUE(got == c.expected) << c.format << " of " << c.length << " characters: differs first at "
                                   << std::mismatch(got.begin(), got.end(), c.expected.begin(), c.expected.end())
                                              .first - got.begin();
  }
}

// %& as the last thing in a call leaves the line open: EndMessage comes at once, but the line
// waits and the next call's text joins it. Flags and width before & add nothing, text or a line
// end after it closes the line as usual, and a second %& keeps the line open, so a, b and c end up
// as abc.
TEST_F(SuPrintTest, AnAmpersandLeavesTheLineOpenForTheNextCall) {
  suPrint()(0, "abc%&");
  EXPECT_EQ(sink.events, std::vector<std::string>{"end 0"});
  suPrint()(0, "def");
  EXPECT_EQ(sink.events, (std::vector<std::string>{"end 0", "line abcdef", "end 0"}));

  struct Continued {
    const char* name;
    const char* first;
    const char* second;
    std::vector<std::string> events;
  };
  const Continued cases[] = {
      {"with flags and width", "ab%-5&", "cd", {"end 0", "line abcd", "end 0"}},
      {"text after it is pending again", "ab%&cd", "ef", {"line abcd", "end 0", "line ef", "end 0"}},
      {"a line end after it", "ab%&\\n", "cd", {"line ab", "end 0", "line cd", "end 0"}},
      {"earlier lines are finished", "one\\ntwo%&", "", {"line one", "end 0", "line two", "end 0"}},
      {"open twice", "a%&", "b%&", {"end 0", "end 0"}},
  };
  for (const Continued& c : cases) {
    sink.clear();
    suPrint()(0, c.first);
    suPrint()(0, c.second);
    EXPECT_EQ(sink.events, c.events) << c.name;
  }
  suPrint()(0, "c");
  EXPECT_EQ(sink.lines.back(), "abc");
}

// The open line already holds 256 characters, so the next call's x starts a new line.
TEST_F(SuPrintTest, AFullLineLeftOpenWrapsInTheNextCall) {
  const std::string full(256, 'a');
  suPrint()(0, (full + "%&").c_str());
  suPrint()(0, "x");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{full, "x"}));
}

// The code -3 reaches EndMessage unchanged and SuPrint returns what EndMessage answers.
TEST_F(SuPrintTest, EndMessageGetsTheCodeAndItsAnswerIsTheResult) {
  sink.answer = 17;
  std::string out;
  int result = 0;
  out = captureStdout([&] { result = suPrint()(-3, "x"); });
  EXPECT_EQ(result, 17);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"line x", "end -3"}));
  EXPECT_EQ(out, "") << "no \"Error: \" while a sink is set";
}

// Without a sink each line ends in a line end on standard output; code -1 puts Error: once before
// the first line, other codes nothing. An open line writes only the prefix, and its text comes out
// with the call that finishes it. The sink is never touched.
TEST_F(SuPrintTest, WithoutASinkLinesGoToStandardOutput) {
  toStandardOutput();
  struct Output {
    const char* name;
    int code;
    const char* format;
    std::string expected;
  };
  const Output cases[] = {
      {"one line", 0, "hello", "hello\n"},
      {"empty format", 0, "", "\n"},
      {"two lines", 0, "first\\nsecond", "first\nsecond\n"},
      {"code -1", -1, "first\\nsecond", "Error: first\nsecond\n"},
      {"code -1, empty format", -1, "", "Error: \n"},
      {"positive code", 3, "x", "x\n"},
  };
  for (const Output& c : cases) {
    EXPECT_EQ(captureStdout([&] { suPrint()(c.code, c.format); }), c.expected) << c.name;
  }
  EXPECT_EQ(captureStdout([&] { suPrint()(0, "%d", &kFortyTwo); }), "42\n");
  EXPECT_EQ(captureStdout([&] { suPrint()(-1, "abc%&"); }), "Error: ");
  EXPECT_EQ(captureStdout([&] { suPrint()(0, "def"); }), "abcdef\n");
  EXPECT_TRUE(sink.events.empty());
}

template <std::size_t... I>
int callWithRepeatedArgument(SuPrintFunction f, const char* format, const void* argument, std::index_sequence<I...>) {
  return f(0, format, ((void)I, argument)...);
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Conversions are counted per call: the first 9999 of 10000 convert, the 10000th is replaced by
// the too-many marker, a diagnostic goes to standard output even with a sink set, and EndMessage
// still comes once with 0.
TEST_F(SuPrintTest, The10000thConversionOfACallIsAnError) {
  const int seven = 7;
  const std::string all = repeated("%d", 10000);
  const std::string out = captureStdout(
      [&] { callWithRepeatedArgument(suPrint(), all.c_str(), &seven, std::make_index_sequence<10000>{}); });
  EXPECT_EQ(out, "SuPrint() Bad format at line 657\n");
  EXPECT_EQ(joined(sink.lines), std::string(9999, '7') + kTooMany + "%d");
  EXPECT_EQ(sink.ends, std::vector<int>{0});

  sink.clear();
  const std::string allowed = repeated("%d", 9999);
  const std::string quiet = captureStdout(
      [&] { callWithRepeatedArgument(suPrint(), allowed.c_str(), &seven, std::make_index_sequence<9999>{}); });
  EXPECT_EQ(quiet, "");
  EXPECT_EQ(joined(sink.lines), std::string(9999, '7'));

  // The count is per call: the next call converts again.
  sink.clear();
  suPrint()(0, "%d", &seven);
  EXPECT_EQ(sink.lines, std::vector<std::string>{"7"});
}

// A null address for %d takes the exception path: the text before it stays, a fixed message
// follows with the rest of the format unconverted, a diagnostic goes to standard output, and the
// text argument is never read.
TEST_F(SuPrintTest, ANullAddressTakesTheExceptionPath) {
  const std::string out = captureStdout([&] { suPrint()(0, "a%db%s", nullptr, "never read"); });
  EXPECT_EQ(out, "SuPrint() Exception caught at line 646\n");
  EXPECT_EQ(sink.lines, std::vector<std::string>{"aException in SuPrint()%db%s"});
}

// Null text pointers of either width convert to (null).
TEST_F(SuPrintTest, NullTextIsShownAsNull) {
  runCases(sink, suPrint(), {
      {"narrow", [](SuPrintFunction f) { f(0, "[%s]", static_cast<const char*>(nullptr)); }, {"[(null)]"}},
      {"16-bit", [](SuPrintFunction f) { f(0, "[%ls]", static_cast<const char16_t*>(nullptr)); }, {"[(null)]"}},
  });
}

// A null format acts like an empty one: one empty line, a line left open is finished, and with
// code -1 only the prefix and a line end reach standard output.
TEST_F(SuPrintTest, ANullFormatReadsNothingAndFinishesTheCall) {
  suPrint()(0, nullptr);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"line ", "end 0"}));

  sink.clear();
  suPrint()(0, "open%&");
  suPrint()(0, nullptr);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"end 0", "line open", "end 0"}));

  toStandardOutput();
  EXPECT_EQ(captureStdout([&] { suPrint()(-1, nullptr); }), "Error: \n");
}

// A conversion form longer than 63 characters, counting its percent sign, fails, and %& is held to
// the same limit. flags61 is 1 + 61 + 1 = 63 and converts; digits63 is 2 + 59 + 2 = 63, and its
// precision of 5 gives 00005. The null argument of the %& case is never read.
TEST_F(SuPrintTest, AFormLongerThan63CharactersIsAFailedConversion) {
  const std::string flags61 = "%" + std::string(61, '-') + "d";   // 63 characters
  const std::string flags62 = "%" + std::string(62, '-') + "d";   // 64
  const std::string digits63 = "%." + std::string(59, '0') + "5d"; // 63
  const std::string digits64 = "%." + std::string(60, '0') + "5d"; // 64
  const std::string amp64 = "%" + std::string(62, ' ') + "&";
  struct Long {
    std::string format;
    const int* argument;
    std::vector<std::string> lines;
  };
  const Long cases[] = {
      {flags61, &kFortyTwo, {"42"}},
      {flags62, &kFortyTwo, {kCheckFormat + flags62}},
      {digits63, &kFive, {"00005"}},
      {digits64, &kFive, {kCheckFormat + digits64}},
      {"ab" + amp64 + "cd", nullptr, {"ab" + kCheckFormat + amp64 + "cd"}},
  };
  for (const Long& c : cases) {
    sink.clear();
    suPrint()(0, c.format.c_str(), c.argument);
    EXPECT_EQ(sink.lines, c.lines) << c.format;
  }
}

// A precision that cannot fit fails for integers, fixed, exponent, pointer and # general forms,
// while plain %g stops at the digits the value has: 0.1 gives all 55 digits of its exact value
// after the point. A precision beyond int fails, and infinity, NaN, text and characters ignore the
// precision.
TEST_F(SuPrintTest, APrecisionThatCannotFitFailsWithoutChangingWhatFits) {
  runCases(sink, suPrint(), {
      {"integer", [](SuPrintFunction f) { f(0, "%.2000000000d", &kFive); }, {kCheckFormat + "%.2000000000d"}},
      {"fixed", [](SuPrintFunction f) { f(0, "%.2000000000f", &kPi); }, {kCheckFormat + "%.2000000000f"}},
      {"exponent", [](SuPrintFunction f) { f(0, "%.2000000000e", &kPi); }, {kCheckFormat + "%.2000000000e"}},
      {"general with #", [](SuPrintFunction f) { f(0, "%#.2000000000g", &kPi); },
       {kCheckFormat + "%#.2000000000g"}},
      {"pointer", [](SuPrintFunction f) { f(0, "%.2000000000p", &kFive); }, {kCheckFormat + "%.2000000000p"}},
      {"general: every digit of the value", [](SuPrintFunction f) { f(0, "%.2000000000g", &kTenth); },
       {"0.1000000000000000055511151231257827021181583404541015625"}},
      {"general: short", [](SuPrintFunction f) { f(0, "%.2000000000G", &kTwoAndAHalf); }, {"2.5"}},
      {"general: a precision beyond int", [](SuPrintFunction f) { f(0, "%.99999999999g", &kTwoAndAHalf); },
       {kCheckFormat + "%.99999999999g"}},
      {"infinity", [](SuPrintFunction f) { f(0, "%.2000000000f", &kInfinity); }, {"inf"}},
      {"NaN", [](SuPrintFunction f) { f(0, "%.2000000000e", &kNaN); }, {"nan"}},
      {"text", [](SuPrintFunction f) { f(0, "%.2000000000s", "abc"); }, {"abc"}},
      {"character", [](SuPrintFunction f) { f(0, "%.2000000000c", &kLetter); }, {"Q"}},
  });
}

// The suite's warm-up buffer is large enough for each conversion here, so formatting neither
// obtains nor frees a block.
TEST_F(SuPrintTest, FormattingAllocatesNothingOnceTheBufferIsLargeEnough) {
  AllocRecorder recorder;
  suPrint()(0, "%d %5.1f %s %ls %c", &kFortyTwo, &kPi, "abc", u"def", &kLetter);
  EXPECT_TRUE(recorder.allocations.empty());
  EXPECT_TRUE(recorder.frees.empty());
  EXPECT_EQ(sink.lines, std::vector<std::string>{"42   3.1 abc def Q"});
}

// ---------------------------------------------------------------------------
// The conversion buffer, on a fresh plug-in copy each time.
class ConversionBufferTest : public AccountedTest {
 protected:
  // A copy of its own, so each test starts without a conversion buffer.
  std::unique_ptr<ProbePlugin> plugin = ProbePlugin::loadFresh();
  RecordingSink sink;
  void SetUp() override {
    AccountedTest::SetUp();
    plugin->useSink(&sink);
  }
};

// With no width the first buffer is 60 bytes; a width w asks for w + 20, so 5 gives 25 and 512
// gives 532. The buffer grows only when a conversion needs more, so %3d%5d takes 23 then 25 but
// %5d%3d%1d keeps 25. Text needs its converted length plus one: 100 narrow characters take 101
// bytes, 100 16-bit ones 201. Errors and plain text take no buffer.
TEST_F(ConversionBufferTest, GrowsToWidthPlus20OrTheTextAndNeverShrinks) {
  const std::string text100(100, 't');
  const std::u16string wide100(100, u'w');
  struct Growth {
    const char* name;
    std::function<void(SuPrintFunction)> call;
    std::vector<unsigned long long> sizes;  // blocks obtained, in order
  };
  const Growth cases[] = {
      {"no width", [](SuPrintFunction f) { f(0, "%d", &kFortyTwo); }, {60}},
      {"width 5", [](SuPrintFunction f) { f(0, "%5d", &kFortyTwo); }, {25}},
      {"width 512", [](SuPrintFunction f) { f(0, "%512d", &kFortyTwo); }, {532}},
      {"grows", [](SuPrintFunction f) { f(0, "%3d%5d", &kFortyTwo, &kFortyTwo); }, {23, 25}},
      {"never shrinks", [](SuPrintFunction f) { f(0, "%5d%3d%1d", &kFortyTwo, &kFortyTwo, &kFortyTwo); }, {25}},
      {"the ampersand grows it too", [](SuPrintFunction f) { f(0, "%7&"); }, {27}},
      {"narrow text", [&](SuPrintFunction f) { f(0, "%s", text100.c_str()); }, {60, 101}},
      {"16-bit text", [&](SuPrintFunction f) { f(0, "%ls", wide100.c_str()); }, {60, 201}},
      {"text that fits", [](SuPrintFunction f) { f(0, "%5s", "abc"); }, {25}},
      {"no buffer for an error", [](SuPrintFunction f) { f(0, "%*d", &kFortyTwo); }, {}},
      {"no buffer for plain text", [](SuPrintFunction f) { f(0, "plain %% text"); }, {}},
  };
  for (const Growth& c : cases) {
    // A fresh copy per case, so every case starts without a buffer.
    auto fresh = ProbePlugin::loadFresh();
    fresh->useSink(&sink);
    const long long blocks = frametest::liveBlocks();
    const long long bytes = frametest::liveBytes();
    {
      AllocRecorder recorder;
      c.call(fresh->suPrint);
      std::vector<unsigned long long> sizes;
      for (const auto& allocation : recorder.allocations) sizes.push_back(allocation.second);
      EXPECT_EQ(sizes, c.sizes) << c.name;
      // Each growth gives the block before it back.
      std::vector<void*> given;
      // All but the last block must be freed, in the order obtained.
      for (std::size_t i = 0; i + 1 < recorder.allocations.size(); ++i) given.push_back(recorder.allocations[i].first);
      EXPECT_EQ(recorder.frees, given) << c.name;
    }
    // The last block stays with the copy, and its size is the growth in live bytes.
    const bool held = !c.sizes.empty();
    EXPECT_EQ(frametest::liveBlocks() - blocks, held ? 1 : 0) << c.name;
    EXPECT_EQ(frametest::liveBytes() - bytes, held ? static_cast<long long>(c.sizes.back()) : 0) << c.name;
    if (held) ++heldBlocks;  // the buffer of this copy stays for the life of the process
  }
}

TEST_F(ConversionBufferTest, TheBufferSizeIsTheBound) {
  // Width 1: a buffer of 21 bytes holds 20 characters and the NUL.
  plugin->suPrint(0, "%1.18g|%1.19g", &kTenth, &kTenth);
  // %1.18g of 0.1 gives 0.1 with 18 significant digits, 20 characters, and fits; 19 digits make 21
  // characters and fail.
  EXPECT_EQ(sink.lines, std::vector<std::string>{"0.100000000000000006|" + kCheckFormat + "%1.19g"});
  // The 21-byte buffer stays with the copy for TearDown's count.
  heldBlocks = 1;
}

TEST_F(ConversionBufferTest, WithoutMemoryAConversionFailsAndTheNextCallTriesAgain) {
  // With every allocation failing, the conversion fails and no buffer is kept; the next call
  // obtains one.
  zelvox::failAllAllocations(true);
  plugin->suPrint(0, "a%db", &kFortyTwo);
  EXPECT_EQ(sink.lines, std::vector<std::string>{"a" + kCheckFormat + "%db"});
  zelvox::failAllAllocations(false);

  sink.clear();
  plugin->suPrint(0, "%d", &kFortyTwo);
  EXPECT_EQ(sink.lines, std::vector<std::string>{"42"});
  heldBlocks = 1;
}

TEST_F(ConversionBufferTest, AFailedGrowthLeavesNoBufferBehind) {
  plugin->suPrint(0, "%d", &kFortyTwo);
  // A failed growth gives the old buffer back and keeps none, so live blocks drop one below
  // withBuffer.
  const long long withBuffer = frametest::liveBlocks();

  struct Failure {
    const char* name;
    std::function<void(SuPrintFunction)> call;
    std::string line;
  };
  const std::string text100(100, 't');
  // Each case outgrows 60 bytes: %100d asks for 120, 100 narrow characters for 101, and 31 16-bit
  // characters for 63.
  const Failure cases[] = {
      {"growth for a width", [](SuPrintFunction f) { f(0, "%100d", &kFortyTwo); }, kCheckFormat + "%100d"},
      {"growth for text", [&](SuPrintFunction f) { f(0, "%s", text100.c_str()); }, kCheckFormat + "%s"},
      {"growth for 16-bit text", [](SuPrintFunction f) { f(0, "%ls", u"0123456789012345678901234567890"); },
       kCheckFormat + "%ls"},
  };
  for (const Failure& c : cases) {
    plugin->suPrint(0, "%d", &kFortyTwo);  // a buffer of 60 bytes again
    ASSERT_EQ(frametest::liveBlocks(), withBuffer) << c.name;
    sink.clear();
    std::string out;
    {
      AllocRecorder recorder;
      // The growth's allocation fails, and the recorder sees no allocation, only the old buffer's
      // release.
      zelvox::failAllocationAfter(0);
      out = captureStdout([&] { c.call(plugin->suPrint); });
      EXPECT_EQ(recorder.frees.size(), 1u) << c.name << ": the old buffer is given back";
      EXPECT_TRUE(recorder.allocations.empty()) << c.name;
    }
    EXPECT_EQ(sink.lines, std::vector<std::string>{c.line}) << c.name;
    EXPECT_EQ(out, "") << c.name;
    EXPECT_EQ(frametest::liveBlocks(), withBuffer - 1) << c.name;
  }
  // One more %d leaves a buffer for TearDown's count of one held block.
  plugin->suPrint(0, "%d", &kFortyTwo);
  heldBlocks = 1;
}

// %& leaves the line open even when no block can be obtained, and no buffer remains, so heldBlocks
// stays 0.
TEST_F(ConversionBufferTest, AnAmpersandNeedsNoBuffer) {
  zelvox::failAllAllocations(true);
  plugin->suPrint(0, "ab%&");
  plugin->suPrint(0, "cd");
  EXPECT_EQ(sink.events, (std::vector<std::string>{"end 0", "line abcd", "end 0"}));
}

}  // namespace
