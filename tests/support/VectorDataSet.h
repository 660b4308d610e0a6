#pragma once
// A small dataset engine over a vector of rows, used to prove the contract of TDataSet. Rows
// live in the engine across Close and Open (like a table); each has a stable id, which is its
// bookmark. Every hook and internal operation writes its name into `trace`.
//
// Record buffer: for each data field a has-value byte and DataSize() bytes (the row image), then
// the calculated-field area, one std::string* per blob field, then the row id (int32) and the
// bookmark flag (one byte).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSet.h"

namespace vz::test {

class TVectorDataSet : public TDataSet {
 public:
  explicit TVectorDataSet(TComponent* owner = nullptr) : TDataSet(owner) {}
  ~TVectorDataSet() override;

  std::vector<std::string> trace;
  // Joins the trace with spaces and clears it.
  std::string TakeTrace();

  // Rows currently stored (their images in the record layout).
  int StoredRows() const { return static_cast<int>(rows_.size()); }
  // When set, InternalOpen fails after building its layout.
  bool failOpen = false;
  bool readOnly = false;
  // When set, InternalClose fails before it changes anything.
  bool failClose = false;
  // When set, InternalInsert fails.
  bool failInsert = false;
  // The row index the engine's cursor is on (-1 before the first, StoredRows() after the last).
  int Cursor() const { return cursor_; }

  bool GetFieldData(TField* field, void* buffer) override;
  void SetFieldData(TField* field, const void* buffer) override;
  bool BookmarkValid(const TBookmark& bookmark) override;
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;
  void SetRecNo(int value) override;
  std::unique_ptr<TStream> CreateBlobStream(TField* field, TBlobStreamMode mode) override;

 protected:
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
  void InternalFirst() override;
  void InternalLast() override;
  void InternalGotoBookmark(const void* bookmark) override;
  void InternalInitFieldDefs() override { trace.push_back("InternalInitFieldDefs"); }
  void InternalInitRecord(TRecordBuffer buffer) override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalSetToRecord(TRecordBuffer buffer) override;
  bool IsCursorOpen() override { return open_; }
  void InternalCancel() override { trace.push_back("InternalCancel"); }
  void InternalEdit() override { trace.push_back("InternalEdit"); }
  void InternalInsert() override {
    trace.push_back("InternalInsert");
    if (failInsert) DatabaseError("Cannot insert");
  }
  void ClearCalcFields(TRecordBuffer buffer) override;
  void CloseBlob(TField* field) override;
  bool GetCanModify() override { return !readOnly; }
  int GetRecNo() override;
  int GetRecordCount() override { return static_cast<int>(rows_.size()); }

  void DoBeforeOpen() override {
    trace.push_back("BeforeOpen");
    TDataSet::DoBeforeOpen();
  }
  void DoAfterOpen() override {
    trace.push_back("AfterOpen");
    TDataSet::DoAfterOpen();
  }
  void DoBeforeClose() override {
    trace.push_back("BeforeClose");
    TDataSet::DoBeforeClose();
  }
  void DoAfterClose() override {
    trace.push_back("AfterClose");
    TDataSet::DoAfterClose();
  }
  void DoBeforeInsert() override {
    trace.push_back("BeforeInsert");
    TDataSet::DoBeforeInsert();
  }
  void DoAfterInsert() override {
    trace.push_back("AfterInsert");
    TDataSet::DoAfterInsert();
  }
  void DoBeforeEdit() override {
    trace.push_back("BeforeEdit");
    TDataSet::DoBeforeEdit();
  }
  void DoAfterEdit() override {
    trace.push_back("AfterEdit");
    TDataSet::DoAfterEdit();
  }
  void DoBeforePost() override {
    trace.push_back("BeforePost");
    TDataSet::DoBeforePost();
  }
  void DoAfterPost() override {
    trace.push_back("AfterPost");
    TDataSet::DoAfterPost();
  }
  void DoBeforeCancel() override {
    trace.push_back("BeforeCancel");
    TDataSet::DoBeforeCancel();
  }
  void DoAfterCancel() override {
    trace.push_back("AfterCancel");
    TDataSet::DoAfterCancel();
  }
  void DoBeforeDelete() override {
    trace.push_back("BeforeDelete");
    TDataSet::DoBeforeDelete();
  }
  void DoAfterDelete() override {
    trace.push_back("AfterDelete");
    TDataSet::DoAfterDelete();
  }
  void DoBeforeScroll() override {
    trace.push_back("BeforeScroll");
    TDataSet::DoBeforeScroll();
  }
  void DoAfterScroll() override {
    trace.push_back("AfterScroll");
    TDataSet::DoAfterScroll();
  }
  void DoBeforeRefresh() override {
    trace.push_back("BeforeRefresh");
    TDataSet::DoBeforeRefresh();
  }
  void DoAfterRefresh() override {
    trace.push_back("AfterRefresh");
    TDataSet::DoAfterRefresh();
  }
  void DoOnNewRecord() override {
    trace.push_back("OnNewRecord");
    TDataSet::DoOnNewRecord();
  }
  void DoOnCalcFields() override {
    trace.push_back("OnCalcFields");
    TDataSet::DoOnCalcFields();
  }

 private:
  struct Row {
    int32_t id;
    std::vector<uint8_t> image;
    std::vector<std::string> blobs;  // by blob index
  };
  friend class TVectorBlobStream;

  // The record the current state shows, or nullptr.
  uint8_t* StateRecord();
  int IndexOfId(int32_t id) const;
  int32_t IdOf(TRecordBuffer buffer) const;
  void StoreNewRow(TRecordBuffer buffer);
  // The blob value of blob index `index` held by a record buffer (owned by the buffer).
  std::string& BlobOf(TRecordBuffer buffer, int index) const;
  std::vector<std::string> BlobsOf(TRecordBuffer buffer) const;
  void FreeBlobs(TRecordBuffer buffer);

  std::vector<Row> rows_;
  std::vector<int> fieldOffsets_;  // by field number - 1
  int recordSize_ = 0;
  int blobOffset_ = 0;
  int bufferSize_ = 0;
  int cursor_ = -1;
  int32_t lastId_ = 0;
  bool open_ = false;
};

}  // namespace vz::test
