#include "elf_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "plugin_error.h"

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

// What may be read of a file that takes up less on disk than this (one kept
// whole in its inode, or on a file system that reports no blocks): far more
// than the headers and symbol table of any plug-in.
constexpr unsigned long long kLeastAllowance = 1ull << 20;

constexpr const char* kDamagedSymbols = "its dynamic symbol table is damaged or lies outside the file";
constexpr const char* kOverdrawn = "its dynamic symbol table claims more than the file holds on disk";
constexpr const char* kHeadersOverdrawn = "its program headers claim more than the file holds on disk";

}  // namespace

ElfFile::ElfFile(const std::string& path, const std::vector<std::string>& wanted)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    const int error = errno;
    if (fd_ >= 0) ::close(fd_);
    throw PluginError("cannot load " + path + ": " + std::strerror(error));
  }
  size_ = static_cast<unsigned long long>(info.st_size);
  allowance_ = std::max(static_cast<unsigned long long>(info.st_blocks) * 512, kLeastAllowance);
  problem_ = check();
  if (problem_.empty()) {
    problem_ = readExports(wanted);
    if (overdrawn_) problem_ = kOverdrawn;
  }
}

ElfFile::~ElfFile() { ::close(fd_); }

template <class T>
bool ElfFile::read(unsigned long long offset, T* out, unsigned long long count) {
  if (count > size_ / sizeof(T) || !within(offset, count * sizeof(T), size_)) return false;
  if (count * sizeof(T) > allowance_) {
    overdrawn_ = true;
    return false;
  }
  allowance_ -= count * sizeof(T);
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
    return overdrawn_ ? kHeadersOverdrawn : "the program headers lie past the end of the file";
  for (const auto& segment : segments) {
    if (segment.p_type != PT_LOAD) continue;
    if (!within(segment.p_offset, segment.p_filesz, size_))
      return "a loadable segment runs past the end of the file (cut short?)";
    loads_.push_back({segment.p_vaddr, segment.p_offset, segment.p_filesz, (segment.p_flags & PF_X) != 0});
  }
  if (loads_.empty()) return "no loadable segment";
  // The loader takes the last dynamic section the program headers give.
  const auto dynamic = std::find_if(segments.rbegin(), segments.rend(),
                                    [](const Elf64_Phdr& segment) { return segment.p_type == PT_DYNAMIC; });
  if (dynamic != segments.rend() && !within(dynamic->p_offset, dynamic->p_filesz, size_))
    return "the dynamic section runs past the end of the file (cut short?)";
  if (dynamic != segments.rend()) dynamic_ = {dynamic->p_vaddr, dynamic->p_filesz};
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

bool ElfFile::inCode(unsigned long long address) const {
  return std::any_of(loads_.begin(), loads_.end(), [&](const Segment& load) {
    return load.code && address >= load.address && within(address - load.address, 1, load.size);
  });
}

// The number of entries of the dynamic symbol table, which the table itself
// does not record: a hash table covers every symbol.
bool ElfFile::countSymbols(unsigned long long hash, unsigned long long gnuHash, unsigned long long& count) {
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

// The wanted names among the symbols the file defines and exports, from its
// dynamic section's symbol and string tables, read where the loader reads
// them.
std::string ElfFile::readExports(const std::vector<std::string>& wanted) {
  if (dynamic_.size == 0) return "";  // no dynamic section: it exports nothing
  unsigned long long dynamicAt = 0;
  if (!offsetOf(dynamic_.address, dynamic_.size, dynamicAt)) return kDamagedSymbols;
  unsigned long long symbols = 0, strings = 0, stringsSize = 0, hash = 0, gnuHash = 0, entrySize = sizeof(Elf64_Sym);
  const unsigned long long entries = dynamic_.size / sizeof(Elf64_Dyn);
  Elf64_Dyn block[kBlock];
  bool end = false;
  for (unsigned long long k = 0; k < entries && !end; k += kBlock) {
    const unsigned long long n = std::min(kBlock, entries - k);
    if (!read(dynamicAt + k * sizeof(Elf64_Dyn), block, n)) return kDamagedSymbols;
    for (unsigned long long j = 0; j < n && !end; ++j) {
      const Elf64_Xword value = block[j].d_un.d_val;
      switch (block[j].d_tag) {
        case DT_NULL: end = true; break;
        case DT_SYMTAB: symbols = value; break;
        case DT_STRTAB: strings = value; break;
        case DT_STRSZ: stringsSize = value; break;
        case DT_HASH: hash = value; break;
        case DT_GNU_HASH: gnuHash = value; break;
        case DT_SYMENT: entrySize = value; break;
        default: break;
      }
    }
  }
  if (!symbols) return "";  // no symbol table: it exports nothing
  unsigned long long count = 0, symbolsAt = 0, stringsAt = 0;
  if (entrySize != sizeof(Elf64_Sym) || !countSymbols(hash, gnuHash, count) || count > size_ / sizeof(Elf64_Sym) ||
      !offsetOf(symbols, count * sizeof(Elf64_Sym), symbolsAt) || !offsetOf(strings, stringsSize, stringsAt))
    return kDamagedSymbols;
  std::size_t longest = 0;
  for (const auto& name : wanted) longest = std::max(longest, name.size());
  std::string text;
  Elf64_Sym symbolBlock[kBlock];
  for (unsigned long long k = 0; k < count; k += kBlock) {
    const unsigned long long n = std::min(kBlock, count - k);
    if (!read(symbolsAt + k * sizeof(Elf64_Sym), symbolBlock, n)) return kDamagedSymbols;
    for (unsigned long long j = 0; j < n; ++j) {
      const Elf64_Sym& symbol = symbolBlock[j];
      const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
      const unsigned char visibility = ELF64_ST_VISIBILITY(symbol.st_other);
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE) ||
          (visibility != STV_DEFAULT && visibility != STV_PROTECTED) || symbol.st_name >= stringsSize)
        continue;
      // The name up to one byte past the longest wanted one, within the table.
      text.assign(std::min<unsigned long long>(longest + 1, stringsSize - symbol.st_name), '\0');
      if (!read(stringsAt + symbol.st_name, text.data(), text.size())) return kDamagedSymbols;
      const std::string name = text.substr(0, text.find('\0'));
      if (name.size() == text.size() || exports_.count(name) ||
          std::find(wanted.begin(), wanted.end(), name) == wanted.end())
        continue;  // not ended within what was read, so no wanted name; or already found
      const unsigned char type = ELF64_ST_TYPE(symbol.st_info);
      exports_[name] = (type == STT_FUNC || type == STT_GNU_IFUNC) && inCode(symbol.st_value) ? Export::Function
                                                                                               : Export::NotFunction;
    }
  }
  return "";
}

ElfFile::Export ElfFile::exported(const std::string& name) const {
  const auto found = exports_.find(name);
  return problem_.empty() && found != exports_.end() ? found->second : Export::Missing;
}

}  // namespace host
