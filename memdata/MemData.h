#pragma once
// TCustomMemData: a dataset held entirely in memory, shown through the record-buffer protocol of
// TDataSet. Its rows live in a row store (memdata/MemFields.h) from Open to Close; the only file
// it writes is the tab-separated batch file (SaveToDelimitedFile / LoadFromDelimitedFile), and it
// reads a snapshot of rows in the binary data stream (LoadFromDataStream, Persistent()).
// TMemData is the component the windows use.
//
// Every dataset carries a hidden calculated integer field "RecId", made by the constructor and
// therefore its first field: each new row gets the highest id issued since the dataset was
// opened + 1 (deleted ids are not reused); Close and Open start again at 1.
//
// Record buffer layout (GetRecordSize() = the row size):
//
//   offset         size       meaning
//   0              row size   row image (cells of the row store's columns)
//   row size       8          bookmark: the row's id (RowId)
//   row size + 8   1          bookmark flag (TBookmarkFlag)
//   row size + 9   8          BlobSlots* owned by the buffer: its blob values (null without
//                             blob fields)
//
// Blob fields have no cell: a fetch copies the row's values (memdata/RowBlobs.h) into the
// buffer's slots, blob streams (memdata/MemBlobStream.h) read and write those slots, and a post
// copies them back to the row.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/DataSet.h"
#include "memdata/FilterList.h"
#include "memdata/MemFields.h"
#include "memdata/MemIndex.h"
#include "memdata/MemPersistent.h"
#include "memdata/RowOrder.h"

namespace vz {

class DelimitedText;

class TCustomMemData : public TDataSet {
 public:
  explicit TCustomMemData(TComponent* owner = nullptr);
  ~TCustomMemData() override;

  // The cursor: 0-based index of a stored row, -1 before the first row, RowCount() after the
  // last. Between operations it may rest on a row the dataset fetched into its buffers rather
  // than on the active record.
  std::ptrdiff_t CurrentRowIndex() const { return currentRow_; }
  // Refuses Insert, Append, Edit and Delete (but not a file load) while set.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  // True while a file load runs: the open, close, insert and post events are not raised, the
  // dataset can be modified whatever ReadOnly says, and auto-increment values read are kept.
  bool Loading() const { return loading_; }
  // The record-id field, or nullptr once it was destroyed.
  TField* RecIdField() const { return recIdField_; }
  // The field types a column can hold (every type with a data-stream number); Open refuses a
  // dataset with a field of another type.
  virtual bool IsFieldTypeSupported(TFieldType type) const;

  // Writes the visible rows to `fileName` (UTF-8 path): a header line of the field names, one
  // line per row of the fields' edit texts, TAB between values, CR LF after every line,
  // Windows-1252. Calculated, lookup and blob fields are left out. A TAB, CR or LF inside a
  // value is written as a blank. Does nothing at all when the dataset is closed. The file is
  // replaced atomically; on failure raises EFCreateError and the old file stays. The current
  // record and the rows are unchanged afterwards (a pending edit is posted first).
  virtual void SaveToDelimitedFile(const std::string& fileName);
  // Replaces all rows by the rows of a file written by SaveToDelimitedFile (columns matched by
  // header name without regard to case, unknown columns skipped, rows numbered 1 .. n) and
  // stands on the first row. A file of 0 bytes changes nothing. On any failure (unreadable
  // file, zero byte, no column naming a field, too many values on a line, a value the field
  // refuses, a failed post) raises and leaves the rows exactly as they were.
  virtual void LoadFromDelimitedFile(const std::string& fileName);
  // LoadFromDelimitedFile with the file's bytes given directly; `sourceName` names them in
  // error messages.
  void LoadFromDelimitedBytes(std::string_view bytes, const std::string& sourceName);

  // Replaces all rows by the records of the binary data stream in `stream` from its position to
  // its end (memdata/MemDataStreamReader.h): rows numbered 1 .. n in stream order, stream
  // fields the dataset lacks dropped, dataset fields the stream lacks null, standing on the
  // first row; a closed dataset is opened. A stream cut inside a record keeps the records
  // before it. A damaged header or field table (or a field of the wrong kind or size) raises
  // EMemDataError "The data is incorrect"; then, as on any other failure, the dataset is left
  // exactly as it was.
  void LoadFromDataStream(TStream& stream);
  // The snapshot the dataset carries and when it loads it. An open whose snapshot cannot be read
  // raises the load's error and leaves the dataset closed.
  TMemPersistent& Persistent() { return persistent_; }
  const TMemPersistent& Persistent() const { return persistent_; }
  void SetPersistent(const TMemPersistent& value) { persistent_.Assign(value); }
  // ---- Filtering (MemDataFilter.cpp) ----
  // With Filtered set and an OnFilterRecord handler the dataset shows only the rows the handler
  // accepts (the filter list). Changing Filtered rebuilds the list, assigning the handler always
  // does; both go to the first visible row. A handler that raises during a rebuild leaves the
  // list, Filtered and the handler as they were, and the error goes on.
  void SetFiltered(bool value) override;
  void SetOnFilterRecord(TFilterRecordEvent handler) override;
  // Asks the handler about every stored row again (in dsFilter state: its fields read the row
  // being judged; the cursor does not move and no scroll events are raised) and goes to the
  // first visible row. A pending edit is posted first. Nothing happens while closed.
  virtual void RebuildFilterList();

  // ---- Sorting (MemDataSort.cpp) ----
  // The name of the field that orders the rows (RowOrder: nulls first, then by value, equal
  // values by RecId); empty, a name of no field or a blob field leave the rows in the order
  // they were added. Writing a different name (compared with case) or different options posts
  // or cancels a pending edit and sorts the rows again, going to the first row; writing the same
  // name only looks the field up again. While the order holds, a posted row moves to its place.
  const std::string& SortedField() const { return sortedField_; }
  void SetSortedField(const std::string& name);
  TSortOptions SortOptions() const { return sortOptions_; }
  void SetSortOptions(TSortOptions options);

  // The dataset's indexes (MemIndex.h): sorted views that let Locate, Lookup and
  // FindRecNoByValue halve instead of scanning.
  TMemIndexes& Indexes() { return indexes_; }
  // Makes the indexes a copy of `indexes`, item by item.
  void SetIndexes(const TMemIndexes& indexes) { indexes_.Assign(indexes); }
  // Applies what was noted while the dataset was read from a window: Active, then the indexes'
  // field names, then the snapshot with option poLoad (MemDataStream.cpp).
  void Loaded() override;

  // ---- Searching (MemDataLocate.cpp) ----
  // Key fields are names separated by ';', key values one value or an array with one item per
  // key field (a shorter array raises). Text keys match with loPartialKey the start of a text
  // and with loCaseInsensitive without regard to case; a null key matches a null only. Only the
  // visible rows are searched, in their order. An exact search on one field of an unfiltered
  // dataset halves when that field is the sort field or has an index with the search's case
  // rule; it finds the row the scan would. An empty key-field list raises EMemDataError
  // "Field '<text>' not found", a blob key field or one of a type without a comparison
  // "Field '<name>' is of an unsupported type". Locate moves to the first match; the cursor stays
  // where it was when nothing matches.
  bool Locate(const std::string& keyFields, const Variant& keyValues,
              TLocateOptions options) override;
  // The values of `resultFields` in the first visible row whose key fields equal `keyValues`
  // exactly (with case): one value, or for a text containing ';' an array with one item per
  // name (names are not trimmed; a name that is no field gives Null). A blob field answers its
  // value as 8-bit text, an empty one when it holds none. Null when no row matches. The cursor
  // does not move.
  Variant Lookup(const std::string& keyFields, const Variant& keyValues,
                 const std::string& resultFields) override;
  // The record number (as RecNo counts) of the first visible row whose fields `fieldNames`
  // equal `value` exactly, or -1.
  virtual int FindRecNoByValue(const Variant& value, const std::string& fieldNames);

  // ---- TDataSet ----
  bool BookmarkValid(const TBookmark& bookmark) override;
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;
  void SetRecNo(int value) override;
  bool GetFieldData(TField* field, void* buffer) override;
  void SetFieldData(TField* field, const void* buffer) override;
  Variant GetStateFieldValue(TDataSetState state, TField* field) override;
  // A TMemBlobStream over `field`'s value in the current record.
  std::unique_ptr<TStream> CreateBlobStream(TField* field, TBlobStreamMode mode) override;

 protected:
  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& buffer) override;
  void GetBookmarkData(TRecordBuffer buffer, void* data) override;
  void SetBookmarkData(TRecordBuffer buffer, const void* data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) override;
  void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
  int GetRecordSize() override;
  void InternalAddRecord(TRecordBuffer buffer, bool append) override;
  void InternalClose() override;
  void InternalDelete() override;
  void InternalFirst() override;
  void InternalLast() override;
  void InternalGotoBookmark(const void* bookmark) override;
  void InternalInitFieldDefs() override;
  void InternalInitRecord(TRecordBuffer buffer) override;
  void InternalInsert() override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  bool IsCursorOpen() override { return open_; }
  void ClearCalcFields(TRecordBuffer buffer) override;
  bool GetCanModify() override { return !readOnly_ || loading_; }
  int GetRecNo() override;
  int GetRecordCount() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Puts the blob value stored for the current row back into the buffer being edited, or
  // empties it outside an edit.
  void CloseBlob(TField* field) override;
  // Replaces slot `blobIndex` of `slots` by `text` (empty: no value); an index outside the
  // slots changes nothing.
  virtual void StoreBlobValue(BlobSlots& slots, int blobIndex, std::string_view text);

  void DoBeforeOpen() override;
  void DoAfterOpen() override;
  void DoBeforeClose() override;
  void DoAfterClose() override;
  void DoBeforeInsert() override;
  void DoAfterInsert() override;
  void DoBeforePost() override;
  void DoAfterPost() override;
  void DoAfterCancel() override;
  void DoOnNewRecord() override;

  // The buffer field access works on in the current state: the active buffer while browsing
  // (none when the dataset is empty), editing or inserting, the calculation buffer while
  // calculating, the old-value buffer while it is read, the row being judged while the filter
  // handler runs; none otherwise. While a file load writes a row image directly
  // (DelimitedRowWriter), that image whatever the state.
  TRecordBuffer GetActiveRecBuf();
  TMemFields& Store() { return store_; }
  // After a post or an added record has stored the active record at the cursor, with the
  // filter's verdict on it taken before: a rejected row leaves the filter list.
  virtual void RecheckFilterRecord(bool accepted);

 private:
  friend class DelimitedRowWriter;
  friend class MemDataLoading;
  friend class MemRowCopier;
  friend class TMemBlobStream;
  friend class TMemDataStreamReader;

  void CreateRecIdField();
  // The snapshot load that completes an open; when it fails the dataset is closed again and the
  // error goes on. The close events are raised only when `openAnnounced` (AfterOpen was).
  void LoadSnapshotOfOpen(bool openAnnounced);
  // The rows of a decoded batch file (LoadFromDelimitedFile).
  void LoadDelimitedText(const DelimitedText& text, const std::string& sourceName);
  // The rows of the lines after the header, each value (`lines`' tokens) to its target field:
  // written straight into the row store (DelimitedRowWriter), or through Append, SetText and
  // Post when something watches that editing cycle.
  void WriteDelimitedRows(const std::vector<std::string_view>& lines,
                          const std::vector<TField*>& targets);
  void PostDelimitedRows(const std::vector<std::string_view>& lines,
                         const std::vector<TField*>& targets);
  // Gives the record in `buffer` the next record id (as a new record gets it).
  void WriteNextRecId(TRecordBuffer buffer) const;
  RowId BufferRowId(TRecordBuffer buffer) const;
  std::size_t RowCount() const { return store_.RowCount(); }
  // Bytes of a record buffer.
  std::size_t BufferSize() const;

  // Blob values (MemDataBlobs.cpp). The slots of `buffer`, or nullptr without blob fields.
  BlobSlots* BufferSlots(TRecordBuffer buffer) const;
  // The buffer's value of blob field `field` (empty: none).
  std::string_view GetBufferBlob(TRecordBuffer buffer, const TField* field) const;
  // Stores the value only into the active buffer, and not while filtering.
  void SetBufferBlob(TRecordBuffer buffer, const TField* field, std::string_view text);
  // The values of stored row `row` into the buffer's slots (at a fetch, and for the filter
  // handler's view of a row).
  void LoadRowBlobsToBuffer(TRecordBuffer buffer, std::size_t row);
  // The buffer's values into the row at the cursor (brought into the stored rows) at a post.
  void SaveBufferBlobsToRow(TRecordBuffer buffer);
  // The stored value of blob field `field` in stored row `row`.
  std::string_view RowBlob(std::size_t row, const TField* field) const;
  // The stored value of `field` in the row at the cursor (brought into the stored rows).
  std::string_view CurrentRowBlob(const TField* field) const;

  // Filtering (MemDataFilter.cpp).
  bool FilterOn() const { return Filtered() && static_cast<bool>(OnFilterRecord()); }
  // The handler's verdict on the active record (true when the filter is off). Asked before the
  // record is stored, so that a handler that raises leaves nothing half done.
  bool FilterAcceptsActiveRecord();
  // A record buffer showing stored row `row` to the filter handler.
  TRecordBuffer FilterBufferFor(std::size_t row);
  // A new row was stored at the cursor: it joins the filter list there.
  void AddToFilterList();
  // After the cursor's row was stored (posted or added): the row moves to its sorted place, the
  // filter list drops it when rejected, and the indexes whose order it may break go dirty.
  void AfterRowChange(bool accepted);
  // The stored row shown at visible position `position` (0-based, < GetRecordCount()).
  std::size_t VisibleRow(std::size_t position) const {
    return filter_.InForce() ? filter_.RowAt(position) : position;
  }

  // Searching (MemDataLocate.cpp): the visible position of the first row whose key fields match,
  // or -1.
  std::ptrdiff_t LocateRow(const std::string& keyFields, const Variant& keyValues,
                           TLocateOptions options);

  // Sorting (MemDataSort.cpp).
  // Looks the sort field up by name: its column, or none.
  void ResolveSortField();
  // Resolves the sort field and, unless a load runs, sorts all rows and goes to the first one.
  void SortRows();
  // The order of the rows by the resolved sort field (which must exist).
  RowOrder SortOrder() const;
  // After a post of the row at the cursor: moves it to its place in the sort order (the cursor
  // and the filter list follow it). Nothing while loading or without a sort field. True when the
  // row moved.
  bool RepositionRow();
  // The order of index `index`'s view, or nothing when its field has no column.
  std::optional<RowOrder> IndexOrder(const TMemIndex& index) const;

  TMemFields store_;
  TMemPersistent persistent_{*this};
  TField* recIdField_ = nullptr;
  TRecordBuffer oldValueBuffer_ = nullptr;
  TRecordBuffer filterBuffer_ = nullptr;  // the row the filter handler judges (dsFilter)
  // While set, the row image a file load writes straight into: the fields read and write it
  // whatever the state, without field-change events (DelimitedRowWriter).
  TRecordBuffer directRow_ = nullptr;
  FilterList filter_;
  std::string sortedField_;
  TSortOptions sortOptions_;
  const TMemField* sortColumn_ = nullptr;  // the resolved sort field's column
  TMemIndexes indexes_{*this};
  std::ptrdiff_t currentRow_ = -1;
  bool open_ = false;
  bool readOnly_ = false;
  bool loading_ = false;
  char delimiter_ = '\t';
};

// The in-memory dataset placed on windows.
class TMemData : public TCustomMemData {
 public:
  explicit TMemData(TComponent* owner = nullptr) : TCustomMemData(owner) {}
};

}  // namespace vz
