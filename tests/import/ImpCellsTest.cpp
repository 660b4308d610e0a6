/*
 * Exercises TSpreadSheetCells, a per-row store of cell values, through SetCellValue, GetCellValue
 * and Cell, together with its extents, the TImpCell value holder, the TSpreadSheets list and the
 * conversions between column letters and indexes. Rows are created up to the one written, and a
 * row takes room only for the columns it uses. Lookups away from stored cells give null or Null.
 * Extents grow with the cells unless AutoExtent is off, and Clear resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "import/ImpCells.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// Null and Empty values are not stored at all, so writing them even at row 10 creates no rows and
// no extent.
TEST(ImpCellsTest, NullAndEmptyStoreNothing) {
  TSpreadSheetCells cells;
  cells.SetCellValue(10, 0, Variant::Null(), taLeftJustify, 0);
  cells.SetCellValue(10, 0, Variant(), taLeftJustify, 0);
  EXPECT_EQ(cells.Count(), 0);
  EXPECT_EQ(cells.RowCount, 0);
  EXPECT_EQ(cells.ColCount, 0);
}

// RowCount and ColCount are one more than the highest indexes written, so cell (3,2) gives 4 and
// 3. Rows 0 to 2 exist but hold no cells.
TEST(ImpCellsTest, StoringCreatesRowsUpToTheCellAndGrowsTheExtent) {
  TSpreadSheetCells cells;
  cells.SetCellValue(3, 2, Variant(int32_t(7)), taRightJustify, 5);
  ASSERT_EQ(cells.Count(), 4);
  for (int row = 0; row < 3; ++row) {
    ASSERT_NE(cells.Row(row), nullptr);
    EXPECT_EQ(cells.Row(row)->Index, row);
    EXPECT_EQ(cells.Row(row)->Cols.Count(), 0);
  }
  EXPECT_EQ(cells.RowCount, 4);
  EXPECT_EQ(cells.ColCount, 3);
  const TImpCell* cell = cells.Cell(3, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Alignment(), taRightJustify);
  EXPECT_EQ(cell->FormatIndex(), 5);
  EXPECT_EQ(cells.Row(3)->Cols.Cell(1), nullptr);  // the gap before the cell holds no cell

  // Writing the same cell again replaces its alignment as well as its value.
  cells.SetCellValue(3, 2, Variant(u"later"), taCenter, 1);
  EXPECT_EQ(cells.GetCellValue(3, 2).ToUnicode(), u"later");
  EXPECT_EQ(cells.Cell(3, 2)->Alignment(), taCenter);
}

// CellRoom measures the room the rows take. One cell at column 255 on every row must cost about
// one slot per row, not 256, and filling a row right to left may reserve up to 32 slots as the row
// grows.
TEST(ImpCellsTest, RowsTakeRoomForTheirUsedColumnsOnly) {
  constexpr int kRows = 20000;
  struct Case {
    const char* what;
    std::vector<int> columns;  // filled in this order on every row
    std::size_t maxRoomPerRow;
  };
  const Case kCases[] = {
      {"one cell far right", {255}, 1},
      {"dense, left to right", {0, 1, 2, 3, 4, 5, 6, 7}, 8},
      {"right to left", {7, 6, 5, 4, 3, 2, 1, 0}, 32},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TSpreadSheetCells cells;
    for (int row = 0; row < kRows; ++row)
      for (int column : c.columns)
        cells.SetCellValue(row, column, Variant(row * 1000.0 + column), taLeftJustify, 0);
    // Room goes to rows as they grow; the first rows grow before the column count is known.
    EXPECT_LE(cells.CellRoom(), kRows * c.maxRoomPerRow + 4096);
    for (int row : {0, kRows / 2, kRows - 1}) {
      for (int column : c.columns)
        EXPECT_EQ(cells.GetCellValue(row, column).ToDouble(), row * 1000.0 + column);
      const int last = *std::max_element(c.columns.begin(), c.columns.end());
      // Cols.Count is the highest used column plus one even where the row is sparse, and indexes
      // -1 and last + 1 have no cell.
      EXPECT_EQ(cells.Row(row)->Cols.Count(), last + 1);
      for (int column = -1; column <= last + 1; ++column) {
        const bool used = std::count(c.columns.begin(), c.columns.end(), column) != 0;
        EXPECT_EQ(cells.Cell(row, column) != nullptr, used) << row << "," << column;
      }
    }
  }
}

TEST(ImpCellsTest, CellsKeepTheirValuesWhateverTheDeclaredExtent) {
  // The declared extent only sizes the store's pages: one that matches the cells, one far
  // larger than them, one far smaller and none.
  const struct {
    const char* what;
    int declaredRows, declaredColumns;
  } kCases[] = {
      {"matching", 12000, 12},
      {"far larger", 65536, 256},
      {"far smaller", 10, 2},
      {"none", 0, 0},
  };
  constexpr int kRows = 12000, kColumns = 12;
  const auto text = [](int row, int column) {
    return u"r" + std::u16string(1, static_cast<char16_t>(u'a' + column)) +
           std::u16string(static_cast<std::size_t>(row % 7), u'x');
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TSpreadSheetCells cells;
    for (int round = 0; round < 2; ++round) {  // a cleared store fills again
      cells.DimLastRow = c.declaredRows;
      cells.DimLastColumn = c.declaredColumns;
      for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
          const Variant value =
              column != 1 ? Variant(row * 10.0 + column) : Variant(text(row, column));
          cells.SetCellValue(row, column, value, taLeftJustify, row % 5);
        }
      }
      ASSERT_EQ(cells.Count(), kRows);
      bool same = true;
      for (int row = 0; row < kRows; ++row) {
        same = same && cells.Row(row)->Index == row;
        for (int column = 0; column < kColumns; ++column) {
          const Variant value = cells.GetCellValue(row, column);
          // FormatIndex row % 5 checks that each cell's format survives alongside its value.
          same = same && cells.Cell(row, column)->FormatIndex() == row % 5 &&
                 (column != 1 ? value.ToDouble() == row * 10.0 + column
                              : value.ToUnicode() == text(row, column));
        }
      }
      EXPECT_TRUE(same);
      cells.Clear();
    }
  }
}

// Cells next to the stored one, and cells far beyond the extent, all read as Null rather than
// raising.
TEST(ImpCellsTest, GetCellValueIsNullWhereThereIsNoCell) {
  TSpreadSheetCells cells;
  cells.SetCellValue(1, 1, Variant(1.5), taLeftJustify, 0);
  const struct { int row, column; } kMissing[] = {{0, 0}, {1, 0}, {1, 2}, {2, 1}, {1000, 1000}};
  for (const auto& c : kMissing)
    EXPECT_TRUE(cells.GetCellValue(c.row, c.column).IsNull()) << c.row << "," << c.column;
  EXPECT_EQ(cells.GetCellValue(1, 1).ToDouble(), 1.5);
}

// Every kind comes back out as it went in; for the array only the type and the second element are
// compared.
TEST(ImpCellsTest, ValuesKeepTheirKind) {
  const Variant kValues[] = {
      Variant(int8_t(-5)),
      Variant(int16_t(-300)),
      Variant(int32_t(-70000)),
      Variant(uint32_t(4000000000u)),
      Variant(int64_t(1) << 40),
      Variant(2.25),
      Variant::FromCurrency(12345),
      Variant::FromDate(45351.5),
      Variant(true),
      Variant(false),
      Variant::FromAnsi("caf\xE9"),
      Variant::FromUnicode(u"\u20AC uro"),
      Variant::FromAnsi(""),
      Variant::ArrayOf({Variant(1.0), Variant(u"x")}),
  };
  TSpreadSheetCells cells;
  for (int i = 0; i < static_cast<int>(std::size(kValues)); ++i) {
    cells.SetCellValue(0, i, kValues[i], taLeftJustify, 0);
    const Variant back = cells.GetCellValue(0, i);
    EXPECT_EQ(back.Type(), kValues[i].Type()) << i;
    if (kValues[i].IsArray()) {
      EXPECT_EQ(back.At(1).ToUnicode(), u"x");
    } else {
      EXPECT_EQ(back, kValues[i]) << i;
    }
  }
}

// A copy made with Assign keeps the shared text after the original cell, the moved cell and the
// CellText handle are all gone. The size check pins TImpCell at 16 bytes.
TEST(ImpCellsTest, CopiedCellsShareTextAndOutliveTheOriginal) {
  CellText text = CellText::FromUnicode(u"shared");
  TImpCell copy;
  {
    TImpCell first = TImpCell::Text(text, 3, taCenter);
    copy.Assign(first);
    TImpCell moved = std::move(first);
    EXPECT_FALSE(first.HasValue());  // NOLINT: a moved-from cell is left without a value
  }
  text = CellText();
  EXPECT_EQ(copy.Value().ToUnicode(), u"shared");
  EXPECT_EQ(copy.FormatIndex(), 3);
  EXPECT_EQ(copy.Alignment(), taCenter);
  EXPECT_EQ(sizeof(TImpCell), 16u);
}

// A negative row or column throws EListError and leaves the store empty.
TEST(ImpCellsTest, NegativeIndexesAreRefused) {
  TSpreadSheetCells cells;
  EXPECT_THROW(cells.SetCellValue(-1, 0, Variant(1.0), taLeftJustify, 0), EListError);
  EXPECT_THROW(cells.SetCellValue(0, -1, Variant(1.0), taLeftJustify, 0), EListError);
  EXPECT_EQ(cells.Count(), 0);
}

// Clear zeroes the declared and the grown extents but keeps the AutoExtent choice.
TEST(ImpCellsTest, ClearKeepsAutoExtent) {
  TSpreadSheetCells cells;
  cells.AutoExtent = false;
  cells.SetCellValue(2, 2, Variant(1.0), taLeftJustify, 0);
  EXPECT_EQ(cells.RowCount, 0);  // without AutoExtent the extent is only what was declared
  cells.DimLastRow = cells.DimLastColumn = cells.RowCount = cells.ColCount = 9;
  cells.Clear();
  EXPECT_EQ(cells.Count(), 0);
  EXPECT_EQ(cells.DimLastRow + cells.DimLastColumn + cells.RowCount + cells.ColCount, 0);
  EXPECT_FALSE(cells.AutoExtent);
}

// GetSheet creates sheets up to the index asked for, and at least one, each named Sheet plus its
// index + 1. After the first of three is deleted, AddSheet returns index 2 and names it Sheet3
// from that index. Delete and Items throw EListError outside the list.
TEST(ImpCellsTest, GetSheetCreatesEveryMissingSheet) {
  TSpreadSheets sheets;
  EXPECT_EQ(sheets.GetSheet(-5).Name(), u"Sheet1");
  EXPECT_EQ(sheets.Count(), 1);
  TSpreadSheets more;
  EXPECT_EQ(more.GetSheet(2).Name(), u"Sheet3");
  ASSERT_EQ(more.Count(), 3);
  EXPECT_EQ(more.Items(1).Name(), u"Sheet2");
  more.Delete(0);
  EXPECT_EQ(more.AddSheet(), 2);
  EXPECT_EQ(more.Items(2).Name(), u"Sheet3");
  EXPECT_THROW(more.Delete(3), EListError);
  EXPECT_THROW(more.Items(-1), EListError);
  more.Clear();
  EXPECT_EQ(more.Count(), 0);
}

// The result is zero-based and letters may be in either case: ZZ is 26 * 26 + 26 - 1 = 701. An
// index not below colCount gives -1, as does any character that is not an ASCII letter, and a run
// too long for an int gives -1 instead of wrapping.
TEST(ImpCellsTest, FromLetters) {
  const struct {
    const char* text;
    int colCount;
    int expected;
  } kCases[] = {
      {"A", 256, 0},
      {"Z", 256, 25},
      {"AA", 256, 26},
      {"ab", 30, 27},
      {"AZ", 256, 51},
      {"IV", 256, 255},
      {"ZZ", 702, 701},
      {"AAA", 703, 702},
      {"", 1, 0},
      {"", 0, -1},
      {"A1", 30, -1},
      {"C", 2, -1},
      {"B C", 30, -1},
      {"\xC0", 30, -1},
      // A long run of letters must not overflow into a small or negative number.
      {"ZZZZZZZZZZZZZZZZZZZZ", 2147483647, -1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ColumnIndexFromLetters(std::string_view(c.text), c.colCount), c.expected) << c.text;
  }
  EXPECT_EQ(ColumnIndexFromLetters(std::u16string_view(u"aa"), 30), 26);
  EXPECT_EQ(ColumnIndexFromLetters(std::u16string_view(u"\u0100"), 30), -1);
}

// Letters are made from a one-based number, so 27 is AA, and 0 or below gives empty text.
TEST(ImpCellsTest, FromIndex) {
  const struct {
    int n;
    const char* expected;
  } kCases[] = {{1, "A"},    {26, "Z"},   {27, "AA"},   {52, "AZ"}, {53, "BA"},
                {256, "IV"}, {702, "ZZ"}, {703, "AAA"}, {0, ""},    {-3, ""}};
  for (const auto& c : kCases) EXPECT_EQ(ColumnLettersFromIndex(c.n), c.expected) << c.n;
  // Every 37th number up to 20000 converts to letters and back to its zero-based index.
  for (int n = 1; n <= 20000; n += 37) {
    EXPECT_EQ(ColumnIndexFromLetters(ColumnLettersFromIndex(n), 20000), n - 1) << n;
  }
}

}  // namespace
}  // namespace vz
