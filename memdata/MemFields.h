#pragma once
// TMemFields: the row store of an in-memory dataset. It owns the columns (one per field that is
// not a blob field, in field order), the row images, their ids and blob values, and numbers the
// rows of its auto-increment columns. Columns and rows exist while the dataset is open; fields
// join or leave a dataset only while it is closed, so row images never change layout under rows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "memdata/MemField.h"
#include "memdata/RowBlobs.h"
#include "memdata/RowIdList.h"
#include "rtl/RowArena.h"

namespace vz {

class TComponent;
class TField;

// The rows of a store taken out whole, with everything that numbers them, so that they can be
// put back into a store of the same columns (a failed file load does this).
struct MemRows {
  RowArena arena;
  std::vector<std::uint8_t*> images;
  std::vector<RowId> ids;
  RowId lastId = 0;
  std::vector<std::int32_t> highestAutoInc;  // per column
  RowBlobs blobs;
};

class TMemFields {
 public:
  TMemFields() = default;
  TMemFields(const TMemFields&) = delete;
  TMemFields& operator=(const TMemFields&) = delete;

  // ---- Columns ----
  // Makes, appends and sets up the column of `field`, which must outlive it. Returns it.
  TMemField* AddColumn(TField* field);
  // Removes and frees the column whose field is `component`, if any. The other cells keep
  // their places in the row images.
  void RemoveColumn(const TComponent* component);
  // The column of `field`, or nullptr (constant time).
  TMemField* ColumnOf(const TField* field) const;
  std::size_t ColumnCount() const { return columns_.size(); }
  TMemField* Columns(std::size_t index) const { return columns_[index].get(); }
  const std::vector<TMemField*>& AutoIncColumns() const { return autoIncColumns_; }
  // The dataset's calculated and lookup fields in field order (RecId first), filled at open.
  std::vector<TField*>& CalcFields() { return calcFields_; }
  // Bytes of a row image: the sum over the columns of their data size + 1.
  std::size_t RowSize() const { return rowSize_; }

  // ---- Rows ----
  // Makes the empty row list (at open); RowCount() is 0 until then and after Clear().
  void CreateRows();
  bool HasRowList() const { return hasRows_; }
  std::size_t RowCount() const { return rows_.size(); }
  std::uint8_t* Row(std::size_t index) const { return rows_[index]; }
  RowId RowIdAt(std::size_t index) const { return ids_.At(index); }
  // Row index of the row with `id`, or nothing (constant time on average).
  std::optional<std::size_t> FindRow(RowId id) const { return ids_.Find(id); }
  // The last id given to a row; the next row gets this + 1.
  RowId LastId() const { return lastId_; }
  // Numbers the rows 1 .. RowCount() in row order; their blob values follow them.
  void ResetRowIds();
  // The blob values of the stored rows, by row id.
  RowBlobs& Blobs() { return blobs_; }
  const RowBlobs& Blobs() const { return blobs_; }

  // Copies row `rowIndex` into the first RowSize() bytes of `buffer`.
  void CopyRowToBuffer(std::uint8_t* buffer, std::size_t rowIndex) const;
  // Copies the first RowSize() bytes of `buffer` over row `rowIndex`.
  void CopyBufferToRow(const std::uint8_t* buffer, std::size_t rowIndex);
  // ReadCell/WriteCell of `field`'s column on a record buffer; a field without a column reads
  // as null and is not written.
  bool ReadBufferCell(const std::uint8_t* buffer, void* dest, const TField* field) const;
  void WriteBufferCell(std::uint8_t* buffer, const void* source, const TField* field) const;

  // Stores a copy of the row image in `buffer` as a new row with the next id: at the end
  // (`append`) or before row `position` (0..RowCount()). Every auto-increment column of the
  // new row then follows the auto-increment rule (`keepIncoming` while a load runs).
  // Returns the new row's index.
  std::size_t InsertRow(const std::uint8_t* buffer, std::size_t position, bool append,
                        bool keepIncoming);
  // Appends a row whose cells `write` puts straight into a zero-filled image (no buffer copied),
  // numbered and stored as InsertRow stores a copy. When `write` or the numbering raises, no
  // row is added. Returns the new row's index.
  std::size_t AppendWrittenRow(const std::function<void(std::uint8_t*)>& write, bool keepIncoming);
  // Frees row `rowIndex` and its blob values and forgets its id.
  void DeleteRow(std::size_t rowIndex);
  // Puts the rows (with their ids) in the order `order` gives: the new row i is the old row
  // order[i]. `order` is a permutation of 0 .. RowCount() - 1.
  void Reorder(const std::vector<std::size_t>& order);
  // Moves row `from` to index `to` (both < RowCount()); the rows between shift by one.
  void MoveRow(std::size_t from, std::size_t to);
  // Frees every row and column and empties the lists; the store is as new.
  void Clear();

  // Takes every row out (the store keeps its columns, with an empty row list and its numbering
  // back at the start), and puts such rows back in place of the current ones. PutRows requires
  // a store with the same columns as the one the rows were taken from.
  MemRows TakeRows();
  void PutRows(MemRows rows);

 private:
  friend class TMemField;

  // Puts `image`, a place of the arena, into the rows at `index` with the next id.
  std::size_t AddRowImage(std::uint8_t* image, std::size_t index, bool keepIncoming);

  std::vector<std::unique_ptr<TMemField>> columns_;
  std::unordered_map<const TField*, TMemField*> columnOf_;
  std::vector<TMemField*> autoIncColumns_;
  std::vector<TField*> calcFields_;
  RowArena arena_;
  std::vector<std::uint8_t*> rows_;
  RowIdList ids_;
  RowBlobs blobs_;
  RowId lastId_ = 0;
  std::size_t rowSize_ = 0;
  bool hasRows_ = false;
};

}  // namespace vz
