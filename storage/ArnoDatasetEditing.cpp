// The change cycle of TArnoDataset: edit, insert, post, cancel and delete with the unsaved-
// change count, flushing, undoing and accepting all changes, and refresh.
#include "db/Field.h"
#include "rtl/Exception.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoDataset.h"
#include "storage/ArnoUtils.h"
#include "storage/ArnoValueText.h"

namespace vz {

bool TArnoDataset::InEditingState() const {
  return State() == dsEdit || State() == dsInsert || State() == dsSetKey;
}

void TArnoDataset::DoBeforeEdit() {
  if (readOnly_) DatabaseError("Read-only record cannot be changed");
  TDataSet::DoBeforeEdit();
  // No entry, or one already deleted: nothing to edit, and nothing to say about it.
  if (!Cursor().MakeBackup(ReadTrailer(ActiveBuffer()).entry)) Abort();
  CountChange();
  editTicket_ = std::make_shared<ArnoEditTicket>();
}

void TArnoDataset::DoBeforeInsert() {
  if (readOnly_) DatabaseError("You have read only access, you can not add records!");
  TDataSet::DoBeforeInsert();
  CountChange();
  editTicket_ = std::make_shared<ArnoEditTicket>();
  insertStarting_ = true;
}

// The before-scroll step of an insert is the last one before the new record exists; when it
// fails, the insert has changed nothing and its count goes.
void TArnoDataset::DoBeforeScroll() {
  if (!insertStarting_) {
    TDataSet::DoBeforeScroll();
    return;
  }
  insertStarting_ = false;
  try {
    TDataSet::DoBeforeScroll();
  } catch (...) {
    UncountChange();
    throw;
  }
}

// A new record that never reached the store has changed nothing: its count goes.
void TArnoDataset::InternalAbandonInsert() {
  UncountChange();
}

void TArnoDataset::DoBeforeDelete() {
  if (readOnly_) DatabaseError("Read-only record cannot be deleted");
  TDataSet::DoBeforeDelete();
}

void TArnoDataset::CheckKeys(const uint8_t* record, TArnoEntryId skip, const char* prefix) {
  if (!checkKeyViolation_ || uniqueFieldNames_.empty()) return;
  const bool duplicate = skip == kNoEntry
                             ? store_->keyIndex.HasDuplicate(Cursor(), record, uniqueFieldNames_)
                             : Cursor().HasKeyDuplicate(record, skip, uniqueFieldNames_);
  if (duplicate) DatabaseError(std::string(prefix) + "Key violation");
}

void TArnoDataset::PostEdit() {
  const TRecordBuffer buffer = ActiveBuffer();
  const TArnoEntryId id = ReadTrailer(buffer).entry;
  const TArnoEntry* entry = Cursor().FindEntry(id);
  const ArnoKeyBuffer& index = keys_[kkIndex];
  const bool keepsOrder = sorted_ && index.count > 0 && entry && entry->Data() &&
                          CompareKeys(buffer, entry->Data(), index.descriptors, index.count) == 0;
  CheckKeys(buffer, id, "Error saving record: ");
  InStore("Error saving record: ", [&] { Cursor().StoreRecord(buffer, id); });
  // The bucket of the edited record may have changed.
  store_->keyIndex.Reset();
  sorted_ = keepsOrder;
}

void TArnoDataset::PostInsert(TRecordBuffer buffer) {
  CheckKeys(buffer, kNoEntry, "Error saving new record: ");
  const TArnoEntryId id = InStore("Error saving new record: ",
                                  [&] { return Cursor().StoreRecord(buffer, kNoEntry).Id(); });
  list_.push_back(id);
  WriteTrailer(buffer, Trailer{id, bfCurrent, static_cast<int32_t>(list_.size())});
  position_ = static_cast<int>(list_.size()) - 1;
  sorted_ = false;
}

void TArnoDataset::InternalPost() {
  if (State() == dsEdit) {
    PostEdit();
  } else {
    PostInsert(ActiveBuffer());
  }
}

void TArnoDataset::InternalAddRecord(TRecordBuffer buffer, bool append) {
  if (append) InternalLast();
  PostInsert(buffer);
}

void TArnoDataset::InternalCancel() {
  if (State() == dsEdit) {
    const TArnoEntryId id = ReadTrailer(ActiveBuffer()).entry;
    const TArnoEntry* entry = Cursor().FindEntry(id);
    if (entry && entry->Status() == esUnchanged) Cursor().RestoreEntry(id);
  }
  UncountChange();
}

void TArnoDataset::InternalDelete() {
  const TArnoEntryId id = ReadTrailer(ActiveBuffer()).entry;
  InStore("Error deleting record: ", [&] { Cursor().DeleteEntry(id); });
  const int position = position_ >= 0 && position_ < static_cast<int>(list_.size()) &&
                               list_[static_cast<size_t>(position_)] == id
                           ? position_
                           : PositionOf(id);
  if (position >= 0) list_.erase(list_.begin() + position);
  CountChange();
}

void TArnoDataset::FlushToFile() {
  if (Active() && InEditingState()) Post();
  SaveIfModified();
}

void TArnoDataset::CancelChanges() {
  if (!Active() || changeCount_ <= 0) return;
  if (InEditingState()) Cancel();
  Cursor().UndoAll();
  store_->keyIndex.Reset();
  RebuildRecordList(true);
  NotifyCountReachedZero();
}

void TArnoDataset::AcceptChanges() {
  if (!Active() || changeCount_ <= 0) return;
  Cursor().AcceptAll();
  RebuildRecordList(true);
  NotifyCountReachedZero();
}

// ---- Refresh ----

std::string TArnoDataset::CurrentKeyText() {
  if (uniqueFieldNames_.empty() || IsEmpty()) return {};
  std::string text;
  for (TField* field : GetFieldList(uniqueFieldNames_)) text += field->AsString() + '\t';
  return text;
}

void TArnoDataset::SeekKeyText(const std::string& keyText) {
  ArnoKeyBuffer& key = ResolveKeyBuffer(kkLocate, uniqueFieldNames_);
  currentKey_ = &key;
  size_t position = 1;
  for (const TArnoField* field : key.descriptors) {
    TextToFieldValue(key.record.get() + field->Offset, NextTabToken(keyText, position), *field);
  }
  position_ = SearchKey(0, HalvingApplies(uniqueFieldNames_));
}

// Reads the source again into a new store and takes it only when it loaded and has the same
// fields; otherwise the records stay as they were.
void TArnoDataset::ReloadStore() {
  loadingAside_ = true;
  try {
    OpenFromSource();
  } catch (...) {
    loadingAside_ = false;
    reloaded_.reset();
    throw;
  }
  loadingAside_ = false;
  if (!reloaded_) return;
  FreeKeyBuffers();
  store_ = std::move(reloaded_);
  list_.clear();
  ResolveAllKeys();
}

void TArnoDataset::InternalRefresh() {
  const std::string keyText = CurrentKeyText();
  ready_ = false;
  try {
    DoBeforeScroll();
    if (HasUnsavedChanges()) FlushToFile();
    if (ReloadsFromSource()) ReloadStore();
    ApplyMasterRange();
    ResolveKeyBuffer(kkIndex, indexFieldNames_);
    RebuildRecordList(false);
  } catch (...) {
    ready_ = true;
    throw;
  }
  ready_ = true;
  position_ = -1;
  if (!keyText.empty()) SeekKeyText(keyText);
  DoAfterScroll();
}

}  // namespace vz
