// A plug-in file read before the dynamic loader is given it, for the faults a
// user can be told plainly: a file that is not a shared object for this
// machine, one cut short, or one without the exports a plug-in has. Whatever
// else is wrong with a file is for the loader to find; a fault of the loader
// is contained with the rest of the plug-in's work.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace host {

class ElfFile {
 public:
  enum class Export { Missing, Function, NotFunction };

  // Opens the file and reads its ELF header, its program headers and, from
  // its dynamic symbol table, the exports named in `wanted`; throws
  // PluginError ("cannot load PATH: why") when it cannot be opened.
  ElfFile(const std::string& path, const std::vector<std::string>& wanted);
  ~ElfFile();
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  // Empty when the file is a complete ELF shared object for this machine
  // whose dynamic symbol table could be read; otherwise why not, in a few
  // words.
  const std::string& problem() const { return problem_; }

  // What the file exports as one of the wanted names: a function in its code,
  // something else (data, or a function outside its code), or nothing.
  Export exported(const std::string& name) const;

 private:
  struct Segment {
    unsigned long long address, offset, size;  // p_vaddr, p_offset, p_filesz
    bool code;                                 // executable
  };

  std::string check();
  std::string readExports(const std::vector<std::string>& wanted);
  // Reads `count` objects at `offset`; false unless all of them lie within the
  // file and within what is left of the reading allowance.
  template <class T>
  bool read(unsigned long long offset, T* out, unsigned long long count = 1);
  // The file offset of a virtual address inside a loadable segment's file
  // image; false when no segment holds `size` bytes there.
  bool offsetOf(unsigned long long address, unsigned long long size, unsigned long long& offset) const;
  bool inCode(unsigned long long address) const;
  bool countSymbols(unsigned long long hash, unsigned long long gnuHash, unsigned long long& count);

  int fd_ = -1;
  unsigned long long size_ = 0;
  // What may still be read: no more than the file takes up on disk, so that
  // a sparse file whose tables claim gigabytes of holes is not read through.
  unsigned long long allowance_ = 0;
  bool overdrawn_ = false;
  std::vector<Segment> loads_;
  struct {
    unsigned long long address = 0, size = 0;  // p_vaddr, p_filesz
  } dynamic_;
  std::map<std::string, Export> exports_;
  std::string problem_;
};

}  // namespace host
