/*
 * Builds a version 3 compound file (512-byte sectors) in memory and returns it as one byte vector.
 * The constructor creates the root entry at index 0. addStorage and addStream then append entries
 * under a parent, and each entry's vector index is its directory slot. setClassId and setTimes
 * store the binary values that parseClassId and fileTime produce, on the root or a storage.
 * serialize is const and reads only entries_. It sorts each storage's children into a balanced
 * red-black tree and puts streams under 4096 bytes in the mini stream. It lays out the FAT,
 * directory, mini FAT, mini stream and large streams in that order, then writes the header and
 * contents.
 */
#include "compound_file.h"

#include <algorithm>
#include <cctype>

namespace resources {

namespace {

// Version 3 geometry: 512-byte sectors and 64-byte mini sectors. Streams under 4096 bytes go to
// the mini stream. Directory entries are 128 bytes, four per sector, and the header holds up to
// 109 FAT sector numbers.
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::size_t kMiniStreamCutoff = 4096;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kHeaderFatSlots = 109;

// FAT markers for free sectors, chain ends and FAT sectors. kNoStream has the same all-ones value
// as kFreeSector but marks a missing directory link.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Directory entry colors, written at byte 67 of each entry.
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kBlack = 1;

// These little-endian writers store at a byte offset into a buffer that must already be large
// enough; nothing is appended.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put64(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Ceiling division: 100 bytes in 64-byte units gives 2, and 0 bytes gives 0.
std::size_t sectorsFor(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit; }

// Siblings are ordered by name length first, then by the upper-case names.
bool siblingLess(const std::string& a, const std::string& b) {
  // A shorter name sorts first whatever its letters, so "B" precedes "AA". Names of equal length
  // compare upper-cased bytes, so names that differ only in case compare equal.
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto ca = std::toupper(static_cast<unsigned char>(a[i]));
    auto cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  return false;
}

// Case-insensitive equality, used to reject sibling names that siblingLess could not tell apart.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Returns -1 for any non-hex character so parseClassId can reject the text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Counting the year from March puts the leap day last, so no leap test is needed. Trace for
  // y=1970, m=3, d=1: era 4, yoe 370, doy 0, doe 135139, result 4·146097 + 135139 − 719468 = 59,
  // which is 31 + 28 days.
  y -= m <= 2;
  // Rounds toward minus infinity for negative years, so yoe always falls in 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Gregorian leap rule, used only for the February bound in fileTime.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A binary tree of siblings, balanced; red only on an incomplete last level,
// which keeps the red-black rules (black root, no red child of a red node,
// the same number of black nodes on every path).
struct TreeLinks {
  // A new entry's links start as none and its color as black. buildTree overwrites left, right and
  // color for each child, and serialize sets child for each storage that has children.
  std::uint32_t left = kNoStream;
  std::uint32_t right = kNoStream;
  std::uint32_t child = kNoStream;
  std::uint8_t color = kBlack;
};

// Makes sorted[mid] the node, with mid = lo + (hi − lo − 1)/2, so the left half gets the smaller
// share. Nodes at depth ≥ blackHeight turn red. For five children a..e with blackHeight 2: c is
// the root, a and d are black at depth 1, and b and e are red at depth 2.
std::uint32_t buildTree(const std::vector<std::size_t>& sorted, std::size_t lo, std::size_t hi, int depth,
                        int blackHeight, std::vector<TreeLinks>& links) {
  if (lo >= hi) return kNoStream;
  const std::size_t mid = lo + (hi - lo - 1) / 2;
  const std::size_t id = sorted[mid];
  links[id].left = buildTree(sorted, lo, mid, depth + 1, blackHeight, links);
  links[id].right = buildTree(sorted, mid + 1, hi, depth + 1, blackHeight, links);
  links[id].color = depth >= blackHeight ? kRed : kBlack;
  return static_cast<std::uint32_t>(id);
}

}  // namespace

// Accepts only the 38-character braced form with dashes at positions 9, 14, 19 and 24; anything
// else throws.
ClassId parseClassId(std::string_view text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-')
    throw CompoundFileError("malformed class identifier: " + std::string(text));
  // Drops the four dashes, leaving 32 hex digits for the loop below.
  std::string digits;
  for (char c : text.substr(1, 36))
    if (c != '-') digits += c;
  std::array<std::uint8_t, 16> plain{};  // the bytes in the order written
  for (std::size_t i = 0; i < 16; ++i) {
    int hi = hexValue(digits[2 * i]), lo = hexValue(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) throw CompoundFileError("malformed class identifier: " + std::string(text));
    plain[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  ClassId id{};
  // The first three groups are stored as little-endian numbers, the rest as written.
  const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  // Example: {00112233-4455-6677-8899-AABBCCDDEEFF} becomes the bytes 33 22 11 00 55 44 77 66 88
  // 99 AA BB CC DD EE FF.
  for (std::size_t i = 0; i < 16; ++i) id[i] = plain[order[i]];
  return id;
}

// Returns 100-nanosecond ticks counted from the start of year 1601, the earliest year accepted.
// For 1970, month 1, day 1 at midnight: days = 134774, seconds = 11644473600, result =
// 116444736000000000.
std::uint64_t fileTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // February gets a 29th day in leap years. Any field out of range throws instead of being carried
  // into the next unit.
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 ||
      day > kMonthDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0) || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    throw CompoundFileError("moment out of range");
  constexpr long long kDays1601To1970 = 134774;
  const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDays1601To1970;
  const long long seconds = days * 86400LL + hour * 3600LL + minute * 60LL + second;
  return static_cast<std::uint64_t>(seconds) * 10000000ULL + static_cast<std::uint64_t>(millisecond) * 10000ULL;
}

// The root is created first, so it is entry 0 and directory slot 0.
CompoundFile::CompoundFile() { entries_.push_back(Entry{"Root Entry", Kind::root, kRoot, {}, {}, {}, 0, 0}); }

// Resolves an entry that may hold children or metadata, meaning the root or a storage; streams and
// out-of-range ids throw.
CompoundFile::Entry& CompoundFile::storage(EntryId id) {
  if (id >= entries_.size() || entries_[id].kind == Kind::stream)
    throw CompoundFileError("not a storage: entry " + std::to_string(id));
  return entries_[id];
}

CompoundFile::EntryId CompoundFile::add(EntryId parent, std::string_view name, Kind kind) {
  if (name.empty() || name.size() > 31) throw CompoundFileError("entry name must have 1 to 31 characters");
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E || c == '/' || c == '\\' || c == ':' || c == '!')
      throw CompoundFileError("invalid character in entry name: " + std::string(name));
  }
  // Names must be unique among the parent's children, ignoring case; the check runs before
  // anything is added, so a rejected name changes nothing.
  Entry& owner = storage(parent);
  for (EntryId sibling : owner.children)
    if (sameName(entries_[sibling].name, name))
      throw CompoundFileError("duplicate entry name: " + std::string(name));
  // The new id is the next vector index, and serialize uses it as the directory slot, so entries
  // appear in the order they were added.
  const EntryId id = entries_.size();
  owner.children.push_back(id);  // `owner` is not used after the vector grows
  entries_.push_back(Entry{std::string(name), kind, parent, {}, {}, {}, 0, 0});
  return id;
}

CompoundFile::EntryId CompoundFile::addStorage(EntryId parent, std::string_view name) {
  return add(parent, name, Kind::storage);
}

CompoundFile::EntryId CompoundFile::addStream(EntryId parent, std::string_view name, std::vector<std::uint8_t> bytes) {
  // The check runs before add, so an oversized stream leaves no entry behind. The bytes are moved
  // into the entry, not copied.
  if (bytes.size() > 0xFFFFFFFFu) throw CompoundFileError("stream too large for version 3");
  const EntryId id = add(parent, name, Kind::stream);
  entries_[id].bytes = std::move(bytes);
  return id;
}

// Class ids and times can be set only on the root or a storage; stream entries keep zeros in these
// fields.
void CompoundFile::setClassId(EntryId id, const ClassId& classId) { storage(id).classId = classId; }

void CompoundFile::setTimes(EntryId id, std::uint64_t created, std::uint64_t modified) {
  Entry& entry = storage(id);
  entry.created = created;
  entry.modified = modified;
}

std::vector<std::uint8_t> CompoundFile::serialize() const {
  const std::size_t count = entries_.size();

  // Sibling trees.
  std::vector<TreeLinks> links(count);
  // Each storage with children gets its children sorted by siblingLess and built into a tree whose
  // root becomes its child link. blackHeight is floor(log2(n + 1)): 3 for n = 7, a perfect
  // all-black tree, and 2 for n = 5.
  for (std::size_t id = 0; id < count; ++id) {
    const Entry& e = entries_[id];
    if (e.kind == Kind::stream || e.children.empty()) continue;
    std::vector<std::size_t> sorted(e.children.begin(), e.children.end());
    std::sort(sorted.begin(), sorted.end(),
              [&](std::size_t a, std::size_t b) { return siblingLess(entries_[a].name, entries_[b].name); });
    int blackHeight = 0;
    while ((std::size_t{2} << blackHeight) <= sorted.size() + 1) ++blackHeight;  // floor(log2(n + 1))
    links[id].child = buildTree(sorted, 0, sorted.size(), 0, blackHeight, links);
  }

  // Streams below the cutoff go to the mini stream, the others to sectors of their own.
  std::vector<std::uint32_t> start(count, kEndOfChain);
  // Mini sectors are handed out consecutively and each mini FAT entry points to the next. A
  // 100-byte stream starting at mini sector 5 gets the entries 6 and end-of-chain.
  std::vector<std::uint32_t> miniFat;
  std::size_t bigSectors = 0;
  for (std::size_t id = 1; id < count; ++id) {
    const Entry& e = entries_[id];
    // Empty streams take no space and keep kEndOfChain as their start, with size 0.
    if (e.kind != Kind::stream || e.bytes.empty()) continue;
    if (e.bytes.size() < kMiniStreamCutoff) {
      const std::size_t n = sectorsFor(e.bytes.size(), kMiniSectorSize);
      start[id] = static_cast<std::uint32_t>(miniFat.size());
      for (std::size_t k = 1; k < n; ++k) miniFat.push_back(static_cast<std::uint32_t>(miniFat.size() + 1));
      miniFat.push_back(kEndOfChain);
    } else {
      bigSectors += sectorsFor(e.bytes.size(), kSectorSize);
    }
  }
  // The mini stream is a whole number of 64-byte mini sectors, and the directory holds one
  // 128-byte entry per element of entries_.
  const std::size_t miniStreamBytes = miniFat.size() * kMiniSectorSize;
  const std::size_t dirSectors = sectorsFor(count * kEntrySize, kSectorSize);
  const std::size_t miniFatSectors = sectorsFor(miniFat.size() * 4, kSectorSize);
  const std::size_t miniStreamSectors = sectorsFor(miniStreamBytes, kSectorSize);
  const std::size_t otherSectors = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;
  // The FAT must also map its own sectors, at 128 entries per sector. With 200 other sectors, one
  // FAT sector is too few (128 < 201) and two suffice (256 ≥ 202).
  std::size_t fatSectors = 1;
  while (fatSectors * (kSectorSize / 4) < fatSectors + otherSectors) ++fatSectors;
  // Only the 109 header slots list FAT sectors and no DIFAT sectors are written, which caps the
  // FAT at 109 sectors.
  if (fatSectors > kHeaderFatSlots) throw CompoundFileError("file too large for this writer");
  const std::size_t totalSectors = fatSectors + otherSectors;

  // Sector layout: FAT, directory, mini FAT, mini stream, large streams.
  std::vector<std::uint32_t> fat(fatSectors * (kSectorSize / 4), kFreeSector);
  // Allocates n consecutive sectors starting at next, linking each to the one after and ending the
  // chain. n = 0 allocates nothing and yields kEndOfChain.
  std::size_t next = 0;
  auto chain = [&](std::size_t n) -> std::uint32_t {
    if (n == 0) return kEndOfChain;
    const std::size_t first = next;
    for (std::size_t k = 0; k < n; ++k, ++next)
      fat[next] = k + 1 < n ? static_cast<std::uint32_t>(next + 1) : kEndOfChain;
    return static_cast<std::uint32_t>(first);
  };
  // FAT sectors come first, so they are sectors 0 to fatSectors − 1, the numbers the header lists.
  for (std::size_t k = 0; k < fatSectors; ++k) fat[next++] = kFatSector;
  const std::uint32_t dirStart = chain(dirSectors);
  const std::uint32_t miniFatStart = chain(miniFatSectors);
  const std::uint32_t miniStreamStart = chain(miniStreamSectors);
  // Large streams are chained in the same id order and with the same size test as the counting
  // pass, so their sectors fill exactly the total counted.
  for (std::size_t id = 1; id < count; ++id) {
    const Entry& e = entries_[id];
    if (e.kind == Kind::stream && e.bytes.size() >= kMiniStreamCutoff)
      start[id] = chain(sectorsFor(e.bytes.size(), kSectorSize));
  }
  // The root's start describes the mini stream; with no small streams it is kEndOfChain.
  start[kRoot] = miniStreamStart;

  // A 512-byte header precedes sector 0, so sector n begins at 512·(n + 1). The buffer starts
  // zero-filled, so reserved fields and unused space stay zero.
  std::vector<std::uint8_t> out(kSectorSize * (1 + totalSectors), 0);
  auto sectorOffset = [](std::size_t sector) { return kSectorSize * (1 + sector); };

  // Header.
  static constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // The eight-byte signature opens the header; every header field not written below stays zero.
  std::copy(std::begin(kSignature), std::end(kSignature), out.begin());
  put16(out, 24, 0x003E);  // minor version
  put16(out, 26, 0x0003);  // major version
  put16(out, 28, 0xFFFE);  // byte order: little-endian
  put16(out, 30, 9);       // sector shift: 512
  put16(out, 32, 6);       // mini sector shift: 64
  put32(out, 40, 0);       // directory sector count: always 0 in version 3
  // The FAT sector count, directory start and mini FAT location let a reader reach every other
  // structure.
  put32(out, 44, static_cast<std::uint32_t>(fatSectors));
  put32(out, 48, dirStart);
  put32(out, 52, 0);  // transaction signature
  put32(out, 56, static_cast<std::uint32_t>(kMiniStreamCutoff));
  put32(out, 60, miniFatStart);
  put32(out, 64, static_cast<std::uint32_t>(miniFatSectors));
  put32(out, 68, kEndOfChain);  // no DIFAT sectors
  put32(out, 72, 0);
  // Header slots list FAT sectors 0 to fatSectors − 1 and mark the remaining slots free.
  for (std::size_t k = 0; k < kHeaderFatSlots; ++k)
    put32(out, 76 + 4 * k, k < fatSectors ? static_cast<std::uint32_t>(k) : kFreeSector);

  // FAT.
  for (std::size_t k = 0; k < fat.size(); ++k) put32(out, sectorOffset(0) + 4 * k, fat[k]);

  // Directory, padded with unused entries.
  const std::size_t dirBase = sectorOffset(dirStart);
  for (std::size_t slot = 0; slot < dirSectors * (kSectorSize / kEntrySize); ++slot) {
    const std::size_t at = dirBase + slot * kEntrySize;
    if (slot >= count) {
      put32(out, at + 68, kNoStream);
      put32(out, at + 72, kNoStream);
      put32(out, at + 76, kNoStream);
      continue;
    }
    const Entry& e = entries_[slot];
    // add allows only printable ASCII, so each byte becomes one UTF-16 code unit. The stored
    // length counts bytes including the terminator, for example 22 for "Root Entry".
    for (std::size_t i = 0; i < e.name.size(); ++i) put16(out, at + 2 * i, static_cast<unsigned char>(e.name[i]));
    put16(out, at + 64, static_cast<std::uint16_t>(2 * (e.name.size() + 1)));
    out[at + 66] = static_cast<std::uint8_t>(e.kind);
    // The root has no siblings and is written black; its child link still points to its children's
    // tree.
    out[at + 67] = slot == kRoot ? kBlack : links[slot].color;
    put32(out, at + 68, slot == kRoot ? kNoStream : links[slot].left);
    put32(out, at + 72, slot == kRoot ? kNoStream : links[slot].right);
    put32(out, at + 76, links[slot].child);
    std::copy(e.classId.begin(), e.classId.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 80));
    put64(out, at + 100, e.created);
    put64(out, at + 108, e.modified);
    // Storages leave the start and size fields at zero.
    if (e.kind == Kind::storage) continue;  // storages have no stream
    put32(out, at + 116, start[slot]);
    // The root reports the whole mini stream's length, while a stream reports its own byte count.
    put64(out, at + 120, slot == kRoot ? miniStreamBytes : e.bytes.size());
  }

  // Mini FAT, padded with free entries.
  for (std::size_t k = 0; k < miniFatSectors * (kSectorSize / 4); ++k)
    put32(out, sectorOffset(miniFatStart) + 4 * k, k < miniFat.size() ? miniFat[k] : kFreeSector);

  // Stream contents: mini sectors are consecutive within the mini stream, and
  // the mini stream and each large stream occupy consecutive sectors.
  for (std::size_t id = 1; id < count; ++id) {
    // A small stream is copied to its mini sector index × 64 within the mini stream's consecutive
    // sectors; mini sector 9 lands 576 bytes in. A large stream starts at its own sector.
    const Entry& e = entries_[id];
    if (e.kind != Kind::stream || e.bytes.empty()) continue;
    const std::size_t at = e.bytes.size() < kMiniStreamCutoff
                               ? sectorOffset(miniStreamStart) + start[id] * kMiniSectorSize
                               : sectorOffset(start[id]);
    std::copy(e.bytes.begin(), e.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The result is a whole number of 512-byte sectors after the header.
  return out;
}

}  // namespace resources
