// Field reads and writes of TArnoDataset: the record each state shows, the null rule, blob
// values, and the default values of new records.
#include <algorithm>
#include <cstring>

#include "db/DateTimeFields.h"
#include "db/Field.h"
#include "db/StringFields.h"
#include "rtl/Clock.h"
#include "storage/ArnoBlobStream.h"
#include "storage/ArnoDataset.h"
#include "storage/ArnoUtils.h"

namespace vz {

namespace {

// Types whose all-zero slot is a value (0, False, 0.0, midnight) rather than null.
bool ZeroIsValue(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftTime:
    case ftAutoInc:
      return true;
    default:
      return false;
  }
}

bool IsLongString(const TArnoField& field) {
  return field.TypeCode == TArnoFieldType::String;
}

// Numbers and dates fill slots of 2, 4 or 8 bytes: a copy of a known size is a single move.
void CopySlot(uint8_t* out, const uint8_t* slot, size_t count) {
  switch (count) {
    case 2:
      std::memcpy(out, slot, 2);
      break;
    case 4:
      std::memcpy(out, slot, 4);
      break;
    case 8:
      std::memcpy(out, slot, 8);
      break;
    default:
      std::memcpy(out, slot, count);
  }
}

// The length of the text at `chars`, which ends at a zero byte or after `limit` bytes (short
// slots: a plain loop beats a library call).
size_t TextLength(const char* chars, size_t limit) {
  size_t length = 0;
  while (length < limit && chars[length] != 0) ++length;
  return length;
}

}  // namespace

// Only record buffers have a calculated-field area; key records, the store's records and
// backups hold the record image alone.
TArnoDataset::StateRecord TArnoDataset::RecordForOtherState() {
  switch (State()) {
    case dsEdit:
    case dsInsert:
    case dsNewValue:
      return {ActiveBuffer(), true};
    case dsSetKey:
      return {currentKey_ ? currentKey_->record.get() : nullptr, false};
    case dsCalcFields:
      return {lookupBuffer_ ? lookupBuffer_ : CalcBuffer(), true};
    case dsFilter:
      return {filterEntry_ ? filterEntry_->MutableData() : nullptr, false};
    case dsOldValue: {
      const TRecordBuffer active = ActiveBuffer();
      if (!active || IsEmpty()) return {nullptr, false};
      const TArnoEntry* entry = Cursor().FindEntry(ReadTrailer(active).entry);
      if (entry && entry->Backup()) return {const_cast<uint8_t*>(entry->Backup()), false};
      return {active, true};
    }
    default:
      return {nullptr, false};
  }
}

const uint8_t* TArnoDataset::RecordForDataRead(const StateRecord& state) const {
  if (list_.empty() && State() != dsInsert && State() != dsFilter) return nullptr;
  return state.record;
}

bool TArnoDataset::GetFieldData(TField* field, void* buffer) {
  if (!store_) return false;
  const StateRecord state = RecordForState();
  if (!state.record) return false;
  const auto size = static_cast<size_t>(field->DataSize());
  if (field->FieldNo() <= 0) {
    if (buffer) std::memset(buffer, 0, size);
    if (!state.hasCalcArea) return false;
    const uint8_t* slot = state.record + recordSize_ + field->Offset();
    if (slot[0] == 0) return false;
    if (buffer) std::memcpy(buffer, slot + 1, size);
    return true;
  }
  const uint8_t* record = RecordForDataRead(state);
  if (!record) {
    if (buffer) std::memset(buffer, 0, size);
    return false;
  }
  return ReadDataField(field, record, buffer, size);
}

bool TArnoDataset::ReadDataField(TField* field, const uint8_t* record, void* buffer,
                                 size_t size) const {
  auto* out = static_cast<uint8_t*>(buffer);
  const size_t index = static_cast<size_t>(field->FieldNo() - 1);
  bool found = false;
  size_t copied = 0;  // bytes of `out` that hold the value; the rest is zeroed below
  if (index < layout_.size()) {
    const TArnoField& desc = layout_[index];
    const uint8_t* slot = record + desc.Offset;
    if (IsBlobType(desc.TypeCode)) {
      found = !BlobSlotBytes(slot).empty();
    } else if (IsLongString(desc)) {
      const std::string_view text = StrSlotText(slot);
      found = !text.empty();
      if (found && out) {
        copied = std::min({text.size(), static_cast<size_t>(std::max(field->Size(), 0)), size});
        std::memcpy(out, text.data(), copied);
      }
    } else if (ZeroIsValue(field->DataType()) || !IsAllZero(slot, desc.Width)) {
      found = true;
      if (out) {
        copied = std::min(size, static_cast<size_t>(desc.Width));
        CopySlot(out, slot, copied);
        // A short text keeps its terminator even when the field is wider than the slot.
        if (field->DataType() == ftString && size > 0) copied = std::min(copied, size - 1);
      }
    }
  }
  if (out && copied < size) std::memset(out + copied, 0, size - copied);
  return found;
}

std::string TArnoDataset::GetFieldText(TField* field) {
  const size_t index = static_cast<size_t>(field->FieldNo() - 1);
  const int dataSize = field->DataSize();
  const bool plainText =
      store_ && field->FieldNo() > 0 && field->DataType() == ftString && dataSize > 0 &&
      index < layout_.size() &&
      (layout_[index].TypeCode == TArnoFieldType::SmallStr || IsLongString(layout_[index]));
  if (!plainText) return TDataSet::GetFieldText(field);
  const StateRecord state = RecordForState();
  const uint8_t* record = state.record ? RecordForDataRead(state) : nullptr;
  if (!record) return {};
  const TArnoField& desc = layout_[index];
  const uint8_t* slot = record + desc.Offset;
  // The characters GetFieldData would copy, up to the zero byte that ends them there.
  if (IsLongString(desc))
    return std::string(
        StrSlotText(slot).substr(0, static_cast<size_t>(std::max(field->Size(), 0))));
  const auto* chars = reinterpret_cast<const char*>(slot);
  return std::string(chars, TextLength(chars, std::min(static_cast<size_t>(desc.Width),
                                                       static_cast<size_t>(dataSize - 1))));
}

void TArnoDataset::SetFieldData(TField* field, const void* buffer) {
  const TDataSetState state = State();
  const bool writable = state == dsEdit || state == dsInsert || state == dsSetKey ||
                        state == dsCalcFields || state == dsFilter || state == dsNewValue;
  if (!writable) DatabaseError("Table is not in edit or insert mode");
  const StateRecord target = RecordForState();
  const bool calculated = field->FieldNo() <= 0;
  // The filter state shows the store's own record: a write there would change a stored record
  // behind the change count, so only edit, insert and key buffers take data-field writes.
  if (!target.record || (calculated && !target.hasCalcArea) || (!calculated && state == dsFilter)) {
    DatabaseError("Table is not in edit or insert mode");
  }
  if (calculated) {
    uint8_t* slot = target.record + recordSize_ + field->Offset();
    slot[0] = buffer ? 1 : 0;
    const auto size = static_cast<size_t>(field->DataSize());
    if (buffer) {
      std::memcpy(slot + 1, buffer, size);
    } else {
      std::memset(slot + 1, 0, size);
    }
  } else {
    if (state == dsCalcFields) DatabaseError("Cannot edit CalcFields");
    if (field->ReadOnly() && state != dsSetKey) {
      DatabaseError("Field '" + field->DisplayName() + "' is read only!");
    }
    // The store numbers AutoInc fields itself at the post.
    if (field->DataType() == ftAutoInc && state != dsSetKey) return;
    field->Validate(buffer);
    WriteDataField(field, target.record, buffer);
  }
  if (state != dsSetKey && state != dsCalcFields && state != dsFilter) {
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
  }
}

void TArnoDataset::WriteDataField(TField* field, uint8_t* record, const void* buffer) {
  const size_t index = static_cast<size_t>(field->FieldNo() - 1);
  if (index >= layout_.size()) return;
  const TArnoField& desc = layout_[index];
  uint8_t* slot = record + desc.Offset;
  if (IsBlobType(desc.TypeCode)) {
    if (!buffer) FreeHeapValue(slot, desc.TypeCode);
    return;
  }
  if (IsLongString(desc)) {
    const auto* text = static_cast<const char*>(buffer);
    SetStrSlotText(
        slot, buffer ? std::string_view(text, strnlen(text, static_cast<size_t>(field->DataSize())))
                     : std::string_view());
    return;
  }
  std::memset(slot, 0, desc.Width);
  if (!buffer) return;
  size_t size = std::min(static_cast<size_t>(field->DataSize()), static_cast<size_t>(desc.Width));
  // A SmallStr slot keeps its last byte as the terminator.
  if (desc.TypeCode == TArnoFieldType::SmallStr && size == desc.Width && size > 0) --size;
  std::memcpy(slot, buffer, size);
}

// Blob values live outside the fixed slots, so they are read and written only here, on behalf
// of the blob streams; a field that is not one of the store's blob fields has no such value.
std::span<const uint8_t> TArnoDataset::BlobValue(const TField& field) {
  const size_t index = static_cast<size_t>(field.FieldNo() - 1);
  const StateRecord state = RecordForState();
  if (!store_ || !state.record || index >= layout_.size() || !IsBlobType(layout_[index].TypeCode))
    return {};
  return BlobSlotBytes(state.record + layout_[index].Offset);
}

void TArnoDataset::StoreBlobValue(TField& field, std::span<const uint8_t> bytes) {
  const size_t index = static_cast<size_t>(field.FieldNo() - 1);
  if (index >= layout_.size() || !IsBlobType(layout_[index].TypeCode)) return;
  // The length is stored as a 32-bit count and the reader refuses more than this.
  if (bytes.size() > static_cast<size_t>(kMaxBlobLength))
    DatabaseError("Field '" + field.DisplayName() + "': value too large");
  SetBlobSlotBytes(ActiveBuffer() + layout_[index].Offset, bytes);
  DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(&field));
}

std::unique_ptr<TStream> TArnoDataset::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  return std::make_unique<TArnoBlobStream>(*this, field, mode);
}

void TArnoDataset::AssignDefaultValue(TField* field) {
  const std::string& expression = field->DefaultExpression();
  if (expression == "TODAY" && dynamic_cast<TDateField*>(field)) {
    field->SetAsDateTime(Date());
  } else if (expression == "NOW" && dynamic_cast<TDateTimeField*>(field)) {
    field->SetAsDateTime(Now());
  } else if (expression == "UNICOD" && dynamic_cast<TStringField*>(field)) {
    field->SetAsString(MakeUniqueCode());
  } else {
    field->SetAsString(expression);
  }
}

void TArnoDataset::DoOnNewRecord() {
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields(i);
    if (field->FieldNo() > 0 && !field->DefaultExpression().empty()) AssignDefaultValue(field);
  }
  AssignMasterValues();
  TDataSet::DoOnNewRecord();
}

}  // namespace vz
