#pragma once
// Writes the image of a record store (layout in ArnoTableFormat.h) into a stream. Records
// are gathered in a chunk and written a chunk at a time; a protected body is enciphered
// chunk by chunk in file order, which gives the same bytes as one pass over the whole body.
#include <cstdint>
#include <vector>

#include "storage/Sapphire.h"

namespace vz {

class TArnoCursor;
class TStream;
struct TArnoField;

class ArnoTableWriter {
 public:
  explicit ArnoTableWriter(TArnoCursor& cursor);

  // Writes the image at the stream's position, leaves the stream after it and returns its
  // TotalLength. A store with a password is written protected under its plain password block
  // (TArnoCursor::WriteTableStream makes a new one first). Stream errors propagate; the
  // store's statuses never change.
  int32_t Write(TStream& stream);

 private:
  void AppendRecord(const uint8_t* record);
  // Appends the value of one field; returns its length byte (0 when absent).
  uint8_t AppendValue(const TArnoField& field, const uint8_t* slot);
  void Flush(TStream& stream, bool force);

  TArnoCursor& cursor_;
  bool protected_ = false;
  TSapphire cipher_;
  std::vector<uint8_t> chunk_;
};

}  // namespace vz
