#pragma once
// Test-only writer of dBase/FoxPro tables and their memo files, so every fixture of the
// dBase reader is built by code: valid images first, then damaged on purpose by the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace vz::dbftest {

// One field descriptor as written: name (at most 11 bytes), type letter, length, decimals.
struct DbfFieldSpec {
  std::string Name;
  char Type = 'C';
  uint8_t Length = 1;
  uint8_t Decimals = 0;
};

// Builds a table image: a 32-byte header, the descriptors, the 0x0D terminator, optional
// extra header bytes (Visual FoxPro's backlink area), the records and the 0x1A end marker.
// Header fields are computed from the content unless overridden for a damaged image.
class DbfWriter {
 public:
  DbfWriter(uint8_t version, std::vector<DbfFieldSpec> fields);

  DbfWriter& LanguageDriver(uint8_t id);
  DbfWriter& ExtraHeaderBytes(size_t count);
  DbfWriter& RecordCountOverride(uint32_t count);
  DbfWriter& HeaderLengthOverride(uint16_t length);
  DbfWriter& RecordLengthOverride(uint16_t length);
  DbfWriter& WithoutEndMarker();

  // Appends a record; each value is the field's raw bytes, padded with spaces to the field
  // length (or cut to it). Missing trailing values are blank.
  DbfWriter& Record(const std::vector<std::string>& values, bool deleted = false);

  std::string Bytes() const;

 private:
  uint8_t version_;
  std::vector<DbfFieldSpec> fields_;
  std::vector<std::string> records_;
  uint8_t languageDriver_ = 0;
  size_t extraHeaderBytes_ = 0;
  int64_t recordCount_ = -1;
  int32_t headerLength_ = -1;
  int32_t recordLength_ = -1;
  bool endMarker_ = true;

  uint16_t NaturalRecordLength() const;
};

// Builds a memo file in one of the three layouts; Add returns the block number to store in
// the table's memo field.
class MemoFileWriter {
 public:
  enum class Layout { DbaseIII, DbaseIV, FoxPro };
  MemoFileWriter(Layout layout, uint16_t blockSize);

  // dBase III: text, then 0x1A 0x1A. dBase IV: FF FF 08 00, 32-bit length counting the
  // 8-byte block header, text. FoxPro: 32-bit type, 32-bit length (big-endian), text.
  uint32_t Add(const std::string& text, uint32_t foxType = 1);
  // Appends raw bytes at the next block (for damaged memo blocks).
  uint32_t AddRaw(const std::string& bytes);

  std::string Bytes() const;

 private:
  Layout layout_;
  uint16_t blockSize_;
  std::string body_;

  uint32_t Append(const std::string& block);
};

// Field encoders for binary types.
std::string Le16(uint16_t v);
std::string Le32(uint32_t v);
std::string Be32(uint32_t v);
std::string Le64(uint64_t v);
std::string LeDouble(double v);
// The order-preserving big-endian form of a double used by "O" and "@" fields.
std::string OrderedDouble(double v);
// A right-justified number text of the given width, as dBase writes "N" fields.
std::string RightJustified(const std::string& text, size_t width);

}  // namespace vz::dbftest
