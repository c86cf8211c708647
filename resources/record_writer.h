// The fields of the model-library record's streams, all little-endian: int32;
// string (uint32 length in bytes counting the terminating NUL, the bytes, the
// NUL); raw bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

class RecordWriter {
 public:
  RecordWriter& int32(std::int32_t value) { return uint32(static_cast<std::uint32_t>(value)); }
  RecordWriter& uint32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) text_ += static_cast<char>((value >> (8 * i)) & 0xFF);
    return *this;
  }
  RecordWriter& string(std::string_view text) {
    uint32(static_cast<std::uint32_t>(text.size() + 1));
    raw(text);
    text_ += '\0';
    return *this;
  }
  RecordWriter& raw(std::string_view bytes) {
    text_ += bytes;
    return *this;
  }
  std::vector<std::uint8_t> bytes() const { return {text_.begin(), text_.end()}; }

 private:
  std::string text_;  // gathered as text: g++ 12 warns wrongly on byte vectors grown byte by byte
};

}  // namespace resources
