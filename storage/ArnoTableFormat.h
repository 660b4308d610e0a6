#pragma once
// The ".d" table file: one table per file, read whole into a record store and written back
// whole. All integers little-endian; texts are Windows-1252 bytes without terminator.
//
// Image (the password block exists only with kind 'P'):
//   offset      size  meaning
//   0           4     TotalLength: int32, bytes of the whole image (the reader ignores it)
//   4           1     kind: 'S' plain, 'P' protected, 'E' the rest is an error text
//                     (read only); any other byte reads as 'S'
//   5           40    password block (kind 'P'): 38 GUID characters "{8-4-4-4-12}" enciphered
//                     under the table password, then the CRC-16 of the plain 38 (low, high)
//   5 or 45     4     RecordCount: int32, records that follow
//   +4          4     FieldCount: int32, fields, and length bytes opening every record
//   +4          4     DescriptorLength: int32, bytes of the descriptor text
//   +4          DL    descriptor text: per field "prefix.name letter[size]" + 12 hex, then 14 hex
//   next        3+n   note (optional): '*', int16 n (0..32767), n bytes of text
//   next        ...   RecordCount records: FieldCount length bytes (0 = absent, zero value),
//                     then the values of the present fields in field order
// With kind 'P' everything after the descriptor text is enciphered in one Sapphire II pass
// keyed by the 38 plain GUID characters.
//
// Values by type: SmallInt/Boolean 2 bytes, Integer/Date/Time/AutoInc 4, Double/Currency/
// DateTime 8 (a shorter length byte gives the low-order bytes); SmallStr the characters
// (length byte = count, at most the declared size); String length byte 4, int32 n
// (0..8191), n characters; BLOB/Memo/FmtMemo/Graphic length byte 4, int32 n
// (0..3FFFFFFF hex), n bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vz {

constexpr uint8_t kKindPlain = 'S';
constexpr uint8_t kKindProtected = 'P';
constexpr uint8_t kKindError = 'E';
constexpr size_t kPasswordBlockSize = 40;
constexpr uint8_t kItemSeparator = 0x12;
constexpr uint8_t kDescriptorTerminator = 0x14;
constexpr uint8_t kNoteMarker = '*';
constexpr int32_t kMaxNoteLength = 32767;
// '*' plus the int16 length: the smallest note block.
constexpr size_t kNoteHeaderSize = 3;
// A blank, a letter and the separator: the smallest descriptor item.
constexpr int32_t kMinItemSize = 3;
// The table prefix the writer always uses; it means the table itself.
constexpr const char* kOwnTablePrefix = "XXX";

// Load messages.
constexpr const char* kMsgInvalidPassword = "Invalid password. Table cannot be open";
constexpr const char* kMsgCorruption = "Buffer structure corruption!";
constexpr const char* kMsgFieldSection = "Error in buffer structure (field description section)";
constexpr const char* kMsgUnexpectedEnd = "Unexpected end of buffer";

// The progress percentage of `done` out of `total` (> 0), rounded half to even.
inline int ProgressPercent(int64_t done, int64_t total) {
  return static_cast<int>(
      std::nearbyint(static_cast<double>(done) * 100.0 / static_cast<double>(total)));
}

}  // namespace vz
