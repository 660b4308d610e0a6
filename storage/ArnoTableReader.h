#pragma once
// Reads a table image (layout in ArnoTableFormat.h) into a record store. Nothing read from
// the image is trusted: every count and length is checked against the bytes present before
// anything is allocated for it, and every loop is bounded by the image's size.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rtl/ByteReader.h"

namespace vz {

class TArnoCursor;
struct TArnoField;

class ArnoTableReader {
 public:
  // A field whose value is an int32 count and that many bytes, with the largest count allowed.
  struct CountedField {
    size_t index;
    int32_t largest;
  };
  // What a load checks of every record, worked out once per load from the fields. A length
  // byte may be up to the value width, up to the declared size of a SmallStr, and 0 or 4 for
  // the types stored with an int32 count, whose counts have limits of their own.
  struct RecordLimits {
    std::vector<uint8_t> largest;  // per field: the largest length byte
    std::vector<uint8_t> lowBits;  // per field: bits a length byte must not have (3: 0 or 4)
    std::vector<CountedField> counted;

    bool Fits(size_t field, uint8_t length) const {
      return length <= largest[field] && (length & lowBits[field]) == 0;
    }
  };

  // `image` is the whole table image; a protected body is deciphered in place. `cursor` is
  // emptied with its descriptors, its note and its protection (TArnoCursor::LoadTableStream).
  ArnoTableReader(TArnoCursor& cursor, std::span<uint8_t> image);

  // Reads the image into the store and returns "" after a clean load and the warning after a
  // partial open. Damage raises EArnoStoreError with the message the table's open shows;
  // emptying the store after a failure is the caller's.
  std::string Load();

  // Fills `record` (zero-filled, RecordSize bytes of the store's layout) from a stored record
  // that a load of the same store has checked and kept; with `wanted` (a flag per field) only
  // the fields flagged.
  static void DecodeRecord(const TArnoCursor& cursor, std::span<const uint8_t> stored,
                           uint8_t* record, std::span<const uint8_t> wanted = {});
  // Only the value of field `index` (a fixed type or SmallStr) of such a record, into `slot`
  // (zero-filled, the field's Width bytes).
  static void DecodeField(const TArnoCursor& cursor, std::span<const uint8_t> stored, size_t index,
                          uint8_t* slot);

 private:
  // The header up to the descriptor text, which goes to the store; returns the record count.
  int32_t ReadTableHeader();
  void ReadPasswordBlock();
  void DecipherBody();
  void ReadNote();
  // Reads records until the declared count or the image's end. Damage found inside the
  // records is the warning of a partial open when the store allows one.
  std::string ReadRecords(int32_t recordCount);
  // Checks one record at the position and appends it as an esUnchanged entry that keeps its
  // stored bytes; on failure nothing is appended.
  void ReadStoredRecord();

  TArnoCursor& cursor_;
  std::span<uint8_t> image_;
  ByteReader in_;
  int32_t recordsRead_ = 0;
  RecordLimits limits_;
};

}  // namespace vz
