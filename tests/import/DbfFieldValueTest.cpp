/*
 * Checks DbfValueDecoder, which turns one field's bytes inside a record into a Variant. The result
 * depends on the table's version, the field's type letter, its decimals and the table's code page.
 * Decode wraps each raw value in a padded record and decodes it, and ExpectSame compares types
 * first and values only for non-null results. Further tests cover logical letters, code page
 * conversion of texts, memo references resolved through a MemoReader callback, MemoBlock for
 * shared memo cells, exceptions passed on by the reader, and DbfFieldAlignment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>

#include "DbfWriter.h"
#include "import/DbfFieldValue.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using dbftest::Be32;
using dbftest::Le16;
using dbftest::Le32;
using dbftest::Le64;
using dbftest::LeDouble;
using dbftest::OrderedDouble;

constexpr TDBFVersion kDbase3 = TDBFVersion::dBase3;
constexpr TDBFVersion kFox = TDBFVersion::FoxProMemo;
constexpr TDBFVersion kVfp = TDBFVersion::VFP3;

// Places raw between two '#' bytes on each side and sets Offset to 2 and Length to raw.size(), so
// a decoder that ignored Offset or Length would read '#' into the value. Length is a uint8_t, so
// raw must stay under 256 bytes.
Variant Decode(TDBFVersion version, char type, const std::string& raw, uint8_t decimals = 0,
               int codePage = 0, DbfValueDecoder::MemoReader memo = nullptr) {
  DbfField field;
  field.Type = type;
  field.Length = static_cast<uint8_t>(raw.size());
  field.Decimals = decimals;
  field.Offset = 2;  // the field sits behind other bytes of the record
  const std::string record = "##" + raw + "##";
  DbfValueDecoder decoder(version, codePage, std::move(memo));
  return decoder.Decode(field, {reinterpret_cast<const uint8_t*>(record.data()), record.size()});
}

// Type is compared with ASSERT, so a mismatch such as int32 against int64 stops before the value
// check. Two nulls of the same type count as equal without comparing values.
void ExpectSame(const Variant& expected, const Variant& actual, const std::string& what) {
  ASSERT_EQ(expected.Type(), actual.Type()) << what;
  if (!expected.IsNull()) {
    EXPECT_TRUE(expected == actual) << what << ": " << actual.ToAnsi();
  }
}

struct Case {
  const char* what;
  TDBFVersion version;
  char type;
  std::string raw;
  uint8_t decimals;
  Variant expected;
};

// For dBase 'I' the stored big-endian word has its top bit flipped. 0x80000005 gives 5, and
// 0x7FFFFFFB gives 0x7FFFFFFB ^ 0x80000000 = 0xFFFFFFFB, which is -5. All-zero bytes still give 0.
// FoxPro and Visual FoxPro read 'I' as little-endian and keep 0x20202020 as a number rather than
// treating spaces as blank.
TEST(DbfFieldValueTest, DecodesEveryTypeLetter) {
  // In Visual FoxPro a 'T' field holds a julian day followed by milliseconds. Day 2451545 with
  // 43200000 ms, half of 86400000, decodes to this date plus 0.5. A count of 86400000 ms itself,
  // day 0, a day past year 9999, or fewer than 8 bytes all give Null. The '@' rows encode (2451545
  // + 0.5) * 86400000 ms, which decodes to the same instant.
  const double jan1st2000 = EncodeDate(2000, 1, 1);
  // The N rows show how the result type is chosen. Integer text with no point and 0 decimals
  // becomes int32 if it fits, int64 if it fits there (as 3000000000 does), and a double otherwise
  // (as 1e20 does). A point or any decimals give a double, so "   12" with 2 decimals yields 12.0.
  const Case kCases[] = {
      {"C trimmed", kDbase3, 'C', "  abc  ", 0, Variant("abc")},
      {"C control bytes trimmed", kDbase3, 'C',
       "\x01"
       "a b\x1F",
       0, Variant("a b")},
      {"C blank", kDbase3, 'C', "     ", 0, Variant::Null()},
      {"unknown letter is text", kDbase3, 'X', " q ", 0, Variant("q")},
      {"N integer", kDbase3, 'N', "  -42", 0, Variant(int32_t{-42})},
      {"N plus sign", kDbase3, 'N', "   +7", 0, Variant(int32_t{7})},
      {"N decimals", kDbase3, 'N', "12.50", 2, Variant(12.5)},
      {"N whole text with decimals", kDbase3, 'N', "   12", 2, Variant(12.0)},
      {"N past 32 bits", kDbase3, 'N', " 3000000000", 0, Variant(int64_t{3000000000})},
      {"N below 32 bits", kDbase3, 'N', "-2147483649", 0, Variant(int64_t{-2147483649})},
      {"N past 64 bits", kDbase3, 'N', "99999999999999999999", 0, Variant(1e20)},
      {"N point without decimals", kDbase3, 'N', "12.5", 0, Variant(12.5)},
      {"N read as far as a number", kDbase3, 'N', "1.5abc", 2, Variant(1.5)},
      {"N overflow stars", kDbase3, 'N', "*****", 0, Variant::Null()},
      {"N blank", kDbase3, 'N', "     ", 0, Variant::Null()},
      {"F", kDbase3, 'F', "-0.125", 3, Variant(-0.125)},
      {"D leap day", kDbase3, 'D', "20240229", 0, Variant::FromDate(EncodeDate(2024, 2, 29))},
      {"D no such day", kDbase3, 'D', "20230229", 0, Variant::Null()},
      {"D blank", kDbase3, 'D', "        ", 0, Variant::Null()},
      {"D short", kDbase3, 'D', "2024022 ", 0, Variant::Null()},
      {"D letters", kDbase3, 'D', "2024o229", 0, Variant::Null()},
      {"T time", kDbase3, 'T', "123045", 0, Variant::FromDate(EncodeTime(12, 30, 45, 0))},
      {"T bad hour", kDbase3, 'T', "246000", 0, Variant::Null()},
      {"T julian", kVfp, 'T', Le32(2451545) + Le32(43200000), 0,
       Variant::FromDate(jan1st2000 + 0.5)},
      {"T day 0", kVfp, 'T', std::string(8, '\0'), 0, Variant::Null()},
      {"T bad milliseconds", kVfp, 'T', Le32(2451545) + Le32(86400000), 0, Variant::Null()},
      {"T beyond year 9999", kVfp, 'T', Le32(0x20202020) + Le32(0), 0, Variant::Null()},
      {"T too short", kVfp, 'T', Le32(2451545), 0, Variant::Null()},
      {"I FoxPro", kFox, 'I', Le32(uint32_t(-5)), 0, Variant(int32_t{-5})},
      {"I Visual FoxPro zero", kVfp, 'I', Le32(0), 0, Variant(int32_t{0})},
      {"I Visual FoxPro blank bytes", kVfp, 'I', Le32(0x20202020), 0, Variant(int32_t{0x20202020})},
      {"I dBase positive", kDbase3, 'I', Be32(0x80000005), 0, Variant(int32_t{5})},
      {"I dBase negative", kDbase3, 'I', Be32(0x7FFFFFFB), 0, Variant(int32_t{-5})},
      {"I dBase zero", kDbase3, 'I', Be32(0), 0, Variant(int32_t{0})},
      {"I too short", kVfp, 'I', Le16(1), 0, Variant::Null()},
      {"+ unsigned", kDbase3, '+', Le32(4000000000u), 0, Variant(uint32_t{4000000000u})},
      {"2 zero-extended", kDbase3, '2', Le16(65535), 0, Variant(int32_t{65535})},
      {"4 signed", kDbase3, '4', Le32(uint32_t(-2)), 0, Variant(int32_t{-2})},
      {"2 odd length", kDbase3, '2', "\x01", 0, Variant::Null()},
      {"8 double", kDbase3, '8', LeDouble(3.25), 0, Variant(3.25)},
      {"Y currency", kVfp, 'Y', Le64(125000), 0, Variant::FromCurrency(125000)},
      {"Y zero", kVfp, 'Y', Le64(0), 0, Variant::FromCurrency(0)},
      {"Y negative", kVfp, 'Y', Le64(uint64_t(-15000)), 0, Variant::FromCurrency(-15000)},
      {"O negative", kDbase3, 'O', OrderedDouble(-2.5), 0, Variant(-2.5)},
      {"O positive", kDbase3, 'O', OrderedDouble(7.0), 0, Variant(7.0)},
      {"O blank", kDbase3, 'O', std::string(8, '\0'), 0, Variant::Null()},
      {"@ timestamp", kDbase3, '@', OrderedDouble((2451545 + 0.5) * 86400000.0), 0,
       Variant::FromDate(jan1st2000 + 0.5)},
      {"@ blank", kDbase3, '@', std::string(8, '\0'), 0, Variant::Null()},
      {"B Visual FoxPro double", kVfp, 'B', LeDouble(-1.5), 0, Variant(-1.5)},
      // Low bytes that are not zero would name a memo block if read as a reference.
      {"B Visual FoxPro double with low bytes", kVfp, 'B', LeDouble(1.1), 0, Variant(1.1)},
      {"B Visual FoxPro too short", kVfp, 'B', LeDouble(1.1).substr(0, 6), 0, Variant::Null()},
  };
  // Other rows: 'C' trims spaces and control bytes at both ends, and a blank value is Null. An
  // unknown letter decodes as text. '2' is zero-extended, so 65535 stays 65535, and an odd length
  // gives Null. A Visual FoxPro 'B' is a double, read whole even when its low bytes are not zero,
  // and Null if shorter than 8 bytes.
  for (const Case& c : kCases)
    ExpectSame(c.expected, Decode(c.version, c.type, c.raw, c.decimals), c.what);
}

// Upper and lower case T, Y, F and N are accepted; any other letter, including '?' and a space,
// decodes as Null rather than false.
TEST(DbfFieldValueTest, LogicalLetters) {
  const std::pair<const char*, Variant> kCases[] = {
      {"T", Variant(true)},   {"t", Variant(true)},   {"Y", Variant(true)},  {"y", Variant(true)},
      {"F", Variant(false)},  {"f", Variant(false)},  {"N", Variant(false)}, {"n", Variant(false)},
      {"?", Variant::Null()}, {" ", Variant::Null()},
  };
  for (const auto& [text, expected] : kCases)
    ExpectSame(expected, Decode(kDbase3, 'L', text), text);
}

// Because ExpectSame compares types, these rows also fix the result type. Converted text that fits
// the engine's code page is a narrow string, while text that does not comes back as UTF-16.
TEST(DbfFieldValueTest, TextsAreConvertedFromTheTableCodePage) {
  struct CodePageCase {
    int codePage;
    std::string raw;
    Variant expected;
  };
  const CodePageCase kCases[] = {
      {0, "citt\xE0", Variant("citt\xE0")},    // as stored
      {1252, "\x80 5", Variant("\x80 5")},     // already the engine's code page
      {850, "citt\x85", Variant("citt\xE0")},  // DOS Italian: a grave accent
      {437, "\x9C", Variant("\xA3")},          // pound sign
      {866, "\x80\xA0", Variant(std::u16string(u"\u0410\u0430"))},  // Cyrillic stays UTF-16
  };
  for (const auto& c : kCases)
    ExpectSame(c.expected, Decode(kDbase3, 'C', c.raw, 0, c.codePage),
               "code page " + std::to_string(c.codePage));
}

// The map plays the part of a memo file. Block 12 holds text in code page 850, block 13 holds
// binary bytes with an embedded NUL, and unknown blocks give nullopt.
TEST(DbfFieldValueTest, MemoReferences) {
  std::map<uint32_t, std::string> memos = {
      {7, "seven"}, {12, "citt\x85"}, {13, std::string("\x85\0", 2)}};
  // Returns nullopt for a block absent from the map; the decoder turns that into Null, as the row
  // for block 99 expects.
  auto memo = [&memos](uint32_t block) -> std::optional<std::string> {
    auto it = memos.find(block);
    return it == memos.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  struct MemoCase {
    const char* what;
    TDBFVersion version;
    char type;
    std::string raw;
    Variant expected;
  };
  // dBase references are right-aligned decimal text, while Visual FoxPro ones are 4-byte
  // little-endian words. Text memos ('M') are converted from code page 850, and binary ones ('G',
  // 'P') are kept as stored. In dBase, block 0 and non-numeric text fall back to the trimmed field
  // text, but Visual FoxPro block 0 is Null. Outside Visual FoxPro, 'B' is a memo reference even
  // when only 4 bytes wide.
  const MemoCase kCases[] = {
      {"text block number", kDbase3, 'M', "         7", Variant("seven")},
      {"text memo converted", kDbase3, 'M', "        12", Variant("citt\xE0")},
      {"binary memo as stored", kDbase3, 'G', "        13", Variant(std::string("\x85\0", 2))},
      {"B outside Visual FoxPro is a memo", kDbase3, 'B', "         7", Variant("seven")},
      {"B memo narrower than a double", kDbase3, 'B', "   7", Variant("seven")},
      {"block 0 keeps the text", kDbase3, 'M', "         0", Variant("0")},
      {"not a number keeps the text", kDbase3, 'M', "      abc ", Variant("abc")},
      {"blank", kDbase3, 'M', "          ", Variant::Null()},
      {"block past the memo file", kDbase3, 'M', "        99", Variant::Null()},
      {"Visual FoxPro binary block", kVfp, 'M', Le32(7), Variant("seven")},
      {"Visual FoxPro block 0", kVfp, 'M', Le32(0), Variant::Null()},
      {"Visual FoxPro picture", kVfp, 'P', Le32(13), Variant(std::string("\x85\0", 2))},
  };
  // Every row decodes with code page 850, so text memos show the conversion and binary ones show
  // its absence.
  for (const auto& c : kCases)
    ExpectSame(c.expected, Decode(c.version, c.type, c.raw, 0, 850, memo), c.what);
}

// The reader shares one cell among the records that name one memo block, so a field that names
// a block where it holds none would hand one record's value to the others.
TEST(DbfFieldValueTest, MemoBlockIsNamedOnlyByMemoReferences) {
  struct BlockCase {
    const char* what;
    TDBFVersion version;
    char type;
    std::string raw;
    std::optional<uint32_t> expected;
  };
  const BlockCase kCases[] = {
      {"dBase text block number", kDbase3, 'M', "         7", 7},
      {"dBase B", kDbase3, 'B', "        12", 12},
      {"dBase general", kDbase3, 'G', "        13", 13},
      {"dBase block 0", kDbase3, 'M', "         0", std::nullopt},
      {"dBase blank", kDbase3, 'M', "          ", std::nullopt},
      {"Visual FoxPro binary block", kVfp, 'M', Le32(7), 7},
      {"Visual FoxPro picture", kVfp, 'P', Le32(13), 13},
      {"Visual FoxPro memo too short", kVfp, 'M', Le16(7), std::nullopt},
      {"Visual FoxPro double", kVfp, 'B', LeDouble(1.1), std::nullopt},
      {"Visual FoxPro negative double", kVfp, 'B', LeDouble(-4.4), std::nullopt},
      {"Visual FoxPro integer", kVfp, 'I', Le32(7), std::nullopt},
      {"text", kDbase3, 'C', "         7", std::nullopt},
  };
  // MemoBlock answers only for fields that hold a memo reference: dBase 'M', 'B' and 'G' as
  // decimal text, and Visual FoxPro 'M' and 'P' as 4-byte words. Block 0, blank text, a reference
  // narrower than 4 bytes, a Visual FoxPro 'B' double, an 'I' integer and a 'C' text all give
  // nullopt.
  for (const BlockCase& c : kCases) {
    DbfField field;
    field.Type = c.type;
    field.Length = static_cast<uint8_t>(c.raw.size());
    // Offset 1, behind a single '#' byte, checks that MemoBlock reads the field at its offset just
    // as Decode does.
    field.Offset = 1;
    const std::string record = "#" + c.raw;
    // No reader is passed, since MemoBlock only locates the block and these cases still expect
    // block numbers.
    const DbfValueDecoder decoder(c.version, 0, nullptr);
    EXPECT_EQ(c.expected, decoder.MemoBlock(field, {reinterpret_cast<const uint8_t*>(record.data()),
                                                    record.size()}))
        << c.what;
  }
}

TEST(DbfFieldValueTest, MemoFailuresPropagate) {
  auto failing = [](uint32_t) -> std::optional<std::string> {
    throw EFOpenError("Cannot open file \"t.dbt\".");
  };
  // An exception thrown by the memo reader must reach the caller unchanged; it is not turned into
  // Null the way a missing block is.
  EXPECT_THROW(Decode(kDbase3, 'M', "         1", 0, 0, failing), EFOpenError);
}

TEST(DbfFieldValueTest, Alignment) {
  // Only the currency 'Y' and the ordered doubles '@' and 'O' are right-justified. Every other
  // letter listed below is left-justified, including numeric 'N' and 'F' and the binary integers.
  for (char type : std::string("Y@O")) EXPECT_EQ(taRightJustify, DbfFieldAlignment(type)) << type;
  for (char type : std::string("CNFDLTIB+248MGPX"))
    EXPECT_EQ(taLeftJustify, DbfFieldAlignment(type)) << type;
}

}  // namespace
}  // namespace vz
