#pragma once
// The Excel workbook reader: BIFF2 to BIFF8 workbooks, as a plain record stream or as the
// "Workbook"/"Book" stream of an OLE2 compound file, read in one pass into the cell model.
#include <cstdint>
#include <string>
#include <vector>

#include "import/ExtentStream.h"
#include "import/ImpCells.h"
#include "import/ImpSum.h"
#include "import/SpreadSheetFile.h"

namespace vz {

struct XlsInterpreter;

enum TExcelVersion : std::uint8_t {
  evUnknown,
  evExcel2,
  evExcel3,
  evExcel4,
  evExcel5,
  evExcel7,
  evExcel8,
  evExcel9
};

// A cell format (XF record): its number format (-1 when the record gives none) and font.
struct TXLSFormat {
  int NumberFormat = -1;
  int Font = 0;
};

class TMSExcel : public TSpreadSheetFile {
 public:
  explicit TMSExcel(TComponent* owner = nullptr);
  ~TMSExcel() override;

  const TImpSummaryInformation& SummaryInformation() const { return summary_; }
  void SetSummaryInformation(const TImpSummaryInformation& value) { summary_.Assign(value); }
  // The format version found; evUnknown until a load decides it.
  TExcelVersion Version() const { return version_; }
  // The sheet cells are delivered to: -1 after PrepareLoad, raised at each worksheet of a
  // compound file (a plain stream keeps -1, which stores into sheet 0).
  int SheetIndex() const { return sheetIndex_; }

  // Also empties the summary, the format lists, the shared strings and the sheet list, and
  // enters the built-in number formats.
  void PrepareLoad() override;
  // Checks and prepares as the base does, then reads the file: a compound file (by its
  // signature) through its "Workbook" or "Book" stream, anything else as a plain record stream.
  // Raises Exception "File is not valid Excel Workbook" for a compound file without either
  // stream, "File is not a Excel file" for a plain stream that does not begin with a BOF record,
  // "Could not read the password protected file" for an encrypted workbook, EFOpenError when
  // the file cannot be opened and EReadError for damaged structures. Cells read before a
  // failure stay in the model.
  void LoadFromFile(const std::string& fileName) override;
  // As LoadFromFile, for the bytes of `stream` from its position to its end.
  void LoadFromStream(TStream& stream) override;

  // True when the workbook counts its dates from 1 January 1904 (DATEMODE).
  bool Uses1904Dates() const { return date1904_; }

 private:
  friend struct XlsInterpreter;
  struct SheetEntry {
    std::u16string name;
    std::uint32_t offset = 0;
  };

  void ReadSource(const ByteSource& source);
  void ReadCompound(const ByteSource& source);
  void ReadWorkbookStream(ExtentStream& stream);
  void ReadPlainStream(ExtentStream& stream);
  // Reads the next record's header (false at the end of the stream) and, unless it is SST or
  // longer than `limit`, its body into the record buffer.
  bool ReadRecord(ExtentStream& stream, std::size_t limit, bool* skipped);
  // Interprets the record in the buffer, offering a failure to OnErrorProcess; true when the
  // record is one the reader handles.
  bool Interpret(ExtentStream& stream);
  // Starts a worksheet met at `bofOffset`; false when reading should end.
  bool BeginSheet(ExtentStream& stream, std::uint64_t bofOffset);
  std::size_t RecordLimit() const;
  bool IsBiff8() const { return version_ == evExcel8 || version_ == evExcel9; }

  TImpSummaryInformation summary_;
  TExcelVersion version_ = evUnknown;
  int sheetIndex_ = -1;
  TBIFFRecordHeader header_;
  std::vector<std::uint8_t> buffer_;
  std::vector<SheetEntry> sheetList_;
  bool dimensionsSeen_ = false;
  int declaredRows_ = 0;
  int declaredColumns_ = 0;
  int highestRow_ = -1;
  int highestColumn_ = -1;
  std::vector<std::u16string> numberFormats_;
  std::vector<TXLSFormat> cellFormats_;
  std::vector<std::int8_t> dateFormatCache_;  // per cell format: -1 unknown, 0 no, 1 date
  std::vector<CellText> sharedStrings_;
  bool date1904_ = false;
  int codePage_ = 1252;
};

}  // namespace vz
