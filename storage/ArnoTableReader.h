#pragma once
// Reads a table image (layout in ArnoTableFormat.h) into a record store. Nothing read from
// the image is trusted: every count and length is checked against the bytes present before
// anything is allocated for it, and every loop is bounded by the image's size.
#include <cstdint>
#include <span>
#include <string>

#include "rtl/ByteReader.h"

namespace vz {

class TArnoCursor;
struct TArnoField;

class ArnoTableReader {
 public:
  // `image` is the whole table image; a protected body is deciphered in place. `cursor` is
  // emptied with its descriptors, its note and its protection (TArnoCursor::LoadTableStream).
  ArnoTableReader(TArnoCursor& cursor, std::span<uint8_t> image);

  // Reads the image into the store and returns "" after a clean load and the warning after a
  // partial open. Damage raises EArnoStoreError with the message the table's open shows;
  // emptying the store after a failure is the caller's.
  std::string Load();

 private:
  // The header up to the descriptor text, which goes to the store; returns the record count.
  int32_t ReadTableHeader();
  void ReadPasswordBlock();
  void DecipherBody();
  void ReadNote();
  // Reads records until the declared count or the image's end. Damage found inside the
  // records is the warning of a partial open when the store allows one.
  std::string ReadRecords(int32_t recordCount);
  // Reads one record at the position and appends it as an esUnchanged entry; on failure
  // nothing is appended.
  void ReadStoredRecord();
  void ReadFieldValues(uint8_t* record);
  void ReadValue(uint8_t length, const TArnoField& field, uint8_t* record);

  TArnoCursor& cursor_;
  std::span<uint8_t> image_;
  ByteReader in_;
  int32_t recordsRead_ = 0;
};

}  // namespace vz
