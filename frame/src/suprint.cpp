// SuPrint, the frame's message formatter.
//
// The format is walked one character at a time. Each conversion directive
// is checked, its printf form is handed to the C library's bounded formatter
// together with the value read through the argument, and the converted text
// joins the line. Lines hold at most 256 characters and wrap at the last blank
// or other break character outside double quotes. Finished lines go to the
// host's message sink, or to standard output when the host set none.
//
// The line, its pending flag and the conversion buffer are process-wide and
// outlive each call: a format that ends in the ampersand directive leaves
// its line open for the next call, and the buffer only grows.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <climits>
#include <cmath>
#include <cwchar>

#include "frame/frame.h"
#include "frame/init.h"

namespace {

constexpr int kLineCapacity = 256;
constexpr long long kMaxWidth = 512;
constexpr int kDefaultWidth = 40;       // sizes the buffer when the width has no digits
constexpr int kBufferSlack = 20;        // bytes beyond the width
constexpr int kConversionsPerCall = 9999;
constexpr int kFormCapacity = 63;       // characters of a printf form, without its NUL
constexpr std::size_t kWideChunk = 512; // 16-bit characters converted in one go
// No binary64 value has more significant decimal digits than this; a %g or %G
// precision above it cannot change the text.
constexpr long long kWidestExactPrecision = 1000;

constexpr int kBadFormatLine = 657;
constexpr int kExceptionLine = 646;

const char kWidthTooLarge[] = "BAD FORMATTING (width exceeds 512 characters)>>>";
const char kWidthDigitsExpected[] = "BAD FORMATTING (width digits expected)>>>";
const char kPrecisionDigitsExpected[] = "BAD FORMATTING (precision digits expected)>>>";
const char kUnrecognizedType[] = "BAD FORMATTING (unrecognized type specifier)>>>";
const char kTooManySpecifiers[] = "BAD FORMATTING (too many format specifiers)>>>";
const char kCheckFormat[] = "BAD FORMATTING (check format string)>>>";
const char kExceptionMessage[] = "Exception in SuPrint()";

// ---------------------------------------------------------------------------
// Process-wide state.
MessageSink* g_messageSink = nullptr;
char g_line[kLineCapacity + 1];
int g_lineLength = 0;
bool g_pending = false;
char* g_buffer = nullptr;
int g_bufferSize = 0;

// ---------------------------------------------------------------------------
// Lines.
void flushLine(MessageSink* sink) {
  g_line[g_lineLength] = '\0';
  if (sink) {
    sink->PrintLine(g_line);
  } else {
    std::printf("%s\n", g_line);
    std::fflush(stdout);
  }
  g_lineLength = 0;
  g_pending = false;
}

// Hands on the full line up to its break and keeps the rest, the break
// character first. The last blank outside quotes wins, then the last other
// character that is neither letter nor digit; a break at index 0 never serves.
void wrapLine(MessageSink* sink) {
  bool inQuotes = false;
  int lastCandidate = -1;
  int lastBlank = -1;
  for (int i = 0; i < kLineCapacity; ++i) {
    const char c = g_line[i];
    if (c == '"') {
      inQuotes = !inQuotes;
      continue;
    }
    if (inQuotes || std::isalnum(static_cast<unsigned char>(c))) continue;
    lastCandidate = i;
    if (c == ' ') lastBlank = i;
  }
  int cut = kLineCapacity;
  if (lastBlank > 0) {
    cut = lastBlank;
  } else if (lastCandidate > 0) {
    cut = lastCandidate;
  }

  char rest[kLineCapacity];
  const int restLength = kLineCapacity - cut;
  std::memcpy(rest, g_line + cut, static_cast<std::size_t>(restLength));
  g_lineLength = cut;
  flushLine(sink);
  std::memcpy(g_line, rest, static_cast<std::size_t>(restLength));
  g_lineLength = restLength;
}

void emit(char c, MessageSink* sink) {
  if (c == '\n') {
    flushLine(sink);
    return;
  }
  if (g_lineLength == kLineCapacity) wrapLine(sink);
  g_line[g_lineLength++] = c;
  g_pending = true;
}

void emitText(const char* text, MessageSink* sink) {
  for (; *text; ++text) emit(*text, sink);
}

// ---------------------------------------------------------------------------
// The conversion buffer. Too small, it is given back and one of exactly the
// needed size obtained; the old content is not kept. When the allocator
// answers null the buffer stays empty, and the caller must not use it.
bool ensureBuffer(long long bytes) {
  if (g_buffer && g_bufferSize >= bytes) return true;
  if (bytes > INT_MAX) return false;
  char* old = g_buffer;
  g_buffer = nullptr;
  g_bufferSize = 0;
  if (old) frame::globalRelease(old);
  auto* fresh = static_cast<char*>(frame::globalAllocate(static_cast<std::size_t>(bytes)));
  if (!fresh) return false;
  g_buffer = fresh;
  g_bufferSize = static_cast<int>(bytes);
  return true;
}

// ---------------------------------------------------------------------------
// Conversion directives.
enum class Size { None, Short, Long, Wide };

struct Directive {
  const char* percent = nullptr;
  const char* flags = nullptr;
  int flagsLength = 0;
  const char* widthDigits = nullptr;
  int widthLength = 0;
  int width = kDefaultWidth;
  const char* precisionDigits = nullptr;
  int precisionLength = 0;
  bool hasPrecision = false;
  long long precision = 0;  // saturates above INT_MAX
  Size size = Size::None;
  char type = 0;
  const char* end = nullptr;  // after the type character
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits, saturating the value just above INT_MAX.
const char* readDigits(const char* q, long long& value) {
  value = 0;
  for (; isDigit(*q); ++q) {
    value = value * 10 + (*q - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  return q;
}

// Parses the directive that begins at `percent`; null when it is sound,
// else the message of its error. The end of the format is never a flag,
// digit, size or type character.
const char* parseDirective(const char* percent, Directive& directive) {
  directive.percent = percent;
  const char* q = percent + 1;

  directive.flags = q;
  while (*q && std::strchr("-+0 #", *q)) ++q;
  directive.flagsLength = static_cast<int>(q - directive.flags);

  directive.widthDigits = q;
  long long width = 0;
  q = readDigits(q, width);
  directive.widthLength = static_cast<int>(q - directive.widthDigits);
  if (directive.widthLength > 0) {
    if (width > kMaxWidth) return kWidthTooLarge;
    directive.width = static_cast<int>(width);
  }
  if (*q == '*') return kWidthDigitsExpected;

  if (*q == '.') {
    ++q;
    directive.precisionDigits = q;
    q = readDigits(q, directive.precision);
    directive.precisionLength = static_cast<int>(q - directive.precisionDigits);
    if (directive.precisionLength == 0) return kPrecisionDigitsExpected;
    directive.hasPrecision = true;
  }

  if (*q == 'h') {
    directive.size = Size::Short;
    ++q;
  } else if (*q == 'l' || *q == 'L') {
    directive.size = Size::Long;
    ++q;
  } else if (q[0] == 'I' && q[1] == '6' && q[2] == '4') {
    directive.size = Size::Wide;
    q += 3;
  }

  if (*q == '\0' || !std::strchr("cdiouxXfeEgGps&", *q)) return kUnrecognizedType;
  directive.type = *q++;
  directive.end = q;
  return nullptr;
}

bool formFits(const Directive& directive) { return directive.end - directive.percent <= kFormCapacity; }

// The printf form for the C library here: the flags, width and precision as
// written; the size rewritten to what this library reads for the value that
// SuPrint passes (ll for 64 bits, l for 16-bit text and characters, which are
// passed as wide ones, nothing otherwise). Never longer than the form
// as written, which formFits() has bounded.
struct LibraryForm {
  char text[kFormCapacity + 1];
  int length = 0;

  void append(const char* s, int n) {
    for (int i = 0; i < n && length < kFormCapacity; ++i) text[length++] = s[i];
    text[length] = '\0';
  }
};

LibraryForm libraryForm(const Directive& directive, const char* size, long long precision) {
  LibraryForm form;
  form.append("%", 1);
  form.append(directive.flags, directive.flagsLength);
  form.append(directive.widthDigits, directive.widthLength);
  if (directive.hasPrecision) {
    form.append(".", 1);
    if (precision == directive.precision) {
      form.append(directive.precisionDigits, directive.precisionLength);
    } else {
      char digits[24];
      const int n = std::snprintf(digits, sizeof digits, "%lld", precision);
      form.append(digits, n);
    }
  }
  form.append(size, static_cast<int>(std::strlen(size)));
  form.append(&directive.type, 1);
  return form;
}

LibraryForm libraryForm(const Directive& directive, const char* size) {
  return libraryForm(directive, size, directive.precision);
}

bool hasFlag(const Directive& directive, char flag) {
  return std::memchr(directive.flags, flag, static_cast<std::size_t>(directive.flagsLength)) != nullptr;
}

// The C library is called with a form built at run time from the caller's format.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
template <class... Value>
int formatValue(const LibraryForm& form, Value... value) {
  return std::snprintf(g_buffer, static_cast<std::size_t>(g_bufferSize), form.text, value...);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

enum class Outcome { Converted, Failed, Exception };

// A count that the bound cut, or a negative one, is a failure; 0 only where
// the value itself is empty (a NUL character, an empty string).
Outcome judge(int count, bool emptyValue) {
  if (count < 0 || count >= g_bufferSize) return Outcome::Failed;
  if (count == 0 && !emptyValue) return Outcome::Failed;
  return Outcome::Converted;
}

// With a precision the buffer cannot hold, integers, pointers and finite
// reals in e, f (and g with #) form give at least that many characters: the
// text cannot fit, and the C library is spared producing it.
bool precisionCannotFit(const Directive& directive) {
  return directive.hasPrecision && directive.precision >= g_bufferSize;
}

template <class T>
T readValue(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

bool isUnsignedType(char type) { return type == 'o' || type == 'u' || type == 'x' || type == 'X'; }

Outcome convertInteger(const Directive& directive, const void* address) {
  if (precisionCannotFit(directive)) return Outcome::Failed;
  const bool isUnsigned = isUnsignedType(directive.type);
  switch (directive.size) {
    case Size::Short: {
      // Widened here as the C library would, so its form needs no size.
      const auto value = readValue<std::int16_t>(address);
      const LibraryForm form = libraryForm(directive, "");
      return judge(isUnsigned ? formatValue(form, static_cast<unsigned>(static_cast<std::uint16_t>(value)))
                              : formatValue(form, static_cast<int>(value)),
                   false);
    }
    case Size::Wide: {
      const auto value = readValue<std::int64_t>(address);
      const LibraryForm form = libraryForm(directive, "ll");
      return judge(isUnsigned ? formatValue(form, static_cast<unsigned long long>(value))
                              : formatValue(form, static_cast<long long>(value)),
                   false);
    }
    default: {
      const auto value = readValue<std::int32_t>(address);
      const LibraryForm form = libraryForm(directive, "");
      return judge(isUnsigned ? formatValue(form, static_cast<unsigned>(value)) : formatValue(form, static_cast<int>(value)),
                   false);
    }
  }
}

Outcome convertReal(const Directive& directive, const void* address) {
  const double value = readValue<double>(address);
  long long precision = directive.precision;
  if (std::isfinite(value) && directive.hasPrecision) {
    const bool general = directive.type == 'g' || directive.type == 'G';
    if (general && !hasFlag(directive, '#')) {
      // A precision beyond int stays as written: the C library refuses it.
      if (precision > kWidestExactPrecision && precision <= INT_MAX) precision = kWidestExactPrecision;
    } else if (precisionCannotFit(directive)) {
      return Outcome::Failed;
    }
  }
  return judge(formatValue(libraryForm(directive, "", precision), value), false);
}

Outcome convertCharacter(const Directive& directive, const void* address) {
  if (directive.size == Size::Long) {
    const auto value = readValue<char16_t>(address);
    return judge(formatValue(libraryForm(directive, "l"), static_cast<std::wint_t>(value)), value == 0);
  }
  const auto value = readValue<unsigned char>(address);
  return judge(formatValue(libraryForm(directive, ""), static_cast<int>(value)), value == 0);
}

Outcome convertPointer(const Directive& directive, const void* pointer) {
  if (pointer && precisionCannotFit(directive)) return Outcome::Failed;
  return judge(formatValue(libraryForm(directive, ""), pointer), false);
}

Outcome convertNarrowString(const Directive& directive, const char* text) {
  if (!text) text = "(null)";
  const std::size_t length = std::strlen(text);
  if (!ensureBuffer(static_cast<long long>(length) + 1)) return Outcome::Failed;
  return judge(formatValue(libraryForm(directive, ""), text), length == 0);
}

std::size_t length16(const char16_t* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Converts `count` 16-bit characters through wide characters, so that the C
// library's own rules for %ls (width, precision, the locale's encoding) hold.
Outcome convertWideString(const Directive& directive, const char16_t* text) {
  static const char16_t kNull[] = u"(null)";
  if (!text) text = kNull;
  const std::size_t length = length16(text);
  if (length > (static_cast<std::size_t>(INT_MAX) - 1) / 2) return Outcome::Failed;
  if (!ensureBuffer(2 * static_cast<long long>(length) + 1)) return Outcome::Failed;

  // Each character gives at least one byte, so a precision bounds the
  // characters that can take part.
  std::size_t count = length;
  if (directive.hasPrecision && static_cast<unsigned long long>(directive.precision) < count)
    count = static_cast<std::size_t>(directive.precision);

  wchar_t chunk[kWideChunk + 1];
  if (count <= kWideChunk) {
    for (std::size_t i = 0; i < count; ++i) chunk[i] = static_cast<wchar_t>(text[i]);
    chunk[count] = L'\0';
    return judge(formatValue(libraryForm(directive, "l"), static_cast<const wchar_t*>(chunk)), length == 0);
  }

  // Longer than any width: no padding applies, so the text is converted in
  // pieces and joined, the precision (in bytes) spent as it goes.
  long long budget = directive.hasPrecision ? directive.precision : LLONG_MAX;
  std::size_t used = 0;
  LibraryForm whole;
  whole.append("%ls", 3);
  LibraryForm cut;
  cut.append("%.*ls", 5);
  for (std::size_t start = 0; start < count && budget > 0; start += kWideChunk) {
    const std::size_t n = count - start < kWideChunk ? count - start : kWideChunk;
    for (std::size_t i = 0; i < n; ++i) chunk[i] = static_cast<wchar_t>(text[start + i]);
    chunk[n] = L'\0';
    char* out = g_buffer + used;
    const std::size_t room = static_cast<std::size_t>(g_bufferSize) - used;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    int written = std::snprintf(nullptr, 0, whole.text, static_cast<const wchar_t*>(chunk));
    bool last = false;
    if (written < 0 || written > budget) {
      const int limit = budget > INT_MAX ? INT_MAX : static_cast<int>(budget);
      written = std::snprintf(out, room, cut.text, limit, static_cast<const wchar_t*>(chunk));
      last = true;
    } else {
      written = std::snprintf(out, room, whole.text, static_cast<const wchar_t*>(chunk));
    }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    if (written < 0 || static_cast<std::size_t>(written) >= room) return Outcome::Failed;
    used += static_cast<std::size_t>(written);
    budget -= written;
    if (last) break;
  }
  return judge(static_cast<int>(used), false);
}

// Steps 4 and 5 of a conversion: reads the argument and formats it into the
// conversion buffer. Any exception on the way is the caller's exception path.
Outcome convert(const Directive& directive, void* slot) {
  try {
    switch (directive.type) {
      case 's':
        if (directive.size == Size::Long) return convertWideString(directive, static_cast<const char16_t*>(slot));
        return convertNarrowString(directive, static_cast<const char*>(slot));
      case 'p':
        return convertPointer(directive, slot);
      default:
        break;
    }
    // The other types pass the value by address; there is none to read at null.
    if (!slot) return Outcome::Exception;
    switch (directive.type) {
      case 'c':
        return convertCharacter(directive, slot);
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        return convertReal(directive, slot);
      default:
        return convertInteger(directive, slot);
    }
  } catch (...) {
    return Outcome::Exception;
  }
}

// The two internal errors also leave a line of their own on standard output.
void reportTooMany() {
  std::printf("SuPrint() Bad format at line %d\n", kBadFormatLine);
  std::fflush(stdout);
}

void reportException() {
  std::printf("SuPrint() Exception caught at line %d\n", kExceptionLine);
  std::fflush(stdout);
}

}  // namespace

namespace frame {
MessageSink* messageSink() { return g_messageSink; }
void setMessageSink(MessageSink* sink) { g_messageSink = sink; }
}  // namespace frame

int SuPrint(int code, const char* format, ...) {
  MessageSink* const sink = frame::messageSink();
  if (!sink && code < 0) std::fputs("Error: ", stdout);
  g_pending = true;

  if (format) {
    std::va_list args;
    va_start(args, format);
    bool conversionsEnabled = true;
    int conversions = 0;
    const char* p = format;

    // Reports an error inside the text and goes on, unconverted, at the
    // percent sign of the failed directive.
    auto fail = [&](const char* message, const char* percent) {
      emitText(message, sink);
      conversionsEnabled = false;
      p = percent;
    };

    while (*p) {
      if (p[0] == '\\' && p[1] == 'n') {
        emit('\n', sink);
        p += 2;
        continue;
      }
      if (p[0] != '%' || !conversionsEnabled) {
        emit(*p++, sink);
        continue;
      }
      if (p[1] == '%') {
        emit('%', sink);
        p += 2;
        continue;
      }

      Directive directive;
      if (const char* error = parseDirective(p, directive)) {
        fail(error, p);
        continue;
      }
      if (!formFits(directive)) {
        fail(kCheckFormat, p);
        continue;
      }
      const bool haveBuffer = ensureBuffer(directive.width + kBufferSlack);
      if (directive.type == '&') {
        g_pending = false;
        p = directive.end;
        continue;
      }
      if (!haveBuffer) {
        fail(kCheckFormat, p);
        continue;
      }
      if (conversions == kConversionsPerCall) {
        reportTooMany();
        fail(kTooManySpecifiers, p);
        continue;
      }
      ++conversions;

      void* slot = va_arg(args, void*);
      switch (convert(directive, slot)) {
        case Outcome::Converted:
          emitText(g_buffer, sink);
          p = directive.end;
          break;
        case Outcome::Failed:
          fail(kCheckFormat, p);
          break;
        case Outcome::Exception:
          reportException();
          fail(kExceptionMessage, p);
          break;
      }
    }
    va_end(args);
  }

  if (g_pending) flushLine(sink);
  return sink ? sink->EndMessage(code) : 0;
}
