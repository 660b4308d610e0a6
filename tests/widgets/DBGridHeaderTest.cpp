/*
 * Tests the grid's filter row. Text typed into a header filter cell filters the table by
 * containment without regard to case, and the conditions of several columns combine. The record
 * condition set on the grid combines with them too, and clearing the filter or destroying the grid
 * leaves every record accepted. Yielded reads the table itself, so the checks see the table's
 * filtering and not only the view's rows.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>

#include "DBGridFixture.h"
#include "storage/ArnoDatasetFixture.h"

namespace vz::test {
namespace {

// The Descrizione values of the records the table yields, joined by ','.
std::string Yielded(Recipients& data) {
  return testing::Column(data.table, "Descrizione");
}

struct DBGridHeaderTest : ::testing::Test {
  Recipients data;
  std::unique_ptr<ShownGrid> shown;

  void SetUp() override {
    data.Add(true, "Alfa", "Roma", "a1");
    data.Add(false, "Beta", "ROVIGO", "b1");
    data.Add(true, "Gamma", "Bari", "A2");
    data.Add(false, "Delta", "Fiumicino (RM)", "c");
    // At 300 pixels high, the window has room for the four records and the filter row.
    shown = std::make_unique<ShownGrid>(data.source, 300);
    shown->grid->setColumns(SelectionColumns());
    shown->grid->setFilterRowVisible(true);
    ASSERT_TRUE(shown->Show());
  }
  // Clicks the filter cell of `column` and types `text` into its editor.
  void TypeFilter(int column, const char* text) {
    DBGridHeader* header = shown->grid->header();
    // A click in a column's filter rect opens that column's editor; selectAll then makes the typed
    // text replace whatever the cell held.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->filterRect(column).center());
    QLineEdit* editor = header->openFilterEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
  }
};

TEST_F(DBGridHeaderTest, FilterRowFiltersTheTableIgnoringCaseAndClears) {
  struct Case {
    int column;
    const char* text;
    const char* yielded;
  };
  // The cases run in order and build on each other. The second adds Categoria "a" to the Citta
  // "ro" condition, so of Alfa (Roma, a1) and Beta (ROVIGO, b1) only Alfa is left.
  const Case kCases[] = {
      {3, "ro", "Alfa,Beta"},  // Citta contains "ro" in any case
      {4, "A", "Alfa"},        // and Categoria contains "a"
      {4, "", "Alfa,Beta"},    // an emptied cell is no condition
      {3, "rm", "Delta"},     {1, "zz", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
    if (*c.text) {
      TypeFilter(c.column, c.text);
    } else {
      // To empty a cell, one character is typed and then erased, so the editor ends empty after a
      // change.
      TypeFilter(c.column, "x");
      QTest::keyClick(shown->grid->header()->openFilterEditor(), Qt::Key_Backspace);
    }
    EXPECT_TRUE(data.table.Filtered());
    // The model's row count follows the filtered record count, so the view holds no rows that the
    // filter drops.
    EXPECT_EQ(shown->Model().rowCount(), data.table.RecordCount());
    EXPECT_EQ(Yielded(data), c.yielded);
  }
  shown->grid->clearFilter();
  EXPECT_FALSE(data.table.Filtered());
  EXPECT_EQ(Yielded(data), "Alfa,Beta,Gamma,Delta");
  EXPECT_EQ(shown->Model().rowCount(), 4);  // the window holds them all
  EXPECT_EQ(shown->grid->filterText(3), "");
}

TEST_F(DBGridHeaderTest, TheWindowsConditionCombinesWithTheFilterRow) {
  shown->grid->setFilterText(4, "a");
  EXPECT_EQ(Yielded(data), "Alfa,Gamma");
  shown->grid->setRecordCondition(
      [](TDataSet& table) { return table.FieldByName("Citta")->AsString() != "Bari"; });
  shown->grid->applyFilter();
  EXPECT_EQ(Yielded(data), "Alfa");
  shown->grid->clearFilter();
  // clearFilter drops only the filter-row texts, so the record condition still hides Gamma.
  EXPECT_EQ(Yielded(data), "Alfa,Beta,Delta");
  shown->grid->setRecordCondition(nullptr);
  shown->grid->applyFilter();
  EXPECT_FALSE(data.table.Filtered());
}

TEST_F(DBGridHeaderTest, ClicksOnTheFilterRowAreNoTitleClicks) {
  QSignalSpy titles(shown->grid, &DBGrid::titleClicked);
  DBGridHeader* header = shown->grid->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->filterRect(1).center());
  EXPECT_EQ(titles.size(), 0);
  ASSERT_NE(header->openFilterEditor(), nullptr);
  EXPECT_EQ(header->openFilterEditor()->geometry().center().x(),
            header->filterRect(1).center().x());
  shown->ClickTitle(1);
  EXPECT_EQ(titles.size(), 1);
}

TEST_F(DBGridHeaderTest, TheFilterLeftOnTheTableAcceptsAllOnceTheGridIsGone) {
  shown->grid->setFilterText(3, "ro");
  EXPECT_EQ(Yielded(data), "Alfa,Beta");
  // Once the grid is destroyed, turning filtering back on yields all four records, so the texts
  // typed into it no longer apply.
  shown.reset();
  data.table.SetFiltered(true);
  EXPECT_EQ(Yielded(data), "Alfa,Beta,Gamma,Delta");
}

}  // namespace
}  // namespace vz::test
