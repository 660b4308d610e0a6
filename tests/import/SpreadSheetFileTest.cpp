/*
 * Tests the TSpreadSheetFile base through FakeReader, which makes the protected DeliverCell and
 * ReportProgress public so a test can push cells and progress as a format reader would. The tests
 * check the name checks of LoadFromFile, the default event handlers that fill the Sheets() model,
 * user handlers that replace them, what PrepareLoad resets, and the order in which progress is
 * reported. A test calls PrepareLoad before it delivers cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/SpreadSheetFile.h"

namespace vz {
namespace {

// A reader whose "source" is a list of cells given by the test.
class FakeReader : public TSpreadSheetFile {
 public:
  using TSpreadSheetFile::DeliverCell;
  using TSpreadSheetFile::ReportProgress;
};

// Empty or all-blank names are "not defined", while a missing path or a folder is "not exists".
// GetSheet(0) first creates one sheet, so the checks after the throw can show that the model and
// FileName are left as they were.
TEST(SpreadSheetFileTest, LoadFromFileChecksTheName) {
  const struct {
    std::string name;
    const char* message;
  } kCases[] = {
      {"", "File is not defined."},
      {"  \t\r\n ", "File is not defined."},
      {"/nonexistent/folder/book.xls", "File is not exists."},
      {"/tmp", "File is not exists."},
  };
  for (const auto& c : kCases) {
    FakeReader reader;
    reader.Sheets().GetSheet(0);
    try {
      reader.LoadFromFile(c.name);
      ADD_FAILURE() << c.name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(reader.Sheets().Count(), 1);  // the model is untouched
    EXPECT_EQ(reader.FileName(), "");
  }
}

TEST(SpreadSheetFileTest, DefaultHandlersFillTheModel) {
  FakeReader reader;
  reader.PrepareLoad();
  bool skip = false;
  reader.OnSheet(reader, u"Clienti", 0, skip);
  reader.OnSheet(reader, u"Uffici", 1, skip);
  // DeliverCell takes the sheet, row, column and cell: here sheet 1, row 2, column 1, number 4.5
  // with format 7.
  reader.DeliverCell(1, 2, 1, TImpCell::Number(4.5, 7, taRightJustify));
  reader.OnCellValue(reader, 1, 0, 0, 3, Variant(u"head"), taCenter);
  reader.OnColumnWidth(reader, 1, 3, 2300);
  reader.OnDimensions(reader, 1, 0, 120, 0, 7);

  ASSERT_EQ(reader.Sheets().Count(), 2);
  EXPECT_EQ(reader.Sheets().Items(0).Name(), u"Clienti");
  const TSpreadSheet& sheet = reader.Sheets().Items(1);
  EXPECT_EQ(sheet.Name(), u"Uffici");
  EXPECT_EQ(sheet.Cells().GetCellValue(2, 1).ToDouble(), 4.5);
  EXPECT_EQ(sheet.Cells().Cell(2, 1)->FormatIndex(), 7);
  EXPECT_EQ(sheet.Cells().GetCellValue(0, 0).ToUnicode(), u"head");
  // A width given for column 3 pads the list with zeros for columns 0 to 2.
  EXPECT_EQ(sheet.ColumnWidths(), (std::vector<int>{0, 0, 0, 2300}));
  EXPECT_EQ(sheet.Cells().DimLastRow, 120);
  // Dimensions say the last row is 120, but with AutoExtent the stored cells reach only row 2,
  // which gives three rows.
  EXPECT_EQ(sheet.Cells().RowCount, 3);  // AutoExtent: the stored cells decide
  Variant value;
  reader.OnGetCellValue(reader, 1, 2, 1, value);
  EXPECT_EQ(value.ToDouble(), 4.5);
}

TEST(SpreadSheetFileTest, DimensionsDecideTheExtentWithoutAutoExtent) {
  FakeReader reader;
  reader.PrepareLoad();
  TSpreadSheetCells& cells = reader.Sheets().GetSheet(0).Cells();
  cells.AutoExtent = false;
  // With AutoExtent off, a cell at row 200, column 20 does not widen the extent; the dimensions
  // alone set 120 rows and 7 columns.
  reader.DeliverCell(0, 200, 20, TImpCell::Number(1, 0, taLeftJustify));
  reader.OnDimensions(reader, 0, 0, 120, 0, 7);
  EXPECT_EQ(cells.RowCount, 120);
  EXPECT_EQ(cells.ColCount, 7);
}

TEST(SpreadSheetFileTest, UserHandlersStayAndReceiveVariants) {
  FakeReader reader;
  std::vector<std::string> seen;
  reader.OnCellValue = [&](TCustomSpreadSheetFile&, int sheet, int row, int column, int format,
                           const Variant& value, TAlignment) {
    seen.push_back(std::to_string(sheet) + ":" + std::to_string(row) + ":" +
                   std::to_string(column) + ":" + std::to_string(format) + ":" +
                   (value.IsNull() ? "null" : value.ToAnsi()));
  };
  reader.PrepareLoad();
  // A user handler set before PrepareLoad is still in place after two calls, so the default
  // handler never runs and no sheet is created.
  reader.PrepareLoad();
  reader.DeliverCell(0, 1, 2, TImpCell::Text(CellText::FromAnsi("x"), 4, taLeftJustify));
  // A blank cell arrives as a null Variant with format 0.
  reader.DeliverCell(0, 1, 3, TImpCell());  // a blank cell
  EXPECT_EQ(seen, (std::vector<std::string>{"0:1:2:4:x", "0:1:3:0:null"}));
  EXPECT_EQ(reader.Sheets().Count(), 0);
}

TEST(SpreadSheetFileTest, PrepareLoadClearsTheSheetsAndRowWalkState) {
  FakeReader reader;
  reader.PrepareLoad();
  // Delivering to sheet 2 creates sheets 0, 1 and 2, which makes three.
  reader.DeliverCell(2, 0, 0, TImpCell::Number(1, 0, taLeftJustify));
  EXPECT_EQ(reader.Sheets().Count(), 3);
  reader.PrepareLoad();
  EXPECT_EQ(reader.Sheets().Count(), 0);
  // After PrepareLoad and after RewindRows no row has been read, which is shown as -1; ReadRow(4)
  // moves the current row to 4.
  EXPECT_EQ(reader.CurrentRow(), -1);
  reader.ReadRow(4);
  EXPECT_EQ(reader.CurrentRow(), 4);
  reader.RewindRows();
  EXPECT_EQ(reader.CurrentRow(), -1);
}

TEST(SpreadSheetFileTest, ProgressGoesToTheCallbackFirst) {
  FakeReader reader;
  std::vector<std::string> calls;
  reader.ProgressProc = [&](std::int64_t position, std::int64_t total) {
    calls.push_back("proc " + std::to_string(position) + "/" + std::to_string(total));
  };
  reader.OnLoadProgress = [&](TCustomSpreadSheetFile&, std::int64_t position, std::int64_t total) {
    calls.push_back("event " + std::to_string(position) + "/" + std::to_string(total));
  };
  // ProgressProc is called before OnLoadProgress, and both get the same position and total.
  reader.ReportProgress(5, 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"proc 5/10", "event 5/10"}));
}

}  // namespace
}  // namespace vz
