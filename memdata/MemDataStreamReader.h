#pragma once
// TMemDataStreamReader: reads the binary data stream, a snapshot of an in-memory dataset's rows
// (TMemPersistent), into the dataset. The dataset reads this format only; nothing writes it.
//
// Stream layout (little-endian throughout):
//
//   part                         size       meaning
//   header (optional)            3          "Ver"; a stream not starting so has no header and
//                                           version 0
//                                8          version, IEEE double; below 1.0 counts as 1.0
//   field count                  4          int32, at least 1
//   descriptor, field-count times:
//     size                       4          int32 (value size, or text size: FieldReader.h)
//     type number                2          int16 (memdata/StreamFieldTypes.h; others unknown)
//     name length                2          int16, 0 .. 255
//     name                       length     Windows-1252 text, cut at a zero byte
//   records, to the end          ...        one value per descriptor, in descriptor order, in
//                                           the layouts of memdata/FieldReader.h
//
// Trusting nothing: every read is bounds-checked, and a header or field table that is cut
// short, a version that is not a number, a field count below 1 or above what the bytes can
// hold, a name length or descriptor size out of range, or a descriptor whose name matches a
// dataset field of another kind or value size refuses the whole stream before anything is
// changed. Counts inside records are cut by the bytes that remain; a record cut short ends
// the records.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "memdata/FieldReader.h"
#include "rtl/ByteReader.h"

namespace vz {

class TCustomMemData;
class TField;

class TMemDataStreamReader {
 public:
  // The largest descriptor size accepted: no value of a field is larger.
  static constexpr std::int32_t kMaxDescriptorSize = 0xFFFF;

  // Reads the header and field table of `bytes` (which must outlive the reader) and matches
  // each descriptor with the field of `dataSet` of the same name (without regard to case).
  // Raises EMemDataError "The data is incorrect" for a damaged header or table. The dataset's
  // fields must not change while the reader lives.
  TMemDataStreamReader(TCustomMemData& dataSet, std::string_view bytes);

  // 0 for a stream without header, else the header's version (at least 1.0).
  double Version() const { return version_; }
  const std::vector<std::unique_ptr<TFieldReader>>& Readers() const { return readers_; }

  // Appends every complete record to the rows of the dataset, which must be open: RecId
  // RecordCount + 1, the values of matched fields, null for the others.
  void Read();

 private:
  void ReadHeader();
  void ReadFieldTable();
  void AddRecord();

  TCustomMemData& dataSet_;
  ByteReader stream_;
  double version_ = -1;
  std::vector<std::unique_ptr<TFieldReader>> readers_;
  // The dataset fields the stream fills, with their readers; fields without one stay null.
  std::vector<std::pair<TField*, const TFieldReader*>> targets_;
};

}  // namespace vz
