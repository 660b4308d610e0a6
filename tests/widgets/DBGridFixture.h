#pragma once
// A scratch copy of recipients in an in-memory table (the table engine's lmClear mode: it filters
// through OnFilterRecord and locates), bound to a data source, and a grid over it in a shown
// window.
#include <QHeaderView>
#include <QTest>
#include <memory>
#include <string>

#include "DBControlFixture.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "storage/ArnoTable.h"
#include "widgets/DBGrid.h"
#include "widgets/DBGridHeader.h"
#include "widgets/DBGridModel.h"
#include "widgets/DBGridView.h"

namespace vz::test {

// MemClienti: Selezione Boolean, Descrizione String 40, ImportoEsecutore Float, Citta String
// 25, Categoria String 10, Codice Integer; open and shown through `source`.
struct Recipients {
  TArnoTable table;
  TDataSource source;

  Recipients() {
    table.SetName("MemClienti");
    table.FieldDefs().Add("Selezione", ftBoolean);
    table.FieldDefs().Add("Descrizione", ftString, 40);
    table.FieldDefs().Add("ImportoEsecutore", ftFloat);
    table.FieldDefs().Add("Citta", ftString, 25);
    table.FieldDefs().Add("Categoria", ftString, 10);
    table.FieldDefs().Add("Codice", ftInteger);
    table.Open();
    source.SetDataSet(&table);
  }
  ~Recipients() { source.SetDataSet(nullptr); }

  void Add(bool selected, const std::string& descrizione, const std::string& citta,
           const std::string& categoria = "") {
    const int codice = table.RecordCount() + 1;
    table.AppendRecord({Variant(selected), Variant::FromAnsi(descrizione), Variant(1.5),
                        Variant::FromAnsi(citta), Variant::FromAnsi(categoria),
                        Variant(int32_t(codice))});
  }
  // `count` rows "R01".."Rnn" in "Citta01".., every third one selected; then the first is current.
  void AddNumbered(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      Add(i % 3 == 0, "R" + n, "Citta" + n);
    }
    table.First();
  }
  std::string Current(const char* field) { return table.FieldByName(field)->AsString(); }
};

// The columns of the automatic creation's selection grid.
inline std::vector<DBGridColumn> SelectionColumns() {
  std::vector<DBGridColumn> columns(6);
  columns[0].fieldName = "Selezione";
  columns[1].fieldName = "Descrizione";
  columns[1].readOnly = true;
  columns[2].fieldName = "ImportoEsecutore";
  columns[2].title = "Importo";
  columns[3].fieldName = "Citta";
  columns[3].readOnly = true;
  columns[4].fieldName = "Categoria";
  columns[5].fieldName = "Codice";
  columns[5].visible = false;
  return columns;
}

// A grid over `source` in a shown window, `height` pixels high.
struct ShownGrid {
  TestWindow window;
  DBGrid* grid;

  explicit ShownGrid(TDataSource& source, int height = 160) : grid(new DBGrid(&window)) {
    grid->setGeometry(0, 0, 400, height);
    grid->setDataSource(&source);
  }
  bool Show() { return window.ShowActive(); }
  DBGridModel& Model() { return *grid->model(); }
  // The text shown in window row `row`, column `column`.
  std::string Text(int row, int column) {
    return Model().index(row, column).data().toString().toStdString();
  }
  int CurrentRow() { return grid->view()->currentIndex().row(); }
  // The text in the view's current row at `column`.
  std::string CurrentText(int column) { return Text(CurrentRow(), column); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(grid->view(), key, modifiers);
  }
  QPoint CellCenter(int row, int column) {
    return grid->view()->visualRect(Model().index(row, column)).center();
  }
  void ClickCell(int row, int column) {
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, CellCenter(row, column));
  }
  // A click on the title part of `column`'s header section.
  void ClickTitle(int column) {
    DBGridHeader* header = grid->header();
    const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                       4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
  }
};

}  // namespace vz::test
