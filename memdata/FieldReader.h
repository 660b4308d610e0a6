#pragma once
// The field readers of the binary data stream (memdata/MemDataStreamReader.h): one per field
// descriptor, each reading that field's value of every record in the layout of its kind and of
// the stream's version, and writing it into the row of the dataset field it matched.
//
// Value layouts (little-endian; c counts characters of CharSize bytes):
//
//   kind (version)          layout                                          present when
//   ordinal, version 0      size bytes: the native value                    always
//   ordinal, version > 0    flag byte, then size bytes (also when null)     flag = 1
//   blob, any version       count n: int32, then n bytes                    n > 0
//   text, below 1.85        count c: int32; ftWideString with c > 1: one    c > 1
//                           more byte; then c characters (ftWideString
//                           only when c > 1)
//   text, 1.85 and later    flag byte; when 1: count c: int32, then c       flag = 1
//                           characters
//
// Kind: blob for the blob types, text for ftString, ftWideString and ftGuid, ordinal for the
// rest (ftUnknown included). A text's descriptor size is, below 1.905, the value area
// (characters + 1) for ftString and the characters for ftWideString and ftGuid; from 1.905 on,
// the characters for all three. A text keeps at most that many characters and at most the
// dataset field's Size (the rest is skipped) and stops at its first zero character. A negative
// count is no value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "db/FieldType.h"

namespace vz {

class ByteReader;
class TField;
class TMemField;

class TFieldReader {
 public:
  // A reader of the descriptor `name` of `fieldType` and `size`, matched to `field` (or none).
  TFieldReader(std::string name, TFieldType fieldType, std::int32_t size, TField* field)
      : name_(std::move(name)), field_(field), fieldType_(fieldType), size_(size) {}
  virtual ~TFieldReader() = default;
  TFieldReader(const TFieldReader&) = delete;
  TFieldReader& operator=(const TFieldReader&) = delete;

  // Reads the field's value of one record at the stream's position, in the layout of
  // `version` (0 for a stream without header). Raises EReadError when the stream ends inside
  // the value. A reader without a dataset field skips the value in the same layout.
  virtual void ReadValue(ByteReader& stream, double version) = 0;
  // Writes the value read last into `column`'s cell of `row`, which must be the column of
  // Field(); leaves the cell null when the value was null.
  virtual void WriteCell(const TMemField& column, std::uint8_t* row) const;

  const std::string& Name() const { return name_; }
  // The dataset field the descriptor's name matched, or nullptr.
  TField* Field() const { return field_; }
  TFieldType FieldType() const { return fieldType_; }
  // The value read last is present.
  bool HasValue() const { return flag_ == 1; }
  // The bytes of the blob value read last (empty: none).
  std::string_view BlobText() const { return value_; }

 protected:
  std::string name_;
  TField* field_;
  TFieldType fieldType_;
  std::int32_t size_;  // the descriptor's size
  std::string value_;  // the value read last (kept only with a dataset field)
  int flag_ = 1;
};

// The reader for a descriptor (its name, stream type number and size) of a stream of
// `version`, matched to the dataset field `field` (nullptr: none). Raises EMemDataError "The
// data is incorrect" when `field` is of another kind than the descriptor (a text field of
// another character size counts as another kind) or, for an ordinal descriptor, of another
// value size.
std::unique_ptr<TFieldReader> MakeFieldReader(std::string name, int typeNo, std::int32_t size,
                                              double version, TField* field);

}  // namespace vz
