/*
 * Checks the two card-number functions: CalcolaCodice, which turns the first eleven characters of
 * a number into a check digit and raises EConvertError quoting the character that is no digit, or
 * '' when one is missing; and NumeroSuccessivo, which adds one while keeping the number's width
 * and refuses text that is no number or a number with no successor.
 */
#include <gtest/gtest.h>

#include "app/CardNumber.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

struct DigitCase {
  const char* number;
  int digit;
};

TEST(CardNumberTest, WeightedSumOfDigits) {
  // In each case the digit is the last digit of the sum of S's digits: 246 gives 12, so 2, and 549
  // gives 18, so 8.
  const DigitCase kCases[] = {
      {"12345678901", 2},   // S = 246
      {"12345678902", 3},   // S = 247
      {"61234567890", 4},   // S = 301
      {"99999999999", 8},   // S = 549, the largest sum
      {"10000000000", 1},   // S = 1: below 100, digits summed all the same
      {"00000000000", 0},   // S = 0
      {"01000000000", 2},   // S = 11
      {"00000000090", 8},   // S = 99: 9 + 9 = 18
      {"123456789012", 2},  // the twelfth character takes no part
      {"12345678901X", 2},
  };
  for (const DigitCase& c : kCases) EXPECT_EQ(CalcolaCodice(c.number), c.digit) << c.number;
}

struct FailCase {
  const char* number;
  const char* message;
};

TEST(CardNumberTest, MissingOrNonDigitCharacterIsAConversionError) {
  // A number one character short fails on the missing eleventh character, quoted as empty, just as
  // the empty text does.
  const FailCase kCases[] = {
      {"1234567890", "'' is not a valid integer value"},  // ten digits
      {"", "'' is not a valid integer value"},
      {"12345A78901", "'A' is not a valid integer value"},
      {"1234567890 ", "' ' is not a valid integer value"},
      {"-1234567890", "'-' is not a valid integer value"},
      {"1234567890\xE0", "'\xC3\xA0' is not a valid integer value"},  // à, quoted as UTF-8
  };
  for (const FailCase& c : kCases) {
    try {
      CalcolaCodice(c.number);
      ADD_FAILURE() << "no error for " << c.number;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

struct NextCase {
  const char* number;
  const char* next;
};

TEST(CardNumberTest, AddsOneKeepingTheWidth) {
  // Leading zeros keep the width, but a carry out of the top digit widens the result, as "9"
  // becomes "10".
  const NextCase kCases[] = {
      {"12345678901", "12345678902"},
      {"12345678909", "12345678910"},  // carry
      {"19999999999", "20000000000"},  // carry through every digit
      {"01234567890", "01234567891"},  // leading zero kept
      {"09999999999", "10000000000"},  // leading zero taken by the carry
      {"00000000000", "00000000001"},
      {"99999999998", "99999999999"},    // the last number
      {"012345678901", "012345678902"},  // a twelve-character number keeps its twelve
      {"123456789012", "123456789013"},  // twelve digits are counted on exactly
      {"099999999999", "100000000000"},  // a twelve-character number may fill its twelve
      {"999999999998", "999999999999"},
      {"7", "8"},
      {"9", "10"},
  };
  for (const NextCase& c : kCases) EXPECT_EQ(NumeroSuccessivo(c.number), c.next) << c.number;
}

TEST(CardNumberTest, NonNumericTextIsAConversionError) {
  // The whole text is quoted, and a leading space, a sign and a decimal comma are each refused.
  const FailCase kCases[] = {
      {"", "'' is not a valid floating point value"},
      {"ABC", "'ABC' is not a valid floating point value"},
      {"1234567890A", "'1234567890A' is not a valid floating point value"},
      {" 12345678901", "' 12345678901' is not a valid floating point value"},
      {"-5", "'-5' is not a valid floating point value"},
      {"1,5", "'1,5' is not a valid floating point value"},
  };
  for (const FailCase& c : kCases) {
    try {
      NumeroSuccessivo(c.number);
      ADD_FAILURE() << "no error for " << c.number;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(CardNumberTest, NothingFollowsTheLastNumber) {
  // Each fails with an Exception that is not an EConvertError and whose message holds the number
  // and the word "ultimo"; eleven nines fail here, though "9" gives "10" and "099999999999" gives
  // "100000000000".
  for (const char* number : {"99999999999", "999999999999", "0999999999999", "1234567890123",
                             "99999999999999999999999"}) {
    try {
      NumeroSuccessivo(number);
      ADD_FAILURE() << "no error for " << number;
    } catch (const EConvertError&) {
      ADD_FAILURE() << "a conversion error for " << number;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(number), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("ultimo"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vz
