#pragma once
// The ids of the stored rows, in row order. A row's id is its bookmark: it never changes while
// the row exists and is never given to another row of the same open dataset.
//
// Finding the row of an id is constant time on average: an id standing where a run of
// consecutive ids from the first one puts it (rows loaded or appended in order) is found there;
// otherwise a hash map from id to row index is kept valid for a prefix of the list, and only
// the part behind an insertion or deletion is indexed, once, on the next look-up that needs it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vz {

using RowId = std::uint64_t;

class RowIdList {
 public:
  std::size_t Count() const { return ids_.size(); }
  RowId At(std::size_t index) const { return ids_[index]; }
  // Inserts `id` at `index` (0..Count()); the rows behind move up by one.
  void Insert(std::size_t index, RowId id);
  // Removes the id at `index` (< Count()).
  void Erase(std::size_t index);
  // Moves the id at `from` to `to` (both < Count()), shifting the ones between.
  void Move(std::size_t from, std::size_t to);
  void Clear();
  // Row index of `id`, or nothing when no stored row has it.
  std::optional<std::size_t> Find(RowId id) const;
  const std::vector<RowId>& Ids() const { return ids_; }
  // Replaces the whole list (for instance after the rows were reordered).
  void Assign(std::vector<RowId> ids);

 private:
  void Invalidate(std::size_t from) {
    if (from < indexed_) indexed_ = from;
  }

  std::vector<RowId> ids_;
  // Entries for ids_[0 .. indexed_-1] are exact; others may be stale until re-indexed.
  mutable std::unordered_map<RowId, std::size_t> index_;
  mutable std::size_t indexed_ = 0;
};

}  // namespace vz
