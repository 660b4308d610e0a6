#include "memdata/RowIdList.h"

#include <algorithm>

namespace vz {

void RowIdList::Insert(std::size_t index, RowId id) {
  ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(index), id);
  // An id appended joins the map only when a look-up needs it (most never do, see Find).
  Invalidate(index);
}

void RowIdList::Erase(std::size_t index) {
  index_.erase(ids_[index]);
  ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(index));
  Invalidate(index);
}

void RowIdList::Move(std::size_t from, std::size_t to) {
  if (from == to) return;
  const auto first = ids_.begin();
  if (from < to) {
    std::rotate(first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1,
                first + static_cast<std::ptrdiff_t>(to) + 1);
  } else {
    std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1);
  }
  Invalidate(std::min(from, to));
}

void RowIdList::Clear() {
  ids_.clear();
  index_.clear();
  indexed_ = 0;
}

void RowIdList::Assign(std::vector<RowId> ids) {
  ids_ = std::move(ids);
  index_.clear();
  indexed_ = 0;
}

std::optional<std::size_t> RowIdList::Find(RowId id) const {
  // Rows loaded or appended one after another carry consecutive ids, so the place the id has
  // in such a run is tried first; ids are unique, so a match there is the answer.
  if (!ids_.empty() && id >= ids_.front() && id - ids_.front() < ids_.size() &&
      ids_[id - ids_.front()] == id) {
    return id - ids_.front();
  }
  auto it = index_.find(id);
  if (it != index_.end() && it->second < indexed_) return it->second;
  if (indexed_ < ids_.size()) {
    for (std::size_t i = indexed_; i < ids_.size(); ++i) index_[ids_[i]] = i;
    indexed_ = ids_.size();
    it = index_.find(id);
  }
  // An erased id has no entry; the check guards against any entry left behind regardless.
  if (it == index_.end() || it->second >= ids_.size() || ids_[it->second] != id)
    return std::nullopt;
  return it->second;
}

}  // namespace vz
