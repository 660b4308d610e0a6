/*
 * Serves the generic dataset's record buffers from a shared store (a TArnoCursor and its key
 * index) and a list of entry ids in display order. Each buffer holds the store's record layout,
 * then the calculated fields, then a trailer with the entry id, the bookmark flag and a 1-based
 * record number. A bookmark is the entry id alone, so it survives a reorder and is checked against
 * the list before use. An open loads the store, copies its layout, builds the fields and key
 * buffers, then the record list; a close frees them and leaves the database's lists. A change
 * counter registers the dataset as unsaved on its first change and unregisters it when the count
 * falls back to zero.
 */
#include "storage/ArnoDataset.h"

#include <cstring>
#include <iostream>
#include <vector>

#include "db/Field.h"
#include "db/NumericFields.h"
#include "rtl/Stream.h"

namespace vz {

namespace {

// Trailer of a record buffer: entry id (8), bookmark flag (1), record number (int32).
constexpr int kTrailerSize = static_cast<int>(sizeof(TArnoEntryId)) + 5;
constexpr const char* kVersionPrefix = "DuzezUD Udoded v";
constexpr const char* kVersionNumber = "5.0";

// Compares name, type code and size field by field, in order; a reload is rejected on any
// difference because buffers and key records were sized for the old layout.
bool SameFields(std::span<const TArnoField> a, std::span<const TArnoField> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Name != b[i].Name || a[i].TypeCode != b[i].TypeCode || a[i].Size != b[i].Size)
      return false;
  }
  return true;
}

}  // namespace

TArnoDataset::TArnoDataset(TComponent* owner) : TDataSet(owner) {
  masterLink_.OnMasterChange = [this] { MasterChanged(); };
  masterLink_.OnMasterDisable = [this] { MasterDisabled(); };
}

TArnoDataset::~TArnoDataset() {
  // A destructor must not throw, so a refusal to close is handed to the exception handler.
  try {
    Close();
  } catch (...) {
    InternalHandleException();
  }
  // A store that outlives this dataset (shared by a clone) must not call back into it.
  if (store_ && store_.use_count() > 1) {
    // Both handlers capture this dataset, so a store still used by a clone must drop them.
    Cursor().SetReleaseHandler(nullptr);
    Cursor().SetProgressHandler(nullptr);
  }
  ReleaseStore();
}

std::string TArnoDataset::Version() const {
  return std::string(kVersionPrefix) + kVersionNumber;
}

void TArnoDataset::AssignDatabase(ArnoDatasetRegistry* database) {
  if (database == database_) return;
  Close();
  database_ = database;
}

void TArnoDataset::SetReadOnly(bool value) {
  if (Active()) CheckBrowseMode();
  readOnly_ = value;
}

void TArnoDataset::CheckStoreOpen() const {
  if (!store_) DatabaseError("Cannot do this operation on closed dataset");
}

// ---- Unsaved-change count ----

void TArnoDataset::CountChange() {
  // Every change is counted, but OnNeedToSaveChange fires only on the step from 0 to 1.
  ++changeCount_;
  if (database_) database_->RegisterUnsavedDataset(*this);
  if (changeCount_ == 1 && OnNeedToSaveChange) OnNeedToSaveChange(*this);
}

void TArnoDataset::UncountChange() {
  // An uncount at zero does nothing and sends no notice.
  if (changeCount_ == 0) return;
  if (--changeCount_ == 0) NotifyCountReachedZero();
}

void TArnoDataset::NotifyCountReachedZero() {
  changeCount_ = 0;
  if (OnNeedToSaveChange) OnNeedToSaveChange(*this);
  if (database_) database_->UnregisterUnsavedDataset(*this);
}

// ---- Store ----

std::shared_ptr<ArnoSharedStore> TArnoDataset::MakeStore() {
  auto store = std::make_shared<ArnoSharedStore>();
  // A replacement store takes the current store's password, which may have been set by a load,
  // else the dataset's own.
  store->cursor.SetPassword(store_ ? Cursor().Password() : password_);
  store->cursor.SetReleaseHandler([this](void*& userData) {
    if (OnDestroyRecordData) OnDestroyRecordData(*this, userData);
  });
  // The progress handler is installed only when OnCallback is set as the store is made; the inner
  // check covers OnCallback being cleared later.
  if (OnCallback) {
    store->cursor.SetProgressHandler([this](int percent) {
      if (OnCallback) OnCallback(*this, percent);
    });
  }
  PrepareStore(store->cursor);
  return store;
}

void TArnoDataset::LoadStoreFromStream(TStream& stream, bool keepStream) {
  // Example: with keepStream true, a size of 1000 and a position of 200, 800 bytes are read; with
  // keepStream false all 1000 are read.
  if (!keepStream) stream.SetPosition(0);
  const int64_t remaining = stream.Size() - stream.Position();
  ByteBlock image(static_cast<size_t>(remaining > 0 ? remaining : 0));
  stream.ReadBuffer(image.Data(), image.Size());
  LoadStoreFromImage(std::move(image));
}

void TArnoDataset::LoadStoreFromImage(ByteBlock image) {
  std::shared_ptr<ArnoSharedStore> target;
  // A load aside fills a separate store and leaves the current store and the list untouched.
  if (loadingAside_) {
    target = MakeStore();
  } else if (store_) {
    target = store_;
    // The existing store is reused; its key index is reset because it refers to the entries just
    // cleared.
    target->cursor.ClearStore(true);
    target->keyIndex.Reset();
  } else {
    target = store_ = MakeStore();
  }
  target->cursor.SetPartialOpen(partialOpen_);
  if (!loadingAside_) list_.clear();
  std::string warning;
  try {
    warning = InStore("Error opening table: ",
                      [&] { return target->cursor.LoadTableImage(std::move(image)); });
  } catch (...) {
    // A failed main load drops the store so no half-loaded store stays in use; a failed load aside
    // leaves the current one as it was.
    if (!loadingAside_) {
      position_ = -1;
      store_.reset();
    }
    throw;
  }
  if (loadingAside_) {
    // The new store is kept in reloaded_ only when its fields match the open layout.
    if (!SameFields(target->cursor.Fields(), layout_)) {
      DatabaseError("Error opening table: the fields of the table have changed");
    }
    reloaded_ = target;
  }
  // A non-empty result is the warning of a partial open.
  if (warning.empty()) return;
  if (OnLoadWarning) {
    OnLoadWarning(*this, warning);
  } else {
    std::cerr << Name() << ": " << warning << '\n';
  }
}

void TArnoDataset::SaveToTableFile(const std::string& path) {
  if (!store_) return;
  // The key index takes entries in by store position, which a sorting save rearranges.
  if (saveOptions_ & savSortOnIndex) store_->keyIndex.Reset();
  Cursor().SaveTableFile(path, saveOptions_, sortOptions_.Contains(vsoCaseInsensitive),
                         indexFieldNames_);
}

void TArnoDataset::ApplyOriginToFields() {
  for (int i = 0; i < FieldCount(); ++i) Fields(i)->SetOrigin(sqlTableName_);
}

// ---- Open and close ----

void TArnoDataset::InternalInitFieldDefs() {
  TFieldDefs& defs = FieldDefs();
  defs.BeginUpdate();
  defs.Clear();
  if (store_) {
    for (const TArnoField& field : Cursor().Fields()) {
      const bool text =
          field.TypeCode == TArnoFieldType::SmallStr || field.TypeCode == TArnoFieldType::String;
      // Only SmallStr and String definitions carry a size; every other type gets 0.
      defs.Add(field.Name, CodeToFieldType(field.TypeCode), text ? field.Size : 0, false);
    }
  }
  defs.EndUpdate();
}

void TArnoDataset::ApplyDisplayFormats() {
  for (int i = 0; i < FieldCount(); ++i) {
    auto* field = dynamic_cast<TFloatField*>(Fields(i));
    // Only float fields that are not currency and have no display format yet get the default.
    if (field && !field->Currency() && field->DisplayFormat().empty())
      field->SetDisplayFormat("0.######");
  }
}

void TArnoDataset::InternalOpen() {
  // The dataset stays not ready until the whole open has succeeded.
  position_ = -1;
  ready_ = false;
  OpenFromSource();
  CheckStoreOpen();
  // A copy of the layout, so buffers and key records are freed with the layout they were built for
  // even after the store is replaced.
  layout_.assign(Cursor().Fields().begin(), Cursor().Fields().end());
  recordSize_ = Cursor().RecordSize();
  FieldDefs().SetUpdated(false);
  UpdateFieldDefs();
  // A bookmark is only the 8-byte entry id.
  SetBookmarkSize(static_cast<int>(sizeof(TArnoEntryId)));
  if (DefaultFields()) {
    CreateFields();
    ApplyOriginToFields();
  }
  BindFields(true);
  ResolveAllKeys();
  ranged_ = false;
  ApplyDisplayFormats();
  bufferSize_ = recordSize_ + CalcFieldsSize() + kTrailerSize;
  ApplyMasterRange();
  // With no entries the list stays as the load left it.
  if (Cursor().EntryCount() > 0) RebuildRecordList(false);
  position_ = -1;
  ready_ = true;
  // Registered with the database only after every earlier step succeeded.
  if (database_) database_->RegisterOpenDataset(*this);
}

void TArnoDataset::InternalClose() {
  // A dataset with clones refuses to close, and the error is raised before anything is freed.
  if (CloneCount() > 0)
    DatabaseError("Cloned tables are not closed before source dataset is closed!");
  FreeKeyBuffers();
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  position_ = -1;
  list_.clear();
  ready_ = false;
  if (database_) {
    database_->UnregisterUnsavedDataset(*this);
    database_->UnregisterOpenDataset(*this);
  }
}

void TArnoDataset::ResolveAllKeys() {
  try {
    // Each key gets a zero-filled record of the layout; any failure frees every key buffer so no
    // half-resolved set remains.
    for (ArnoKeyBuffer& key : keys_)
      key.record.reset(new uint8_t[static_cast<size_t>(recordSize_)]());
    keysCreated_ = true;
    ResolveKeyBuffer(kkIndex, indexFieldNames_);
    ResolveKeyBuffer(kkLocate, "");
    ResolveKeyBuffer(kkRangeStart, rangeFieldNames_);
    ResolveKeyBuffer(kkRangeEnd, rangeFieldNames_);
  } catch (...) {
    FreeKeyBuffers();
    throw;
  }
}

void TArnoDataset::FreeKeyBuffers() {
  for (ArnoKeyBuffer& key : keys_) {
    // Heap values are freed through the layout before the record bytes go.
    if (key.record) FreeRecordValues(layout_, key.record.get());
    key.record.reset();
    key.fields.clear();
    key.descriptors.clear();
    key.count = 0;
    key.matchesNothing = false;
  }
  keysCreated_ = false;
  currentKey_ = nullptr;
}

// ---- Record buffers ----

TRecordBuffer TArnoDataset::AllocRecordBuffer() {
  return new uint8_t[static_cast<size_t>(bufferSize_)]();
}

void TArnoDataset::FreeRecordBuffer(TRecordBuffer& buffer) {
  if (!buffer) return;
  // The buffer's heap values are freed with the layout before the bytes themselves.
  FreeRecordValues(layout_, buffer);
  delete[] buffer;
  buffer = nullptr;
}

TArnoDataset::Trailer TArnoDataset::ReadTrailer(TRecordBuffer buffer) const {
  const uint8_t* at = buffer + bufferSize_ - kTrailerSize;
  Trailer trailer{};
  // Trailer layout: id in bytes 0 to 7, flag at 8, record number in bytes 9 to 12; memcpy avoids
  // unaligned access.
  std::memcpy(&trailer.entry, at, 8);
  trailer.flag = static_cast<TBookmarkFlag>(at[8]);
  std::memcpy(&trailer.recNo, at + 9, 4);
  return trailer;
}

void TArnoDataset::WriteTrailer(TRecordBuffer buffer, const Trailer& trailer) const {
  uint8_t* at = buffer + bufferSize_ - kTrailerSize;
  std::memcpy(at, &trailer.entry, 8);
  at[8] = static_cast<uint8_t>(trailer.flag);
  std::memcpy(at + 9, &trailer.recNo, 4);
}

void TArnoDataset::GetBookmarkData(TRecordBuffer buffer, void* data) {
  // The bookmark data is the first 8 bytes of the trailer, the entry id.
  std::memcpy(data, buffer + bufferSize_ - kTrailerSize, 8);
}

void TArnoDataset::SetBookmarkData(TRecordBuffer buffer, const void* data) {
  std::memcpy(buffer + bufferSize_ - kTrailerSize, data, 8);
}

TBookmarkFlag TArnoDataset::GetBookmarkFlag(TRecordBuffer buffer) {
  return ReadTrailer(buffer).flag;
}

void TArnoDataset::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[bufferSize_ - kTrailerSize + 8] = static_cast<uint8_t>(flag);
}

void TArnoDataset::InternalInitRecord(TRecordBuffer buffer) {
  // Old heap values must be freed before zeroing, or the memset would lose their pointers; the
  // trailer then marks a new record with no entry and record number -1.
  FreeRecordValues(layout_, buffer);
  std::memset(buffer, 0, static_cast<size_t>(bufferSize_));
  WriteTrailer(buffer, Trailer{kNoEntry, bfInserted, -1});
}

void TArnoDataset::ClearCalcFields(TRecordBuffer buffer) {
  // The calculated area lies between the record and the trailer.
  std::memset(buffer + recordSize_, 0, static_cast<size_t>(CalcFieldsSize()));
}

TArnoEntry* TArnoDataset::EntryAtPosition(int position) const {
  if (!store_ || position < 0 || position >= static_cast<int>(list_.size())) return nullptr;
  TArnoEntry* entry = Cursor().FindEntry(list_[static_cast<size_t>(position)]);
  // An id whose entry has left the store, or is dead, gives null.
  return entry && entry->Status() != esDead ? entry : nullptr;
}

int TArnoDataset::PositionOf(TArnoEntryId id) const {
  // A linear search over the list, so each call costs time in proportion to its length.
  for (size_t i = 0; i < list_.size(); ++i) {
    if (list_[i] == id) return static_cast<int>(i);
  }
  return -1;
}

TGetResult TArnoDataset::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  const int count = static_cast<int>(list_.size());
  if (count == 0) return grEOF;
  if (mode == gmNext) {
    // Example: with 3 records and position 2, gmNext returns grEOF without moving; any other mode
    // than next or prior keeps the position.
    if (position_ >= count - 1) return grEOF;
    ++position_;
  } else if (mode == gmPrior) {
    if (position_ <= 0) return grBOF;
    --position_;
  }
  const TArnoEntry* entry = EntryAtPosition(position_);
  if (!entry) {
    // Reached, for instance, by a current-record read while the position is still -1.
    if (doCheck) DatabaseError("Number of records is equal to 0");
    return grError;
  }
  Cursor().CopyEntryValues(*entry, buffer);
  // The record number is the position plus one.
  WriteTrailer(buffer, Trailer{entry->Id(), bfCurrent, position_ + 1});
  return grOK;
}

void TArnoDataset::InternalGotoBookmark(const void* bookmark) {
  TArnoEntryId id = kNoEntry;
  std::memcpy(&id, bookmark, sizeof id);
  const int position = PositionOf(id);
  // An id no longer in the list leaves the position where it was.
  if (position >= 0) position_ = position;
}

void TArnoDataset::InternalSetToRecord(TRecordBuffer buffer) {
  InternalGotoBookmark(buffer + bufferSize_ - kTrailerSize);
}

bool TArnoDataset::BookmarkValid(const TBookmark& bookmark) {
  // Only bookmarks of exactly the entry id's size are accepted.
  if (bookmark.size() != sizeof(TArnoEntryId)) return false;
  TArnoEntryId id = kNoEntry;
  std::memcpy(&id, bookmark.data(), sizeof id);
  return PositionOf(id) >= 0;
}

int TArnoDataset::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  // Empty bookmarks sort before non-empty ones and equal each other; others compare by id value,
  // not by position in the list.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
  TArnoEntryId x = kNoEntry;
  TArnoEntryId y = kNoEntry;
  std::memcpy(&x, a.data(), std::min(a.size(), sizeof x));
  std::memcpy(&y, b.data(), std::min(b.size(), sizeof y));
  return x < y ? -1 : (x > y ? 1 : 0);
}

TUpdateStatus TArnoDataset::UpdateStatus() {
  if (State() == dsInternalCalc || !store_) return usUnmodified;
  const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
  // In browse mode on an empty dataset the active buffer holds no record.
  if (!buffer || (State() == dsBrowse && IsEmpty())) return usUnmodified;
  const TArnoEntry* entry = Cursor().FindEntry(ReadTrailer(buffer).entry);
  if (!entry) return usUnmodified;
  // esUnchanged and esDead both report usUnmodified.
  switch (entry->Status()) {
    case esModified:
      return usModified;
    case esInserted:
      return usInserted;
    case esDeleted:
      return usDeleted;
    default:
      return usUnmodified;
  }
}

}  // namespace vz
