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
  // `image` is the whole table image; a protected body is deciphered in place.
  ArnoTableReader(TArnoCursor& cursor, std::span<uint8_t> image);

  // The whole load (TArnoCursor::LoadTableStream describes the result).
  bool Load(std::string& message);

  // The steps of the load. Each returns false with `message` on failure.
  bool ReadTableHeader(std::string& message, int32_t& recordCount);
  bool ParseFieldDescriptors(std::string& message);
  // Reads one record at the position and appends it as an esUnchanged entry. On failure
  // nothing is appended.
  bool ReadStoredRecord(std::string& message);

 private:
  bool ReadPasswordBlock(std::string& message);
  void DecipherBody();
  bool ReadNote(std::string& message);
  void ReadRecords(int32_t recordCount, std::string& message);
  bool ReadValue(uint8_t length, const TArnoField& field, uint8_t* record, std::string& message);

  TArnoCursor& cursor_;
  std::span<uint8_t> image_;
  ByteReader in_;
  int32_t recordsRead_ = 0;
};

}  // namespace vz
