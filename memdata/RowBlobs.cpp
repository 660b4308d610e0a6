/*
 * Keeps blob slots by row id and moves them to new ids when the rows are renumbered.
 */
#include "memdata/RowBlobs.h"

#include <utility>

namespace vz {

const BlobSlots* RowBlobs::Find(RowId id) const {
  const auto found = slots_.find(id);
  return found == slots_.end() ? nullptr : &found->second;
}

void RowBlobs::Store(RowId id, BlobSlots slots) {
  slots_[id] = std::move(slots);
}

void RowBlobs::Renumber(const std::vector<RowId>& oldIds) {
  if (slots_.empty()) return;
  std::unordered_map<RowId, BlobSlots> renumbered;
  for (std::size_t i = 0; i < oldIds.size(); ++i) {
    const auto found = slots_.find(oldIds[i]);
    // Ids absent from oldIds lose their values: oldIds {7, 3} gives id 3's values to id 2, and id
    // 7's to id 1.
    if (found != slots_.end()) renumbered.emplace(i + 1, std::move(found->second));
  }
  slots_ = std::move(renumbered);
}

}  // namespace vz
