/*
 * Decodes the fixed 32-byte table header and the field descriptors after it, bounded by the header
 * length, the bytes given, the 256-field cap and the 0x0D terminator. Field offsets are rebuilt by
 * summing the lengths in order, and the record length is raised to cover them. DbfRecordsPresent
 * then caps the claimed record count by what the file size can hold.
 */
#include "import/DbfHeader.h"

#include <algorithm>

#include "rtl/ByteReader.h"

namespace vz {

TDBFVersion DbfVersionFromByte(uint8_t version) {
  switch (version) {
    case 0x83:
      return TDBFVersion::dBase3Memo;
    case 0x05:
    case 0xFB:
      return TDBFVersion::FoxPro;
    case 0xF5:
      return TDBFVersion::FoxProMemo;
    case 0x8B:
      return TDBFVersion::dBase4Memo;
    case 0x30:
    case 0x31:
    case 0x32:
      return TDBFVersion::VFP3;
    default:
      return TDBFVersion::dBase3;
  }
}

bool DbfVersionUsesFpt(TDBFVersion version) {
  return version == TDBFVersion::FoxPro || version == TDBFVersion::FoxProMemo ||
         version == TDBFVersion::VFP3;
}

namespace {

DbfField ParseDescriptor(ByteReader& in, uint32_t offset) {
  std::string_view name = in.Bytes(11);
  DbfField field;
  // find gives npos when the name fills all 11 bytes, and the min keeps the whole 11 then.
  field.Name = std::string(name.substr(0, std::min(name.find('\0'), name.size())));
  field.Type = static_cast<char>(in.U8());
  // The stored offset is skipped because ParseDbfHeader recomputes it. The final skip of 14 brings
  // the reader to the next 32-byte descriptor.
  in.Skip(4);
  field.Length = in.U8();
  field.Decimals = in.U8();
  in.Skip(14);
  field.Offset = offset;
  return field;
}

}  // namespace

DbfHeader ParseDbfHeader(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  DbfHeader header;
  header.VersionByte = in.U8();
  header.Version = DbfVersionFromByte(header.VersionByte);
  in.Skip(3);
  header.ClaimedRecordCount = in.U32();
  header.HeaderLength = in.U16();
  const uint16_t claimedRecordLength = in.U16();
  in.Skip(17);
  header.LanguageDriver = in.U8();
  in.Skip(2);

  // Descriptors lie inside the header length; the terminator ends them early, so the area
  // Visual FoxPro keeps after them is never taken for fields.
  const size_t declared =
      header.HeaderLength >= 33 ? (header.HeaderLength - 33u) / kDbfDescriptorSize : 0;
  // Each bound limits the descriptors separately; the 33 of declared is the 32-byte table header
  // plus the terminator byte, so a header length of 97 declares (97 - 33) / 32 = 2 fields.
  const size_t limit = std::min({declared, kDbfMaxFields, in.Remaining() / kDbfDescriptorSize});
  uint32_t offset = 0;
  for (size_t i = 0; i < limit; ++i) {
    // Peeking is in range: limit is at least 1 only when 32 or more bytes remain.
    if (bytes[in.Position()] == kDbfDescriptorTerminator) break;
    header.Fields.push_back(ParseDescriptor(in, offset));
    offset += header.Fields.back().Length;
  }
  // The 1 is the deletion flag. Fields of 10 and 5 bytes give at least 16 bytes per record even
  // when the header claims 0, which also keeps DbfRecordsPresent from dividing by zero.
  header.RecordLength = std::max<uint32_t>(claimedRecordLength, 1 + offset);
  return header;
}

uint32_t DbfRecordsPresent(const DbfHeader& header, uint64_t fileSize) {
  // With a header length of 97, a record length of 16 and 200 bytes, (200 - 97) / 16 = 6 whole
  // records, capped by the claim.
  if (fileSize <= header.HeaderLength) return 0;
  const uint64_t whole = (fileSize - header.HeaderLength) / header.RecordLength;
  return static_cast<uint32_t>(std::min<uint64_t>(whole, header.ClaimedRecordCount));
}

}  // namespace vz
