#pragma once
// One column of the in-memory dataset's row store and the value helpers its cells use.
//
// Row image: the cells of all columns one after another in column order. A cell is one
// has-value byte followed by the column's value area:
//
//   offset                    size        meaning
//   CellOffset()              1           0 = null, 1 = value present (alone decides null)
//   CellOffset() + 1          DataSize()  the value, little-endian, in the field's native form
//
// Value areas: ftString/ftGuid Size + 1 bytes of Windows-1252 text ending with a zero byte;
// ftWideString 2 * (Size + 1) bytes of UTF-16 ending with a zero unit; every other type the
// field's DataSize() (int16 ftSmallint, uint16 ftWord, int32 ftInteger/ftAutoInc, int64
// ftLargeint, uint16 ftBoolean, double ftFloat/ftCurrency/ftDateTime, int32 ftDate/ftTime,
// the 34-byte BCD record of ftBCD/ftFMTBcd, the 16-byte SQL time stamp of ftTimeStamp).
// A row image of zero bytes is a row of nulls; the value area of a null cell is never read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "db/FieldType.h"

namespace vz {

class TField;
class TMemFields;

// Bytes per character of a text cell: 1 for ftString and ftGuid, 2 for ftWideString, 0 for
// every other type.
int CharSize(TFieldType type);

// Bytes of the value area of `field`'s column: CharSize * (Size + 1) for the text types, 34 for
// ftBCD and ftFMTBcd, 16 for ftTimeStamp, the field's DataSize() otherwise (never negative).
std::size_t FieldDataSize(const TField& field);

// Number of characters before the terminating zero character of the text at `text`, reading
// at most `limit` characters; 0 for types that are not text.
std::size_t TextLength(const void* text, std::size_t limit, TFieldType type);

class TMemField {
 public:
  // A column at position `columnIndex` of `owner`, not yet set up.
  TMemField(TMemFields* owner, std::size_t columnIndex);
  virtual ~TMemField() = default;
  TMemField(const TMemField&) = delete;
  TMemField& operator=(const TMemField&) = delete;

  // Takes the field's type and value size, places the cell after the owner's previous columns
  // (growing the owner's row size) and registers auto-increment columns with the owner.
  // `field` must outlive the column.
  virtual void SetupColumn(TField* field);

  TField* Field() const { return field_; }
  TFieldType DataType() const { return dataType_; }
  std::size_t DataSize() const { return dataSize_; }
  std::size_t CellOffset() const { return cellOffset_; }
  std::size_t ValueOffset() const { return cellOffset_ + 1; }
  std::size_t ColumnIndex() const { return columnIndex_; }
  // The field is named "RecId" (any case).
  bool IsNamedRecId() const { return namedRecId_; }
  // Named RecId or of type ftAutoInc: the store numbers its new rows.
  bool IsAutoInc() const { return autoInc_; }
  // Highest value an auto-increment column has issued or taken since it was set up.
  std::int32_t HighestAutoInc() const { return highestAutoInc_; }
  void SetHighestAutoInc(std::int32_t value) { highestAutoInc_ = value; }

  // Answers the cell's has-value byte in `row`. When it is set and `dest` is given, copies
  // the value in the field's native form: text up to and including its terminator (for
  // ftWideString `dest` is a std::u16string* that receives the characters), other types as
  // DataSize() raw bytes.
  bool ReadCell(const std::uint8_t* row, void* dest) const;
  // Null when `source` is null. Otherwise stores the native value at `source`: text is cut
  // to the field's Size (ftWideString: `source` is a const std::u16string*), other types are
  // DataSize() raw bytes.
  void WriteCell(std::uint8_t* row, const void* source) const;
  // WriteCell of a one-byte text (ftString, ftGuid) given as a view: the same cell as the
  // zero-terminated copy of `text` would give.
  void WriteText(std::uint8_t* row, std::string_view text) const;
  // The value area of the cell in stored row `rowIndex`, or nullptr when the cell is null.
  // rowIndex must be below the owner's RowCount().
  const std::uint8_t* ValueAt(std::size_t rowIndex) const;
  bool HasValueAt(std::size_t rowIndex) const;

  // The auto-increment rule for a row entering the store, with `row` its image and the
  // incoming value taken from it: a value above the highest becomes the highest; otherwise,
  // while a file or stream load runs (`keepIncoming`), a present value stays; otherwise the
  // cell gets highest + 1, which becomes the highest.
  void ApplyAutoIncrement(std::uint8_t* row, bool keepIncoming);

  // The integer value of an auto-increment cell, or nothing when the cell is null.
  std::optional<std::int32_t> AutoIncValue(const std::uint8_t* row) const;

 private:
  TMemFields* owner_;
  TField* field_ = nullptr;
  TFieldType dataType_ = ftUnknown;
  std::size_t dataSize_ = 0;
  std::size_t cellOffset_ = 0;
  std::size_t columnIndex_;
  std::int32_t highestAutoInc_ = 0;
  std::size_t sizeLimit_ = 0;  // characters a text cell holds at most
  bool namedRecId_ = false;
  bool autoInc_ = false;
};

}  // namespace vz
