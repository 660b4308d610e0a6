// States, data events, disabled controls, calculated fields, record numbers and bookmarks.
#include <cstring>

#include "db/DataSet.h"
#include "db/DataSetGuards.h"
#include "db/DataSource.h"
#include "db/Field.h"

namespace vz {

// Changes state without SetState's deUpdateState event or the clearing of modified_. Raising
// disableCount_ keeps every data event from the data sources until RestoreState is called with the
// returned state; DataSetStateGuard pairs the two.
TDataSetState TDataSet::SetTempState(TDataSetState state) {
  const TDataSetState saved = state_;
  state_ = state;
  ++disableCount_;
  return saved;
}

void TDataSet::RestoreState(TDataSetState state) {
  state_ = state;
  --disableCount_;
}

// Each real change clears modified_ and passes the prior state as Info; setting the current state
// does nothing.
void TDataSet::SetState(TDataSetState state) {
  if (state == state_) return;
  const TDataSetState prior = state_;
  state_ = state;
  modified_ = false;
  DataEvent(deUpdateState, prior);
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info) {
  // Only data and internally calculated fields mark the record modified, but the field itself is
  // always marked.
  if (event == deFieldChange) {
    auto* field = reinterpret_cast<TField*>(info);
    const bool dataField = field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc;
    if (dataField) modified_ = true;
    field->SetModified(true);
    // In dsSetKey the values are search keys, so calculated fields are not recomputed and OnChange
    // is not raised.
    if (state_ != dsSetKey) {
      if (calcFieldsSize_ > 0 && autoCalcFields_ && field->FieldKind() == fkData) {
        GetCalcFields(ActiveBuffer());
      }
      if (field->OnChange) field->OnChange(*field);
    }
  }
  // While disabled, including inside a temporary state, the event is dropped. A layout change or
  // closing makes EnableControls send deLayoutChange instead of deDataSetChange.
  if (disableCount_ > 0) {
    // Remember the strongest news for EnableControls.
    if (event == deLayoutChange || (event == deUpdateState && state_ == dsInactive)) {
      enableEvent_ = deLayoutChange;
    }
    return;
  }
  // A copy: a handler may attach or detach data sources.
  const std::vector<TDataSource*> sources = dataSources_;
  for (TDataSource* source : sources) source->DataEvent(event, info);
}

// Nested calls count; only the outermost one records the state and resets the pending event.
void TDataSet::DisableControls() {
  if (disableCount_ == 0) {
    disableState_ = state_;
    enableEvent_ = deDataSetChange;
  }
  ++disableCount_;
}

// On the last matching call it reports a state change since DisableControls, then the pending
// event unless the dataset was or is inactive. Example: disabled while browsing, then closed,
// gives deUpdateState only.
void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0) return;
  if (disableState_ != state_) DataEvent(deUpdateState, disableState_);
  if (disableState_ != dsInactive && state_ != dsInactive) DataEvent(enableEvent_, 0);
}

// calcBuffer_ stays on the buffer afterwards. Lookup fields are filled before DoOnCalcFields, so
// the handler can read them. The guard restores state and modified_ even on an exception.
void TDataSet::GetCalcFields(TRecordBuffer buffer) {
  if (calcFieldsSize_ == 0 || !buffer) return;
  DataSetStateGuard guard(*this, dsCalcFields);
  calcBuffer_ = buffer;
  ClearCalcFields(buffer);
  CalculateLookupFields();
  DoOnCalcFields();
}

void TDataSet::CalculateLookupFields() {
  for (TField* field : fields_) {
    if (field->FieldKind() != fkLookup) continue;
    TDataSet* source = field->LookupDataSet();
    if (!source || !source->Active()) continue;
    const Variant keys = FieldValues(field->KeyFields);
    // A null key leaves the lookup field as ClearCalcFields left it.
    if (keys.IsNull()) continue;
    field->SetAsVariant(source->Lookup(field->LookupKeyFields, keys, field->LookupResultField));
  }
}

int TDataSet::RecNo() {
  return GetRecNo();
}

int TDataSet::RecordCount() {
  return GetRecordCount();
}

void TDataSet::SetRecNo(int) {}

TBookmark TDataSet::GetBookmark() {
  // Only a record the engine has placed (flag bfCurrent) has a bookmark; new records and BOF/EOF
  // placeholders give an empty one.
  const bool available = (state_ == dsBrowse || state_ == dsEdit || state_ == dsInsert) &&
                         recordCount_ > 0 && GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
  if (!available || bookmarkSize_ <= 0) return {};
  TBookmark bookmark(static_cast<std::size_t>(bookmarkSize_));
  GetBookmarkData(ActiveBuffer(), bookmark.data());
  return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.empty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  InternalGotoBookmark(bookmark.data());
  // Raises "Record not found" when the record is gone; otherwise the buffers are refilled around
  // it.
  Resync({rmExact, rmCenter});
  DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark&) {
  return false;
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  // An empty bookmark sorts before a non-empty one. Otherwise bytes are compared over the shorter
  // length only, so {1,2} and {1,2,3} compare equal.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool TDataSet::Locate(const std::string&, const Variant&, TLocateOptions) {
  DatabaseError("Capability not supported");
}

Variant TDataSet::Lookup(const std::string&, const Variant&, const std::string&) {
  DatabaseError("Capability not supported");
}

}  // namespace vz
