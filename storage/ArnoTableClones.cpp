// Tables sharing one store: the clone list of a source, detaching when a source goes away,
// and keeping every sharer's unsaved count true when the shared store is accepted or undone.
#include <algorithm>

#include "storage/ArnoTable.h"

namespace vz {

namespace {

bool IsEditing(const TDataSet& dataset) {
  return dataset.State() == dsEdit || dataset.State() == dsInsert || dataset.State() == dsSetKey;
}

}  // namespace

void TArnoTable::AttachClone(TArnoTable& clone) {
  if (std::find(clones_.begin(), clones_.end(), &clone) == clones_.end()) clones_.push_back(&clone);
  clone.ShareStoreOf(*this);
}

void TArnoTable::DetachClone(TArnoTable& clone) {
  clones_.erase(std::remove(clones_.begin(), clones_.end(), &clone), clones_.end());
}

void TArnoTable::CloseWithClones() {
  const std::vector<TArnoTable*> clones = clones_;
  for (auto it = clones.rbegin(); it != clones.rend(); ++it) (*it)->CloseWithClones();
  CloseQuietly();
}

void TArnoTable::ReleaseClones() {
  const std::vector<TArnoTable*> clones = clones_;
  for (TArnoTable* clone : clones) {
    clone->CloseWithClones();
    clone->LeaveSource();
  }
  clones_.clear();
}

void TArnoTable::LeaveSource() {
  if (cloneDS_) {
    cloneDS_->DetachClone(*this);
    cloneDS_->RemoveFreeNotification(this);
    cloneDS_ = nullptr;
  }
  if (loadMode_ == lmClone) loadMode_ = lmClear;
}

std::vector<TArnoTable*> TArnoTable::ShareGroup() {
  TArnoTable* root = this;
  for (int steps = 0; root->loadMode_ == lmClone && root->cloneDS_ && steps <= 1000; ++steps) {
    root = root->cloneDS_;
  }
  std::vector<TArnoTable*> group{root};
  // Breadth-first over the clone lists; a table is taken once, so the walk ends.
  for (size_t i = 0; i < group.size(); ++i) {
    for (TArnoTable* clone : group[i]->clones_) {
      if (std::find(group.begin(), group.end(), clone) == group.end()) group.push_back(clone);
    }
  }
  return group;
}

void TArnoTable::CancelChanges() {
  const bool undoes = Active() && HasUnsavedChanges();
  TArnoDataset::CancelChanges();
  if (!undoes) return;
  // The store undid every sharer's changes; their counts follow.
  for (TArnoTable* table : ShareGroup()) {
    if (table != this) table->TArnoDataset::CancelChanges();
  }
}

void TArnoTable::AcceptChanges() {
  const bool accepts = Active() && HasUnsavedChanges();
  TArnoDataset::AcceptChanges();
  if (!accepts) return;
  // A sharer still editing keeps its count: its pending record is not in the store yet.
  for (TArnoTable* table : ShareGroup()) {
    if (table != this && !IsEditing(*table)) table->TArnoDataset::AcceptChanges();
  }
}

}  // namespace vz
