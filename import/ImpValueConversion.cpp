/*
 * Turns the text an import source gives for a field into the value written to it. ConversionFor
 * sorts field types into kinds. ConvertImpValue sends every Boolean field to ToBoolean and returns
 * non-text values and unconverted types as given. Decimal texts go to ToDecimal, and date or time
 * texts go to ToDateTime with a mask from ImpDateTimeMask or ImpTimeMask. DecodeEncodedImpValue
 * stands apart and turns base64 texts back into bytes.
 */
#include "import/ImpValueConversion.h"

#include "db/Field.h"
#include "import/Base64.h"
#include "import/ImpColumns.h"
#include "import/ImpTextRoutines.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {
namespace {

enum class Conversion { None, Whole, Decimal, Boolean, DateTime, Time };

Conversion ConversionFor(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      return Conversion::Whole;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return Conversion::Decimal;
    case ftBoolean:
      return Conversion::Boolean;
    case ftDate:
    case ftDateTime:
      return Conversion::DateTime;
    case ftTime:
      return Conversion::Time;
    default:
      return Conversion::None;
  }
}

std::string Separated(char separator) {
  // A null separator gives an empty string, so no mask contains a '\0'.
  return separator ? std::string(1, separator) : "";
}

void EraseAll(std::string& text, char c) {
  if (c) std::erase(text, c);
}

void EraseFirst(std::string& text, const std::string& part) {
  if (part.empty()) return;
  const size_t at = text.find(part);
  if (at != std::string::npos) text.erase(at, part.size());
}

Variant ToBoolean(const Variant& value, const TImpDataFormats& formats) {
  const std::string text = value.ToAnsi();
  if (text == formats.BooleanTrue || text == "1" || text == "T" || text == "Y")
    return Variant(true);
  if (text == formats.BooleanFalse || text == "0" || text == "F" || text == "N")
    return Variant(false);
  return value;
}

// Reads the number with the data formats' separators, whatever the program's own settings.
Variant ToDecimal(std::string text, const TField& field, const TImpDataFormats& formats) {
  // Every thousand separator goes but only the first currency string: with '.' and ',' as
  // separators, "1.234,5" becomes "1234,5" and reads as 1234.5.
  EraseAll(text, formats.ThousandSeparator);
  EraseFirst(text, formats.CurrencyString);
  // Catches a header cell that equals the field name only once separators and currency are
  // removed.
  if (SameText(text, field.FieldName())) return Variant(int32_t{0});
  // A leading separator gets a 0, so ",5" reads as "0,5".
  if (!text.empty() && text.front() == formats.DecimalSeparator) text.insert(0, "0");
  TFormatSettings numbers;
  numbers.DecimalSeparator = formats.DecimalSeparator;
  double number = 0;
  if (!TryStrToFloat(text, number, numbers))
    throw EConvertError("'" + AnsiToUtf8(text) + "' is not a valid floating point value");
  return Variant(number);
}

// A date or time the mask cannot place is a failure, not the zero date-time; a time of
// midnight is written with zeros only.
Variant ToDateTime(const std::string& text, const std::string& mask,
                   const TImpDataFormats& formats) {
  // Month names and the two-digit-year window come from TFormatSettings::Italian(), not the
  // program's settings.
  const TDateTime value = DateTimeFromText(text, mask, formats.DateSeparator, formats.TimeSeparator,
                                           TFormatSettings::Italian());
  // DateTimeFromText gives 0 both for midnight and for text it cannot place; a text whose only
  // digits are zeros, such as 00:00:00, counts as midnight.
  const bool zeros =
      text.find_first_of("123456789") == std::string::npos && text.find('0') != std::string::npos;
  if (value == 0 && !zeros)
    throw EConvertError("'" + AnsiToUtf8(text) + "' is not a valid date and time");
  return Variant::FromDate(value);
}

// Opens an encoded text of a source that wraps its values; one closing character ends it.
constexpr std::string_view kCdataOpen = "[CDATA[";

}  // namespace

Variant DecodeEncodedImpValue(const Variant& value, const TField& field) {
  const std::string text = value.ToAnsi();
  if (text.starts_with(kCdataOpen)) {
    const std::string_view inner = std::string_view(text).substr(kCdataOpen.size());
    // A 12-character text passes its middle 4 characters to the decoder; an empty rest stays
    // empty.
    return Variant::FromAnsi(DecodeBase64(inner.substr(0, inner.empty() ? 0 : inner.size() - 1)));
  }
  if (field.IsBlob()) return Variant::FromAnsi(DecodeBase64(text));
  return value;
}

std::string ImpTimeMask(const TImpDataFormats& formats) {
  const std::string separator = Separated(formats.TimeSeparator);
  return "HH" + separator + "NN" + separator + "SS";
}

std::string ImpDateTimeMask(const TImpDataFormats& formats) {
  if (!formats.CustomDateTimeFormat.empty()) return AnsiUpperCase(formats.CustomDateTimeFormat);
  // The parts of each TImpDateOrder, in declaration order.
  static const char kOrders[][4] = {"MDY", "DMY", "YMD", "YDM", "DYM", "MYD"};
  std::string mask;
  // DateOrder indexes the table directly: YMD with '-' and two-digit years gives YY-MM-DD followed
  // by the time mask.
  for (const char part : std::string_view(kOrders[formats.DateOrder])) {
    if (!mask.empty()) mask += Separated(formats.DateSeparator);
    mask += part == 'Y' ? (formats.FourDigitYear ? "YYYY" : "YY") : std::string(2, part);
  }
  return mask + " " + ImpTimeMask(formats);
}

Variant ConvertImpValue(const Variant& value, const TField& field, const TImpDataFormats& formats) {
  const Conversion conversion = ConversionFor(field.DataType());
  // Boolean comes before the text check, so any value is matched through its ANSI text, with case;
  // an unmatched one is kept.
  if (conversion == Conversion::Boolean) return ToBoolean(value, formats);
  if (conversion == Conversion::None || !value.IsText()) return value;
  const std::string text = value.ToAnsi();
  const std::string trimmed = Trim(text);
  // The untrimmed text is compared with the field name; decimals get it untrimmed as well, dates
  // and times trimmed.
  if (trimmed.empty() || SameText(text, field.FieldName())) return Variant(int32_t{0});
  switch (conversion) {
    case Conversion::Decimal:
      return ToDecimal(text, field, formats);
    case Conversion::DateTime:
      return ToDateTime(trimmed, ImpDateTimeMask(formats), formats);
    case Conversion::Time:
      return ToDateTime(trimmed, ImpTimeMask(formats), formats);
    // Whole-number texts pass unchanged, for the field to read.
    default:
      return value;
  }
}

}  // namespace vz
