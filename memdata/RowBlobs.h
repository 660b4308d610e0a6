#pragma once
// The blob values of an in-memory dataset's stored rows. Blob fields have no cell in the row
// image: each row's values live here, one slot per blob field (the field's blob index, its
// Offset()), an empty text standing for "no value". Values are kept by row id, not by row
// position, so rows can be moved, sorted and inserted without touching their blobs; only a
// renumbering of the ids (ResetRowIds) and a deletion reach this list.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "memdata/RowIdList.h"

namespace vz {

// One value per blob field of a dataset; an empty text is no value.
using BlobSlots = std::vector<std::string>;

class RowBlobs {
 public:
  // The values of the row with `id`, or nullptr when none were stored for it.
  const BlobSlots* Find(RowId id) const;
  // Replaces the values of the row with `id` by `slots`.
  void Store(RowId id, BlobSlots slots);
  // Forgets the values of the row with `id`, if any.
  void Erase(RowId id) { slots_.erase(id); }
  void Clear() { slots_.clear(); }
  // After the rows were numbered 1 .. n again: the values of the row that had `oldIds[i]` now
  // belong to id i + 1.
  void Renumber(const std::vector<RowId>& oldIds);

 private:
  std::unordered_map<RowId, BlobSlots> slots_;
};

}  // namespace vz
