// The names a 64-bit ELF shared object imports and exports: the symbols of
// its dynamic symbol table, read through its section headers.
#pragma once

#include <elf.h>

#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// The names of the dynamic symbol table of a 64-bit ELF shared object that
// `keep` takes, read through its section headers. Only the parts the names
// need are read: the header, the section headers, the dynamic symbol table
// and its strings.
template <class Keep>
std::set<std::string> dynamicSymbolNames(const std::string& path, Keep keep) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  auto read = [&](unsigned long long offset, unsigned long long size) {
    std::vector<char> bytes(size);
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) throw std::runtime_error("truncated: " + path);
    return bytes;
  };
  Elf64_Ehdr header;
  std::memcpy(&header, read(0, sizeof header).data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shentsize != sizeof(Elf64_Shdr))
    throw std::runtime_error("not a 64-bit ELF file: " + path);
  const std::vector<char> table = read(header.e_shoff, static_cast<unsigned long long>(header.e_shnum) * sizeof(Elf64_Shdr));
  auto section = [&](unsigned index) {
    if (index >= header.e_shnum) throw std::runtime_error("no section " + std::to_string(index) + ": " + path);
    Elf64_Shdr s;
    std::memcpy(&s, table.data() + static_cast<std::size_t>(index) * sizeof s, sizeof s);
    return s;
  };
  std::set<std::string> names;
  for (unsigned k = 0; k < header.e_shnum; ++k) {
    const Elf64_Shdr symbols = section(k);
    if (symbols.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr strings = section(symbols.sh_link);
    const std::vector<char> entries = read(symbols.sh_offset, symbols.sh_size);
    const std::vector<char> text = read(strings.sh_offset, strings.sh_size);
    for (std::size_t at = 0; at + sizeof(Elf64_Sym) <= entries.size(); at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, entries.data() + at, sizeof symbol);
      if (symbol.st_name == 0 || !keep(symbol)) continue;
      if (symbol.st_name >= text.size()) throw std::runtime_error("a symbol's name lies outside its table: " + path);
      const char* name = text.data() + symbol.st_name;
      names.insert(std::string(name, strnlen(name, text.size() - symbol.st_name)));
    }
  }
  return names;
}

// The names a shared object imports: its undefined dynamic symbols.
inline std::set<std::string> importedSymbols(const std::string& path) {
  return dynamicSymbolNames(path, [](const Elf64_Sym& s) { return s.st_shndx == SHN_UNDEF; });
}

// The names a shared object defines and exports: its defined dynamic symbols
// that are not local.
inline std::set<std::string> exportedSymbols(const std::string& path) {
  return dynamicSymbolNames(
      path, [](const Elf64_Sym& s) { return s.st_shndx != SHN_UNDEF && ELF64_ST_BIND(s.st_info) != STB_LOCAL; });
}

}  // namespace testing_support
