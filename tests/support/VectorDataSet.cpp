/*
 * Keeps a dataset's rows in memory. Each row is a copy of a record buffer's stored-field area,
 * plus its blob strings and a unique id that serves as its bookmark. A record buffer holds, in
 * order: one cell per stored non-blob field (a presence byte, then the data), the calculated
 * fields' area, one pointer per blob field to a heap string made on first use, and a trailer with
 * the row id and the bookmark flag. InternalOpen computes this layout and must run before buffers
 * are allocated. cursor_ indexes rows_; trace collects the names of several calls in order, and
 * failOpen and failClose make opening or closing raise.
 */
#include "VectorDataSet.h"

#include <algorithm>
#include <cstring>

#include "db/Field.h"
#include "rtl/Stream.h"

namespace vz::test {

namespace {

// The trailer sits at the buffer's end: the 4-byte row id starts at bufferSize_ - 5, and the flag
// is the last byte.
constexpr int kTrailer = 5;  // row id and flag

}  // namespace

TVectorDataSet::~TVectorDataSet() {
  Close();
}

std::string TVectorDataSet::TakeTrace() {
  std::string joined;
  // Items are joined with single spaces, so {"InternalOpen", "InternalPost"} gives "InternalOpen
  // InternalPost". Clearing means the next call sees only newer entries.
  for (const std::string& item : trace) joined += (joined.empty() ? "" : " ") + item;
  trace.clear();
  return joined;
}

TRecordBuffer TVectorDataSet::AllocRecordBuffer() {
  auto* buffer = new uint8_t[static_cast<std::size_t>(bufferSize_)];
  // Zeroing makes every presence byte 0 (null) and every blob slot a null pointer, which BlobOf
  // reads as "no string yet".
  std::memset(buffer, 0, static_cast<std::size_t>(bufferSize_));
  return buffer;
}

void TVectorDataSet::FreeRecordBuffer(TRecordBuffer& buffer) {
  // The buffer owns its blob strings through its slots, so they are deleted before the bytes.
  FreeBlobs(buffer);
  delete[] buffer;
  buffer = nullptr;
}

std::string& TVectorDataSet::BlobOf(TRecordBuffer buffer, int index) const {
  // blobOffset_ can be odd, so a slot may be unaligned; the pointer is therefore copied in and out
  // with memcpy instead of being dereferenced.
  uint8_t* slot = buffer + blobOffset_ + index * static_cast<int>(sizeof(std::string*));
  std::string* value = nullptr;
  std::memcpy(&value, slot, sizeof value);
  // A null slot gets a fresh empty string, so even reading a blob allocates it.
  if (!value) {
    value = new std::string();
    std::memcpy(slot, &value, sizeof value);
  }
  return *value;
}

std::vector<std::string> TVectorDataSet::BlobsOf(TRecordBuffer buffer) const {
  std::vector<std::string> blobs;
  for (int i = 0; i < BlobFieldCount(); ++i) blobs.push_back(BlobOf(buffer, i));
  return blobs;
}

void TVectorDataSet::FreeBlobs(TRecordBuffer buffer) {
  for (int i = 0; i < BlobFieldCount(); ++i) {
    uint8_t* slot = buffer + blobOffset_ + i * static_cast<int>(sizeof(std::string*));
    std::string* value = nullptr;
    std::memcpy(&value, slot, sizeof value);
    delete value;
    // Zeroing the slot keeps a later BlobOf on this buffer from reaching the deleted string.
    std::memset(slot, 0, sizeof value);
  }
}

int32_t TVectorDataSet::IdOf(TRecordBuffer buffer) const {
  int32_t id = 0;
  std::memcpy(&id, buffer + bufferSize_ - kTrailer, 4);
  return id;
}

void TVectorDataSet::GetBookmarkData(TRecordBuffer buffer, void* data) {
  std::memcpy(data, buffer + bufferSize_ - kTrailer, 4);
}

void TVectorDataSet::SetBookmarkData(TRecordBuffer buffer, const void* data) {
  std::memcpy(buffer + bufferSize_ - kTrailer, data, 4);
}

TBookmarkFlag TVectorDataSet::GetBookmarkFlag(TRecordBuffer buffer) {
  return static_cast<TBookmarkFlag>(buffer[bufferSize_ - 1]);
}

void TVectorDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[bufferSize_ - 1] = static_cast<uint8_t>(flag);
}

// gmNext and gmPrior move cursor_ before reading; at either end they return grEOF or grBOF and
// leave it. With 3 rows after InternalFirst (-1), gmNext reads row 0; with cursor_ 2, gmNext gives
// grEOF and cursor_ stays 2.
TGetResult TVectorDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  const int count = static_cast<int>(rows_.size());
  // With no rows, every mode, gmCurrent included, answers grEOF, so no error is raised.
  if (count == 0) return grEOF;
  TGetResult result = grOK;
  if (mode == gmCurrent) {
    if (cursor_ < 0 || cursor_ >= count) result = grError;
  } else if (mode == gmNext) {
    if (cursor_ >= count - 1) {
      result = grEOF;
    } else {
      ++cursor_;
    }
  } else if (cursor_ <= 0) {
    result = grBOF;
  } else {
    --cursor_;
  }
  // Only gmCurrent can give grError, and only doCheck turns it into an exception.
  if (result == grError && doCheck) DatabaseError("No current record");
  if (result != grOK) return result;
  const Row& row = rows_[static_cast<std::size_t>(cursor_)];
  std::memcpy(buffer, row.image.data(), row.image.size());
  for (int i = 0; i < BlobFieldCount(); ++i)
    BlobOf(buffer, i) = row.blobs[static_cast<std::size_t>(i)];
  SetBookmarkData(buffer, &row.id);
  SetBookmarkFlag(buffer, bfCurrent);
  return grOK;
}

// -1 lies before the first row and size() past the last, so the next gmNext or gmPrior lands on
// the first or the last row.
void TVectorDataSet::InternalFirst() {
  cursor_ = -1;
}

void TVectorDataSet::InternalLast() {
  cursor_ = static_cast<int>(rows_.size());
}

// New rows are inserted at the cursor, so ids are not in row order and the search is linear.
int TVectorDataSet::IndexOfId(int32_t id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

void TVectorDataSet::InternalGotoBookmark(const void* bookmark) {
  int32_t id = 0;
  std::memcpy(&id, bookmark, 4);
  const int index = IndexOfId(id);
  // The id of a deleted row is never reused, so its bookmark fails here instead of reaching
  // another row.
  if (index < 0) DatabaseError("Bookmark not found");
  cursor_ = index;
}

void TVectorDataSet::InternalSetToRecord(TRecordBuffer buffer) {
  // The trailer starts with the id, the same four bytes a bookmark holds.
  InternalGotoBookmark(buffer + bufferSize_ - kTrailer);
}

void TVectorDataSet::InternalInitRecord(TRecordBuffer buffer) {
  trace.push_back("InternalInitRecord");
  // Clears the stored cells and the calculated area; blob strings are emptied but kept, and the
  // trailer is untouched.
  std::memset(buffer, 0, static_cast<std::size_t>(blobOffset_));
  for (int i = 0; i < BlobFieldCount(); ++i) BlobOf(buffer, i).clear();
}

void TVectorDataSet::ClearCalcFields(TRecordBuffer buffer) {
  std::memset(buffer + recordSize_, 0, static_cast<std::size_t>(CalcFieldsSize()));
}

// Example: an integer field (DataSize 4) followed by a 10-byte field gets offsets 0 and 5, with
// recordSize_ 16. Blob and calculated fields (FieldNo <= 0) get no cell; fieldOffsets_ stays -1
// for them and for definitions without a field.
void TVectorDataSet::InternalOpen() {
  trace.push_back("InternalOpen");
  UpdateFieldDefs();
  if (DefaultFields()) CreateFields();
  BindFields(true);
  fieldOffsets_.assign(static_cast<std::size_t>(FieldDefs().Count()), -1);
  recordSize_ = 0;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* field = Fields(i);
    if (field->FieldNo() <= 0 || field->IsBlob()) continue;
    fieldOffsets_[static_cast<std::size_t>(field->FieldNo() - 1)] = recordSize_;
    recordSize_ += 1 + field->DataSize();
  }
  blobOffset_ = recordSize_ + CalcFieldsSize();
  // Continuing the example with 2 calculated bytes and one blob on a 64-bit build: blobOffset_ is
  // 18 and bufferSize_ is 18 + 8 + 5 = 31.
  bufferSize_ = blobOffset_ + BlobFieldCount() * static_cast<int>(sizeof(std::string*)) + kTrailer;
  SetBookmarkSize(4);
  // Raises after the fields are created and bound, but before cursor_ and open_ are set.
  if (failOpen) DatabaseError("Cannot open");
  cursor_ = -1;
  open_ = true;
}

void TVectorDataSet::InternalClose() {
  trace.push_back("InternalClose");
  // Raises before unbinding, so the fields stay bound and open_ stays true.
  if (failClose) DatabaseError("Cannot close");
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  open_ = false;
}

void TVectorDataSet::StoreNewRow(TRecordBuffer buffer) {
  // lastId_ only grows, so ids are never repeated, even after deletes.
  Row row{++lastId_, std::vector<uint8_t>(buffer, buffer + recordSize_), BlobsOf(buffer)};
  // Inserts before the current row: cursor_ 1 among 3 rows puts the new row at index 1 and moves
  // the old one to 2. -1 clamps to the front and size() to the end.
  const int position = std::clamp(cursor_, 0, static_cast<int>(rows_.size()));
  rows_.insert(rows_.begin() + position, std::move(row));
  cursor_ = position;
}

void TVectorDataSet::InternalPost() {
  trace.push_back("InternalPost");
  // An edit overwrites the row at cursor_ in place and keeps its id; any other state stores a new
  // row.
  if (State() == dsEdit) {
    Row& row = rows_[static_cast<std::size_t>(cursor_)];
    std::memcpy(row.image.data(), ActiveBuffer(), static_cast<std::size_t>(recordSize_));
    row.blobs = BlobsOf(ActiveBuffer());
  } else {
    StoreNewRow(ActiveBuffer());
  }
}

void TVectorDataSet::InternalAddRecord(TRecordBuffer buffer, bool append) {
  trace.push_back("InternalAddRecord");
  // InternalLast sets cursor_ to size(), so StoreNewRow adds the row at the end.
  if (append) InternalLast();
  StoreNewRow(buffer);
}

void TVectorDataSet::InternalDelete() {
  trace.push_back("InternalDelete");
  rows_.erase(rows_.begin() + cursor_);
  // Deleting the last row moves the cursor to the new last row; deleting the only row leaves -1.
  if (cursor_ >= static_cast<int>(rows_.size())) cursor_ = static_cast<int>(rows_.size()) - 1;
}

// dsOldValue reads the stored image of the row whose id the active buffer holds, that is, its
// values before the edit. A buffer with no stored row falls back to itself. Browsing with no rows
// gives null, so field reads report null.
uint8_t* TVectorDataSet::StateRecord() {
  switch (State()) {
    case dsBrowse:
      return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
      return ActiveBuffer();
    case dsCalcFields:
      return CalcBuffer();
    case dsOldValue: {
      const int index = IsEmpty() ? -1 : IndexOfId(IdOf(ActiveBuffer()));
      return index < 0 ? ActiveBuffer() : rows_[static_cast<std::size_t>(index)].image.data();
    }
    default:
      return nullptr;
  }
}

bool TVectorDataSet::GetFieldData(TField* field, void* buffer) {
  uint8_t* record = StateRecord();
  if (!record) return false;
  // A blob field's Offset() is its slot index; the answer only tells whether the string is
  // non-empty, so an empty blob counts as null.
  if (field->IsBlob()) {
    // Old values of blobs are not kept; the buffer's value answers.
    return !BlobOf(State() == dsOldValue ? ActiveBuffer() : record, field->Offset()).empty();
  }
  const bool calculated = field->FieldNo() <= 0;
  // Stored rows hold no calculated-field area; old values of calculated fields do not exist.
  if (calculated && State() == dsOldValue) return false;
  const int offset = calculated ? recordSize_ + field->Offset()
                                : fieldOffsets_[static_cast<std::size_t>(field->FieldNo() - 1)];
  // A presence byte of 0 means null; a null buffer only asks whether the field has a value.
  if (record[offset] == 0) return false;
  if (!buffer) return true;
  if (field->DataType() == ftWideString) {
    // The cell holds the characters and a zero; the caller gets a string object.
    auto* text = static_cast<std::u16string*>(buffer);
    text->clear();
    // Reads at most Size() characters and stops at the first zero.
    for (int i = 0; i < field->Size(); ++i) {
      char16_t c = 0;
      std::memcpy(&c, record + offset + 1 + 2 * i, 2);
      if (c == 0) break;
      text->push_back(c);
    }
  } else {
    std::memcpy(buffer, record + offset + 1, static_cast<std::size_t>(field->DataSize()));
  }
  return true;
}

void TVectorDataSet::SetFieldData(TField* field, const void* buffer) {
  const TDataSetState state = State();
  if (state != dsEdit && state != dsInsert && state != dsCalcFields) {
    DatabaseError("Dataset not in edit or insert mode");
  }
  const bool calculated = field->FieldNo() <= 0;
  if (!calculated && state == dsCalcFields) DatabaseError("Cannot edit CalcFields");
  // Validate runs before anything is written, so if it throws the cell keeps its old value.
  field->Validate(buffer);
  uint8_t* record = StateRecord();
  const int offset = calculated ? recordSize_ + field->Offset()
                                : fieldOffsets_[static_cast<std::size_t>(field->FieldNo() - 1)];
  const auto size = static_cast<std::size_t>(field->DataSize());
  // A null buffer stores null: presence byte 0 and zeroed data.
  record[offset] = buffer ? 1 : 0;
  std::memset(record + offset + 1, 0, size);
  // Text is cut to size/2 - 1 characters so that a zero follows: with DataSize 22, an 11-character
  // string keeps 10.
  if (buffer && field->DataType() == ftWideString) {
    const auto* text = static_cast<const std::u16string*>(buffer);
    std::memcpy(record + offset + 1, text->data(),
                2 * std::min<std::size_t>(text->size(), size / 2 - 1));
  } else if (buffer) {
    std::memcpy(record + offset + 1, buffer, size);
  }
  // No field-change event is sent while calculated fields are being computed.
  if (state != dsCalcFields) DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
}

int TVectorDataSet::GetRecNo() {
  UpdateCursorPos();
  // A buffer whose flag is not bfCurrent holds no stored row, so it has no number.
  if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return -1;
  // Numbers are 1-based positions in rows_.
  return IndexOfId(IdOf(ActiveBuffer())) + 1;
}

void TVectorDataSet::SetRecNo(int value) {
  CheckBrowseMode();
  // Out-of-range numbers are ignored, with no scroll events.
  if (value < 1 || value > static_cast<int>(rows_.size())) return;
  DoBeforeScroll();
  cursor_ = value - 1;
  Resync({rmCenter});
  DoAfterScroll();
}

// Reads or writes one blob value of the active record; the value reaches the record buffer when
// the stream is destroyed after a write.
class TVectorBlobStream : public TMemoryStream {
 public:
  // Read-write mode starts from the stored value; write mode starts empty, so what is written
  // replaces the value.
  TVectorBlobStream(TVectorDataSet& ds, TField* field, TBlobStreamMode mode)
      : ds_(ds), field_(field), modified_(mode == bmWrite) {
    if (mode != bmRead && ds.State() != dsEdit && ds.State() != dsInsert) {
      ds.DatabaseError("Dataset not in edit or insert mode");
    }
    uint8_t* record = ds.StateRecord();
    if (mode != bmWrite && record) WriteBytes(ds.BlobOf(record, field->Offset()));
    SetPosition(0);
    // Filling the stream with the stored value is no change of it.
    modified_ = mode == bmWrite;
  }
  // Exceptions cannot leave a destructor, so a failure while storing goes to
  // InternalHandleException.
  ~TVectorBlobStream() override {
    if (!modified_) return;
    try {
      ds_.BlobOf(ds_.ActiveBuffer(), field_->Offset()) = std::string(View());
      field_->SetModified(true);
      ds_.DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field_));
    } catch (...) {
      ds_.InternalHandleException();
    }
  }
  size_t Write(const void* buffer, size_t count) override {
    // Any write, even of zero bytes, counts as a change.
    modified_ = true;
    return TMemoryStream::Write(buffer, count);
  }

 private:
  TVectorDataSet& ds_;
  TField* field_;
  bool modified_;
};

std::unique_ptr<TStream> TVectorDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  CheckActive();
  return std::make_unique<TVectorBlobStream>(*this, field, mode);
}

void TVectorDataSet::CloseBlob(TField* field) {
  trace.push_back("CloseBlob");
  // Discards an unposted blob value: while editing, the stored row's value comes back; in any
  // other state the value becomes empty.
  std::string& value = BlobOf(ActiveBuffer(), field->Offset());
  const int index = State() == dsEdit ? IndexOfId(IdOf(ActiveBuffer())) : -1;
  value =
      index < 0
          ? std::string()
          : rows_[static_cast<std::size_t>(index)].blobs[static_cast<std::size_t>(field->Offset())];
}

bool TVectorDataSet::BookmarkValid(const TBookmark& bookmark) {
  // Only 4-byte bookmarks can be valid, and a deleted row's id is not found.
  if (bookmark.size() != 4) return false;
  int32_t id = 0;
  std::memcpy(&id, bookmark.data(), 4);
  return IndexOfId(id) >= 0;
}

int TVectorDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  if (a.empty() || b.empty()) return TDataSet::CompareBookmarks(a, b);
  int32_t x = 0;
  int32_t y = 0;
  std::memcpy(&x, a.data(), 4);
  std::memcpy(&y, b.data(), 4);
  // Ids are compared, which is creation order, not position: a row inserted before older rows
  // still compares greater.
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace vz::test
