// Filtering through OnFilterRecord: the filter list, its rebuild and its upkeep as rows are
// posted and added.
#include <algorithm>
#include <utility>
#include <vector>

#include "db/DataSetGuards.h"
#include "memdata/MemData.h"

namespace vz {

namespace {

// Points the dataset's filter buffer at a row for the guard's lifetime.
class FilterBufferGuard {
 public:
  explicit FilterBufferGuard(TRecordBuffer& target) : target_(target) {}
  ~FilterBufferGuard() { target_ = nullptr; }
  FilterBufferGuard(const FilterBufferGuard&) = delete;
  FilterBufferGuard& operator=(const FilterBufferGuard&) = delete;

 private:
  TRecordBuffer& target_;
};

}  // namespace

void TCustomMemData::SetFiltered(bool value) {
  const bool old = Filtered();
  if (old == value) return;
  TDataSet::SetFiltered(value);
  try {
    RebuildFilterList();
  } catch (...) {
    TDataSet::SetFiltered(old);
    throw;
  }
}

void TCustomMemData::SetOnFilterRecord(TFilterRecordEvent handler) {
  TFilterRecordEvent old = OnFilterRecord();
  TDataSet::SetOnFilterRecord(std::move(handler));
  try {
    RebuildFilterList();
  } catch (...) {
    TDataSet::SetOnFilterRecord(std::move(old));
    throw;
  }
}

TRecordBuffer TCustomMemData::FilterBufferFor(std::size_t row) {
  // The fields read a row image directly; a buffer with blob slots needs the whole layout, and
  // the row's own blob values, as the handler judges rows the cursor does not stand on.
  if (BlobFieldCount() == 0) return store_.Row(row);
  TRecordBuffer buffer = TempBuffer();
  store_.CopyRowToBuffer(buffer, row);
  LoadRowBlobsToBuffer(buffer, row);
  return buffer;
}

void TCustomMemData::RebuildFilterList() {
  if (!Active()) return;
  ControlsDisabler controls(*this);
  CheckBrowseMode();
  std::vector<std::uint32_t> entries;
  const bool on = FilterOn();
  if (on) {
    // The list is built aside: a handler that raises leaves the one in force untouched.
    DataSetStateGuard state(*this, dsFilter);
    FilterBufferGuard guard(filterBuffer_);
    for (std::size_t row = 0; row < RowCount(); ++row) {
      filterBuffer_ = FilterBufferFor(row);
      bool accept = true;
      OnFilterRecord()(*this, accept);
      if (accept) entries.push_back(static_cast<std::uint32_t>(row + 1));
    }
  }
  filter_.Assign(std::move(entries));
  filter_.SetInForce(on);
  First();
}

bool TCustomMemData::FilterAcceptsActiveRecord() {
  if (!FilterOn()) return true;
  bool accept = true;
  OnFilterRecord()(*this, accept);
  return accept;
}

void TCustomMemData::AddToFilterList() {
  if (!filter_.InForce()) return;
  filter_.SetPosition(static_cast<std::ptrdiff_t>(
      filter_.InsertRow(static_cast<std::size_t>(std::max<std::ptrdiff_t>(currentRow_, 0)))));
}

void TCustomMemData::RecheckFilterRecord(bool accepted) {
  const std::ptrdiff_t position = filter_.Position();
  if (accepted || !filter_.InForce() || position < 0 ||
      position >= static_cast<std::ptrdiff_t>(filter_.Count())) {
    return;
  }
  filter_.RemoveAt(static_cast<std::size_t>(position));
}

void TCustomMemData::AfterRowChange(bool accepted) {
  const bool moved = RepositionRow();
  RecheckFilterRecord(accepted);
  // An edited row that kept its place may still keep the indexes' order; anything else shifts
  // the rows the views name.
  if (State() != dsEdit || moved) {
    indexes_.MarkAllDirty();
    return;
  }
  for (const auto& index : indexes_) {
    if (const std::optional<RowOrder> order = IndexOrder(*index)) {
      index->CheckEditedRow(static_cast<std::size_t>(currentRow_), *order);
    }
  }
}

}  // namespace vz
