/*
 * Orders stored rows by one column: by value (nulls first, descending flipping only comparisons
 * between two values), then by ascending record id when there is one, then by row id. SortedRows
 * uses Compare for non-text columns; for texts it collates each value once and sorts entries
 * holding the keys and tie values.
 */
#include "memdata/RowOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

#include "memdata/MemFields.h"
#include "rtl/CollationKey.h"
#include "rtl/Text.h"

namespace vz {

RowOrder::RowOrder(const TMemFields& store, const TMemField& column, const TMemField* recId,
                   TSortOptions options)
    : store_(store),
      column_(column),
      recId_(recId),
      descending_(options.Contains(soDesc)),
      caseInsensitive_(options.Contains(soCaseInsensitive)) {}

ValueArea RowOrder::Cell(std::size_t row) const {
  return ValueArea{column_.ValueAt(row), column_.DataSize()};
}

int RowOrder::CompareWithKey(std::size_t row, ValueArea key) const {
  const ValueArea cell = Cell(row);
  // The cell is the left operand, so a positive result means the row sorts after the key.
  const int d = CompareValues(cell, key, -1, caseInsensitive_, column_.DataType());
  // Nulls come first whatever the direction.
  return descending_ && cell.data && key.data ? -d : d;
}

int RowOrder::CompareValuesOf(std::size_t a, std::size_t b) const {
  // Row b's cell serves as the key, so the direction and null rules are the same.
  return CompareWithKey(a, Cell(b));
}

int RowOrder::CompareTies(std::size_t a, std::size_t b) const {
  if (recId_) {
    // A row without a record id value counts as 0.
    const std::int32_t x = recId_->AutoIncValue(store_.Row(a)).value_or(0);
    const std::int32_t y = recId_->AutoIncValue(store_.Row(b)).value_or(0);
    if (x != y) return x < y ? -1 : 1;
  }
  const RowId x = store_.RowIdAt(a);
  const RowId y = store_.RowIdAt(b);
  return (x > y) - (x < y);
}

int RowOrder::Compare(std::size_t a, std::size_t b) const {
  const int d = CompareValuesOf(a, b);
  return d != 0 ? d : CompareTies(a, b);
}

std::vector<std::size_t> RowOrder::SortedRows() const {
  std::vector<std::size_t> rows(store_.RowCount());
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  const TFieldType type = column_.DataType();
  // Types without a character size sort by Compare directly.
  if (CharSize(type) == 0) {
    std::sort(rows.begin(), rows.end(),
              [this](std::size_t a, std::size_t b) { return Compare(a, b) < 0; });
    return rows;
  }
  // Collating costs far more than comparing bytes: each text is collated once, into its key,
  // and the sort compares keys, kept together with the ties' values for a cache-friendly sort.
  struct Entry {
    std::size_t offset;
    std::size_t length;
    std::int32_t recId;
    RowId id;
    std::size_t row;
    bool null;
  };
  std::string keys;
  std::vector<Entry> entries(rows.size());
  std::u16string text;
  for (std::size_t row : rows) {
    // Indexing by row works because rows still holds 0 .. n-1 here.
    Entry& e = entries[row];
    e.row = row;
    e.id = store_.RowIdAt(row);
    e.recId = recId_ ? recId_->AutoIncValue(store_.Row(row)).value_or(0) : 0;
    const ValueArea cell = Cell(row);
    e.null = cell.data == nullptr;
    e.offset = keys.size();
    e.length = 0;
    // A null keeps an empty key at the current end of keys.
    if (e.null) continue;
    const std::size_t n = TextLength(cell.data, cell.size / CharSize(type), type);
    text.resize(n);
    if (type == ftWideString) {
      if (n > 0) std::memcpy(text.data(), cell.data, 2 * n);
    } else {
      // 8-bit text is widened first, so both text types collate the same way.
      text = AnsiToWide(std::string_view(reinterpret_cast<const char*>(cell.data), n));
    }
    // All keys share one string; each entry records its key's offset and length.
    e.length = AppendCollationKey(text, caseInsensitive_, keys);
  }
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.null != b.null) return a.null;
    if (!a.null) {
      const int d = std::string_view(keys)
                        .substr(a.offset, a.length)
                        .compare(std::string_view(keys).substr(b.offset, b.length));
      // Only the key order flips for descending; the ties below stay ascending.
      if (d != 0) return descending_ ? d > 0 : d < 0;
    }
    if (a.recId != b.recId) return a.recId < b.recId;
    return a.id < b.id;
  });
  for (std::size_t i = 0; i < entries.size(); ++i) rows[i] = entries[i].row;
  return rows;
}

}  // namespace vz
