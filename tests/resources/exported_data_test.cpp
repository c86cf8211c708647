// The exported data of the Linux plug-ins, read the way a host reads it: the
// dynamic loader resolves the names; the ELF file's own tables tell section
// and neighbours.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "model_plugins.h"

namespace {

using Plugin = testing_support::ModelPlugin;

// The plug-ins that carry the exported data.
std::vector<Plugin> pluginsWithData() {
  // Keeps the table's order; an empty result makes each test below stop at its ASSERT_FALSE
  // instead of passing with nothing checked.
  std::vector<Plugin> plugins;
  for (const Plugin& plugin : testing_support::kModelPlugins)
    if (plugin.exportedData) plugins.push_back(plugin);
  return plugins;
}

void* open(const Plugin& plugin) {
  // RTLD_NOW resolves every reference at load, so a plug-in with an unresolved name fails here;
  // RTLD_LOCAL keeps this plug-in's symbols from resolving those of objects loaded later.
  void* handle = dlopen(plugin.path, RTLD_NOW | RTLD_LOCAL);
  // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning void;
  // each caller asserts on the null handle itself.
  EXPECT_NE(handle, nullptr) << dlerror();
  return handle;
}

// value is the symbol's st_value and section the name of the section it is defined in, both read
// from the file rather than the loaded image.
struct ElfSymbol {
  std::string name;
  std::uint64_t value;
  std::uint64_t size;
  std::string section;
};

// The symbols of the file's full symbol table, each with its section's name.
std::vector<ElfSymbol> elfSymbols(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GE(file.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr header;
  // memcpy instead of a cast, so no alignment is assumed for the char buffer.
  std::memcpy(&header, file.data(), sizeof header);
  EXPECT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
  // Entry i starts at e_shoff + i * e_shentsize, e.g. entry 3 with 64-byte entries lies 192 bytes
  // past e_shoff.
  auto sectionHeader = [&](std::size_t i) {
    Elf64_Shdr s;
    std::memcpy(&s, file.data() + header.e_shoff + i * header.e_shentsize, sizeof s);
    return s;
  };
  const Elf64_Shdr names = sectionHeader(header.e_shstrndx);
  std::vector<ElfSymbol> symbols;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr table = sectionHeader(i);
    // Only the full table: it also holds local symbols, which the neighbour check in the second
    // test needs and the dynamic table may lack.
    if (table.sh_type != SHT_SYMTAB) continue;
    // A symbol table's sh_link is the index of the string table holding its names.
    const Elf64_Shdr strings = sectionHeader(table.sh_link);
    for (std::size_t k = 0; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + table.sh_offset + k * sizeof sym, sizeof sym);
      // Undefined and reserved indices (absolute, common and the like) name no section header to
      // look up.
      if (sym.st_shndx == SHN_UNDEF || sym.st_shndx >= SHN_LORESERVE) continue;
      // Section symbols sit at their section's start and carry no name of their own, so they would
      // only clutter the neighbour check.
      if (ELF64_ST_TYPE(sym.st_info) == STT_SECTION) continue;
      const Elf64_Shdr home = sectionHeader(sym.st_shndx);
      symbols.push_back({file.data() + strings.sh_offset + sym.st_name, sym.st_value, sym.st_size,
                         file.data() + names.sh_offset + home.sh_name});
    }
  }
  return symbols;
}

// Whether the loaded segment that holds `address` is writable.
bool inWritableSegment(const void* address) {
  struct Search {
    std::uintptr_t address;
    int writable = -1;
  } search{reinterpret_cast<std::uintptr_t>(address)};
  // The callback runs once per loaded object until it returns nonzero; the lambda captures
  // nothing, so it converts to the plain function pointer dl_iterate_phdr takes.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          // dlpi_addr is the object's load bias, so adding p_vaddr gives the segment's runtime
          // address.
          const std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          // p_memsz, not p_filesz, so zero-filled memory past the file's bytes still counts as
          // inside the segment.
          if (ph.p_type == PT_LOAD && s->address >= start && s->address < start + ph.p_memsz) {
            s->writable = (ph.p_flags & PF_W) != 0;
            return 1;
          }
        }
        return 0;
      },
      &search);
  // An address in no loaded segment leaves -1 and counts as not writable.
  return search.writable == 1;
}

TEST(ExportedData, CompatibilityIsSixAndTheBlockFollowsSixteenBytesLater) {
  const std::vector<Plugin> plugins = pluginsWithData();
  ASSERT_FALSE(plugins.empty());
  for (const Plugin& plugin : plugins) {
    void* handle = open(plugin);
    ASSERT_NE(handle, nullptr);
    auto* compatibility = static_cast<const std::int32_t*>(dlsym(handle, "_Compatibility"));
    auto* jacData = static_cast<const unsigned char*>(dlsym(handle, "_JacData"));
    ASSERT_NE(compatibility, nullptr) << plugin.name;
    ASSERT_NE(jacData, nullptr) << plugin.name;
    EXPECT_EQ(*compatibility, 6) << plugin.name;
    // The block starts 16 bytes past the start of the 4-byte level, measured in the loaded image.
    EXPECT_EQ(jacData - reinterpret_cast<const unsigned char*>(compatibility), 16) << plugin.name;
    EXPECT_TRUE(inWritableSegment(compatibility)) << plugin.name;
    EXPECT_TRUE(inWritableSegment(jacData)) << plugin.name;

    // The dynamic symbols: data objects of 4 bytes and of at most 224.
    for (const auto& [symbolName, maxSize, exactSize] :
         {std::tuple{"_Compatibility", 4u, true}, std::tuple{"_JacData", 224u, false}}) {
      Dl_info info{};
      void* entry = nullptr;
      // RTLD_DL_SYMENT makes dladdr1 hand back the dynamic symbol entry for the address; the name
      // check below confirms it is this symbol and not another at the same address.
      ASSERT_NE(dladdr1(dlsym(handle, symbolName), &info, &entry, RTLD_DL_SYMENT), 0);
      ASSERT_NE(entry, nullptr);
      const auto* sym = static_cast<const ElfW(Sym)*>(entry);
      EXPECT_STREQ(info.dli_sname, symbolName);
      EXPECT_EQ(ELF64_ST_TYPE(sym->st_info), STT_OBJECT) << symbolName;
      EXPECT_EQ(ELF64_ST_BIND(sym->st_info), STB_GLOBAL) << symbolName;
      if (exactSize)
        EXPECT_EQ(sym->st_size, maxSize) << symbolName;
      else
        EXPECT_TRUE(sym->st_size > 0 && sym->st_size <= maxSize) << symbolName << " " << sym->st_size;
    }
    dlclose(handle);
  }
}

TEST(ExportedData, BothLieInTheDataSectionWithNothingBetweenThem) {
  const std::vector<Plugin> plugins = pluginsWithData();
  ASSERT_FALSE(plugins.empty());
  for (const Plugin& plugin : plugins) {
    const std::vector<ElfSymbol> symbols = elfSymbols(plugin.path);
    const ElfSymbol* compatibility = nullptr;
    const ElfSymbol* jacData = nullptr;
    for (const ElfSymbol& s : symbols) {
      if (s.name == "_Compatibility") compatibility = &s;
      if (s.name == "_JacData") jacData = &s;
    }
    ASSERT_NE(compatibility, nullptr) << plugin.name;
    ASSERT_NE(jacData, nullptr) << plugin.name;
    // A writable segment alone would also accept .bss; only the section name pins both to
    // initialised data.
    EXPECT_EQ(compatibility->section, ".data") << plugin.name;
    EXPECT_EQ(jacData->section, ".data") << plugin.name;
    EXPECT_EQ(jacData->value, compatibility->value + 16) << plugin.name;
    // The block ends before the next variable: no other symbol starts after
    // the level and before the end of the block's 224 bytes.
    for (const ElfSymbol& s : symbols) {
      if (s.section != ".data" || &s == jacData || &s == compatibility) continue;
      // The window is open at both ends: with the level at 0x4000 and the block at 0x4010, a
      // symbol at 0x4004 or 0x40EF fails while one at 0x40F0 (0x4010 + 224) passes.
      EXPECT_FALSE(s.value > compatibility->value && s.value < jacData->value + 224)
          << plugin.name << ": " << s.name << " inside the exported data";
    }
  }
}

}  // namespace
