/*
 * Gives every reader its load preparation: PrepareLoad empties the sheet model and fills each
 * unassigned event with a handler that writes into that model. Both load entries call it before a
 * descendant reads, so cells arriving during the read find a handler. DeliverCell then either
 * stores a cell directly or hands it to the installed event.
 */
#include "import/SpreadSheetFile.h"

#include <algorithm>
#include <filesystem>

namespace vz {

namespace {

// The default handlers are distinct types so DeliverCell can tell the default OnCellValue
// from a handler the user installed.
struct StoreCellValue {
  // The sheets of the reader whose PrepareLoad installed this handler.
  TSpreadSheets* sheets;
  void operator()(TCustomSpreadSheetFile&, int sheetIndex, int row, int column, int formatIndex,
                  const Variant& value, TAlignment alignment) const {
    sheets->GetSheet(sheetIndex).Cells().SetCellValue(row, column, value, alignment, formatIndex);
  }
};

bool IsBlankOrControl(char c) {
  // Bytes up to the space count as blank; bytes above 0x7F are kept.
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Trimmed(const std::string& text) {
  auto first = std::find_if_not(text.begin(), text.end(), IsBlankOrControl);
  auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlankOrControl).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

void TSpreadSheetFile::PrepareLoad() {
  sheets_.Clear();
  TSpreadSheets* sheets = &sheets_;
  if (!OnDimensions) {
    OnDimensions = [sheets](TCustomSpreadSheetFile&, int sheetIndex, int, int lastRow, int,
                            int lastColumn) {
      TSpreadSheetCells& cells = sheets->GetSheet(sheetIndex).Cells();
      cells.DimLastRow = lastRow;
      cells.DimLastColumn = lastColumn;
      // With AutoExtent set the counts are left to the cells; otherwise they take the declared
      // ends, e.g. a lastRow of 120 gives RowCount 120.
      if (!cells.AutoExtent) {
        cells.RowCount = lastRow;
        cells.ColCount = lastColumn;
      }
    };
  }
  if (!OnCellValue) OnCellValue = StoreCellValue{sheets};
  if (!OnGetCellValue) {
    OnGetCellValue = [sheets](TCustomSpreadSheetFile&, int sheetIndex, int row, int column,
                              Variant& value) {
      value = sheets->GetSheet(sheetIndex).Cells().GetCellValue(row, column);
    };
  }
  if (!OnSheet) {
    OnSheet = [sheets](TCustomSpreadSheetFile&, const std::u16string& caption, int, bool&) {
      sheets->GetSheet(sheets->AddSheet()).SetName(caption);
    };
  }
  if (!OnColumnWidth) {
    OnColumnWidth = [sheets](TCustomSpreadSheetFile&, int sheetIndex, int columnNo, int width) {
      // Negative columns are ignored; column 5 grows a two-entry list to six entries, the new ones
      // 0.
      if (columnNo < 0) return;
      std::vector<int>& widths = sheets->GetSheet(sheetIndex).ColumnWidths();
      if (widths.size() <= static_cast<std::size_t>(columnNo))
        widths.resize(static_cast<std::size_t>(columnNo) + 1);
      widths[static_cast<std::size_t>(columnNo)] = width;
    };
  }
}

void TSpreadSheetFile::LoadFromFile(const std::string& fileName) {
  // Trimming serves only the empty test; the untrimmed name is checked and stored.
  const std::string name = Trimmed(fileName);
  if (name.empty()) throw Exception("File is not defined.");
  std::error_code error;
  const std::filesystem::path path(fileName);
  // The error_code forms report a failure as false, so an unreadable path counts as missing.
  if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error)) {
    throw Exception("File is not exists.");
  }
  fileName_ = fileName;
  PrepareLoad();
}

void TSpreadSheetFile::LoadFromStream(TStream&) {
  PrepareLoad();
}

void TSpreadSheetFile::NotifyProgress(std::int64_t position, std::int64_t totalSize) {
  if (ProgressProc) ProgressProc(position, totalSize);
  if (OnLoadProgress) OnLoadProgress(*this, position, totalSize);
}

void TSpreadSheetFile::DeliverCell(int sheetIndex, int row, int column, TImpCell&& cell) {
  // The shortcut keeps the whole cell; blank cells and any user-installed handler go through
  // OnCellValue.
  if (cell.HasValue() && OnCellValue.target<StoreCellValue>() != nullptr) {
    sheets_.GetSheet(sheetIndex).Cells().SetCell(row, column, std::move(cell));
    return;
  }
  if (OnCellValue)
    OnCellValue(*this, sheetIndex, row, column, cell.FormatIndex(), cell.Value(), cell.Alignment());
}

}  // namespace vz
