// Fuzz target for SuPrint's format walk.
//
// Input: two bytes of settings, then the format text. Every argument slot
// points at a zero-padded, aligned block that is safe to read whatever the
// conversion takes from it: a value of up to 64 bits, a NUL-terminated narrow
// string or a NUL-terminated 16-bit string (some of them longer than any width). A format may hold one conversion
// per percent sign, so it is cut after as many percent signs as there are slots.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "frame/init.h"
#include "zelvox/alloc.h"

namespace {

constexpr std::size_t kSlots = 64;
constexpr std::size_t kBlockSize = 64;

// A line handed on is never longer than 256 characters.
class CheckingSink final : public MessageSink {
 public:
  int PrintLine(const char* line) override {
    if (std::strlen(line) > 256) __builtin_trap();
    return 0;
  }
  int EndMessage(int code) override { return code; }
};

struct alignas(16) Block {
  unsigned char bytes[kBlockSize];
};

Block makeBlock(const void* content, std::size_t size) {
  Block block{};
  std::memcpy(block.bytes, content, size);
  return block;
}

const char kNarrow[] = "fuzz \"quoted text\" and-more";
const char16_t kWide[] = u"wide text";
const double kReal = -1234.5678;
const std::int64_t kInteger = -0x123456789ALL;
const Block kBlocks[] = {
    Block{},
    makeBlock(kNarrow, sizeof kNarrow),
    makeBlock(kWide, sizeof kWide),
    makeBlock(&kReal, sizeof kReal),
    makeBlock(&kInteger, sizeof kInteger),
};

// Texts longer than any width, the 16-bit one with a character that the C
// library cannot convert near its end.
constexpr std::size_t kLongText = 700;
struct LongTexts {
  alignas(16) char narrow[kLongText + 1];
  alignas(16) char16_t wide[kLongText + 1];
  LongTexts() : narrow(), wide() {
    for (std::size_t i = 0; i < kLongText; ++i) {
      narrow[i] = static_cast<char>(i % 7 == 6 ? ' ' : 'a' + i % 26);
      wide[i] = static_cast<char16_t>(i == 650 ? 0x263A : 'A' + i % 26);
    }
  }
};
const LongTexts kLong;
const void* const kTargets[] = {&kBlocks[0], &kBlocks[1], &kBlocks[2], &kBlocks[3], &kBlocks[4],
                                kLong.narrow, kLong.wide};
constexpr std::size_t kTargetCount = sizeof kTargets / sizeof kTargets[0];

CheckingSink g_sink;

template <std::size_t... I>
int callSuPrint(int code, const char* format, const void* const* slots, std::index_sequence<I...>) {
  return SuPrint(code, format, slots[I]...);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Lines without a sink go to standard output; the fuzzer reports on standard error.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    SuPrint(0, nullptr);
    return 0;
  }
  const std::uint8_t settings = data[0];
  const std::uint8_t choice = data[1];

  std::string format(reinterpret_cast<const char*>(data + 2), size - 2);
  std::size_t percents = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && ++percents > kSlots) {
      format.resize(i);
      break;
    }
  }

  const void* slots[kSlots];
  for (std::size_t i = 0; i < kSlots; ++i) slots[i] = kTargets[(choice + i * (1 + (choice >> 4))) % kTargetCount];

  DLLInitializationData record{};
  record.version = 1;
  record.messageSink = (settings & 1) ? &g_sink : nullptr;
  TarviInitialize(&record);

  switch ((settings >> 2) & 3) {
    case 1: zelvox::failAllocationAfter(0); break;
    case 2: zelvox::failAllocationAfter(1); break;
    default: break;
  }
  const int code = (settings & 2) ? -1 : 0;
  callSuPrint(code, format.c_str(), slots, std::make_index_sequence<kSlots>{});
  zelvox::failAllocationAfter(-1);
  return 0;
}
