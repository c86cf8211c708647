// Writes a compound file described on standard input, for the checks that
// read it back with an independent reader:
//   root <class id|-> <created|-> <modified|->
//   storage <parent entry> <name> <class id|-> <created|-> <modified|->
//   stream <parent entry> <name> <size> <seed>
// Entries are numbered in the order given, the root being 0. Moments are
// YYYY-MM-DDTHH:MM:SS.mmm in UTC; stream byte i is (seed + 131 i + i / 256) mod 256.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "compound_file.h"

namespace {

std::uint64_t moment(const std::string& text) {
  if (text == "-") return 0;
  int y, mo, d, h, mi, s, ms;
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms) != 7)
    throw std::runtime_error("bad moment " + text);
  return resources::fileTime(y, mo, d, h, mi, s, ms);
}

void storageFields(resources::CompoundFile& file, std::size_t id, std::istream& in) {
  std::string classId, created, modified;
  in >> classId >> created >> modified;
  if (!in) throw std::runtime_error("storage line incomplete");
  if (classId != "-") file.setClassId(id, resources::parseClassId(classId));
  file.setTimes(id, moment(created), moment(modified));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file> < description\n", argv[0]);
    return 2;
  }
  try {
    resources::CompoundFile file;
    std::string line;
    while (std::getline(std::cin, line)) {
      std::istringstream in(line);
      std::string kind;
      if (!(in >> kind)) continue;
      if (kind == "root") {
        storageFields(file, resources::CompoundFile::kRoot, in);
        continue;
      }
      std::size_t parent;
      std::string name;
      in >> parent >> name;
      if (kind == "storage") {
        storageFields(file, file.addStorage(parent, name), in);
      } else if (kind == "stream") {
        std::size_t size;
        unsigned seed;
        in >> size >> seed;
        if (!in) throw std::runtime_error("stream line incomplete: " + line);
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 131 * i + i / 256);
        file.addStream(parent, name, std::move(bytes));
      } else {
        throw std::runtime_error("unknown line: " + line);
      }
    }
    const auto bytes = file.serialize();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the file");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
