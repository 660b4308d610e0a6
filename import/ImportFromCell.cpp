/*
 * Reads a sheet-shaped source through a reader the import owns for one run, and walks its rows for
 * the base component. PrepareImport creates and loads the reader; FirstRow, HasRow and NextRow
 * move position_, a 0-based row index, and LoadRecord points row_ at that row before the base
 * reads the mapped values, which GetColumnValue answers from the same row. BuildColumns and
 * AutoMapColumns derive columns and mapping lines from the loaded sheet, and FinishImport drops
 * the reader and the row.
 */
#include "import/ImportFromCell.h"

#include <algorithm>

#include "rtl/Stream.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// The column count of the workbook format: letters naming one of these are always a column.
constexpr int kFormatColumns = 256;
// Reader column widths are divided by this to give a column's Size: 2300 gives 10.
constexpr int kWidthUnit = 230;

}  // namespace

TImportFromCell::TImportFromCell(TComponent* owner) : TImportBaseComponent(owner) {}

TImportFromCell::~TImportFromCell() = default;

void TImportFromCell::PrepareImport() {
  loadError_.clear();
  row_ = nullptr;
  if (!reader_) reader_ = CreateReader();
  if (!reader_) return;
  try {
    // A set stream takes precedence over the file name.
    if (SourceStream() != nullptr)
      reader_->LoadFromStream(*SourceStream());
    else
      reader_->LoadFromFile(SourceFileName());
  } catch (const std::exception& error) {
    loadError_ = error.what();
    // Without a reader IsSourceReadable answers false and FirstRow throws, so no row is written.
    reader_.reset();
  }
}

void TImportFromCell::FinishImport() {
  row_ = nullptr;
  reader_.reset();
}

bool TImportFromCell::LoadRecord() {
  row_ = nullptr;
  if (reader_) {
    const TSpreadSheetCells& cells = Sheet().Cells();
    if (reader_->RowsOnDemand()) reader_->ReadRow(position_);
    row_ = cells.Row(position_);
  }
  return TImportBaseComponent::LoadRecord();
}

void TImportFromCell::FirstRow() {
  if (!reader_) throw Exception("The import source cannot be read.");
  reader_->RewindRows();
  // RowFirst is 1-based: 3 gives position 2, and 0 or less starts at position 0.
  position_ = std::max(RowFirst(), 1) - 1;
}

bool TImportFromCell::HasRow() {
  if (!reader_) return false;
  const TSpreadSheetCells& cells = Sheet().Cells();
  // RowLast is 1-based too: with 10, positions 0 to 9 are read.
  const bool has = position_ < cells.RowCount && position_ < RowLast() && position_ < cells.Count();
  if (!has) reader_->FinishRows();
  return has;
}

int TImportFromCell::GetRowCount() {
  return reader_ ? Sheet().Cells().RowCount : 0;
}

Variant TImportFromCell::GetColumnValue(const std::string& reference) {
  if (!reader_) return Variant::FromAnsi(reference);
  const TSpreadSheetCells& cells = Sheet().Cells();
  int column = -1;
  if (!reference.empty() && reference.size() <= 3)
    column = ColumnIndexFromLetters(reference, kFormatColumns);
  if (column < 0) column = ColumnIndexFromLetters(reference, cells.ColCount);
  if (column < 0) return Variant::FromAnsi(reference);
  return cells.GetCellValue(position_, column);
}

std::string TImportFromCell::CheckProperties() const {
  std::string missing = TImportBaseComponent::CheckProperties();
  // Only the first missing property is named; the file name is asked for even when a stream is
  // set.
  if (missing.empty() && SourceFileName().empty()) missing = "SourceFileName";
  return missing;
}

std::string TImportFromCell::HeaderText(int column) {
  // RowFieldNames is 1-based, hence the -1.
  const TImpCell* cell = Sheet().Cells().Cell(RowFieldNames() - 1, column);
  return cell == nullptr ? std::string() : cell->Value().ToAnsi();
}

void TImportFromCell::BuildColumns() {
  if (!reader_) return;
  TSpreadSheet& sheet = Sheet();
  const std::vector<int>& widths = sheet.ColumnWidths();
  for (int c = 0; c < sheet.Cells().ColCount; ++c) {
    TImpColumn& column = Columns().Add();
    column.DataType = itString;
    if (RowFieldNames() > 0) {
      const TImpCell* cell = sheet.Cells().Cell(RowFieldNames() - 1, c);
      if (cell != nullptr) {
        column.FieldName = cell->Value().ToAnsi();
        column.Alignment = cell->Alignment();
      }
    } else {
      column.FieldName = ColumnLettersFromIndex(c + 1);
    }
    if (static_cast<size_t>(c) < widths.size() && widths[static_cast<size_t>(c)] > 0)
      column.Size = widths[static_cast<size_t>(c)] / kWidthUnit;
  }
}

void TImportFromCell::AutoMapColumns() {
  if (!reader_) return;
  const int colCount = Sheet().Cells().ColCount;
  for (int c = 0; c < Columns().Count(); ++c) {
    const std::string& name = Columns().Items(c).FieldName;
    // Without a header row, or with header row 1, column c maps by position to the letters of c+1.
    if (RowFieldNames() < 2) {
      Mappings().Add(name + "=" + ColumnLettersFromIndex(c + 1));
      continue;
    }
    for (int h = 0; h < colCount; ++h) {
      if (!SameText(HeaderText(h), name)) continue;
      Mappings().Add(name + "=" + ColumnLettersFromIndex(h + 1));
      break;
    }
  }
}

}  // namespace vz
