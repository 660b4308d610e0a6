#pragma once
// TArnoCursor: the record store of one open table. It holds every record of the table in
// memory as an entry with a change status, the table's field descriptors, and what the file
// format needs to write the table back (descriptor text, note, password, AutoInc counter).
//
// Entries are identified by a TArnoEntryId that is never reused by the same store (not even
// after ClearStore) nor used by another store, so a bookmark holding an id stays safe: FindEntry
// answers null for an id whose entry is gone. Entry objects never move while they exist; dead
// entries keep their place (without a record) until the store is cleared, so the order of the
// others never shifts on deletion.
//
// Failures of record operations and of a load raise EArnoStoreError (ArnoStoreError.h) with the
// bare message; the caller adds the operation's prefix. The file operations are described with
// each.
//
// A dataset keeps entry ids (not pointers) in its record buffers and bookmarks, calls
// MakeBackup before an edit and StoreRecord(buffer, id) to post, and sorts its own list of
// live entries with SortEntryList (ArnoCompare.h). Slots are read and written with the
// helpers of ArnoRecord.h; texts convert with ArnoValueText.h; a new table's image comes from
// EmptyTableImage (ArnoDescriptors.h).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/ByteBlock.h"
#include "rtl/PagedAllocator.h"
#include "rtl/RowArena.h"
#include "rtl/StableList.h"
#include "storage/ArnoRecord.h"

namespace vz {

class TArnoCursor;
class TStream;
class TMemoryStream;
struct ArnoSortSpec;

enum TArnoEntryStatus : uint8_t {
  esUnchanged = 0,
  esModified = 1,
  esInserted = 2,
  esDeleted = 3,
  esDead = 4
};

// Options of SaveTableFile (a set: combine with |).
enum TArnoSaveOption : unsigned { savAutoBackup = 1, savSlowMode = 2, savSortOnIndex = 4 };
using TArnoSaveOptions = unsigned;

using TArnoEntryId = uint64_t;
constexpr TArnoEntryId kNoEntry = 0;

// The 40-byte password block of a protected table: 38 GUID characters and their CRC-16.
using TPasswordBlock = std::array<uint8_t, 40>;

class TArnoEntry {
 public:
  TArnoEntryId Id() const { return id_; }
  TArnoEntryStatus Status() const { return status_; }
  // The current record (RecordSize bytes); null once the entry is dead. A loaded record is
  // decoded from the table's bytes at its first use, so an open touches only what it shows.
  const uint8_t* Data() const;
  // Writable access for the owner's field writes on the entry's own record (filter state).
  uint8_t* MutableData();
  // The values of the last load or accept, taken at the first edit since; null when none.
  const uint8_t* Backup() const { return backup_.get(); }
  // The store holding the entry.
  const TArnoCursor& Owner() const { return *owner_; }
  // An opaque reference of the owner, handed to the release handler when the entry is freed.
  void* UserData() const { return userData_; }
  void SetUserData(void* userData) { userData_ = userData; }

 private:
  friend class TArnoCursor;
  TArnoCursor* owner_ = nullptr;
  TArnoEntryId id_ = kNoEntry;
  TArnoEntryStatus status_ = esUnchanged;
  mutable uint8_t* data_ = nullptr;  // in the store's record arena, once decoded
  std::span<const uint8_t> stored_;  // the loaded bytes, until the record is decoded
  ArnoRecordBytes backup_;
  void* userData_ = nullptr;
};

class TArnoCursor {
 public:
  // Called with the owner's percentage while a table is read or written.
  using ProgressHandler = std::function<void(int percent)>;
  // Called with an entry's user data (by reference) when the entry is freed.
  using ReleaseHandler = std::function<void(void*& userData)>;
  // Asked once per protected image: must leave the deciphered block in `block` and the
  // password that opened it in `password` and return true, or return false. The default
  // tries the store's own password only (TryPassword).
  using PasswordChecker = std::function<bool(TPasswordBlock& block, std::string& password)>;

  TArnoCursor();
  ~TArnoCursor();
  TArnoCursor(const TArnoCursor&) = delete;
  TArnoCursor& operator=(const TArnoCursor&) = delete;

  // Frees every entry (last to first; user data through the release handler) and resets the
  // AutoInc counter to 0. With descriptors, also drops the field descriptors, the descriptor
  // text and the password block. The password, the note and the AutoInc field name stay.
  void ClearStore(bool withDescriptors);

  // ---- Entries -----------------------------------------------------------------------
  int EntryCount() const { return static_cast<int>(order_.size()); }
  // The entry at a store position (null outside 0..EntryCount()-1); dead ones included.
  TArnoEntry* EntryAt(int index) const;
  // The entry with that id while it is in the store (dead entries too); null otherwise.
  TArnoEntry* FindEntry(TArnoEntryId id) const;

  // ---- Field descriptors -------------------------------------------------------------
  int FieldDescCount() const { return static_cast<int>(fields_.size()); }
  std::span<const TArnoField> Fields() const { return fields_; }
  // Null outside 0..FieldDescCount()-1. The descriptor may be changed only in RightAligned.
  TArnoField* FieldDescAt(int index);
  // By name, ignoring case; null when there is none.
  TArnoField* FindFieldDesc(std::string_view name);
  int RecordSize() const { return recordSize_; }
  // The header's field count and the descriptor text as read or created.
  int32_t FieldCount() const { return fieldCount_; }
  const std::string& DescriptorText() const { return descriptorText_; }

  // Puts the values of a live entry into `target` (a record of this layout), freeing the
  // heap values it held. An entry not decoded yet decodes straight into `target` and stays
  // as it is, so a walk over a table keeps no second copy of its records.
  void CopyEntryValues(const TArnoEntry& entry, uint8_t* target) const;
  // The record of a live entry for reading: its own when decoded, else the values of the
  // fields flagged in `wanted` (one flag per field descriptor) decoded into `scratch` (a
  // record of this layout; its heap values are freed first), the entry staying undecoded.
  const uint8_t* PeekEntryValues(const TArnoEntry& entry, uint8_t* scratch,
                                 std::span<const uint8_t> wanted) const;
  // A zero-filled record of RecordSize bytes; release with DisposeRecord.
  ArnoRecordBytes NewRecord() const;
  // Frees the record's heap values and the record; a null record is left alone.
  void DisposeRecord(ArnoRecordBytes& record) const;

  // ---- Changes -----------------------------------------------------------------------
  // Posts `buffer` (a record of this layout). With an entry id: the entry takes the values
  // (esUnchanged becomes esModified). Without one (kNoEntry): a new esInserted entry is
  // appended with the values and, when the table has an AutoInc field, the next counter
  // value. Returns the entry; raises EArnoStoreError "Record is not found" for an id not in
  // the store and "Record has been deleted" for a deleted or dead entry.
  TArnoEntry& StoreRecord(const uint8_t* buffer, TArnoEntryId entry);
  // esInserted entries die at once (record and user data freed); others become esDeleted.
  // Fails as StoreRecord does.
  void DeleteEntry(TArnoEntryId entry);
  // Keeps the entry's values of the last load or accept before an edit. False for no entry
  // or a deleted or dead one; true when a backup exists or was made.
  bool MakeBackup(TArnoEntryId entry);
  // Puts the backup's values back (when there is one) and marks the entry esUnchanged.
  // Dead entries and unknown ids are left alone.
  void RestoreEntry(TArnoEntryId entry);
  // Modified and deleted entries are restored; inserted ones die.
  void UndoAll();
  // Deleted entries die; every other live entry becomes esUnchanged without backup.
  void AcceptAll();

  // True when a live entry other than `skip` equals `buffer` on the fields named (';'-
  // separated; all descriptors when empty), compared case-sensitively. Names that are not
  // fields, and blob fields, take no part; with no usable field every other live entry counts.
  bool HasKeyDuplicate(const uint8_t* buffer, TArnoEntryId skip, std::string_view fieldNames);
  // Sorts the live entries by the named fields, ascending; dead entries keep their places.
  // Nothing moves when no usable field is named.
  void SortEntries(std::string_view fieldNames, bool caseInsensitive);

  // ---- AutoInc -----------------------------------------------------------------------
  TArnoField* AutoIncField() { return autoIncIndex_ < 0 ? nullptr : &fields_[autoIncIndex_]; }
  const std::string& AutoIncFieldName() const { return autoIncName_; }
  int32_t AutoIncCounter() const { return autoIncCounter_; }
  // Sorts by the AutoInc field and sets the counter to the larger of the highest value and
  // `minimum`. Does nothing for a table without an AutoInc field.
  void ComputeAutoIncCounter(int32_t minimum);

  // ---- Table state -------------------------------------------------------------------
  const std::string& Password() const { return password_; }
  void SetPassword(std::string password) { password_ = std::move(password); }
  bool IsProtected() const { return protected_; }
  const std::string& Note() const { return note_; }
  // Raises EDatabaseError for a note longer than 32767 characters, which the file's int16
  // length cannot hold.
  void SetNote(std::string note);
  bool PartialOpen() const { return partialOpen_; }
  void SetPartialOpen(bool partialOpen) { partialOpen_ = partialOpen; }
  void SetProgressHandler(ProgressHandler handler) { onProgress_ = std::move(handler); }
  void SetReleaseHandler(ReleaseHandler handler) { onRelease_ = std::move(handler); }
  void SetPasswordChecker(PasswordChecker checker) { checkPassword_ = std::move(checker); }

  // ---- Files -------------------------------------------------------------------------
  // Reads a table image (a copy of the whole of `image`) into the emptied store. Returns "" after a
  // clean load and the warning after a partial open. A damaged image raises EArnoStoreError with
  // the reader's message; whatever stops the load (a password checker may raise too) leaves the
  // store emptied with its descriptors.
  std::string LoadTableStream(std::span<uint8_t> image);
  // The same, keeping `image` for the records it holds (no copy of the bytes).
  std::string LoadTableImage(ByteBlock image);
  // The same from a memory stream, from its position to its end.
  std::string LoadTableStream(TMemoryStream& stream);
  // Writes the image of the store at the stream's position and returns its TotalLength; the
  // stream is left after the image. Protected (kind 'P', under a new GUID) exactly when the
  // password is not empty. Stream errors propagate.
  int32_t WriteTableStream(TStream& stream);
  // The save step: backup copy to ".~d", sort on the index names, then the image into the
  // file (replaced atomically; written straight into it with savSlowMode). Raises the
  // stream's error on failure.
  void SaveTableFile(const std::string& fileName, TArnoSaveOptions options, bool caseInsensitive,
                     std::string_view indexFieldNames);

  // ---- Steps of a load and a write (ArnoTableReader, ArnoTableWriter) -----------------
  // The load steps expect the store LoadTableStream has emptied with its descriptors: records
  // appended before new descriptors would be freed with the wrong layout.
  // Takes the descriptor text of an image and the header's field count: parses the
  // descriptors (ParseDescriptorText; its EArnoStoreError propagates and nothing changes),
  // then sets the record size and the AutoInc field (the first one).
  void SetDescriptors(std::string text, int32_t fieldCount);
  // Asks the password checker (or tries the store's own password) to open the stored block.
  // On success keeps the plain block and the password that opened it, marks the store
  // protected and returns true; false leaves everything unchanged.
  bool UnlockPasswordBlock(const TPasswordBlock& stored);
  // The plain block of a protected store: its first 38 bytes key the body's cipher.
  const TPasswordBlock& PasswordBlock() const { return passwordBlock_; }
  // Room for `count` more entries, so a load does not grow the lists record by record.
  void ReserveEntries(size_t count);
  // Appends an esUnchanged entry for a record of the image the load has checked; the entry
  // decodes it at its first use.
  void AppendStoredRecord(std::span<const uint8_t> stored);
  // Hands a percentage to the progress handler, when there is one.
  void ReportProgress(int percent) const;

 private:
  friend class TArnoEntry;
  // Gives the entry its record, decoded from its stored bytes.
  uint8_t* DecodeEntry(const TArnoEntry& entry);
  uint8_t* TakeRecord();
  void DropRecord(uint8_t* record);
  int32_t AutoIncValue(const TArnoEntry& entry) const;
  TArnoEntry& LiveEntry(TArnoEntryId id) const;
  TArnoEntry& AppendEntry(TArnoEntryStatus status, uint8_t* data);
  void KillEntry(TArnoEntry& entry);
  void ReleaseUserData(TArnoEntry& entry);
  void SortLiveEntries(const ArnoSortSpec& spec);
  bool DefaultPasswordCheck(TPasswordBlock& block, std::string& password) const;

  // Entries by id - firstId_; the list never moves them as it grows.
  StableList<TArnoEntry> owned_;
  std::vector<TArnoEntry*, PagedAllocator<TArnoEntry*>> order_;  // store order
  // The entries' records: a load of many thousand records costs a few hundred allocations,
  // and a dead entry's place serves the next new one.
  RowArena records_;
  ByteBlock image_;  // of the last load, while entries keep stored bytes in it
  // The counter values of a load's records as long as they rise strictly: records written in
  // counter order, as a table is unless saved sorted on an index, need no sort after the load.
  struct CounterRun {
    int32_t last = 0;
    bool any = false;
    bool rising = true;
  };
  CounterRun loadedCounters_;
  TArnoEntryId firstId_ = 1;
  TArnoEntryId nextId_ = 1;

  std::vector<TArnoField> fields_;
  // The String and blob fields: a decode into a used record frees only their heap values.
  std::vector<TArnoField> heapFields_;
  std::string descriptorText_;
  int32_t fieldCount_ = 0;
  int recordSize_ = 0;
  bool partialOpen_ = false;
  std::string password_;
  TPasswordBlock passwordBlock_{};
  bool protected_ = false;
  int32_t autoIncCounter_ = 0;
  int autoIncIndex_ = -1;
  std::string autoIncName_;
  std::string note_;
  ProgressHandler onProgress_;
  ReleaseHandler onRelease_;
  PasswordChecker checkPassword_;
};

// A record of a store's layout to peek at undecoded entries with (PeekEntryValues), freed with
// its heap values when it goes.
struct ScratchRecord {
  explicit ScratchRecord(const TArnoCursor& owner) : store(owner), record(owner.NewRecord()) {}
  ~ScratchRecord() { store.DisposeRecord(record); }
  ScratchRecord(const ScratchRecord&) = delete;
  ScratchRecord& operator=(const ScratchRecord&) = delete;
  const TArnoCursor& store;
  ArnoRecordBytes record;
};

inline const uint8_t* TArnoEntry::Data() const {
  return data_ != nullptr || stored_.empty() ? data_ : owner_->DecodeEntry(*this);
}

inline uint8_t* TArnoEntry::MutableData() {
  return data_ != nullptr || stored_.empty() ? data_ : owner_->DecodeEntry(*this);
}

}  // namespace vz
