/*
 * Sizes and fills the cells of one row-store column: each cell is a has-value byte followed by a
 * value area whose width FieldDataSize picks, and text areas hold Size + 1 characters so that a
 * terminator always fits. SetupColumn has to run in column order, because it places each cell at
 * the owner's running row size and column 0 resets that size. ReadCell, WriteCell and WriteText
 * move values between a row image and native values, bounding text with TextLength.
 * ApplyAutoIncrement numbers a new row's auto-increment cell from the column's highest value.
 */
#include "memdata/MemField.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "db/Field.h"
#include "memdata/MemFields.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

int CharSize(TFieldType type) {
  switch (type) {
    case ftString:
    case ftGuid:
      return 1;
    case ftWideString:
      return 2;
    default:
      return 0;
  }
}

std::size_t FieldDataSize(const TField& field) {
  // These types have no field class of their own, so their width is the record's the data
  // stream carries: the BCD record and the SQL time-stamp record.
  switch (field.DataType()) {
    case ftBCD:
    case ftFMTBcd:
      return 34;
    case ftTimeStamp:
      return 16;
    default:
      break;
  }
  const int charSize = CharSize(field.DataType());
  // Text areas get one character more than Size for the terminator; for example, ftWideString with
  // Size 10 gives 2 * (10 + 1) = 22 bytes, and a negative Size counts as 0, which still leaves
  // room for the terminator alone.
  const int size = charSize > 0 ? charSize * (std::max(field.Size(), 0) + 1) : field.DataSize();
  return static_cast<std::size_t>(std::max(size, 0));
}

std::size_t TextLength(const void* text, std::size_t limit, TFieldType type) {
  switch (CharSize(type)) {
    case 1: {
      const void* zero = std::memchr(text, 0, limit);
      return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) -
                                             static_cast<const char*>(text))
                  : limit;
    }
    case 2: {
      const auto* units = static_cast<const std::uint8_t*>(text);
      std::size_t n = 0;
      while (n < limit && (units[2 * n] | units[2 * n + 1]) != 0) ++n;
      return n;
    }
    default:
      return 0;
  }
}

TMemField::TMemField(TMemFields* owner, std::size_t columnIndex)
    : owner_(owner), columnIndex_(columnIndex) {}

void TMemField::SetupColumn(TField* field) {
  field_ = field;
  dataType_ = field->DataType();
  dataSize_ = FieldDataSize(*field);
  sizeLimit_ = static_cast<std::size_t>(std::max(field->Size(), 0));
  namedRecId_ = SameText(field->FieldName(), "RECID");
  autoInc_ = namedRecId_ || dataType_ == ftAutoInc;
  if (autoInc_) owner_->autoIncColumns_.push_back(this);
  // Column 0 restarts the row size, so setting up the columns again lays out a fresh row. For
  // example, value areas of 4 and 22 bytes give cell offsets 0 and 5 and a row size of 28.
  if (columnIndex_ == 0) owner_->rowSize_ = 0;
  cellOffset_ = owner_->rowSize_;
  owner_->rowSize_ += dataSize_ + 1;
  highestAutoInc_ = 0;
}

bool TMemField::ReadCell(const std::uint8_t* row, void* dest) const {
  const std::uint8_t* cell = row + cellOffset_;
  // A null cell answers false without touching dest, so the value area of a null cell is never
  // read.
  if (cell[0] == 0) return false;
  if (!dest) return true;
  const std::uint8_t* value = cell + 1;
  switch (CharSize(dataType_)) {
    case 1: {
      // The scan stops at sizeLimit_ characters, so n is at most Size, and dest must hold n + 1
      // bytes for the terminator written after the text.
      const std::size_t n = TextLength(value, sizeLimit_, dataType_);
      std::memcpy(dest, value, n);
      static_cast<char*>(dest)[n] = '\0';
      break;
    }
    case 2: {
      const std::size_t n = TextLength(value, sizeLimit_, dataType_);
      auto* text = static_cast<std::u16string*>(dest);
      text->resize(n);
      if (n > 0) std::memcpy(text->data(), value, 2 * n);
      break;
    }
    default:
      std::memcpy(dest, value, dataSize_);
  }
  return true;
}

void TMemField::WriteCell(std::uint8_t* row, const void* source) const {
  std::uint8_t* cell = row + cellOffset_;
  if (!source) {
    cell[0] = 0;
    return;
  }
  cell[0] = 1;
  std::uint8_t* value = cell + 1;
  switch (CharSize(dataType_)) {
    case 1: {
      // Copies at most Size characters, so the terminator written after them still falls inside
      // the Size + 1 byte area.
      const std::size_t n = TextLength(source, sizeLimit_, dataType_);
      std::memcpy(value, source, n);
      value[n] = 0;
      break;
    }
    case 2: {
      const auto* text = static_cast<const std::u16string*>(source);
      // Wide text is cut at Size characters or at its first zero unit, whichever comes first. For
      // example, with Size 3, u"ab\0cd" stores "ab".
      std::size_t n = std::min(text->size(), sizeLimit_);
      const std::size_t zero = text->find(u'\0');
      if (zero != std::u16string::npos) n = std::min(n, zero);
      if (n > 0) std::memcpy(value, text->data(), 2 * n);
      value[2 * n] = 0;
      value[2 * n + 1] = 0;
      break;
    }
    default:
      std::memcpy(value, source, dataSize_);
  }
}

void TMemField::WriteText(std::uint8_t* row, std::string_view text) const {
  std::uint8_t* cell = row + cellOffset_;
  cell[0] = 1;
  // The view need not end with a zero byte: the limit is the smaller of the view's length and
  // Size, so the scan never reads past the view.
  const std::size_t n = TextLength(text.data(), std::min(text.size(), sizeLimit_), dataType_);
  std::memcpy(cell + 1, text.data(), n);
  cell[1 + n] = 0;
}

const std::uint8_t* TMemField::ValueAt(std::size_t rowIndex) const {
  const std::uint8_t* cell = owner_->Row(rowIndex) + cellOffset_;
  return cell[0] != 0 ? cell + 1 : nullptr;
}

bool TMemField::HasValueAt(std::size_t rowIndex) const {
  return owner_->Row(rowIndex)[cellOffset_] != 0;
}

std::optional<std::int32_t> TMemField::AutoIncValue(const std::uint8_t* row) const {
  const std::uint8_t* cell = row + cellOffset_;
  // A value area narrower than an int32 never yields a number, and ApplyAutoIncrement then leaves
  // such a cell alone.
  if (cell[0] == 0 || dataSize_ < sizeof(std::int32_t)) return std::nullopt;
  std::int32_t value;
  std::memcpy(&value, cell + 1, sizeof value);
  return value;
}

void TMemField::ApplyAutoIncrement(std::uint8_t* row, bool keepIncoming) {
  if (dataSize_ < sizeof(std::int32_t)) return;
  const std::optional<std::int32_t> incoming = AutoIncValue(row);
  // For example, with highest 5: an incoming 9 stays and becomes the highest; an incoming 3 stays
  // during a load and becomes 6 otherwise; a null cell becomes 6.
  if (incoming && *incoming > highestAutoInc_) {
    highestAutoInc_ = *incoming;
    return;
  }
  if (incoming && keepIncoming) return;
  // Raising before the increment keeps highestAutoInc_ at INT32_MAX instead of overflowing the
  // signed counter.
  if (highestAutoInc_ == INT32_MAX) {
    throw EOverflow("Auto-increment field '" + AnsiToUtf8(field_->FieldName()) +
                    "' has no numbers left");
  }
  ++highestAutoInc_;
  std::uint8_t* cell = row + cellOffset_;
  cell[0] = 1;
  std::memcpy(cell + 1, &highestAutoInc_, sizeof highestAutoInc_);
}

}  // namespace vz
