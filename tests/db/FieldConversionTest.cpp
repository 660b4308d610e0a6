// Fields convert between typed text, variants and the engines' native formats.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "ErrorOf.h"
#include "VectorDataSet.h"
#include "db/BooleanField.h"
#include "db/DatabaseError.h"
#include "db/DateTimeFields.h"
#include "db/FieldFactory.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "rtl/Exception.h"

namespace vz::test {
namespace {

// A one-field dataset in insert state, ready for writes.
struct OneField {
  // The dataset owns its fields; `field` points into it and is valid only while this struct lives.
  TVectorDataSet ds;
  TField* field;

  // Defines the single field F, opens, then appends so the field accepts writes; `size` matters
  // only for text types, and the other cases pass 0.
  OneField(TFieldType type, int size) {
    ds.FieldDefs().Add("F", type, size);
    ds.Open();
    field = ds.FieldByName("F");
    ds.Append();
  }
};

struct TextCase {
  TFieldType type;
  int size;
  const char* typed;   // written with SetAsString
  const char* text;    // read back with AsString
  const char* native;  // the native bytes in hexadecimal
};

// Writes each byte as two lowercase hex digits in memory order, with no separators; for example
// the bytes 0x7b and 0x00 give "7b00".
std::string Hex(const void* data, int size) {
  std::string out;
  for (int i = 0; i < size; ++i) {
    // Two digits plus the terminator that snprintf always writes.
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x", static_cast<const unsigned char*>(data)[i]);
    out += byte;
  }
  return out;
}

// Each case gives the text typed, the text read back and the stored bytes. A string longer than
// its size is cut, as Milano to Mila shows. Integers accept a leading blank and a $ prefix, "t"
// and "FALSE" are read as booleans, and decimals use a comma. A string field stores one byte more
// than its size, so size 4 gives 5 native bytes.
const TextCase kTextCases[] = {
    {ftString, 4, "Roma", "Roma", "526f6d6100"},
    {ftString, 4, "Milano", "Mila", "4d696c6100"},
    {ftString, 3, "\x80\xe0", "\x80\xe0", "80e00000"},
    {ftSmallint, 0, "-2", "-2", "feff"},
    {ftWord, 0, "65535", "65535", "ffff"},
    {ftInteger, 0, " 123", "123", "7b000000"},
    {ftInteger, 0, "$10", "16", "10000000"},
    {ftAutoInc, 0, "5", "5", "05000000"},
    {ftLargeint, 0, "-1", "-1", "ffffffffffffffff"},
    {ftBoolean, 0, "t", "True", "ffff"},
    {ftBoolean, 0, "FALSE", "False", "0000"},
    {ftFloat, 0, "2,5", "2,5", "0000000000000440"},
    {ftCurrency, 0, "-0,25", "-0,25", "000000000000d0bf"},
    // 2 January 0001 is day 2; 30/12/1899 is day 693594 (0x000a955a).
    {ftDate, 0, "02/01/0001", "02/01/0001", "02000000"},
    {ftDate, 0, "30/12/1899", "30/12/1899", "5a950a00"},
    {ftTime, 0, "00:00:01", "00:00:01", "e8030000"},
    // day 693594 * 86,400,000 + 1000 ms
    {ftDateTime, 0, "30/12/1899 00:00:01", "30/12/1899 00:00:01", "00f42d845d40cb42"},
};

// Each case writes the text, reads it back, copies DataSize native bytes with GetData and compares
// them in hex. It then clears the field and writes the value back from its variant.
TEST(FieldConversionTest, TypedTextReachesTheNativeFormatAndBack) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(std::string(FieldTypeName(c.type)) + " " + c.typed);
    OneField one(c.type, c.size);
    one.field->SetAsString(c.typed);
    EXPECT_EQ(one.field->AsString(), c.text);
    std::vector<unsigned char> native(static_cast<std::size_t>(one.field->DataSize()));
    // ASSERT_TRUE returns from the whole test, so a case with no data ends the remaining cases as
    // well.
    ASSERT_TRUE(one.field->GetData(native.data()));
    EXPECT_EQ(Hex(native.data(), one.field->DataSize()), c.native);
    // The variant form converts back to the same value.
    const Variant value = one.field->AsVariant();
    // Clearing first makes the last check depend on SetAsVariant alone, not on the value already
    // held.
    one.field->Clear();
    EXPECT_TRUE(one.field->IsNull());
    one.field->SetAsVariant(value);
    EXPECT_EQ(one.field->AsString(), c.text);
  }
}

struct RoundingCase {
  TFieldType type;
  double value;
  int32_t integer;
};

// Fractions meet integers by rounding half away from zero, in both directions: written into
// an integer field, or read as an integer from a float or currency field.
const RoundingCase kRoundingCases[] = {
    {ftInteger, 2.6, 3},    {ftInteger, 2.4, 2},     {ftInteger, 2.5, 3}, {ftInteger, -2.5, -3},
    {ftSmallint, -1.7, -2}, {ftFloat, 2.6, 3},       {ftFloat, -2.6, -3}, {ftFloat, 0.5, 1},
    {ftCurrency, 1.5, 2},   {ftCurrency, -7.75, -8},
};

TEST(FieldConversionTest, FractionsRoundToIntegers) {
  for (const RoundingCase& c : kRoundingCases) {
    SCOPED_TRACE(std::string(FieldTypeName(c.type)) + " " + std::to_string(c.value));
    OneField one(c.type, 0);
    one.field->SetAsFloat(c.value);
    EXPECT_EQ(one.field->AsInteger(), c.integer);
  }
}

struct BadCase {
  TFieldType type;
  const char* typed;
  const char* message;
};

// A text that does not parse is quoted in its message, while a value out of range names the bounds
// of its type. The date message alone leaves the field unnamed. "2.5" is refused because the
// decimal separator is a comma.
const BadCase kBadCases[] = {
    {ftInteger, "12a", "'12a' is not a valid integer value for field 'F'"},
    {ftSmallint, "40000",
     "40000 is not a valid value for field 'F'. The allowed range is -32768 to 32767"},
    {ftWord, "-1", "-1 is not a valid value for field 'F'. The allowed range is 0 to 65535"},
    {ftFloat, "2.5", "'2.5' is not a valid floating point value for field 'F'"},
    {ftBoolean, "si", "'si' is not a valid boolean value for field 'F'"},
    {ftDate, "31/02/2020", "'31/02/2020' is not a valid date"},
};

// Each bad text must throw an Exception with exactly this message, and the field must still be
// null, so a refused write changes nothing.
TEST(FieldConversionTest, TextThatDoesNotFitIsRefusedAndTheValueKept) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.typed);
    OneField one(c.type, 0);
    try {
      one.field->SetAsString(c.typed);
      // ADD_FAILURE instead of FAIL, so the loop goes on with the remaining cases.
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_TRUE(one.field->IsNull());
  }
}

struct NativeCase {
  TFieldType type;
  double native;     // the stored day number, milliseconds or date-time milliseconds
  const char* text;  // nullptr: every read refuses the value
};

// Native bytes come from files: a day past 31 December 9999, a time outside the day, a NaN or
// infinite date-time hold no value, and every read says so naming the field.
const NativeCase kNativeCases[] = {
    {ftDate, 3652059, "31/12/9999"},
    {ftDate, 3652060, nullptr},
    {ftDate, 2147483647, nullptr},
    {ftDate, -1, nullptr},
    {ftTime, 86399999, "23:59:59"},
    {ftTime, 86400000, nullptr},
    {ftTime, -1, nullptr},
    {ftDateTime, 3652059.0 * 86400000 + 1000, "31/12/9999 00:00:01"},
    {ftDateTime, 3652060.0 * 86400000, nullptr},
    {ftDateTime, 2147483647.0 * 86400000, nullptr},
    {ftDateTime, 1e300, nullptr},
    {ftDateTime, -1, nullptr},
    {ftDateTime, std::numeric_limits<double>::quiet_NaN(), nullptr},
    {ftDateTime, std::numeric_limits<double>::infinity(), nullptr},
};

// SetData writes raw bytes: dates and times as a 32-bit whole number, date-times as an 8-byte
// double. Values that no typed write would store can thus reach the field. Valid ones must read
// back as text; each of the others must make all four reads throw EConvertError.
TEST(FieldConversionTest, NativeValuesOutsideTheCalendarAreRefusedNamingTheField) {
  for (const NativeCase& c : kNativeCases) {
    SCOPED_TRACE(std::string(FieldTypeName(c.type)) + " " + std::to_string(c.native));
    OneField one(c.type, 0);
    // Zeroed and 8 bytes long, enough for either width.
    unsigned char native[8] = {};
    if (c.type == ftDateTime) {
      std::memcpy(native, &c.native, 8);
    } else {
      // Date and time cases hold whole numbers within int32_t, such as -1 and 2147483647, so the
      // cast loses nothing.
      const auto whole = static_cast<int32_t>(c.native);
      std::memcpy(native, &whole, 4);
    }
    one.field->SetData(native);
    if (c.text) {
      EXPECT_EQ(one.field->AsString(), c.text);
      continue;
    }
    // Every read of a refused value gives this one message.
    const std::string message = "Invalid date/time value for field 'F'";
    EXPECT_EQ(ErrorOf<EConvertError>([&] { one.field->AsString(); }), message);
    EXPECT_EQ(ErrorOf<EConvertError>([&] { one.field->DisplayText(); }), message);
    EXPECT_EQ(ErrorOf<EConvertError>([&] { one.field->AsVariant(); }), message);
    EXPECT_EQ(ErrorOf<EConvertError>([&] { one.field->AsDateTime(); }), message);
  }
}

struct IntegerReadCase {
  TFieldType type;
  double native;
  // What AsLargeInt, AsInteger and AsVariant (as text) answer, or the message they raise.
  std::string largeInt;
  std::string integer;
  std::string variant;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Message for a value that has no integer form, quoting the value as the field shows it.
std::string NoInteger(const std::string& text) {
  return "'" + text + "' is not a valid integer value for field 'F'";
}

// Message for a whole value beyond 32 bits, unquoted and followed by the int32_t bounds.
std::string OutsideInteger(const std::string& text) {
  return text +
         " is not a valid value for field 'F'. The allowed range is -2147483648 to 2147483647";
}

// Message for a value that cannot become a currency variant.
std::string NoCurrency(const std::string& text) {
  return "'" + text + "' is not a valid currency value for field 'F'";
}

// Float and currency bytes come from files too: a value with no integer near it is refused by
// every read that makes an integer of it (a currency variant counts ten-thousandths), naming the
// value as the field shows it.
const IntegerReadCase kIntegerReadCases[] = {
    {ftFloat, 2147483647.4, "2147483647", "2147483647", "2147483647,4"},
    {ftFloat, 3e9, "3000000000", OutsideInteger("3000000000"), "3000000000"},
    {ftFloat, 1e19, NoInteger("1E19"), NoInteger("1E19"), "1E19"},
    {ftFloat, kInfinity, NoInteger("INF"), NoInteger("INF"), "INF"},
    {ftFloat, -kInfinity, NoInteger("-INF"), NoInteger("-INF"), "-INF"},
    {ftFloat, kNaN, NoInteger("NAN"), NoInteger("NAN"), "NAN"},
    {ftCurrency, -2.5, "-3", "-3", "-2,5"},
    {ftCurrency, 1e15, "1000000000000000", OutsideInteger("1000000000000000"), NoCurrency("1E15")},
    {ftCurrency, -kInfinity, NoInteger("-INF"), NoInteger("-INF"), NoCurrency("-INF")},
    {ftCurrency, -kNaN, NoInteger("NAN"), NoInteger("NAN"), NoCurrency("NAN")},
};

// `outcome` turns a read into either its result or its EDatabaseError message, so one expected
// string covers both. 2147483647.4 rounds down into range. 3e9 fits AsLargeInt but not AsInteger.
// A currency of -2.5 gives -3 for both integer reads. -kNaN is still a NaN, shown as NAN.
TEST(FieldConversionTest, FloatsWithoutANearbyIntegerAreRefusedByIntegerReads) {
  const auto outcome = [](const auto& read) {
    try {
      return read();
    } catch (const EDatabaseError& e) {
      return std::string(e.what());
    }
  };
  for (const IntegerReadCase& c : kIntegerReadCases) {
    SCOPED_TRACE(std::string(FieldTypeName(c.type)) + " " + std::to_string(c.native));
    OneField one(c.type, 0);
    // Both float and currency cases pass a double as the native value.
    one.field->SetData(&c.native);
    EXPECT_EQ(outcome([&] { return std::to_string(one.field->AsLargeInt()); }), c.largeInt);
    EXPECT_EQ(outcome([&] { return std::to_string(one.field->AsInteger()); }), c.integer);
    EXPECT_EQ(outcome([&] { return one.field->AsVariant().ToAnsi(); }), c.variant);
  }
}

// Empty text clears a numeric field, which then reads as 0 with a null variant. A string field
// instead keeps "" as a value, and only a Null variant clears it.
TEST(FieldConversionTest, EmptyTextClearsExceptForTextFields) {
  OneField number(ftInteger, 0);
  number.field->SetAsInteger(3);
  number.field->SetAsString("");
  EXPECT_TRUE(number.field->IsNull());
  EXPECT_EQ(number.field->AsInteger(), 0);
  EXPECT_TRUE(number.field->AsVariant().IsNull());
  OneField text(ftString, 5);
  text.field->SetAsString("");
  EXPECT_FALSE(text.field->IsNull());
  text.field->SetAsVariant(Variant::Null());
  EXPECT_TRUE(text.field->IsNull());
}

// DisplayFormat shapes DisplayText, and Text follows it until an EditFormat is set. The group
// separator is a dot and the decimal separator a comma. AsString of the date ignores the display
// format. The first of the semicolon-separated boolean display values is the one shown for true.
TEST(FieldConversionTest, DisplayTextUsesTheFormats) {
  OneField number(ftFloat, 0);
  auto* f = static_cast<TFloatField*>(number.field);
  f->SetAsFloat(1234.5);
  EXPECT_EQ(f->DisplayText(), "1234,5");
  f->SetDisplayFormat("#,##0.00");
  EXPECT_EQ(f->DisplayText(), "1.234,50");
  EXPECT_EQ(f->Text(), "1.234,50");
  f->SetEditFormat("0.0");
  EXPECT_EQ(f->Text(), "1234,5");
  OneField money(ftCurrency, 0);
  money.field->SetAsFloat(1234.5);
  EXPECT_EQ(money.field->DisplayText(), "1.234,50 \x80");
  EXPECT_EQ(money.field->Text(), "1234,50");
  OneField date(ftDate, 0);
  date.field->SetAsDateTime(EncodeDate(2024, 3, 5));
  static_cast<TDateTimeField*>(date.field)->SetDisplayFormat("d mmmm yyyy");
  EXPECT_EQ(date.field->DisplayText(), "5 marzo 2024");
  EXPECT_EQ(date.field->AsString(), "05/03/2024");
  OneField flag(ftBoolean, 0);
  static_cast<TBooleanField*>(flag.field)->SetDisplayValues("S\xec;No");
  flag.field->SetAsString("s");
  EXPECT_TRUE(flag.field->AsBoolean());
  EXPECT_EQ(flag.field->DisplayText(), "S\xec");
}

// Four characters are written and three kept, as the size allows, and the narrow forms go through
// Windows-1252 in both directions.
TEST(FieldConversionTest, WideTextIsCutToSizeAndConvertsThroughWindows1252) {
  OneField one(ftWideString, 3);
  auto* wide = static_cast<TWideStringField*>(one.field);
  wide->SetAsWideString(u"\u20acuro");
  EXPECT_EQ(wide->AsWideString(), u"\u20acur");
  EXPECT_EQ(wide->AsString(), "\x80ur");
  wide->SetAsString("\xe8");
  EXPECT_EQ(wide->AsVariant().ToUnicode(), u"\u00e8");
}

// OnValidate sees the new value through AsInteger before it is kept; throwing leaves the old value
// 1 in place.
TEST(FieldConversionTest, ValidateSeesTheNewValueAndCanRefuseIt) {
  OneField one(ftInteger, 0);
  one.field->SetAsInteger(1);
  one.field->OnValidate = [](TField& f) {
    if (f.AsInteger() > 10) throw EDatabaseError("too big");
  };
  EXPECT_THROW(one.field->SetAsInteger(11), EDatabaseError);
  EXPECT_EQ(one.field->AsInteger(), 1);
  one.field->SetAsInteger(9);
  EXPECT_EQ(one.field->AsInteger(), 9);
}

// Each enumerator from ftUnknown up to kFieldTypeCount gets a field, made without a dataset, that
// must report its own type. A BCD field can be made, but reading it as a string throws.
TEST(FieldConversionTest, EveryTypeHasAFieldThatNamesIt) {
  for (int t = ftUnknown; t < kFieldTypeCount; ++t) {
    std::unique_ptr<TField> field(CreateFieldOfType(static_cast<TFieldType>(t), nullptr));
    EXPECT_EQ(field->DataType(), t);
  }
  std::unique_ptr<TField> bcd(CreateFieldOfType(ftBCD, nullptr));
  bcd->SetFieldName("Importo");
  EXPECT_THROW(bcd->AsString(), EDatabaseError);
}

}  // namespace
}  // namespace vz::test
