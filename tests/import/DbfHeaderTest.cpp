/*
 * Checks ParseDbfHeader, DbfVersionFromByte and DbfRecordsPresent on headers built with DbfWriter.
 * Its overrides let a test set header length, record length or record count to values that
 * disagree with the fields. The parser trusts those values only as far as the bytes exist:
 * descriptors stop at the terminator, the claimed header length or the end of input. The record
 * length is raised to cover the fields, and the record count is capped by the file size.
 */
#include <gtest/gtest.h>

#include "DbfWriter.h"
#include "import/DbfHeader.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using dbftest::DbfFieldSpec;
using dbftest::DbfWriter;

DbfHeader Parse(const std::string& bytes) {
  return ParseDbfHeader({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

TEST(DbfHeaderTest, VersionBytes) {
  const std::pair<uint8_t, TDBFVersion> kCases[] = {
      {0x03, TDBFVersion::dBase3}, {0x83, TDBFVersion::dBase3Memo}, {0x05, TDBFVersion::FoxPro},
      {0xFB, TDBFVersion::FoxPro}, {0xF5, TDBFVersion::FoxProMemo}, {0x8B, TDBFVersion::dBase4Memo},
      {0x30, TDBFVersion::VFP3},   {0x31, TDBFVersion::VFP3},       {0x32, TDBFVersion::VFP3},
      {0x04, TDBFVersion::dBase3}, {0x00, TDBFVersion::dBase3},     {0xFF, TDBFVersion::dBase3},
  };
  // Bytes not in the table, such as 0x04, 0x00 and 0xFF, fall back to dBase3 instead of failing.
  for (const auto& [byte, version] : kCases)
    EXPECT_EQ(version, DbfVersionFromByte(byte)) << int(byte);
}

TEST(DbfHeaderTest, FieldsFollowTheHeaderWithRunningOffsets) {
  const std::string bytes =
      DbfWriter(0x03, {{"NOME", 'C', 20}, {"IMPORTO", 'N', 10, 2}, {"LONGNAME_XY", 'D', 8}})
          .LanguageDriver(0x57)
          .RecordCountOverride(7)
          .Bytes();
  const DbfHeader header = Parse(bytes);
  // 129 = 32 header bytes + 3 * 32 descriptor bytes + 1 terminator; 39 is the 20 + 10 + 8 field
  // bytes plus one more byte in each record.
  EXPECT_EQ(129, header.HeaderLength);
  EXPECT_EQ(7u, header.ClaimedRecordCount);
  EXPECT_EQ(39u, header.RecordLength);
  EXPECT_EQ(0x57, header.LanguageDriver);
  ASSERT_EQ(3u, header.Fields.size());
  EXPECT_EQ("NOME", header.Fields[0].Name);
  EXPECT_EQ("LONGNAME_XY", header.Fields[2].Name);
  EXPECT_EQ('N', header.Fields[1].Type);
  EXPECT_EQ(2, header.Fields[1].Decimals);
  // Offsets are running sums of the widths before each field: 0, then 20, then 20 + 10 = 30. The
  // eleven-character name LONGNAME_XY is read whole.
  EXPECT_EQ(0u, header.Fields[0].Offset);
  EXPECT_EQ(20u, header.Fields[1].Offset);
  EXPECT_EQ(30u, header.Fields[2].Offset);
}

TEST(DbfHeaderTest, DescriptorCountIsBoundedByTheFile) {
  const std::vector<DbfFieldSpec> two = {{"A", 'C', 3}, {"B", 'C', 4}};
  std::vector<DbfFieldSpec> many;
  for (int i = 0; i < 300; ++i) many.push_back({"F" + std::to_string(i), 'C', 1});
  struct Case {
    const char* what;
    std::string bytes;
    size_t fields;
  };
  // The header length in each row bounds how many 32-byte descriptors are read. Below 33 there is
  // room for none, and 32 + 32 + 20 = 84 leaves one whole descriptor. A length past the input is
  // cut at the 96 bytes present, which hold exactly two. The Visual FoxPro area after the
  // terminator is not read as descriptors, and 300 fields stop at 256.
  const Case kCases[] = {
      {"Visual FoxPro area after the terminator",
       DbfWriter(0x30, two).ExtraHeaderBytes(263).Bytes(), 2},
      {"header length below 33", DbfWriter(0x03, two).HeaderLengthOverride(32).Bytes(), 0},
      {"header length cuts a descriptor",
       DbfWriter(0x03, two).HeaderLengthOverride(32 + 32 + 20).Bytes(), 1},
      {"header length past the file",
       DbfWriter(0x03, two).HeaderLengthOverride(60000).Bytes().substr(0, 32 + 64), 2},
      {"no more than 256 fields", DbfWriter(0x03, many).HeaderLengthOverride(65535).Bytes(), 256},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.fields, Parse(c.bytes).Fields.size()) << c.what;
}

TEST(DbfHeaderTest, RecordLengthCoversTheFields) {
  const std::vector<DbfFieldSpec> fields = {{"A", 'C', 3}, {"B", 'C', 4}};
  // The record length must cover 1 + 3 + 4 = 8 bytes. Claims of 0 and 5 are raised to 8, while 8
  // and the larger 300 are kept as claimed.
  const std::pair<uint16_t, uint32_t> kCases[] = {{0, 8}, {5, 8}, {8, 8}, {300, 300}};
  for (const auto& [claimed, effective] : kCases)
    EXPECT_EQ(effective,
              Parse(DbfWriter(0x03, fields).RecordLengthOverride(claimed).Bytes()).RecordLength)
        << claimed;
}

TEST(DbfHeaderTest, ShortHeaderIsAReadError) {
  const std::string bytes = DbfWriter(0x03, {{"A", 'C', 3}}).Bytes();
  // 31 bytes cannot hold the 32-byte fixed header, so parsing throws; exactly 32 bytes parse even
  // though no descriptors are present.
  EXPECT_THROW(Parse(bytes.substr(0, 31)), EReadError);
  EXPECT_NO_THROW(Parse(bytes.substr(0, 32)));
}

TEST(DbfHeaderTest, RecordsPresentNeverExceedTheFile) {
  DbfHeader header;
  header.HeaderLength = 65;
  header.RecordLength = 10;
  struct Case {
    uint32_t claimed;
    uint64_t fileSize;
    uint32_t present;
  };
  // With a 65-byte header and 10-byte records, the count is the smaller of the claim and the whole
  // records that fit. For example, 25 bytes after the header fit 25 / 10 = 2, and a file shorter
  // than its header holds 0.
  const Case kCases[] = {
      {5, 65 + 50 + 1, 5},       // with the end marker
      {5, 65 + 50, 5},           // without it
      {0xFFFFFFFF, 65 + 25, 2},  // a claim the file does not hold
      {2, 65 + 50, 2},           // bytes past the claimed records are not records
      {5, 40, 0},                // header longer than the file
  };
  for (const Case& c : kCases) {
    header.ClaimedRecordCount = c.claimed;
    EXPECT_EQ(c.present, DbfRecordsPresent(header, c.fileSize)) << c.claimed << " " << c.fileSize;
  }
}

}  // namespace
}  // namespace vz
