/*
 * Checks how single BIFF8 records turn into cell values. It covers RK encodings, multi-cell
 * records, shared strings split over CONTINUE records, formula results, Boolean and error cells,
 * date recognition from formats and the 1904 system, code pages for 8-bit text, and sheet-level
 * events. Most cases build a one-sheet workbook with Biff8Book and read its A1 through the A1
 * helper. Others load with handlers set so they can count events or blank cells.
 */
#include <gtest/gtest.h>

#include "ExcelFixture.h"

namespace vz {
namespace {

using namespace test;

// Loads a BIFF8 workbook with one worksheet and returns its A1 cell (row 0, column 0).
Variant A1(const Bytes& globals, const Bytes& records) {
  // A fresh reader per call, so no globals or formats carry over from another case.
  TMSExcel reader;
  LoadBytes(reader, Biff8Book(globals, records));
  return CellOf(reader, 0, 0, 0);
}

TEST(ExcelRecordsTest, RkValues) {
  const struct {
    std::uint32_t rk;
    double expected;
  } kCases[] = {
      {0x3FF00000, 1.0},                              // a double's upper half
      {0x3FF00000 | 1, 0.01},                         // the same, divided by 100
      {(12345u << 2) | 3, 123.45},                    // integer, divided by 100
      {(12345u << 2) | 2, 12345},                     // integer
      {static_cast<std::uint32_t>(-5 << 2) | 2, -5},  // negative integer
      {0xC0590000, -100.0},
  };
  // For example, (12345 << 2) | 3 marks an integer that is divided by 100, giving 123.45.
  for (const auto& c : kCases)
    EXPECT_DOUBLE_EQ(A1({}, Rk(0, 0, 0, c.rk)).ToDouble(), c.expected) << std::hex << c.rk;
}

TEST(ExcelRecordsTest, MulRkAndMulBlank) {
  // Row 2, starting at column 3, has two entries of XF and RK (integer 7 and 1.0) and ends at
  // column 4. So C3 is empty.
  const Bytes mulrk = Record(
      0x00BD, ByteBuffer().U16(2).U16(3).U16(0).U32((7u << 2) | 2).U16(0).U32(0x3FF00000).U16(4));
  // Row 4, columns 0 to 2, are blank with XFs 21, 22 and 23.
  const Bytes mulblank = Record(0x00BE, ByteBuffer().U16(4).U16(0).U16(21).U16(22).U16(23).U16(2));
  Bytes records = mulrk;
  Append(records, mulblank);
  TMSExcel reader;
  int nulls = 0;
  std::vector<int> nullFormats;
  LoadBytes(reader, Biff8Book({}, records));
  EXPECT_EQ(CellOf(reader, 0, 2, 3).ToDouble(), 7);
  EXPECT_EQ(CellOf(reader, 0, 2, 4).ToDouble(), 1);
  EXPECT_TRUE(CellOf(reader, 0, 2, 5).IsNull());
  // Without SetLoadNULLs the blanks are dropped, so only rows 0 to 2 exist.
  EXPECT_EQ(reader.Sheets().Items(0).Cells().RowCount, 3);  // MULBLANK gave nothing

  TMSExcel withNulls;
  withNulls.SetLoadNULLs(true);
  withNulls.OnCellValue = [&](TCustomSpreadSheetFile&, int, int, int, int format,
                              const Variant& value, TAlignment) {
    if (value.IsNull()) {
      ++nulls;
      nullFormats.push_back(format);
    }
  };
  LoadBytes(withNulls, Biff8Book({}, records));
  EXPECT_EQ(nulls, 3);
  // With SetLoadNULLs, each blank reaches OnCellValue as a null, and the format argument equals
  // the blank's XF index.
  EXPECT_EQ(nullFormats, (std::vector<int>{21, 22, 23}));
}

// The MULRK holds ten values for columns 250 to 259, where the value for column 250 + i is i. Only
// columns up to 255 fit in 256 columns, so column 255 keeps 5. The number at column 300 is
// refused, and the column-width record spanning 0 to 0xFFFF is cut to 256 widths.
TEST(ExcelRecordsTest, CellsOutsideTheSheetAreRefused) {
  ByteBuffer mulrk;
  mulrk.U16(0).U16(250);
  for (int i = 0; i < 10; ++i) mulrk.U16(0).U32((std::uint32_t(i) << 2) | 2);
  mulrk.U16(259);
  Bytes records = Record(0x00BD, mulrk);
  Append(records, Number(1, 300, 0, 1));
  Append(records, Record(0x007D, ByteBuffer().U16(0).U16(0xFFFF).U16(2560).U16(0).U16(0).U16(0)));
  TMSExcel reader;
  LoadBytes(reader, Biff8Book({}, records));
  const TSpreadSheet& sheet = reader.Sheets().Items(0);
  EXPECT_EQ(sheet.Cells().ColCount, 256);
  EXPECT_EQ(sheet.Cells().Count(), 1);
  EXPECT_EQ(sheet.Cells().GetCellValue(0, 255).ToDouble(), 5);
  EXPECT_EQ(sheet.ColumnWidths().size(), 256u);
  EXPECT_EQ(sheet.ColumnWidths()[100], 2560);
}

TEST(ExcelRecordsTest, SharedStringsAcrossContinueRecords) {
  const std::vector<SstString> strings = {
      {u"Mario Rossi"},
      {u"Citt\u00E0 \u20AC", true},
      {u"abcdefghijklmnop", false, true},  // 8-bit, then UTF-16 after the split
      {u"\u0410\u0411\u0412\u0413\u0414\u0415\u0416\u0417", true},  // UTF-16 split in the middle
      {u"ABCDEFGHIJKLMNOP\u00E0\u00E8", true, false, true},  // UTF-16, then 8-bit after the split
      {u""},
  };
  // 8224 leaves the table in one record; 20 and 13 split it, including inside strings and between
  // the 8-bit and UTF-16 forms.
  for (std::size_t maxBody : {8224u, 20u, 13u}) {
    SCOPED_TRACE(maxBody);
    Bytes records;
    for (unsigned i = 0; i < strings.size(); ++i) Append(records, LabelSst(i, 0, 0, i));
    // Index 99 lies past the table's six strings, yet the cell must still hold an empty
    // UnicodeString.
    Append(records, LabelSst(9, 0, 0, 99));  // beyond the table: an empty text, still stored
    TMSExcel reader;
    LoadBytes(reader, Biff8Book(Sst(strings, maxBody), records));
    for (unsigned i = 0; i < strings.size(); ++i)
      EXPECT_EQ(CellOf(reader, 0, static_cast<int>(i), 0).ToUnicode(), strings[i].text) << i;
    EXPECT_EQ(CellOf(reader, 0, 9, 0).Type(), VarType::UnicodeString);
    EXPECT_EQ(CellOf(reader, 0, 9, 0).ToUnicode(), u"");
  }
}

TEST(ExcelRecordsTest, SharedStringsSkipRichTextAndPhoneticData) {
  ByteBuffer sst;
  // Total and unique counts are both 2.
  sst.U32(2).U32(2);
  // Length 3 with flags 0x0C, 2 runs and 5 phonetic bytes. The reader must step over the 8 run
  // bytes and the 5 phonetic bytes to reach the second string.
  sst.U16(3).U8(0x0C).U16(2).U32(5).Ansi("abc").U32(0).U32(0).Ansi(
      "phone");  // runs and phonetic data
  // Only 2 of the run's 4 bytes fit here; the CONTINUE record below holds the rest.
  sst.U16(2).U8(0x08).U16(1).Ansi("de").U8(0).U8(0);
  Bytes globals = Record(0x00FC, sst);
  Append(globals, Record(0x003C, ByteBuffer().U8(0).U8(0)));  // the last run ends here
  Bytes records = LabelSst(0, 0, 0, 0);
  Append(records, LabelSst(1, 0, 0, 1));
  TMSExcel reader;
  LoadBytes(reader, Biff8Book(globals, records));
  EXPECT_EQ(CellOf(reader, 0, 0, 0).ToUnicode(), u"abc");
  EXPECT_EQ(CellOf(reader, 0, 1, 0).ToUnicode(), u"de");
}

// Each damaged table fails the whole load with its message. A string or unique count running past
// the SST asks for a CONTINUE record that never comes. The option byte is reported in lowercase
// hex.
TEST(ExcelRecordsTest, DamagedSharedStrings) {
  const struct {
    const char* name;
    Bytes globals;
    const char* error;
  } kCases[] = {
      {"string runs past its record",
       Record(0x00FC, ByteBuffer().U32(1).U32(1).U16(10).U8(0).Ansi("abc")),
       "CONTINUE record is not found in the stream"},
      {"unique count far beyond the strings",
       Record(0x00FC, ByteBuffer().U32(1).U32(0xFFFFFFFF).U16(1).U8(0).Ansi("a")),
       "CONTINUE record is not found in the stream"},
      {"option byte 02", Record(0x00FC, ByteBuffer().U32(1).U32(1).U16(1).U8(2).Ansi("a")),
       "String in SST (Options byte is 0x02) can not be processed."},
      {"option byte F0", Record(0x00FC, ByteBuffer().U32(1).U32(1).U16(1).U8(0xF0).Ansi("a")),
       "String in SST (Options byte is 0xf0) can not be processed."},
  };
  for (const auto& c : kCases) {
    TMSExcel reader;
    EXPECT_EQ(LoadError([&] { LoadBytes(reader, Biff8Book(c.globals, Number(0, 0, 0, 1))); }),
              c.error)
        << c.name;
  }
}

TEST(ExcelRecordsTest, FormulaResults) {
  const Bytes date = [] {
    // XF 0 is General and XF 1 uses format 14, so a result stored with XF 1 becomes a date.
    Bytes b = Xf(0);
    Append(b, Xf(14));
    return b;
  }();
  // In FormulaSpecial the fourth argument selects the result kind: 1 is a Boolean, where 1 is true
  // and 2 is false; 2 is an error code, where unknown code 0x63 is shown as 99; 3 is empty text
  // with no cell; 0 is text taken from the STRING record that follows.
  const struct {
    const char* name;
    Bytes records;
    Variant expected;  // Empty: no cell
  } kCases[] = {
      {"number", FormulaNumber(0, 0, 0, 2.5), Variant(2.5)},
      {"number with a date format", FormulaNumber(0, 0, 1, 45351), Variant::FromDate(45351)},
      {"Boolean 1", FormulaSpecial(0, 0, 0, 1, 1), Variant(true)},
      {"Boolean 2", FormulaSpecial(0, 0, 0, 1, 2), Variant(false)},
      {"error 2A", FormulaSpecial(0, 0, 0, 2, 0x2A), Variant(u"#N/A")},
      {"error 07", FormulaSpecial(0, 0, 0, 2, 0x07), Variant(u"#DIV/0!")},
      {"error 63", FormulaSpecial(0, 0, 0, 2, 0x63), Variant(u"Unknown error code 99")},
      {"empty text", FormulaSpecial(0, 0, 0, 3, 0), Variant()},
      {"text in STRING",
       [] {
         Bytes b = FormulaSpecial(0, 0, 0, 0, 0);
         Append(b, StringRecord(u"Rossi \u20AC", true));
         return b;
       }(),
       Variant(u"Rossi \u20AC")},
      {"text after SHRFMLA",
       [] {
         Bytes b = FormulaSpecial(0, 0, 0, 0, 0);
         Append(b, Record(0x04BC, Bytes(10, 0)));
         Append(b, StringRecord(u"condivisa", true));
         return b;
       }(),
       Variant(u"condivisa")},
      {"text without STRING",
       [] {
         Bytes b = FormulaSpecial(0, 0, 0, 0, 0);
         // With no STRING record, the formula stores nothing, and this NUMBER at the same cell
         // provides A1.
         Append(b, Number(0, 0, 0, 4));  // read normally by the record loop
         return b;
       }(),
       Variant(4.0)},
      {"STRING longer than a record may be",
       [] {
         Bytes b = FormulaSpecial(0, 0, 0, 0, 0);
         // A STRING record too long to be valid gives the formula no text, so A1 stays null.
         Append(b, Record(0x0207, Bytes(9000, 'x')));
         return b;
       }(),
       Variant()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Variant value = A1(date, c.records);
    if (c.expected.IsEmpty()) {
      EXPECT_TRUE(value.IsNull());
    } else {
      EXPECT_EQ(value.Type(), c.expected.Type());
      EXPECT_EQ(value, c.expected);
    }
  }
}

// The flag byte picks between a Boolean (0) and an error code shown as text (1).
TEST(ExcelRecordsTest, BoolErrCells) {
  const struct {
    unsigned value, flag;
    Variant expected;
  } kCases[] = {{1, 0, Variant(true)},
                {0, 0, Variant(false)},
                {0x07, 1, Variant(u"#DIV/0!")},
                {0x17, 1, Variant(u"#REF!")}};
  for (const auto& c : kCases) {
    EXPECT_EQ(A1({}, Record(0x0205, ByteBuffer().U16(0).U16(0).U16(0).U8(c.value).U8(c.flag))),
              c.expected);
  }
}

// The number cell uses `xf`: built-in formats 14, 20 and 46 and a custom day/month/year pattern
// count as dates, while General, percent and currency do not. Without XF records, index 14 is
// taken as format 14 itself, and 500 matches nothing.
TEST(ExcelRecordsTest, DateRecognition) {
  const struct {
    const char* name;
    Bytes globals;
    unsigned xf;
    bool date;
  } kCases[] = {
      {"built-in m/d/yy", Xf(14), 0, true},
      {"General", Xf(0), 0, false},
      {"h:mm", Xf(20), 0, true},
      {"[h]:mm:ss", Xf(46), 0, true},
      {"0.00%", Xf(10), 0, false},
      {"custom dd/mm/yyyy",
       [] {
         Bytes b = Format(164, "DD/MM/YYYY", true);
         Append(b, Xf(164));
         return b;
       }(),
       0, true},
      {"custom currency",
       [] {
         Bytes b = Format(165, "#,##0.00 \"EUR\"", true);
         Append(b, Xf(165));
         return b;
       }(),
       0, false},
      {"XF index beyond the XF list names a number format", {}, 14, true},
      {"XF index beyond every list", {}, 500, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Variant value = A1(c.globals, Number(0, 0, c.xf, 45351));
    EXPECT_EQ(value.Type(), c.date ? VarType::Date : VarType::Double);
    EXPECT_EQ(value.ToDouble(), 45351);
  }
}

TEST(ExcelRecordsTest, DatesOfThe1904System) {
  // The U16 value 1 selects the 1904 date system, so serials shift by 1462 days: 0 becomes 1462
  // and the RK integer 100 becomes 1562.
  Bytes globals = Record(0x0022, ByteBuffer().U16(1));
  Append(globals, Xf(14));
  Bytes records = Number(0, 0, 0, 0);
  Append(records, Number(0, 1, 15, 0));  // no XF 15: format 15 is a date too
  Append(records, Rk(0, 2, 0, (100u << 2) | 2));
  TMSExcel reader;
  LoadBytes(reader, Biff8Book(globals, records));
  EXPECT_EQ(CellOf(reader, 0, 0, 0).ToDate(), 1462);  // 1 January 1904
  EXPECT_EQ(CellOf(reader, 0, 0, 1).ToDate(), 1462);
  EXPECT_EQ(CellOf(reader, 0, 0, 2).ToDate(), 1562);
  EXPECT_TRUE(reader.Uses1904Dates());
}

TEST(ExcelRecordsTest, EarlyVersionsNeverMakeDates) {
  for (int biff : {2, 3}) {
    Bytes stream = Bof(biff);
    // The XF records of BIFF2 and BIFF3 name format 14, yet their cells must stay Double.
    Append(stream, Record(biff == 2 ? 0x0043 : 0x0243,
                          ByteBuffer().U8(0).U8(14).U8(14).U8(0).U32(0).U32(0)));
    // Each version's own number record, with XF 0 (format 14) where the record has one.
    Append(stream, biff == 2
                       ? Record(0x0003, ByteBuffer().U16(0).U16(0).U8(0).U8(0).U8(0).F64(45351))
                       : Number(0, 0, 0, 45351));
    TMSExcel reader;
    LoadBytes(reader, stream);
    EXPECT_EQ(CellOf(reader, 0, 0, 0).Type(), VarType::Double) << biff;
  }
}

// 8-bit texts of BIFF2-7 follow the CODEPAGE record; BIFF5 rich-text labels read as labels.
TEST(ExcelRecordsTest, EightBitTextsOfBiff5) {
  const struct {
    const char* name;
    Bytes globals;
    unsigned code;
    std::u16string expected;
  } kCases[] = {
      {"no CODEPAGE: Windows-1252", {}, 0x0204, u"\u20AC\u00E0"},
      {"CODEPAGE 1251", Record(0x0042, ByteBuffer().U16(1251)), 0x0204, u"\u0402\u0430"},
      {"CODEPAGE 32769", Record(0x0042, ByteBuffer().U16(32769)), 0x0204, u"\u20AC\u00E0"},
      {"unknown CODEPAGE", Record(0x0042, ByteBuffer().U16(4242)), 0x0204, u"\u20AC\u00E0"},
      {"RSTRING", {}, 0x00D6, u"\u20AC\u00E0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Row 0, column 0, XF 0, then two 8-bit characters, 0x80 and 0xE0, decoded by the code page.
    // Without a CODEPAGE record, and for 32769 or an unknown page, they read as in Windows-1252.
    const Bytes label =
        Record(c.code, ByteBuffer().U16(0).U16(0).U16(0).U16(2).U8(0x80).U8(0xE0).U16(0));
    const Bytes book = Workbook(5, c.globals, {{u"Foglio", label}});
    TMSExcel reader;
    LoadBytes(reader, CompoundFile({{u"Book", book}}));
    EXPECT_EQ(CellOf(reader, 0, 0, 0).ToUnicode(), c.expected);
  }
}

TEST(ExcelRecordsTest, SheetNamesAndLabelsKeepUtf16) {
  // Both the Cyrillic sheet name and the CJK label are stored as UTF-16 and must come back
  // unchanged.
  const Bytes book = Workbook(
      8, {}, {{u"\u0414\u0430\u043D\u043D\u044B\u0435", Label(0, 0, 0, u"\u4E2D\u6587", true)}});
  TMSExcel reader;
  LoadBytes(reader, CompoundFile({{u"Workbook", book}}));
  EXPECT_EQ(reader.Sheets().Items(0).Name(), u"\u0414\u0430\u043D\u043D\u044B\u0435");
  EXPECT_EQ(CellOf(reader, 0, 0, 0).ToUnicode(), u"\u4E2D\u6587");
}

TEST(ExcelRecordsTest, SheetLevelEvents) {
  // Dimensions(10, 4, true) must surface as 10 rows and 4 columns starting at row 0 and column 0.
  Bytes records = Dimensions(10, 4, true);
  Append(records,
         Record(0x0208, ByteBuffer().U16(3).U16(0).U16(4).U16(300).U16(0).U16(0).U16(0).U16(0)));
  // Columns 1 to 2 get width 3000, and column 0 reads 0 in the widths vector.
  Append(records, Record(0x007D, ByteBuffer().U16(1).U16(2).U16(3000).U16(0).U16(0).U16(0)));
  TMSExcel reader;
  std::vector<std::string> events;
  reader.OnRowHeight = [&](TCustomSpreadSheetFile&, int sheet, int row, int height) {
    events.push_back("row " + std::to_string(sheet) + " " + std::to_string(row) + " " +
                     std::to_string(height));
  };
  reader.OnDimensions = [&](TCustomSpreadSheetFile&, int sheet, int firstRow, int rows,
                            int firstColumn, int columns) {
    events.push_back("dim " + std::to_string(sheet) + " " + std::to_string(firstRow) + " " +
                     std::to_string(rows) + " " + std::to_string(firstColumn) + " " +
                     std::to_string(columns));
  };
  std::vector<unsigned> codes;
  reader.OnRecord = [&](TCustomSpreadSheetFile&, const TBIFFRecordHeader& header,
                        std::span<const std::uint8_t> data) {
    codes.push_back(header.Code);
    // Each record reaches OnRecord with exactly its header's length of data.
    EXPECT_EQ(data.size(), header.Length);
  };
  LoadBytes(reader, Biff8Book({}, records));
  EXPECT_EQ(events, (std::vector<std::string>{"dim 0 0 10 0 4", "row 0 3 300"}));
  EXPECT_EQ(reader.Sheets().Items(0).ColumnWidths(), (std::vector<int>{0, 3000, 3000}));
  // The first record delivered is the workbook's opening one, so OnRecord sees the stream from its
  // start.
  EXPECT_EQ(codes.front(), 0x0809u);
}

}  // namespace
}  // namespace vz
