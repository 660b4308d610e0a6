#pragma once
// The registered-letter number of a card: its check digit and the number that follows it.
// Numbers are texts of decimal digits (Windows-1252), eleven when typed; the card field
// admits twelve characters, of which only the first eleven carry the check digit.
#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

// Characters of a number that take part in the check digit.
inline constexpr int kCardNumberDigits = 11;
// Characters the card's number field admits; every number of up to this many digits is
// counted on exactly.
inline constexpr int kCardNumberLength = 12;

// True when `number` can take a check digit: its first eleven characters are decimal digits.
bool TakesCheckDigit(std::string_view number);

// The check digit (0 to 9) of `number`: S is the sum of the odd positions 1..11 plus eleven
// times the sum of the even positions 2..10, and the digit is the sum of S's decimal digits
// modulo 10. Characters after the eleventh are ignored. Raises EConvertError "'%s' is not a
// valid integer value", with the missing (empty) or offending one-character text, when one
// of the first eleven characters is missing or is not a decimal digit.
int CalcolaCodice(std::string_view number);

// The number after `number`, written with at least as many digits as `number` (leading
// zeros kept: "01234567890" gives "01234567891"). Raises EConvertError "'%s' is not a valid
// floating point value" when `number` is empty or holds anything but decimal digits, and
// Exception with an Italian message for the operator when the successor needs more digits
// than `number` has and than an eleven-digit number has (99999999999, 999999999999), or
// more than kCardNumberLength.
std::string NumeroSuccessivo(std::string_view number);

}  // namespace vz
