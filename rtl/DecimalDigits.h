#pragma once
// A double as a string of decimal digits, shared by the number formatters so that every formatted
// text is rounded the same way: first to 15 significant digits, which removes the noise of binary
// fractions (1.005 is 1.00499999999999989...), then in decimal, half away from zero.
#include <string>

namespace vz {

// value = (negative ? -1 : 1) * 0.Digits * 10^Exponent. Digits has no leading or trailing zeros;
// it is empty for zero (and Exponent is then 0).
struct DecimalDigits {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;

  bool IsZero() const { return Digits.empty(); }
};

// The finite `value` rounded to `precision` (1..17) significant digits.
DecimalDigits ToDecimalDigits(double value, int precision);

// Keeps the first `count` digits (count may be 0 or negative), rounding half away from zero on the
// digit that follows; a carry out of the first digit raises Exponent. Trailing zeros are dropped.
void RoundDigits(DecimalDigits& number, int count);

}  // namespace vz
