/*
 * Checks text-to-number parsing and number-to-text formatting: StrToInt and StrToInt64 in decimal
 * and hexadecimal, StrToFloat with the settings' decimal separator, FloatToStr's 15-digit general
 * form, FormatFloat patterns, CurrToStr and IntToStr. Default settings use ',' for decimals and
 * '.' for thousands, so expected strings read that way unless other settings are passed. Try
 * functions return false and leave the result untouched on bad text; the throwing forms raise
 * EConvertError whose message quotes the text converted to UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/Exception.h"
#include "rtl/Numbers.h"

namespace vz {
namespace {

struct IntCase {
  const char* text;
  bool valid;
  int64_t value;
};

TEST(NumbersTest, StrToIntDecimalHexAndRange) {
  // Hex takes $, x, X or 0x as prefix and may fill all 32 bits, wrapping to negative, while
  // decimal must fit the signed range; a sign goes before the prefix, and only leading blanks are
  // skipped.
  const IntCase kCases[] = {
      {"42", true, 42},
      {" 42", true, 42},
      {"+7", true, 7},
      {"-0", true, 0},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483648LL},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$1F", true, 31},
      {"x1f", true, 31},
      {"X1F", true, 31},
      {"0x7FFFFFFF", true, 2147483647},
      {"0XFFFFFFFF", true, -1},  // hexadecimal may use all 32 bits
      {"$80000000", true, -2147483648LL},
      {"-$10", true, -16},
      {"$100000000", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"$G", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"-", false, 0},
      {"12abc", false, 0},
      {"42 ", false, 0},  // only leading blanks are skipped
      {"4 2", false, 0},
      {"1.5", false, 0},
      {"1e3", false, 0},
      {"+-1", false, 0},
  };
  for (const IntCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // Seeded with 99 so a failed parse is shown to leave result unchanged.
    int32_t result = 99;
    ASSERT_EQ(TryStrToInt(c.text, result), c.valid);
    EXPECT_EQ(result, c.valid ? c.value : 99);
    if (c.valid) {
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
  }
}

TEST(NumbersTest, StrToInt64Range) {
  // The same rules at 64 bits: hex fills all 64, and 2147483648 no longer overflows.
  const IntCase kCases[] = {
      {"9223372036854775807", true, INT64_MAX}, {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},        {"$FFFFFFFFFFFFFFFF", true, -1},
      {"$10000000000000000", false, 0},         {"2147483648", true, 2147483648LL},
  };
  for (const IntCase& c : kCases) {
    int64_t result = 99;
    EXPECT_EQ(TryStrToInt64(c.text, result), c.valid) << c.text;
    EXPECT_EQ(result, c.valid ? c.value : 99) << c.text;
  }
}

TEST(NumbersTest, ConversionMessagesQuoteTheText) {
  try {
    StrToInt("1\x80");  // the euro sign in Windows-1252
    FAIL();
  } catch (const EConvertError& e) {
    // The Windows-1252 byte appears in the message as its three-byte UTF-8 form.
    EXPECT_STREQ(e.what(), "'1\xE2\x82\xAC' is not a valid integer value");
  }
  try {
    // Default settings use ',' as decimal separator, so '.' makes this text invalid.
    StrToFloat("1.5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1.5' is not a valid floating point value");
  }
}

TEST(NumbersTest, StrToFloatUsesTheSettingsSeparator) {
  TFormatSettings point;
  point.DecimalSeparator = '.';
  struct Case {
    const char* text;
    // A reference: it and point outlive the array, so the cases can refer to them directly.
    const TFormatSettings& fs;
    bool valid;
    double value;
  };
  const TFormatSettings& it = TFormatSettings::Italian();
  // Exponents take either case and a sign, a separator may start or end the mantissa, while
  // grouping separators, inner blanks, infinity names and exponents too large for a double are
  // refused.
  const Case kCases[] = {
      {"1234,5", it, true, 1234.5}, {" -0,25 ", it, true, -0.25}, {",5", it, true, 0.5},
      {"5,", it, true, 5},          {"+1,5E3", it, true, 1500},   {"1e-2", it, true, 0.01},
      {"1.5", point, true, 1.5},    {"1.5", it, false, 0},        {"1,5", point, false, 0},
      {"1.234,5", it, false, 0},    {",", it, false, 0},          {"", it, false, 0},
      {"1E", it, false, 0},         {"1,5x", it, false, 0},       {"1e999", it, false, 0},
      {"- 1", it, false, 0},        {"INF", it, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    double result = 99;
    ASSERT_EQ(TryStrToFloat(c.text, result, c.fs), c.valid);
    EXPECT_DOUBLE_EQ(result, c.valid ? c.value : 99);
  }
}

TEST(NumbersTest, FloatToStrGeneralFifteenDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  // Fifteen significant digits are kept; a value that reaches 1E15 or falls below 1E-4 switches to
  // scientific form, as 1e15 and 0.00001 show, while 999999999999999 and 0.0001 stay fixed.
  const Case kCases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1234.5, "1234,5"},
      {-2, "-2"},
      {0.1 + 0.2, "0,3"},  // 15 digits hide the binary noise
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      {-999999999999999, "-999999999999999"},
      {999999999999999.5, "1E15"},  // not whole: rounds up to 16 digits
      {-1e15, "-1E15"},
      {9007199254740992, "9,00719925474099E15"},
      {100, "100"},
      {-7, "-7"},
      {1234567890123456, "1,23456789012346E15"},
      {1e15, "1E15"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1,5E-7"},
      {1e20, "1E20"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FloatToStr(c.value), c.expected) << c.expected;
}

struct FormatCase {
  const char* format;
  double value;
  const char* expected;
};

TEST(NumbersTest, FormatFloatUpToSixDecimals) {
  // Up to six decimals with trailing zeros dropped and rounding at the sixth, so 0.0000005 becomes
  // 0,000001 and 0.0000004 becomes 0 with no sign.
  const FormatCase kCases[] = {
      {"0.######", 0, "0"},
      {"0.######", 12, "12"},
      {"0.######", -12.5, "-12,5"},
      {"0.######", 0.5, "0,5"},
      {"0.######", 1234567.125, "1234567,125"},  // no thousands separator
      {"0.######", 1.0 / 3, "0,333333"},
      {"0.######", 2.0 / 3, "0,666667"},
      {"0.######", 0.0000004, "0"},
      {"0.######", -0.0000004, "0"},  // no "-0"
      {"0.######", 0.0000005, "0,000001"},
      {"0.######", 9.9999999, "10"},
      {"0.######", 0.1 + 0.2, "0,3"},
      {"0.######", 123456789012.5, "123456789012,5"},
  };
  for (const FormatCase& c : kCases)
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.expected;
}

TEST(NumbersTest, FormatFloatPatterns) {
  // A ';' splits positive, negative and zero sections, and the zero section applies once rounding
  // gives zero; quoted text is literal; E+ always prints the exponent's sign and E- only a minus;
  // an empty format and a value as large as 1e20 fall back to general form.
  const FormatCase kCases[] = {
      {"0.00", 1.005, "1,01"},  // rounded on decimal digits, half away from zero
      {"0.00", -1.005, "-1,01"},
      {"0.00", 2.675, "2,68"},
      {"0.00", 0, "0,00"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.00", -1234.5, "-1.234,50"},
      {"#,##0.00", 0.5, "0,50"},
      {"#,##0.00", 999.999, "1.000,00"},
      {"#,##0", 123, "123"},
      {"#,##0", 123456789, "123.456.789"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.4, "0"},
      {"#", 0, ""},
      {"#", 42, "42"},
      {"#.##", 0.5, ",5"},
      {"000", 7, "007"},
      {"000-000", 12345, "012-345"},
      {"0.0##", 1.5, "1,5"},
      {"0.0##", 1.2346, "1,235"},
      {"\x80 #,##0.00", 1234.5, "\x80 1.234,50"},
      {"0.00 'kg'", 3, "3,00 kg"},
      {"0.00\"%\"", 3, "3,00%"},
      {"0.00;(0.00)", -3, "(3,00)"},
      {"0.00;(0.00)", 3, "3,00"},
      {"0.00;;'zero'", 0, "zero"},
      {"0.00;;'zero'", 0.001, "zero"},  // rounds to zero
      {"0.00;;'zero'", -3, "-3,00"},    // an empty negative section falls back to the first
      {"0.00;'neg';'zero';extra", 0, "zero"},
      {"0.00E+00", 12345, "1,23E+04"},
      {"0.00E+00", 0.00012345, "1,23E-04"},
      {"0.00E-00", 12345, "1,23E04"},
      {"0.###E+0", 0, "0E+0"},
      {"", 1.5, "1,5"},
      {"0.00", 1e20, "1E20"},
  };
  for (const FormatCase& c : kCases) {
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;
  }
}

TEST(NumbersTest, FormatFloatFollowsTheSettings) {
  TFormatSettings fs;
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = ',';
  // Both the grouping and the decimal separator come from the passed settings.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, fs), "1,234.50");
  EXPECT_EQ(FloatToStr(0.25, fs), "0.25");
  // CurrToStr takes a value scaled by 10000, so 125000 is 12.5.
  EXPECT_EQ(CurrToStr(125000, fs), "12.5");
}

TEST(NumbersTest, CurrToStrAndIntToStr) {
  EXPECT_EQ(CurrToStr(125000), "12,5");
  EXPECT_EQ(CurrToStr(-30000), "-3");
  // 1 is the smallest step, one ten-thousandth.
  EXPECT_EQ(CurrToStr(1), "0,0001");
  // The most negative scaled value prints in full with four decimals.
  EXPECT_EQ(CurrToStr(INT64_MIN), "-922337203685477,5808");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace vz
