#include "rtl/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "rtl/DecimalDigits.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a whole number into `magnitude` and `negative`. Decimal values may not exceed
// `decimalLimit`; hexadecimal ones may use `hexBits` bits. Nothing may follow the digits.
bool ParseInteger(const std::string& text, uint64_t decimalLimit, int hexBits, uint64_t& magnitude,
                  bool& negative, bool& hex) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  const uint64_t limit =
      hex ? (hexBits == 64 ? UINT64_MAX : (uint64_t{1} << hexBits) - 1) : decimalLimit;
  const unsigned base = hex ? 16 : 10;
  if (i == text.size()) return false;
  magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit =
        hex ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    if (magnitude > (limit - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  return true;
}

// The offending text as the conversion messages quote it (messages are UTF-8).
std::string Quoted(const std::string& text) {
  return "'" + AnsiToUtf8(text) + "'";
}

}  // namespace

std::string IntToStr(int64_t value) {
  return std::to_string(value);
}

bool TryStrToInt64(const std::string& text, int64_t& result) {
  uint64_t magnitude;
  bool negative, hex;
  const uint64_t limit = uint64_t{1} << 63;  // the positive limit is checked below
  if (!ParseInteger(text, limit, 64, magnitude, negative, hex)) return false;
  if (!hex && !negative && magnitude == limit) return false;
  const uint64_t bits = negative ? uint64_t{0} - magnitude : magnitude;
  result = static_cast<int64_t>(bits);
  return true;
}

bool TryStrToInt(const std::string& text, int32_t& result) {
  uint64_t magnitude;
  bool negative, hex;
  const uint64_t limit = uint64_t{1} << 31;
  if (!ParseInteger(text, limit, 32, magnitude, negative, hex)) return false;
  if (!hex && !negative && magnitude == limit) return false;
  const uint32_t bits =
      negative ? uint32_t{0} - static_cast<uint32_t>(magnitude) : static_cast<uint32_t>(magnitude);
  result = static_cast<int32_t>(bits);
  return true;
}

int32_t StrToInt(const std::string& text) {
  int32_t result;
  if (!TryStrToInt(text, result))
    throw EConvertError(Quoted(text) + " is not a valid integer value");
  return result;
}

int64_t StrToInt64(const std::string& text) {
  int64_t result;
  if (!TryStrToInt64(text, result))
    throw EConvertError(Quoted(text) + " is not a valid integer value");
  return result;
}

bool TryStrToFloat(const std::string& text, double& result, const TFormatSettings& fs) {
  // The number is copied into the C form ("-12.5e3") that std::from_chars reads without any locale.
  std::string plain;
  size_t i = 0;
  const auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') plain += text[i++];
    return i - start;
  };
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  size_t mantissaDigits = digits();
  if (i < text.size() && text[i] == fs.DecimalSeparator) {
    ++i;
    plain += '.';
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    if (digits() == 0) return false;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;
  double value;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return false;
  result = value;
  return true;
}

double StrToFloat(const std::string& text, const TFormatSettings& fs) {
  double result;
  if (!TryStrToFloat(text, result, fs))
    throw EConvertError(Quoted(text) + " is not a valid floating point value");
  return result;
}

DecimalDigits ToDecimalDigits(double value, int precision) {
  // Zero (of either sign) has no digits; numeric fields are often left at it.
  if (value == 0) return {};
  char buffer[64];
  // The shortest digits that read back as `value` are far cheaper to find than a rounding of its
  // exact binary value. When there are no more of them than asked for, at most 15, they are also
  // that rounding: a normal double keeps 15 digits, so no other number of that many digits lies
  // as near. Subnormal values keep fewer and always take the exact rounding.
  std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                               std::chars_format::scientific);
  const auto mantissa = static_cast<int>(std::find(buffer, written.ptr, 'e') - buffer);
  const int shortestDigits = mantissa > 1 ? mantissa - 1 : mantissa;  // less the point
  if (precision > 15 || shortestDigits > precision || !std::isnormal(value)) {
    // 64 bytes hold any double with 17 digits.
    written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                            std::chars_format::scientific, precision - 1);
  }
  char* const end = written.ptr;
  DecimalDigits number;
  number.Negative = std::signbit(value);
  // Read in place: every number formatted goes through here.
  const char* const e = std::find(buffer, end, 'e');
  for (const char* c = buffer; c != e; ++c) {
    if (*c != '.') number.Digits += *c;
  }
  // The exponent is written with its sign, which from_chars takes only when it is '-'.
  const char* exponent = e + 1;
  if (exponent != end && *exponent == '+') ++exponent;
  int power = 0;
  std::from_chars(exponent, end, power);
  number.Exponent = power + 1;
  RoundDigits(number, precision);
  return number;
}

void RoundDigits(DecimalDigits& number, int count) {
  std::string& digits = number.Digits;
  if (count < 0) {
    digits.clear();
  } else if (static_cast<size_t>(count) < digits.size()) {
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
      int i = count - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++number.Exponent;
      }
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) number.Exponent = 0;
}

std::string FloatToStr(double value, const TFormatSettings& fs) {
  if (value == 0) return "0";  // of either sign; numeric fields are mostly left at it
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // A whole number under 10^15 in size has 15 digits at most, which the rounding keeps exactly,
  // and no decimal part: its text is the integer's.
  if (std::fabs(value) < 1e15 && value == std::trunc(value))
    return IntToStr(static_cast<int64_t>(value));
  const DecimalDigits number = ToDecimalDigits(value, 15);
  std::string out = number.Negative ? "-" : "";
  const std::string& digits = number.Digits;
  const int exponent = number.Exponent;
  if (exponent > 15 || exponent < -3) {
    out += digits[0];
    if (digits.size() > 1) out += fs.DecimalSeparator + digits.substr(1);
    out += 'E' + std::to_string(exponent - 1);
  } else if (exponent <= 0) {
    out += '0';
    out += fs.DecimalSeparator;
    out.append(-exponent, '0');
    out += digits;
  } else {
    out += digits.substr(0, exponent);
    if (static_cast<int>(digits.size()) < exponent) out.append(exponent - digits.size(), '0');
    if (static_cast<int>(digits.size()) > exponent)
      out += fs.DecimalSeparator + digits.substr(exponent);
  }
  return out;
}

std::string CurrToStr(int64_t tenThousandths, const TFormatSettings& fs) {
  const bool negative = tenThousandths < 0;
  const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(tenThousandths)
                                      : static_cast<uint64_t>(tenThousandths);
  std::string out = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) out += fs.DecimalSeparator + fraction;
  return out;
}

}  // namespace vz
