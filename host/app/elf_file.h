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

  // Empty when the file is a complete ELF shared object for this machine (its
  // header, its program headers and every loadable segment lie within the
  // file, and so do its dynamic symbol table and that table's strings and
  // hash table); otherwise why not, in a few words.
  const std::string& problem() const { return problem_; }

  enum class Export { Missing, Function, NotFunction };
  // What the dynamic symbol table says of the symbol `name` that the file
  // defines and exports: a function (code), something else (data), or none.
  // Only for a file without a problem.
  Export exported(const std::string& name) const;

 private:
  std::string check();
  std::string findSymbolTable();
  // Reads `count` objects at `offset`; false unless all of them lie within the file.
  template <class T>
  bool read(unsigned long long offset, T* out, unsigned long long count = 1) const;
  // The file offset of a virtual address inside a loadable segment's file
  // image; false when no segment holds `size` bytes there.
  bool offsetOf(unsigned long long address, unsigned long long size, unsigned long long& offset) const;
  bool countSymbols(unsigned long long hash, unsigned long long gnuHash, unsigned long long& count) const;

  struct Segment {
    unsigned long long address, offset, size;  // p_vaddr, p_offset, p_filesz
  };
  int fd_ = -1;
  unsigned long long size_ = 0;
  std::vector<Segment> loads_;
  unsigned long long symbolsAt_ = 0, symbolCount_ = 0;  // the dynamic symbol table
  unsigned long long stringsAt_ = 0, stringsSize_ = 0;  // its string table
  std::string problem_;
};

}  // namespace host
