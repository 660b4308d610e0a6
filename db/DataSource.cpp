/*
 * Connects one dataset to its data links. The dataset calls DataEvent: on deUpdateState it
 * refreshes the cached state, otherwise it forwards the event to every link while the source is
 * not inactive and then raises OnDataChange or OnUpdateData. Links register through AddLink and
 * RemoveLink, and each change makes an open dataset recompute its buffer count from
 * MaxBufferCount. SetDataSet refuses circular master chains and detaches before attaching.
 */
#include "db/DataSource.h"

#include <algorithm>

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/DatabaseError.h"

namespace vz {

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

// OnStateChange is cleared first so leaving raises no handler. The loop ends only because each
// link's SetDataSource(nullptr) removes it from links_.
TDataSource::~TDataSource() {
  Destroying();
  OnStateChange = nullptr;
  SetDataSet(nullptr);
  while (!links_.empty()) links_.back()->SetDataSource(nullptr);
}

bool TDataSource::IsLinkedTo(const TDataSet* dataSet) const {
  // Follows at most 64 masters, so a longer chain, or a cycle that does not pass through this
  // source, yields false.
  for (int depth = 0; dataSet && depth < 64; ++depth) {
    const TDataSource* master = dataSet->GetDataSource();
    if (master == this) return true;
    dataSet = master ? master->DataSet() : nullptr;
  }
  return false;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (IsLinkedTo(dataSet)) vz::DatabaseError("Circular data link", Name());
  if (dataSet_) {
    dataSet_->RemoveDataSource(this);
    // The links let go of the old dataset before they meet the new one, also when both are
    // open: what a link took from the old one (a master's fields) must not outlive it.
    dataSet_ = nullptr;
    UpdateState();
  }
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->AddDataSource(this);
  UpdateState();
}

void TDataSource::SetEnabled(bool value) {
  enabled_ = value;
  UpdateState();
}

void TDataSource::Edit() {
  if (autoEdit_ && dataSet_ && state_ == dsBrowse) dataSet_->Edit();
}

void TDataSource::UpdateState() {
  const TDataSetState state = enabled_ && dataSet_ ? dataSet_->State() : dsInactive;
  if (state == state_) return;
  state_ = state;
  // A copy, because a link's handler may add or remove links.
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* link : links) link->UpdateState();
  if (OnStateChange) OnStateChange(*this);
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info) {
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  // Once inactive (disabled or detached), only state updates get through.
  if (state_ == dsInactive) return;
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* link : links) link->DataEvent(event, info);
  switch (event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
      TField* field = event == deFieldChange ? reinterpret_cast<TField*>(info) : nullptr;
      if (OnDataChange) OnDataChange(*this, field);
      break;
    }
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(*this);
      break;
    default:
      break;
  }
}

// The largest BufferCount of any link, and never below 1; for example links asking for 3 and 10
// give 10.
int TDataSource::MaxBufferCount() const {
  int count = 1;
  for (const TDataLink* link : links_) count = std::max(count, link->BufferCount());
  return count;
}

void TDataSource::AddLink(TDataLink* link) {
  links_.push_back(link);
  if (dataSet_ && dataSet_->Active()) dataSet_->UpdateBufferCount();
}

void TDataSource::RemoveLink(TDataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
  // No recount while this source is being destroyed.
  if (dataSet_ && dataSet_->Active() && !IsDestroying()) dataSet_->UpdateBufferCount();
}

}  // namespace vz
