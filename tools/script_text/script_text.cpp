/*
 * Turns doubles into script value text and orders script names; the two functions share no state.
 * valueText takes 17 correctly rounded significant digits from std::to_chars, rounds them half up
 * to 16, then writes positional or exponent form. nameBefore walks both names in step, comparing
 * digit runs as numbers and other characters case-folded.
 */
#include "script_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace script_text {

std::string valueText(double value) {
  if (!std::isfinite(value)) throw std::domain_error("a value that is not finite has no value text");
  if (value == 0.0) return "0.";
  // 17 significant digits, correctly rounded: "d.dddddddddddddddde[+-]x".
  char buffer[40];
  // Precision 16 after the point gives 17 significant digits; the magnitude is formatted and the
  // sign is added back when the output is built.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 16);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto mark = text.find('e');
  std::string digits;
  for (char c : text.substr(0, mark))
    if (c != '.') digits += c;
  // For 0.9028 the text is "9.0280000000000005e-01": digits gets the 17 digit characters, and
  // exponent is -1.
  int exponent = std::atoi(std::string(text.substr(mark + 1)).c_str());

  // Half up on the 17th digit.
  const bool up = digits[16] >= '5';
  digits.resize(16);
  // With 16 nines the loop zeroes every digit, so a 1 is prepended, the extra digit dropped and
  // the exponent raised.
  if (up) {
    int at = 15;
    while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9') digits[static_cast<std::size_t>(at--)] = '0';
    if (at >= 0) {
      ++digits[static_cast<std::size_t>(at)];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0.0 ? "-" : "";
  // whole counts the digits before the point: 5700 has digits "57" and exponent 3, so whole is 4,
  // zero-filled to "5700.".
  if (exponent >= -1) {
    const auto whole = static_cast<std::size_t>(exponent + 1);
    if (whole == 0) {
      out += "0." + digits;
    } else {
      std::string integer = digits.substr(0, std::min(whole, digits.size()));
      integer.append(whole - integer.size(), '0');
      out += integer + "." + (digits.size() > whole ? digits.substr(whole) : std::string());
    }
  } else {
    // Double exponents go no lower than -324, so three digits hold the magnitude.
    char power[8];
    const auto magnitude = -exponent;
    power[0] = static_cast<char>('0' + magnitude / 100);
    power[1] = static_cast<char>('0' + magnitude / 10 % 10);
    power[2] = static_cast<char>('0' + magnitude % 10);
    out += digits.substr(0, 1) + "." + digits.substr(1) + "e-" + std::string(power, 3);
  }
  return out;
}

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
// Folds only ASCII capitals.
int lower(char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

}  // namespace

bool nameBefore(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    if (i == a.size() || j == b.size()) {
      if (i == a.size() && j == b.size()) return false;
      if (i == a.size()) return !digit(b[j]);  // b goes on: a first unless with a digit
      return digit(a[i]);                      // a goes on: first only with a digit
    }
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && digit(a[ie])) ++ie;
      while (je < b.size() && digit(b[je])) ++je;
      // Whole numbers: without leading zeros, the longer is the larger.
      std::size_t is = i, js = j;
      while (is + 1 < ie && a[is] == '0') ++is;
      while (js + 1 < je && b[js] == '0') ++js;
      // Leading zeros are stripped down to one digit, so "007" and "7" are equal in value and the
      // shorter, "7", comes first.
      const auto ra = a.substr(is, ie - is), rb = b.substr(js, je - js);
      if (ra.size() != rb.size()) return ra.size() < rb.size();
      if (ra != rb) return ra < rb;
      if (ie - i != je - j) return ie - i < je - j;
      i = ie;
      j = je;
      continue;
    }
    if (lower(a[i]) != lower(b[j])) return lower(a[i]) < lower(b[j]);
    ++i;
    ++j;
  }
}

}  // namespace script_text
