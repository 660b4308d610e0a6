/*
 * Tests the XLS importer against workbooks that SheetWorkbook builds from lists of cell texts.
 * Mapping lines name sheet columns by quoted letters. RowFirst and RowLast count sheet rows from
 * 1, and SheetIndex chooses the sheet. The tests also cover importing from a stream, automatic
 * mapping through a header row, columns named by letters, sources that cannot be loaded and the
 * default settings. Each case calls ResetTarget before Execute, so Rows() shows only that run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "CompoundWriter.h"
#include "ExcelFixture.h"
#include "FileImportFixture.h"
#include "SheetWorkbook.h"
#include "XlsWriter.h"
#include "import/ImportFromXLS.h"
#include "rtl/Stream.h"

namespace vz {
namespace {

using test::Bytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using test::SheetRecords;
using test::SheetTexts;
using test::SheetWorkbook;

// Row 1 is a header, so the people sit in rows 2 to 5: RowFirst 2 imports all four and RowFirst 5
// imports only Dario.
const SheetTexts kPeople = {
    {"Numero", "Nome"}, {"1", "Anna"}, {"2", "Bruno"}, {"3", "Carla"}, {"4", "Dario"}};

class ImportFromXLSTest : public test::FileImportFixture<TImportFromXLS> {};

// A first row after the last ({4, 3}) or past the sheet ({9}) gives no rows, yet the run still
// counts as executed with no errors.
TEST_F(ImportFromXLSTest, RowRangesPickTheSheetRows) {
  const struct {
    int first, last;
    std::vector<std::string> rows;
  } kCases[] = {
      {2, INT_MAX, {"1|Anna", "2|Bruno", "3|Carla", "4|Dario"}},
      {3, 4, {"2|Bruno", "3|Carla"}},
      {5, INT_MAX, {"4|Dario"}},
      {4, 3, {}},
      {9, INT_MAX, {}},
  };
  UseSource(SheetWorkbook({kPeople}), "people.xls");
  Map({"Numero='A'", "Nome='B'"});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    ResetTarget();
    importer.SetRowFirst(c.first);
    importer.SetRowLast(c.last);
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, irExecuted);
    EXPECT_EQ(importer.Statistic().TotalErrors, 0);
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
  }
}

TEST_F(ImportFromXLSTest, RowFirstBelowOneStartsAtTheTop) {
  UseSource(SheetWorkbook({{{"7", "Anna"}, {"8", "Bruno"}}}), "two.xls");
  Map({"Numero='A'", "Nome='B'"});
  // A first row below 1 is read as 1, so both rows, including the top one, are imported.
  importer.SetRowFirst(-3);
  importer.Execute();
  EXPECT_THAT(Rows(), ElementsAre("7|Anna", "8|Bruno"));
}

// Lower case picks the same column, and an empty name falls back to column A. 'C' and 'D' are
// empty cells, and 'IV' is still a column reference past the data, so all three read null. From
// 'IW' onward, and for texts that are not letters alone, the expression is written as its own
// text.
TEST_F(ImportFromXLSTest, ReferencesNameColumnsByLetters) {
  const struct {
    const char* expression;
    const char* nome;
  } kCases[] = {
      {"'B'", "Anna"},   {"'b'", "Anna"},    {"''", "5"},  // column A
      {"'C'", "<null>"}, {"'IV'", "<null>"}, {"'D'", "<null>"},  {"'K9'", "K9"},
      {"'IW'", "IW"},    {"'ABCD'", "ABCD"}, {"'Nome'", "Nome"}, {"'E'", "Ultima"},
  };
  // Row 1: A a number, B a text, C and D empty, E a text: the sheet has five columns.
  UseSource(SheetWorkbook({{{"5", "Anna", "", "", "Ultima"}}}), "refs.xls");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expression);
    ResetTarget();
    Map({"Numero='A'", std::string("Nome=") + c.expression});
    importer.Execute();
    EXPECT_THAT(Rows(), ElementsAre(std::string("5|") + c.nome));
  }
}

TEST_F(ImportFromXLSTest, SheetIndexChoosesTheSheetAndAStreamCanBeTheSource) {
  const struct {
    int sheet;
    std::vector<std::string> rows;
  } kCases[] = {{0, {"1|Uno"}}, {1, {"2|Due"}}, {-1, {"1|Uno"}}, {5, {}}};
  // Index -1 reads the first sheet, as 0 does; index 5 names no sheet and yields no rows while the
  // run still counts as executed.
  const std::string book = SheetWorkbook({{{"1", "Uno"}}, {{"2", "Due"}}});
  Map({"Numero='A'", "Nome='B'"});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sheet);
    ResetTarget();
    TMemoryStream stream;
    stream.WriteBuffer(book.data(), book.size());
    // The stream is rewound after writing so the reader starts at the workbook's first byte; a new
    // stream per case keeps runs apart.
    stream.SetPosition(0);
    importer.SetSheetIndex(c.sheet);
    importer.ExecuteFromStream(&stream);
    EXPECT_EQ(importer.Statistic().Result, irExecuted);
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
  }
}

// The third case sets the header row past the sheet, so no field is mapped, yet row 1 is still
// imported with both fields null.
TEST_F(ImportFromXLSTest, HeaderRowMapsColumnsAutomatically) {
  const struct {
    SheetTexts sheet;
    int header, first;
    std::vector<std::string> rows;
  } kCases[] = {
      // Header row 1: each column maps by position.
      {{{"Numero", "Nome", "Altro"}, {"1", "Anna", "x"}}, 1, 2, {"1|Anna"}},
      // Header row 2 or below: the header row is searched, case ignored.
      {{{"titolo"}, {"nome", "NUMERO"}, {"Bruno", "2"}}, 2, 3, {"2|Bruno"}},
      // A header row past the sheet names nothing: no field is written.
      {{{"3", "Carla"}}, 7, 1, {"<null>|<null>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.header);
    ResetTarget();
    UseSource(SheetWorkbook({c.sheet}), "auto.xls");
    Map({});
    importer.SetRowFieldNames(c.header);
    importer.SetRowFirst(c.first);
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, irExecuted);
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
    EXPECT_EQ(importer.Mappings().Count(), 0) << "automatic lines live for one run";
  }
}

TEST_F(ImportFromXLSTest, ColumnsWithoutHeaderRowAreNamedByLetters) {
  UseSource(SheetWorkbook({{{"1", "Anna", "x"}}}), "letters.xls");
  Map({});
  // With header row 0, each column is named by its letter and typed as a string.
  importer.SetRowFieldNames(0);
  importer.Execute();
  ASSERT_EQ(importer.Columns().Count(), 3);
  const char* kNames[] = {"A", "B", "C"};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(importer.Columns().Items(c).FieldName, kNames[c]);
    EXPECT_EQ(importer.Columns().Items(c).DataType, itString);
  }
}

TEST_F(ImportFromXLSTest, AnUnloadableSourceFailsWithTheReadersMessage) {
  const struct {
    const char* name;
    std::string bytes;  // empty: no file is written
  } kCases[] = {
      {"missing", ""},
      {"garbage", std::string(600, 'x')},
      {"cut", SheetWorkbook({kPeople}).substr(0, 700)},
  };
  Map({"Numero='A'", "Nome='B'"});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".xls");
    // The missing case writes no file, so the path does not exist when the load is tried.
    if (!c.bytes.empty()) WriteFile(path, c.bytes);
    ExpectLoadFailure<TMSExcel>(path);
  }
}

TEST_F(ImportFromXLSTest, FileSettings) {
  TImportFromXLS fresh;
  EXPECT_EQ(fresh.SourceFileName(), "Import.XLS");
  EXPECT_EQ(fresh.SheetIndex(), 0);
  EXPECT_EQ(fresh.GetDefaultExt(), ".XLS");
  EXPECT_EQ(fresh.GetFilter(),
            "Excel spreadsheet (*.xls)|*.XLS|Excel file (*.xls)|*.XLS|All files (*.*)|*.*");
  // Once the fixture's importer has an empty source name, Execute fails before anything is read.
  importer.SetSourceFileName("");
  EXPECT_EQ(test::LoadError([&] { importer.Execute(); }),
            "Property SourceFileName wasn't specified.");
}

}  // namespace
}  // namespace vz
