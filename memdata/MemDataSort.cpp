// Sorting: the sort field and options, the sort of all rows, and keeping a posted row in place.
#include "db/DataSetGuards.h"
#include "db/Field.h"
#include "memdata/MemData.h"

namespace vz {

void TCustomMemData::SetSortedField(const std::string& name) {
  if (name == sortedField_) {
    ResolveSortField();
    return;
  }
  if (Active()) CheckBrowseMode();
  sortedField_ = name;
  SortRows();
}

void TCustomMemData::SetSortOptions(TSortOptions options) {
  if (options == sortOptions_) return;
  if (Active()) CheckBrowseMode();
  sortOptions_ = options;
  SortRows();
}

void TCustomMemData::ResolveSortField() {
  sortColumn_ = nullptr;
  if (!open_ || sortedField_.empty()) return;
  const TField* field = FindField(sortedField_);
  sortColumn_ = field ? store_.ColumnOf(field) : nullptr;
}

RowOrder TCustomMemData::SortOrder() const {
  const TMemField* recId = recIdField_ ? store_.ColumnOf(recIdField_) : nullptr;
  return RowOrder(store_, *sortColumn_, recId, sortOptions_);
}

void TCustomMemData::SortRows() {
  ResolveSortField();
  // At open there are no rows yet; a load sorts once its rows are in.
  if (loading_ || !sortColumn_ || !Active()) return;
  CheckBrowseMode();
  ControlsDisabler controls(*this);
  const std::vector<std::size_t> order = SortOrder().SortedRows();
  store_.Reorder(order);
  // The filter list and the indexes name rows by place. A row's verdict does not depend on
  // where it stands, so the list follows its rows without asking the handler again.
  if (filter_.InForce()) filter_.Reorder(order);
  indexes_.MarkAllDirty();
  First();
}

bool TCustomMemData::RepositionRow() {
  const std::size_t count = RowCount();
  if (loading_ || !sortColumn_ || count < 2 || currentRow_ < 0) return false;
  const auto current = static_cast<std::size_t>(currentRow_);
  const RowOrder order = SortOrder();
  // The other rows are in order: halving over them finds how many come before this one.
  std::size_t low = 0;
  std::size_t high = count - 1;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t row = middle < current ? middle : middle + 1;
    if (order.Compare(row, current) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == current) return false;
  store_.MoveRow(current, low);
  if (filter_.InForce()) {
    const std::optional<std::size_t> place = filter_.MoveRow(current, low);
    if (place) filter_.SetPosition(static_cast<std::ptrdiff_t>(*place));
  }
  currentRow_ = static_cast<std::ptrdiff_t>(low);
  return true;
}

std::optional<RowOrder> TCustomMemData::IndexOrder(const TMemIndex& index) const {
  const TMemField* column = index.Field() ? store_.ColumnOf(index.Field()) : nullptr;
  if (!column) return std::nullopt;
  const TMemField* recId = recIdField_ ? store_.ColumnOf(recIdField_) : nullptr;
  return RowOrder(store_, *column, recId, index.SortOptions());
}

}  // namespace vz
