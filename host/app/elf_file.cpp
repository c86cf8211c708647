#include "elf_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "plugin.h"

namespace host {

namespace {

// The ELF header fields of this build's own code: a plug-in must match them.
static_assert(sizeof(void*) == 8 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the plug-in reader knows 64-bit little-endian ELF files");
#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#elif defined(__riscv)
constexpr Elf64_Half kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr Elf64_Half kMachine = EM_PPC64;
#else
#error "the plug-in reader does not know the ELF machine code of this processor"
#endif

// Whether [offset, offset + size) lies within `total` bytes, without overflow.
bool within(unsigned long long offset, unsigned long long size, unsigned long long total) {
  return offset <= total && size <= total - offset;
}

// Tables are read in blocks of this many entries.
constexpr unsigned long long kBlock = 1024;

// The relocations of this machine that the loader applies by adding the
// load address (their addend is an address in the file) and that call a
// resolver in the file.
#if defined(__x86_64__)
constexpr Elf64_Word kRelative = R_X86_64_RELATIVE, kIndirect = R_X86_64_IRELATIVE;
#elif defined(__aarch64__)
constexpr Elf64_Word kRelative = R_AARCH64_RELATIVE, kIndirect = R_AARCH64_IRELATIVE;
#elif defined(__riscv)
constexpr Elf64_Word kRelative = R_RISCV_RELATIVE, kIndirect = R_RISCV_IRELATIVE;
#elif defined(__powerpc64__)
constexpr Elf64_Word kRelative = R_PPC64_RELATIVE, kIndirect = R_PPC64_IRELATIVE;
#endif

// The names of the dynamic entries that the checks mention.
const char* tagName(Elf64_Sxword tag) {
  switch (tag) {
    case DT_NEEDED: return "DT_NEEDED";
    case DT_SONAME: return "DT_SONAME";
    case DT_RPATH: return "DT_RPATH";
    case DT_RUNPATH: return "DT_RUNPATH";
    case DT_AUXILIARY: return "DT_AUXILIARY";
    case DT_FILTER: return "DT_FILTER";
    case DT_RELA: return "DT_RELA";
    case DT_RELASZ: return "DT_RELASZ";
    case DT_RELAENT: return "DT_RELAENT";
    case DT_JMPREL: return "DT_JMPREL";
    case DT_PLTRELSZ: return "DT_PLTRELSZ";
    case DT_RELR: return "DT_RELR";
    case DT_RELRSZ: return "DT_RELRSZ";
    case DT_RELRENT: return "DT_RELRENT";
    case DT_INIT: return "DT_INIT";
    case DT_FINI: return "DT_FINI";
    case DT_INIT_ARRAY: return "DT_INIT_ARRAY";
    case DT_INIT_ARRAYSZ: return "DT_INIT_ARRAYSZ";
    case DT_FINI_ARRAY: return "DT_FINI_ARRAY";
    case DT_FINI_ARRAYSZ: return "DT_FINI_ARRAYSZ";
    case DT_PREINIT_ARRAY: return "DT_PREINIT_ARRAY";
    case DT_PREINIT_ARRAYSZ: return "DT_PREINIT_ARRAYSZ";
    case DT_PLTGOT: return "DT_PLTGOT";
    case DT_VERSYM: return "DT_VERSYM";
    case DT_VERNEED: return "DT_VERNEED";
    case DT_VERDEF: return "DT_VERDEF";
    default: return "a dynamic entry";
  }
}

constexpr const char* kDamagedSymbols = "its dynamic symbol table is damaged or lies outside the file";

std::string outside(Elf64_Sxword tag) {
  return std::string("its dynamic entry ") + tagName(tag) + " points outside its loadable segments";
}

}  // namespace

ElfFile::ElfFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    const int error = errno;
    if (fd_ >= 0) ::close(fd_);
    throw PluginError("cannot load " + path + ": " + std::strerror(error));
  }
  size_ = static_cast<unsigned long long>(info.st_size);
  problem_ = check();
  if (problem_.empty()) problem_ = checkDynamic();
}

ElfFile::~ElfFile() { ::close(fd_); }

template <class T>
bool ElfFile::read(unsigned long long offset, T* out, unsigned long long count) const {
  if (count > size_ / sizeof(T) || !within(offset, count * sizeof(T), size_)) return false;
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  unsigned long long done = 0;
  while (done < count * sizeof(T)) {
    const ssize_t got = ::pread(fd_, bytes + done, count * sizeof(T) - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file shrank since it was opened
    done += static_cast<unsigned long long>(got);
  }
  return true;
}

std::string ElfFile::check() {
  unsigned char magic[SELFMAG];
  if (!read(0, magic, SELFMAG) || std::memcmp(magic, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  Elf64_Ehdr header;
  if (!read(0, &header)) return "the ELF header is cut short";
  if (header.e_ident[EI_CLASS] != ELFCLASS64) return "not a 64-bit ELF file";
  if (header.e_ident[EI_DATA] != ELFDATA2LSB) return "not a little-endian ELF file";
  if (header.e_ident[EI_VERSION] != EV_CURRENT) return "an unknown ELF version";
  if (header.e_type != ET_DYN) return "not a shared object";
  if (header.e_machine != kMachine)
    return "built for another machine (ELF machine " + std::to_string(header.e_machine) + ")";
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return "no usable program headers";
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (!read(header.e_phoff, segments.data(), segments.size()))
    return "the program headers lie past the end of the file";
  for (const auto& segment : segments) {
    if (segment.p_type != PT_LOAD) continue;
    if (!within(segment.p_offset, segment.p_filesz, size_))
      return "a loadable segment runs past the end of the file (cut short?)";
    if (segment.p_filesz > segment.p_memsz || segment.p_vaddr > ~0ull - segment.p_memsz)
      return "a loadable segment is larger in the file than in memory, or wraps around";
    loads_.push_back({segment.p_vaddr, segment.p_offset, segment.p_filesz, segment.p_memsz,
                      (segment.p_flags & PF_X) != 0});
  }
  if (loads_.empty()) return "no loadable segment";
  // The loader reads the thread-local image and the program properties from
  // the loaded segments.
  unsigned long long at = 0;
  for (const auto& segment : segments) {
    if (segment.p_type == PT_TLS && segment.p_filesz > 0 && !offsetOf(segment.p_vaddr, segment.p_filesz, at))
      return "its thread-local image lies outside its loadable segments";
    if (segment.p_type == PT_GNU_PROPERTY && !offsetOf(segment.p_vaddr, segment.p_memsz, at))
      return "its program properties lie outside its loadable segments";
  }
  return "";
}

bool ElfFile::offsetOf(unsigned long long address, unsigned long long size, unsigned long long& offset) const {
  for (const auto& load : loads_) {
    if (address < load.address || !within(address - load.address, size, load.size)) continue;
    offset = load.offset + (address - load.address);
    return true;
  }
  return false;
}

bool ElfFile::inMemory(unsigned long long address, unsigned long long size) const {
  return std::any_of(loads_.begin(), loads_.end(), [&](const Segment& load) {
    return address >= load.address && within(address - load.address, size, load.memory);
  });
}

bool ElfFile::inCode(unsigned long long address) const {
  return std::any_of(loads_.begin(), loads_.end(), [&](const Segment& load) {
    return load.code && address >= load.address && within(address - load.address, 1, load.size);
  });
}

bool ElfFile::isName(unsigned long long offset) const {
  return offset < strings_.size() && strings_.find('\0', offset) != std::string::npos;
}

// A symbol that a relocation names: the hash tables need not cover those
// that the file only uses, so one past their count is read where the loader
// reads it, with its name and its version index.
bool ElfFile::isSymbol(unsigned long long index) const {
  if (index < symbolCount_) return true;
  if (!symbolsAddress_ || index > size_ / sizeof(Elf64_Sym)) return false;
  unsigned long long at = 0;
  Elf64_Sym symbol;
  if (!offsetOf(symbolsAddress_ + index * sizeof symbol, sizeof symbol, at) || !read(at, &symbol) ||
      !isName(symbol.st_name))
    return false;
  if (!versionsAddress_) return true;
  Elf64_Half version = 0;
  return offsetOf(versionsAddress_ + index * sizeof version, sizeof version, at) && read(at, &version) &&
         ((version & 0x7fff) == 0 || (version & 0x7fff) <= highestVersion_);
}

// The number of entries of the dynamic symbol table, which the table itself
// does not record: a hash table covers every symbol.
bool ElfFile::countSymbols(unsigned long long hash, unsigned long long gnuHash, unsigned long long& count) const {
  unsigned long long at = 0;
  if (hash) {
    Elf32_Word head[2];  // nbucket, then nchain: one chain entry per symbol
    if (!offsetOf(hash, sizeof head, at) || !read(at, head, 2)) return false;
    count = head[1];
    return true;
  }
  Elf32_Word head[4];  // nbuckets, the first hashed symbol, bloom words, bloom shift
  if (!gnuHash || !offsetOf(gnuHash, sizeof head, at) || !read(at, head, 4)) return false;
  const unsigned long long buckets = head[0], first = head[1];
  unsigned long long bucketsAt = 0;
  if (!offsetOf(gnuHash + sizeof head + 8ull * head[2], 4 * buckets, bucketsAt)) return false;
  // The loader reads the bloom words and takes their number less one as a mask.
  unsigned long long bloomAt = 0;
  if (head[2] == 0 || !offsetOf(gnuHash + sizeof head, 8ull * head[2], bloomAt)) return false;
  // The highest chain start; the chain from there ends at the last symbol,
  // whose entry has the low bit set.
  unsigned long long last = 0;
  Elf32_Word block[kBlock];
  for (unsigned long long k = 0; k < buckets; k += kBlock) {
    const unsigned long long n = std::min(kBlock, buckets - k);
    if (!read(bucketsAt + 4 * k, block, n)) return false;
    last = std::max<unsigned long long>(last, *std::max_element(block, block + n));
  }
  if (last < first) {
    count = first;
    return true;
  }
  const unsigned long long chainsAt = bucketsAt + 4 * buckets;
  for (unsigned long long k = last - first;; k += kBlock) {
    const unsigned long long n = std::min(kBlock, (size_ - std::min(size_, chainsAt + 4 * k)) / 4);
    if (n == 0 || !read(chainsAt + 4 * k, block, n)) return false;
    for (unsigned long long j = 0; j < n; ++j)
      if (block[j] & 1) {
        count = first + k + j + 1;
        return true;
      }
  }
}

std::string ElfFile::checkDynamic() {
  Elf64_Ehdr header;
  std::vector<Elf64_Phdr> segments;
  if (read(0, &header)) {
    segments.resize(header.e_phnum);
    if (!read(header.e_phoff, segments.data(), segments.size())) segments.clear();
  }
  const auto dynamic = std::find_if(segments.begin(), segments.end(),
                                    [](const Elf64_Phdr& segment) { return segment.p_type == PT_DYNAMIC; });
  if (dynamic == segments.end()) return "";  // no dynamic section: it exports nothing
  if (!within(dynamic->p_offset, dynamic->p_filesz, size_))
    return "the dynamic section runs past the end of the file (cut short?)";
  // The loader reads the section where it is loaded, up to its DT_NULL entry.
  unsigned long long dynamicAt = 0;
  if (!offsetOf(dynamic->p_vaddr, dynamic->p_filesz, dynamicAt))
    return "the dynamic section lies outside its loadable segments";
  std::map<Elf64_Sxword, Elf64_Xword> entries;              // the last of each tag, as the loader takes it
  std::vector<std::pair<Elf64_Sxword, Elf64_Xword>> names;  // offsets of names in the string table
  const unsigned long long count = dynamic->p_filesz / sizeof(Elf64_Dyn);
  Elf64_Dyn block[kBlock];
  bool end = false;
  for (unsigned long long k = 0; k < count && !end; k += kBlock) {
    const unsigned long long n = std::min(kBlock, count - k);
    if (!read(dynamicAt + k * sizeof(Elf64_Dyn), block, n)) return "the dynamic section cannot be read";
    for (unsigned long long j = 0; j < n && !end; ++j) {
      const Elf64_Dyn& entry = block[j];
      switch (entry.d_tag) {
        case DT_NULL: end = true; break;
        case DT_NEEDED:
        case DT_SONAME:
        case DT_RPATH:
        case DT_RUNPATH:
        case DT_AUXILIARY:
        case DT_FILTER: names.emplace_back(entry.d_tag, entry.d_un.d_val); break;
        default: entries[entry.d_tag] = entry.d_un.d_val;
      }
    }
  }
  if (!end) return "its dynamic section has no end (DT_NULL)";
  auto value = [&](Elf64_Sxword tag) { return entries.count(tag) ? entries[tag] : 0; };
  auto has = [&](Elf64_Sxword tag) { return entries.count(tag) != 0; };

  // The string table, and every name the dynamic section gives by its offset.
  const unsigned long long symbols = value(DT_SYMTAB), strings = value(DT_STRTAB);
  if (!symbols && !strings && names.empty()) return "";  // no symbol table: it exports nothing
  if (!strings) return kDamagedSymbols;
  stringsSize_ = value(DT_STRSZ);
  if (!offsetOf(strings, stringsSize_, stringsAt_)) return kDamagedSymbols;
  strings_.assign(stringsSize_, '\0');
  if (!read(stringsAt_, strings_.data(), strings_.size())) return "the string table cannot be read";
  for (const auto& [tag, offset] : names)
    if (!isName(offset))
      return std::string("its dynamic entry ") + tagName(tag) + " names a string outside its string table";

  const unsigned long long entrySize = has(DT_SYMENT) ? value(DT_SYMENT) : sizeof(Elf64_Sym);
  std::string problem = checkSymbols(symbols, entrySize, value(DT_HASH), value(DT_GNU_HASH));
  if (problem.empty()) problem = checkVersions(value(DT_VERSYM), value(DT_VERNEED), value(DT_VERDEF));
  if (!problem.empty()) return problem;

  // Tables the loader reads by address and size; the size entry must come
  // with its table, and the entry size be the one the loader knows.
  struct Sized {
    Elf64_Sxword table, size, entry;
    unsigned long long entrySize;
  };
  const Sized sized[] = {{DT_RELA, DT_RELASZ, DT_RELAENT, sizeof(Elf64_Rela)},
                         {DT_JMPREL, DT_PLTRELSZ, DT_NULL, sizeof(Elf64_Rela)},
                         {DT_RELR, DT_RELRSZ, DT_RELRENT, sizeof(Elf64_Relr)},
                         {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, DT_NULL, sizeof(Elf64_Addr)},
                         {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, DT_NULL, sizeof(Elf64_Addr)},
                         {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, DT_NULL, sizeof(Elf64_Addr)}};
  Table tables[std::size(sized)];
  for (std::size_t k = 0; k < std::size(sized); ++k) {
    const Sized& s = sized[k];
    if (!has(s.table)) continue;
    if (!has(s.size))
      return std::string("its dynamic entry ") + tagName(s.table) + " comes without " + tagName(s.size);
    if (s.entry != DT_NULL && value(s.entry) != s.entrySize)
      return std::string("its dynamic entry ") + tagName(s.entry) + " is not " + std::to_string(s.entrySize);
    tables[k] = {value(s.table), value(s.size)};
    unsigned long long at = 0;
    if (tables[k].size % s.entrySize != 0)
      return std::string("its dynamic entry ") + tagName(s.size) + " is not a whole number of entries";
    if (!offsetOf(tables[k].address, tables[k].size, at))
      return std::string("its table ") + tagName(s.table) + " of " + tagName(s.size) +
             " bytes lies outside its loadable segments";
  }
  if (has(DT_PLTREL) && value(DT_PLTREL) != DT_RELA)
    return "its dynamic entry DT_PLTREL names relocations this machine does not use";
  for (const Elf64_Sxword tag : {DT_INIT, DT_FINI})
    if (has(tag) && !inCode(value(tag)))
      return std::string("its dynamic entry ") + tagName(tag) + " points outside its code";
  if (has(DT_PLTGOT) && !inMemory(value(DT_PLTGOT), 3 * sizeof(Elf64_Addr))) return outside(DT_PLTGOT);
  return checkRelocations(tables[0], tables[1], tables[2], {tables[3], tables[4], tables[5]});
}

std::string ElfFile::checkSymbols(unsigned long long symbols, unsigned long long entrySize, unsigned long long hash,
                                  unsigned long long gnuHash) {
  constexpr const char* kDamaged = kDamagedSymbols;
  if (!symbols) return "";
  symbolsAddress_ = symbols;
  if (entrySize != sizeof(Elf64_Sym) || !countSymbols(hash, gnuHash, symbolCount_) ||
      symbolCount_ > size_ / sizeof(Elf64_Sym) || !offsetOf(symbols, symbolCount_ * sizeof(Elf64_Sym), symbolsAt_))
    return kDamaged;
  // With both hash tables the count came from the classic one; the GNU one
  // must cover no more symbols than that.
  unsigned long long gnuCount = 0;
  if (hash && gnuHash && (!countSymbols(0, gnuHash, gnuCount) || gnuCount > symbolCount_)) return kDamaged;
  // The classic table: its buckets and chains hold symbol indices, and every
  // chain ends (a lookup walks it until index 0).
  if (hash) {
    Elf32_Word head[2];
    unsigned long long at = 0;
    if (!offsetOf(hash, sizeof head, at) || !read(at, head, 2)) return kDamaged;
    const unsigned long long buckets = head[0], chains = head[1];
    if (buckets + chains > size_ / 4 || !offsetOf(hash + sizeof head, 4 * (buckets + chains), at)) return kDamaged;
    std::vector<Elf32_Word> table(buckets + chains);
    if (!read(at, table.data(), table.size())) return kDamaged;
    std::vector<bool> seen(chains, false);
    for (unsigned long long b = 0; b < buckets; ++b)
      for (Elf32_Word k = table[b]; k != 0; k = table[buckets + k]) {
        if (k >= chains || seen[k]) return kDamaged;
        seen[k] = true;
      }
  }
  // Every symbol's name lies within the string table.
  Elf64_Sym block[kBlock];
  for (unsigned long long k = 0; k < symbolCount_; k += kBlock) {
    const unsigned long long n = std::min(kBlock, symbolCount_ - k);
    if (!read(symbolsAt_ + k * sizeof(Elf64_Sym), block, n)) return kDamaged;
    for (unsigned long long j = 0; j < n; ++j)
      if (!isName(block[j].st_name)) return "a symbol's name lies outside its string table";
  }
  return "";
}

// The version tables: the needed and defined versions, chains of records at
// relative offsets, and one version index per symbol, which the loader looks
// up in a table as long as the highest index the other two give.
std::string ElfFile::checkVersions(unsigned long long versym, unsigned long long verneed, unsigned long long verdef) {
  unsigned long long highest = 0, at = 0;
  for (unsigned long long need = verneed, n = 0; need; ++n) {
    Elf64_Verneed record;
    if (n > size_ / sizeof record || !offsetOf(need, sizeof record, at) || !read(at, &record))
      return outside(DT_VERNEED);
    if (!isName(record.vn_file)) return "its needed versions (DT_VERNEED) name a file outside its string table";
    for (unsigned long long aux = need + record.vn_aux, m = 0;; ++m) {
      Elf64_Vernaux version;
      if (m > size_ / sizeof version || !offsetOf(aux, sizeof version, at) || !read(at, &version))
        return outside(DT_VERNEED);
      if (!isName(version.vna_name)) return "its needed versions (DT_VERNEED) name a version outside its string table";
      highest = std::max<unsigned long long>(highest, version.vna_other & 0x7fff);
      if (version.vna_next == 0) break;
      aux += version.vna_next;
    }
    need = record.vn_next ? need + record.vn_next : 0;
  }
  for (unsigned long long def = verdef, n = 0; def; ++n) {
    Elf64_Verdef record;
    if (n > size_ / sizeof record || !offsetOf(def, sizeof record, at) || !read(at, &record)) return outside(DT_VERDEF);
    highest = std::max<unsigned long long>(highest, record.vd_ndx & 0x7fff);
    for (unsigned long long aux = def + record.vd_aux, m = 0; m < record.vd_cnt; ++m) {
      Elf64_Verdaux name;
      if (!offsetOf(aux, sizeof name, at) || !read(at, &name)) return outside(DT_VERDEF);
      if (!isName(name.vda_name)) return "its defined versions (DT_VERDEF) name a version outside its string table";
      if (name.vda_next == 0) break;
      aux += name.vda_next;
    }
    def = record.vd_next ? def + record.vd_next : 0;
  }
  highestVersion_ = highest;
  if (!versym) return "";
  versionsAddress_ = versym;
  if (!offsetOf(versym, symbolCount_ * sizeof(Elf64_Half), at)) return outside(DT_VERSYM);
  Elf64_Half block[kBlock];
  for (unsigned long long k = 0; k < symbolCount_; k += kBlock) {
    const unsigned long long n = std::min(kBlock, symbolCount_ - k);
    if (!read(at + k * sizeof(Elf64_Half), block, n)) return outside(DT_VERSYM);
    for (unsigned long long j = 0; j < n; ++j) {
      const unsigned index = block[j] & 0x7fff;
      if (index != 0 && index > highest)
        return "its symbol versions (DT_VERSYM) give a version it neither defines nor needs";
    }
  }
  return "";
}

// Every relocation writes within a loaded segment and names a symbol of the
// table; a resolver it calls lies in the code; and every slot of the
// initialisation and finalisation arrays, which the loader calls, is
// relocated to a function in the code or to a symbol.
std::string ElfFile::checkRelocations(const Table& rela, const Table& jmprel, const Table& relr,
                                      const std::vector<Table>& arrays) {
  std::set<unsigned long long> slots;  // array slots not yet seen relocated
  for (const Table& array : arrays)
    for (unsigned long long k = 0; k < array.size; k += sizeof(Elf64_Addr)) slots.insert(array.address + k);
  std::string problem;
  auto relocated = [&](unsigned long long slot, bool symbolic, unsigned long long target) {
    if (!slots.count(slot)) return;
    if (!symbolic && !inCode(target)) problem = "an initialisation or finalisation function lies outside its code";
    slots.erase(slot);
  };
  for (const auto& [table, tag] : {std::pair{rela, DT_RELA}, std::pair{jmprel, DT_JMPREL}}) {
    unsigned long long at = 0;
    offsetOf(table.address, table.size, at);
    const unsigned long long count = table.size / sizeof(Elf64_Rela);
    Elf64_Rela block[kBlock];
    for (unsigned long long k = 0; k < count; k += kBlock) {
      const unsigned long long n = std::min(kBlock, count - k);
      if (!read(at + k * sizeof(Elf64_Rela), block, n)) return outside(tag);
      for (unsigned long long j = 0; j < n; ++j) {
        const Elf64_Rela& r = block[j];
        const Elf64_Word type = ELF64_R_TYPE(r.r_info);
        const unsigned long long symbol = ELF64_R_SYM(r.r_info);
        if (type == 0) continue;  // none
        if (!inMemory(r.r_offset, sizeof(Elf64_Addr)))
          return std::string("a relocation of ") + tagName(tag) + " writes outside its loadable segments";
        if (symbol != 0 && !isSymbol(symbol))
          return std::string("a relocation of ") + tagName(tag) + " names a symbol outside its symbol table";
        const auto addend = static_cast<unsigned long long>(r.r_addend);
        if (type == kIndirect && !inCode(addend))
          return std::string("a relocation of ") + tagName(tag) + " calls a resolver outside its code";
        relocated(r.r_offset, type == kIndirect || (symbol != 0 && type != kRelative), addend);
        if (!problem.empty()) return problem;
      }
    }
  }
  // The compact relative relocations: an address, then bitmaps of the words
  // that follow it, each relocated by adding the load address to what it holds.
  unsigned long long relrAt = 0;
  offsetOf(relr.address, relr.size, relrAt);
  unsigned long long where = 0;
  bool started = false;
  auto relative = [&](unsigned long long slot) {
    unsigned long long at = 0;
    Elf64_Addr word = 0;
    if (!inMemory(slot, sizeof word)) return false;
    if (slots.count(slot)) relocated(slot, false, offsetOf(slot, sizeof word, at) && read(at, &word) ? word : ~0ull);
    return true;
  };
  for (unsigned long long k = 0; k < relr.size / sizeof(Elf64_Relr); ++k) {
    Elf64_Relr entry;
    if (!read(relrAt + k * sizeof entry, &entry)) return outside(DT_RELR);
    if ((entry & 1) == 0) {
      where = entry;
      started = true;
      if (!relative(where)) return "a relocation of DT_RELR writes outside its loadable segments";
      where += sizeof(Elf64_Addr);
    } else {
      if (!started) return "its table DT_RELR starts without an address";
      for (unsigned long long bit = 1; bit < 64; ++bit)
        if ((entry >> bit) & 1)
          if (!relative(where + (bit - 1) * sizeof(Elf64_Addr)))
            return "a relocation of DT_RELR writes outside its loadable segments";
      where += 63 * sizeof(Elf64_Addr);
    }
    if (!problem.empty()) return problem;
  }
  if (!slots.empty()) return "an initialisation or finalisation function is not relocated (a slot of its arrays)";
  return "";
}

ElfFile::Export ElfFile::exported(const std::string& name) const {
  if (!problem_.empty()) return Export::Missing;
  std::string text(name.size() + 1, '\0');
  Elf64_Sym block[kBlock];
  for (unsigned long long k = 0; k < symbolCount_; k += kBlock) {
    const unsigned long long n = std::min(kBlock, symbolCount_ - k);
    if (!read(symbolsAt_ + k * sizeof(Elf64_Sym), block, n)) return Export::Missing;
    for (unsigned long long j = 0; j < n; ++j) {
      const Elf64_Sym& symbol = block[j];
      const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
      const unsigned char visibility = ELF64_ST_VISIBILITY(symbol.st_other);
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE) ||
          (visibility != STV_DEFAULT && visibility != STV_PROTECTED))
        continue;
      // The name and its terminating zero, within the string table.
      if (!within(symbol.st_name, text.size(), stringsSize_) || !read(stringsAt_ + symbol.st_name, text.data(), text.size()))
        continue;
      if (text.compare(0, name.size(), name) != 0 || text.back() != '\0') continue;
      const unsigned char type = ELF64_ST_TYPE(symbol.st_info);
      return type == STT_FUNC || type == STT_GNU_IFUNC ? Export::Function : Export::NotFunction;
    }
  }
  return Export::Missing;
}

}  // namespace host
