#include "text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>

#include "containment.h"

namespace host {

namespace {

// The length of the well-formed UTF-8 sequence of more than one byte that
// starts at `at`, or 0 when there is none (overlong forms, surrogates and
// values past U+10FFFF are not well-formed).
std::size_t sequenceAt(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  else if (lead == 0xe0) length = 3, low = 0xa0;
  else if (lead == 0xed) length = 3, high = 0x9f;
  else if (lead >= 0xe1 && lead <= 0xef) length = 3;
  else if (lead == 0xf0) length = 4, low = 0x90;
  else if (lead == 0xf4) length = 4, high = 0x8f;
  else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
  else return 0;
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(at + k) < 0x80 || byte(at + k) > 0xbf) return 0;
  return length;
}

// The code point of the well-formed sequence of `length` bytes at `at`.
char32_t codePointAt(const std::string& text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  char32_t c = byte(0) & (length == 2 ? 0x1f : length == 3 ? 0x0f : 0x07);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (byte(k) & 0x3f);
  return c;
}

// True for the characters that change how text around them shows without
// showing themselves: Unicode's format characters (category Cf, as of
// Unicode 15) and the line and paragraph separators (Zl, Zp).
bool isFormatOrSeparator(char32_t c) {
  static constexpr struct {
    char32_t first, last;
  } kRanges[] = {{0xAD, 0xAD},         {0x600, 0x605},       {0x61C, 0x61C},     {0x6DD, 0x6DD},
                 {0x70F, 0x70F},       {0x890, 0x891},       {0x8E2, 0x8E2},     {0x180E, 0x180E},
                 {0x200B, 0x200F},     {0x2028, 0x202E},     {0x2060, 0x2064},   {0x2066, 0x206F},
                 {0xFEFF, 0xFEFF},     {0xFFF9, 0xFFFB},     {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
                 {0x13430, 0x1343F},   {0x1BCA0, 0x1BCA3},   {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
                 {0xE0020, 0xE007F}};
  for (const auto& r : kRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

}  // namespace

std::string printable(const std::string& text, Lines lines) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\n' && lines == Lines::Many) {
      out += '\n';
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f) {
      out += '?';
    } else if (c >= 0x80) {
      const std::size_t length = sequenceAt(text, at);
      if (length == 2 && c == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f) {
        out += '?';  // a control character of U+0080 to U+009F
        at += 2;
        continue;
      }
      if (length == 0 || isFormatOrSeparator(codePointAt(text, at, length))) {
        out += '?';  // not UTF-8, or a format character or separator
        at += length == 0 ? 1 : length;
        continue;
      } else {
        out.append(text, at, length);
        at += length;
        continue;
      }
    } else {
      out += static_cast<char>(c);
    }
    ++at;
  }
  return out;
}

int errorLinePlainly(const char* message) {
  noteReported();
  writeHostErrorPlainly("modelhost: ");
  writeHostErrorPlainly(message);
  writeHostErrorPlainly("\n");
  return 2;
}

int errorLine(const std::string& message) {
  try {
    const std::string line = "modelhost: " + printable(message) + '\n';
    noteReported();
    writeHostError(line);
    return 2;
  } catch (const std::bad_alloc&) {
    return errorLinePlainly("out of memory");
  }
}

std::string messageLine(const std::string& line) { return "message: " + printable(line); }

std::string formatReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string narrow(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

}  // namespace host
