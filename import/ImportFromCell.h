#pragma once
// TImportFromCell: the import component over a reader that loads a whole source into sheets of
// rows and cells (Excel workbooks, dBase tables). It owns the reader for the length of a run,
// walks the rows RowFirst..RowLast of one sheet, answers column references with the cells of
// the current row and, for a run without mapping lines, builds columns and lines from a header
// row. Subclasses choose the reader (CreateReader).
#include <memory>
#include <string>

#include "import/ImportBaseComponent.h"
#include "import/SpreadSheetFile.h"

namespace vz {

class TImportFromCell : public TImportBaseComponent {
 public:
  explicit TImportFromCell(TComponent* owner = nullptr);
  ~TImportFromCell() override;

  // 0-based sheet to import; a negative index reads sheet 0.
  int SheetIndex() const { return sheetIndex_; }
  void SetSheetIndex(int value) { sheetIndex_ = value; }
  // The reader's message when the last run could not load its source; empty otherwise.
  const std::string& LoadError() const { return loadError_; }

 protected:
  // Creates the reader (a reader left from an earlier run is reused) and loads SourceStream or
  // SourceFileName. A failed load drops the reader and keeps its message: the run then fails
  // before the target changes.
  void PrepareImport() override;
  void FinishImport() override;
  bool LoadRecord() override;
  void FirstRow() override;
  void NextRow() override { ++position_; }
  // Stops at RowLast, at the sheet's RowCount and at the rows the reader stored.
  bool HasRow() override;
  int GetRowCount() override;
  // Column letters of the current row. One to three letters naming a column of the format's
  // 256 columns always name a column (a missing cell gives Null); any other reference that
  // names no column of the sheet answers its own text.
  Variant GetColumnValue(const std::string& reference) override;
  std::string CheckProperties() const override;
  // One text column per sheet column, named by the header row (RowFieldNames) or, without
  // one, by its letters.
  void BuildColumns() override;
  // name=letters per column: by position, or with a header row of 2 or below it the first
  // column whose header equals the name (case ignored).
  void AutoMapColumns() override;
  bool IsSourceReadable() const override { return reader_ != nullptr; }

  virtual std::unique_ptr<TSpreadSheetFile> CreateReader() { return nullptr; }

  // The reader of the run; none outside a run or after a failed load.
  TSpreadSheetFile* Reader() const { return reader_.get(); }
  TSpreadSheet& Sheet() { return reader_->Sheets().GetSheet(sheetIndex_); }
  // The sheet row being imported; none before the first row or without a reader.
  const TSpreadSheetRow* CurrentRow() const { return row_; }

 private:
  std::string HeaderText(int column);

  std::unique_ptr<TSpreadSheetFile> reader_;
  int sheetIndex_ = 0;
  int position_ = 0;
  const TSpreadSheetRow* row_ = nullptr;
  std::string loadError_;
};

}  // namespace vz
