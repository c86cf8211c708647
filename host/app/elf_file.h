// A plug-in file as the dynamic loader would see it, read and checked before
// the loader is given it: a file cut short or built for another machine must
// get a clear error, not a fault inside the loader.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace host {

class ElfFile {
 public:
  // Reads the whole file; throws PluginError ("cannot load PATH: why") when
  // it cannot be read.
  explicit ElfFile(const std::string& path);

  // Empty when the file is a complete ELF shared object for this machine (its
  // header, its program headers and every loadable segment lie within the
  // file, and its dynamic symbol table can be read); otherwise why not, in a
  // few words.
  const std::string& problem() const { return problem_; }

  enum class Export { Missing, Function, NotFunction };
  // What the file's dynamic symbol table says of the symbol `name` that it
  // defines and exports: a function (code), something else (data), or nothing.
  Export exported(const std::string& name) const;

 private:
  std::string check();
  std::string readExports();
  template <class T>
  bool read(unsigned long long offset, T& out) const;
  // The file offset of a virtual address inside a loadable segment's file
  // image; false when no segment holds `size` bytes there.
  bool offsetOf(unsigned long long address, unsigned long long size, unsigned long long& offset) const;
  bool countSymbols(unsigned long long hash, unsigned long long gnuHash, unsigned long long& count) const;

  struct Segment {
    unsigned long long address, offset, size;  // p_vaddr, p_offset, p_filesz
  };
  std::vector<unsigned char> bytes_;
  std::vector<Segment> loads_;
  std::string problem_;
  std::map<std::string, unsigned char> exports_;  // name -> symbol type
};

}  // namespace host
