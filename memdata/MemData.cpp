// Opening and closing, record buffers, fetching, positioning and bookmarks.
#include "memdata/MemData.h"

#include <algorithm>
#include <cstring>

#include "db/DatabaseError.h"
#include "db/Field.h"
#include "db/NumericFields.h"
#include "memdata/StreamFieldTypes.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// Bytes of a RowId; the record buffer puts the bookmark flag at RowSize() + kIdSize and the
// blob-slot pointer one byte after it.
constexpr std::size_t kIdSize = sizeof(RowId);

}  // namespace

TCustomMemData::TCustomMemData(TComponent* owner) : TDataSet(owner) {
  CreateRecIdField();
}

TCustomMemData::~TCustomMemData() {
  // Destroying() comes before Close so that Notification, which checks IsDestroying, leaves the
  // store and indexes alone while fields are torn down.
  Destroying();
  Close();
}

void TCustomMemData::CreateRecIdField() {
  // An existing "RecId" field is kept, so no second one is made.
  if (FindField("RecId")) return;
  auto* field = new TIntegerField(this);
  field->SetName(Name() + "RecId");
  field->SetFieldName("RecId");
  field->SetCalculated(true);
  field->SetVisible(false);
  field->SetDataSet(this);
  recIdField_ = field;
}

void TCustomMemData::Notification(TComponent* component, TOperation operation) {
  // A removed component loses every reference the dataset holds to it (the RecId pointer, its
  // column, index fields), except while loading or destroying.
  if (operation == TOperation::opRemove && !IsLoading() && !IsDestroying()) {
    if (component == recIdField_) recIdField_ = nullptr;
    store_.RemoveColumn(component);
    for (const auto& index : indexes_) index->ForgetField(component);
  }
  TDataSet::Notification(component, operation);
}

bool TCustomMemData::IsFieldTypeSupported(TFieldType type) const {
  return FieldTypeToStreamNo(type) != 0;
}

void TCustomMemData::InternalOpen() {
  // Every field type is checked before anything is cleared, so a refused open changes nothing.
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* field = Fields(i);
    if (!IsFieldTypeSupported(field->DataType())) {
      DatabaseError(FormatMessage("Unsupported field type: %s", {AnsiToUtf8(field->FieldName())}));
    }
  }
  currentRow_ = -1;
  InternalInitFieldDefs();
  if (DefaultFields()) CreateFields();
  store_.Clear();
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields(i);
    // The two tests are independent: a calculated non-blob field such as RecId is both listed as a
    // calc field and given a column, while any blob field gets no column and lives in the buffer's
    // slots.
    if (field->Calculated() || field->Lookup()) store_.CalcFields().push_back(field);
    if (!field->IsBlob()) store_.AddColumn(field);
  }
  store_.CreateRows();
  BindFields(true);
  // The bookmark is the row id.
  SetBookmarkSize(static_cast<int>(kIdSize));
  // A dataset opens without rows, so the filter list it starts with is complete already.
  filter_.Clear();
  filter_.SetInForce(FilterOn());
  open_ = true;
  // SortRows runs after open_ is set; it may go to the first row, which needs an open cursor.
  SortRows();
  for (const auto& index : indexes_) index->ResolveField();
}

void TCustomMemData::InternalInitFieldDefs() {
  TFieldDefs& defs = FieldDefs();
  defs.BeginUpdate();
  defs.Clear();
  for (int i = 0; i < FieldCount(); ++i) {
    const TField* field = Fields(i);
    if (field->Calculated() || field->Lookup()) continue;
    defs.Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
  }
  defs.EndUpdate();
}

void TCustomMemData::InternalClose() {
  store_.Clear();
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  filter_.Clear();
  sortColumn_ = nullptr;
  indexes_.MarkAllDirty();
  currentRow_ = -1;
  open_ = false;
}

std::size_t TCustomMemData::BufferSize() const {
  // Row image, id, flag byte, slot pointer; with a 40-byte row and 8-byte pointers that is 40 + 8
  // + 1 + 8 = 57.
  return store_.RowSize() + kIdSize + 1 + sizeof(BlobSlots*);
}

TRecordBuffer TCustomMemData::AllocRecordBuffer() {
  // The trailing () zeroes the buffer, so without blob fields the slot pointer reads back as null.
  auto* buffer = new std::uint8_t[BufferSize()]();
  if (BlobFieldCount() > 0) {
    auto* slots = new BlobSlots(static_cast<std::size_t>(BlobFieldCount()));
    // memcpy rather than a pointer store, because the offset RowSize() + 9 is usually unaligned.
    std::memcpy(buffer + store_.RowSize() + kIdSize + 1, &slots, sizeof slots);
  }
  return buffer;
}

void TCustomMemData::FreeRecordBuffer(TRecordBuffer& buffer) {
  // Deleting the null slots of a buffer without blob fields does nothing.
  delete BufferSlots(buffer);
  delete[] buffer;
  buffer = nullptr;
}

BlobSlots* TCustomMemData::BufferSlots(TRecordBuffer buffer) const {
  BlobSlots* slots = nullptr;
  if (buffer) std::memcpy(&slots, buffer + store_.RowSize() + kIdSize + 1, sizeof slots);
  return slots;
}

int TCustomMemData::GetRecordSize() {
  return static_cast<int>(store_.RowSize());
}

void TCustomMemData::GetBookmarkData(TRecordBuffer buffer, void* data) {
  std::memcpy(data, buffer + store_.RowSize(), kIdSize);
}

void TCustomMemData::SetBookmarkData(TRecordBuffer buffer, const void* data) {
  std::memcpy(buffer + store_.RowSize(), data, kIdSize);
}

TBookmarkFlag TCustomMemData::GetBookmarkFlag(TRecordBuffer buffer) {
  return static_cast<TBookmarkFlag>(buffer[store_.RowSize() + kIdSize]);
}

void TCustomMemData::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[store_.RowSize() + kIdSize] = flag;
}

RowId TCustomMemData::BufferRowId(TRecordBuffer buffer) const {
  RowId id;
  std::memcpy(&id, buffer + store_.RowSize(), kIdSize);
  return id;
}

void TCustomMemData::InternalInitRecord(TRecordBuffer buffer) {
  // Only the row image is cleared; the bookmark and flag stay, and the blob slots are kept but
  // emptied.
  std::memset(buffer, 0, store_.RowSize());
  if (BlobSlots* slots = BufferSlots(buffer))
    std::fill(slots->begin(), slots->end(), std::string());
}

TGetResult TCustomMemData::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  // An empty store answers EOF for every mode, gmCurrent included.
  if (RowCount() == 0) return grEOF;
  // With the filter list in force the cursor moves over the list, and the row follows it.
  const bool filtered = filter_.InForce();
  std::ptrdiff_t position = filtered ? filter_.Position() : currentRow_;
  const auto count = static_cast<std::ptrdiff_t>(GetRecordCount());
  TGetResult result = grOK;
  switch (mode) {
    case gmCurrent:
      if (position < 0 || position >= count) result = grError;
      break;
    case gmNext:
      // With 3 visible rows, position 2 gives EOF and stays; position -1 (after InternalFirst)
      // steps to 0.
      if (position >= count - 1) {
        result = grEOF;
      } else {
        ++position;
      }
      break;
    case gmPrior:
      // From RowCount() or the list's Count() (after InternalLast) this steps to the last row.
      if (position <= 0) {
        result = grBOF;
      } else {
        --position;
      }
      break;
  }
  if (filtered) {
    // The list position is stored even on failure, but the row index follows only on success, so
    // EOF or BOF leaves the cursor's row unchanged.
    filter_.SetPosition(position);
    if (result == grOK) currentRow_ = static_cast<std::ptrdiff_t>(filter_.RowAt(position));
  } else {
    currentRow_ = position;
  }
  if (result == grOK) {
    const auto row = static_cast<std::size_t>(currentRow_);
    // Row image, bookmark, flag and blob values together make the buffer a complete copy of the
    // row.
    store_.CopyRowToBuffer(buffer, row);
    const RowId id = store_.RowIdAt(row);
    SetBookmarkData(buffer, &id);
    SetBookmarkFlag(buffer, bfCurrent);
    LoadRowBlobsToBuffer(buffer, row);
  } else if (result == grError && doCheck) {
    DatabaseError("No Records");
  }
  return result;
}

void TCustomMemData::InternalFirst() {
  currentRow_ = -1;
  // Both cursors go before the first row so the next gmNext lands on row 0.
  filter_.SetPosition(-1);
}

void TCustomMemData::InternalLast() {
  if (filter_.InForce()) filter_.SetPosition(static_cast<std::ptrdiff_t>(filter_.Count()));
  currentRow_ = static_cast<std::ptrdiff_t>(RowCount());
}

void TCustomMemData::InternalGotoBookmark(const void* bookmark) {
  RowId id;
  std::memcpy(&id, bookmark, kIdSize);
  const std::optional<std::size_t> row = store_.FindRow(id);
  // An id no longer stored raises; a hidden row returns below without moving.
  if (!row) DatabaseError("Bookmark not found");
  if (filter_.InForce()) {
    // A row the filter hides cannot be gone to: the cursor stays.
    const std::optional<std::size_t> place = filter_.IndexOfRow(*row);
    if (!place) return;
    filter_.SetPosition(static_cast<std::ptrdiff_t>(*place));
  }
  currentRow_ = static_cast<std::ptrdiff_t>(*row);
}

void TCustomMemData::InternalSetToRecord(TRecordBuffer buffer) {
  // The buffer's bookmark lies right after the row image.
  InternalGotoBookmark(buffer + store_.RowSize());
}

bool TCustomMemData::BookmarkValid(const TBookmark& bookmark) {
  // A bookmark of another size, or any bookmark while closed, is invalid.
  if (bookmark.size() != kIdSize || !open_) return false;
  RowId id;
  std::memcpy(&id, bookmark.data(), kIdSize);
  const std::optional<std::size_t> row = store_.FindRow(id);
  if (!row) return false;
  return !filter_.InForce() || filter_.IndexOfRow(*row).has_value();
}

int TCustomMemData::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  // An empty bookmark sorts after a non-empty one; two empty ones are equal.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  RowId idA = 0;
  RowId idB = 0;
  // A shorter bookmark fills only its own bytes; the rest of the id stays 0.
  std::memcpy(&idA, a.data(), std::min(a.size(), kIdSize));
  std::memcpy(&idB, b.data(), std::min(b.size(), kIdSize));
  if (idA == idB) return 0;
  // A sorted dataset orders its rows by value, not by the order they were added.
  if (sortColumn_) {
    const std::optional<std::size_t> rowA = store_.FindRow(idA);
    const std::optional<std::size_t> rowB = store_.FindRow(idB);
    // Rows compare by stored index; if either id is gone, the ids decide instead.
    if (rowA && rowB) return *rowA > *rowB ? 1 : -1;
  }
  // Ids rise as rows are added, so this is insertion order.
  return idA > idB ? 1 : -1;
}

int TCustomMemData::GetRecordCount() {
  return static_cast<int>(filter_.InForce() ? filter_.Count() : RowCount());
}

int TCustomMemData::GetRecNo() {
  // In dsCalcFields the cursor is not synchronised with the active record.
  if (State() != dsCalcFields) UpdateCursorPos();
  // Nothing visible has no number, wherever the cursor rests.
  if (GetRecordCount() == 0) return 0;
  // Before the first row the number is 1.
  if (currentRow_ == -1) return 1;
  if (filter_.InForce()) return static_cast<int>(filter_.Position() + 1);
  return static_cast<int>(currentRow_ + 1);
}

void TCustomMemData::SetRecNo(int value) {
  if (Active()) CheckBrowseMode();
  // A number outside 1 .. visible count is ignored without error.
  if (value < 1 || value > GetRecordCount()) return;
  // The cursor may rest on another buffered row than the active one.
  UpdateCursorPos();
  // With filter rows {4, 7, 9}, value 2 maps to visible position 1 and stored row 7.
  const auto target = static_cast<std::ptrdiff_t>(VisibleRow(static_cast<std::size_t>(value - 1)));
  // The list position is set before the comparison, so it holds even when the row does not change.
  if (filter_.InForce()) filter_.SetPosition(value - 1);
  // Going to the row already current raises no scroll events.
  if (target == currentRow_) return;
  DoBeforeScroll();
  currentRow_ = target;
  // The buffers are refetched with the new row in the middle.
  Resync({rmCenter});
  DoAfterScroll();
}

}  // namespace vz
