/*
 * Keeps the filter entries as a sorted vector of 1-based row numbers, so lookups and insert places
 * are binary searches. Each store change is mirrored by shifting the entries behind the changed
 * row: InsertRow and MoveRow shift through MakeRoom, and DeleteRow shifts after erasing. Reorder
 * maps every entry through the new order and sorts again.
 */
#include "memdata/FilterList.h"

#include <algorithm>

namespace vz {

namespace {

std::uint32_t Entry(std::size_t row) {
  return static_cast<std::uint32_t>(row + 1);
}

}  // namespace

std::optional<std::size_t> FilterList::IndexOfRow(std::size_t row) const {
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), Entry(row));
  if (found == entries_.end() || *found != Entry(row)) return std::nullopt;
  return static_cast<std::size_t>(found - entries_.begin());
}

void FilterList::Assign(std::vector<std::uint32_t> entries) {
  entries_ = std::move(entries);
  position_ = -1;
}

void FilterList::Clear() {
  entries_.clear();
  position_ = -1;
}

std::vector<std::uint32_t>::iterator FilterList::MakeRoom(std::size_t row) {
  const auto place = std::lower_bound(entries_.begin(), entries_.end(), Entry(row));
  // Each entry at or after the row's place goes up by one. For example, entries 3 and 5 become 3,
  // 4 and 6 after InsertRow(3).
  for (auto it = place; it != entries_.end(); ++it) ++*it;
  return place;
}

std::size_t FilterList::InsertRow(std::size_t row) {
  const auto inserted = entries_.insert(MakeRoom(row), Entry(row));
  return static_cast<std::size_t>(inserted - entries_.begin());
}

void FilterList::DeleteRow(std::size_t row) {
  auto place = std::lower_bound(entries_.begin(), entries_.end(), Entry(row));
  if (place != entries_.end() && *place == Entry(row)) place = entries_.erase(place);
  // The entries behind drop by one whether or not the row was listed.
  for (auto it = place; it != entries_.end(); ++it) --*it;
}

void FilterList::RemoveAt(std::size_t index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void FilterList::Reorder(const std::vector<std::size_t>& order) {
  std::vector<std::uint32_t> newEntry(order.size());
  // newEntry maps an old row index to its new 1-based row number.
  for (std::size_t i = 0; i < order.size(); ++i) newEntry[order[i]] = Entry(i);
  for (std::uint32_t& entry : entries_) entry = newEntry[entry - 1];
  std::sort(entries_.begin(), entries_.end());
  position_ = -1;
}

std::optional<std::size_t> FilterList::MoveRow(std::size_t from, std::size_t to) {
  const bool listed = IndexOfRow(from).has_value();
  DeleteRow(from);
  if (!listed) {
    // Without an entry of its own the row still pushes the rows behind its new place down.
    MakeRoom(to);
    return std::nullopt;
  }
  return InsertRow(to);
}

}  // namespace vz
