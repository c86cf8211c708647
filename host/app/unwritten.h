// What the host puts where a model may write: a NaN with a payload of its
// own, which no arithmetic gives, so that a slot still holding it was not
// written.
#pragma once

#include <cstdint>
#include <cstring>

namespace host {

inline constexpr std::uint64_t kUnwrittenBits = 0x7ff4de5a77e20bedULL;

inline double unwritten() {
  double value;
  std::memcpy(&value, &kUnwrittenBits, sizeof value);
  return value;
}

inline bool isUnwritten(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == kUnwrittenBits;
}

}  // namespace host
