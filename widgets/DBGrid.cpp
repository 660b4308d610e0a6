/*
 * Joins a DBGridModel, a DBGridView with a DBGridHeader and a separate vertical scroll bar into
 * one widget. The view reports keys, row presses, wheel turns and resizes through callbacks, and
 * the grid turns them into dataset moves. The model's currentRowChanged signal brings the view's
 * current row back into line, with `syncing_` marking a change made by the grid. The scroll bar
 * follows the dataset's position rather than the view's. Filtering goes through a single
 * OnFilterRecord handler that holds only a weak reference to the grid.
 */
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include "db/DataSet.h"
#include "db/DataSetGuards.h"
#include "db/DataSource.h"
#include "widgets/DBGridHeader.h"
#include "widgets/DBGridModel.h"
#include "widgets/DBGridView.h"
#include "widgets/ErrorGuard.h"

namespace vz {

DBGrid::DBGrid(QWidget* parent)
    : QWidget(parent),
      model_(new DBGridModel(this)),
      view_(new DBGridView(this)),
      header_(new DBGridHeader(view_)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)),
      self_(std::make_shared<DBGrid*>(this)) {
  model_->setErrorParent(this);
  view_->setHorizontalHeader(header_);
  view_->setModel(model_);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setMinimumSectionSize(1);
  // Rows have a fixed height of the font's height plus 6 pixels, so fitWindowRows can divide the
  // viewport's height by a single row height.
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  // Typing can open an editor because handleKey leaves keys in editable columns to the view.
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(scrollBar_);
  setFocusProxy(view_);

  view_->onKey = [this](QKeyEvent* event) { return handleKey(event); };
  view_->onRowPressed = [this](int row) {
    // A click on a row ends any incremental search before the dataset moves to that row.
    search_.Reset();
    RunGuarded(this, [&] { model_->moveToRow(row); });
  };
  // Each wheel step moves by the system's lines per step, with the sign reversed: 1 step with 3
  // lines calls moveBy(-3).
  view_->onWheel = [this](int steps) { moveBy(-steps * QApplication::wheelScrollLines()); };
  view_->onResize = [this] {
    fitWindowRows();
    fitColumns();
  };
  view_->onCurrentChanged = [this](const QModelIndex& current) {
    if (!current.isValid()) return;
    // Moving to another column starts the incremental search afresh.
    if (current.column() != column_) search_.Reset();
    column_ = current.column();
    // Only the grid moves between records; a row change made by the view itself is undone.
    if (!syncing_ && current.row() != model_->currentRow()) {
      // Queued so the view finishes its own change of current index before the grid puts it back
      // on the dataset's row.
      QMetaObject::invokeMethod(
          this, [this] { syncCurrentRow(model_->currentRow()); }, Qt::QueuedConnection);
    }
  };
  connect(model_, &DBGridModel::currentRowChanged, this, &DBGrid::syncCurrentRow);
  connect(model_, &DBGridModel::dataSetChanged, this, &DBGrid::updateScrollBar);
  connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumnLayout);
  connect(header_, &QHeaderView::sectionClicked, this, &DBGrid::onTitleClicked);
  connect(header_, &DBGridHeader::filterEdited, this, [this](int column, const QString& text) {
    // The filter keeps each condition under its column together with that column's field name.
    filter_.SetText(column, model_->column(column).fieldName, text);
    RunGuarded(this, [this] { applyFilter(); });
  });
  connect(scrollBar_, &QScrollBar::actionTriggered, this, &DBGrid::scrollBarAction);
  connect(view_, &QAbstractItemView::doubleClicked, this, [this] { emit recordDoubleClicked(); });
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(TDataSource* source) {
  model_->setDataSource(source);
  // The window rows are refitted for the new source, and any conditions already set are applied to
  // the new dataset.
  fitWindowRows();
  if (!filter_.Empty() || recordCondition_) RunGuarded(this, [this] { applyFilter(); });
}

TDataSource* DBGrid::dataSource() const {
  return model_->dataSource();
}

void DBGrid::setColumns(std::vector<DBGridColumn> columns) {
  model_->setColumns(std::move(columns));
}

int DBGrid::columnCount() const {
  return model_->columnCount();
}

TField* DBGrid::columnField(int column) const {
  return model_->field(column);
}

int DBGrid::currentColumn() const {
  return shownColumn(column_);
}

void DBGrid::setCurrentColumn(int column) {
  column_ = shownColumn(column);
  // Resyncing moves the view's current cell to the new column on the dataset's current row.
  syncCurrentRow(model_->currentRow());
}

void DBGrid::setReadOnly(bool value) {
  model_->setReadOnly(value);
}

bool DBGrid::isReadOnly() const {
  return model_->isReadOnly();
}

void DBGrid::setFitColumnsToWidth(bool value) {
  fitColumns_ = value;
  applyColumnLayout();
}

void DBGrid::setSortMarker(int column, Qt::SortOrder order) {
  sortColumn_ = column;
  sortOrder_ = order;
  header_->setSortIndicatorShown(column >= 0);
  header_->setSortIndicator(column, order);
}

int DBGrid::sortMarkerColumn() const {
  return sortColumn_;
}

void DBGrid::setFilterRowVisible(bool value) {
  header_->setFilterRowVisible(value);
  view_->relayout();
  fitWindowRows();
}

void DBGrid::setFilterText(int column, const QString& text) {
  // Out-of-range columns are ignored. Unlike edits in the filter row, this runs unguarded, so
  // errors reach the caller.
  if (column < 0 || column >= columnCount()) return;
  header_->setFilterText(column, text);
  filter_.SetText(column, model_->column(column).fieldName, text);
  applyFilter();
}

QString DBGrid::filterText(int column) const {
  return filter_.Text(column);
}

void DBGrid::clearFilter() {
  header_->clearFilterTexts();
  filter_.Clear();
  applyFilter();
}

void DBGrid::setRecordCondition(std::function<bool(TDataSet&)> condition) {
  recordCondition_ = std::move(condition);
}

void DBGrid::applyFilter() {
  TDataSet* dataSet = model_->dataSource() ? model_->dataSource()->DataSet() : nullptr;
  if (!dataSet) return;
  const bool wanted = !filter_.Empty() || recordCondition_;
  if (wanted) {
    std::weak_ptr<DBGrid*> grid = self_;
    // Once the grid is destroyed the lock fails and every record is accepted.
    dataSet->SetOnFilterRecord([grid](TDataSet& shown, bool& accept) {
      const std::shared_ptr<DBGrid*> alive = grid.lock();
      accept = !alive || (*alive)->filterAccepts(shown);
    });
  }
  ControlsDisabler freeze(*dataSet);
  // Switching off first makes every engine filter again with the changed conditions.
  if (wanted && dataSet->Filtered()) dataSet->SetFiltered(false);
  // With a condition, Filtered ends on. Without one, a filtered dataset is switched off, and an
  // unfiltered one is left untouched. A handler installed earlier stays on the dataset either way.
  if (wanted || dataSet->Filtered()) dataSet->SetFiltered(wanted);
}

bool DBGrid::filterAccepts(TDataSet& dataSet) const {
  return filter_.Accepts(dataSet) && (!recordCondition_ || recordCondition_(dataSet));
}

bool DBGrid::handleKey(QKeyEvent* event) {
  // While an editor is open, every key goes to the view.
  if (view_->isEditing()) return false;
  if (handleMoveKey(event)) return true;
  const int column = currentColumn();
  const bool editable = model_->isColumnEditable(column);
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit enterPressed();
      if (enterMovesToNextCell_) moveToNextCell();
      return true;
    case Qt::Key_Tab:
      moveToNextCell();
      return true;
    case Qt::Key_Backspace:
      // Backspace shortens the search only in a read-only column that has a dataset and a field;
      // otherwise the view gets the key.
      if (editable || !model_->dataSet() || !model_->field(column)) return false;
      RunGuarded(this, [&] { search_.Backspace(*model_->dataSet(), *model_->field(column)); });
      return true;
    default:
      break;
  }
  const QString text = event->text();
  // Only printable text without Ctrl or Alt counts as typing, so Shift still types capitals.
  const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!typed || editable) return false;
  typeSearch(text);
  return true;
}

// Up, down, page up, page down and Ctrl+Home/Ctrl+End move the dataset, never the view.
bool DBGrid::handleMoveKey(QKeyEvent* event) {
  // A page is as many records as the window shows.
  const int page = model_->windowRows();
  const bool control = event->modifiers() & Qt::ControlModifier;
  TDataSet* dataSet = model_->dataSet();
  switch (event->key()) {
    case Qt::Key_Up:
      moveBy(-1);
      return true;
    case Qt::Key_Down:
      moveBy(1);
      return true;
    case Qt::Key_PageUp:
      moveBy(-page);
      return true;
    case Qt::Key_PageDown:
      moveBy(page);
      return true;
    case Qt::Key_Home:
    case Qt::Key_End:
      // Home and End without Ctrl are left to the view.
      if (!control) return false;
      search_.Reset();
      if (dataSet) {
        const bool last = event->key() == Qt::Key_End;
        RunGuarded(this, [&] { last ? dataSet->Last() : dataSet->First(); });
      }
      return true;
    default:
      return false;
  }
}

void DBGrid::typeSearch(const QString& text) {
  TDataSet* dataSet = model_->dataSet();
  TField* field = model_->field(currentColumn());
  if (!dataSet || !field) return;
  RunGuarded(this, [&] {
    // A beep means the search text found no record.
    if (!search_.Type(*dataSet, *field, text)) QApplication::beep();
  });
}

void DBGrid::moveToNextCell() {
  search_.Reset();
  // Goes to the next shown column. After the last one it moves to the next record's first shown
  // column; on the last record MoveBy returns 0 and the column stays.
  for (int column = currentColumn() + 1; column < columnCount(); ++column) {
    if (view_->isColumnHidden(column)) continue;
    setCurrentColumn(column);
    return;
  }
  TDataSet* dataSet = model_->dataSet();
  if (!dataSet) return;
  RunGuarded(this, [&] {
    if (dataSet->MoveBy(1) != 0) setCurrentColumn(shownColumn(-1));
  });
}

void DBGrid::moveBy(int distance) {
  search_.Reset();
  TDataSet* dataSet = model_->dataSet();
  // A zero distance calls nothing, yet it still ends the search.
  if (dataSet && distance != 0) RunGuarded(this, [&] { dataSet->MoveBy(distance); });
}

// Makes window row `row` (the dataset's current record) the view's current row.
void DBGrid::syncCurrentRow(int row) {
  const QModelIndex target = model_->index(row, currentColumn());
  // Returns early when the row lies outside the window or the view is already there, which also
  // keeps onCurrentChanged from queuing another sync.
  if (!target.isValid() || view_->currentIndex() == target) return;
  // While this is true, onCurrentChanged does not treat the change below as the view's own and
  // undo it.
  QScopedValueRollback<bool> guard(syncing_, true);
  view_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

void DBGrid::fitWindowRows() {
  const int rowHeight = std::max(view_->verticalHeader()->defaultSectionSize(), 1);
  // E.g. a 230-pixel viewport with 23-pixel rows gives 10 rows; never fewer than 1.
  const int rows = std::max(view_->viewport()->height() / rowHeight, 1);
  RunGuarded(this, [&] { model_->setWindowRows(rows); });
}

int DBGrid::shownColumn(int column) const {
  if (column >= 0 && column < columnCount() && !view_->isColumnHidden(column)) return column;
  for (int c = 0; c < columnCount(); ++c)
    if (!view_->isColumnHidden(c)) return c;
  return -1;
}

// Widths, hidden columns and the sort indicator, again after the model's columns were reset.
void DBGrid::applyColumnLayout() {
  for (int c = 0; c < columnCount(); ++c) {
    const DBGridColumn& column = model_->column(c);
    view_->setColumnHidden(c, !column.visible);
    // A width of zero or less means the header's default section size.
    view_->setColumnWidth(c, column.width > 0 ? column.width : header_->defaultSectionSize());
  }
  // The sort indicator is set again after the column layout is rebuilt.
  setSortMarker(sortColumn_, sortOrder_);
  fitColumns();
}

// Scales the set widths of the shown columns to the viewport's width; the last column takes
// what rounding leaves.
void DBGrid::fitColumns() {
  if (!fitColumns_) return;
  std::vector<std::pair<int, int>> widths;  // column, set width
  int total = 0;
  for (int c = 0; c < columnCount(); ++c) {
    if (view_->isColumnHidden(c)) continue;
    const int width =
        model_->column(c).width > 0 ? model_->column(c).width : header_->defaultSectionSize();
    widths.emplace_back(c, width);
    total += width;
  }
  const int available = view_->viewport()->width();
  // Nothing is scaled when no column is shown or the viewport has no width yet.
  if (total <= 0 || available <= 0) return;
  int used = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const bool last = i + 1 == widths.size();
    // Widths 100, 100 and 200 (total 400) in 500 pixels become 125 and 125, and the last column
    // gets 500 - 250 = 250, so rounding down never leaves a gap.
    const int width = last ? available - used : widths[i].second * available / total;
    // Each width is clamped to at least 1 pixel, but `used` adds the unclamped value.
    view_->setColumnWidth(widths[i].first, std::max(width, 1));
    used += width;
  }
}

void DBGrid::updateScrollBar() {
  TDataSet* dataSet = model_->dataSet();
  // An empty or missing dataset gives the one-position range 0..0.
  if (!dataSet || dataSet->IsEmpty()) {
    scrollBar_->setRange(0, 0);
    return;
  }
  const int count = dataSet->RecordCount();
  const int recNo = dataSet->RecNo();
  if (count > 0 && recNo > 0) {
    scrollBar_->setRange(0, count - 1);
    scrollBar_->setPageStep(std::max(model_->windowRows(), 1));
    // E.g. 50 records on record 10 give range 0..49 with the value 9.
    scrollBar_->setValue(recNo - 1);
    return;
  }
  // An engine that cannot number its records: top, middle or bottom.
  scrollBar_->setRange(0, 2);
  scrollBar_->setPageStep(1);
  scrollBar_->setValue(dataSet->Bof() ? 0 : (dataSet->Eof() ? 2 : 1));
}

void DBGrid::scrollBarAction(int action) {
  TDataSet* dataSet = model_->dataSet();
  if (!dataSet) return;
  const int page = model_->windowRows();
  // The position is read before any move, because updateScrollBar changes it afterwards.
  const int position = scrollBar_->sliderPosition();
  search_.Reset();
  RunGuarded(this, [&] {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd:
      case QAbstractSlider::SliderSingleStepSub:
        dataSet->MoveBy(action == QAbstractSlider::SliderSingleStepAdd ? 1 : -1);
        break;
      case QAbstractSlider::SliderPageStepAdd:
      case QAbstractSlider::SliderPageStepSub:
        dataSet->MoveBy(action == QAbstractSlider::SliderPageStepAdd ? page : -page);
        break;
      case QAbstractSlider::SliderToMinimum:
        dataSet->First();
        break;
      case QAbstractSlider::SliderToMaximum:
        dataSet->Last();
        break;
      case QAbstractSlider::SliderMove:
        if (position <= scrollBar_->minimum()) {
          dataSet->First();
        } else if (position >= scrollBar_->maximum()) {
          dataSet->Last();
        } else if (const int recNo = dataSet->RecNo(); recNo > 0) {
          // A drag between the ends moves relative to the current record: slider 19 on record 10
          // moves by 10 to record 20. Without record numbers only the two ends move the dataset.
          dataSet->MoveBy(position + 1 - recNo);
        }
        break;
      default:
        break;
    }
  });
  // The slider shows where the dataset went, not where it was dragged.
  updateScrollBar();
  scrollBar_->setSliderPosition(scrollBar_->value());
}

void DBGrid::onTitleClicked(int section) {
  // The grid sorts nothing itself: each click marks the column ascending and reports it.
  setSortMarker(section);
  emit titleClicked(section, model_->field(section));
}

}  // namespace vz
