#pragma once
// TDataSet: the dataset class every engine extends and every window, report and importer drives.
//
// How to write a dataset engine
// -----------------------------
// An engine derives from TDataSet and replaces the record-buffer operations (the pure virtuals
// below). The base keeps a ring of record buffers (one per row the data links show, at least one),
// the active buffer among them, a calculation buffer and a temporary buffer, and moves through the
// engine's records only by asking for them. All buffers come from AllocRecordBuffer and go back
// through FreeRecordBuffer; their layout is the engine's own.
//
// The engine's cursor. The base asks the engine to move its cursor (InternalFirst = before the
// first record, InternalLast = after the last, InternalSetToRecord / InternalGotoBookmark = onto a
// record) and then fetches with GetRecord(buffer, gmCurrent | gmNext | gmPrior, check), which moves
// the cursor for gmNext/gmPrior, fills the buffer (record values, bookmark data, flag bfCurrent)
// and answers grOK, grBOF (nothing before), grEOF (nothing after; also for an empty dataset) or
// grError (no current record; raise instead when check is true). The base computes calculated
// fields of a fetched buffer itself (GetCalcFields) — GetRecord must not. Before InternalEdit,
// InternalPost, InternalDelete, InternalCancel, InternalAddRecord and RecNo the base puts the
// cursor on the active record (UpdateCursorPos).
//
// Buffers carry bookmark data (BookmarkSize bytes, SetBookmarkSize in InternalOpen; a stable id,
// never an address that can be reused) and a flag: bfCurrent (a fetched record), bfInserted (a new
// record; its bookmark data is that of the record it is inserted before), bfBOF (inserted into an
// empty dataset: the cursor goes InternalFirst), bfEOF (appended: the cursor goes InternalLast).
//
// Open: DoBeforeOpen; the base notes DefaultFields() (no fields yet); InternalOpen, which must:
// set up its records, fill FieldDefs (UpdateFieldDefs, which calls InternalInitFieldDefs when the
// definitions are not up to date), CreateFields() when DefaultFields(), BindFields(true), and set
// the bookmark size. Then the base allocates the buffers, fetches the first records, enters
// dsBrowse and calls DoAfterOpen (and DoAfterScroll when the dataset is not empty). A failure
// anywhere closes again (InternalClose is then called on a half-open engine) and the error goes on.
// Close: DoBeforeClose; dsInactive; buffers freed; InternalClose (must BindFields(false) and, when
// DefaultFields(), DestroyFields()); DoAfterClose. When InternalClose raises, the dataset reopens
// its buffers and stays in dsBrowse.
//
// Editing (the call order every engine can rely on; events are raised by the Do… hooks):
//   Edit:   already editing -> nothing; empty dataset -> Insert. Else CheckBrowseMode,
//           CheckCanModify ("Cannot modify a read-only dataset"), DoBeforeEdit, InternalEdit
//           (OnEditError), GetCalcFields(active buffer), dsEdit, DoAfterEdit.
//   Insert: CheckBrowseMode, CheckCanModify, DoBeforeInsert, DoBeforeScroll, a new active buffer
//           (InternalInitRecord, ClearCalcFields, flag), InternalInsert, dsInsert, DoOnNewRecord,
//           DoAfterInsert, DoAfterScroll. Append: the same with the new buffer after the last
//           record (flag bfEOF). Values written by OnNewRecord do not make the record Modified().
//           A failure from InternalInsert on goes through InternalAbandonInsert, then dsBrowse.
//   Post:   UpdateRecord (links write pending values), deCheckBrowseMode, DoBeforePost,
//           CheckRequiredFields and InternalPost (OnPostError), dsBrowse, Resync, DoAfterPost.
//           A failure leaves the dataset in dsEdit/dsInsert with the buffer as it was.
//   Cancel: deCheckBrowseMode, DoBeforeCancel, InternalCancel, CloseBlob for each modified blob
//           field, dsBrowse, Resync, DoAfterCancel.
//   Delete: in dsInsert/dsSetKey -> Cancel. Else (not empty) deCheckBrowseMode, DoBeforeDelete,
//           CheckCanModify (after the hook, so an engine's own refusal there comes first),
//           DoBeforeScroll, InternalDelete (OnDeleteError), dsBrowse, Resync, DoAfterDelete,
//           DoAfterScroll.
//   AppendRecord/InsertRecord: CheckBrowseMode, CheckCanModify, DoBeforeInsert, DoBeforeScroll,
//           a new buffer (no InternalInsert), dsInsert, DoOnNewRecord, the values, DoBeforePost,
//           CheckRequiredFields, InternalAddRecord(active buffer, append), dsBrowse, Resync,
//           DoAfterPost. A failure after the new buffer: InternalAbandonInsert, then dsBrowse.
//   Refresh: CheckBrowseMode, DoBeforeRefresh, InternalRefresh, Resync, DoAfterRefresh.
// Every DoX hook raises the event X (BeforePost, OnNewRecord, ...); an engine extends a hook and
// calls the base to keep the event.
//
// Fields and their data. BindFields gives data fields their definition's number (FieldNo() > 0),
// calculated and lookup fields FieldNo() -1 and an Offset() in the calculated-field area
// (CalcFieldsSize() bytes: a has-value byte and DataSize() bytes per field), blob fields their
// blob index as Offset(). The engine answers GetFieldData/SetFieldData (native formats: see
// db/Field.h) from the record the state shows: the active buffer in dsBrowse (none when empty),
// dsEdit and dsInsert; CalcBuffer() in dsCalcFields; the record before the edit in dsOldValue
// (GetStateFieldValue sets it as a temporary state); its own choice in dsFilter and dsSetKey.
// SetFieldData calls field->Validate(buffer) and, outside dsCalcFields/dsFilter/dsSetKey,
// DataEvent(deFieldChange, field), which marks the record modified and recomputes calculated
// fields. Temporary states (SetTempState, DataSetStateGuard) do not reach the data links.
//
// Optional operations with a default: RecNo/RecordCount/SetRecNo (unknown: -1), FindRecord
// (false), Locate/Lookup/CreateBlobStream (raise "Capability not supported"), the Filter,
// Filtered, FilterOptions and OnFilterRecord writers (store the value), BookmarkValid (false),
// CompareBookmarks (byte order), GetCanModify (true), UpdateStatus (usUnmodified), ClearCalcFields,
// CloseBlob, InternalAbandonInsert/Cancel/Edit/Insert/Refresh (nothing), InternalHandleException
// (shows the exception being handled through HandleApplicationException).
//
// Errors are EDatabaseError raised through DatabaseError(message) of the dataset, which puts the
// component's name and ": " in front when it has one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/DataSetTypes.h"
#include "db/FieldDefs.h"
#include "rtl/Component.h"
#include "rtl/Variant.h"

namespace vz {

class TStream;

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner = nullptr);
  // A derived engine's destructor must call Close() first: the base cannot reach the engine's
  // buffer operations any more. Fields the dataset owns are destroyed; others are detached.
  ~TDataSet() override;

  // ---- Opening and state ----
  bool Active() const { return state_ != dsInactive; }
  // While the component is loading (IsLoading()), the value is only noted; Loaded applies it.
  void SetActive(bool value);
  // Called by the owner once the stored settings are loaded: opens the dataset when SetActive(true)
  // was called meanwhile.
  virtual void Loaded();
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return state_; }
  // True while the dataset holds unposted field changes (set by deFieldChange of a data field).
  bool Modified() const { return modified_; }

  // ---- Fields ----
  TFieldDefs& FieldDefs() { return fieldDefs_; }
  const TFieldDefs& FieldDefs() const { return fieldDefs_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // index 0..FieldCount()-1; raises EListError otherwise. Inline: a walk over every field of
  // every record calls it once per value.
  TField* Fields(int index) const {
    if (static_cast<std::size_t>(index) >= fields_.size()) FieldIndexError(index);
    return fields_[static_cast<std::size_t>(index)];
  }
  // The data field bound to definition number `fieldNo` (1-based), or nullptr.
  TField* FieldByNumber(int fieldNo) const;
  // The field named `name` without regard to case, or nullptr.
  TField* FindField(const std::string& name) const;
  // As FindField; raises EDatabaseError "Field '<name>' not found" (with the name prefix).
  TField* FieldByName(const std::string& name) const;
  // The fields named in `names` (separated by ';', blanks around names ignored), in order; raises
  // as FieldByName for a name that is not a field.
  std::vector<TField*> GetFieldList(const std::string& names) const;
  // The value of the named field, or for several names separated by ';' a variant array of them.
  Variant FieldValues(const std::string& names) const;
  // True when the current fields were made by CreateFields at open (there were none before).
  bool DefaultFields() const { return defaultFields_; }
  // Bytes of the calculated-field area: each calculated or lookup field takes a has-value byte
  // and DataSize() bytes at its Offset(). Valid after BindFields(true).
  int CalcFieldsSize() const { return calcFieldsSize_; }
  int BlobFieldCount() const { return blobFieldCount_; }
  bool AutoCalcFields() const { return autoCalcFields_; }
  void SetAutoCalcFields(bool value) { autoCalcFields_ = value; }

  // ---- Navigation ----
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Moves up to `distance` records (negative: backwards); returns how many were moved.
  int MoveBy(int distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  // True when no record is buffered (also while closed).
  bool IsEmpty() const { return recordCount_ == 0; }
  // 1-based number of the current record as the engine counts it, or -1 when unknown.
  int RecNo();
  virtual void SetRecNo(int value);
  int RecordCount();
  // Reads the records around the cursor again: rmExact raises "Record not found" when the
  // cursor's record is gone; rmCenter puts the current record in the middle of the buffers.
  void Resync(TResyncMode mode);
  // Puts the engine's cursor on the active record.
  void UpdateCursorPos();
  // Forgets which buffer the engine's cursor is on (after the engine moved it on its own).
  void CursorPosChanged() { currentRecord_ = -1; }
  void Refresh();

  // ---- Bookmarks ----
  // The bookmark of the current record, or an empty one when there is none.
  TBookmark GetBookmark();
  // Moves to the bookmarked record (scroll events around it). An empty bookmark does nothing.
  void GotoBookmark(const TBookmark& bookmark);
  void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }
  virtual bool BookmarkValid(const TBookmark& bookmark);
  // -1, 0 or 1; the order of two different records is the engine's.
  virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b);

  // ---- Editing ----
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Adds a record with `values` (one per field, in field order; Empty leaves a field alone).
  void AppendRecord(const std::vector<Variant>& values) { AddRecord(values, true); }
  void InsertRecord(const std::vector<Variant>& values) { AddRecord(values, false); }
  // dsEdit/dsInsert: posts when modified, cancels otherwise; dsSetKey: posts. Raises when inactive.
  void CheckBrowseMode();
  // Asks the data links to write their pending values into the fields.
  void UpdateRecord();
  bool CanModify() { return GetCanModify(); }
  virtual TUpdateStatus UpdateStatus() { return usUnmodified; }

  // ---- Searching ----
  // Key fields separated by ';'; one key value or a variant array with one value per key field.
  virtual bool Locate(const std::string& keyFields, const Variant& keyValues,
                      TLocateOptions options);
  // The value(s) of resultFields in the record whose key fields equal keyValues, Null when none;
  // the current record does not change.
  virtual Variant Lookup(const std::string& keyFields, const Variant& keyValues,
                         const std::string& resultFields);
  bool FindFirst() { return SetFound(FindRecord(true, true)); }
  bool FindLast() { return SetFound(FindRecord(true, false)); }
  bool FindNext() { return SetFound(FindRecord(false, true)); }
  bool FindPrior() { return SetFound(FindRecord(false, false)); }
  bool Found() const { return found_; }

  // ---- Filtering ----
  const std::string& Filter() const { return filterText_; }
  void SetFilter(const std::string& text) { SetFilterText(text); }
  bool Filtered() const { return filtered_; }
  virtual void SetFiltered(bool value) { filtered_ = value; }
  TFilterOptions FilterOptions() const { return filterOptions_; }
  virtual void SetFilterOptions(TFilterOptions options) { filterOptions_ = options; }
  const TFilterRecordEvent& OnFilterRecord() const { return onFilterRecord_; }
  virtual void SetOnFilterRecord(TFilterRecordEvent handler) {
    onFilterRecord_ = std::move(handler);
  }

  // ---- Data-aware controls ----
  // Nested: data links hear nothing until the matching EnableControls, which then sends one
  // deDataSetChange (and deUpdateState when the state changed meanwhile).
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  // Tells the data sources (unless controls are disabled) and handles field changes: marks the
  // record modified, recomputes calculated fields (AutoCalcFields) and runs the field's OnChange.
  virtual void DataEvent(TDataEvent event, std::intptr_t info);
  // The master data source of a detail dataset; none by default.
  virtual TDataSource* GetDataSource() const { return nullptr; }
  // True when `source` shows this dataset or one of its details (a dataset whose chain of
  // masters leads here): linking this dataset to `source` would make a circle.
  bool IsLinkedTo(TDataSource* source) const;

  // ---- Field data (the engine's, in native format; used by TField) ----
  // Answers whether `field` has a value in the record the state shows; when buffer is given and
  // it has, copies the value (DataSize() bytes, std::u16string* for ftWideString).
  virtual bool GetFieldData(TField* field, void* buffer) = 0;
  // A text field's value (ftString, ftGuid): the native value GetFieldData gives, up to its zero
  // byte; empty when the field has no value. The default reads through GetFieldData; an engine
  // that keeps the characters in place may hand them over without the native copy.
  virtual std::string GetFieldText(TField* field);
  // Writes the value in `buffer` (nullptr = null) into the record the state shows.
  virtual void SetFieldData(TField* field, const void* buffer) = 0;
  // A stream over a blob field's value; the value reaches the record when the stream is destroyed.
  virtual std::unique_ptr<TStream> CreateBlobStream(TField* field, TBlobStreamMode mode);
  // Copies the active record's GetRecordSize() bytes into buffer; false when there is none.
  virtual bool GetCurrentRecord(TRecordBuffer /*buffer*/) { return false; }
  // The text of a published property by name ("TableName"; "SQL" gives the statement text), for
  // code that only knows the dataset interface. Answers nothing by default.
  virtual std::optional<std::string> PublishedText(const std::string& /*name*/) const { return {}; }
  // Value of `field` as seen in `state` (dsOldValue: before the edit; dsNewValue: pending).
  virtual Variant GetStateFieldValue(TDataSetState state, TField* field);
  // Raises EDatabaseError with the dataset's name prefix.
  [[noreturn]] void DatabaseError(const std::string& message) const;

  // ---- Events (plain handlers; the Do… hooks raise them) ----
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;

 protected:
  // ---- Record-buffer protocol: every engine replaces these ----
  virtual TRecordBuffer AllocRecordBuffer() = 0;
  virtual void FreeRecordBuffer(TRecordBuffer& buffer) = 0;
  virtual void GetBookmarkData(TRecordBuffer buffer, void* data) = 0;
  virtual void SetBookmarkData(TRecordBuffer buffer, const void* data) = 0;
  virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) = 0;
  virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) = 0;
  virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
  virtual int GetRecordSize() = 0;
  virtual void InternalAddRecord(TRecordBuffer buffer, bool append) = 0;
  virtual void InternalClose() = 0;
  virtual void InternalDelete() = 0;
  virtual void InternalFirst() = 0;
  virtual void InternalLast() = 0;
  virtual void InternalGotoBookmark(const void* bookmark) = 0;
  virtual void InternalInitFieldDefs() = 0;
  virtual void InternalInitRecord(TRecordBuffer buffer) = 0;
  virtual void InternalOpen() = 0;
  virtual void InternalPost() = 0;
  virtual void InternalSetToRecord(TRecordBuffer buffer) = 0;
  virtual bool IsCursorOpen() = 0;

  // ---- Optional operations (defaults do nothing or answer "unknown") ----
  virtual void InternalCancel() {}
  virtual void InternalEdit() {}
  virtual void InternalInsert() {}
  virtual void InternalRefresh() {}
  // A new record was dropped before the engine stored it: Insert or Append failed in
  // InternalInsert or OnNewRecord, or AppendRecord/InsertRecord failed on a value, in
  // BeforePost, on a required field or in InternalAddRecord. The engine undoes what its
  // before-insert step began. Called before the buffers are read again; must not raise.
  virtual void InternalAbandonInsert() {}
  virtual void ClearCalcFields(TRecordBuffer /*buffer*/) {}
  virtual void CloseBlob(TField* /*field*/) {}
  virtual bool GetCanModify() { return true; }
  virtual int GetRecNo() { return -1; }
  virtual int GetRecordCount() { return -1; }
  virtual bool FindRecord(bool /*restart*/, bool /*goForward*/) { return false; }
  // The filter text's writer; engines that parse filters replace it and call this one to store.
  virtual void SetFilterText(const std::string& text) { filterText_ = text; }
  // Called after every change of FieldDefs.
  virtual void DefChanged() {}
  // Shows the exception being handled (call it inside a catch block) without raising it: hands
  // it to HandleApplicationException.
  virtual void InternalHandleException();

  // ---- Event hooks: each raises its event; engines extend them ----
  virtual void DoBeforeOpen() { Raise(BeforeOpen); }
  virtual void DoAfterOpen() { Raise(AfterOpen); }
  virtual void DoBeforeClose() { Raise(BeforeClose); }
  virtual void DoAfterClose() { Raise(AfterClose); }
  virtual void DoBeforeInsert() { Raise(BeforeInsert); }
  virtual void DoAfterInsert() { Raise(AfterInsert); }
  virtual void DoBeforeEdit() { Raise(BeforeEdit); }
  virtual void DoAfterEdit() { Raise(AfterEdit); }
  virtual void DoBeforePost() { Raise(BeforePost); }
  virtual void DoAfterPost() { Raise(AfterPost); }
  virtual void DoBeforeCancel() { Raise(BeforeCancel); }
  virtual void DoAfterCancel() { Raise(AfterCancel); }
  virtual void DoBeforeDelete() { Raise(BeforeDelete); }
  virtual void DoAfterDelete() { Raise(AfterDelete); }
  virtual void DoBeforeScroll() { Raise(BeforeScroll); }
  virtual void DoAfterScroll() { Raise(AfterScroll); }
  virtual void DoBeforeRefresh() { Raise(BeforeRefresh); }
  virtual void DoAfterRefresh() { Raise(AfterRefresh); }
  virtual void DoOnNewRecord() { Raise(OnNewRecord); }
  virtual void DoOnCalcFields() { Raise(OnCalcFields); }

  // ---- Services for engines ----
  TRecordBuffer ActiveBuffer() const {
    return buffers_.empty() ? nullptr : buffers_[static_cast<std::size_t>(activeRecord_)];
  }
  // The buffer whose calculated fields are being computed in dsCalcFields, or were computed last
  // (null until then); it is one of the ring's buffers or a buffer the engine passed in.
  TRecordBuffer CalcBuffer() const { return calcBuffer_; }
  // A spare buffer of the ring, free for the engine's own use between base operations.
  TRecordBuffer TempBuffer() const;
  int BookmarkSize() const { return bookmarkSize_; }
  void SetBookmarkSize(int size) { bookmarkSize_ = size; }
  // Fills FieldDefs through InternalInitFieldDefs unless they are up to date.
  void UpdateFieldDefs();
  // One field per definition (ftUnknown skipped), owned by the dataset.
  void CreateFields();
  // Binding: data fields take their definition's number (a missing definition raises "Field '%s'
  // not found", another type "Type mismatch for field '%s', expecting: %s actual: %s"), calculated
  // and lookup fields their offset in the calculated-field area, blob fields their blob index.
  void BindFields(bool binding);
  // Destroys the fields the dataset owns and detaches the others.
  void DestroyFields();
  // Clears the record's calculated fields and computes them again in dsCalcFields: lookup fields,
  // then DoOnCalcFields.
  void GetCalcFields(TRecordBuffer buffer);
  // Changes the state without telling the data links; the caller restores it (prefer the RAII
  // class DataSetStateGuard of db/DataSetGuards.h).
  TDataSetState SetTempState(TDataSetState state);
  void RestoreState(TDataSetState state);
  // Changes the state and tells the data links.
  void SetState(TDataSetState state);
  void SetModified(bool value) { modified_ = value; }
  void CheckActive() const;
  void CheckInactive() const;
  void CheckCanModify();
  // Raises "Field '%s' must have a value" for the first required data field that is null.
  void CheckRequiredFields();
  // Forgets all buffered records (the next fetch starts afresh).
  void ClearBuffers();

 private:
  friend class TField;
  friend class TDataSource;
  friend class TDataLink;
  friend class DataSetStateGuard;

  void Raise(const TDataSetNotifyEvent& handler) {
    if (handler) handler(*this);
  }
  bool SetFound(bool value) { return found_ = value; }
  [[noreturn]] static void FieldIndexError(int index);
  void AttachField(TField* field);
  void DetachField(TField* field);
  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);

  // Buffer ring (DataSetBuffers.cpp).
  void SetBufListSize(int size);
  void SetBufferCount(int count);
  void UpdateBufferCount();
  void FreeAllBuffers();
  void SetCurrentRecord(int index);
  bool GetNextRecord();
  bool GetPriorRecord();
  int GetNextRecords();
  void ReadFromEnd(bool fromLast);
  int GetPriorRecords();
  void ActivateBuffers();
  void MoveBuffer(int from, int to);
  void InitRecord(TRecordBuffer buffer);
  TGetResult Fetch(TRecordBuffer buffer, TGetMode mode, bool doCheck);

  // Change cycle helpers (DataSetEditing.cpp).
  void OpenCursor();
  void CloseCursor();
  void BeginInsertAppend();
  void PrepareNewRecord(bool append);
  void EndInsertAppend();
  void AbandonNewRecord();
  void AddRecord(const std::vector<Variant>& values, bool append);
  void FinishFieldEditing(bool cancelled);
  void ReturnToBrowse(bool cancelled);
  void RunOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& onError);
  void PostCurrent() {
    CheckRequiredFields();
    InternalPost();
  }
  void CalculateLookupFields();

  TFieldDefs fieldDefs_;
  std::vector<TField*> fields_;
  std::vector<TDataSource*> dataSources_;
  std::vector<TRecordBuffer> buffers_;  // bufferCount_ + 1 entries while open
  TRecordBuffer calcBuffer_ = nullptr;
  int bufferCount_ = 0;
  int recordCount_ = 0;
  int activeRecord_ = 0;
  int currentRecord_ = -1;
  int bookmarkSize_ = 0;
  int calcFieldsSize_ = 0;
  int blobFieldCount_ = 0;
  int disableCount_ = 0;
  TDataSetState state_ = dsInactive;
  TDataSetState disableState_ = dsInactive;
  TDataEvent enableEvent_ = deDataSetChange;
  bool active_ = false;  // buffers exist (the cursor completed its open)
  bool bof_ = true;
  bool eof_ = true;
  bool modified_ = false;
  bool defaultFields_ = false;
  bool autoCalcFields_ = true;
  bool found_ = false;
  bool streamedActive_ = false;
  bool filtered_ = false;
  std::string filterText_;
  TFilterOptions filterOptions_;
  TFilterRecordEvent onFilterRecord_;
};

}  // namespace vz
