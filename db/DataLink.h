#pragma once
// TDataLink: what a data-aware control (or a detail dataset) attaches to a data source to hear
// about its dataset. Subclasses override the notification hooks; a link shows a window of
// BufferCount() records around the dataset's current one (grids use more than one).
#include "db/DataSetTypes.h"

namespace vz {

class TDataLink {
 public:
  TDataLink() = default;
  // Leaves its data source.
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return dataSource_; }
  // Attaching runs ActiveChanged when the link becomes active or inactive by it.
  void SetDataSource(TDataSource* source);
  // The data source's dataset, or null.
  TDataSet* DataSet() const;
  // True while the data source is enabled and its dataset is open.
  bool Active() const { return active_; }
  // True while active and the dataset is in dsEdit or dsInsert.
  bool Editing() const { return editing_; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // Records the link shows (at least 1); the dataset buffers as many as its largest link.
  int BufferCount() const { return bufferCount_; }
  void SetBufferCount(int count);
  // Index of the current record within the link's window (0..RecordCount()-1).
  int ActiveRecord() const;
  // Makes the record at `index` of the window the dataset's active one (for painting rows);
  // the caller restores the old index.
  void SetActiveRecord(int index);
  // Records in the window (at most BufferCount()).
  int RecordCount() const;
  // Puts the dataset into edit state through the data source (AutoEdit) unless the link is
  // read-only; answers Editing().
  bool Edit();
  // Asks the link to write its pending value (UpdateData), guarded against re-entry.
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  // The records moved by `distance` places within the window (negative: towards its start).
  virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField* /*field*/) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  // The current record changed: `field` is the changed field, or null for the whole record.
  virtual void RecordChanged(TField* /*field*/) {}
  virtual void UpdateData() {}

 private:
  friend class TDataSource;

  void DataEvent(TDataEvent event, std::intptr_t info);
  void UpdateState();
  void UpdateRange(int shift);

  TDataSource* dataSource_ = nullptr;
  int bufferCount_ = 1;
  int firstRecord_ = 0;
  bool active_ = false;
  bool editing_ = false;
  bool readOnly_ = false;
  bool updating_ = false;
};

// The link of a detail dataset to its master's data source.
class TDetailDataLink : public TDataLink {
 public:
  TDataSet* DetailDataSet() { return GetDetailDataSet(); }

 protected:
  virtual TDataSet* GetDetailDataSet() { return nullptr; }
};

}  // namespace vz
