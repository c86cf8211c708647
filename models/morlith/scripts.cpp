// Morlith's script table:
//
//   0              "init"
//   1              "DisableIncrementalUpdate\n"
//   2 .. 12287     the 12,286 value lines (init_values.h)
//   12288          "EnableIncrementalUpdate\n"
//   12289          null
//   12290          the library script "Fennix.vantorl Quorra.vantorl" (no body)
//   12291          null
//   12292          the model line "Morlith <n>"
//   12293 .. 15458 the base64 block, 810,304 characters in 3,166 lines
//   15459          null
//   15460          null, the end of the table
//
// The script objects are (0, L), (12290, -1), (12292, 810304), (-1, 0), L the
// characters of entries 1 to 12288, counted when the table is compiled.
#include "scripts.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "init_values.h"
#include "protocol/scripts.h"

namespace morlith {
namespace {

constexpr std::size_t kValueLines = std::size(init_values::kLines);
static_assert(kValueLines == 12286);

// The block is generated in parts of 200 lines, each from a seed of its own,
// so that no one compile-time evaluation grows past what a compiler allows.
constexpr std::size_t kBlockChars = 810304;
constexpr std::size_t kPartLines = 200;
constexpr std::size_t kPartChars = kPartLines * 256;
constexpr std::size_t kParts = (kBlockChars + kPartChars - 1) / kPartChars;  // 16
constexpr std::size_t kLastPartChars = kBlockChars - (kParts - 1) * kPartChars;

template <std::size_t Part>
constexpr protocol::Base64Block<Part + 1 < kParts ? kPartChars : kLastPartChars> kPart(0x4d4f524cu + Part);

constexpr std::size_t kBlockLines = (kBlockChars + 255) / 256;
static_assert(kBlockLines == 3166);

template <std::size_t... P>
constexpr std::array<const char*, kBlockLines> blockLines(std::index_sequence<P...>) {
  std::array<const char*, kBlockLines> lines{};
  std::size_t at = 0;
  auto add = [&](const auto& part) {
    for (const auto& line : part.lines) lines[at++] = line;
  };
  (add(kPart<P>), ...);
  return lines;
}
constexpr auto kBlock = blockLines(std::make_index_sequence<kParts>());

constexpr std::size_t kEntries = 1 + 1 + kValueLines + 1 + 1 + 2 + 1 + kBlockLines + 2;
static_assert(kEntries == 15461);

// The "init" script: its header, its body of command and value lines, its null.
constexpr auto kInitScript = [] {
  std::array<const char*, 1 + 1 + kValueLines + 1 + 1> t{};
  std::size_t at = 0;
  t[at++] = "init";
  t[at++] = "DisableIncrementalUpdate\n";
  for (const char* line : init_values::kLines) t[at++] = line;
  t[at++] = "EnableIncrementalUpdate\n";
  t[at++] = nullptr;
  return t;
}();

constexpr auto kScriptTable = protocol::libraryAndModelScripts(kInitScript, "Morlith 607728", kBlock);
static_assert(kScriptTable.size() == kEntries);

// The body lengths: the two command lines and the value lines of "init" (their
// characters counted by the generator that wrote them), and the block.
constexpr std::size_t kInitChars =
    std::char_traits<char>::length("DisableIncrementalUpdate\n") + init_values::kLineChars +
    std::char_traits<char>::length("EnableIncrementalUpdate\n");
constexpr std::array<protocol::ScriptSpan, 4> kSpans = {{
    {0, static_cast<int>(kInitChars)},
    {static_cast<int>(4 + kValueLines), -1},
    {static_cast<int>(6 + kValueLines), static_cast<int>(kBlockChars)},
    {-1, 0},
}};
static_assert(kSpans[1].first == 12290 && kSpans[2].first == 12292);

}  // namespace

PROTOCOL_SCRIPT_TEXT_FUNCTION_WITH_SPANS(scriptText, kScriptTable, kSpans)

}  // namespace morlith
