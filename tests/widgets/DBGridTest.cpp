/*
 * Tests DBGrid over the Recipients table. The model buffers only the rows that fit, and the view's
 * current row and the dataset's cursor follow each other through keys, clicks and the scroll bar.
 * The tests also cover column titles and widths, the check box, typed edits, search in read-only
 * columns, Enter moving across cells, and updates made while controls are disabled. Each test
 * builds its own table and grid and shows the window before sending input.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>

#include "DBGridFixture.h"
#include "db/DataSetGuards.h"

namespace vz::test {
namespace {

TEST(DBGridTest, ShowsAWindowOfRecordsAndFollowsTheCursorBothWays) {
  Recipients data;
  data.AddNumbered(30);
  ShownGrid shown(data.source);
  ASSERT_TRUE(shown.Show());
  // How many records are buffered depends on the 160-pixel height and the row height, so the test
  // bounds the count instead of fixing it.
  const int rows = shown.Model().rowCount();
  ASSERT_GT(rows, 2);
  ASSERT_LT(rows, 30);  // only the records that fit are buffered
  EXPECT_EQ(shown.Text(0, 1), "R01");
  // The last buffered row holds the record numbered `rows`, zero-padded like AddNumbered's names;
  // for example, 7 rows end with "R07".
  EXPECT_EQ(shown.Text(rows - 1, 1),
            "R" + std::string(rows < 10 ? "0" : "") + std::to_string(rows));

  // The dataset moves: the view's current row shows its current record.
  data.table.MoveBy(12);
  EXPECT_EQ(shown.CurrentText(1), data.Current("Descrizione"));
  EXPECT_EQ(data.Current("Descrizione"), "R13");

  // The operator moves: the dataset follows.
  struct Case {
    const char* step;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* current;
  };
  // The cases run in sequence from R13: Down, Up back, Ctrl+End to the last record, Ctrl+Home to
  // the first.
  const Case kCases[] = {
      {"down", Qt::Key_Down, Qt::NoModifier, "R14"},
      {"up", Qt::Key_Up, Qt::NoModifier, "R13"},
      {"end of data", Qt::Key_End, Qt::ControlModifier, "R30"},
      {"start of data", Qt::Key_Home, Qt::ControlModifier, "R01"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.step);
    shown.Key(c.key, c.modifiers);
    EXPECT_EQ(data.Current("Descrizione"), c.current);
    EXPECT_EQ(shown.CurrentText(1), c.current);
  }
  // After Ctrl+Home, R01 heads the window, so window row 2 holds R03; the click also makes column
  // 3 current.
  shown.ClickCell(2, 3);
  EXPECT_EQ(data.Current("Descrizione"), "R03");
  EXPECT_EQ(shown.grid->currentColumn(), 3);
  QScrollBar* bar = shown.grid->scrollBar();
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(data.Current("Descrizione"), "R30");
  // The scroll bar's value is the zero-based record number: R30 gives 29, and dragging to 14 makes
  // R15 current.
  EXPECT_EQ(bar->value(), 29);
  EXPECT_EQ(shown.CurrentText(1), "R30");
  bar->setSliderPosition(14);  // dragged to the middle
  EXPECT_EQ(data.Current("Descrizione"), "R15");
  EXPECT_EQ(shown.CurrentText(1), "R15");
  // A page step up moves back by the number of rows in the window. For example, with 7 rows, RecNo
  // goes from 15 to 8 and the value from 14 to 7.
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(data.table.RecNo(), 15 - rows);
  EXPECT_EQ(bar->value(), 14 - rows);
}

TEST(DBGridTest, DownOnTheLastRecordAppendsNothing) {
  Recipients data;
  data.AddNumbered(3);
  ShownGrid shown(data.source);
  shown.grid->setColumns(SelectionColumns());
  ASSERT_TRUE(shown.Show());
  // Down pressed twice on the last record must leave three records, browse state and three model
  // rows.
  shown.Key(Qt::Key_End, Qt::ControlModifier);
  shown.Key(Qt::Key_Down);
  shown.Key(Qt::Key_Down);
  EXPECT_EQ(data.table.RecordCount(), 3);
  EXPECT_EQ(data.table.State(), dsBrowse);
  EXPECT_EQ(shown.Model().rowCount(), 3);
  EXPECT_EQ(shown.CurrentText(1), "R03");
}

TEST(DBGridTest, TitlesAndWidthsAsGivenAndTitleClicksReportColumnAndField) {
  Recipients data;
  data.AddNumbered(3);
  // The label is set as an 8-bit string, and the header is expected to show it as "Città",
  // converted to Unicode.
  data.table.FieldByName("Citta")->SetDisplayLabel("Citt\xE0");
  ShownGrid shown(data.source);
  std::vector<DBGridColumn> columns(3);
  // Each column is given as field name, title and width. An empty title shows the field's display
  // label, and a width of 0 takes the header's default section size, as the Importo case checks.
  columns[0] = {"Descrizione", {}, 130};
  columns[1] = {"Citta", {}, 120};
  columns[2] = {"ImportoEsecutore", "Importo", 0};
  shown.grid->setColumns(columns);
  shown.grid->setReadOnly(true);
  ASSERT_TRUE(shown.Show());
  QSignalSpy clicks(shown.grid, &DBGrid::titleClicked);

  struct Case {
    const char* title;
    int width;
    const char* field;
  };
  const Case kCases[] = {
      {"Descrizione", 130, "Descrizione"},
      {"Città", 120, "Citta"},
      {"Importo", shown.grid->header()->defaultSectionSize(), "ImportoEsecutore"},
  };
  for (int column = 0; column < 3; ++column) {
    const Case& c = kCases[column];
    SCOPED_TRACE(c.title);
    EXPECT_EQ(shown.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromUtf8(c.title));
    EXPECT_EQ(shown.grid->view()->columnWidth(column), c.width);
    shown.ClickTitle(column);
    ASSERT_EQ(clicks.size(), column + 1);
    EXPECT_EQ(clicks.last().at(0).toInt(), column);
    // titleClicked carries the column index and that column's TField, and the click also moves the
    // sort indicator to that column.
    EXPECT_EQ(clicks.last().at(1).value<TField*>()->FieldName(), c.field);
    EXPECT_EQ(shown.grid->header()->sortIndicatorSection(), column);
  }
}

TEST(DBGridTest, FittedColumnsFillTheWidthInTheirProportions) {
  Recipients data;
  ShownGrid shown(data.source);
  std::vector<DBGridColumn> columns(3);
  columns[0] = {"Descrizione", "Comune", 100};
  columns[1] = {"Categoria", "PR", 20};
  columns[2] = {"Citta", "Cap", 50};
  shown.grid->setColumns(columns);
  shown.grid->setFitColumnsToWidth(true);
  ASSERT_TRUE(shown.Show());
  QTableView* view = shown.grid->view();
  const int width = view->viewport()->width();
  EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), width);
  // The widths keep the 100:20:50 proportions (total 170) under integer division; a viewport 340
  // wide gives 200 and 40. Since the sum must equal the width, the third column takes what
  // rounding leaves over.
  EXPECT_EQ(view->columnWidth(0), 100 * width / 170);
  EXPECT_EQ(view->columnWidth(1), 20 * width / 170);
}

TEST(DBGridTest, TypingInAReadOnlyColumnSearchesItsField) {
  Recipients data;
  // Descrizione and Citta get the same name; with no columns set, column 1 is Descrizione.
  for (const char* city : {"Bari", "Roma", "Rovigo", "Torino"}) data.Add(false, city, city);
  data.table.First();
  ShownGrid shown(data.source);
  shown.grid->setReadOnly(true);
  ASSERT_TRUE(shown.Show());
  shown.grid->setCurrentColumn(1);

  // The typed keys build a prefix matched without regard to case, so "rov" finds Rovigo.
  QTest::keyClicks(shown.grid->view(), "rov");
  EXPECT_EQ(data.Current("Descrizione"), "Rovigo");
  EXPECT_EQ(shown.grid->searchText(), "rov");
  EXPECT_EQ(shown.CurrentText(1), "Rovigo");
  QTest::keyClicks(shown.grid->view(), "x");  // nothing begins so: the text and record stay
  EXPECT_EQ(shown.grid->searchText(), "rov");
  EXPECT_EQ(data.Current("Descrizione"), "Rovigo");
  // Two backspaces cut the text to "r", and the match becomes Roma.
  shown.Key(Qt::Key_Backspace);
  shown.Key(Qt::Key_Backspace);
  EXPECT_EQ(data.Current("Descrizione"), "Roma");
  // Up moves to Bari and starts a fresh text, so "T" finds Torino rather than searching "rT".
  shown.Key(Qt::Key_Up);  // a move starts a new search
  QTest::keyClicks(shown.grid->view(), "T");
  EXPECT_EQ(data.Current("Descrizione"), "Torino");
}

TEST(DBGridTest, DoubleClickAndEnterAreReported) {
  Recipients data;
  data.AddNumbered(4);
  ShownGrid shown(data.source);
  shown.grid->setReadOnly(true);
  ASSERT_TRUE(shown.Show());
  QSignalSpy doubleClicks(shown.grid, &DBGrid::recordDoubleClicked);
  QSignalSpy enters(shown.grid, &DBGrid::enterPressed);
  // The platform sends a press before the double click.
  shown.ClickCell(2, 1);
  QTest::mouseDClick(shown.grid->view()->viewport(), Qt::LeftButton, {}, shown.CellCenter(2, 1));
  EXPECT_EQ(doubleClicks.size(), 1);
  EXPECT_EQ(data.Current("Descrizione"), "R03");
  // Enter is reported but leaves the current record where it was.
  shown.Key(Qt::Key_Return);
  EXPECT_EQ(enters.size(), 1);
  EXPECT_EQ(data.Current("Descrizione"), "R03");
}

TEST(DBGridTest, ClickingTheCheckBoxEditsAndPostsTheRecord) {
  Recipients data;
  data.AddNumbered(3);
  ShownGrid shown(data.source);
  shown.grid->setColumns(SelectionColumns());
  ASSERT_TRUE(shown.Show());
  ASSERT_EQ(shown.Model().index(1, 0).data(Qt::CheckStateRole), Qt::Unchecked);
  const int changes = data.table.UnsavedChangeCount();

  const QRect cell = shown.grid->view()->visualRect(shown.Model().index(1, 0));
  // A click 10 pixels in from the cell's left edge toggles the value and posts it, leaving browse
  // state and one more unsaved change.
  QTest::mouseClick(shown.grid->view()->viewport(), Qt::LeftButton, {},
                    QPoint(cell.left() + 10, cell.center().y()));
  EXPECT_EQ(data.table.State(), dsBrowse);
  EXPECT_EQ(data.Current("Descrizione"), "R02");
  EXPECT_TRUE(data.table.FieldByName("Selezione")->AsBoolean());
  EXPECT_EQ(shown.Model().index(1, 0).data(Qt::CheckStateRole), Qt::Checked);
  EXPECT_EQ(data.table.UnsavedChangeCount(), changes + 1);

  shown.Key(Qt::Key_Space);  // the keyboard toggles it back
  EXPECT_FALSE(data.table.FieldByName("Selezione")->AsBoolean());
  EXPECT_EQ(data.table.State(), dsBrowse);
}

TEST(DBGridTest, OnlyEditableColumnsTakeTypedValues) {
  Recipients data;
  data.AddNumbered(2);
  ShownGrid shown(data.source);
  shown.grid->setColumns(SelectionColumns());
  ASSERT_TRUE(shown.Show());
  // SelectionColumns makes Descrizione read-only and leaves Categoria editable.
  EXPECT_FALSE(shown.Model().flags(shown.Model().index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(shown.Model().flags(shown.Model().index(0, 4)) & Qt::ItemIsEditable);

  shown.grid->setCurrentColumn(4);
  QTest::keyClicks(shown.grid->view(), "V");  // opens the editor, which takes the rest
  QTest::keyClicks(QApplication::focusWidget(), "IP");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Until the queued call runs, the field still holds the old value.
  QCoreApplication::processEvents();  // the editor commits through a queued call
  EXPECT_EQ(data.Current("Categoria"), "VIP");
  EXPECT_EQ(data.table.State(), dsBrowse);
  EXPECT_EQ(shown.Text(0, 4), "VIP");

  shown.grid->setCurrentColumn(1);  // read-only: typing searches instead
  QTest::keyClicks(shown.grid->view(), "R02");
  EXPECT_EQ(data.Current("Descrizione"), "R02");
}

TEST(DBGridTest, EnterMovesToTheNextShownCellThenToTheNextRecord) {
  Recipients data;
  data.AddNumbered(2);
  ShownGrid shown(data.source);
  shown.grid->setColumns(SelectionColumns());
  shown.grid->setEnterMovesToNextCell(true);
  ASSERT_TRUE(shown.Show());
  shown.grid->setCurrentColumn(3);
  shown.Key(Qt::Key_Return);
  EXPECT_EQ(shown.grid->currentColumn(), 4);
  // From column 3, Enter goes to column 4; column 5 is hidden, so the next Enter moves on to the
  // next record's column 0.
  shown.Key(Qt::Key_Return);  // Codice is hidden: the next record's first column
  EXPECT_EQ(shown.grid->currentColumn(), 0);
  EXPECT_EQ(data.Current("Descrizione"), "R02");
  EXPECT_EQ(shown.CurrentText(1), "R02");
}

TEST(DBGridTest, NothingIsReadWhileControlsAreDisabled) {
  Recipients data;
  data.AddNumbered(5);
  ShownGrid shown(data.source);
  ASSERT_TRUE(shown.Show());
  {
    // While the disabler lives, the grid's buffer is not refreshed, so cell (0, 4) still shows the
    // old empty Categoria. Once it goes, the grid shows "X" and the record the loop stopped on,
    // R05.
    ControlsDisabler frozen(data.table);
    for (data.table.First(); !data.table.Eof(); data.table.Next()) {
      data.table.Edit();
      data.table.FieldByName("Categoria")->SetAsString("X");
      data.table.Post();
    }
    EXPECT_EQ(shown.Text(0, 4), "");
  }
  EXPECT_EQ(shown.Text(0, 4), "X");
  EXPECT_EQ(shown.CurrentText(1), "R05");
}

TEST(DBGridTest, ShowsAnyDatasetTheInMemoryBatchIncluded) {
  BoundBatch batch;
  batch.Add("Primo", "", "", "True");
  batch.Add("Secondo", "", "", "False");
  ShownGrid shown(batch.source);
  ASSERT_TRUE(shown.Show());
  // With no columns set, the grid makes one column for each visible field of the batch: six.
  ASSERT_EQ(shown.Model().columnCount(), 6);  // every visible field: not the hidden RecId
  EXPECT_EQ(shown.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome");
  EXPECT_EQ(shown.Text(0, 0), "Primo");
  EXPECT_EQ(shown.Model().index(0, 3).data(Qt::CheckStateRole), Qt::Checked);
  EXPECT_EQ(shown.CurrentText(0), "Secondo");  // the last append stays current
  shown.Key(Qt::Key_Up);
  EXPECT_EQ(batch.nome->AsString(), "Primo");
  // Window row 1 holds "Secondo", so the click makes it the dataset's current record.
  shown.ClickCell(1, 2);
  EXPECT_EQ(batch.nome->AsString(), "Secondo");
}

}  // namespace
}  // namespace vz::test
