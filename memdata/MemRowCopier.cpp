/*
 * Checks each target and source pair once when a batch starts, writes rows straight into the
 * dataset's row store, and leaves the filter, sort, indexes and cursor to Finish. All columns
 * share one value buffer sized for the largest value, and the destructor runs Finish when rows
 * were appended without it.
 */
#include "memdata/MemRowCopier.h"

#include <algorithm>

#include "db/DatabaseError.h"
#include "db/Field.h"
#include "memdata/MemData.h"

namespace vz {

namespace {

// Auto-increment and integer values share their native form.
TFieldType NativeType(TFieldType type) {
  return type == ftAutoInc ? ftInteger : type;
}

}  // namespace

MemRowCopier::MemRowCopier(TCustomMemData& dataSet, std::vector<FieldPair> pairs)
    : dataSet_(dataSet) {
  dataSet_.CheckActive();
  dataSet_.CheckBrowseMode();
  dataSet_.CheckCanModify();
  // Starts at 1, so the buffer is never empty, even with no pairs.
  std::size_t valueSize = 1;
  for (const FieldPair& pair : pairs) {
    const TMemField* column =
        pair.target->DataSet() == &dataSet_ ? dataSet_.store_.ColumnOf(pair.target) : nullptr;
    if (!column || pair.target->FieldKind() != fkData) {
      dataSet_.DatabaseError("Field '" + pair.target->FieldName() + "' not found");
    }
    if (NativeType(pair.target->DataType()) != NativeType(pair.source->DataType())) {
      dataSet_.DatabaseError(
          FormatMessage("Type mismatch for field '%s', expecting: %s actual: %s",
                        {pair.target->DisplayName(), FieldTypeName(pair.target->DataType()),
                         FieldTypeName(pair.source->DataType())}));
    }
    columns_.push_back({column, pair.source});
    // The source writes its DataSize(), the column reads its own value size.
    valueSize = std::max({valueSize, column->DataSize(),
                          static_cast<std::size_t>(std::max(pair.source->DataSize(), 0))});
  }
  value_.resize(valueSize);
}

MemRowCopier::~MemRowCopier() {
  if (!pending_) return;
  try {
    Finish();
  } catch (...) {
    // A filter handler that raises keeps the list it had; the rows stay stored.
  }
}

void MemRowCopier::AppendRow() {
  dataSet_.store_.AppendWrittenRow(
      [this](std::uint8_t* row) {
        for (const Column& column : columns_) {
          // Wide texts are read into a string; every other type goes into the byte buffer.
          void* value = column.source->DataType() == ftWideString
                            ? static_cast<void*>(&wideValue_)
                            : static_cast<void*>(value_.data());
          // GetData returning false marks a null source, which is written as a null cell.
          column.target->WriteCell(row, column.source->GetData(value) ? value : nullptr);
        }
      },
      false);
  pending_ = true;
}

void MemRowCopier::Finish() {
  // Cleared first, so a throw from the steps below does not make the destructor run them again.
  pending_ = false;
  dataSet_.indexes_.MarkAllDirty();
  dataSet_.RebuildFilterList();
  dataSet_.SortRows();
  dataSet_.First();
}

}  // namespace vz
