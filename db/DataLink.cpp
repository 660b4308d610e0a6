/*
 * Joins a control to a dataset through a TDataSource: the link registers with the source, follows
 * its state in UpdateState, and keeps a window of bufferCount_ records starting at firstRecord_
 * inside the dataset's record ring. DataEvent sends dataset notifications to the virtual hooks,
 * moving the window before the change and scroll hooks run. ActiveRecord and RecordCount are given
 * relative to that window.
 */
#include "db/DataLink.h"

#include <algorithm>

#include "db/DataSet.h"
#include "db/DataSource.h"

namespace vz {

TDataLink::~TDataLink() {
  if (dataSource_) dataSource_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == dataSource_) return;
  if (dataSource_) dataSource_->RemoveLink(this);
  dataSource_ = source;
  if (dataSource_) dataSource_->AddLink(this);
  UpdateState();
}

TDataSet* TDataLink::DataSet() const {
  return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool value) {
  readOnly_ = value;
  UpdateState();
}

void TDataLink::SetBufferCount(int count) {
  // At least one buffer; when active, the dataset resizes its ring first and then the window is
  // refitted with no shift.
  count = std::max(count, 1);
  if (count == bufferCount_) return;
  bufferCount_ = count;
  if (!active_) return;
  DataSet()->UpdateBufferCount();
  UpdateRange(0);
}

int TDataLink::ActiveRecord() const {
  if (!active_ || dataSource_->State() == dsSetKey) return 0;
  return DataSet()->activeRecord_ - firstRecord_;
}

void TDataLink::SetActiveRecord(int index) {
  if (!active_) return;
  TDataSet* dataSet = DataSet();
  const int target = index + firstRecord_;
  // The bound is at least 1, so an empty dataset still accepts index 0.
  if (target >= 0 && target < std::max(dataSet->recordCount_, 1)) dataSet->activeRecord_ = target;
}

int TDataLink::RecordCount() const {
  if (!active_) return 0;
  // For example, recordCount_ 20, firstRecord_ 15 and bufferCount_ 10 give 5.
  return std::clamp(DataSet()->recordCount_ - firstRecord_, 0, bufferCount_);
}

bool TDataLink::Edit() {
  if (!readOnly_ && dataSource_) dataSource_->Edit();
  // editing_ is whatever UpdateState set after the source's Edit; a read-only link gets false.
  return editing_;
}

void TDataLink::UpdateRecord() {
  if (updating_) return;
  // updating_ blocks re-entry and also makes DataEvent drop record changes raised inside
  // UpdateData; it is reset before a throw passes on.
  updating_ = true;
  try {
    UpdateData();
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

void TDataLink::UpdateState() {
  const TDataSetState state = dataSource_ ? dataSource_->State() : dsInactive;
  const bool active = state != dsInactive;
  if (active != active_) {
    active_ = active;
    // Any change of activity puts the window back at the start of the ring.
    firstRecord_ = 0;
    ActiveChanged();
  }
  const bool editing =
      active_ && !readOnly_ && (state == dsEdit || state == dsInsert || state == dsSetKey);
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

// Moves the link's window with the ring (which moved its records by `shift` places) and then
// just far enough to hold the dataset's active record.
void TDataLink::UpdateRange(int shift) {
  TDataSet* dataSet = DataSet();
  const int active = dataSet->activeRecord_;
  // For example, active 12, link buffers 5 and a ring of 20 give lowest 8 and highest 12, so a
  // firstRecord_ of 3 becomes 8.
  const int lowest = std::max(active - bufferCount_ + 1, 0);
  const int highest = std::max(std::min(dataSet->bufferCount_ - bufferCount_, active), lowest);
  firstRecord_ = std::clamp(firstRecord_ + shift, lowest, highest);
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info) {
  if (!active_) return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (!updating_)
        RecordChanged(event == deFieldChange ? reinterpret_cast<TField*>(info) : nullptr);
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
      int moved = 0;
      // In dsSetKey the window stays where it is and moved stays 0.
      if (dataSource_->State() != dsSetKey) {
        const int shift = event == deDataSetScroll ? static_cast<int>(info) : 0;
        const int before = firstRecord_ + shift;
        UpdateRange(shift);
        // moved is how far the window went beyond the ring's own shift; it is passed to
        // DataSetScrolled.
        moved = firstRecord_ - before;
      }
      if (event == deDataSetChange) DataSetChanged();
      if (event == deDataSetScroll) DataSetScrolled(moved);
      if (event == deLayoutChange) LayoutChanged();
      break;
    }
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl:
      FocusControl(reinterpret_cast<TField*>(info));
      break;
    default:
      break;
  }
}

}  // namespace vz
