#pragma once
// DBGrid: a data-aware grid over a data source, built on Qt's model/view. The view shows the
// data link's window of records (DBGridModel), as many as fit its height; the dataset's current
// record is the view's current row both ways: moving the dataset moves the row, and keys,
// clicks, the wheel and the scroll bar move the dataset (up/down, page up/down, Ctrl+Home and
// Ctrl+End go to its ends). The grid never inserts or deletes records: a down key on the last
// record does nothing.
//
// Read-only use (registries, pickers): titles, widths and fitting to the width; title clicks
// reported with the column and its field and marked with a sort indicator; typing in a
// read-only column searches incrementally on its field (the dataset's Locate); double clicks
// and Enter reported.
// Editable use: columns that may change (Boolean fields as check boxes), Enter moving to the next
// cell, and a filter row whose conditions apply at once to the dataset itself: the grid installs
// one OnFilterRecord handler that tests the filter row's conditions and the window's own record
// condition (setRecordCondition) together, and switches Filtered on while either holds something.
// Every action the operator starts runs through the error guard.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "widgets/DBGridColumn.h"
#include "widgets/DBGridFilter.h"
#include "widgets/IncrementalSearch.h"

class QKeyEvent;
class QScrollBar;

namespace vz {

class DBGridHeader;
class DBGridModel;
class DBGridView;
class TDataSet;
class TDataSource;
class TField;

class DBGrid : public QWidget {
  Q_OBJECT

 public:
  explicit DBGrid(QWidget* parent = nullptr);
  ~DBGrid() override;

  // Not owned; must outlive the grid or be unset first.
  void setDataSource(TDataSource* source);
  TDataSource* dataSource() const;

  // The columns in order; without any, every visible field is shown with default widths.
  void setColumns(std::vector<DBGridColumn> columns);
  int columnCount() const;
  // The field of `column`, or null while the dataset is closed.
  TField* columnField(int column) const;
  int currentColumn() const;
  void setCurrentColumn(int column);

  void setReadOnly(bool value);
  bool isReadOnly() const;
  // Column widths scaled so that the visible columns fill the grid's width.
  void setFitColumnsToWidth(bool value);
  // Enter moves to the next cell (after the last column, the first of the next record).
  void setEnterMovesToNextCell(bool value) { enterMovesToNextCell_ = value; }

  // The sort indicator on `column`'s title; a negative column removes it.
  void setSortMarker(int column, Qt::SortOrder order = Qt::AscendingOrder);
  int sortMarkerColumn() const;

  // ---- Filter row ----
  void setFilterRowVisible(bool value);
  void setFilterText(int column, const QString& text);
  QString filterText(int column) const;
  void clearFilter();
  // The window's own condition on the record the dataset shows; combined with the filter row's
  // in the dataset's OnFilterRecord handler. Call applyFilter to apply a change.
  void setRecordCondition(std::function<bool(TDataSet&)> condition);
  // Installs the handler and sets Filtered: on while a condition exists, off otherwise; the
  // dataset's records are filtered again.
  void applyFilter();
  // Whether the record `dataSet` shows passes the filter row and the record condition.
  bool filterAccepts(TDataSet& dataSet) const;

  // The text typed so far by incremental search.
  QString searchText() const { return search_.Text(); }
  DBGridView* view() const { return view_; }
  DBGridHeader* header() const { return header_; }
  DBGridModel* model() const { return model_; }
  QScrollBar* scrollBar() const { return scrollBar_; }

 signals:
  // A click on the title of `column` (position in the columns, from 0) showing `field`.
  void titleClicked(int column, vz::TField* field);
  void recordDoubleClicked();
  // Enter (or Return) pressed on the grid while no editor is open.
  void enterPressed();

 private:
  bool handleKey(QKeyEvent* event);
  bool handleMoveKey(QKeyEvent* event);
  void typeSearch(const QString& text);
  void moveToNextCell();
  void moveBy(int distance);
  void syncCurrentRow(int row);
  void fitWindowRows();
  void applyColumnLayout();
  void fitColumns();
  void updateScrollBar();
  void scrollBarAction(int action);
  void onTitleClicked(int section);
  // `column` when it is shown, else the first shown column (-1 when none is).
  int shownColumn(int column) const;

  DBGridModel* model_;
  DBGridView* view_;
  DBGridHeader* header_;
  QScrollBar* scrollBar_;
  DBGridFilter filter_;
  std::function<bool(TDataSet&)> recordCondition_;
  // The filter handler left on a dataset tests nothing once the grid is gone.
  std::shared_ptr<DBGrid*> self_;
  IncrementalSearch search_;
  int column_ = 0;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  bool enterMovesToNextCell_ = false;
  bool fitColumns_ = false;
  bool syncing_ = false;
};

}  // namespace vz

// Lets the field travel in queued connections and signal spies.
Q_DECLARE_OPAQUE_POINTER(vz::TField*)
Q_DECLARE_METATYPE(vz::TField*)
