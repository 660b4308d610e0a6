/*
 * Keeps a table's entries in memory. owned_ holds each entry at index id - firstId_, order_ lists
 * them in their current order, and records come from the records_ pool. Entries loaded from a
 * table image keep only their stored bytes until they are decoded. Edits move entries through
 * unchanged, modified, inserted, deleted and dead, with a backup record kept for undo.
 * StoreRecord, DeleteEntry, MakeBackup and RestoreEntry change single entries, and UndoAll and
 * AcceptAll settle all of them. LoadTableImage, SetDescriptors and the write functions move whole
 * tables in and out.
 */
#include "storage/ArnoCursor.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "rtl/Exception.h"
#include "rtl/Guid.h"
#include "rtl/Stream.h"
#include "rtl/Text.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoDescriptors.h"
#include "storage/ArnoPassword.h"
#include "storage/ArnoStoreError.h"
#include "storage/ArnoTableFormat.h"
#include "storage/ArnoTableReader.h"
#include "storage/ArnoTableWriter.h"
#include "storage/ArnoUtils.h"

namespace vz {
namespace {

constexpr const char* kRecordNotFound = "Record is not found";
constexpr const char* kRecordDeleted = "Record has been deleted";

// This counter is shared by all stores; the constructor shifts it into the top 32 bits of each
// store's first id.
uint64_t storeSerial = 0;

bool IsGone(TArnoEntryStatus status) {
  return status == esDeleted || status == esDead;
}

}  // namespace

// Each store draws its ids from its own range of 2^32, so ids are unique across stores as well:
// a dataset that replaces its store (a refresh) never mistakes an old bookmark for a new entry.
TArnoCursor::TArnoCursor() : firstId_((++storeSerial << 32) + 1), nextId_(firstId_) {}

TArnoCursor::~TArnoCursor() {
  ClearStore(true);
}

void TArnoCursor::ReleaseUserData(TArnoEntry& entry) {
  // onRelease_ runs only for user data that is set; the pointer is cleared either way, so a second
  // kill does not release it twice.
  if (entry.userData_ != nullptr && onRelease_) onRelease_(entry.userData_);
  entry.userData_ = nullptr;
}

void TArnoCursor::KillEntry(TArnoEntry& entry) {
  // A killed entry stays in owned_ and order_, so ids keep indexing owned_; only its records and
  // stored bytes go.
  DisposeRecord(entry.backup_);
  if (entry.data_ != nullptr) DropRecord(std::exchange(entry.data_, nullptr));
  entry.stored_ = {};
  ReleaseUserData(entry);
  entry.status_ = esDead;
}

void TArnoCursor::ClearStore(bool withDescriptors) {
  // Entries die in reverse order, returning their records to the pool before the lists are
  // cleared.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) KillEntry(**it);
  order_.clear();
  owned_.Clear();
  records_.Reset(static_cast<size_t>(recordSize_));
  image_ = ByteBlock();
  // Moving firstId_ up to nextId_ makes FindEntry reject every id handed out before.
  firstId_ = nextId_;
  autoIncCounter_ = 0;
  if (!withDescriptors) return;
  fields_.clear();
  heapFields_.clear();
  descriptorText_.clear();
  fieldCount_ = 0;
  recordSize_ = 0;
  autoIncIndex_ = -1;
  passwordBlock_.fill(0);
}

TArnoEntry* TArnoCursor::EntryAt(int index) const {
  if (index < 0 || index >= EntryCount()) return nullptr;
  return order_[static_cast<size_t>(index)];
}

TArnoEntry* TArnoCursor::FindEntry(TArnoEntryId id) const {
  // Example: with firstId_ 0x100000001 and three entries, ids up to 0x100000003 are found; older
  // ids fall below firstId_.
  if (id < firstId_ || id - firstId_ >= owned_.Size()) return nullptr;
  // Look-ups hand out writable entries; the store's constness covers its lists only.
  return const_cast<TArnoEntry*>(&owned_[id - firstId_]);
}

TArnoField* TArnoCursor::FieldDescAt(int index) {
  if (index < 0 || index >= FieldDescCount()) return nullptr;
  return &fields_[static_cast<size_t>(index)];
}

TArnoField* TArnoCursor::FindFieldDesc(std::string_view name) {
  for (TArnoField& field : fields_) {
    if (SameText(field.Name, name)) return &field;
  }
  return nullptr;
}

ArnoRecordBytes TArnoCursor::NewRecord() const {
  // One byte at least, so a record of a table without slots is still a distinct block.
  return ArnoRecordBytes(new uint8_t[static_cast<size_t>(std::max(recordSize_, 1))]());
}

void TArnoCursor::DisposeRecord(ArnoRecordBytes& record) const {
  if (!record) return;
  FreeRecordValues(fields_, record.get());
  record.reset();
}

TArnoEntry& TArnoCursor::AppendEntry(TArnoEntryStatus status, uint8_t* data) {
  TArnoEntry& entry = owned_.EmplaceBack();
  entry.owner_ = this;
  // Ids only grow and owned_ is cleared together with firstId_, so id minus firstId_ is always the
  // entry's index in owned_.
  entry.id_ = nextId_++;
  entry.status_ = status;
  entry.data_ = data;
  order_.push_back(&entry);
  return entry;
}

TArnoEntry& TArnoCursor::LiveEntry(TArnoEntryId id) const {
  TArnoEntry* entry = FindEntry(id);
  if (entry == nullptr) throw EArnoStoreError(kRecordNotFound);
  if (IsGone(entry->status_)) throw EArnoStoreError(kRecordDeleted);
  return *entry;
}

TArnoEntry& TArnoCursor::StoreRecord(const uint8_t* buffer, TArnoEntryId id) {
  if (id == kNoEntry) {
    // A new record is taken zeroed from the pool and filled from buffer. Its auto-increment slot
    // is then overwritten: with the counter at 5 the entry gets 6, whatever buffer held.
    TArnoEntry& entry = AppendEntry(esInserted, TakeRecord());
    CopyRecordValues(fields_, buffer, entry.data_);
    if (autoIncIndex_ >= 0) {
      StoreSlot<int32_t>(entry.data_ + fields_[autoIncIndex_].Offset, ++autoIncCounter_);
    }
    return entry;
  }
  TArnoEntry& entry = LiveEntry(id);
  // Inserted entries stay inserted after later edits, so UndoAll still removes them.
  if (entry.status_ == esUnchanged) entry.status_ = esModified;
  CopyRecordValues(fields_, buffer, entry.MutableData());
  return entry;
}

void TArnoCursor::DeleteEntry(TArnoEntryId id) {
  TArnoEntry& entry = LiveEntry(id);
  if (entry.status_ == esInserted) {
    // An entry that was never stored has nothing to restore, so it dies at once. Others are only
    // marked, so UndoAll can bring them back.
    KillEntry(entry);
  } else {
    entry.status_ = esDeleted;
  }
}

bool TArnoCursor::MakeBackup(TArnoEntryId id) {
  TArnoEntry* entry = FindEntry(id);
  if (entry == nullptr || IsGone(entry->status_)) return false;
  // The first backup is kept, so repeated edits still restore the values from before the first
  // one.
  if (entry->backup_) return true;
  entry->backup_ = NewRecord();
  CopyRecordValues(fields_, entry->Data(), entry->backup_.get());
  return true;
}

void TArnoCursor::RestoreEntry(TArnoEntryId id) {
  TArnoEntry* entry = FindEntry(id);
  // Deleted entries pass this check, which is how RestoreEntry undoes a delete.
  if (entry == nullptr || entry->status_ == esDead) return;
  if (entry->backup_) {
    CopyRecordValues(fields_, entry->backup_.get(), entry->MutableData());
    DisposeRecord(entry->backup_);
  }
  entry->status_ = esUnchanged;
}

void TArnoCursor::UndoAll() {
  for (TArnoEntry* entry : order_) {
    if (entry->status_ == esModified || entry->status_ == esDeleted) {
      RestoreEntry(entry->id_);
    } else if (entry->status_ == esInserted) {
      KillEntry(*entry);
    }
  }
}

void TArnoCursor::AcceptAll() {
  for (TArnoEntry* entry : order_) {
    // Accepting makes deletes final and drops every backup, so a later UndoAll returns to this
    // state.
    if (entry->status_ == esDeleted) {
      KillEntry(*entry);
    } else if (entry->status_ != esDead) {
      entry->status_ = esUnchanged;
      DisposeRecord(entry->backup_);
    }
  }
}

bool TArnoCursor::HasKeyDuplicate(const uint8_t* buffer, TArnoEntryId skip,
                                  std::string_view fieldNames) {
  TArnoFieldList fields;
  if (fieldNames.empty()) {
    // No field names means every field forms the key, so only a fully identical record counts as a
    // duplicate.
    for (TArnoField& field : fields_) fields.push_back(&field);
  } else {
    ParseFieldList(*this, fieldNames, fields);
  }
  return std::any_of(order_.begin(), order_.end(), [&](const TArnoEntry* entry) {
    // skip keeps the record being edited from matching itself; the key comparison is
    // case-sensitive.
    return entry->id_ != skip && !IsGone(entry->status_) &&
           CompareKeys(buffer, entry->Data(), fields) == 0;
  });
}

void TArnoCursor::SortEntries(std::string_view fieldNames, bool caseInsensitive) {
  ArnoSortSpec spec;
  spec.caseInsensitive = caseInsensitive;
  ParseFieldList(*this, fieldNames, spec.fields);
  SortLiveEntries(spec);
}

void TArnoCursor::SortLiveEntries(const ArnoSortSpec& spec) {
  if (spec.fields.empty()) return;
  // Dead entries have no record: sort the others among the places they hold.
  std::vector<size_t> places;
  std::vector<TArnoEntry*> live;
  for (size_t i = 0; i < order_.size(); ++i) {
    if (order_[i]->status_ == esDead) continue;
    places.push_back(i);
    live.push_back(order_[i]);
  }
  SortEntryList(live, spec);
  // Example: order_ [dead X, C, A] holds live entries at places 1 and 2; after sorting it becomes
  // [X, A, C].
  for (size_t i = 0; i < places.size(); ++i) order_[places[i]] = live[i];
}

int32_t TArnoCursor::AutoIncValue(const TArnoEntry& entry) const {
  const TArnoField& field = fields_[static_cast<size_t>(autoIncIndex_)];
  // A decoded entry is read directly. Otherwise only the counter field is decoded into a local
  // slot, leaving the entry undecoded.
  if (entry.data_ != nullptr) return LoadSlot<int32_t>(entry.data_ + field.Offset);
  std::array<uint8_t, sizeof(int32_t)> slot{};
  ArnoTableReader::DecodeField(*this, entry.stored_, static_cast<size_t>(autoIncIndex_),
                               slot.data());
  return LoadSlot<int32_t>(slot.data());
}

void TArnoCursor::ComputeAutoIncCounter(int32_t minimum) {
  if (autoIncIndex_ < 0) return;
  // The sort by the counter's field reads that one value of each record, so a fresh load
  // stays undecoded. Dead entries keep their places.
  std::vector<size_t> places;
  std::vector<std::pair<int32_t, TArnoEntry*>> live;
  places.reserve(order_.size());
  live.reserve(order_.size());
  for (size_t i = 0; i < order_.size(); ++i) {
    if (order_[i]->status_ == esDead) continue;
    places.push_back(i);
    live.emplace_back(AutoIncValue(*order_[i]), order_[i]);
  }
  std::sort(live.begin(), live.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < places.size(); ++i) order_[places[i]] = live[i].second;
  // Example: values 3, 9 and 5 with minimum 0 reorder the live entries as 3, 5, 9 and set the
  // counter to 9; with no entries the counter is the minimum.
  autoIncCounter_ = std::max(live.empty() ? 0 : live.back().first, minimum);
}

void TArnoCursor::SetNote(std::string note) {
  // A longer note raises before note_ changes.
  if (note.size() > static_cast<size_t>(kMaxNoteLength)) {
    throw EDatabaseError("A table note holds at most 32767 characters");
  }
  note_ = std::move(note);
}

std::string TArnoCursor::LoadTableStream(std::span<uint8_t> image) {
  return LoadTableImage(ByteBlock::CopyOf(image));
}

std::string TArnoCursor::LoadTableImage(ByteBlock image) {
  ClearStore(true);
  note_.clear();
  protected_ = false;
  try {
    // The image stays in image_ until the store is cleared again.
    image_ = std::move(image);
    loadedCounters_ = {};
    std::string warning = ArnoTableReader(*this, image_.Bytes()).Load();
    // When auto-increment values arrived strictly rising, the last one is the largest and no sort
    // is needed. For example, 1, 2, 5 sets the counter to 5, while 1, 5, 2 falls back to
    // ComputeAutoIncCounter, which also finds 5.
    if (!loadedCounters_.rising) {
      ComputeAutoIncCounter(0);
    } else if (autoIncIndex_ >= 0) {
      autoIncCounter_ = std::max(loadedCounters_.last, 0);
    }
    return warning;
  } catch (...) {
    // No half-read table stays behind, whatever stopped the load.
    ClearStore(true);
    throw;
  }
}

std::string TArnoCursor::LoadTableStream(TMemoryStream& stream) {
  // A position past the end is clamped, giving an empty span. Otherwise the bytes from the
  // position to the end are loaded, e.g. 60 bytes of a 100-byte stream at position 40.
  auto start = static_cast<size_t>(std::min(stream.Position(), stream.Size()));
  auto* bytes = reinterpret_cast<uint8_t*>(stream.Memory());
  return LoadTableStream(
      std::span<uint8_t>(bytes + start, static_cast<size_t>(stream.Size()) - start));
}

int32_t TArnoCursor::WriteTableStream(TStream& stream) {
  // Whether the saved table is protected follows the current password, not the state it was loaded
  // with.
  protected_ = !password_.empty();
  // Every save of a protected table keys its body with a new GUID.
  if (protected_) SetPlainPasswordBlock(passwordBlock_, CreateGuidString());
  return ArnoTableWriter(*this).Write(stream);
}

void TArnoCursor::SaveTableFile(const std::string& fileName, TArnoSaveOptions options,
                                bool caseInsensitive, std::string_view indexFieldNames) {
  namespace fs = std::filesystem;
  if (options & savAutoBackup) {
    // A missing table (first save) has nothing to keep; a failed copy must not stop the save.
    std::error_code ignored;
    fs::copy_file(fs::path(fileName), fs::path(fileName).replace_extension(".~d"),
                  fs::copy_options::overwrite_existing, ignored);
  }
  // Sorting on save reorders the store itself, not only the file.
  if (options & savSortOnIndex) SortEntries(indexFieldNames, caseInsensitive);
  if (options & savSlowMode) {
    // fmCreate empties the file before writing, so a failure leaves it partly written. The default
    // path builds the whole image first and writes the file only after WriteTableStream returns.
    TFileStream file(fileName, fmCreate);
    WriteTableStream(file);
    return;
  }
  TMemoryStream image;
  WriteTableStream(image);
  image.SaveToFile(fileName);
}

void TArnoCursor::SetDescriptors(std::string text, int32_t fieldCount) {
  // Parsing comes first, so a descriptor text that fails to parse leaves the current fields
  // untouched.
  std::vector<TArnoField> fields = ParseDescriptorText(text, fieldCount);
  fields_ = std::move(fields);
  heapFields_.clear();
  // heapFields_ lists the String and blob fields, the slots that hold heap values needing release.
  std::copy_if(fields_.begin(), fields_.end(), std::back_inserter(heapFields_),
               [](const TArnoField& field) {
                 return field.TypeCode == TArnoFieldType::String || IsBlobType(field.TypeCode);
               });
  descriptorText_ = std::move(text);
  fieldCount_ = fieldCount;
  autoIncIndex_ = -1;
  int64_t recordSize = 0;
  // Widths are summed in 64 bits, and only the first AutoInc field becomes the counter field.
  for (size_t i = 0; i < fields_.size(); ++i) {
    recordSize += fields_[i].Width;
    if (fields_[i].TypeCode == TArnoFieldType::AutoInc && autoIncIndex_ < 0) {
      autoIncIndex_ = static_cast<int>(i);
      autoIncName_ = fields_[i].Name;
    }
  }
  recordSize_ = static_cast<int>(recordSize);
  records_.Reset(static_cast<size_t>(recordSize_));
}

bool TArnoCursor::UnlockPasswordBlock(const TPasswordBlock& stored) {
  // The check works on copies, so a failed attempt leaves passwordBlock_ and password_ as they
  // were; a success keeps whatever the check made of both.
  TPasswordBlock block = stored;
  std::string password = password_;
  const bool opened =
      checkPassword_ ? checkPassword_(block, password) : DefaultPasswordCheck(block, password);
  if (!opened) return false;
  passwordBlock_ = block;
  password_ = std::move(password);
  protected_ = true;
  return true;
}

void TArnoCursor::ReserveEntries(size_t count) {
  order_.reserve(order_.size() + count);
  owned_.Reserve(count);
}

uint8_t* TArnoCursor::TakeRecord() {
  return records_.AllocateZeroed();
}

void TArnoCursor::DropRecord(uint8_t* record) {
  FreeRecordValues(fields_, record);
  records_.Release(record);
}

void TArnoCursor::AppendStoredRecord(std::span<const uint8_t> stored) {
  TArnoEntry& entry = AppendEntry(esUnchanged, nullptr);
  entry.stored_ = stored;
  // The record's bytes are still in cache from its check; a sort after the load would fetch
  // them again.
  if (autoIncIndex_ < 0 || !loadedCounters_.rising) return;
  const int32_t value = AutoIncValue(entry);
  // rising stays true only while each value exceeds the one before; the first value always keeps
  // it.
  loadedCounters_.rising = !loadedCounters_.any || value > loadedCounters_.last;
  loadedCounters_.last = value;
  loadedCounters_.any = true;
}

void TArnoCursor::CopyEntryValues(const TArnoEntry& entry, uint8_t* target) const {
  // Decoded entries and entries without stored bytes copy from data_. Otherwise the record is
  // decoded straight into target without being cached on the entry.
  if (entry.data_ != nullptr || entry.stored_.empty()) {
    CopyRecordValues(fields_, entry.data_, target);
    return;
  }
  // Heap values left in target are freed and every slot is zeroed before decoding writes over
  // them.
  FreeRecordValues(heapFields_, target);
  std::fill_n(target, static_cast<size_t>(recordSize_), uint8_t{0});
  ArnoTableReader::DecodeRecord(*this, entry.stored_, target);
}

const uint8_t* TArnoCursor::PeekEntryValues(const TArnoEntry& entry, uint8_t* scratch,
                                            std::span<const uint8_t> wanted) const {
  if (entry.data_ != nullptr || entry.stored_.empty()) return entry.data_;
  // Only the slots a decode writes need clearing: a sort peeks at thousands of records.
  for (size_t i = 0; i < fields_.size(); ++i) {
    // An empty wanted means every field.
    if (!wanted.empty() && wanted[i] == 0) continue;
    uint8_t* slot = scratch + fields_[i].Offset;
    FreeHeapValue(slot, fields_[i].TypeCode);
    std::fill_n(slot, fields_[i].Width, uint8_t{0});
  }
  ArnoTableReader::DecodeRecord(*this, entry.stored_, scratch, wanted);
  // The returned pointer stays valid only until the next peek with the same scratch.
  return scratch;
}

uint8_t* TArnoCursor::DecodeEntry(const TArnoEntry& entry) {
  uint8_t* record = TakeRecord();
  try {
    // On failure the pool record is dropped and the entry stays undecoded.
    ArnoTableReader::DecodeRecord(*this, entry.stored_, record);
  } catch (...) {
    DropRecord(record);
    throw;
  }
  // The decoded record is kept on the entry, so later reads use data_ instead of decoding again.
  entry.data_ = record;
  return record;
}

void TArnoCursor::ReportProgress(int percent) const {
  if (onProgress_) onProgress_(percent);
}

bool TArnoCursor::DefaultPasswordCheck(TPasswordBlock& block, std::string& password) const {
  TSapphire cipher;
  // An empty password never opens a block.
  return !password.empty() && TryPassword(block, password, cipher);
}

}  // namespace vz
