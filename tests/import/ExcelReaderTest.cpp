/*
 * Loads workbooks built in memory by the test writer and checks what the reader makes of them:
 * which stream of a compound file it picks, how sheets are named, skipped and ended, and how the
 * plain streams of early versions load. Damaged input is also covered: oversized, short and
 * truncated records, backward sheet offsets, password protection and broken summary properties.
 * Each case builds its bytes, loads them into a fresh TMSExcel through LoadBytes or LoadFromFile,
 * and reads back cells, versions, event calls or error messages. Handlers such as OnSheet and
 * OnDimensions are set before loading, because they are called during the load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "ExcelFixture.h"
#include "TempFolder.h"
#include "rtl/DateTime.h"

namespace vz {
namespace {

using namespace test;

// Row 0, column 0, XF 0, so each stream or sheet can be told apart by the value in its A1.
Bytes OneNumber(double value) {
  return Number(0, 0, 0, value);
}

// The expectations are: when Workbook exists it wins over Book in either order; Book alone is read
// as evExcel7; capitalised names are still found and reported as evExcel8; with neither stream,
// loading fails and the version stays evUnknown.
TEST(ExcelReaderTest, ContainerDecision) {
  const Bytes book5 = Workbook(5, {}, {{u"Book", OneNumber(5)}});
  const Bytes book8 = Workbook(8, {}, {{u"Workbook", OneNumber(8)}});
  const struct {
    const char* name;
    std::vector<NamedStream> streams;
    int sectorShift;
    TExcelVersion version;
    double value;
    const char* error;
  } kCases[] = {
      {"Book and Workbook", {{u"Book", book5}, {u"Workbook", book8}}, 9, evExcel8, 8, ""},
      {"Workbook listed first", {{u"Workbook", book8}, {u"Book", book5}}, 9, evExcel8, 8, ""},
      {"Book only", {{u"Book", book5}}, 9, evExcel7, 5, ""},
      {"BOOK in capitals", {{u"BOOK", book5}}, 9, evExcel8, 5, ""},
      {"WORKBOOK in capitals, 4096-byte sectors", {{u"WORKBOOK", book8}}, 12, evExcel8, 8, ""},
      {"neither", {{u"Data", book8}}, 9, evUnknown, 0, "File is not valid Excel Workbook"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TMSExcel reader;
    EXPECT_EQ(LoadError([&] { LoadBytes(reader, CompoundFile(c.streams, c.sectorShift)); }),
              c.error);
    EXPECT_EQ(reader.Version(), c.version);
    // An empty error string marks a case that must load, and only those cases have a cell to
    // check.
    if (*c.error == 0) {
      EXPECT_EQ(CellOf(reader, 0, 0, 0).ToDouble(), c.value);
    }
  }
}

// The records make a stream well over 4096 bytes, so it cannot sit in the mini stream and must be
// followed through regular sectors. Both 512-byte (shift 9) and 4096-byte (shift 12) sectors are
// tried.
TEST(ExcelReaderTest, LargeWorkbookStreamOutsideTheMiniStream) {
  Bytes records;
  // Row r holds r * 0.5 in column 1, so the last row, 1999, must read back as 999.5.
  for (unsigned row = 0; row < 2000; ++row) Append(records, Number(row, 1, 0, row * 0.5));
  for (int shift : {9, 12}) {
    TMSExcel reader;
    LoadBytes(reader, Biff8Book({}, records, shift));
    const TSpreadSheetCells& cells = reader.Sheets().Items(0).Cells();
    EXPECT_EQ(cells.RowCount, 2000);
    EXPECT_EQ(cells.GetCellValue(1999, 1).ToDouble(), 999.5);
  }
}

// Sheets Uno, Due and Tre hold 1, 2 and 3 in A1. `tail` goes after the last sheet's EOF.
Bytes ThreeSheets(Bytes tail = {}) {
  Bytes book =
      Workbook(8, {}, {{u"Uno", OneNumber(1)}, {u"Due", OneNumber(2)}, {u"Tre", OneNumber(3)}});
  Append(book, tail);
  return book;
}

TEST(ExcelReaderTest, SheetsTakeTheirNamesAndReadingEndsAtTheLastEof) {
  TMSExcel reader;
  // A record after the last sheet's EOF is never read.
  LoadBytes(reader, CompoundFile({{u"Workbook", ThreeSheets(Number(5, 5, 0, 9))}}));
  ASSERT_EQ(reader.Sheets().Count(), 3);
  const char16_t* kNames[] = {u"Uno", u"Due", u"Tre"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reader.Sheets().Items(i).Name(), kNames[i]);
    EXPECT_EQ(CellOf(reader, i, 0, 0).ToDouble(), i + 1);
  }
  // The trailing number sits at row 5; if it had been read, this sheet would have more than one
  // row.
  EXPECT_EQ(reader.Sheets().Items(2).Cells().RowCount, 1);
  EXPECT_EQ(reader.SheetIndex(), 2);
}

// OnSheet gets each caption and may set `skip`. A skipped sheet's A1 stays null and is compared as
// 0; for example, skip 1 gives {1, 0, 3}. All three captions must still be reported, skipped or
// not.
TEST(ExcelReaderTest, SkippedSheetsAreNotRead) {
  const struct {
    int skip;
    std::vector<double> values;  // cell A1 of sheets 0..2, 0 where none
  } kCases[] = {{1, {1, 0, 3}}, {2, {1, 2, 0}}, {0, {0, 2, 3}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.skip);
    TMSExcel reader;
    std::vector<std::u16string> seen;
    reader.OnSheet = [&](TCustomSpreadSheetFile&, const std::u16string& caption, int index,
                         bool& skip) {
      seen.push_back(caption);
      // The handler names each sheet itself through GetSheet(index).
      reader.Sheets().GetSheet(index).SetName(caption);
      skip = index == c.skip;
    };
    LoadBytes(reader, CompoundFile({{u"Workbook", ThreeSheets()}}));
    for (int i = 0; i < 3; ++i) {
      const Variant value = reader.Sheets().GetSheet(i).Cells().GetCellValue(0, 0);
      EXPECT_EQ(value.IsNull() ? 0 : value.ToDouble(), c.values[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Uno", u"Due", u"Tre"}));
  }
}

// The first sheet carries type 0x0020 and no records. It must not count as a sheet, and its entry
// must not pair a later caption with the wrong data, so Altro (index 1) still holds 8.
TEST(ExcelReaderTest, ChartSheetsDoNotShiftTheNamesOfLaterSheets) {
  const Bytes book = Workbook(
      8, {}, {{u"Grafico", {}, 0x0020}, {u"Dati", OneNumber(7)}, {u"Altro", OneNumber(8)}});
  TMSExcel reader;
  LoadBytes(reader, CompoundFile({{u"Workbook", book}}));
  ASSERT_EQ(reader.Sheets().Count(), 2);
  EXPECT_EQ(reader.Sheets().Items(0).Name(), u"Dati");
  EXPECT_EQ(reader.Sheets().Items(1).Name(), u"Altro");
  EXPECT_EQ(CellOf(reader, 1, 0, 0).ToDouble(), 8);
}

// The 9000-byte body is passed over as a whole. The number record after it is still found, and
// nothing lands in A1.
TEST(ExcelReaderTest, OversizedRecordIsPassedOver) {
  Bytes records = Record(0x0203, Bytes(9000, 0));  // longer than any BIFF8 record may be
  Append(records, Number(1, 0, 0, 42));
  TMSExcel reader;
  LoadBytes(reader, Biff8Book({}, records));
  EXPECT_EQ(CellOf(reader, 0, 1, 0).ToDouble(), 42);
  EXPECT_TRUE(CellOf(reader, 0, 0, 0).IsNull());
}

// These streams have no compound container: BOF, cells, EOF. The expectations are no OnSheet call,
// a single sheet named Sheet1, and A1 as Int32 only for BIFF2.
TEST(ExcelReaderTest, PlainStreams) {
  // Cells in the records each early version writes.
  const Bytes biff2Cells = [] {
    // The BIFF2 records carry 17 as a 16-bit integer, 2.5 as a double, "abc" with a one-byte
    // length of 3, and a Boolean.
    Bytes b = Record(0x0002, ByteBuffer().U16(0).U16(0).U8(0).U8(0).U8(0).U16(17));
    Append(b, Record(0x0003, ByteBuffer().U16(0).U16(1).U8(0).U8(0).U8(3).F64(2.5)));
    Append(b, Record(0x0004, ByteBuffer().U16(1).U16(0).U8(0).U8(0).U8(2).U8(3).Ansi("abc")));
    Append(b, Record(0x0005, ByteBuffer().U16(1).U16(1).U8(0).U8(0).U8(0).U8(1).U8(0)));
    return b;
  }();
  const Bytes laterCells = [] {
    Bytes b = Number(0, 0, 0, 17);
    // By the RK table in ExcelRecordsTest, 0x3FF00000 reads as 1.0, which is what B1 expects for
    // BIFF3 and BIFF4.
    Append(b, Rk(0, 1, 0, 0x3FF00000));
    Append(b, Label(1, 0, 0, u"abc", false));
    // Value byte 1 with flag 0 reads as a Boolean, matching the Boolean/error cell cases.
    Append(b, Record(0x0205, ByteBuffer().U16(1).U16(1).U16(0).U8(1).U8(0)));
    return b;
  }();
  const struct {
    int biff;
    const Bytes* cells;
    TExcelVersion version;
    double b1;
  } kCases[] = {{2, &biff2Cells, evExcel2, 2.5},
                {3, &laterCells, evExcel3, 1},
                {4, &laterCells, evExcel4, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.biff);
    Bytes stream = Bof(c.biff);
    Append(stream, *c.cells);
    Append(stream, Eof());
    TMSExcel reader;
    int sheetEvents = 0;
    reader.OnSheet = [&](TCustomSpreadSheetFile&, const std::u16string&, int, bool&) {
      ++sheetEvents;
    };
    LoadBytes(reader, stream);
    EXPECT_EQ(reader.Version(), c.version);
    EXPECT_EQ(sheetEvents, 0);
    ASSERT_EQ(reader.Sheets().Count(), 1);
    EXPECT_EQ(reader.Sheets().Items(0).Name(), u"Sheet1");
    EXPECT_EQ(CellOf(reader, 0, 0, 0).ToInt32(), 17);
    EXPECT_EQ(CellOf(reader, 0, 0, 1).ToDouble(), c.b1);
    EXPECT_EQ(CellOf(reader, 0, 1, 0).ToUnicode(), u"abc");
    EXPECT_EQ(CellOf(reader, 0, 1, 1).Type(), VarType::Boolean);
    EXPECT_EQ(CellOf(reader, 0, 0, 0).Type(), c.biff == 2 ? VarType::Int32 : VarType::Double);
    EXPECT_EQ(reader.Sheets().Items(0).Cells().DimLastRow,
              2);  // from the cells, without DIMENSIONS
  }
}

// The third attribute byte decides alignment: 0 and 1 both give left, 2 gives centre and 3 gives
// right.
TEST(ExcelReaderTest, BiffTwoAlignmentComesFromTheAttributes) {
  const struct {
    unsigned attribute;
    TAlignment expected;
  } kCases[] = {
      {0x00, taLeftJustify}, {0x01, taLeftJustify}, {0x02, taCenter}, {0x03, taRightJustify}};
  for (const auto& c : kCases) {
    Bytes stream = Bof(2);
    // No EOF follows, so reading ends at the end of the stream and the cell must still be kept.
    Append(stream, Record(0x0003, ByteBuffer().U16(0).U16(0).U8(0).U8(0).U8(c.attribute).F64(1)));
    TMSExcel reader;
    LoadBytes(reader, stream);
    EXPECT_EQ(reader.Sheets().Items(0).Cells().Cell(0, 0)->Alignment(), c.expected) << c.attribute;
  }
}

// A zip header, plain text, a lone record with code 0x0109, and that record after a valid BIFF4
// BOF all fail with the same message.
TEST(ExcelReaderTest, NonWorkbooksAreRefused) {
  const struct {
    const char* name;
    Bytes bytes;
  } kCases[] = {
      {"zip", {'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0}},
      {"text", {'N', 'o', 'm', 'e', ';', 'C', 'i', 't', 't', 'a', '\n'}},
      {"BOF-like code 0109", Record(0x0109, Bytes(4, 0))},
      {"unknown BOF after a valid one",
       [] {
         Bytes b = Bof(4);
         Append(b, Record(0x0109, Bytes(4, 0)));
         return b;
       }()},
  };
  for (const auto& c : kCases) {
    TMSExcel reader;
    EXPECT_EQ(LoadError([&] { LoadBytes(reader, c.bytes); }), "File is not a Excel file") << c.name;
  }
}

// The six-byte record in the globals makes the load fail by default. Through OnErrorProcess, the
// same error is offered to a handler first.
TEST(ExcelReaderTest, PasswordProtectedWorkbook) {
  Bytes globals = Record(0x002F, Bytes(6, 0));
  TMSExcel reader;
  EXPECT_EQ(LoadError([&] { LoadBytes(reader, Biff8Book(globals, OneNumber(1))); }),
            "Could not read the password protected file");
  // A handler that clears Abort lets the reading go on past the record.
  TMSExcel lenient;
  std::string offered;
  // Setting abort to false lets the load go on, and the sheet's A1 is still read.
  lenient.OnErrorProcess = [&](TCustomSpreadSheetFile&, const Exception& error, bool& abort) {
    offered = error.Message();
    abort = false;
  };
  LoadBytes(lenient, Biff8Book(globals, OneNumber(1)));
  EXPECT_EQ(offered, "Could not read the password protected file");
  EXPECT_EQ(CellOf(lenient, 0, 0, 0).ToDouble(), 1);
}

// The file is written to a temporary folder. Loading records its path in FileName. After removal,
// a second load of the same reader raises the missing-file message.
TEST(ExcelReaderTest, LoadFromFile) {
  TempFolder folder;
  const Bytes file = Biff8Book({}, Label(2, 3, 0, u"ciao", true));
  const std::string path =
      folder.Write("excel_reader_test.xls", std::string(file.begin(), file.end()));
  TMSExcel reader;
  reader.LoadFromFile(path);
  EXPECT_EQ(reader.FileName(), path);
  EXPECT_EQ(CellOf(reader, 0, 2, 3).ToUnicode(), u"ciao");
  std::remove(path.c_str());
  EXPECT_EQ(LoadError([&] { reader.LoadFromFile(path); }), "File is not exists.");
}

TEST(ExcelReaderTest, SummaryProperties) {
  // Setting TZ to UTC makes the file-time to date conversion give the same clock time on every
  // machine.
  setenv("TZ", "UTC", 1);
  tzset();
  // 1 March 2024 10:20:31 UTC as a file time.
  const std::uint64_t march = (1709288431ull + 11644473600ull) * 10000000ull;
  // Each entry gives property id, value type, text and number. The expectations: the text cut at
  // its NUL gives "Mario"; id 99 is ignored; id 3 with type 7 leaves Subject empty; a zero file
  // time leaves LastPrinted 0.
  const Bytes summary =
      SummaryStream({{2, 30, "abc"},
                     {4, 30, std::string("Mario\0junk", 10)},
                     {14, 3, "", 3},
                     {10, 64, "", 95ull * 60 * 10000000},  // 95 minutes of editing
                     {12, 64, "", march},
                     {11, 64, "", 0},  // before 1980: cannot be converted
                     {99, 3, "", 5},
                     {3, 7, "", 1}});
  TMSExcel reader;
  LoadBytes(reader, CompoundFile({{u"Workbook", Workbook(8, {}, {})},
                                  {u"\005SummaryInformation", summary}}));
  const TImpSummaryInformation& info = reader.SummaryInformation();
  EXPECT_EQ(info.Title, "abc");
  EXPECT_EQ(info.Author, "Mario");
  EXPECT_EQ(info.PageCount, 3);
  EXPECT_EQ(info.EditTime, 35);
  EXPECT_EQ(info.Created, EncodeDate(2024, 3, 1) + EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(info.LastPrinted, 0);
  EXPECT_EQ(info.Subject, "");

  // Damaged offsets and counts keep what came before and never fail the workbook.
  Bytes damaged = summary;
  // The section starts at offset 48 with its size and then its count. Pairs of id and offset
  // follow, 8 bytes each, so the second pair's offset lies at 48 + 8 + 8 + 4.
  PutU32(damaged, 48 + 4, 0x7FFFFFFF);              // property count
  PutU32(damaged, 48 + 8 + 8 * 1 + 4, 0xFFFFFFF0);  // second property's offset
  TMSExcel again;
  LoadBytes(again, CompoundFile(
                       {{u"Workbook", Workbook(8, {}, {})}, {u"\005SummaryInformation", damaged}}));
  // The first property was read before the damaged one, so Title survives while Author stays
  // empty.
  EXPECT_EQ(again.SummaryInformation().Title, "abc");
  EXPECT_EQ(again.SummaryInformation().Author, "");

  // PrepareLoad clears the summary left by the previous load.
  again.PrepareLoad();
  EXPECT_EQ(again.SummaryInformation().Title, "");
}

// Every prefix of valid workbooks, plain and compound: an error or the cells so far, never a
// crash, a hang or a read out of bounds.
TEST(ExcelReaderTest, EveryTruncationFailsCleanly) {
  Bytes records = Number(0, 0, 0, 1);
  Append(records, Label(0, 1, 0, u"x\u20AC", true));
  Append(records, FormulaSpecial(1, 0, 0, 0, 0));
  Append(records, StringRecord(u"testo", true));
  // A maximum body of 12 splits the shared strings over CONTINUE records, so prefixes also end
  // inside split strings.
  const Bytes globals = Sst({{u"alpha"}, {u"beta", true}, {u"gamma"}}, 12);
  Bytes plain = Bof(4);
  Append(plain, Number(0, 0, 0, 1));
  Append(plain, Label(1, 0, 0, u"abc", false));
  for (const Bytes& file : {Biff8Book(globals, records), plain}) {
    for (std::size_t size = 0; size <= file.size(); ++size) {
      TMSExcel reader;
      // Only Exception is caught; anything else escapes and fails the test.
      try {
        LoadBytes(reader, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
      } catch (const Exception&) {
      }
    }
  }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// A workbook written by a real writer (python3-xlwt; the script that made it lies beside it).
TEST(ExcelReaderTest, WorkbookOfARealWriter) {
  TMSExcel reader;
  // VZ_SOURCE_DIR locates the checked-in file regardless of the working directory.
  reader.LoadFromFile(std::string(VZ_SOURCE_DIR) + "/tests/import/data/xlwt_rubrica.xls");
  EXPECT_EQ(reader.Version(), evExcel8);
  ASSERT_EQ(reader.Sheets().Count(), 2);
  EXPECT_EQ(reader.Sheets().Items(0).Name(), u"Destinatari");
  EXPECT_EQ(reader.Sheets().Items(1).Name(), u"Note \u20AC");
  const struct {
    int sheet, row, column;
    Variant expected;
  } kCells[] = {
      {0, 0, 3, Variant(u"Citt\u00E0")},
      {0, 1, 2, Variant(20121.0)},
      {0, 1, 4, Variant(12.5)},
      {0, 1, 5, Variant::FromDate(EncodeDate(2024, 3, 1))},
      {0, 3, 0, Variant(u"\u00C8lena D'Amico")},
      {0, 3, 4, Variant(-3.75)},
      {0, 3, 5, Variant::FromDate(EncodeDate(2000, 2, 29))},
      {1, 0, 0, Variant(u"Prezzo \u20AC")},
      {1, 2, 0, Variant(true)},
  };
  for (const auto& c : kCells) {
    const Variant value = test::CellOf(reader, c.sheet, c.row, c.column);
    // The type is checked apart from the value, so for example a date read back as a plain number
    // shows up as a type mismatch.
    EXPECT_EQ(value.Type(), c.expected.Type()) << c.row << "," << c.column;
    EXPECT_EQ(value, c.expected) << c.row << "," << c.column;
  }
  EXPECT_EQ(reader.Sheets().Items(0).Cells().RowCount, 4);
  EXPECT_EQ(reader.Sheets().Items(0).ColumnWidths()[1], 6000);
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// A plain stream reports its extent at the end unless a DIMENSIONS record already covered
// every cell delivered.
TEST(ExcelReaderTest, PlainStreamReportsItsExtent) {
  // Each event is recorded as "sheet: rows x columns"; a plain stream reports sheet -1. The only
  // cell sits at row 2, column 1, giving 3 x 2. A DIMENSIONS record of 5, 4 gives 6 x 5 and needs
  // no second report. One of 1, 1 gives 2 x 2, and then the true 3 x 2 at the end.
  const struct {
    const char* name;
    bool dimensions;
    unsigned lastRow, lastColumn;
    std::vector<std::string> expected;
  } kCases[] = {
      {"no DIMENSIONS", false, 0, 0, {"-1: 3 x 2"}},
      {"DIMENSIONS covering the cells", true, 5, 4, {"-1: 6 x 5"}},
      {"DIMENSIONS short of the cells", true, 1, 1, {"-1: 2 x 2", "-1: 3 x 2"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes stream = test::Bof(4);
    // No EOF is appended; the extent report must still come when the stream runs out.
    if (c.dimensions) test::Append(stream, test::Dimensions(c.lastRow, c.lastColumn, false));
    test::Append(stream, test::Number(2, 1, 0, 1));
    TMSExcel reader;
    std::vector<std::string> events;
    reader.OnDimensions = [&](TCustomSpreadSheetFile&, int sheet, int, int rows, int, int columns) {
      events.push_back(std::to_string(sheet) + ": " + std::to_string(rows) + " x " +
                       std::to_string(columns));
    };
    test::LoadBytes(reader, stream);
    EXPECT_EQ(events, c.expected);
  }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// A record too short for the fields it must hold fails with the offset named; the cells
// delivered before it stay.
TEST(ExcelReaderTest, ShortRecordFailsKeepingEarlierCells) {
  Bytes records = test::Number(0, 0, 0, 1);
  // A 10-byte body, four bytes short of position, format and an 8-byte double, so the read runs
  // past the record's end.
  test::Append(records, test::Record(0x0203, test::ByteBuffer().U16(1).U16(0).U16(0).U32(0)));
  TMSExcel reader;
  const std::string error =
      test::LoadError([&] { test::LoadBytes(reader, test::Biff8Book({}, records)); });
  EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
  EXPECT_EQ(test::CellOf(reader, 0, 0, 0).ToDouble(), 1);
}

// Skipping a sheet seeks only forward: a BOUNDSHEET offset pointing back ends the reading
// instead of reading the same records again and again.
TEST(ExcelReaderTest, SkipNeverSeeksBackwards) {
  Bytes book = test::Workbook(
      8, {}, {{u"Uno", test::Number(0, 0, 0, 1)}, {u"Due", test::Number(0, 0, 0, 2)}});
  // The second BOUNDSHEET record follows the globals' BOF (20 bytes) and the first one (15).
  test::PutU32(book, 20 + 15 + 4, 0);
  TMSExcel reader;
  int sheets = 0;
  reader.OnSheet = [&](TCustomSpreadSheetFile&, const std::u16string&, int, bool& skip) {
    ++sheets;
    skip = true;
  };
  test::LoadBytes(reader, test::CompoundFile({{u"Workbook", book}}));
  // The first sheet is skipped; the backward offset then ends the reading, so OnSheet runs once
  // and no sheet is kept.
  EXPECT_EQ(sheets, 1);
  EXPECT_EQ(reader.Sheets().Count(), 0);
}

}  // namespace
}  // namespace vz
