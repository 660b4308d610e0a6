#pragma once
// Whole and decimal numbers to and from text under explicit format settings. Texts are
// Windows-1252 bytes; nothing depends on the process locale.
#include <cstdint>
#include <string>

#include "rtl/FormatSettings.h"

namespace vz {

// Decimal text of `value`, with '-' for negatives.
std::string IntToStr(int64_t value);

// Reads a whole number: leading blanks, an optional '+' or '-', then decimal digits, or hexadecimal
// digits after '$', 'x', 'X', "0x" or "0X". Nothing may follow. A decimal value must lie in the
// int32 range; a hexadecimal one may use all 32 bits ("$FFFFFFFF" is -1). Returns false, leaving
// `result` alone, for anything else.
bool TryStrToInt(const std::string& text, int32_t& result);
// As TryStrToInt; raises EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const std::string& text);
// The 64-bit forms of the two above.
bool TryStrToInt64(const std::string& text, int64_t& result);
int64_t StrToInt64(const std::string& text);

// Reads a decimal number: blanks around it, an optional sign, digits with at most one
// fs.DecimalSeparator (the only decimal point accepted), then an optional exponent 'E' or 'e' with
// an optional sign. Thousand separators are not accepted. Returns false, leaving `result` alone,
// when the text is no number or the number is beyond the range of double.
bool TryStrToFloat(const std::string& text, double& result,
                   const TFormatSettings& fs = TFormatSettings::Italian());
// As TryStrToFloat; raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const std::string& text, const TFormatSettings& fs = TFormatSettings::Italian());

// The general number format with 15 significant digits: plain notation with fs.DecimalSeparator
// and no trailing zeros ("1234,5") while the value has at most 15 integer digits and is not below
// 0.0001 in size; otherwise scientific ("1E20", "-1,5E-7"). NaN and infinities give "NAN", "INF",
// "-INF".
std::string FloatToStr(double value, const TFormatSettings& fs = TFormatSettings::Italian());

// A currency amount given in ten-thousandths, in the general format: up to four decimals, no
// trailing zeros ("12,5", "-3").
std::string CurrToStr(int64_t tenThousandths,
                      const TFormatSettings& fs = TFormatSettings::Italian());

// Formats `value` by a pattern of up to three sections separated by ';' (positive; negative; zero).
// A negative value with a negative section is written by that section without a sign; a value that
// rounds to zero under the first section uses the zero section when there is one. In a section:
//   0       a digit, written even when it is a leading or trailing zero
//   #       a digit, left out when it is a leading or trailing zero
//   .       the place of fs.DecimalSeparator (the first one counts)
//   ,       anywhere before the decimal point: group the integer digits by thousands with
//           fs.ThousandSeparator
//   E+ E-   scientific notation (E+ writes the exponent's sign always, E- only when negative),
//           followed by '0's giving the exponent's least number of digits
//   '..' "..", and any other character: copied as they stand
// Digits are rounded half away from zero on the value's 15 significant digits, so 1.005 with "0.00"
// gives "1,01". An empty pattern, and a value of 1E18 or more in size, use FloatToStr.
std::string FormatFloat(const std::string& format, double value,
                        const TFormatSettings& fs = TFormatSettings::Italian());

}  // namespace vz
