#pragma once
// TArnoDataset: the table engine's dataset. It shows the records of one record store
// (TArnoCursor) through the record-buffer protocol of TDataSet: the visible list (the store's
// live entries that pass range and filter, in index order), the current position in it, the
// record buffers, four key buffers and the count of unsaved changes.
//
// The dataset knows nothing of files. A binding (TArnoTable) derives from it and supplies the
// load modes through three hooks: OpenFromSource (fill the store, usually through
// LoadStoreFromStream), SaveIfModified (write the store back when HasUnsavedChanges) and
// ReloadsFromSource (whether a Refresh can read the records again). The store is held by
// shared reference: a clone takes its source's store with ShareStoreOf and the store dies with
// its last holder, so ReleaseStore only drops this dataset's reference.
//
// Record buffer: the store's record image (RecordSize bytes, heap values owned by the buffer),
// the calculated-field area (CalcFieldsSize bytes), then the trailer: the entry id (the
// bookmark; ids are never reused, so a stale bookmark finds nothing instead of a freed entry),
// the bookmark flag (one byte) and the record number (int32, 1-based; -1 while inserting).
//
// The visible list holds entry ids as well; a position is looked up in the store each time.
// Every dataset owns a TArnoMasterLink, through which it can show only the records matching a
// master record; blob and memo values are read and written through TArnoBlobStream.
// Errors are EDatabaseError with the component's name prefix (TDataSet::DatabaseError).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "rtl/PagedAllocator.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoDatasetRegistry.h"
#include "storage/ArnoFilterConditions.h"
#include "storage/ArnoKeyIndex.h"
#include "storage/ArnoMasterLink.h"
#include "storage/ArnoStoreError.h"

namespace vz {

class TArnoDataset;
class TArnoBlobStream;
class TField;

enum TArnoSortOption : uint8_t { vsoCaseInsensitive, vsoDescendSort };
using TArnoSortOptions = EnumSet<TArnoSortOption>;

using TArnoDatasetEvent = std::function<void(TArnoDataset&)>;
// Progress of loading and saving, in percent.
using TCallbackEvent = std::function<void(TArnoDataset&, int percent)>;
// Called with an entry's user data when the store frees the entry.
using TDestroyRecDataEvent = std::function<void(TArnoDataset&, void*& userData)>;
// A warning of a partial open (the reader's message); the application shows it in a box.
using TArnoWarningEvent = std::function<void(TArnoDataset&, const std::string& message)>;
// The entry ids of the visible records in their order; a large table's list lives in huge
// pages.
using ArnoIdList = std::vector<TArnoEntryId, PagedAllocator<TArnoEntryId>>;

// Key buffers: the index key, the key of the last search, the two ends of a range.
enum TArnoKeyKind : uint8_t { kkIndex, kkLocate, kkRangeStart, kkRangeEnd };

struct ArnoKeyBuffer {
  TArnoKeyKind kind = kkIndex;
  ArnoRecordBytes record;       // RecordSize bytes holding key values
  std::vector<TField*> fields;  // the dataset's fields named by the key, in order
  TArnoFieldList descriptors;   // the store's descriptors of the same fields
  int count = 0;                // leading fields that take part in comparisons
  bool matchesNothing = false;  // filled with a value a key field cannot hold
};

// Renewed at each edit and insert; see TArnoBlobStream.
struct ArnoEditTicket {};

// A store with what every dataset sharing it must see alike.
struct ArnoSharedStore {
  TArnoCursor cursor;
  ArnoKeyIndex keyIndex;
};

class TArnoDataset : public TDataSet {
 public:
  explicit TArnoDataset(TComponent* owner = nullptr);
  // Closes when active, then drops the store reference.
  ~TArnoDataset() override;

  // ---- Properties ----
  ArnoDatasetRegistry* Database() const { return database_; }
  // A different value closes the dataset first. The registry must outlive its datasets or be
  // assigned away (nullptr) before it dies.
  virtual void AssignDatabase(ArnoDatasetRegistry* database);
  const std::string& IndexFieldNames() const { return indexFieldNames_; }
  // An equal text does nothing; otherwise, when active, the list is sorted again keeping the
  // current record. An unknown name raises the field-not-found error.
  void SetIndexFieldNames(const std::string& names);
  TArnoSortOptions SortOptions() const { return sortOptions_; }
  void SetSortOptions(TArnoSortOptions options);
  const std::string& RangeFieldNames() const { return rangeFieldNames_; }
  // Stores the names; when active the range keys are resolved again (emptied).
  void SetRangeFieldNames(const std::string& names);
  const std::string& UniqueFieldNames() const { return uniqueFieldNames_; }
  void SetUniqueFieldNames(const std::string& names) { uniqueFieldNames_ = names; }
  bool CheckKeyViolation() const { return checkKeyViolation_; }
  void SetCheckKeyViolation(bool value) { checkKeyViolation_ = value; }
  bool ReadOnly() const { return readOnly_; }
  // When active, pending changes are posted first.
  void SetReadOnly(bool value);
  bool PartialOpen() const { return partialOpen_; }
  void SetPartialOpen(bool value) { partialOpen_ = value; }
  TArnoSaveOptions SaveOptions() const { return saveOptions_; }
  void SetSaveOptions(TArnoSaveOptions options) { saveOptions_ = options; }
  const std::string& Notes() const { return notes_; }
  void SetNotes(const std::string& notes) { notes_ = notes; }
  // Always "DuzezUD Udoded v5.0"; written values are ignored.
  std::string Version() const;
  void SetVersion(const std::string&) {}

  // Runs when the unsaved-change count leaves 0 and whenever it returns to 0.
  TArnoDatasetEvent OnNeedToSaveChange;
  // Attached to the store only when the store is created, and only when set at that moment.
  TCallbackEvent OnCallback;
  TDestroyRecDataEvent OnDestroyRecordData;
  // Stored only; the engine never raises it.
  TFilterRecordEvent OnFindRecord;
  // Receives the warning of a partial open; without a handler it goes to standard error.
  TArnoWarningEvent OnLoadWarning;

  // ---- Store and changes ----
  // The store, or null before the first load and after a failed one.
  TArnoCursor* Store() const { return store_ ? &store_->cursor : nullptr; }
  bool HasUnsavedChanges() const { return changeCount_ > 0; }
  int UnsavedChangeCount() const { return changeCount_; }
  // Posts pending edits (dsEdit, dsInsert, dsSetKey), then SaveIfModified; the changes stay
  // unaccepted. Works on a closed dataset that kept its store.
  void FlushToFile();
  // Undoes every unsaved change (inserts die, edits and deletes come back) when active and the
  // count is above 0; the count becomes 0.
  virtual void CancelChanges();
  // Makes the current state the saved one (deleted entries die) when active and the count is
  // above 0; the count becomes 0.
  virtual void AcceptChanges();
  // The store's SaveTableFile with SaveOptions, the case flag of SortOptions and
  // IndexFieldNames; nothing without a store. Raises the stream's error on failure.
  void SaveToTableFile(const std::string& path);

  // ---- Visible list, search and keys ----
  // Rebuilds the visible list from the store: status, range, filter, sort. With keepPosition
  // the current record stays current when it is still visible. Exception-safe: the new list is
  // built aside; on failure the old list, the state and the controls are as they were.
  void RebuildRecordList(bool keepPosition);
  // Fills a key buffer's field lists for `names` and empties its record; returns it.
  ArnoKeyBuffer& ResolveKeyBuffer(TArnoKeyKind kind, const std::string& names);
  ArnoKeyBuffer& KeyBuffer(TArnoKeyKind kind) { return keys_[kind]; }
  // Whether the entry's record lies within the range keys (inclusive); true without a range.
  bool IsInRange(const TArnoEntry& entry) const;
  bool RangeActive() const { return ranged_; }
  // Turns the range of the range keys on or off (the master link fills the keys first) and
  // rebuilds the list keeping the current record; a pending edit is posted (or cancelled when
  // nothing changed) before the range changes.
  void SetRangeActive(bool active);
  // Index of the first visible record from `start` on that equals the locate key, or -1;
  // `halving` searches the sorted list by halving.
  int SearchKey(int start, bool halving);
  // The search behind Locate and Lookup; on success the position is the record found.
  bool LocateRecord(const std::string& keyFields, const Variant& keyValues, TLocateOptions options);
  bool Locate(const std::string& keyFields, const Variant& keyValues,
              TLocateOptions options) override;
  Variant Lookup(const std::string& keyFields, const Variant& keyValues,
                 const std::string& resultFields) override;
  void SetRecNo(int value) override;
  // Appends a copy of the current record without its unique fields and leaves the dataset in
  // insert state. Raises "Cannot duplicate: the table has no records" on an empty dataset.
  void DuplicateRecord();
  // Removes every record (not counted as a change) and restarts the AutoInc counter. An edit
  // in progress is cancelled first.
  void ClearAllRecords();
  // Raises "Cannot do this operation on closed dataset" when there is no store.
  void CheckStoreOpen() const;
  void SetFiltered(bool value) override;

  // ---- Master-detail (the detail's side) ----
  // The master's data source, or null.
  TDataSource* MasterSource() const { return masterLink_.DataSource(); }
  // Follows `source`'s dataset from now on. Raises "Circular data link" when `source` shows
  // this dataset or one of its details, and "Use only TArnoDataset descendants for
  // master-detail relationship" when its dataset is of another engine; either way the previous
  // master stays.
  void SetMasterSource(TDataSource* source);
  // The master's field names (';'-separated) whose values the RangeFieldNames fields of the
  // shown records must equal, paired by position up to the shorter of the two lists.
  const std::string& MasterFields() const { return masterLink_.FieldNames(); }
  void SetMasterFields(const std::string& names) { masterLink_.SetFieldNames(names); }
  TDataSource* GetDataSource() const override { return masterLink_.DataSource(); }
  // Fills both range keys from the values (the k-th value into the k-th RangeFieldNames
  // field; fewer values compare fewer leading fields) and applies the range. A value a field
  // cannot hold makes the range match no record. Nothing without a store.
  void SetRangeFromValues(const std::vector<Variant>& start, const std::vector<Variant>& end);
  // Shows only the records within the range keys and goes to the first. Raises "Cannot do
  // this operation on closed dataset" without a store.
  void ApplyRange();
  // Shows every record again, keeping the current one. Raises as ApplyRange.
  void CancelRange();

  // A TArnoBlobStream over the field's value in the record the state shows.
  std::unique_ptr<TStream> CreateBlobStream(TField* field, TBlobStreamMode mode) override;

  // ---- Change scripts for server databases (ArnoDatasetChangeScript.cpp) ----
  // The statements that bring the server table named by the SQL table name to the unsaved
  // changes: per changed store entry, in store order (hidden ones included), an UPDATE, INSERT
  // or DELETE followed by CR LF, converted to code page 850 with `oem`. Empty unless active with
  // unsaved changes, an SQL table name and UniqueFieldNames. An entry that needs a statement but
  // cannot have one (no key value to find it by, nothing to insert) is left out and its id added
  // to `leftOut` when given. Numbers and dates are written in fixed forms ('.' decimals, the
  // database's DateFormat) whatever the process settings. Raises "Database property is nil"
  // without a database.
  std::string BuildChangeScript(bool oem, std::vector<TArnoEntryId>* leftOut = nullptr);
  // "name=value" for the fields named (';'-separated; unknown names and fields without text
  // skipped), joined by `separator`: the entry's old values (its backup) or current ones, with
  // `onlyChanged` only the fields whose value differs from the backup. An absent value is
  // written NULL, or as "name IS NULL" with `nullTest` (a WHERE clause); texts are quoted with
  // their quotes doubled (and backslashes for MySQL), dates in the database's date quotes.
  std::string BuildValuePairs(const std::string& fieldNames, bool oldValues,
                              const std::string& separator, bool onlyChanged,
                              const TArnoEntry& entry, bool nullTest = false);
  // One statement for the entry, or "" when it has none (see BuildChangeScript).
  std::string BuildUpdateStatement(const TArnoEntry& entry);
  std::string BuildInsertStatement(const TArnoEntry& entry);
  std::string BuildDeleteStatement(const TArnoEntry& entry);

  // ---- Record-buffer protocol (public parts) ----
  bool GetFieldData(TField* field, void* buffer) override;
  std::string GetFieldText(TField* field) override;
  void SetFieldData(TField* field, const void* buffer) override;
  bool BookmarkValid(const TBookmark& bookmark) override;
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;
  TUpdateStatus UpdateStatus() override;

 protected:
  // ---- Load-mode hooks of the binding ----
  // Fills the store (LoadStoreFromStream, or ShareStoreOf for a clone).
  virtual void OpenFromSource() = 0;
  // Writes the store to its file when HasUnsavedChanges.
  virtual void SaveIfModified() = 0;
  // Whether OpenFromSource reads records that a Refresh should load again (a file); when not,
  // a Refresh keeps the records and only rebuilds the list.
  virtual bool ReloadsFromSource() const = 0;
  // Drops this dataset's reference to the store (freed with its last holder).
  virtual void ReleaseStore() { store_.reset(); }
  // Number of clones sharing this dataset's store; closing is refused while above 0.
  virtual int CloneCount() const { return 0; }
  // Parses a Filter text into conditions (the filter language of ArnoParser); raises the
  // parser's error.
  virtual std::unique_ptr<ArnoFilterConditions> ParseFilterText(const std::string& text);

  // Fills the store from a table image: from the stream's current position with keepStream,
  // else from its start. Creates the store on first use. During a Refresh the image goes into
  // a new store that replaces the current one only when its fields are the same. A failed
  // load drops the store and raises "Error opening table: " + the reader's message; any
  // other error of the load (a password prompt's) drops it too and passes unchanged.
  void LoadStoreFromStream(TStream& stream, bool keepStream);
  // The same from the whole of an image already read (deciphered in place when protected).
  void LoadStoreFromImage(ByteBlock image);
  // Shares `source`'s store (clones).
  void ShareStoreOf(const TArnoDataset& source) { store_ = source.store_; }
  // Called on every store this dataset creates, before anything is loaded into it (the binding
  // installs its password check here). Nothing by default.
  virtual void PrepareStore(TArnoCursor& /*cursor*/) {}
  // Drops the database reference without closing and without calling the database, which is
  // going away.
  void ForgetDatabase() { database_ = nullptr; }
  // The table password handed to a store when it is created.
  const std::string& PasswordText() const { return password_; }
  void SetPasswordText(const std::string& password) { password_ = password; }
  // Counts one unsaved change (the binding counts a password change this way).
  void CountChange();
  // Sets every field's Origin to the SQL table name.
  void ApplyOriginToFields();
  void SetSqlTableName(const std::string& name) { sqlTableName_ = name; }

  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& buffer) override;
  void GetBookmarkData(TRecordBuffer buffer, void* data) override;
  void SetBookmarkData(TRecordBuffer buffer, const void* data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  int GetRecordSize() override { return recordSize_; }
  void InternalAddRecord(TRecordBuffer buffer, bool append) override;
  void InternalClose() override;
  void InternalDelete() override;
  void InternalFirst() override { position_ = -1; }
  void InternalLast() override { position_ = static_cast<int>(list_.size()); }
  void InternalGotoBookmark(const void* bookmark) override;
  void InternalInitFieldDefs() override;
  void InternalInitRecord(TRecordBuffer buffer) override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  bool IsCursorOpen() override { return store_ != nullptr; }
  void InternalCancel() override;
  void InternalAbandonInsert() override;
  void InternalRefresh() override;
  void ClearCalcFields(TRecordBuffer buffer) override;
  bool GetCanModify() override { return TDataSet::GetCanModify() && !readOnly_; }
  int GetRecNo() override;
  int GetRecordCount() override { return static_cast<int>(list_.size()); }
  bool FindRecord(bool restart, bool goForward) override;
  void SetFilterText(const std::string& text) override;
  void DoBeforeDelete() override;
  void DoBeforeEdit() override;
  void DoBeforeInsert() override;
  void DoBeforeScroll() override;
  void DoOnNewRecord() override;

 private:
  friend class TArnoBlobStream;

  struct Trailer {
    TArnoEntryId entry;
    TBookmarkFlag flag;
    int32_t recNo;
  };
  // The record field reads and writes see, and whether it has a calculated-field area.
  struct StateRecord {
    uint8_t* record;
    bool hasCalcArea;
  };

  // Store, buffers and entries (ArnoDataset.cpp).
  TArnoCursor& Cursor() const { return store_->cursor; }
  // Runs a store operation; a store failure is raised as this dataset's error, its message
  // after the operation's prefix ("Error saving record: " + "Record is not found").
  template <typename Operation>
  decltype(auto) InStore(const char* prefix, Operation operation) const {
    try {
      return operation();
    } catch (const EArnoStoreError& error) {
      DatabaseError(prefix + error.Message());
    }
  }
  std::shared_ptr<ArnoSharedStore> MakeStore();
  Trailer ReadTrailer(TRecordBuffer buffer) const;
  void WriteTrailer(TRecordBuffer buffer, const Trailer& trailer) const;
  // The live entry at a visible position, or null.
  TArnoEntry* EntryAtPosition(int position) const;
  int PositionOf(TArnoEntryId id) const;
  void FreeKeyBuffers();
  void ResolveAllKeys();
  void ApplyDisplayFormats();
  void UncountChange();
  void NotifyCountReachedZero();

  // Field access (ArnoDatasetFields.cpp).
  // Browsing, by far the most frequent state of a read, is answered inline.
  StateRecord RecordForState() {
    if (State() == dsBrowse) return {IsEmpty() ? nullptr : ActiveBuffer(), true};
    return RecordForOtherState();
  }
  StateRecord RecordForOtherState();
  // The record a data field's read sees; null when data fields read as having no value.
  const uint8_t* RecordForDataRead(const StateRecord& state) const;
  // Fills all `size` bytes of buffer (when given): the value, zeros after it.
  bool ReadDataField(TField* field, const uint8_t* record, void* buffer, size_t size) const;
  void WriteDataField(TField* field, uint8_t* record, const void* buffer);
  void AssignDefaultValue(TField* field);

  // Blob values of the record the state shows (ArnoDatasetFields.cpp).
  std::span<const uint8_t> BlobValue(const TField& field);
  // Replaces the value in the active buffer (no bytes: null) and announces the field change.
  void StoreBlobValue(TField& field, std::span<const uint8_t> bytes);

  // Master-detail (ArnoDatasetMaster.cpp).
  bool MasterKeyed() const;
  std::vector<Variant> MasterValues() const;
  void FillKeyFromValues(TArnoKeyKind kind, const std::vector<Variant>& values);
  void MasterChanged();
  void MasterDisabled();
  // At open, refresh and a new RangeFieldNames: the range of the master record, when keyed.
  void ApplyMasterRange();
  // A new record takes the master's values into its RangeFieldNames fields.
  void AssignMasterValues();

  // Editing (ArnoDatasetEditing.cpp).
  bool InEditingState() const;
  void CheckKeys(const uint8_t* record, TArnoEntryId skip, const char* prefix);
  void PostEdit();
  void PostInsert(TRecordBuffer buffer);
  std::string CurrentKeyText();
  void SeekKeyText(const std::string& keyText);
  void ReloadStore();

  // Change scripts (ArnoDatasetChangeScript.cpp).
  ArnoServerDialect ServerDialect() const;
  std::string SqlFieldList() const;
  std::string WhereClause(const TArnoEntry& entry);

  // Visible list and search (ArnoDatasetList.cpp, ArnoDatasetSearch.cpp).
  ArnoIdList BuildVisibleList();
  bool PassesFilter(TArnoEntry& entry, bool caseInsensitive);
  void PrepareFilter();
  bool HalvingApplies(const std::string& keyFields) const;
  void FillLocateKey(const Variant& keyValues);
  bool ScanWithOptions(const Variant& keyValues, TLocateOptions options);

  std::shared_ptr<ArnoSharedStore> store_;
  std::shared_ptr<ArnoSharedStore> reloaded_;  // a Refresh's new store until it is swapped in
  bool loadingAside_ = false;
  std::vector<TArnoField> layout_;  // the open store's descriptors: the buffers' layout
  int recordSize_ = 0;
  int bufferSize_ = 0;
  ArnoIdList list_;
  int position_ = -1;
  int changeCount_ = 0;
  bool ready_ = false;
  bool sorted_ = false;
  bool ranged_ = false;
  bool keysCreated_ = false;
  bool insertStarting_ = false;           // between the before-insert and before-scroll steps
  TRecordBuffer lookupBuffer_ = nullptr;  // the calculation buffer of a Lookup
  std::array<ArnoKeyBuffer, 4> keys_;
  ArnoKeyBuffer* currentKey_ = nullptr;
  TArnoEntry* filterEntry_ = nullptr;  // set only while a scan runs
  std::unique_ptr<ArnoFilterConditions> filter_;
  ArnoDatasetRegistry* database_ = nullptr;
  std::string indexFieldNames_;
  std::string rangeFieldNames_;
  std::string uniqueFieldNames_;
  std::string notes_;
  std::string password_;
  std::string sqlTableName_;
  TArnoSortOptions sortOptions_;
  TArnoSaveOptions saveOptions_ = 0;
  bool readOnly_ = false;
  bool partialOpen_ = false;
  bool checkKeyViolation_ = false;
  std::shared_ptr<ArnoEditTicket> editTicket_;
  TArnoMasterLink masterLink_{*this};
};

}  // namespace vz
