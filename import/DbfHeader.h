#pragma once
// The table header and field descriptors of a dBase/FoxPro ".dbf" file, decoded without
// trusting any length or count in it.
//
// Table header (32 bytes):
//   offset size meaning
//   0      1    version byte (see DbfVersionFromByte)
//   1      3    date of last update (not used)
//   4      4    record count, little-endian (a claim: never used to allocate)
//   8      2    header length, little-endian: where the records begin
//   10     2    record length, little-endian, the deletion flag included
//   29     1    language driver: the code page of the texts (see DbfCodePage.h)
//
// Field descriptors follow at offset 32, 32 bytes each, until the header length, the
// 0x0D terminator or the 256th descriptor, whichever comes first:
//   0      11   field name, 8-bit characters padded with zero bytes
//   11     1    type letter
//   12     4    offset in the record (ignored: recomputed from the lengths)
//   16     1    field length in bytes
//   17     1    decimal count
//
// Record: one deletion flag byte ('*' deleted, otherwise live), then the fields at their
// offsets, counted from the first byte after the flag.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vz {

enum class TDBFVersion {
  dBase3,
  dBase3Memo,
  FoxPro,
  FoxProMemo,
  dBase4,
  dBase4Memo,
  VFP3,
  dBase5,
  dBase7
};

enum class TDBFMemoType { dmDBT, dmFPT };

constexpr size_t kDbfHeaderSize = 32;
constexpr size_t kDbfDescriptorSize = 32;
constexpr size_t kDbfMaxFields = 256;
constexpr uint8_t kDbfDescriptorTerminator = 0x0D;
constexpr uint8_t kDbfEndOfFile = 0x1A;
constexpr char kDbfDeletedFlag = '*';

struct DbfField {
  std::string Name;  // up to 11 bytes, cut at the first zero byte
  char Type = 'C';
  uint8_t Length = 0;
  uint8_t Decimals = 0;
  uint32_t Offset = 0;  // from the first byte after the deletion flag
};

struct DbfHeader {
  uint8_t VersionByte = 0;
  TDBFVersion Version = TDBFVersion::dBase3;
  uint32_t ClaimedRecordCount = 0;
  uint16_t HeaderLength = 0;
  // The header's record length, raised to cover the deletion flag and every field when
  // the header claims less (zero included), so no field can reach past its record.
  uint32_t RecordLength = 1;
  uint8_t LanguageDriver = 0;
  std::vector<DbfField> Fields;
};

// The version a table's first byte names. Visual FoxPro's 0x30, 0x31 and 0x32 are VFP3,
// 0xFB is FoxPro; a byte not listed gives dBase3.
TDBFVersion DbfVersionFromByte(uint8_t version);

// True for the versions whose memos live in a ".fpt" file whatever the memo setting.
bool DbfVersionUsesFpt(TDBFVersion version);

// Decodes the header from the first bytes of a table file (at most its header length;
// fewer when the file is shorter). Descriptors that the bytes do not hold whole are not
// read. Raises EReadError when fewer than 32 bytes are given.
DbfHeader ParseDbfHeader(std::span<const uint8_t> bytes);

// The number of whole records that follow the header in a file of `fileSize` bytes,
// never more than the header claims.
uint32_t DbfRecordsPresent(const DbfHeader& header, uint64_t fileSize);

}  // namespace vz
