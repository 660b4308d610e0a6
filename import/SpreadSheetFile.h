#pragma once
// Base of the import readers (Excel workbook, dBase table). A reader parses a whole source
// into its sheets of the cell model; every cell it finds goes through OnCellValue, whose
// default handler (installed by PrepareLoad when none is set) stores it in the model.
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>

#include "import/ImpCells.h"
#include "rtl/Component.h"
#include "rtl/Exception.h"
#include "rtl/Variant.h"

namespace vz {

class TStream;
class TCustomSpreadSheetFile;

// The header of a raw source record (Excel: the BIFF record code and body length).
struct TBIFFRecordHeader {
  std::uint16_t Code = 0;
  std::uint16_t Length = 0;
};

// How a source names its columns: by letters (spreadsheets) or by field names (dBase).
enum TImpColumnNameKind : std::uint8_t { nkAlphabet, nkFieldName };

using TOnColumnWidth =
    std::function<void(TCustomSpreadSheetFile& sender, int sheetIndex, int columnNo, int width)>;
using TOnRowHeight =
    std::function<void(TCustomSpreadSheetFile& sender, int sheetIndex, int rowNo, int height)>;
using TOnDimensions =
    std::function<void(TCustomSpreadSheetFile& sender, int sheetIndex, int firstRow, int lastRow,
                       int firstColumn, int lastColumn)>;
using TOnCellValue =
    std::function<void(TCustomSpreadSheetFile& sender, int sheetIndex, int row, int column,
                       int formatIndex, const Variant& value, TAlignment alignment)>;
using TOnGetCellValue = std::function<void(TCustomSpreadSheetFile& sender, int sheetIndex, int row,
                                           int column, Variant& value)>;
using TOnSheet = std::function<void(TCustomSpreadSheetFile& sender, const std::u16string& caption,
                                    int index, bool& skip)>;
using TOnRecord =
    std::function<void(TCustomSpreadSheetFile& sender, const TBIFFRecordHeader& header,
                       std::span<const std::uint8_t> data)>;
// `abort` is true on entry; a handler that clears it lets loading go on past the record.
using TErrorParseRecord =
    std::function<void(TCustomSpreadSheetFile& sender, const Exception& error, bool& abort)>;
using TOnLoadProgress = std::function<void(TCustomSpreadSheetFile& sender, std::int64_t position,
                                           std::int64_t totalSize)>;

// The stored properties and events every reader shares.
class TCustomSpreadSheetFile : public TComponent {
 public:
  explicit TCustomSpreadSheetFile(TComponent* owner = nullptr) : TComponent(owner) {}

  // The file being read (UTF-8 path), as given to LoadFromFile.
  const std::string& FileName() const { return fileName_; }
  // When true, readers also report blank cells, with a Null value.
  bool LoadNULLs() const { return loadNulls_; }
  void SetLoadNULLs(bool value) { loadNulls_ = value; }
  // When true a reader would fill rows only when asked through ReadRow; no reader sets it.
  bool RowsOnDemand() const { return rowsOnDemand_; }
  void SetRowsOnDemand(bool value) { rowsOnDemand_ = value; }

  TOnColumnWidth OnColumnWidth;
  TOnRowHeight OnRowHeight;
  TOnDimensions OnDimensions;
  TOnCellValue OnCellValue;
  TOnGetCellValue OnGetCellValue;
  TOnSheet OnSheet;
  TOnRecord OnRecord;
  TErrorParseRecord OnErrorProcess;

 protected:
  std::string fileName_;

 private:
  bool loadNulls_ = false;
  bool rowsOnDemand_ = false;
};

// A reader that owns its sheets and fills them through the default event handlers.
class TSpreadSheetFile : public TCustomSpreadSheetFile {
 public:
  using TCustomSpreadSheetFile::TCustomSpreadSheetFile;

  TSpreadSheets& Sheets() { return sheets_; }
  const TSpreadSheets& Sheets() const { return sheets_; }
  TImpColumnNameKind NameKind() const { return nameKind_; }
  void SetNameKind(TImpColumnNameKind kind) { nameKind_ = kind; }
  // The row last asked for through ReadRow; -1 after RewindRows.
  int CurrentRow() const { return currentRow_; }

  TOnLoadProgress OnLoadProgress;
  // Called before OnLoadProgress when set.
  std::function<void(std::int64_t position, std::int64_t totalSize)> ProgressProc;

  // Clears the sheets and installs the default handler of each of OnDimensions, OnCellValue,
  // OnGetCellValue, OnSheet and OnColumnWidth that has none; installed handlers stay.
  virtual void PrepareLoad();
  // Checks the name and prepares: raises Exception "File is not defined." for a name that is
  // empty once blanks and control characters are trimmed, "File is not exists." when no file
  // has that name (neither changes the model); otherwise sets FileName and calls PrepareLoad.
  // Descendants call this first and then read the file.
  virtual void LoadFromFile(const std::string& fileName);
  // Calls PrepareLoad; descendants then read `stream`.
  virtual void LoadFromStream(TStream& stream);
  virtual void RewindRows() { currentRow_ = -1; }
  virtual void FinishRows() {}
  virtual void ReadRow(int row) { currentRow_ = row; }

 protected:
  // Calls ProgressProc when set, then OnLoadProgress when assigned. Inline, as a reader reports
  // at every record and mostly nobody listens.
  void ReportProgress(std::int64_t position, std::int64_t totalSize) {
    if (ProgressProc || OnLoadProgress) NotifyProgress(position, totalSize);
  }
  // Delivers one cell read from the source: stored straight into the model while OnCellValue
  // is the default handler, otherwise handed to OnCellValue as a variant. A cell without a
  // value stands for a blank cell and is reported as Null.
  void DeliverCell(int sheetIndex, int row, int column, TImpCell&& cell);

 private:
  void NotifyProgress(std::int64_t position, std::int64_t totalSize);

  TSpreadSheets sheets_;
  TImpColumnNameKind nameKind_ = nkAlphabet;
  int currentRow_ = -1;
};

}  // namespace vz
