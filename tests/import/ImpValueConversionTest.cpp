/*
 * Checks two import helpers: ImpDateTimeMask, which builds an uppercase date-time mask from a
 * TImpDataFormats, and ConvertImpValue, which turns a source text into a Variant typed for a
 * target TField. Each case builds a fresh TImpDataFormats and sets only the members it varies. It
 * then compares the Describe text of the result, or expects EConvertError where the table's
 * expected text is null. The tables fix the separator, date-order, custom-mask and boolean-word
 * rules that the importer relies on when it writes cells.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ExpFixture.h"
#include "db/FieldFactory.h"
#include "import/ImpValueConversion.h"

namespace vz::test {
namespace {

TEST(ImpValueConversionTest, MasksFollowTheDateOrderAndSeparators) {
  struct Case {
    TImpDateOrder order;
    char dateSeparator, timeSeparator;
    bool fourDigits;
    const char* custom;
    const char* expected;
  };
  // Day, month and year follow DateOrder, joined by DateSeparator, and the time parts are joined
  // by TimeSeparator. A '\0' separator adds no character, so doYDM gives "YYYYDDMM HHNNSS".
  // FourDigitYear false shortens the year to "YY". A non-empty CustomDateTimeFormat replaces the
  // whole mask, uppercased and without a time part, so the last case ignores both order and
  // separators.
  const Case kCases[] = {
      {doDMY, '/', ':', true, "", "DD/MM/YYYY HH:NN:SS"},
      {doMDY, '-', '.', false, "", "MM-DD-YY HH.NN.SS"},
      {doYDM, '\0', '\0', true, "", "YYYYDDMM HHNNSS"},
      {doMYD, '/', ':', true, "", "MM/YYYY/DD HH:NN:SS"},
      {doDMY, '/', ':', true, "dd.mm.yyyy", "DD.MM.YYYY"},
  };
  for (const Case& c : kCases) {
    TImpDataFormats formats;
    formats.DateOrder = c.order;
    formats.DateSeparator = c.dateSeparator;
    formats.TimeSeparator = c.timeSeparator;
    formats.FourDigitYear = c.fourDigits;
    formats.CustomDateTimeFormat = c.custom;
    EXPECT_EQ(ImpDateTimeMask(formats), c.expected);
  }
}

TEST(ImpValueConversionTest, TextsBecomeValuesOfTheFieldsType) {
  struct Case {
    TFieldType type;
    const char* text;
    const char* expected;  // nullptr: the conversion fails
    // The defaults describe a month-first source with comma decimals and dot thousands. Cases
    // override them positionally, so a case that needs a custom mask must also restate order and
    // separators.
    TImpDateOrder order = doMDY;
    char decimal = ',';
    char thousand = '.';
    const char* custom = "";
  };
  // With '.' as the thousand separator, "3.5" reads as 35, and a trailing currency byte is dropped
  // with or without a space. ftInteger texts come back as Text, unconverted. Boolean words match
  // only in their exact case, so "y" and "true" stay text. "31/12/2020" fails under doMDY because
  // 31 is not a month. Time-only values carry the date 1899-12-30.
  const Case kCases[] = {
      {ftFloat, "1.234,50\x80", "Double:1234.5"},
      {ftFloat, "1.234,50 \x80", "Double:1234.5"},
      {ftFloat, ",5", "Double:0.5"},
      {ftFloat, "1,234.5", "Double:1234.5", doMDY, '.', ','},
      {ftCurrency, "\x80 12,30", "Double:12.3"},
      {ftFloat, "Campo", "Int:0"},
      {ftFloat, "  ", "Int:0"},
      {ftFloat, "12abc", nullptr},
      {ftFloat, "3.5", "Double:35"},
      {ftInteger, "12", "Text:12"},
      {ftInteger, "campo", "Int:0"},
      {ftBoolean, "Y", "Bool:True"},
      {ftBoolean, "y", "Text:y"},
      {ftBoolean, "True", "Bool:True"},
      {ftBoolean, "true", "Text:true"},
      {ftBoolean, "0", "Bool:False"},
      {ftBoolean, "N", "Bool:False"},
      {ftDate, "12/31/2020", "Date:2020-12-31 00:00:00"},
      {ftDate, "31/12/2020", "Date:2020-12-31 00:00:00", doDMY},
      {ftDate, "2020/12/31", "Date:2020-12-31 00:00:00", doYMD},
      {ftDate, "31/12/2020", nullptr},
      {ftDate, "domani", nullptr},
      {ftDate, "31.12.2020", "Date:2020-12-31 00:00:00", doMDY, ',', '.', "dd.mm.yyyy"},
      {ftDateTime, "31/12/2020 10:30:00", "Date:2020-12-31 10:30:00", doDMY},
      {ftTime, "10:30:15", "Date:1899-12-30 10:30:15"},
      {ftTime, "00:00:00", "Date:1899-12-30 00:00:00"},
      {ftTime, "ieri", nullptr},
      {ftString, " x ", "Text: x "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << FieldTypeName(c.type) << " " << c.text);
    std::unique_ptr<TField> field(CreateFieldOfType(c.type, nullptr));
    // The name "Campo" matters here: a text equal to the field name, in any case, converts to
    // Int:0 instead of failing, as a blank text does.
    field->SetFieldName("Campo");
    TImpDataFormats formats;
    formats.DateOrder = c.order;
    formats.DecimalSeparator = c.decimal;
    formats.ThousandSeparator = c.thousand;
    formats.CustomDateTimeFormat = c.custom;
    const Variant text = Variant::FromAnsi(c.text);
    if (c.expected == nullptr) {
      EXPECT_THROW(ConvertImpValue(text, *field, formats), EConvertError);
    } else {
      EXPECT_EQ(Describe(ConvertImpValue(text, *field, formats)), c.expected);
    }
  }
}

// BooleanTrue and BooleanFalse replace the default words outright, so "True" is no longer
// recognised and comes back as text.
TEST(ImpValueConversionTest, BooleanWordsAreTheFormatsOwn) {
  std::unique_ptr<TField> field(CreateFieldOfType(ftBoolean, nullptr));
  TImpDataFormats formats;
  formats.BooleanTrue = "S\xEC";
  formats.BooleanFalse = "No";
  EXPECT_EQ(Describe(ConvertImpValue(Variant::FromAnsi("S\xEC"), *field, formats)), "Bool:True");
  EXPECT_EQ(Describe(ConvertImpValue(Variant::FromAnsi("No"), *field, formats)), "Bool:False");
  EXPECT_EQ(Describe(ConvertImpValue(Variant::FromAnsi("True"), *field, formats)), "Text:True");
}

}  // namespace
}  // namespace vz::test
