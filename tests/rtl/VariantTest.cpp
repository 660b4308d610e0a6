/*
 * Checks Variant: which kind each constructor picks, conversion to text and numbers, errors for
 * failed or overflowing conversions, arrays with bounds, and comparison across kinds. The expected
 * text uses a decimal comma and day/month/year dates, so these cases rely on those formatting
 * settings. Every failed conversion raises EVariantError.
 */
#include <gtest/gtest.h>

#include <limits>

#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Variant.h"

namespace vz {
namespace {

TEST(VariantTest, ConstructorsPickTheKind) {
  struct Case {
    Variant value;
    VarType type;
  };
  // int64_t and long long may be distinct types, and both must map to Int64; currency is a scaled
  // integer with four decimal places, so 15000 stands for 1.5.
  const Case kCases[] = {
      {Variant(), VarType::Empty},
      {Variant::Null(), VarType::Null},
      {Variant(int8_t{-1}), VarType::Int8},
      {Variant(int16_t{-1}), VarType::Int16},
      {Variant(5), VarType::Int32},
      {Variant(int64_t{5}), VarType::Int64},
      {Variant(5LL), VarType::Int64},
      {Variant(5u), VarType::UInt32},
      {Variant(1.5), VarType::Double},
      {Variant::FromCurrency(15000), VarType::Currency},
      {Variant::FromDate(1.5), VarType::Date},
      {Variant(true), VarType::Boolean},
      {Variant("abc"), VarType::AnsiString},
      {Variant(u"abc"), VarType::UnicodeString},
      {Variant::Array(1, 3), VarType::Array},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.value.Type(), c.type) << VarTypeName(c.type);
  EXPECT_TRUE(Variant().IsNullOrEmpty());
  EXPECT_TRUE(Variant::Null().IsNullOrEmpty());
  // An empty string is a value, unlike Empty and Null.
  EXPECT_FALSE(Variant("").IsNullOrEmpty());
  EXPECT_TRUE(Variant(5u).IsNumeric());
  EXPECT_TRUE(Variant::FromCurrency(1).IsNumeric());
  EXPECT_FALSE(Variant(true).IsNumeric());
  // Booleans and dates do not count as numeric.
  EXPECT_FALSE(Variant::FromDate(1).IsNumeric());
  EXPECT_TRUE(Variant(u"x").IsText());
}

TEST(VariantTest, ToAnsiUsesTheSettings) {
  struct Case {
    Variant value;
    const char* expected;
  };
  // Currency 125000 / 10000 is 12.5, printed as 12,5; a date with no fraction prints without a
  // time, and half a day adds 12:00:00.
  const Case kCases[] = {
      {Variant(), ""},
      {Variant(-42), "-42"},
      {Variant(4000000000u), "4000000000"},
      {Variant(1234.5), "1234,5"},
      {Variant::FromCurrency(125000), "12,5"},
      {Variant::FromDate(EncodeDate(2024, 5, 17)), "17/05/2024"},
      {Variant::FromDate(EncodeDate(2024, 5, 17) + 0.5), "17/05/2024 12:00:00"},
      {Variant(true), "True"},
      {Variant(u"\u20ACuro"), "\x80uro"},
      {Variant("\x80uro"), "\x80uro"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.value.ToAnsi(), c.expected) << c.expected;
  // Byte text and wide text convert through the code page in both directions.
  EXPECT_EQ(Variant("\x80").ToUnicode(), u"\u20AC");
  EXPECT_EQ(Variant(1.5).ToUnicode(), u"1,5");
}

TEST(VariantTest, NumericConversions) {
  struct Case {
    Variant value;
    int64_t integer;
    double number;
    bool boolean;
  };
  // Doubles and currency round halves to even when made integers, so 2.5 gives 2, 3.5 gives 4 and
  // -3.5 gives -4; true counts as -1, and text is parsed with the decimal comma, leading blanks
  // and a $ prefix for hexadecimal, so $1F is 31.
  const Case kCases[] = {
      {Variant(), 0, 0, false},
      {Variant(7), 7, 7, true},
      {Variant(2.5), 2, 2.5, true},  // half to even
      {Variant(3.5), 4, 3.5, true},
      {Variant(-2.5), -2, -2.5, true},
      {Variant::FromCurrency(25000), 2, 2.5, true},
      {Variant::FromCurrency(-35000), -4, -3.5, true},
      {Variant::FromCurrency(12345), 1, 1.2345, true},
      {Variant(true), -1, -1, true},
      {Variant(false), 0, 0, false},
      {Variant("42"), 42, 42, true},
      {Variant(" $1F"), 31, 31, true},
      {Variant("2,5"), 2, 2.5, true},
      {Variant(u"-7"), -7, -7, true},
      {Variant("0"), 0, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value.Type() == VarType::AnsiString ? c.value.ToAnsi()
                                                       : VarTypeName(c.value.Type()));
    EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number);
    EXPECT_EQ(c.value.ToInt64(), c.integer);
    EXPECT_EQ(c.value.ToInt32(), c.integer);
    EXPECT_EQ(c.value.ToBool(), c.boolean);
  }
  // 1.23456 times 10000 is 12345.6, which rounds to 12346.
  EXPECT_EQ(Variant(1.23456).ToCurrency(), 12346);
  EXPECT_EQ(Variant(3).ToCurrency(), 30000);
  EXPECT_EQ(Variant("1,5").ToCurrency(), 15000);
  EXPECT_TRUE(Variant("TRUE").ToBool());
  EXPECT_FALSE(Variant("false").ToBool());
  // Text dates are read as day/month/year, and a number is taken as a date value as it is.
  EXPECT_EQ(Variant("17/05/2024").ToDate(), EncodeDate(2024, 5, 17));
  EXPECT_EQ(Variant(45000).ToDate(), 45000);
}

TEST(VariantTest, FailedConversionsRaise) {
  // Each of these fails every numeric, boolean, date and currency conversion.
  const Variant kUnconvertible[] = {Variant::Null(), Variant::Array(0, 1), Variant("abc")};
  for (const Variant& v : kUnconvertible) {
    EXPECT_THROW(v.ToInt32(), EVariantError);
    EXPECT_THROW(v.ToInt64(), EVariantError);
    EXPECT_THROW(v.ToDouble(), EVariantError);
    EXPECT_THROW(v.ToBool(), EVariantError);
    EXPECT_THROW(v.ToDate(), EVariantError);
    EXPECT_THROW(v.ToCurrency(), EVariantError);
  }
  // Null cannot become text, while Empty gives an empty string.
  EXPECT_THROW(Variant::Null().ToAnsi(), EVariantError);
  // An array cannot become text.
  EXPECT_THROW(Variant::Array(0, 0).ToUnicode(), EVariantError);
  try {
    Variant::Null().ToInt32();
    FAIL();
  } catch (const EVariantError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Integer)");
  }
  // Each of these is NaN or outside the int32 range; the text is one past the int32 maximum and
  // fails just as the numbers do.
  const Variant kOverflowing[] = {Variant(int64_t{1} << 40), Variant(3e9), Variant(-3e9),
                                  Variant(std::numeric_limits<double>::quiet_NaN()),
                                  Variant("2147483648")};
  for (const Variant& v : kOverflowing) EXPECT_THROW(v.ToInt32(), EVariantError);
  EXPECT_THROW(Variant(1e19).ToInt64(), EVariantError);
  // 2 to the 62nd overflows once scaled by 10000 for currency, and 1e300 does too.
  EXPECT_THROW(Variant(int64_t{1} << 62).ToCurrency(), EVariantError);
  EXPECT_THROW(Variant(1e300).ToCurrency(), EVariantError);
}

TEST(VariantTest, ArraysKeepTheirBounds) {
  Variant array = Variant::Array(1, 3);
  EXPECT_EQ(array.ArrayLow(), 1);
  EXPECT_EQ(array.ArrayHigh(), 3);
  EXPECT_TRUE(array.At(2).IsEmpty());
  array.At(3) = Variant("x");
  const Variant copy = array;
  array.At(3) = Variant(1);
  // Assigning to the original after the copy leaves the copy's element unchanged.
  EXPECT_EQ(copy.At(3).ToAnsi(), "x");  // copies are deep
  EXPECT_THROW(array.At(0), EVariantError);
  EXPECT_THROW(array.At(4), EVariantError);
  EXPECT_THROW(Variant(1).ArrayLow(), EVariantError);
  // A high bound one below the low bound gives an empty array, while two below is refused.
  EXPECT_EQ(Variant::Array(0, -1).ArrayHigh(), -1);  // an empty array
  EXPECT_THROW(Variant::Array(0, -2), EVariantError);
  // ArrayOf numbers its elements from 0.
  const Variant list = Variant::ArrayOf({Variant(1), Variant("a")});
  EXPECT_EQ(list.ArrayLow(), 0);
  EXPECT_EQ(list.At(1).ToAnsi(), "a");
}

TEST(VariantTest, CompareAcrossKinds) {
  struct Case {
    Variant a, b;
    int order;
  };
  // Numbers of different kinds compare by value, and between integers exactly, so INT64_MAX and
  // INT64_MAX - 1 differ although as doubles they would be equal; dates compare as numbers and
  // with date text, text compares with case and bytes as unsigned, numeric text compares as its
  // number, Null sits below the values shown, and Empty equals 0 and an empty string but is above
  // -1.
  const Case kCases[] = {
      {Variant(5), Variant(5.0), 0},
      {Variant(int8_t{5}), Variant(5u), 0},
      {Variant(5), Variant::FromCurrency(50000), 0},
      {Variant::FromCurrency(50001), Variant(5), 1},
      {Variant(INT64_MAX), Variant(INT64_MAX - 1), 1},  // exact between integers
      {Variant::FromDate(2.5), Variant(2.5), 0},
      {Variant::FromDate(EncodeDate(2024, 5, 17)), Variant("17/05/2024"), 0},
      {Variant::FromDate(EncodeDate(2024, 5, 17) + 0.5), Variant("17/05/2024"), 1},
      {Variant("abc"), Variant(u"abc"), 0},
      {Variant("B"), Variant("b"), -1},    // with case
      {Variant("\xE0"), Variant("z"), 1},  // bytes as unsigned values
      {Variant("ab"), Variant("abc"), -1},
      {Variant("12"), Variant(12), 0},
      {Variant("2,5"), Variant(2.5), 0},
      {Variant(true), Variant(false), 1},
      {Variant("true"), Variant(true), 0},
      {Variant::Null(), Variant::Null(), 0},
      {Variant::Null(), Variant(0), -1},
      {Variant(""), Variant::Null(), 1},
      {Variant(), Variant(), 0},
      {Variant(), Variant(0), 0},
      {Variant(), Variant(""), 0},
      {Variant(), Variant(-1), 1},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.a.Compare(c.b), c.order)
        << VarTypeName(c.a.Type()) << " " << VarTypeName(c.b.Type());
    // Every case is also checked in reverse, so swapping the operands must negate the result.
    EXPECT_EQ(c.b.Compare(c.a), -c.order);
  }
  // Equality with text converts the text the same way Compare does.
  EXPECT_TRUE(Variant(7) == Variant(u"7"));
  // Text that is not a number cannot be compared with a number, nor can an array.
  EXPECT_THROW(Variant("abc").Compare(Variant(1)), EVariantError);
  EXPECT_THROW(Variant::Array(0, 0).Compare(Variant(1)), EVariantError);
}

}  // namespace
}  // namespace vz
