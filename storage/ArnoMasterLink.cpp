/*
 * Re-resolves the master fields whenever the link's activity or the master's layout changes. The
 * detail is then told through OnMasterChange or OnMasterDisable, and RecordChanged forwards only
 * those master changes that touch the key.
 */
#include "storage/ArnoMasterLink.h"

#include <algorithm>

#include "db/DataSource.h"
#include "storage/ArnoDataset.h"

namespace vz {

void TArnoMasterLink::SetFieldNames(const std::string& names) {
  if (names == fieldNames_) return;
  fieldNames_ = names;
  ActiveChanged();
}

bool TArnoMasterLink::DetailActive() const {
  return detail_.Active() && !detail_.IsDestroying();
}

void TArnoMasterLink::ActiveChanged() {
  fields_.clear();
  if (Active()) {
    try {
      fields_ = DataSet()->GetFieldList(fieldNames_);
    } catch (...) {
      // A failed lookup leaves Fields empty rather than partial before the error passes on.
      fields_.clear();
      throw;
    }
  }
  // The handlers fire only for an open detail that is not being destroyed.
  if (!DetailActive()) return;
  if (Active() && !fields_.empty()) {
    if (OnMasterChange) OnMasterChange();
  } else if (OnMasterDisable) {
    OnMasterDisable();
  }
}

void TArnoMasterLink::CheckBrowseMode() {
  if (detail_.Active()) detail_.CheckBrowseMode();
}

TDataSet* TArnoMasterLink::GetDetailDataSet() {
  return &detail_;
}

// Keys being typed into the master, fields outside the key and masters of another engine
// leave the detail alone.
void TArnoMasterLink::RecordChanged(TField* field) {
  if (DataSource()->State() == dsSetKey || !DetailActive() || fields_.empty()) return;
  if (field && std::find(fields_.begin(), fields_.end(), field) == fields_.end()) return;
  if (!dynamic_cast<TArnoDataset*>(DataSet())) return;
  if (OnMasterChange) OnMasterChange();
}

}  // namespace vz
