// The texts of a plain-text value script: how a value and a name are written,
// and the order in which the names stand.
#pragma once

#include <string>
#include <string_view>

namespace script_text {

// The value text of a number, as the value lines of an "init" script carry it:
//
//   1. zero is "0.";
//   2. otherwise the magnitude's 17 significant digits, correctly rounded, with
//      its decimal exponent e (d1.d2...d17 times ten to the e);
//   3. reduced to 16 digits by rounding half up on the 17th; a carry through
//      the first digit raises e by one;
//   4. trailing zero digits dropped;
//   5. e of -1 or more: positional, "<first e + 1 digits, zero-filled>.<rest>",
//      with "0" before the point when e is -1 ("4.", "5700.", "0.37208");
//   6. e of -2 or less: "<first digit>.<rest>e-<|e| in three digits>"
//      ("3.e-003", "9.769899999999999e-002");
//   7. a negative value gets a leading "-".
//
// The two steps differ from one rounding to 16 digits where the 17th digit is
// a 4 that the digits after it would raise to 5: 0.9028 is written
// "0.9028000000000001", 0.7757 is written "0.7757".
//
// Corners the rule leaves open, decided here:
//   - -0.0 is zero: "0." (no sign; a script has no use for the sign of zero).
//   - The form follows the exponent after the carry of step 3: a value whose
//     16 digits round up to the next power of ten is written as that power
//     (9.9999999999999995e-07 is "1.e-006"). A carry from below 0.1 would
//     so give "0.1", positional; no double reaches it (the largest double
//     below 0.1 has the 17 digits 9.9999999999999992e-02).
//   - Magnitudes of 1e16 and more stay positional, their integer part filled
//     up with zeros ("10000000000000000." for 1e16): no value of 0.1 or more
//     is ever written with an exponent, so a reader needs one form only.
//   - A value that is not finite has no value text: std::domain_error.
std::string valueText(double value);

// The order of names in a script, a strict weak order:
//   - names compare from their first character, case ignored: characters by
//     the codes of their lower-case forms (a digit before the underscore, the
//     underscore before every letter);
//   - where both names have a run of digits at the same place, the runs
//     compare as whole numbers ("visc38" before "visc100"); runs of equal
//     value compare by length, the shorter first;
//   - where one name ends and the other goes on, the longer comes first if it
//     goes on with a digit ("mw02" before "mw"), else the shorter comes first
//     ("sg" before "sg_inv").
bool nameBefore(std::string_view a, std::string_view b);

}  // namespace script_text
