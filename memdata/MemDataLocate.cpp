// Key search: Locate, Lookup and FindRecNoByValue over the visible rows.
#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "db/Field.h"
#include "memdata/MemData.h"
#include "memdata/MemValues.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

// One key field of a search with its key converted to the field's native form.
struct KeyColumn {
  const TMemField* column;
  SearchKey key;
};

ValueArea CellAt(const TMemField& column, std::size_t row) {
  return ValueArea{column.ValueAt(row), column.DataSize()};
}

bool Matches(const KeyColumn& k, std::size_t row, TLocateOptions options) {
  const ValueArea cell = CellAt(*k.column, row);
  if (k.key.IsNull()) return cell.data == nullptr;
  const TFieldType type = k.column->DataType();
  if (CharSize(type) > 0 && !options.Empty()) {
    return PartialCompare(k.key.Area(), cell, type, options) == 0;
  }
  return CompareValues(k.key.Area(), cell, -1, options.Contains(loCaseInsensitive), type) == 0;
}

// The smallest stored row that `matches` among the rows of a sorted list (rowAt(i) for
// i < count, in `order`), found by halving: the rows whose value equals `key` stand together in
// the list and every match is one of them. -1 when none. The smallest row is what a scan in row
// order finds first.
template <typename RowAt, typename Match>
std::ptrdiff_t FindSorted(const RowOrder& order, ValueArea key, std::size_t count,
                          const RowAt& rowAt, const Match& matches) {
  std::size_t low = 0;
  std::size_t high = count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (order.CompareWithKey(rowAt(middle), key) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  std::ptrdiff_t found = -1;
  for (std::size_t i = low; i < count && order.CompareWithKey(rowAt(i), key) == 0; ++i) {
    const std::size_t row = rowAt(i);
    if ((found < 0 || row < static_cast<std::size_t>(found)) && matches(row)) {
      found = static_cast<std::ptrdiff_t>(row);
    }
  }
  return found;
}

// The names of a result-field text split at every ';', without trimming.
std::vector<std::string> SplitAtSemicolons(const std::string& names) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = names.find(';', start)) != std::string::npos; start = end + 1) {
    result.push_back(names.substr(start, end - start));
  }
  result.push_back(names.substr(start));
  return result;
}

}  // namespace

std::ptrdiff_t TCustomMemData::LocateRow(const std::string& keyFields, const Variant& keyValues,
                                         TLocateOptions options) {
  CheckBrowseMode();
  CursorPosChanged();
  UpdateCursorPos();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  if (fields.empty()) throw EMemDataError(FormatMessage("Field '%s' not found", {keyFields}));
  std::vector<const TMemField*> columns;
  for (const TField* field : fields) {
    const TMemField* column = store_.ColumnOf(field);
    if (!column || !IsSearchableType(column->DataType())) {
      DatabaseError(FormatMessage("Field '%s' is of an unsupported type", {field->FieldName()}));
    }
    columns.push_back(column);
  }
  if (GetRecordCount() == 0 || (fields.size() > 1 && !keyValues.IsArray())) return -1;
  if (keyValues.IsArray() &&
      keyValues.ArrayHigh() - keyValues.ArrayLow() + 1 < static_cast<int>(fields.size())) {
    DatabaseError("Fewer key values than key fields");
  }
  std::vector<KeyColumn> keys;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Variant& value =
        keyValues.IsArray() ? keyValues.At(keyValues.ArrayLow() + static_cast<int>(i)) : keyValues;
    keys.push_back(KeyColumn{columns[i], SearchKey(value, columns[i]->DataType())});
  }
  auto matchesAll = [&](std::size_t row) {
    for (const KeyColumn& k : keys) {
      if (!Matches(k, row, options)) return false;
    }
    return true;
  };
  // Halving finds exact keys only: the starts of texts are not ordered as the texts are.
  if (keys.size() == 1 && !filter_.InForce() && !options.Contains(loPartialKey)) {
    const bool caseInsensitive = options.Contains(loCaseInsensitive);
    const ValueArea key = keys[0].key.Area();
    if (keys[0].column == sortColumn_ &&
        caseInsensitive == sortOptions_.Contains(soCaseInsensitive)) {
      return FindSorted(
          SortOrder(), key, RowCount(), [](std::size_t i) { return i; }, matchesAll);
    }
    if (TMemIndex* index = indexes_.IndexOn(fields[0], caseInsensitive)) {
      if (const std::optional<RowOrder> order = IndexOrder(*index)) {
        const std::vector<std::size_t>& view = index->View(*order);
        return FindSorted(
            *order, key, view.size(), [&](std::size_t i) { return view[i]; }, matchesAll);
      }
    }
  }
  const auto count = static_cast<std::size_t>(GetRecordCount());
  for (std::size_t position = 0; position < count; ++position) {
    if (matchesAll(VisibleRow(position))) return static_cast<std::ptrdiff_t>(position);
  }
  return -1;
}

bool TCustomMemData::Locate(const std::string& keyFields, const Variant& keyValues,
                            TLocateOptions options) {
  const std::ptrdiff_t position = LocateRow(keyFields, keyValues, options);
  if (position < 0) return false;
  if (position + 1 == RecNo()) {
    Resync({});
  } else {
    SetRecNo(static_cast<int>(position + 1));
  }
  return true;
}

Variant TCustomMemData::Lookup(const std::string& keyFields, const Variant& keyValues,
                               const std::string& resultFields) {
  const std::ptrdiff_t position = LocateRow(keyFields, keyValues, {});
  if (position < 0) return Variant::Null();
  const std::size_t row = VisibleRow(static_cast<std::size_t>(position));
  auto valueOf = [&](const std::string& name) {
    const TField* field = FindField(name);
    if (!field) return Variant::Null();
    // Blob fields have no cell: their values are kept per row, apart from the row image.
    if (field->IsBlob()) return Variant::FromAnsi(std::string(RowBlob(row, field)));
    const TMemField* column = store_.ColumnOf(field);
    return column ? ValueToVariant(CellAt(*column, row), column->DataType()) : Variant::Null();
  };
  if (resultFields.find(';') == std::string::npos) return valueOf(resultFields);
  std::vector<Variant> values;
  for (const std::string& name : SplitAtSemicolons(resultFields)) values.push_back(valueOf(name));
  return Variant::ArrayOf(std::move(values));
}

int TCustomMemData::FindRecNoByValue(const Variant& value, const std::string& fieldNames) {
  const std::ptrdiff_t position = LocateRow(fieldNames, value, {});
  return position < 0 ? -1 : static_cast<int>(position + 1);
}

}  // namespace vz
