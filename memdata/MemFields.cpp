/*
 * Keeps the rows of an in-memory dataset as fixed-size images taken from an arena, together with a
 * parallel list of row ids and blob values keyed by those ids. AddColumn builds the layout one
 * column at a time, and CreateRows then sizes the arena to rowSize_, so every column must be added
 * before it runs. Each new row passes through AddRowImage, which numbers the auto-increment cells
 * before the row is linked in. rows_ and ids_ change together on every insert, delete, reorder and
 * move. TakeRows and PutRows carry the arena, both lists, the blobs and each column's highest
 * auto-increment as one unit.
 */
#include "memdata/MemFields.h"

#include <algorithm>
#include <cstring>

#include "db/Field.h"

namespace vz {

TMemField* TMemFields::AddColumn(TField* field) {
  // The index is the column count before the push, so the first column gets index 0, and its
  // SetupColumn restarts the row size.
  columns_.push_back(std::make_unique<TMemField>(this, columns_.size()));
  TMemField* column = columns_.back().get();
  column->SetupColumn(field);
  columnOf_[field] = column;
  return column;
}

void TMemFields::RemoveColumn(const TComponent* component) {
  // `component` may be half destroyed: it is only compared with the columns' fields.
  const auto found =
      std::find_if(columns_.begin(), columns_.end(), [component](const auto& column) {
        return static_cast<const TComponent*>(column->Field()) == component;
      });
  // Runs before the early return below, so a field found only in the calculated list is removed as
  // well.
  calcFields_.erase(std::remove_if(calcFields_.begin(), calcFields_.end(),
                                   [component](const TField* field) {
                                     return static_cast<const TComponent*>(field) == component;
                                   }),
                    calcFields_.end());
  if (found == columns_.end()) return;
  TMemField* column = found->get();
  // The map entry is removed through the column's field before the column itself is freed by the
  // erase below.
  columnOf_.erase(column->Field());
  autoIncColumns_.erase(std::remove(autoIncColumns_.begin(), autoIncColumns_.end(), column),
                        autoIncColumns_.end());
  // Cells keep their offsets: the row images do not change layout while rows exist.
  columns_.erase(found);
}

TMemField* TMemFields::ColumnOf(const TField* field) const {
  const auto found = columnOf_.find(field);
  return found == columnOf_.end() ? nullptr : found->second;
}

void TMemFields::CreateRows() {
  // The arena's image size is fixed at this point, so columns added later would not fit its
  // images.
  arena_.Reset(rowSize_);
  hasRows_ = true;
}

void TMemFields::ResetRowIds() {
  // Blob values are renumbered from the current id list before that list is overwritten. For
  // example, rows with ids 4 and 9 become 1 and 2, and lastId_ becomes 2.
  blobs_.Renumber(ids_.Ids());
  std::vector<RowId> ids(rows_.size());
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = i + 1;
  ids_.Assign(std::move(ids));
  lastId_ = rows_.size();
}

void TMemFields::CopyRowToBuffer(std::uint8_t* buffer, std::size_t rowIndex) const {
  std::memcpy(buffer, rows_[rowIndex], rowSize_);
}

void TMemFields::CopyBufferToRow(const std::uint8_t* buffer, std::size_t rowIndex) {
  std::memcpy(rows_[rowIndex], buffer, rowSize_);
}

bool TMemFields::ReadBufferCell(const std::uint8_t* buffer, void* dest, const TField* field) const {
  const TMemField* column = ColumnOf(field);
  return column && column->ReadCell(buffer, dest);
}

void TMemFields::WriteBufferCell(std::uint8_t* buffer, const void* source,
                                 const TField* field) const {
  if (const TMemField* column = ColumnOf(field)) column->WriteCell(buffer, source);
}

std::size_t TMemFields::InsertRow(const std::uint8_t* buffer, std::size_t position, bool append,
                                  bool keepIncoming) {
  std::uint8_t* image = arena_.Allocate();
  std::memcpy(image, buffer, rowSize_);
  // A position past the end is clamped to RowCount(), so the row is appended.
  return AddRowImage(image, append ? rows_.size() : std::min(position, rows_.size()), keepIncoming);
}

std::size_t TMemFields::AppendWrittenRow(const std::function<void(std::uint8_t*)>& write,
                                         bool keepIncoming) {
  // A zero-filled image leaves every cell that `write` does not touch with a has-value byte of 0,
  // which means null.
  std::uint8_t* image = arena_.AllocateZeroed();
  try {
    write(image);
  } catch (...) {
    // Returns the image to the arena, so a failing write adds no row and keeps no space.
    arena_.Release(image);
    throw;
  }
  return AddRowImage(image, rows_.size(), keepIncoming);
}

std::size_t TMemFields::AddRowImage(std::uint8_t* image, std::size_t index, bool keepIncoming) {
  try {
    // Numbering runs before the row is linked in; if it raises, the image is released and rows_,
    // ids_ and lastId_ stay unchanged.
    for (TMemField* column : autoIncColumns_) column->ApplyAutoIncrement(image, keepIncoming);
  } catch (...) {
    arena_.Release(image);
    throw;
  }
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), image);
  // Ids only grow, so an id is never given twice until ResetRowIds, Clear or TakeRows resets
  // lastId_.
  ids_.Insert(index, ++lastId_);
  return index;
}

void TMemFields::DeleteRow(std::size_t rowIndex) {
  arena_.Release(rows_[rowIndex]);
  // The blob values are erased by the row's id while that id is still in the list.
  blobs_.Erase(ids_.At(rowIndex));
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(rowIndex));
  ids_.Erase(rowIndex);
}

void TMemFields::Reorder(const std::vector<std::size_t>& order) {
  std::vector<std::uint8_t*> rows(order.size());
  std::vector<RowId> ids(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // For example, the order {2, 0, 1} puts old row 2 first; the ids move with their rows, so blob
    // values stay with the right rows.
    rows[i] = rows_[order[i]];
    ids[i] = ids_.At(order[i]);
  }
  rows_ = std::move(rows);
  ids_.Assign(std::move(ids));
}

void TMemFields::MoveRow(std::size_t from, std::size_t to) {
  const auto first = rows_.begin();
  if (from < to) {
    // For example, moving from 1 to 3 rotates rows 1..3 left by one: old rows 2 and 3 move down,
    // and old row 1 lands at 3.
    std::rotate(first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1,
                first + static_cast<std::ptrdiff_t>(to) + 1);
  } else if (to < from) {
    // For example, moving from 3 to 1 rotates rows 1..3 so that old row 3 comes first, and old
    // rows 1 and 2 move up one place.
    std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1);
  }
  ids_.Move(from, to);
}

void TMemFields::Clear() {
  rows_.clear();
  arena_.Reset(0);
  ids_.Clear();
  blobs_.Clear();
  lastId_ = 0;
  hasRows_ = false;
  columns_.clear();
  columnOf_.clear();
  autoIncColumns_.clear();
  calcFields_.clear();
  rowSize_ = 0;
}

MemRows TMemFields::TakeRows() {
  MemRows taken;
  taken.arena = std::move(arena_);
  taken.images = std::move(rows_);
  taken.ids = ids_.Ids();
  taken.lastId = lastId_;
  taken.blobs = std::move(blobs_);
  // Leaves the store's blob list empty, whatever state the move left it in.
  blobs_.Clear();
  for (const auto& column : columns_) {
    taken.highestAutoInc.push_back(column->HighestAutoInc());
    // Highest values are saved by column position and reset to 0, so rows added later are numbered
    // from 1 again.
    column->SetHighestAutoInc(0);
  }
  // The old arena went into `taken`, so a new one is made with the current row size.
  arena_ = RowArena();
  arena_.Reset(rowSize_);
  rows_.clear();
  ids_.Clear();
  lastId_ = 0;
  return taken;
}

void TMemFields::PutRows(MemRows rows) {
  arena_ = std::move(rows.arena);
  rows_ = std::move(rows.images);
  ids_.Assign(std::move(rows.ids));
  lastId_ = rows.lastId;
  blobs_ = std::move(rows.blobs);
  // Restores only as many highest values as both sides have; for a store with the same columns,
  // that is every column.
  const std::size_t n = std::min(columns_.size(), rows.highestAutoInc.size());
  for (std::size_t i = 0; i < n; ++i) columns_[i]->SetHighestAutoInc(rows.highestAutoInc[i]);
}

}  // namespace vz
