// The editing cycle, field access and the events a load keeps quiet.
#include <climits>
#include <cstring>
#include <vector>

#include "db/DataSetGuards.h"
#include "db/Field.h"
#include "memdata/MemData.h"

namespace vz {

void TCustomMemData::InternalInsert() {
  WriteNextRecId(ActiveBuffer());
}

void TCustomMemData::WriteNextRecId(TRecordBuffer buffer) const {
  if (!recIdField_) return;
  const TMemField* column = store_.ColumnOf(recIdField_);
  if (!column || column->HighestAutoInc() == INT32_MAX) return;
  const std::int32_t id = column->HighestAutoInc() + 1;
  column->WriteCell(buffer, &id);
}

void TCustomMemData::InternalPost() {
  TRecordBuffer buffer = ActiveBuffer();
  if (State() == dsEdit) {
    if (currentRow_ < 0 || static_cast<std::size_t>(currentRow_) >= RowCount()) {
      DatabaseError("Record not found");
    }
    const bool accepted = FilterAcceptsActiveRecord();
    store_.CopyBufferToRow(buffer, static_cast<std::size_t>(currentRow_));
    SaveBufferBlobsToRow(buffer);
    AfterRowChange(accepted);
    return;
  }
  const bool accepted = FilterAcceptsActiveRecord();
  // Insert arrives with the cursor on the row the new one goes before; Append after the last.
  const std::size_t position = currentRow_ < 0 ? 0 : static_cast<std::size_t>(currentRow_);
  currentRow_ = static_cast<std::ptrdiff_t>(store_.InsertRow(buffer, position, false, loading_));
  SaveBufferBlobsToRow(buffer);
  AddToFilterList();
  AfterRowChange(accepted);
}

void TCustomMemData::InternalAddRecord(TRecordBuffer buffer, bool append) {
  const bool accepted = FilterAcceptsActiveRecord();
  if (append) InternalLast();
  const std::size_t position = currentRow_ < 0 ? 0 : static_cast<std::size_t>(currentRow_);
  currentRow_ = static_cast<std::ptrdiff_t>(store_.InsertRow(buffer, position, append, loading_));
  SaveBufferBlobsToRow(buffer);
  AddToFilterList();
  AfterRowChange(accepted);
}

void TCustomMemData::InternalDelete() {
  if (currentRow_ < 0 || static_cast<std::size_t>(currentRow_) >= RowCount()) {
    DatabaseError("Record not found");
  }
  const auto row = static_cast<std::size_t>(currentRow_);
  indexes_.MarkAllDirty();
  store_.DeleteRow(row);
  if (filter_.InForce()) {
    // The cursor stays on the visible row that took the deleted one's place, or the last one.
    filter_.DeleteRow(row);
    const auto count = static_cast<std::ptrdiff_t>(filter_.Count());
    if (filter_.Position() >= count) filter_.SetPosition(count - 1);
    currentRow_ = filter_.Position() < 0 ? -1
                                         : static_cast<std::ptrdiff_t>(filter_.RowAt(
                                               static_cast<std::size_t>(filter_.Position())));
  } else if (row >= RowCount()) {
    --currentRow_;
  }
}

void TCustomMemData::ClearCalcFields(TRecordBuffer buffer) {
  if (store_.ColumnCount() < 2 || State() == dsCalcFields) return;
  // The record id is a calculated field whose stored value must stay with its row.
  for (TField* field : store_.CalcFields()) {
    if (field == recIdField_) continue;
    if (const TMemField* column = store_.ColumnOf(field)) column->WriteCell(buffer, nullptr);
  }
}

TRecordBuffer TCustomMemData::GetActiveRecBuf() {
  if (directRow_) return directRow_;
  switch (State()) {
    case dsBrowse:
      return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
      return ActiveBuffer();
    case dsCalcFields:
      return CalcBuffer();
    case dsOldValue:
      return oldValueBuffer_;
    case dsFilter:
      return filterBuffer_;
    default:
      return nullptr;
  }
}

bool TCustomMemData::GetFieldData(TField* field, void* buffer) {
  TRecordBuffer record = GetActiveRecBuf();
  if (!record) return false;
  // A blob field only answers whether it holds a value; its bytes go through blob streams.
  if (field->IsBlob()) return !GetBufferBlob(record, field).empty();
  return store_.ReadBufferCell(record, buffer, field);
}

void TCustomMemData::SetFieldData(TField* field, const void* buffer) {
  if (directRow_) {
    // The load checked that no handler would see the change; the field is marked as the
    // field-change event marks it.
    field->Validate(buffer);
    store_.WriteBufferCell(directRow_, buffer, field);
    field->SetModified(true);
    return;
  }
  const TDataSetState state = State();
  switch (state) {
    case dsEdit:
    case dsInsert:
    case dsSetKey:
    case dsCalcFields:
    case dsFilter:
    case dsNewValue:
    case dsInternalCalc:
      break;
    default:
      DatabaseError("Dataset not in edit or insert mode");
  }
  // Only a record being edited, inserted or calculated takes values; the rows the filter judges
  // are read-only.
  TRecordBuffer record =
      state == dsEdit || state == dsInsert || state == dsCalcFields ? GetActiveRecBuf() : nullptr;
  if (!record) return;
  field->Validate(buffer);
  store_.WriteBufferCell(record, buffer, field);
  if (state != dsCalcFields && state != dsFilter && state != dsNewValue) {
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
  }
}

Variant TCustomMemData::GetStateFieldValue(TDataSetState state, TField* field) {
  const bool stored =
      state == dsOldValue && (State() == dsEdit || State() == dsBrowse) && !IsEmpty();
  if (!stored) return TDataSet::GetStateFieldValue(state, field);
  // The old value is the stored row of the active record, whatever the buffer holds now.
  const std::optional<std::size_t> row = store_.FindRow(BufferRowId(ActiveBuffer()));
  if (!row) return Variant::Null();
  // Without blob slots: the old value of a blob field reads as null.
  std::vector<std::uint8_t> image(BufferSize());
  store_.CopyRowToBuffer(image.data(), *row);
  struct Reset {
    TRecordBuffer& target;
    ~Reset() { target = nullptr; }
  } reset{oldValueBuffer_};
  oldValueBuffer_ = image.data();
  DataSetStateGuard guard(*this, dsOldValue);
  return field->AsVariant();
}

void TCustomMemData::DoBeforeOpen() {
  if (!loading_) TDataSet::DoBeforeOpen();
}
void TCustomMemData::DoAfterOpen() {
  if (loading_) return;
  if (persistent_.Option() == poActive) LoadSnapshotOfOpen(false);
  TDataSet::DoAfterOpen();
}
void TCustomMemData::DoBeforeClose() {
  if (!loading_) TDataSet::DoBeforeClose();
}
void TCustomMemData::DoAfterClose() {
  if (!loading_) TDataSet::DoAfterClose();
}
void TCustomMemData::DoBeforeInsert() {
  if (!loading_) TDataSet::DoBeforeInsert();
}
void TCustomMemData::DoAfterInsert() {
  if (!loading_) TDataSet::DoAfterInsert();
}
void TCustomMemData::DoBeforePost() {
  if (!loading_) TDataSet::DoBeforePost();
}
void TCustomMemData::DoAfterPost() {
  if (!loading_) TDataSet::DoAfterPost();
}
void TCustomMemData::DoAfterCancel() {
  if (!loading_) TDataSet::DoAfterCancel();
}
void TCustomMemData::DoOnNewRecord() {
  if (!loading_) TDataSet::DoOnNewRecord();
}

}  // namespace vz
