#include "memdata/RowOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

#include "memdata/MemFields.h"
#include "rtl/CollationKey.h"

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
  const int d = CompareValues(cell, key, -1, caseInsensitive_, column_.DataType());
  // Nulls come first whatever the direction.
  return descending_ && cell.data && key.data ? -d : d;
}

int RowOrder::CompareValuesOf(std::size_t a, std::size_t b) const {
  return CompareWithKey(a, Cell(b));
}

int RowOrder::CompareTies(std::size_t a, std::size_t b) const {
  if (recId_) {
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
  if (CharSize(type) == 0) {
    std::sort(rows.begin(), rows.end(),
              [this](std::size_t a, std::size_t b) { return Compare(a, b) < 0; });
    return rows;
  }
  // Collating costs far more than comparing bytes: each text is collated once, into its key.
  std::vector<std::string> keys(rows.size());
  for (std::size_t row : rows) {
    const ValueArea cell = Cell(row);
    if (!cell.data) continue;
    const std::size_t n = TextLength(cell.data, cell.size / CharSize(type), type);
    if (type == ftWideString) {
      std::u16string text(n, u'\0');
      if (n > 0) std::memcpy(text.data(), cell.data, 2 * n);
      keys[row] = WideCollationKey(text, caseInsensitive_);
    } else {
      keys[row] = AnsiCollationKey(std::string_view(reinterpret_cast<const char*>(cell.data), n),
                                   caseInsensitive_);
    }
  }
  std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    const bool nullA = !column_.HasValueAt(a);
    const bool nullB = !column_.HasValueAt(b);
    if (nullA || nullB) {
      if (nullA != nullB) return nullA;
      return CompareTies(a, b) < 0;
    }
    const int d = keys[a].compare(keys[b]);
    if (d != 0) return descending_ ? d > 0 : d < 0;
    return CompareTies(a, b) < 0;
  });
  return rows;
}

}  // namespace vz
