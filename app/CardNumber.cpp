#include "app/CardNumber.h"

#include <algorithm>

#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digit at the 1-based `position`, read as a one-character text; a missing character is
// the empty text, so both faults get the message of a failed integer conversion.
int DigitAt(std::string_view number, size_t position) {
  const std::string_view text = position <= number.size() ? number.substr(position - 1, 1) : "";
  if (text.empty() || !IsDecimalDigit(text[0]))
    throw EConvertError("'" + AnsiToUtf8(text) + "' is not a valid integer value");
  return text[0] - '0';
}

}  // namespace

bool TakesCheckDigit(std::string_view number) {
  return number.size() >= kCardNumberDigits &&
         std::all_of(number.begin(), number.begin() + kCardNumberDigits, IsDecimalDigit);
}

int CalcolaCodice(std::string_view number) {
  int sum = 0;
  for (size_t position = 1; position <= kCardNumberDigits; ++position) {
    const int digit = DigitAt(number, position);
    sum += position % 2 == 0 ? 11 * digit : digit;
  }
  // Summing the digits of S works for every S; a rule that reads exactly three digits would
  // fail on the sums below 100 that numbers made mostly of zeros give.
  int digitSum = 0;
  for (; sum > 0; sum /= 10) digitSum += sum % 10;
  return digitSum % 10;
}

std::string NumeroSuccessivo(std::string_view number) {
  if (number.empty() || !std::all_of(number.begin(), number.end(), IsDecimalDigit))
    throw EConvertError("'" + AnsiToUtf8(number) + "' is not a valid floating point value");
  const size_t firstNonZero = std::min(number.find_first_not_of('0'), number.size());
  const std::string_view significant = number.substr(firstNonZero);
  const size_t room =
      std::clamp(number.size(), size_t{kCardNumberDigits}, size_t{kCardNumberLength});
  // Testing the length first keeps the value from overflowing on long texts.
  int64_t value = 0;
  if (significant.size() <= room)
    for (char c : significant) value = value * 10 + (c - '0');
  if (significant.size() > room || std::to_string(value + 1).size() > room)
    throw Exception("Il numero di raccomandata " + AnsiToUtf8(number) +
                    " \xC3\xA8 l'ultimo possibile: non ha un numero successivo.");
  std::string next = std::to_string(value + 1);
  if (next.size() < number.size()) next.insert(0, number.size() - next.size(), '0');
  return next;
}

}  // namespace vz
