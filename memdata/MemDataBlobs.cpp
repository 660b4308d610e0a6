// Blob values: the slots of record buffers, the values stored per row, and the blob streams
// over them.
#include <algorithm>

#include "db/Field.h"
#include "memdata/MemBlobStream.h"
#include "memdata/MemData.h"

namespace vz {

namespace {

// The value in slot `index` of `slots`, empty when there is no such slot.
std::string_view ReadBlob(const BlobSlots* slots, int index) {
  // A null slot list, a negative index and an index past the end all read as empty, so a missing
  // blob looks the same as an empty one.
  if (!slots || index < 0 || static_cast<std::size_t>(index) >= slots->size()) return {};
  return (*slots)[static_cast<std::size_t>(index)];
}

}  // namespace

void TCustomMemData::StoreBlobValue(BlobSlots& slots, int blobIndex, std::string_view text) {
  // An out-of-range index is ignored without raising, matching how ReadBlob treats it.
  if (blobIndex < 0 || static_cast<std::size_t>(blobIndex) >= slots.size()) return;
  slots[static_cast<std::size_t>(blobIndex)].assign(text);
}

std::string_view TCustomMemData::GetBufferBlob(TRecordBuffer buffer, const TField* field) const {
  return ReadBlob(BufferSlots(buffer), field->Offset());
}

void TCustomMemData::SetBufferBlob(TRecordBuffer buffer, const TField* field,
                                   std::string_view text) {
  BlobSlots* slots = BufferSlots(buffer);
  // Writes land only in the active record buffer and never while the filter handler judges rows,
  // so a filter pass cannot change blob values.
  if (!slots || buffer != ActiveBuffer() || State() == dsFilter) return;
  StoreBlobValue(*slots, field->Offset(), text);
}

void TCustomMemData::LoadRowBlobsToBuffer(TRecordBuffer buffer, std::size_t row) {
  BlobSlots* slots = BufferSlots(buffer);
  if (!slots || row >= RowCount()) return;
  const BlobSlots* stored = store_.Blobs().Find(store_.RowIdAt(row));
  // The stored values are copied only when the slot counts agree; with no stored entry or a
  // different slot count, every slot is cleared so no value from another row stays in the buffer.
  if (stored && stored->size() == slots->size()) {
    *slots = *stored;
  } else {
    std::fill(slots->begin(), slots->end(), std::string());
  }
}

void TCustomMemData::SaveBufferBlobsToRow(TRecordBuffer buffer) {
  const BlobSlots* slots = BufferSlots(buffer);
  if (!slots || RowCount() == 0) return;
  const auto last = static_cast<std::ptrdiff_t>(RowCount()) - 1;
  // The cursor is clamped to a real row: with 3 rows, -1 saves to row 0 and 5 saves to row 2.
  const auto row = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(currentRow_, 0, last));
  store_.Blobs().Store(store_.RowIdAt(row), *slots);
}

std::string_view TCustomMemData::RowBlob(std::size_t row, const TField* field) const {
  // The blob store is keyed by the row's id, not its position.
  return ReadBlob(store_.Blobs().Find(store_.RowIdAt(row)), field->Offset());
}

std::string_view TCustomMemData::CurrentRowBlob(const TField* field) const {
  if (RowCount() == 0) return {};
  const auto last = static_cast<std::ptrdiff_t>(RowCount()) - 1;
  return RowBlob(static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(currentRow_, 0, last)), field);
}

void TCustomMemData::CloseBlob(TField* field) {
  BlobSlots* slots = BufferSlots(ActiveBuffer());
  if (!slots) return;
  const TDataSetState state = State();
  const bool editing = state == dsEdit || state == dsInsert || state == dsSetKey;
  const bool onRow = currentRow_ >= 0 && static_cast<std::size_t>(currentRow_) < RowCount();
  // While editing a real row the slot goes back to the posted value; otherwise it is emptied,
  // dropping any unposted change to this blob.
  const std::string_view stored =
      editing && onRow ? RowBlob(static_cast<std::size_t>(currentRow_), field) : std::string_view();
  StoreBlobValue(*slots, field->Offset(), stored);
}

std::unique_ptr<TStream> TCustomMemData::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  // The stream keeps a reference to this dataset, so it must not outlive it.
  return std::make_unique<TMemBlobStream>(*this, field, mode);
}

}  // namespace vz
