// Value texts and the order of names in a plain-text value script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "script_text.h"

using script_text::nameBefore;
using script_text::valueText;

TEST(ValueText, TheExamplesAndTheRoundingInTwoSteps) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0."},
      {4.0, "4."},
      {350.0, "350."},
      {5700.0, "5700."},
      {1900.0, "1900."},
      {1592.0, "1592."},
      {0.37208, "0.37208"},
      {0.9028, "0.9028000000000001"},  // 17 digits ...0005: half up
      {0.7757, "0.7757"},              // 17 digits ...99999: up to 0.7757
      {0.8039, "0.8039"},
      {-0.9501, "-0.9500999999999999"},  // 17 digits ...994: down
      {-0.6649, "-0.6649000000000001"},
      {-0.8697, "-0.8697"},
      {0.097699, "9.769899999999999e-002"},
      {0.003, "3.e-003"},
      {0.003972, "3.972e-003"},
      {2.736911063134408e-48, "2.736911063134408e-048"},
      {-1.155557966632342e-33, "-1.155557966632342e-033"},
      {104.0 + 459.67, "563.6700000000001"},  // the sum, not the literal 563.67
      {563.67, "563.67"},
      {0.1, "0.1"},  // the smallest positional magnitude
      {0.09999999999999999, "9.999999999999999e-002"},
      {0.5e-99, "5.e-100"},
      {1e-300, "1.e-300"},
      {123456.789, "123456.789"},
      {0.000123, "1.23e-004"},
      {std::numeric_limits<double>::denorm_min(), "4.940656458412465e-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(valueText(c.value), c.text) << c.text;
}

TEST(ValueText, TheCornersLeftOpen) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      // Zero with a sign is zero.
      {-0.0, "0."},
      // A carry through the first digit raises the exponent; the form follows
      // the raised exponent.
      {9.9999999999999995e-07, "1.e-006"},
      {-9.9999999999999998e-17, "-1.e-016"},
      {9.9999999999999998e+23, "1000000000000000000000000."},
      // Large magnitudes stay positional, filled up with zeros.
      {1e16, "10000000000000000."},
      {-1.2345678901234567e17, "-123456789012345700."},
      {1e22, "10000000000000000000000."},
  };
  for (const auto& c : cases) EXPECT_EQ(valueText(c.value), c.text) << c.text;
  // The largest double below 0.1 keeps its 16 nines and its exponent form:
  // no value carries from below 0.1 to 0.1.
  EXPECT_EQ(valueText(std::nextafter(0.1, 0.0)), "9.999999999999999e-002");
  EXPECT_THROW(valueText(std::nan("")), std::domain_error);
  EXPECT_THROW(valueText(-std::numeric_limits<double>::infinity()), std::domain_error);
}

TEST(ValueText, EveryTextReadsBackWithinItsSixteenDigits) {
  // Values across the range: the text has at most 16 significant digits and
  // is within the two roundings of the value (half a unit of the 17th digit,
  // then half a unit of the 16th: 0.55 units of the 16th at most).
  for (double value = 1e-300; value < 1e300; value *= 7.3) {
    for (double v : {value, -value}) {
      const std::string text = valueText(v);
      const double back = std::stod(text);
      EXPECT_LE(std::fabs(back - v), std::fabs(v) * 5.6e-16) << text;
      std::size_t digits = 0;
      for (char c : text.substr(0, text.find('e'))) digits += c >= '0' && c <= '9';
      const bool leadingZero = std::fabs(v) < 1.0 && std::fabs(v) >= 0.1;
      EXPECT_LE(digits - (leadingZero ? 1 : 0), std::fabs(v) >= 1e16 ? std::string::npos : 16u) << text;
      EXPECT_EQ(text.find('+'), std::string::npos) << text;
      EXPECT_EQ(text.find('e') == std::string::npos, std::fabs(v) >= 0.1) << text;
    }
  }
}

TEST(NameOrder, ThePairsInOrder) {
  // Each pair: the first comes before the second.
  const std::pair<const char*, const char*> pairs[] = {
      {"Base_visc100", "BaseConv"},  // a digit and the underscore before a letter
      {"n_x4", "naphtha_cut_pt"},
      {"s_x4", "sg_x1"},
      {"Base_visc38", "Base_visc50"},  // digit runs as whole numbers
      {"Base_visc60", "Base_visc100"},
      {"h_VBI38_cum", "h_VBI100_cum"},
      {"h_VBI60_cum", "h_VBI100_cum"},
      {"mw_twu_mw0", "mw_twu_mw01"},  // 0 before 1
      {"mw_twu_mw01", "mw_twu_mw02"},
      {"mw_twu_mw02", "mw_twu_mw"},  // the longer first where it goes on with a digit
      {"mw_twu_mw0", "mw_twu_mw"},
      {"mw_twu_tbr2", "mw_twu_tbr"},
      {"Base_SG", "Base_SG_INV"},  // otherwise the shorter first
      {"Base_SG_INV", "Base_SG_INV_cum"},
      {"C5_Frac", "C5_Fraction_Of_Naphtha"},
      {"mw_twu_fun", "mw_twu_funm"},
      {"C5_Fraction_Of_Naphtha", "ComponentList"},
      {"ComponentList", "DelumpBN"},
      {"sg_x4", "UserNotes"},
      {"UserNotes", "VBConv"},
      {"Base_BN", "Base_BN_cum"},
      {"a", "B"},  // case ignored
  };
  for (const auto& [first, second] : pairs) {
    EXPECT_TRUE(nameBefore(first, second)) << first << " before " << second;
    EXPECT_FALSE(nameBefore(second, first)) << second << " not before " << first;
  }
  for (const char* name : {"X1", "mw_twu_mw", "h_VBI38_cum", ""}) EXPECT_FALSE(nameBefore(name, name)) << name;
  EXPECT_FALSE(nameBefore("base_bn", "BASE_BN"));
  EXPECT_FALSE(nameBefore("BASE_BN", "base_bn"));
}

TEST(NameOrder, SortsAListAsTheRulesSay) {
  std::vector<std::string> names = {"mw_twu_mw",   "X4",          "mw_twu_mw02", "Base_visc100", "mw_twu_mw0",
                                    "BaseConv",    "Base_visc38", "mw_twu_mw01", "Base_SG_INV",  "Base_SG"};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return nameBefore(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"Base_SG", "Base_SG_INV", "Base_visc38", "Base_visc100", "BaseConv",
                                             "mw_twu_mw0", "mw_twu_mw01", "mw_twu_mw02", "mw_twu_mw", "X4"}));
}
