// A small writer of Compound File Binary files (major version 3: 512-byte
// sectors, 64-byte mini sectors, mini-stream cutoff 4096 bytes).
//
// The whole file is built in memory: storages and streams are added to a tree
// under the root storage, each entry with its class identifier and times, and
// serialize() lays out header, allocation tables, directory, mini stream and
// the streams of 4096 bytes or more. Entry names are ASCII, at most 31
// characters, without '/', '\', ':' or '!'; names under one storage differ
// in more than case. Files need at most 109 FAT sectors (about 7 MB).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

using ClassId = std::array<std::uint8_t, 16>;

// Parses the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into the
// byte layout of the file (first three groups little-endian).
ClassId parseClassId(std::string_view text);

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
std::uint64_t fileTime(int year, int month, int day, int hour, int minute, int second, int millisecond);

class CompoundFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CompoundFile {
 public:
  using EntryId = std::size_t;
  static constexpr EntryId kRoot = 0;

  CompoundFile();

  EntryId addStorage(EntryId parent, std::string_view name);
  EntryId addStream(EntryId parent, std::string_view name, std::vector<std::uint8_t> bytes);

  // Only storages (the root included) carry a class identifier and times.
  void setClassId(EntryId storage, const ClassId& classId);
  void setTimes(EntryId storage, std::uint64_t created, std::uint64_t modified);

  std::vector<std::uint8_t> serialize() const;

 private:
  enum class Kind : std::uint8_t { storage = 1, stream = 2, root = 5 };
  struct Entry {
    std::string name;
    Kind kind;
    EntryId parent;
    std::vector<EntryId> children;
    std::vector<std::uint8_t> bytes;
    ClassId classId{};
    std::uint64_t created = 0;
    std::uint64_t modified = 0;
  };

  EntryId add(EntryId parent, std::string_view name, Kind kind);
  Entry& storage(EntryId id);

  std::vector<Entry> entries_;
};

}  // namespace resources
