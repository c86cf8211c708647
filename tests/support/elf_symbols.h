// The names a 64-bit ELF shared object imports: the undefined symbols of its
// dynamic symbol table, read through its section headers.
#pragma once

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

inline std::set<std::string> importedSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto at = [&](unsigned long long offset, unsigned long long size) {
    if (offset > bytes.size() || size > bytes.size() - offset) throw std::runtime_error("truncated: " + path);
    return bytes.data() + offset;
  };
  Elf64_Ehdr header;
  std::memcpy(&header, at(0, sizeof header), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    throw std::runtime_error("not a 64-bit ELF file: " + path);
  auto section = [&](unsigned index) {
    Elf64_Shdr s;
    std::memcpy(&s, at(header.e_shoff + static_cast<unsigned long long>(index) * header.e_shentsize, sizeof s),
                sizeof s);
    return s;
  };
  std::set<std::string> names;
  for (unsigned k = 0; k < header.e_shnum; ++k) {
    const Elf64_Shdr symbols = section(k);
    if (symbols.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr strings = section(symbols.sh_link);
    for (unsigned long long offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size; offset += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, at(symbols.sh_offset + offset, sizeof symbol), sizeof symbol);
      if (symbol.st_shndx != SHN_UNDEF || symbol.st_name == 0) continue;
      const char* name = at(strings.sh_offset + symbol.st_name, 1);
      names.insert(std::string(name, strnlen(name, strings.sh_size - symbol.st_name)));
    }
  }
  return names;
}

}  // namespace testing_support
