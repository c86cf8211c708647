// The record fields and the compound-file writer's refusals. What the writer
// produces is read back by olefile (check_compound_writer.py).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compound_file.h"
#include "record_writer.h"

namespace {

using resources::CompoundFile;
using resources::CompoundFileError;
using resources::RecordWriter;
using Bytes = std::vector<std::uint8_t>;

// what labels the case, write drives a fresh writer, and bytes is the exact output expected.
struct FieldCase {
  const char* what;
  std::function<void(RecordWriter&)> write;
  Bytes bytes;
};

// A string is a 4-byte little-endian length that counts the NUL, then the characters and the NUL,
// so "A" gives 2, 0, 0, 0, 'A', 0; uint32 413 is 0x019D, giving 9D 01 00 00.
TEST(RecordFields, LittleEndianFieldsAndStringsCountingTheirNul) {
  const FieldCase cases[] = {
      {"one-letter string has length 2", [](RecordWriter& w) { w.string("A"); }, {2, 0, 0, 0, 'A', 0}},
      {"empty string has length 1", [](RecordWriter& w) { w.string(""); }, {1, 0, 0, 0, 0}},
      {"string of 13 letters",
       [](RecordWriter& w) { w.string("Vantor Models"); },
       {14, 0, 0, 0, 'V', 'a', 'n', 't', 'o', 'r', ' ', 'M', 'o', 'd', 'e', 'l', 's', 0}},
      {"int32 one", [](RecordWriter& w) { w.int32(1); }, {1, 0, 0, 0}},
      {"int32 minus one", [](RecordWriter& w) { w.int32(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"int32 byte order", [](RecordWriter& w) { w.int32(0x01020304); }, {4, 3, 2, 1}},
      {"uint32 413", [](RecordWriter& w) { w.uint32(413); }, {0x9D, 0x01, 0, 0}},
      {"raw has no length and no NUL", [](RecordWriter& w) { w.raw("char"); }, {'c', 'h', 'a', 'r'}},
      {"fields follow each other",
       [](RecordWriter& w) { w.int32(0).string("B").raw("x"); },
       {0, 0, 0, 0, 2, 0, 0, 0, 'B', 0, 'x'}},
  };
  // A new writer per case, so one case's bytes never precede the next one's.
  for (const FieldCase& c : cases) {
    RecordWriter writer;
    c.write(writer);
    EXPECT_EQ(writer.bytes(), c.bytes) << c.what;
  }
}

struct RefusalCase {
  const char* what;
  std::function<void(CompoundFile&)> act;
};

TEST(CompoundFileWriter, RefusesWhatTheFormatCannotHold) {
  // 31 characters is the longest name accepted and 32 the shortest refused, so the limit is
  // checked from both sides.
  const std::string name31(31, 'n');
  const std::string name32(32, 'n');
  const RefusalCase cases[] = {
      {"empty name", [](CompoundFile& f) { f.addStream(CompoundFile::kRoot, "", {}); }},
      {"32 characters", [&](CompoundFile& f) { f.addStorage(CompoundFile::kRoot, name32); }},
      {"slash", [](CompoundFile& f) { f.addStream(CompoundFile::kRoot, "a/b", {}); }},
      {"backslash", [](CompoundFile& f) { f.addStream(CompoundFile::kRoot, "a\\b", {}); }},
      {"colon", [](CompoundFile& f) { f.addStream(CompoundFile::kRoot, "a:b", {}); }},
      {"exclamation mark", [](CompoundFile& f) { f.addStream(CompoundFile::kRoot, "a!", {}); }},
      {"control character", [](CompoundFile& f) { f.addStream(CompoundFile::kRoot, "a\tb", {}); }},
      {"same name in other case",
       [](CompoundFile& f) {
         // The names differ only in case and the entries in kind, so the refusal does not depend
         // on the kind.
         f.addStream(CompoundFile::kRoot, "Contents", {});
         f.addStorage(CompoundFile::kRoot, "CONTENTS");
       }},
      {"child of a stream",
       [](CompoundFile& f) {
         // addStream returns the new entry's number, which is then offered as a parent.
         auto s = f.addStream(CompoundFile::kRoot, "s", {});
         f.addStream(s, "t", {});
       }},
      {"unknown parent", [](CompoundFile& f) { f.addStorage(7, "s"); }},
      {"class identifier of a stream",
       [](CompoundFile& f) { f.setClassId(f.addStream(CompoundFile::kRoot, "s", {}), resources::ClassId{}); }},
      {"times of a stream", [](CompoundFile& f) { f.setTimes(f.addStream(CompoundFile::kRoot, "s", {}), 1, 2); }},
  };
  for (const RefusalCase& c : cases) {
    // A fresh file per case, so entries added by one case cannot cause a duplicate-name refusal in
    // another.
    CompoundFile file;
    EXPECT_THROW(c.act(file), CompoundFileError) << c.what;
  }
  // The limits themselves are allowed.
  CompoundFile file;
  // A 31-character name, one-letter names and two distinct siblings must all be accepted.
  EXPECT_NO_THROW(file.addStorage(CompoundFile::kRoot, name31));
  EXPECT_NO_THROW(file.addStream(CompoundFile::kRoot, "a", {}));
  EXPECT_NO_THROW(file.addStream(CompoundFile::kRoot, "b", {}));
}

TEST(CompoundFileWriter, ReadsClassIdentifiersInTheirRegistryForm) {
  // The first three groups are stored little-endian (6CF01AE9 becomes E9 1A F0 6C, 6646 becomes 46
  // 66, 4A88 becomes 88 4A) and the last two in the order written.
  const resources::ClassId expected = {0xE9, 0x1A, 0xF0, 0x6C, 0x46, 0x66, 0x88, 0x4A,
                                       0x87, 0x88, 0x13, 0x73, 0x53, 0xE3, 0x8F, 0x9D};
  EXPECT_EQ(resources::parseClassId("{6CF01AE9-6646-4A88-8788-137353E38F9D}"), expected);
  EXPECT_EQ(resources::parseClassId("{6cf01ae9-6646-4a88-8788-137353e38f9d}"), expected);
  // Refused: no braces, 31 hex digits, a non-hex digit, a misplaced hyphen, and a missing closing
  // brace.
  for (const char* bad : {"6CF01AE9-6646-4A88-8788-137353E38F9D", "{6CF01AE9-6646-4A88-8788-137353E38F9}",
                          "{6CF01AE9-6646-4A88-8788-137353E38F9G}", "{6CF01AE96646-4A88-8788-137353E38F9D0}",
                          "{6CF01AE9-6646-4A88-8788-137353E38F9D"})
    EXPECT_THROW(resources::parseClassId(bad), CompoundFileError) << bad;
}

TEST(CompoundFileWriter, FileTimesOfValidMomentsOnly) {
  // 1970-01-01 is 11644473600 seconds after 1601-01-01.
  EXPECT_EQ(resources::fileTime(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ULL);
  // Counted in 100-nanosecond units from 1601-01-01, so one millisecond is 10000.
  EXPECT_EQ(resources::fileTime(1601, 1, 1, 0, 0, 0, 1), 10000ULL);
  // 2000 is a leap year because it is divisible by 400.
  EXPECT_NO_THROW(resources::fileTime(2000, 2, 29, 23, 59, 59, 999));
  struct Bad {
    int y, mo, d, h, mi, s, ms;
  };
  // Refused: a year before 1601, 29 February in 2019 and in 1900 (a century not divisible by 400),
  // months 13 and 0, 31 April, hour 24, minute 60, second 60, and milliseconds 1000 and -1.
  const Bad bad[] = {{1600, 12, 31, 0, 0, 0, 0}, {2019, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},
                     {2018, 13, 1, 0, 0, 0, 0},  {2018, 0, 1, 0, 0, 0, 0},  {2018, 4, 31, 0, 0, 0, 0},
                     {2018, 1, 1, 24, 0, 0, 0},  {2018, 1, 1, 0, 60, 0, 0}, {2018, 1, 1, 0, 0, 60, 0},
                     {2018, 1, 1, 0, 0, 0, 1000}, {2018, 1, 1, 0, 0, 0, -1}};
  for (const Bad& b : bad)
    EXPECT_THROW(resources::fileTime(b.y, b.mo, b.d, b.h, b.mi, b.s, b.ms), CompoundFileError)
        << b.y << "-" << b.mo << "-" << b.d << " " << b.h << ":" << b.mi << ":" << b.s << "." << b.ms;
}

}  // namespace
