#include "elf_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// A plug-in is read into memory whole; anything larger is no plug-in of ours.
constexpr unsigned long long kLargest = 1ull << 30;

// Whether [offset, offset + size) lies within `total` bytes, without overflow.
bool within(unsigned long long offset, unsigned long long size, unsigned long long total) {
  return offset <= total && size <= total - offset;
}

}  // namespace

ElfFile::ElfFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw PluginError("cannot load " + path + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<unsigned long long>(info.st_size) <= kLargest)
    bytes_.reserve(static_cast<std::size_t>(info.st_size));
  unsigned char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      throw PluginError("cannot load " + path + ": " + std::strerror(error));
    }
    if (got == 0) break;
    if (bytes_.size() + static_cast<std::size_t>(got) > kLargest) {
      ::close(fd);
      throw PluginError("cannot load " + path + ": larger than 1 GiB");
    }
    bytes_.insert(bytes_.end(), block, block + got);
  }
  ::close(fd);
  problem_ = check();
  if (problem_.empty()) problem_ = readExports();
}

template <class T>
bool ElfFile::read(unsigned long long offset, T& out) const {
  if (!within(offset, sizeof(T), bytes_.size())) return false;
  std::memcpy(&out, bytes_.data() + offset, sizeof(T));
  return true;
}

std::string ElfFile::check() {
  if (bytes_.size() < SELFMAG || std::memcmp(bytes_.data(), ELFMAG, SELFMAG) != 0) return "not an ELF file";
  Elf64_Ehdr header;
  if (!read(0, header)) return "the ELF header is cut short";
  if (header.e_ident[EI_CLASS] != ELFCLASS64) return "not a 64-bit ELF file";
  if (header.e_ident[EI_DATA] != ELFDATA2LSB) return "not a little-endian ELF file";
  if (header.e_ident[EI_VERSION] != EV_CURRENT) return "an unknown ELF version";
  if (header.e_type != ET_DYN) return "not a shared object";
  if (header.e_machine != kMachine)
    return "built for another machine (ELF machine " + std::to_string(header.e_machine) + ")";
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return "no usable program headers";
  const unsigned long long tableSize = 1ull * header.e_phnum * sizeof(Elf64_Phdr);
  if (!within(header.e_phoff, tableSize, bytes_.size())) return "the program headers lie past the end of the file";
  for (unsigned k = 0; k < header.e_phnum; ++k) {
    Elf64_Phdr segment;
    read(header.e_phoff + k * sizeof(Elf64_Phdr), segment);
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    if (!within(segment.p_offset, segment.p_filesz, bytes_.size()))
      return segment.p_type == PT_LOAD ? "a loadable segment runs past the end of the file (cut short?)"
                                       : "the dynamic section runs past the end of the file (cut short?)";
    if (segment.p_type == PT_LOAD) loads_.push_back({segment.p_vaddr, segment.p_offset, segment.p_filesz});
  }
  if (loads_.empty()) return "no loadable segment";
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

// The number of entries of the dynamic symbol table, which the table itself
// does not record: the hash tables cover every symbol.
bool ElfFile::countSymbols(unsigned long long hash, unsigned long long gnuHash, unsigned long long& count) const {
  unsigned long long offset = 0;
  if (hash && offsetOf(hash, 8, offset)) {
    Elf32_Word chains = 0;  // nbucket, then nchain: one chain entry per symbol
    if (!read(offset + 4, chains)) return false;
    count = chains;
    return true;
  }
  if (!gnuHash || !offsetOf(gnuHash, 16, offset)) return false;
  Elf32_Word buckets = 0, first = 0, bloomWords = 0;
  if (!read(offset, buckets) || !read(offset + 4, first) || !read(offset + 8, bloomWords)) return false;
  const unsigned long long bucketTable = offset + 16 + 8ull * bloomWords;
  if (!within(bucketTable, 4ull * buckets, bytes_.size())) return false;
  const unsigned long long chainTable = bucketTable + 4ull * buckets;
  Elf32_Word last = 0;
  for (Elf32_Word b = 0; b < buckets; ++b) {
    Elf32_Word start = 0;
    read(bucketTable + 4ull * b, start);
    if (start > last) last = start;
  }
  if (last < first) {
    count = first;
    return true;
  }
  // The chain of the last bucket ends with the last symbol: its entry has the low bit set.
  for (unsigned long long k = last;; ++k) {
    Elf32_Word entry = 0;
    if (!read(chainTable + 4 * (k - first), entry)) return false;
    if (entry & 1) {
      count = k + 1;
      return true;
    }
  }
}

std::string ElfFile::readExports() {
  Elf64_Ehdr header;
  read(0, header);
  Elf64_Phdr dynamic{};
  bool found = false;
  for (unsigned k = 0; k < header.e_phnum && !found; ++k) {
    read(header.e_phoff + k * sizeof(Elf64_Phdr), dynamic);
    found = dynamic.p_type == PT_DYNAMIC;
  }
  if (!found) return "";  // no dynamic section: it exports nothing
  unsigned long long symbols = 0, strings = 0, stringsSize = 0, entrySize = sizeof(Elf64_Sym), hash = 0, gnuHash = 0;
  for (unsigned long long at = 0; at + sizeof(Elf64_Dyn) <= dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
    Elf64_Dyn entry;
    read(dynamic.p_offset + at, entry);
    if (entry.d_tag == DT_NULL) break;
    switch (entry.d_tag) {
      case DT_SYMTAB: symbols = entry.d_un.d_ptr; break;
      case DT_STRTAB: strings = entry.d_un.d_ptr; break;
      case DT_STRSZ: stringsSize = entry.d_un.d_val; break;
      case DT_SYMENT: entrySize = entry.d_un.d_val; break;
      case DT_HASH: hash = entry.d_un.d_ptr; break;
      case DT_GNU_HASH: gnuHash = entry.d_un.d_ptr; break;
      default: break;
    }
  }
  if (!symbols && !strings) return "";  // no symbol table: it exports nothing
  constexpr const char* kDamaged = "its dynamic symbol table is damaged or lies outside the file";
  unsigned long long symbolsAt = 0, stringsAt = 0, count = 0;
  if (!symbols || !strings || entrySize != sizeof(Elf64_Sym) || !offsetOf(symbols, sizeof(Elf64_Sym), symbolsAt) ||
      !offsetOf(strings, stringsSize, stringsAt) || !countSymbols(hash, gnuHash, count))
    return kDamaged;
  for (unsigned long long k = 0; k < count; ++k) {
    Elf64_Sym symbol;
    if (!read(symbolsAt + k * sizeof(Elf64_Sym), symbol)) return kDamaged;
    const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
    const unsigned char visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE) ||
        (visibility != STV_DEFAULT && visibility != STV_PROTECTED))
      continue;
    if (symbol.st_name >= stringsSize) return kDamaged;
    const char* name = reinterpret_cast<const char*>(bytes_.data() + stringsAt + symbol.st_name);
    const auto* end = static_cast<const char*>(std::memchr(name, '\0', stringsSize - symbol.st_name));
    if (!end) return kDamaged;
    exports_.emplace(std::string(name, end), ELF64_ST_TYPE(symbol.st_info));
  }
  return "";
}

ElfFile::Export ElfFile::exported(const std::string& name) const {
  const auto it = exports_.find(name);
  if (it == exports_.end()) return Export::Missing;
  return it->second == STT_FUNC || it->second == STT_GNU_IFUNC ? Export::Function : Export::NotFunction;
}

}  // namespace host
