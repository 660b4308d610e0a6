#pragma once
// The filter list of an in-memory dataset: the stored rows that its OnFilterRecord handler
// accepted, as 1-based row numbers (row index + 1) in increasing row order, with the place of
// the current visible row among them. While the list is in force the dataset shows only these
// rows: RecordCount is the list's count and RecNo the place + 1.
//
// Invariant: entries name existing rows and increase strictly; the owner keeps them so through
// every insert, delete and move of rows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vz {

class FilterList {
 public:
  // Navigation goes through the list.
  bool InForce() const { return inForce_; }
  void SetInForce(bool value) { inForce_ = value; }

  std::size_t Count() const { return entries_.size(); }
  // The row index (0-based) of the entry at `index` (< Count()).
  std::size_t RowAt(std::size_t index) const { return entries_[index] - 1; }
  // The place of row `row` in the list, or nothing when the row is not in it.
  std::optional<std::size_t> IndexOfRow(std::size_t row) const;

  // Place of the current visible row in the list; -1 when there is none, Count() after the last.
  std::ptrdiff_t Position() const { return position_; }
  void SetPosition(std::ptrdiff_t value) { position_ = value; }

  // Replaces the entries (1-based row numbers, strictly increasing); the position goes to -1.
  void Assign(std::vector<std::uint32_t> entries);
  // Empties the list and sets the position to -1; whether it is in force stays as it was.
  void Clear();

  // A new row entered the store at index `row`: the rows behind it moved down by one, and the
  // new row joins the list. Returns its place.
  std::size_t InsertRow(std::size_t row);
  // Row `row` left the store: its entry goes, if it had one, and the rows behind it move up.
  void DeleteRow(std::size_t row);
  // Drops the entry at `index` (< Count()); the row stays in the store, hidden.
  void RemoveAt(std::size_t index);
  // The store moved row `from` to `to`, shifting the rows between by one towards `from`: the
  // entries follow, and the moved row's entry (if any) takes its new place in row order.
  // Returns the moved row's place, or nothing when it is not in the list.
  std::optional<std::size_t> MoveRow(std::size_t from, std::size_t to);
  // The store put its rows in a new order (new row i is old row order[i]): every entry follows
  // its row. The position goes to -1.
  void Reorder(const std::vector<std::size_t>& order);

 private:
  // Moves the entries of rows from `row` on down by one row; returns where row `row` belongs.
  std::vector<std::uint32_t>::iterator MakeRoom(std::size_t row);

  std::vector<std::uint32_t> entries_;
  std::ptrdiff_t position_ = -1;
  bool inForce_ = false;
};

}  // namespace vz
