// A plug-in file as the dynamic loader would see it, read and checked before
// the loader is given it: a file cut short or built for another machine must
// get a clear error, not a fault inside the loader.
#pragma once

#include <string>
#include <vector>

namespace host {

class ElfFile {
 public:
  // Opens the file and reads its ELF structures; throws PluginError
  // ("cannot load PATH: why") when it cannot be opened or read.
  explicit ElfFile(const std::string& path);
  ~ElfFile();
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  // Empty when the file is a complete ELF shared object for this machine
  // whose structures the loader follows lie where they must; otherwise why
  // not, in a few words. Checked: the header, the program headers, every
  // loadable segment within the file, the dynamic section within one, and
  // every address and offset of the dynamic section that the loader follows:
  // the string table and every name in it, the symbol table with its hash
  // tables, the version tables, the relocation tables with the place and
  // symbol of each relocation, and the initialisation and finalisation
  // functions and arrays with the function of each array slot.
  const std::string& problem() const { return problem_; }

  enum class Export { Missing, Function, NotFunction };
  // What the dynamic symbol table says of the symbol `name` that the file
  // defines and exports: a function (code), something else (data), or none.
  // Only for a file without a problem.
  Export exported(const std::string& name) const;

 private:
  struct Segment {
    unsigned long long address, offset, size, memory;  // p_vaddr, p_offset, p_filesz, p_memsz
    bool code;                                         // executable
  };
  // A table the dynamic section points to: its address and size in bytes.
  struct Table {
    unsigned long long address = 0, size = 0;
  };

  std::string check();
  std::string checkDynamic();
  std::string checkSymbols(unsigned long long symbols, unsigned long long entrySize, unsigned long long hash,
                           unsigned long long gnuHash);
  std::string checkVersions(unsigned long long versym, unsigned long long verneed, unsigned long long verdef);
  std::string checkRelocations(const Table& rela, const Table& jmprel, const Table& relr,
                               const std::vector<Table>& arrays);
  // Reads `count` objects at `offset`; false unless all of them lie within the file.
  template <class T>
  bool read(unsigned long long offset, T* out, unsigned long long count = 1) const;
  // The file offset of a virtual address inside a loadable segment's file
  // image; false when no segment holds `size` bytes there.
  bool offsetOf(unsigned long long address, unsigned long long size, unsigned long long& offset) const;
  // Whether `size` bytes at `address` lie within a loadable segment's memory
  // image (which may run past its file image), or within the file image of
  // an executable one.
  bool inMemory(unsigned long long address, unsigned long long size) const;
  bool inCode(unsigned long long address) const;
  // Whether a string that starts `offset` bytes into the string table ends within it.
  bool isName(unsigned long long offset) const;
  // Whether the symbol `index` lies within the symbol table's segment, with
  // its name in the string table and a known version.
  bool isSymbol(unsigned long long index) const;
  bool countSymbols(unsigned long long hash, unsigned long long gnuHash, unsigned long long& count) const;

  int fd_ = -1;
  unsigned long long size_ = 0;
  std::vector<Segment> loads_;
  unsigned long long symbolsAt_ = 0, symbolCount_ = 0;  // the dynamic symbol table
  unsigned long long symbolsAddress_ = 0;               // its address
  unsigned long long versionsAddress_ = 0;              // the address of its version indices
  unsigned long long highestVersion_ = 0;               // the highest version index defined or needed
  unsigned long long stringsAt_ = 0, stringsSize_ = 0;  // its string table
  std::string strings_;                                 // the string table's bytes
  std::string problem_;
};

}  // namespace host
