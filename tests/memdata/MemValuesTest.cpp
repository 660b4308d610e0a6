// The value rules of the in-memory dataset's searches and sorts: one total order per type, key
// conversion and stored values as variants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ErrorOf.h"
#include "memdata/MemValues.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// A value in a column's native form, made from a key, or a null.
struct Native {
  // The key converts the variant to the column's stored form, and Area exposes those bytes for the
  // comparisons.
  SearchKey key;
  Native(const Variant& value, TFieldType type) : key(value, type) {}
  ValueArea Area() const { return key.Area(); }
};

TEST(MemValuesTest, CompareValuesIsATotalOrderPerType) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    TFieldType type;
    Variant a;
    Variant b;
    bool caseInsensitive;
    std::ptrdiff_t length;
    int expected;
  };
  // Null comes before every value, including the empty text. Length 5 compares only "Rossi"
  // against the first five characters of "Rossini", so they are equal. Two NaNs compare as equal.
  const Case kCases[] = {
      {ftString, Variant::Null(), Variant::Null(), false, -1, 0},
      {ftString, Variant::Null(), "", false, -1, -1},
      {ftString, "a", Variant::Null(), false, -1, 1},
      {ftString, "abc", "ABC", false, -1, -1},
      {ftString, "abc", "ABC", true, -1, 0},
      {ftString,
       "\xE0"
       "baco",
       "abete", false, -1, -1},  // accents after letters
      {ftString, "Rossi", "Rossini", false, -1, -1},
      {ftString, "Rossi", "Rossini", false, 5, 0},
      {ftWideString, u"\u00C8cole", u"\u00E8cole", true, -1, 0},
      {ftWideString, u"zeta", u"\u00E8cole", false, -1, 1},
      {ftSmallint, -5, 3, false, -1, -1},
      {ftWord, 65535, 1, false, -1, 1},
      {ftInteger, 7, 7, false, -1, 0},
      {ftLargeint, int64_t{1} << 40, int64_t{-1}, false, -1, 1},
      {ftBoolean, false, true, false, -1, -1},
      {ftFloat, 1.5, 1.25, false, -1, 1},
      {ftFloat, nan, nan, false, -1, 0},
      {ftCurrency, -0.01, 0.0, false, -1, -1},
      {ftDate, Variant::FromDate(EncodeDate(2024, 1, 2)),
       Variant::FromDate(EncodeDate(2023, 12, 31)), false, -1, 1},
      {ftDateTime, Variant::FromDate(EncodeDate(2024, 1, 2) + 0.5),
       Variant::FromDate(EncodeDate(2024, 1, 2) + 0.25), false, -1, 1},
  };
  for (const Case& c : kCases) {
    const Native a(c.a, c.type);
    const Native b(c.b, c.type);
    const std::string what = std::to_string(c.type) + " " + (c.a.IsNull() ? "null" : c.a.ToAnsi());
    // Each pair is also compared the other way round, and the result must be negated, so the order
    // cannot depend on which side comes first.
    EXPECT_EQ(CompareValues(a.Area(), b.Area(), c.length, c.caseInsensitive, c.type), c.expected)
        << what;
    EXPECT_EQ(CompareValues(b.Area(), a.Area(), c.length, c.caseInsensitive, c.type), -c.expected)
        << what;
  }
}

TEST(MemValuesTest, NaNOrdersByItsBytesAgainstNumbers) {
  const Native nan(std::numeric_limits<double>::quiet_NaN(), ftFloat);
  const Native one(1.0, ftFloat);
  // NaN is not equal to 1.0, and the reverse comparison gives the opposite sign.
  const int d = CompareValues(nan.Area(), one.Area(), -1, false, ftFloat);
  EXPECT_NE(d, 0);
  EXPECT_EQ(CompareValues(one.Area(), nan.Area(), -1, false, ftFloat), -d);
}

TEST(MemValuesTest, BooleansCountEveryNonZeroValueAsTrue) {
  const std::uint16_t two = 2;
  const std::uint16_t one = 1;
  const ValueArea a{reinterpret_cast<const std::uint8_t*>(&two), 2};
  const ValueArea b{reinterpret_cast<const std::uint8_t*>(&one), 2};
  // A stored 2 and a stored 1 compare equal as booleans.
  EXPECT_EQ(CompareValues(a, b, -1, false, ftBoolean), 0);
}

TEST(MemValuesTest, PartialCompareMatchesStartsOnlyWhenAsked) {
  struct Case {
    const char* key;
    const char* cell;  // nullptr: null
    TLocateOptions options;
    bool matches;
  };
  // A partial key matches only the start of a cell. An empty partial key matches an empty cell but
  // neither "abc" nor a null, and a key longer than the cell never matches.
  const Case kCases[] = {
      {"20", "20121", {loPartialKey}, true},
      {"20", "20121", {}, false},
      {"20", "20", {}, true},
      {"AB", "abc", {loPartialKey, loCaseInsensitive}, true},
      {"AB", "abc", {loPartialKey}, false},
      {"", "", {loPartialKey}, true},
      {"", "abc", {loPartialKey}, false},
      {"", nullptr, {loPartialKey}, false},
      {"abcd", "abc", {loPartialKey}, false},
  };
  for (const Case& c : kCases) {
    const Native key(c.key, ftString);
    const Native cell(c.cell ? Variant(c.cell) : Variant::Null(), ftString);
    // PartialCompare returns 0 for a match.
    EXPECT_EQ(PartialCompare(key.Area(), cell.Area(), ftString, c.options) == 0, c.matches)
        << c.key << " / " << (c.cell ? c.cell : "null");
  }
}

TEST(MemValuesTest, KeysTakeTheirOwnSizeAndRefuseWhatTheTypeCannotHold) {
  const std::string longText(500, 'x');
  const Native key(longText.c_str(), ftString);
  // A 500-character key takes 501 bytes, sized to its own text rather than to a field.
  EXPECT_EQ(key.Area().size, 501u);
  EXPECT_TRUE(Native(Variant(), ftInteger).key.IsNull());
  // 70000 is beyond a Smallint and -1 is below a Word, so both conversions throw.
  EXPECT_EQ(ErrorOf<EVariantError>([] { SearchKey(70000, ftSmallint); }), "Variant overflow");
  EXPECT_EQ(ErrorOf<EVariantError>([] { SearchKey(-1, ftWord); }), "Variant overflow");
}

TEST(MemValuesTest, StoredValuesBecomeVariantsOfTheirKind) {
  struct Case {
    TFieldType type;
    Variant value;
    VarType kind;
  };
  // Smallint and Word come back as Int32, Currency as Double, and both Date and Time as Date
  // variants.
  const Case kCases[] = {
      {ftString, "Citt\xE0", VarType::AnsiString},
      {ftWideString, u"\u20AC", VarType::UnicodeString},
      {ftSmallint, -3, VarType::Int32},
      {ftWord, 65000, VarType::Int32},
      {ftInteger, 12, VarType::Int32},
      {ftLargeint, int64_t{1} << 40, VarType::Int64},
      {ftBoolean, true, VarType::Boolean},
      {ftCurrency, 12.5, VarType::Double},
      {ftDate, Variant::FromDate(EncodeDate(2024, 2, 29)), VarType::Date},
      {ftTime, Variant::FromDate(0.75), VarType::Date},
  };
  for (const Case& c : kCases) {
    const Variant back = ValueToVariant(Native(c.value, c.type).Area(), c.type);
    EXPECT_EQ(back.Type(), c.kind) << c.type;
    EXPECT_EQ(back.Compare(c.value), 0) << c.type;
  }
  // An empty area reads back as null.
  EXPECT_TRUE(ValueToVariant(ValueArea{}, ftInteger).IsNull());
}

}  // namespace
}  // namespace vz
